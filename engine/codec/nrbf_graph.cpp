/*
 * Turns a stream of NRBF records into objects keyed by id, and writes such records one call at a
 * time. Reading checks the header, then takes top-level records until the message end; object()
 * and value() recurse through members and array elements for nested records. Nested objects go
 * into the same map as top-level ones and leave a reference behind, so the result is flat and is
 * walked with Node::member and Graph::follow. Class shapes and library ids must be declared before
 * a record uses them. The writer holds nothing but its output bytes, so the order of its calls is
 * the order of the stream.
 */
#include "engine/codec/nrbf_graph.h"

#include <cstring>

#include "engine/codec/byte_reader.h"
#include "engine/core/log.h"

namespace eng::codec::nrbf {
namespace {

// The byte that opens each record, shared by Reader and Writer. Codes 2 and 3 have no entry and
// end in the default case of Reader::object, which refuses them.
enum Record : std::uint8_t {
    kHeader = 0,
    kClassWithId = 1,
    kSystemClassWithMembersAndTypes = 4,
    kClassWithMembersAndTypes = 5,
    kBinaryObjectString = 6,
    kBinaryArray = 7,
    kMemberPrimitiveTyped = 8,
    kMemberReference = 9,
    kObjectNull = 10,
    kMessageEnd = 11,
    kBinaryLibrary = 12,
    kObjectNullMultiple256 = 13,
    kObjectNullMultiple = 14,
    kArraySinglePrimitive = 15,
    kArraySingleObject = 16,
    kArraySingleString = 17,
};

// Bounds the recursion, and with it the stack a stream can use: a value at depth 32 is still read,
// one at depth 33 is refused.
constexpr int kMaxDepth = 32;

// Byte size of a fixed-size primitive, 0 for the kinds the reader does not take (Char, Decimal, ...).
std::size_t primitiveSize(std::uint8_t p) {
    // The result also serves as the test for whether a kind is supported. Kinds 12 and 13 are read
    // as 8-byte integers although PrimitiveType has no enumerator for them.
    switch (p) {
        case 1: case 2: case 10: return 1;
        case 7: case 14: return 2;
        case 8: case 11: case 15: return 4;
        case 6: case 9: case 12: case 13: case 16: return 8;
        default: return 0;
    }
}

// What a class record declares, kept so that later ClassWithId records can create objects of the
// same members without repeating them.
struct ClassShape {
    std::string name;
    std::vector<std::string> memberNames;
    std::vector<MemberType> types;
};

// Reads one stream once: read() moves the graph out at the end. The private methods return false
// on failure and leave the reason in error_.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : in_(bytes) {}
    std::optional<Graph> read();

private:
    // A record where a value is expected: objects are stored in the graph and read as references.
    // `nulls` receives the count of an ObjectNullMultiple record, which only arrays accept.
    bool value(int depth, Value& out, std::int64_t* nulls);
    bool object(std::uint8_t type, int depth, Value& out);
    bool classValues(std::int32_t id, const ClassShape& shape, int depth);
    bool arrayElements(Node& node, std::int32_t length, const MemberType& element, int depth);
    bool primitive(std::uint8_t type, Value& out);
    bool typeInfo(std::size_t count, std::vector<MemberType>& types);
    bool string(std::string& out);
    bool store(std::int32_t id, Node node);
    // Keeps the first message, so the innermost cause survives when callers add their own: a bad
    // string length inside a class record is reported as that, not as data ending inside a record.
    bool fail(const std::string& what) {
        if (error_.empty()) error_ = what;
        return false;
    }

