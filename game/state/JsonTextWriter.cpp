#include "game/state/JsonTextWriter.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A literal whose value overflows a double (1e400) is refused by every JSON reader.
bool fitsDouble(std::string_view literal) {
    const std::string copy(literal);
    return std::isfinite(std::strtod(copy.c_str(), nullptr));
}

// The reader gives an integer back in its decimal form; "-0" alone would come back as another text.
bool readsBackAsWritten(std::string_view literal) {
    return literal != "-0";
}

// The length of the well-formed UTF-8 sequence at `i`, or 0 when the bytes there are not one.
std::size_t utf8Length(std::string_view t, std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(t[i + k]); };
    const unsigned char c = b(0);
    if (c < 0x80) return 1;
    std::size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;  // no overlong forms
        if (c == 0xED) hi = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;  // nothing past U+10FFFF
    } else {
        return 0;
    }
    if (i + n > t.size() || b(1) < lo || b(1) > hi) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if (b(k) < 0x80 || b(k) > 0xBF) return 0;
    return n;
}

}  // namespace

JsonTextWriter& JsonTextWriter::Bool(std::string_view key, bool value) {
    Key(key);
    mText += value ? "true" : "false";
    return *this;
}

JsonTextWriter& JsonTextWriter::Number(std::string_view key, int64_t value) {
    Key(key);
    mText += std::to_string(value);
    return *this;
}

JsonTextWriter& JsonTextWriter::Text(std::string_view key, std::string_view value) {
    Key(key);
    if ((IsNumberLiteral(value) && fitsDouble(value) && readsBackAsWritten(value)) || value == "true" || value == "false" || value == "null")
        mText += value;
    else
        AppendQuoted(mText, value);
    return *this;
}

std::string JsonTextWriter::ToString() const {
    return mText + "}";
}

void JsonTextWriter::Key(std::string_view key) {
    if (mHasMember) mText += ',';
    mHasMember = true;
    AppendQuoted(mText, key);
    mText += ": ";
}

void JsonTextWriter::AppendQuoted(std::string& out, std::string_view text) {
    static const char* hex = "0123456789abcdef";
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        const char ch = text[i];
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x80) {
            // Bytes that are not UTF-8 become U+FFFD: the readers refuse a file that holds them.
            const std::size_t n = utf8Length(text, i);
            if (n == 0) {
                out += "\xEF\xBF\xBD";
                ++i;
            } else {
                out.append(text.substr(i, n));
                i += n;
            }
            continue;
        }
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20) {
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += ch;
        }
        ++i;
    }
    out += '"';
}

bool JsonTextWriter::IsNumberLiteral(std::string_view t) {
    size_t i = 0;
    const size_t n = t.size();
    if (i < n && t[i] == '-') ++i;
    if (i >= n || !isDigit(t[i])) return false;
    if (t[i] == '0') {
        ++i;
    } else {
        while (i < n && isDigit(t[i]))
            ++i;
    }
    if (i < n && t[i] == '.') {
        ++i;
        if (i >= n || !isDigit(t[i])) return false;
        while (i < n && isDigit(t[i]))
            ++i;
    }
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
        if (i >= n || !isDigit(t[i])) return false;
        while (i < n && isDigit(t[i]))
            ++i;
    }
    return i == n;
}
