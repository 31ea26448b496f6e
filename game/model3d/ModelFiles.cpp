/*
 * Turns four kinds of model data into .NET binary serialization graphs and back. Encoding goes
 * through GraphWriter, which hands out object ids, writes the outer object first and queues the
 * objects it refers to. Decoding parses the bytes into a graph, checks type names and value ranges
 * while copying into plain containers, then encodes the result again and compares it with the
 * input. The two directions are therefore tied: a change to the ids, names or record order of an
 * encoder makes its decoder refuse files written before.
 */
#include "game/model3d/ModelFiles.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <string>

#include "engine/codec/nrbf_graph.h"
#include "engine/core/log.h"

namespace ModelFiles {
namespace {

using namespace eng::codec::nrbf;

// These strings go into the files and are compared whole on reading, so even a space counts. They
// are built in order of definition, so each must stay below the ones it uses.
const std::string kCore = ", mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
const std::string kUInt16 = "System.UInt16" + kCore;
const std::string kInt32 = "System.Int32" + kCore;
const std::string kLibrary = "dudiruz, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
const std::string kUnitClass = "DudiRuz3DColorUnit";
const std::string kUnit = kUnitClass + ", " + kLibrary;

std::string listName(const std::string& t) { return "System.Collections.Generic.List`1[[" + t + "]]"; }
std::string dictName(const std::string& k, const std::string& v) {
    return "System.Collections.Generic.Dictionary`2[[" + k + "],[" + v + "]]";
}
std::string comparerName(const std::string& k) {
    return "System.Collections.Generic.GenericEqualityComparer`1[[" + k + "]]";
}
std::string pairName(const std::string& k, const std::string& v) {
    return "System.Collections.Generic.KeyValuePair`2[[" + k + "],[" + v + "]]";
}

// The bucket count a dictionary of n entries would have: the first prime of the growth table >= n.
std::int32_t hashSize(std::size_t n) {
    static constexpr std::int32_t primes[] = {3,     7,     11,    17,    23,    29,    37,    47,    59,    71,
                                              89,    107,   131,   163,   197,   239,   293,   353,   431,   521,
                                              631,   761,   919,   1103,  1327,  1597,  1931,  2333,  2801,  3371,
                                              4049,  4861,  5839,  7013,  8419,  10103, 12143, 14591, 17519, 21023,
                                              25229, 30293, 36353, 43627, 52361, 62851, 75431, 90523};
    // Zero is handled apart, as the search would give 3. Eight entries give 11.
    if (n == 0) return 0;
    for (std::int32_t p : primes)
        if (static_cast<std::size_t>(p) >= n) return p;
    // Past the table the count itself is used. Maps with 16-bit keys never get here: 65536 entries
    // give 75431.
    return static_cast<std::int32_t>(n);
}

// Writes one object graph: ids are handed out in order, objects that values refer to are written after
// the record that refers to them.
struct GraphWriter {
    Writer w{1};
    // The first id goes to the outermost object. Ids start at 1, which leaves 0 free to mean "no
    // shape yet" or "no library".
    std::int32_t nextId = 1;
    // The queued functions hold references to the encoder's locals and to elements of the map, so
    // they must all run before the encoder returns; dictionary sees to that.
    std::vector<std::function<void()>> deferred;

    std::int32_t id() { return nextId++; }

    // List`1 of a primitive type with _items as long as the list.
    template <class T>
    void list(std::int32_t listId, std::int32_t& shapeId, const std::string& elementName, PrimitiveType p,
              const std::vector<T>& values, void (Writer::*put)(T)) {
        // The first list of a type describes its members and leaves its id in shapeId; later ones
        // only point to that description. The caller has to keep one shapeId per element type for
        // the whole graph.
        if (shapeId == 0) {
            shapeId = listId;
            w.classRecord(listId, listName(elementName),
                          {{"_items", MemberType::primArray(p)},
                           {"_size", MemberType::prim(PrimitiveType::Int32)},
                           {"_version", MemberType::prim(PrimitiveType::Int32)}});
        } else {
            w.classWithId(listId, shapeId);
        }
        // The array's id is taken when the list is written, not when the list's own id is
        // reserved. This fixes the numbering that the byte comparison depends on.
        const std::int32_t items = id();
        const auto size = static_cast<std::int32_t>(values.size());
        // Values follow the order of the members declared above: _items, _size, _version. The
        // version is written as the size, so a list of five has 5 in both.
        w.reference(items);
        w.i32(size);
        w.i32(size);
        w.primitiveArray(items, size, p);
        for (const T& v : values)
            (w.*put)(v);
    }

