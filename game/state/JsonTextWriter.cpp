#include "game/state/JsonTextWriter.h"

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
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
    if (IsNumberLiteral(value) || value == "true" || value == "false" || value == "null")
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
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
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
