/*
 * Converts between a .NET list of 16-bit integers and its binary serialization, using the record
 * writer and the graph reader for the byte format. Encoding writes one class record whose first
 * member refers forward to a separate array record, then that array padded with zeros to the
 * capacity. Decoding reads the whole stream into a graph first, then checks member names, declared
 * types and the array behind the reference before it copies any entry. Both directions log a
 * warning and return nothing when they refuse their input.
 */
#include "engine/codec/nrbf.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <string_view>

#include "engine/codec/nrbf_graph.h"
#include "engine/core/log.h"

namespace eng::codec {
namespace {

using nrbf::MemberType;
using nrbf::PrimitiveType;

constexpr std::string_view kListClassName =
    "System.Collections.Generic.List`1[[System.Int16, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";
constexpr std::array<std::string_view, 3> kMemberNames{"_items", "_size", "_version"};
constexpr std::int32_t kListId = 1;
constexpr std::int32_t kItemsId = 2;

std::nullopt_t refuse(const std::string& what) {
    Log::warning("NRBF list refused: " + what);
    return std::nullopt;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> encodeNrbfInt16List(const Int16List& list) {
    // The length and _size fields are 32-bit signed, so the narrowing below needs this check
    // first.
    if (list.values.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        Log::warning("NRBF list not written: too many entries");
        return std::nullopt;
    }
    const auto count = static_cast<std::int32_t>(list.values.size());
    // With 3 values, a capacity of 0 is raised to 3, while a capacity of 8 gives an array of 8
    // with 5 zeros at its end.
    const std::int32_t capacity = std::max(list.capacity, count);

    nrbf::Writer w(kListId);
    w.classRecord(kListId, kListClassName,
                  {{"_items", MemberType::primArray(PrimitiveType::Int16)},
                   {"_size", MemberType::prim(PrimitiveType::Int32)},
                   {"_version", MemberType::prim(PrimitiveType::Int32)}});
    // These three values must follow the member order declared just above, since the stream
    // carries no names beside them. The reference points to an array record that is written later.
    w.reference(kItemsId);
    w.i32(count);
    w.i32(list.version);
    w.primitiveArray(kItemsId, capacity, PrimitiveType::Int16);
    for (std::int16_t v : list.values)
        w.i16(v);
    for (std::int32_t i = count; i < capacity; ++i)
        w.i16(0);
    w.end();
    return w.take();
}

std::optional<Int16List> decodeNrbfInt16List(std::span<const std::uint8_t> bytes) {
    const std::optional<nrbf::Graph> graph = nrbf::read(bytes);
    if (!graph) return refuse("not a readable object graph");
    // Not null: nrbf::read returns no graph when the root object is missing.
    const nrbf::Node* list = graph->root();
    if (list->kind != nrbf::Node::Kind::Class) return refuse("root is not a class record");
    // Exactly the list's three members, each once, in any order.
    if (list->memberNames.size() != kMemberNames.size()) return refuse("not the list's members");
    for (std::string_view name : kMemberNames)
        if (std::count(list->memberNames.begin(), list->memberNames.end(), name) != 1)
            return refuse("not the list's members");
    // The result of find is used without a test for the end, which holds because each name was
    // counted exactly once above.
    auto type = [&](std::string_view name) {
        const auto at = std::find(list->memberNames.begin(), list->memberNames.end(), name);
        return list->memberTypes[static_cast<std::size_t>(at - list->memberNames.begin())];
    };
    const MemberType items = type("_items"), size = type("_size"), version = type("_version");
    if (items.binary != nrbf::BinaryType::PrimitiveArray || items.primitive != PrimitiveType::Int16)
        return refuse("_items is not an Int16 array");
    for (const MemberType& t : {size, version})
        if (t.binary != nrbf::BinaryType::Primitive || t.primitive != PrimitiveType::Int32)
            return refuse("_size or _version is not an Int32");

    const nrbf::Value* itemsRef = list->member("_items");
    const nrbf::Node* array = graph->follow(itemsRef);
    if (!array || array == list) return refuse("_items refers to no array");
    if (array->kind != nrbf::Node::Kind::Array || array->elementType != PrimitiveType::Int16)
        return refuse("_items is not an array of Int16");
    // The declared type was checked as Int32, so the reader has filled integer, sign included.
    const std::int64_t count = list->member("_size")->integer;
    if (count < 0) return refuse("negative _size");
    if (static_cast<std::size_t>(count) > array->values.size()) return refuse("_size is larger than the array");

    Int16List out;
    // Includes the unused tail of _items, so a list keeps its spare capacity through decoding and
    // encoding.
    out.capacity = static_cast<std::int32_t>(array->values.size());
    out.version = static_cast<std::int32_t>(list->member("_version")->integer);
    out.values.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i)
        out.values.push_back(static_cast<std::int16_t>(array->values[static_cast<std::size_t>(i)].integer));
    return out;
}

}  // namespace eng::codec
