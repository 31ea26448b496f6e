#pragma once
// MS-NRBF object graphs: a record writer for the shapes the game composes (classes with typed members,
// rank-1 arrays, primitive arrays, references), and a reader that turns any stream made of those records
// into a graph of objects by id. The reader never creates a type named in the data, checks every length
// and count against the bytes that remain, and bounds how deeply records nest.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng::codec::nrbf {

enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};

// The type of one member: a primitive, or a class named by its full type name (and, for BinaryType::Class,
// the id of its library record).
struct MemberType {
    BinaryType binary = BinaryType::Primitive;
    PrimitiveType primitive = PrimitiveType::Int32;
    std::string typeName;
    std::int32_t libraryId = 0;

    static MemberType prim(PrimitiveType p) { return {BinaryType::Primitive, p, {}, 0}; }
    static MemberType primArray(PrimitiveType p) { return {BinaryType::PrimitiveArray, p, {}, 0}; }
    static MemberType systemClass(std::string name) { return {BinaryType::SystemClass, {}, std::move(name), 0}; }
    static MemberType libraryClass(std::string name, std::int32_t library) {
        return {BinaryType::Class, {}, std::move(name), library};
    }
};

struct Member {
    std::string name;
    MemberType type;
};

// Writes records in the order they are called; the caller keeps ids unique and values in member order.
class Writer {
public:
    // The serialization header with the root object's id.
    explicit Writer(std::int32_t rootId);

    void library(std::int32_t id, std::string_view name);
    // SystemClassWithMembersAndTypes (libraryId 0) or ClassWithMembersAndTypes; the member values follow.
    void classRecord(std::int32_t id, std::string_view name, const std::vector<Member>& members,
                     std::int32_t libraryId = 0);
    // ClassWithId: an object of the same members as the class record `metadataId`; values follow.
    void classWithId(std::int32_t id, std::int32_t metadataId);
    void reference(std::int32_t id);
    // BinaryArray, single and rank 1, of a class type; its elements (records) follow.
    void classArray(std::int32_t id, std::int32_t length, const MemberType& elementType);
    // ArraySinglePrimitive; its values follow.
    void primitiveArray(std::int32_t id, std::int32_t length, PrimitiveType type);
    void end();

    void i32(std::int32_t v);
    void u16(std::uint16_t v);
    void i16(std::int16_t v) { u16(static_cast<std::uint16_t>(v)); }
    void f32(float v);

    std::vector<std::uint8_t> take() { return std::move(out_); }

private:
    void u8(std::uint8_t v) { out_.push_back(v); }
    void string(std::string_view s);
    void typeInfo(const std::vector<MemberType>& types);
    std::vector<std::uint8_t> out_;
};

// One member value or array element: a number (every primitive, held as int64 or float as read), a
// reference to an object of the graph, null, or a string.
struct Value {
    enum class Kind { Null, Integer, Real, Reference, String } kind = Kind::Null;
    std::int64_t integer = 0;
    double real = 0;
    std::int32_t reference = 0;
    std::string text;
    PrimitiveType primitive = PrimitiveType::Int32;  // of a number
};

struct Node {
    enum class Kind { Class, Array, String } kind = Kind::Class;
    std::string className;                 // class name, or an array's element type name
    std::vector<std::string> memberNames;  // of a class
    std::vector<MemberType> memberTypes;   // of a class, as its record declares them
    std::vector<Value> values;             // members in record order, or array elements
    std::optional<PrimitiveType> elementType;  // of a primitive array

    // The value of a member by name, or null when the class has no such member.
    const Value* member(std::string_view name) const;
};

struct Graph {
    std::int32_t rootId = 0;
    std::map<std::int32_t, Node> objects;

    const Node* find(std::int32_t id) const;
    const Node* root() const { return find(rootId); }
    // The object a value refers to, or null.
    const Node* follow(const Value* v) const;
};

std::optional<Graph> read(std::span<const std::uint8_t> bytes);

}  // namespace eng::codec::nrbf