    ByteReader in_;
    Graph graph_;
    // Keyed by the object id of the class record that declared the shape. Objects made by
    // ClassWithId add no entry, so their ids cannot serve as a metadata id.
    std::map<std::int32_t, ClassShape> shapes_;
    // A class that names a library must find its id here, so the library record has to come
    // earlier in the stream.
    std::map<std::int32_t, std::string> libraries_;
    std::string error_;
};

// The length prefix holds 7 bits a byte, lowest group first, with the top bit set while more
// follow: AC 02 gives 0x2C + (2 << 7) = 300.
bool Reader::string(std::string& out) {
    std::uint32_t length = 0;
    for (int i = 0;; ++i) {
        std::uint8_t b = 0;
        if (i == 5 || !in_.readU8(b)) return fail("bad string length");
        // The fifth byte may add just three bits, 28 to 30, which keeps the length below 2^31. The
        // mask also covers the continuation bit, so the prefix ends here.
        if (i == 4 && (b & 0xF8)) return fail("string longer than the format allows");
        length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
        if (!(b & 0x80)) break;
    }
    std::span<const std::uint8_t> bytes;
    if (!in_.readBytes(length, bytes)) return fail("string past the end");
    out.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return true;
}

// Called once an object's contents are complete, so nested objects enter the map before the one
// that holds them. A repeated id fails instead of replacing the earlier object, as references to
// it would become ambiguous.
bool Reader::store(std::int32_t id, Node node) {
    if (id == 0) return fail("object id 0");
    if (!graph_.objects.emplace(id, std::move(node)).second) return fail("object id " + std::to_string(id) + " twice");
    return true;
}

// Assembles the bytes lowest first, then narrows to the kind's own width so that the sign carries
// over to 64 bits: FE FF gives -2 as Int16 but 65534 as UInt16.
bool Reader::primitive(std::uint8_t type, Value& out) {
    const std::size_t size = primitiveSize(type);
    if (size == 0) return fail("primitive type " + std::to_string(type) + " not read");
    std::span<const std::uint8_t> b;
    if (!in_.readBytes(size, b)) return fail("data ends inside a value");
    std::uint64_t u = 0;
    for (std::size_t i = 0; i < size; ++i)
        u |= static_cast<std::uint64_t>(b[i]) << (8 * i);
    out.kind = Value::Kind::Integer;
    out.primitive = static_cast<PrimitiveType>(type);
    switch (type) {
        case 10: out.integer = static_cast<std::int8_t>(u); break;
        case 7: out.integer = static_cast<std::int16_t>(u); break;
        case 8: out.integer = static_cast<std::int32_t>(u); break;
        case 9: case 12: case 13: out.integer = static_cast<std::int64_t>(u); break;
        case 11: {
            const auto bits = static_cast<std::uint32_t>(u);
            // The bit pattern is copied, not converted, since u holds the encoding of the float
            // and not its numeric value.
            float f;
            std::memcpy(&f, &bits, 4);
            out.kind = Value::Kind::Real;
            out.real = f;
            break;
        }
        case 6: {
            double d;
            std::memcpy(&d, &u, 8);
            out.kind = Value::Kind::Real;
            out.real = d;
            break;
        }
        // A UInt64 above 2^63 - 1 comes out negative with the same bits; the primitive field tells
        // a caller to cast it back.
        default: out.integer = static_cast<std::int64_t>(u); break;  // unsigned kinds and Boolean
    }
    return true;
}

// The format stores the kind bytes of all members first and the extra details afterwards, hence
// two loops. An Int16 array followed by two Int32 members reads as 7 0 0, then 7 8 8.
bool Reader::typeInfo(std::size_t count, std::vector<MemberType>& types) {
    types.resize(count);
    for (MemberType& t : types) {
        std::uint8_t b = 0;
        // The range test comes before the cast, so each stored value is a named BinaryType.
        if (!in_.readU8(b) || b > 7) return fail("bad member type");
        t.binary = static_cast<BinaryType>(b);
    }
    for (MemberType& t : types) {
        switch (t.binary) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: {
                std::uint8_t p = 0;
                if (!in_.readU8(p)) return fail("data ends inside a type");
                t.primitive = static_cast<PrimitiveType>(p);
                // A primitive member has no record of its own, so its size must be known to find
                // the next member. An array member needs no such test here: its array record
                // states the element kind again and is checked there.
                if (t.binary == BinaryType::Primitive && primitiveSize(p) == 0)
                    return fail("member of primitive type " + std::to_string(p) + " not read");
                break;
            }
            case BinaryType::SystemClass:
                if (!string(t.typeName)) return false;
                break;
            case BinaryType::Class:
                if (!string(t.typeName) || !in_.readI32(t.libraryId)) return fail("data ends inside a type");
                if (!libraries_.count(t.libraryId)) return fail("class of an undeclared library");
                break;
            default:
                break;
        }
    }
    return true;
}