    // Dictionary`2: Version, Comparer, HashSize, KeyValuePairs; then the comparer, the pair array with its
    // pairs inline, then the objects the pairs refer to.
    template <class Map, class PutKey, class PutValue>
    void dictionary(const std::string& keyName, const std::string& valueName, const MemberType& keyType,
                    const MemberType& valueType, const Map& map, PutKey putKey, PutValue putValue,
                    std::int32_t libraryBeforeArray = 0) {
        // Declarators run left to right, so the dictionary is 1, the comparer 2, the array 3, and
        // the pairs start at 4.
        const std::int32_t dict = id(), comparer = id(), array = id();
        w.classRecord(dict, dictName(keyName, valueName),
                      {{"Version", MemberType::prim(PrimitiveType::Int32)},
                       {"Comparer", MemberType::systemClass(comparerName(keyName))},
                       {"HashSize", MemberType::prim(PrimitiveType::Int32)},
                       {"KeyValuePairs", MemberType::systemClass(pairName(keyName, valueName) + "[]")}});
        // Version is written as the entry count, since the map keeps no count of changes.
        w.i32(static_cast<std::int32_t>(map.size()));
        w.reference(comparer);
        w.i32(hashSize(map.size()));
        w.reference(array);
        // The comparer has no members, so no values follow its record.
        w.classRecord(comparer, comparerName(keyName), {});
        // The library has to be declared before the pair and unit records that name it.
        if (libraryBeforeArray) w.library(libraryBeforeArray, kLibrary);
        w.classArray(array, static_cast<std::int32_t>(map.size()), MemberType::systemClass(pairName(keyName, valueName)));
        std::int32_t pairShape = 0;
        // The bindings refer to the map's own elements, which is why a queued writer may keep a
        // reference to a value after this loop.
        for (const auto& [k, v] : map) {
            // With two face lists the ids run pair 4, list 5, pair 6, list 7; the item arrays get
            // 8 and 9 once the queue runs.
            const std::int32_t pair = id();
            if (pairShape == 0) {
                pairShape = pair;
                w.classRecord(pair, pairName(keyName, valueName), {{"key", keyType}, {"value", valueType}});
            } else {
                w.classWithId(pair, pairShape);
            }
            putKey(k);
            putValue(v);
        }
        // Deferred writers may defer more (a unit's cube list); run them in order until none is left.
        for (std::size_t i = 0; i < deferred.size(); ++i) {
            // The function is moved out first because running it may grow the vector, which would
            // move the storage it is called from.
            auto f = std::move(deferred[i]);
            f();
        }
        // The end mark closes the graph, so it has to wait until the queue is empty.
        w.end();
    }
};

// ---- reading

std::nullopt_t refuse(const char* file, const std::string& why) {
    eng::Log::warning(std::string(file) + " refused: " + why);
    return std::nullopt;
}

// Accepts null so that a missing member and one of the wrong kind both end as nullopt.
std::optional<std::int64_t> integer(const Value* v) {
    if (!v || v->kind != Value::Kind::Integer) return std::nullopt;
    return v->integer;
}

std::optional<float> real(const Value* v) {
    if (!v || v->kind != Value::Kind::Real) return std::nullopt;
    return static_cast<float>(v->real);
}

// The entries of a List`1 of integers, each within [lo, hi].
std::optional<std::vector<std::int64_t>> readList(const Graph& g, const Node* list, const std::string& name,
                                                  std::int64_t lo, std::int64_t hi) {
    // The name includes the element type, so a list of Int32 is not taken for one of UInt16.
    if (!list || list->kind != Node::Kind::Class || list->className != name) return std::nullopt;
    const auto size = integer(list->member("_size"));
    const Node* items = g.follow(list->member("_items"));
    // The stored size is held against the real array before reserve uses it. A longer array passes
    // here, but its spare slots are lost on encoding again, so exactly refuses it.
    if (!size || !items || items->kind != Node::Kind::Array || *size < 0 ||
        static_cast<std::size_t>(*size) > items->values.size())
        return std::nullopt;
    std::vector<std::int64_t> out;
    out.reserve(static_cast<std::size_t>(*size));
    for (std::int64_t i = 0; i < *size; ++i) {
        const auto v = integer(&items->values[static_cast<std::size_t>(i)]);
        if (!v || *v < lo || *v > hi) return std::nullopt;
        out.push_back(*v);
    }
    return out;
}

// The key/value pairs of a Dictionary`2 of the given type name.
std::optional<std::vector<std::pair<const Value*, const Value*>>> readDictionary(const Graph& g,
                                                                                  const std::string& name) {
    const Node* root = g.root();
    if (!root || root->kind != Node::Kind::Class || root->className != name) return std::nullopt;
    // The pointers lead into the graph, so the caller must keep it alive while it uses them.
    std::vector<std::pair<const Value*, const Value*>> out;
    const Value* pairsRef = root->member("KeyValuePairs");
    // The encoders write an array even for no entries, so a file without one reads as empty here
    // and then fails the byte comparison.
    if (!pairsRef || pairsRef->kind == Value::Kind::Null) return out;  // an empty dictionary
    const Node* pairs = g.follow(pairsRef);
    if (!pairs || pairs->kind != Node::Kind::Array) return std::nullopt;
    for (const Value& p : pairs->values) {
        const Node* pair = g.follow(&p);
        if (!pair || pair->kind != Node::Kind::Class) return std::nullopt;
        const Value* k = pair->member("key");
        const Value* v = pair->member("value");
        if (!k || !v) return std::nullopt;
        out.emplace_back(k, v);
    }
    return out;
}

constexpr std::int64_t kU16Max = std::numeric_limits<std::uint16_t>::max();

// The writer makes one exact form of each content: bytes that read but are not that form were changed
// after writing (a flipped byte in a name the reader does not look at) and are refused too.
template <class T>
std::optional<T> exactly(std::optional<T> content, std::span<const std::uint8_t> bytes,
                         std::vector<std::uint8_t> (*encode)(const T&), const char* file) {
    // The reader has already logged why it failed, so nothing is logged again.
    if (!content) return std::nullopt;
    const std::vector<std::uint8_t> again = encode(*content);
    // Lengths are compared too, so extra bytes at the end are refused. Entries must also stand in
    // the order in which the map iterates.
    if (!std::equal(again.begin(), again.end(), bytes.begin(), bytes.end()))
        return refuse(file, "not as it was written");
    return content;
}

}  // namespace

// Keys and values are both written inside the pairs, so nothing is queued.
std::vector<std::uint8_t> EncodeDrawColor(const CubeDataMap& map) {
    GraphWriter g;
    g.dictionary(
        kUInt16, kUInt16, MemberType::prim(PrimitiveType::UInt16), MemberType::prim(PrimitiveType::UInt16), map,
        [&](std::uint16_t k) { g.w.u16(k); }, [&](std::uint16_t v) { g.w.u16(v); });
    return g.w.take();
}

static std::optional<CubeDataMap> readDrawColor(std::span<const std::uint8_t> bytes) {
    const char* file = "drawColor.txt";
    const auto graph = read(bytes);
    if (!graph) return refuse(file, "not readable");
    const auto pairs = readDictionary(*graph, dictName(kUInt16, kUInt16));
    if (!pairs) return refuse(file, "not a dictionary of cube keys and colour numbers");
    CubeDataMap out;
    for (const auto& [k, v] : *pairs) {
        const auto key = integer(k), value = integer(v);
        // An Integer value does not tell its width; the primitive type does, and with it the casts
        // below lose nothing.
        if (!key || !value || k->primitive != PrimitiveType::UInt16 || v->primitive != PrimitiveType::UInt16)
            return refuse(file, "an entry is not a pair of 16-bit numbers");
        // A repeated key overwrites the earlier entry. The map then has fewer entries than the
        // file, and the byte comparison refuses it.
        out[static_cast<std::uint16_t>(*key)] = static_cast<std::uint16_t>(*value);
    }
    return out;
}

std::vector<std::uint8_t> EncodeOrder(const std::vector<std::uint16_t>& order) {
    GraphWriter g;
    std::int32_t shape = 0;
    // The list is the outermost object here and takes id 1, its array 2. Unlike dictionary, list
    // writes no end mark, so the next line must.
    g.list<std::uint16_t>(g.id(), shape, kUInt16, PrimitiveType::UInt16, order, &Writer::u16);
    g.w.end();
    return g.w.take();
}

static std::optional<std::vector<std::uint16_t>> readOrder(std::span<const std::uint8_t> bytes) {
    const char* file = "order.txt";
    const auto graph = read(bytes);
    if (!graph) return refuse(file, "not readable");
    // The bounds make the narrowing to 16 bits below exact.
    const auto values = readList(*graph, graph->root(), listName(kUInt16), 0, kU16Max);
    if (!values) return refuse(file, "not a list of cube keys");
    return std::vector<std::uint16_t>(values->begin(), values->end());
}

std::vector<std::uint8_t> EncodeGmtvm(const CubeFaceMap& map) {
    GraphWriter g;
    std::int32_t listShape = 0;
    g.dictionary(
        kUInt16, listName(kUInt16), MemberType::prim(PrimitiveType::UInt16),
        MemberType::systemClass(listName(kUInt16)), map, [&](std::uint16_t k) { g.w.u16(k); },
        [&](const std::vector<std::uint16_t>& faces) {
            // The pairs lie one after another inside the array, so only a reference can go here;
            // the id is reserved now and the list is written later under it.
            const std::int32_t list = g.id();
            g.w.reference(list);
            // The id is captured by value because it is gone when the function runs; faces is an
            // element of the map and still exists.
            g.deferred.push_back([&g, &listShape, &faces, list] {
                g.list<std::uint16_t>(list, listShape, kUInt16, PrimitiveType::UInt16, faces, &Writer::u16);
            });
        });
    return g.w.take();
}

static std::optional<CubeFaceMap> readGmtvm(std::span<const std::uint8_t> bytes) {
    const char* file = "gmtvm.txt";
    const auto graph = read(bytes);
    if (!graph) return refuse(file, "not readable");
    const auto pairs = readDictionary(*graph, dictName(kUInt16, listName(kUInt16)));
    if (!pairs) return refuse(file, "not a dictionary of cube keys and face lists");
    CubeFaceMap out;
    for (const auto& [k, v] : *pairs) {
        const auto key = integer(k);
        // A reference that leads nowhere, a wrong list type and a number out of range all give an
        // empty result, tested once below.
        const auto faces = readList(*graph, graph->follow(v), listName(kUInt16), 0, kU16Max);
        if (!key || k->primitive != PrimitiveType::UInt16 || !faces) return refuse(file, "a damaged entry");
        out[static_cast<std::uint16_t>(*key)] = std::vector<std::uint16_t>(faces->begin(), faces->end());
    }
    return out;
}

std::vector<std::uint8_t> EncodeColorList(const ColorTable& table) {
    GraphWriter g;
    std::int32_t unitShape = 0, listShape = 0;
    // Each colour unit uses four ids (pair, unit, list, array) after the first three, so object
    // ids stay below this number up to 249999 units.
    constexpr std::int32_t library = 1000000;  // apart from the object ids
    g.dictionary(
        kInt32, kUnit, MemberType::prim(PrimitiveType::Int32), MemberType::libraryClass(kUnitClass, library), table,
        [&](int k) { g.w.i32(k); },
        [&](const DudiRuz3DColorUnit& u) {
            const std::int32_t unitId = g.id();
            g.w.reference(unitId);
            g.deferred.push_back([&g, &unitShape, &listShape, &u, unitId] {
                if (unitShape == 0) {
                    unitShape = unitId;
                    const MemberType i32 = MemberType::prim(PrimitiveType::Int32);
                    const MemberType f32 = MemberType::prim(PrimitiveType::Single);
                    // The values written below carry no names, so this member list, the two
                    // integers, the nine floats and the list reference must keep the same order.
                    g.w.classRecord(unitId, kUnitClass,
                                    {{"mColorIndex", i32}, {"mColorFlagCode", i32}, {"rightR", f32},
                                     {"rightG", f32}, {"rightB", f32}, {"grayR", f32}, {"grayG", f32},
                                     {"grayB", f32}, {"errorR", f32}, {"errorG", f32}, {"errorB", f32},
                                     {"mContainCubeList", MemberType::systemClass(listName(kInt32))}},
                                    library);
                } else {
                    g.w.classWithId(unitId, unitShape);
                }
                g.w.i32(u.mColorIndex);
                g.w.i32(u.mColorFlagCode);
                for (float f : {u.rightR, u.rightG, u.rightB, u.grayR, u.grayG, u.grayB, u.errorR, u.errorG, u.errorB})
                    g.w.f32(f);
                const std::int32_t list = g.id();
                g.w.reference(list);
                // Queued from within the queue, so it lands behind the units still waiting: for
                // units A and B the order is A, B, list of A, list of B.
                g.deferred.push_back([&g, &listShape, &u, list] {
                    g.list<std::int32_t>(list, listShape, kInt32, PrimitiveType::Int32, u.mContainCubeList,
                                         &Writer::i32);
                });
            });
        },
        library);
    return g.w.take();
}

static std::optional<ColorTable> readColorList(std::span<const std::uint8_t> bytes) {
    const char* file = "colorList.txt";
    const auto graph = read(bytes);
    if (!graph) return refuse(file, "not readable");
    const auto pairs = readDictionary(*graph, dictName(kInt32, kUnit));
    if (!pairs) return refuse(file, "not a dictionary of colour units");
    ColorTable out;
    for (const auto& [k, v] : *pairs) {
        const auto key = integer(k);
        const Node* unit = graph->follow(v);
        if (!key || k->primitive != PrimitiveType::Int32 || !unit || unit->kind != Node::Kind::Class ||
            unit->className != kUnitClass)
            return refuse(file, "a damaged entry");
        DudiRuz3DColorUnit u;
        const auto index = integer(unit->member("mColorIndex"));
        const auto code = integer(unit->member("mColorFlagCode"));
        // The two arrays run in parallel: entry i of names fills entry i of floats, so they have
        // to be changed together.
        float* floats[] = {&u.rightR, &u.rightG, &u.rightB, &u.grayR, &u.grayG, &u.grayB, &u.errorR, &u.errorG, &u.errorB};
        const char* names[] = {"rightR", "rightG", "rightB", "grayR", "grayG", "grayB", "errorR", "errorG", "errorB"};
        for (int i = 0; i < 9; ++i) {
            // A whole number is not accepted in place of a float; one missing or mistyped colour
            // refuses the file.
            const auto f = real(unit->member(names[i]));
            if (!f) return refuse(file, "a colour unit without its colours");
            *floats[i] = *f;
        }
        // The bounds are the full Int32 range: any cube number passes, and the check only ensures
        // that it fits the type.
        const auto cubes = readList(*graph, graph->follow(unit->member("mContainCubeList")), listName(kInt32),
                                    std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
        if (!index || !code || !cubes) return refuse(file, "a damaged colour unit");
        u.mColorIndex = static_cast<int>(*index);
        u.mColorFlagCode = static_cast<int>(*code);
        u.mContainCubeList.assign(cubes->begin(), cubes->end());
        out[static_cast<int>(*key)] = std::move(u);
    }
    return out;
}

std::optional<CubeDataMap> DecodeDrawColor(std::span<const std::uint8_t> bytes) {
    return exactly(readDrawColor(bytes), bytes, EncodeDrawColor, "drawColor.txt");
}

std::optional<std::vector<std::uint16_t>> DecodeOrder(std::span<const std::uint8_t> bytes) {
    return exactly(readOrder(bytes), bytes, EncodeOrder, "order.txt");
}

std::optional<CubeFaceMap> DecodeGmtvm(std::span<const std::uint8_t> bytes) {
    return exactly(readGmtvm(bytes), bytes, EncodeGmtvm, "gmtvm.txt");
}

// As with the other three, reading comes first and the comparison second, so a caller gets either
// the complete content or nullopt, never part of a file.
std::optional<ColorTable> DecodeColorList(std::span<const std::uint8_t> bytes) {
    return exactly(readColorList(bytes), bytes, EncodeColorList, "colorList.txt");
}

}  // namespace ModelFiles
