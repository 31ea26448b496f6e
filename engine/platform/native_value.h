#pragma once
// Typed arguments and results of a call into the phone's native SDK, as the game's static bridge
// passes them: texts, text arrays (one argument), 32- and 64-bit integers, floats and booleans in;
// nothing, an int, a long, a bool or a text out.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace eng {

using NativeArg = std::variant<std::string, std::vector<std::string>, std::int32_t, std::int64_t, float, bool>;
using NativeArgs = std::vector<NativeArg>;

enum class NativeType { Void, Int, Long, Bool, String };

using NativeValue = std::variant<std::monostate, std::int32_t, std::int64_t, bool, std::string>;

// Readings of a result; a value of another type reads as 0, false or the empty text.
inline std::int32_t nativeInt(const NativeValue& v) {
    if (const auto* i = std::get_if<std::int32_t>(&v)) return *i;
    return 0;
}
inline std::int64_t nativeLong(const NativeValue& v) {
    if (const auto* l = std::get_if<std::int64_t>(&v)) return *l;
    if (const auto* i = std::get_if<std::int32_t>(&v)) return *i;
    return 0;
}
inline bool nativeBool(const NativeValue& v) {
    if (const auto* b = std::get_if<bool>(&v)) return *b;
    return false;
}
inline std::string nativeString(const NativeValue& v) {
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    return {};
}

}  // namespace eng