// Reads the values in declared order. Primitive members stand in the stream as bare bytes, while
// the others start with a record type. The node is built locally and stored last, so a failure
// halfway leaves no partial object in the graph.
bool Reader::classValues(std::int32_t id, const ClassShape& shape, int depth) {
    Node node;
    node.kind = Node::Kind::Class;
    node.className = shape.name;
    node.memberNames = shape.memberNames;
    node.memberTypes = shape.types;
    // Sized up front so that values[i] belongs to memberNames[i] and memberTypes[i].
    node.values.resize(shape.types.size());
    for (std::size_t i = 0; i < shape.types.size(); ++i) {
        const MemberType& t = shape.types[i];
        if (t.binary == BinaryType::Primitive) {
            if (!primitive(static_cast<std::uint8_t>(t.primitive), node.values[i])) return false;
        } else if (!value(depth + 1, node.values[i], nullptr)) {
            return false;
        }
    }
    return store(id, std::move(node));
}

// Fills the node's values for each of the array records. Primitive elements are packed without
// record bytes; other elements are records and go through value().
bool Reader::arrayElements(Node& node, std::int32_t length, const MemberType& element, int depth) {
    if (length < 0) return fail("negative array length");
    if (element.binary == BinaryType::Primitive) {
        const std::size_t size = primitiveSize(static_cast<std::uint8_t>(element.primitive));
        if (size == 0) return fail("array of an unread primitive type");
        // Dividing the remaining bytes avoids the overflow that multiplying length by size could
        // cause, and stops a huge length before memory is taken for it. With 10 bytes left, at
        // most 2 Int32 elements pass.
        if (static_cast<std::size_t>(length) > in_.remaining() / size) return fail("array longer than the data");
        node.elementType = element.primitive;
        node.values.resize(static_cast<std::size_t>(length));
        for (Value& v : node.values)
            if (!primitive(static_cast<std::uint8_t>(element.primitive), v)) return false;
        return true;
    }
    if (static_cast<std::size_t>(length) > in_.remaining()) return fail("array longer than the data");
    node.values.reserve(static_cast<std::size_t>(length));
    while (node.values.size() < static_cast<std::size_t>(length)) {
        Value v;
        std::int64_t nulls = 0;
        if (!value(depth + 1, v, &nulls)) return false;
        if (nulls > 0) {
            // Compares with the room left rather than adding to the count. In an array of 5 with 3
            // elements read, a run of 2 fits and a run of 3 is refused.
            if (static_cast<std::size_t>(nulls) > static_cast<std::size_t>(length) - node.values.size())
                return fail("more nulls than the array holds");
            // A default Value is null, so growing the vector adds the whole run.
            node.values.resize(node.values.size() + static_cast<std::size_t>(nulls));
        } else {
            node.values.push_back(std::move(v));
        }
    }
    return true;
}

