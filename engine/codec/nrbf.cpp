#include "engine/codec/nrbf.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

#include "engine/codec/byte_reader.h"
#include "engine/core/log.h"

namespace eng::codec {
namespace {

// Record type, binary type and primitive type codes of the format.
enum Record : std::uint8_t {
    kSerializedStreamHeader = 0,
    kSystemClassWithMembersAndTypes = 4,
    kClassWithMembersAndTypes = 5,
    kMemberReference = 9,
    kMessageEnd = 11,
    kBinaryLibrary = 12,
    kArraySinglePrimitive = 15,
};
enum BinaryType : std::uint8_t {
    kPrimitive = 0,
    kString = 1,
    kObject = 2,
    kSystemClass = 3,
    kClass = 4,
    kObjectArray = 5,
    kStringArray = 6,
    kPrimitiveArray = 7,
};
enum PrimitiveType : std::uint8_t { kInt16 = 7, kInt32 = 8 };

constexpr std::string_view kListClassName =
    "System.Collections.Generic.List`1[[System.Int16, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";
constexpr std::array<std::string_view, 3> kMemberNames{"_items", "_size", "_version"};
constexpr std::int32_t kListId = 1;
constexpr std::int32_t kItemsId = 2;

class Writer {
public:
    void u8(std::uint8_t v) { out_.push_back(v); }
    void i32(std::int32_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        for (int shift = 0; shift < 32; shift += 8)
            out_.push_back(static_cast<std::uint8_t>(u >> shift));
    }
    void i16(std::int16_t v) {
        const auto u = static_cast<std::uint16_t>(v);
        out_.push_back(static_cast<std::uint8_t>(u));
        out_.push_back(static_cast<std::uint8_t>(u >> 8));
    }
    // LengthPrefixedString: the byte length in 7-bit groups, low group first, then the UTF-8 bytes.
    void string(std::string_view s) {
        std::size_t n = s.size();
        do {
            std::uint8_t b = n & 0x7F;
            n >>= 7;
            if (n) b |= 0x80;
            out_.push_back(b);
        } while (n);
        out_.insert(out_.end(), s.begin(), s.end());
    }
    std::vector<std::uint8_t> take() { return std::move(out_); }

private:
    std::vector<std::uint8_t> out_;
};

std::nullopt_t refuse(const std::string& what) {
    Log::warning("NRBF list refused: " + what);
    return std::nullopt;
}

class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : in_(bytes) {}

    std::optional<Int16List> read();

private:
    bool string(std::string_view& out);
    // The next record type, after any BinaryLibrary records (which the format allows before any record).
    bool nextRecord(std::uint8_t& type);

