#pragma once
// What the fuzz programs share: a data folder of their own, the engine and the game's managers
// started once per process, and quiet logs (a reader logs every damaged input it refuses).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <utility>

namespace fuzz {

void Boot();
std::filesystem::path DataRoot();
inline std::string Text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}
inline std::span<const std::uint8_t> Bytes(const std::uint8_t* data, std::size_t size) {
    return {data, size};
}
// Two files from one input: the first byte is the length of the first, the rest after it the second.
inline std::pair<std::span<const std::uint8_t>, std::span<const std::uint8_t>> Split(const std::uint8_t* data,
                                                                                     std::size_t size) {
    if (size == 0) return {};
    const std::size_t cut = std::min<std::size_t>(data[0], size - 1);
    return {{data + 1, cut}, {data + 1 + cut, size - 1 - cut}};
}
// A 4 x 4 picture of the catalogue with its source and grey image written and no progress, as a fresh
// download leaves it; the picture store is started anew. Returns the picture's folder.
std::filesystem::path FreshPicture(int id);
// Stops the process the way a sanitizer report does, so that the fuzzer keeps the input.
[[noreturn]] void Fail(const char* what);

}  // namespace fuzz