// Reads the body of a record whose type byte is already consumed, stores the object and hands back
// a reference to it. Read and nested calls share this path, so the caller sees no difference
// between an object written in place and one referred to.
bool Reader::object(std::uint8_t type, int depth, Value& out) {
    std::int32_t id = 0;
    switch (type) {
        case kClassWithId: {
            std::int32_t metadata = 0;
            if (!in_.readI32(id) || !in_.readI32(metadata)) return fail("data ends inside a record");
            // The metadata id is the object id of an earlier class record, so a shape declared
            // later in the stream is not found.
            auto it = shapes_.find(metadata);
            if (it == shapes_.end()) return fail("object of an unknown class record");
            const ClassShape shape = it->second;
            if (!classValues(id, shape, depth)) return false;
            break;
        }
        case kSystemClassWithMembersAndTypes:
        case kClassWithMembersAndTypes: {
            ClassShape shape;
            std::int32_t count = 0;
            if (!in_.readI32(id) || !string(shape.name) || !in_.readI32(count)) return fail("data ends inside a record");
            // Each member name takes at least its one length byte, so a count above the remaining
            // bytes cannot be real. The test precedes the resize, which would otherwise allocate
            // whatever the stream asks for.
            if (count < 0 || static_cast<std::size_t>(count) > in_.remaining()) return fail("bad member count");
            shape.memberNames.resize(static_cast<std::size_t>(count));
            for (std::string& n : shape.memberNames)
                if (!string(n)) return false;
            if (!typeInfo(shape.memberNames.size(), shape.types)) return false;
            if (type == kClassWithMembersAndTypes) {
                std::int32_t library = 0;
                if (!in_.readI32(library)) return fail("data ends inside a record");
                if (!libraries_.count(library)) return fail("class of an undeclared library");
            }
            // Registered before the values are read, because a member may hold another object of
            // the same class that refers to this record's id.
            if (!shapes_.emplace(id, shape).second) return fail("class record id twice");
            if (!classValues(id, shape, depth)) return false;
            break;
        }
        // A string becomes an object with a single value. A member holding one therefore reads as
        // a reference, and its text is reached through follow() and values[0].
        case kBinaryObjectString: {
            Node node;
            node.kind = Node::Kind::String;
            Value text;
            text.kind = Value::Kind::String;
            if (!in_.readI32(id) || !string(text.text)) return fail("data ends inside a string");
            node.values.push_back(std::move(text));
            if (!store(id, std::move(node))) return false;
            break;
        }
        case kBinaryArray: {
            std::uint8_t arrayType = 0;
            std::int32_t rank = 0, length = 0;
            if (!in_.readI32(id) || !in_.readU8(arrayType) || !in_.readI32(rank)) return fail("data ends inside an array");
            // Other array kinds carry further lengths or lower bounds after the rank, which the
            // single length read below would misplace.
            if (arrayType != 0 || rank != 1) return fail("only single rank-1 arrays are read");
            if (!in_.readI32(length)) return fail("data ends inside an array");
            std::vector<MemberType> types;
            // The element type has the same layout as the type of a lone member, so the member
            // routine reads it with a count of one.
            if (!typeInfo(1, types)) return false;
            Node node;
            node.kind = Node::Kind::Array;
            node.className = types[0].typeName;
            if (!arrayElements(node, length, types[0], depth)) return false;
            if (!store(id, std::move(node))) return false;
            break;
        }
        case kArraySinglePrimitive: {
            std::int32_t length = 0;
            std::uint8_t p = 0;
            if (!in_.readI32(id) || !in_.readI32(length) || !in_.readU8(p)) return fail("data ends inside an array");
            Node node;
            node.kind = Node::Kind::Array;
            // The kind byte is cast unchecked here; arrayElements refuses a kind whose size is not
            // known.
            if (!arrayElements(node, length, MemberType::prim(static_cast<PrimitiveType>(p)), depth)) return false;
            if (!store(id, std::move(node))) return false;
            break;
        }
        case kArraySingleObject:
        case kArraySingleString: {
            std::int32_t length = 0;
            if (!in_.readI32(id) || !in_.readI32(length)) return fail("data ends inside an array");
            Node node;
            node.kind = Node::Kind::Array;
            MemberType element;
            // Either kind sends arrayElements down the path where elements are records. The kind
            // itself is not enforced on the elements.
            element.binary = type == kArraySingleObject ? BinaryType::Object : BinaryType::String;
            if (!arrayElements(node, length, element, depth)) return false;
            if (!store(id, std::move(node))) return false;
            break;
        }
        default:
            // Also reached from the top level by a bare reference, a null or a second header,
            // since these make sense inside a container or at the start alone.
            return fail("record type " + std::to_string(type) + " where an object was expected");
    }
    out = Value{};
    out.kind = Value::Kind::Reference;
    out.reference = id;
    return true;
}