    ByteReader in_;
    std::vector<std::int32_t> libraries_;
};

bool Reader::string(std::string_view& out) {
    std::uint32_t length = 0;
    for (int i = 0;; ++i) {
        std::uint8_t b = 0;
        if (i == 5 || !in_.readU8(b)) return false;
        if (i == 4 && (b & 0xF8)) return false;  // over 2^31 - 1
        length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
        if (!(b & 0x80)) break;
    }
    std::span<const std::uint8_t> bytes;
    if (!in_.readBytes(length, bytes)) return false;
    out = std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return true;
}

bool Reader::nextRecord(std::uint8_t& type) {
    for (;;) {
        if (!in_.readU8(type)) return false;
        if (type != kBinaryLibrary) return true;
        std::int32_t id = 0;
        std::string_view name;
        if (!in_.readI32(id) || !string(name)) return false;
        libraries_.push_back(id);
    }
}

std::optional<Int16List> Reader::read() {
    const char* truncated = "data ends inside a record";
    std::uint8_t type = 0;
    std::int32_t rootId = 0, headerId = 0, major = 0, minor = 0;
    if (!in_.readU8(type) || type != kSerializedStreamHeader) return refuse("no serialization header");
    if (!in_.readI32(rootId) || !in_.readI32(headerId) || !in_.readI32(major) || !in_.readI32(minor))
        return refuse(truncated);
    if (major != 1 || minor != 0) return refuse("unknown format version");

    // The list's class record: ClassInfo, then MemberTypeInfo, then (for a library class) the library id.
    if (!nextRecord(type)) return refuse(truncated);
    if (type != kSystemClassWithMembersAndTypes && type != kClassWithMembersAndTypes)
        return refuse("root is not a class record (record type " + std::to_string(type) + ")");
    std::int32_t listId = 0, memberCount = 0;
    std::string_view className;
    if (!in_.readI32(listId) || !string(className) || !in_.readI32(memberCount)) return refuse(truncated);
    if (listId != rootId || listId == 0) return refuse("class record is not the root object");
    if (memberCount != static_cast<std::int32_t>(kMemberNames.size())) return refuse("not the list's members");

    // slot[k]: the position in the record of kMemberNames[k].
    std::array<int, 3> slot{-1, -1, -1};
    for (int i = 0; i < memberCount; ++i) {
        std::string_view name;
        if (!string(name)) return refuse(truncated);
        auto it = std::find(kMemberNames.begin(), kMemberNames.end(), name);
        if (it == kMemberNames.end()) return refuse("unknown member");
        int& s = slot[static_cast<std::size_t>(it - kMemberNames.begin())];
        if (s != -1) return refuse("member named twice");
        s = i;
    }
    std::array<std::uint8_t, 3> binaryTypes{};
    for (auto& b : binaryTypes)
        if (!in_.readU8(b)) return refuse(truncated);
    std::array<std::uint8_t, 3> primitiveTypes{};
    for (int i = 0; i < memberCount; ++i) {
        const std::uint8_t b = binaryTypes[i];
        if (b != kPrimitive && b != kPrimitiveArray) return refuse("member of a type the list does not have");
        if (!in_.readU8(primitiveTypes[i])) return refuse(truncated);
    }
    const int items = slot[0], size = slot[1], version = slot[2];
    if (binaryTypes[items] != kPrimitiveArray || primitiveTypes[items] != kInt16)
        return refuse("_items is not an Int16 array");
    if (binaryTypes[size] != kPrimitive || primitiveTypes[size] != kInt32 || binaryTypes[version] != kPrimitive ||
        primitiveTypes[version] != kInt32)
        return refuse("_size or _version is not an Int32");
    if (type == kClassWithMembersAndTypes) {
        std::int32_t libraryId = 0;
        if (!in_.readI32(libraryId)) return refuse(truncated);
        if (std::find(libraries_.begin(), libraries_.end(), libraryId) == libraries_.end())
            return refuse("class of an undeclared library");
    }

    // Member values in record order: primitives inline, the array by reference.
    std::int32_t itemsRef = 0, count = 0, changes = 0;
    for (int i = 0; i < memberCount; ++i) {
        if (i == items) {
            if (!nextRecord(type)) return refuse(truncated);
            if (type != kMemberReference) return refuse("_items is not a reference");
            if (!in_.readI32(itemsRef)) return refuse(truncated);
        } else if (!in_.readI32(i == size ? count : changes)) {
            return refuse(truncated);
        }
    }
    if (itemsRef <= 0 || itemsRef == listId) return refuse("_items refers to no array");
    if (count < 0) return refuse("negative _size");

    if (!nextRecord(type)) return refuse(truncated);
    if (type != kArraySinglePrimitive) return refuse("no Int16 array after the list");
    std::int32_t arrayId = 0, length = 0;
    std::uint8_t elementType = 0;
    if (!in_.readI32(arrayId) || !in_.readI32(length) || !in_.readU8(elementType)) return refuse(truncated);
    if (arrayId != itemsRef) return refuse("array is not the one _items refers to");
    if (elementType != kInt16) return refuse("array elements are not Int16");
    if (length < 0 || static_cast<std::size_t>(length) > in_.remaining() / 2)
        return refuse("array length " + std::to_string(length) + " is more than the data holds");
    if (count > length) return refuse("_size is larger than the array");

    Int16List list;
    list.capacity = length;
    list.version = changes;
    list.values.resize(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < length; ++i) {
        std::int16_t v = 0;
        in_.readI16(v);  // the length was checked against the remaining bytes
        if (i < count) list.values[static_cast<std::size_t>(i)] = v;
    }

    if (!nextRecord(type)) return refuse(truncated);
    if (type != kMessageEnd) return refuse("no message end after the array");
    if (!in_.atEnd()) Log::debug("NRBF list: " + std::to_string(in_.remaining()) + " bytes after the message end");
    return list;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> encodeNrbfInt16List(const Int16List& list) {
    if (list.values.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        Log::warning("NRBF list not written: too many entries");
        return std::nullopt;
    }
    const auto count = static_cast<std::int32_t>(list.values.size());
    const std::int32_t capacity = std::max(list.capacity, count);

    Writer w;
    w.u8(kSerializedStreamHeader);
    w.i32(kListId);  // root object
    w.i32(-1);       // header id
    w.i32(1);        // major version
    w.i32(0);        // minor version

    w.u8(kSystemClassWithMembersAndTypes);
    w.i32(kListId);
    w.string(kListClassName);
    w.i32(static_cast<std::int32_t>(kMemberNames.size()));
    for (auto name : kMemberNames)
        w.string(name);
    w.u8(kPrimitiveArray);
    w.u8(kPrimitive);
    w.u8(kPrimitive);
    w.u8(kInt16);
    w.u8(kInt32);
    w.u8(kInt32);

    w.u8(kMemberReference);
    w.i32(kItemsId);
    w.i32(count);
    w.i32(list.version);

    w.u8(kArraySinglePrimitive);
    w.i32(kItemsId);
    w.i32(capacity);
    w.u8(kInt16);
    for (std::int16_t v : list.values)
        w.i16(v);
    for (std::int32_t i = count; i < capacity; ++i)
        w.i16(0);

    w.u8(kMessageEnd);
    return w.take();
}

std::optional<Int16List> decodeNrbfInt16List(std::span<const std::uint8_t> bytes) {
    return Reader(bytes).read();
}

}  // namespace eng::codec
