#pragma once
// What the fuzz programs share: a data folder of their own, the engine and the game's managers
// started once per process, and quiet logs (a reader logs every damaged input it refuses).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace fuzz {

void Boot();
std::filesystem::path DataRoot();
inline std::string Text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}
inline std::span<const std::uint8_t> Bytes(const std::uint8_t* data, std::size_t size) {
    return {data, size};
}
// Stops the process the way a sanitizer report does, so that the fuzzer keeps the input.
[[noreturn]] void Fail(const char* what);

}  // namespace fuzz
