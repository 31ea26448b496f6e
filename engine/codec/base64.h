#pragma once
// Standard base64 (RFC 4648 alphabet with '+' and '/', '=' padding).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng::codec {

std::string encodeBase64(std::span<const std::uint8_t> bytes);

// Strict: the length is a multiple of 4, only alphabet characters, '=' only as the last one or two
// characters of the text, no whitespace. Unused low bits of the last group are ignored, as common
// decoders do. Anything else is refused with a log line.
std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text);

}  // namespace eng::codec
