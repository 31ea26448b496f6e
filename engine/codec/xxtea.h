#pragma once
// XXTEA (Corrected Block TEA) with a length word: the data is packed into little-endian 32-bit words (the last
// one filled with zero bytes), its byte length is appended as one more word, and the words are enciphered as one
// block. The key is the key text's bytes packed the same way and filled with zero words to 128 bits (longer keys
// are cut at 16 bytes). Blocks of fewer than two words are left as they are, as the cipher defines.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace eng::codec {

// Empty data gives an empty result.
std::vector<std::uint8_t> xxteaEncrypt(std::span<const std::uint8_t> data, std::string_view key);

// An empty body is returned unchanged. Refused (nothing, with a log line) when the length word claims more bytes
// than the words before it hold, so a wrong key or damaged body never reads past the data.
std::optional<std::vector<std::uint8_t>> xxteaDecrypt(std::span<const std::uint8_t> body, std::string_view key);

}  // namespace eng::codec
