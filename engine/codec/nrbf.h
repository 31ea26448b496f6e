#pragma once
// MS-NRBF (the .NET binary serialization stream), limited to the one object graph the game stores this
// way: a generic list of 16-bit signed integers (List`1 of Int16 with members _items, _size, _version).
// The reader accepts that shape only, never creates a type named in the data, and checks every length
// and count against the bytes that remain.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace eng::codec {

struct Int16List {
    std::vector<std::int16_t> values;  // the list's entries (its _size)
    std::int32_t capacity = 0;         // length of the _items array; raised to values.size() when written
    std::int32_t version = 0;          // the list's change counter, carried as it is
};

// Header, SystemClassWithMembersAndTypes (object 1), the member values, ArraySinglePrimitive of Int16
// (object 2, the capacity long, zeros past the entries), MessageEnd.
std::optional<std::vector<std::uint8_t>> encodeNrbfInt16List(const Int16List& list);

// Also takes what the format allows for the same object: any class name, ClassWithMembersAndTypes with its
// BinaryLibrary, members in any order, other object ids, library records between records, _items longer
// than _size. Bytes after MessageEnd are ignored.
std::optional<Int16List> decodeNrbfInt16List(std::span<const std::uint8_t> bytes);

}  // namespace eng::codec
