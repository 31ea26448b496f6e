/*
 * Splits text and reads numbers for the source parsers. The number readers take the whole string
 * or give no value, so stray characters or spaces are refused rather than ignored.
 */
#include "tools/bundler/text_util.h"

#include <cstdint>

namespace bundler {

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines = splitKeep(text, '\n');
    // Splitting "a\n" gives "a" and "", and only that last empty piece goes. This comes before the
    // '\r' is removed, so a final "\r\n" blank line is still kept as a line.
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    for (std::string& l : lines)
        if (!l.empty() && l.back() == '\r') l.pop_back();
    return lines;
}

std::vector<std::string> splitKeep(const std::string& text, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(sep, start);
        if (at == std::string::npos) {
            out.push_back(text.substr(start));
            return out;
        }
        out.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

std::optional<int> parseInt(const std::string& s) {
    size_t i = 0;
    bool neg = false;
    if (i < s.size() && s[i] == '-') {
        neg = true;
        ++i;
    }
    // At most nine digits, leading zeros included, so the largest value is 999999999 and v cannot
    // overflow a 32-bit int. No digits at all, as in "" or "-", is refused.
    if (i == s.size() || s.size() - i > 9) return std::nullopt;
    int v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return std::nullopt;
        v = v * 10 + (s[i] - '0');
    }
    return neg ? -v : v;
}

std::optional<double> parseDecimal(const std::string& s) {
    size_t dot = s.find('.');
    std::string whole = dot == std::string::npos ? s : s.substr(0, dot);
    std::optional<int> w = parseInt(whole);
    if (!w) {
        // Lets "-.5" through with a whole part of 0; ".5" has no such exception and is refused.
        if (whole != "-") return std::nullopt;
        w = 0;
    }
    double v = *w;
    if (dot != std::string::npos) {
        std::string frac = s.substr(dot + 1);
        if (frac.empty() || frac.size() > 6) return std::nullopt;
        double scale = 0.1, f = 0;
        for (char c : frac) {
            if (c < '0' || c > '9') return std::nullopt;
            f += (c - '0') * scale;
            scale /= 10;
        }
        // The sign is read from the text because a whole part of "-0" parses to plain 0. For
        // "-1.25", v is -1 and f is 0.25, giving -1.25; "-0.5" gives 0 - 0.5.
        v = (!s.empty() && s[0] == '-') ? v - f : v + f;
    }
    return v;
}

bool isValidUtf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        uint8_t c = static_cast<uint8_t>(s[i]);
        // The high bits of the lead byte tell how many bytes follow: 0xC3 >> 5 is 6, so one
        // follows. A continuation byte in lead position gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // Refuses a sequence cut off by the end of the text, which also keeps the loop below
        // within the string.
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) return false;
        for (int k = 1; k <= extra; ++k)
            if ((static_cast<uint8_t>(s[i + k]) >> 6) != 2) return false;
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

}  // namespace bundler
