/*
 * Checks the NRBF reader and writer for a list of Int16 against streams assembled byte by byte.
 * One test compares the encoder's output with a handwritten record sequence and decodes that same
 * sequence; two more send lists through encoder and decoder together. For the remaining tests,
 * build() turns a Shape into a stream that is valid by default, and a test changes one or a few
 * fields to get an equivalent form or a malformed one. Refusals are checked twice, by the empty
 * result and by the log line.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/codec/nrbf.h"
#include "support/log_capture.h"

namespace {

using eng::codec::Int16List;
using Bytes = std::vector<std::uint8_t>;

// The name is 126 characters long, so its length prefix fits one byte. The exact-bytes test writes
// that 126 by hand, and the length prefix tests below replace that single byte; a longer name
// would break both.
const std::string kClassName =
    "System.Collections.Generic.List`1[[System.Int16, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";

void put(Bytes& b, std::initializer_list<int> values) {
    for (int v : values)
        b.push_back(static_cast<std::uint8_t>(v));
}
// Little-endian. The cast to unsigned comes before the shift, so negative numbers give their two's
// complement bytes: -1 becomes FF FF FF FF.
void put32(Bytes& b, std::int32_t v) {
    for (int s = 0; s < 32; s += 8)
        b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> s));
}
// Writes the length in groups of seven bits, lowest first, with the top bit set while more groups
// follow: 126 is the single byte 7E, 200 would be C8 01. The loop tests at its end so that an
// empty string still gets its one zero byte.
void putString(Bytes& b, const std::string& s) {
    std::size_t n = s.size();
    do {
        b.push_back(static_cast<std::uint8_t>((n & 0x7F) | (n > 0x7F ? 0x80 : 0)));
        n >>= 7;
    } while (n);
    b.insert(b.end(), s.begin(), s.end());
}

TEST(Nrbf, WritesTheExactRecordsOfAListOfInt16) {
    Int16List list;
    list.values = {3, -1, 7};
    // One more than the number of values, so that the stream must show the difference: _size is 3
    // while the array has 4 entries, the last one a zero filler.
    list.capacity = 4;
    list.version = 5;
    Bytes expected;
    put(expected, {0x00, 0x01, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0, 0, 0, 0x00, 0, 0, 0});  // header
    put(expected, {0x04, 0x01, 0, 0, 0, 126});  // SystemClassWithMembersAndTypes, object 1, name length
    expected.insert(expected.end(), kClassName.begin(), kClassName.end());
    put(expected, {0x03, 0, 0, 0});
    put(expected, {6, '_', 'i', 't', 'e', 'm', 's', 5, '_', 's', 'i', 'z', 'e'});
    put(expected, {8, '_', 'v', 'e', 'r', 's', 'i', 'o', 'n'});
    put(expected, {0x07, 0x00, 0x00, 0x07, 0x08, 0x08});                 // PrimitiveArray Int16, Primitive Int32 twice
    put(expected, {0x09, 0x02, 0, 0, 0, 0x03, 0, 0, 0, 0x05, 0, 0, 0});  // reference to 2, _size, _version
    put(expected, {0x0F, 0x02, 0, 0, 0, 0x04, 0, 0, 0, 0x07});           // ArraySinglePrimitive 2, 4 Int16
    put(expected, {0x03, 0x00, 0xFF, 0xFF, 0x07, 0x00, 0x00, 0x00});
    put(expected, {0x0B});  // MessageEnd

    const auto written = eng::codec::encodeNrbfInt16List(list);
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, expected);

    // Decodes the handwritten bytes, not the encoder's output, so a mistake shared by both
    // directions cannot hide here.
    const auto read = eng::codec::decodeNrbfInt16List(expected);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->values, list.values);
    EXPECT_EQ(read->capacity, 4);
    EXPECT_EQ(read->version, 5);
}

TEST(Nrbf, OnlyTheFirstSizeEntriesAreTheList) {
    Int16List list;
    list.values = {10, 20, 30, 40, 50};
    // The array is written with 8 entries for 5 values. The three fillers must raise the capacity
    // without turning up as values.
    list.capacity = 8;
    const auto read = eng::codec::decodeNrbfInt16List(*eng::codec::encodeNrbfInt16List(list));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->values, list.values);
    EXPECT_EQ(read->capacity, 8);
}

TEST(Nrbf, CapacityBelowTheCountIsRaisedAndEmptyListsWork) {
    for (const std::vector<std::int16_t>& values : {std::vector<std::int16_t>{}, std::vector<std::int16_t>{1, 2, 3}}) {
        Int16List list;
        list.values = values;
        list.capacity = 1;
        const auto read = eng::codec::decodeNrbfInt16List(*eng::codec::encodeNrbfInt16List(list));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->values, values);
        // With capacity 1 the empty list keeps 1, and the list of three gets 3, because the array
        // has to hold at least the values.
        EXPECT_EQ(read->capacity, std::max<std::int32_t>(1, static_cast<std::int32_t>(values.size())));
    }
}

// A stream built field by field, so that each test case can bend one thing.
struct Shape {
    std::int32_t rootId = 1, major = 1;
    bool libraryClass = false;  // ClassWithMembersAndTypes after a BinaryLibrary
    bool declareLibrary = true;
    std::string className = kClassName;
    std::vector<std::string> names{"_items", "_size", "_version"};
    // Runs parallel to names: 7 is an array of primitives, 0 a single primitive. primitiveTypes
    // has an entry just for members of these two kinds, so a member changed to type 2 must have no
    // entry there.
    std::vector<std::uint8_t> binaryTypes{7, 0, 0};
    std::vector<std::uint8_t> primitiveTypes{7, 8, 8};
    std::uint8_t referenceRecord = 0x09;
    std::int32_t listId = 1, itemsRef = 2, arrayId = 2;
    // Smaller than the three items below, so the decoded list is {100, 200} with capacity 3.
    std::int32_t size = 2, version = 9;
    std::uint8_t arrayRecord = 0x0F, elementType = 7;
    std::vector<std::int16_t> items{100, 200, 0};
    std::optional<std::int32_t> arrayLength;  // items.size() when unset
    bool libraryBeforeArray = false;
    Bytes tail{0x0B};
};

// Writes the records in stream order: header, optional library, class with its member values,
// optional second library, array, tail. Nothing is checked for consistency, which is what lets a
// Shape describe a broken stream. Counts follow the vectors, except that arrayLength can claim
// another number of elements than are written.
Bytes build(const Shape& s) {
    Bytes b;
    put(b, {0x00});
    put32(b, s.rootId);
    put32(b, -1);
    put32(b, s.major);
    put32(b, 0);
    if (s.libraryClass && s.declareLibrary) {
        put(b, {0x0C});
        put32(b, 3);
        putString(b, "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    }
    put(b, {s.libraryClass ? 0x05 : 0x04});
    put32(b, s.listId);
    putString(b, s.className);
    put32(b, static_cast<std::int32_t>(s.names.size()));
    for (const auto& n : s.names)
        putString(b, n);
    b.insert(b.end(), s.binaryTypes.begin(), s.binaryTypes.end());
    b.insert(b.end(), s.primitiveTypes.begin(), s.primitiveTypes.end());
    // The id of the library record above. With declareLibrary off it is still written and then
    // refers to a library that was not declared.
    if (s.libraryClass) put32(b, 3);
    // Values follow the order of names, so reordering the names moves the values too. A name other
    // than _items or _size gets the version value, which keeps the stream aligned for the unknown
    // and the extra member.
    for (const auto& n : s.names) {
        if (n == "_items") {
            put(b, {s.referenceRecord});
            put32(b, s.itemsRef);
        } else {
            put32(b, n == "_size" ? s.size : s.version);
        }
    }
    if (s.libraryBeforeArray) {
        put(b, {0x0C});
        put32(b, 4);
        putString(b, "other");
    }
    put(b, {s.arrayRecord});
    put32(b, s.arrayId);
    put32(b, s.arrayLength.value_or(static_cast<std::int32_t>(s.items.size())));
    put(b, {s.elementType});
    for (std::int16_t v : s.items) {
        put(b, {v & 0xFF, (v >> 8) & 0xFF});
    }
    b.insert(b.end(), s.tail.begin(), s.tail.end());
    return b;
}

TEST(Nrbf, TakesOtherFormsOfTheSameObject) {
    std::vector<std::pair<std::string, Shape>> cases;
    cases.push_back({"as built", Shape{}});
    Shape s;
    s.libraryClass = true;
    cases.push_back({"class of a library", s});
    s = {};
    s.names = {"_version", "_items", "_size"};
    s.binaryTypes = {0, 7, 0};
    s.primitiveTypes = {8, 7, 8};
    cases.push_back({"members reordered", s});
    s = {};
    // Ids are free as long as they agree: root with list, and reference with array.
    s.rootId = s.listId = 7;
    s.itemsRef = s.arrayId = 12;
    cases.push_back({"other ids", s});
    s = {};
    s.className = "Anything";
    s.libraryBeforeArray = true;
    // The two bytes after the end record must be ignored, not refused.
    s.tail = {0x0B, 0xDE, 0xAD};
    cases.push_back({"other name, extra library, bytes after the end", s});
    for (const auto& [what, shape] : cases) {
        const auto read = eng::codec::decodeNrbfInt16List(build(shape));
        ASSERT_TRUE(read) << what;
        EXPECT_EQ(read->values, (std::vector<std::int16_t>{100, 200})) << what;
        EXPECT_EQ(read->capacity, 3) << what;
        EXPECT_EQ(read->version, 9) << what;
    }
}

TEST(Nrbf, MalformedStreamsAreRefusedWithALogLine) {
    std::vector<std::pair<std::string, Bytes>> cases;
    // Applies one change to a fresh Shape, so the cases do not build on each other.
    auto bend = [&](std::string what, auto change) {
        Shape s;
        change(s);
        cases.push_back({std::move(what), build(s)});
    };
    bend("format version 2", [](Shape& s) { s.major = 2; });
    bend("root is not the class", [](Shape& s) { s.rootId = 5; });
    bend("library class without its library", [](Shape& s) {
        s.libraryClass = true;
        s.declareLibrary = false;
    });
    bend("four members", [](Shape& s) {
        s.names.push_back("_syncRoot");
        s.binaryTypes.push_back(2);
    });
    bend("unknown member", [](Shape& s) { s.names[2] = "_count"; });
    bend("member named twice", [](Shape& s) { s.names[2] = "_size"; });
    bend("Int32 items", [](Shape& s) { s.primitiveTypes[0] = 8; });
    bend("Int64 size", [](Shape& s) { s.primitiveTypes[1] = 9; });
    bend("items as an object", [](Shape& s) {
        s.binaryTypes[0] = 2;
        // Type 2 carries no extra type byte. Leaving it in would shift the bytes that follow and
        // test a misaligned stream instead of the member's type.
        s.primitiveTypes.erase(s.primitiveTypes.begin());
    });
    bend("items not a reference", [](Shape& s) { s.referenceRecord = 0x0A; });
    bend("reference to another object", [](Shape& s) { s.itemsRef = 3; });
    // Reference and array id agree here, but id 1 already belongs to the list.
    bend("reference to the list itself", [](Shape& s) { s.itemsRef = s.arrayId = 1; });
    bend("array of strings", [](Shape& s) { s.arrayRecord = 0x11; });
    bend("Int32 elements", [](Shape& s) { s.elementType = 8; });
    bend("array length past the data", [](Shape& s) { s.arrayLength = 0x7FFFFFFF; });
    // Three items and the end byte leave 7 bytes where four Int16 need 8, so a reader that checks
    // the length loosely would run one byte over.
    bend("array length one past the data", [](Shape& s) { s.arrayLength = 4; });
    bend("negative array length", [](Shape& s) {
        s.arrayLength = -2;
        // Without items, just the end byte follows the length, so a reader that treated -2 as an
        // empty array would find a well-formed stream.
        s.items.clear();
    });
    bend("size larger than the array", [](Shape& s) { s.size = 4; });
    bend("negative size", [](Shape& s) { s.size = -1; });
    bend("no message end", [](Shape& s) { s.tail = {}; });
    bend("other record instead of the end", [](Shape& s) { s.tail = {0x0A}; });
    Bytes hugeName = build(Shape{});
    // The class name's length prefix (after header, record type and id) claiming 2^31 - 1 bytes.
    hugeName.erase(hugeName.begin() + 22);
    hugeName.insert(hugeName.begin() + 22, {0xFF, 0xFF, 0xFF, 0xFF, 0x07});
    cases.push_back({"name length past the data", hugeName});
    Bytes overlongPrefix = build(Shape{});
    overlongPrefix.erase(overlongPrefix.begin() + 22);
    // Decodes to the correct 126, since the extra groups are zero. The prefix is wrong by its
    // length alone: a 32-bit length needs at most five groups of seven bits.
    overlongPrefix.insert(overlongPrefix.begin() + 22, {0xFE, 0x80, 0x80, 0x80, 0x80, 0x00});
    cases.push_back({"six-byte length prefix", overlongPrefix});
    cases.push_back({"empty", {}});
    cases.push_back({"text", {'h', 'e', 'l', 'l', 'o'}});
    const Bytes good = build(Shape{});
    // Starts at 1 because the empty stream is a case of its own. The longest cut lacks just the
    // end record.
    for (std::size_t n = 1; n < good.size(); ++n)
        cases.push_back({"cut to " + std::to_string(n) + " bytes", Bytes(good.begin(), good.begin() + n)});

    for (const auto& [what, bytes] : cases) {
        testing_support::LogCapture log;
        EXPECT_FALSE(eng::codec::decodeNrbfInt16List(bytes)) << what;
        EXPECT_TRUE(log.contains("NRBF list refused")) << what;
    }
}

}  // namespace