// Reads one member or element that is stored as a record. The loop repeats just for library
// records, which may stand before the value and yield none themselves.
bool Reader::value(int depth, Value& out, std::int64_t* nulls) {
    // The top level starts at depth 0, and each class or array adds one for what it contains.
    if (depth > kMaxDepth) return fail("records nested too deeply");
    for (;;) {
        std::uint8_t type = 0;
        if (!in_.readU8(type)) return fail("data ends before a record");
        switch (type) {
            case kBinaryLibrary: {
                std::int32_t id = 0;
                std::string name;
                if (!in_.readI32(id) || !string(name)) return fail("data ends inside a library record");
                libraries_[id] = name;
                continue;
            }
            case kMemberReference:
                out = Value{};
                out.kind = Value::Kind::Reference;
                // The target may come later in the stream, so it is not looked up here.
                // Graph::follow gives null if it never appeared.
                return in_.readI32(out.reference) || fail("data ends inside a reference");
            case kObjectNull:
                out = Value{};
                return true;
            case kMemberPrimitiveTyped: {
                std::uint8_t p = 0;
                if (!in_.readU8(p)) return fail("data ends inside a value");
                return primitive(p, out);
            }
            case kObjectNullMultiple256:
            case kObjectNullMultiple: {
                // A class member is one value, so a run that stands for several has no place
                // there; classValues passes a null pointer to say so.
                if (!nulls) return fail("null run outside an array");
                if (type == kObjectNullMultiple256) {
                    std::uint8_t n = 0;
                    if (!in_.readU8(n)) return fail("data ends inside a null run");
                    *nulls = n;
                } else {
                    std::int32_t n = 0;
                    if (!in_.readI32(n) || n < 0) return fail("bad null run");
                    *nulls = n;
                }
                out = Value{};
                return true;
            }
            default:
                return object(type, depth, out);
        }
    }
}

// The header must come first. After it, objects are collected until MessageEnd, and the order of
// top-level records is free apart from the declarations they depend on.
std::optional<Graph> Reader::read() {
    std::uint8_t type = 0;
    std::int32_t rootId = 0, headerId = 0, major = 0, minor = 0;
    if (!in_.readU8(type) || type != kHeader || !in_.readI32(rootId) || !in_.readI32(headerId) ||
        !in_.readI32(major) || !in_.readI32(minor)) {
        Log::warning("NRBF refused: no serialization header");
        return std::nullopt;
    }
    if (major != 1 || minor != 0) {
        Log::warning("NRBF refused: unknown format version");
        return std::nullopt;
    }
    graph_.rootId = rootId;
    for (;;) {
        // Testing for the end first means the byte read below is there, and reports a stream cut
        // between records with its own message.
        if (in_.atEnd()) {
            fail("no message end");
            break;
        }
        std::uint8_t next = 0;
        in_.readU8(next);
        if (next == kMessageEnd) break;
        if (next == kBinaryLibrary) {
            std::int32_t id = 0;
            std::string name;
            if (!in_.readI32(id) || !string(name)) {
                fail("data ends inside a library record");
                break;
            }
            libraries_[id] = name;
            continue;
        }
        Value ignored;
        // The object has already been stored in the graph, so the reference is not needed. On
        // failure error_ is set, and the check after the loop uses it to tell a failed end from a
        // normal one.
        if (!object(next, 0, ignored)) break;
    }
    if (!error_.empty()) {
        Log::warning("NRBF refused: " + error_);
        return std::nullopt;
    }
    // Checked last, since the root may be any of the objects in the stream.
    if (!graph_.root()) {
        Log::warning("NRBF refused: no root object");
        return std::nullopt;
    }
    return std::move(graph_);
}

}  // namespace

// ---- writer

Writer::Writer(std::int32_t rootId) {
    // Writes 17 bytes: the record type and four 32-bit fields, ending in version 1.0, the one
    // version the reader accepts.
    u8(kHeader);
    i32(rootId);
    i32(-1);
    i32(1);
    i32(0);
}

// Lowest byte first, whatever the machine's own order: 258 is written as 02 01 00 00. The unsigned
// copy keeps the shifts free of sign bits.
void Writer::i32(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int shift = 0; shift < 32; shift += 8)
        out_.push_back(static_cast<std::uint8_t>(u >> shift));
}

void Writer::u16(std::uint16_t v) {
    out_.push_back(static_cast<std::uint8_t>(v));
    out_.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Writer::f32(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    i32(static_cast<std::int32_t>(bits));
}

// The counterpart of Reader::string: 200 becomes C8 01. The loop body runs before its test, so an
// empty string still gets its single zero length byte.
void Writer::string(std::string_view s) {
    std::size_t n = s.size();
    do {
        std::uint8_t b = n & 0x7F;
        n >>= 7;
        if (n) b |= 0x80;
        out_.push_back(b);
    } while (n);
    out_.insert(out_.end(), s.begin(), s.end());
}

// Kind bytes for all members come first, then the details of those that have some, matching the
// two loops of Reader::typeInfo.
void Writer::typeInfo(const std::vector<MemberType>& types) {
    for (const MemberType& t : types)
        u8(static_cast<std::uint8_t>(t.binary));
    for (const MemberType& t : types) {
        switch (t.binary) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: u8(static_cast<std::uint8_t>(t.primitive)); break;
            case BinaryType::SystemClass: string(t.typeName); break;
            case BinaryType::Class:
                string(t.typeName);
                i32(t.libraryId);
                break;
            default: break;
        }
    }
}

void Writer::library(std::int32_t id, std::string_view name) {
    u8(kBinaryLibrary);
    i32(id);
    string(name);
}

// Names and types go out in separate groups, so types are gathered while the names are written. A
// nonzero libraryId must have been declared with library() beforehand, or the reader refuses the
// class.
void Writer::classRecord(std::int32_t id, std::string_view name, const std::vector<Member>& members,
                         std::int32_t libraryId) {
    u8(libraryId ? kClassWithMembersAndTypes : kSystemClassWithMembersAndTypes);
    i32(id);
    string(name);
    i32(static_cast<std::int32_t>(members.size()));
    std::vector<MemberType> types;
    for (const Member& m : members) {
        string(m.name);
        types.push_back(m.type);
    }
    typeInfo(types);
    if (libraryId) i32(libraryId);
}

// metadataId must be the id given to an earlier classRecord call, not that of another classWithId
// object.
void Writer::classWithId(std::int32_t id, std::int32_t metadataId) {
    u8(kClassWithId);
    i32(id);
    i32(metadataId);
}

void Writer::reference(std::int32_t id) {
    u8(kMemberReference);
    i32(id);
}

// Elements must follow as records, such as reference() or classWithId(), and fill exactly the
// given length; the writer does not count them.
void Writer::classArray(std::int32_t id, std::int32_t length, const MemberType& elementType) {
    u8(kBinaryArray);
    i32(id);
    u8(0);  // single
    i32(1);
    i32(length);
    typeInfo({elementType});
}

// The caller writes length values of this type next, without record bytes between them. A
// different number would make the reader take later records for elements, or elements for records.
void Writer::primitiveArray(std::int32_t id, std::int32_t length, PrimitiveType type) {
    u8(kArraySinglePrimitive);
    i32(id);
    i32(length);
    u8(static_cast<std::uint8_t>(type));
}

void Writer::end() { u8(kMessageEnd); }

// ---- graph

const Value* Node::member(std::string_view name) const {
    // The first match wins if a name occurs twice. Arrays and strings have no member names, so
    // they give null. The pointer is valid while the node's values stay unchanged.
    for (std::size_t i = 0; i < memberNames.size() && i < values.size(); ++i)
        if (memberNames[i] == name) return &values[i];
    return nullptr;
}

const Node* Graph::find(std::int32_t id) const {
    auto it = objects.find(id);
    return it == objects.end() ? nullptr : &it->second;
}

const Node* Graph::follow(const Value* v) const {
    // Accepts null so that the result of Node::member can be passed on directly. A missing member,
    // a value of another kind and an unknown id all give null.
    return v && v->kind == Value::Kind::Reference ? find(v->reference) : nullptr;
}

std::optional<Graph> read(std::span<const std::uint8_t> bytes) { return Reader(bytes).read(); }

}  // namespace eng::codec::nrbf
