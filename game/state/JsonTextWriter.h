#pragma once
// The one compact JSON form of the player file and the preference records:
//   {"a": 1,"b": true,"c": "1|2|"}
// members in the order they are added, no blank after a comma, one blank after each colon, numbers in
// plain decimal. A text value that reads as a JSON number, true, false or null is written as that value
// (so the text "1" becomes the number 1), unless the number does not fit a double (1e400); every other
// text is quoted. Quotes, backslashes and control characters are escaped and bytes that are not UTF-8
// become U+FFFD, so that no text can make the file unreadable.
#include <cstdint>
#include <string>
#include <string_view>

class JsonTextWriter {
public:
    JsonTextWriter& Bool(std::string_view key, bool value);
    JsonTextWriter& Number(std::string_view key, int64_t value);
    JsonTextWriter& Text(std::string_view key, std::string_view value);
    // The object text so far, closed.
    std::string ToString() const;

    // True when the whole text is one JSON number literal (no leading zeros, no blanks).
    static bool IsNumberLiteral(std::string_view text);

private:
    void Key(std::string_view key);
    static void AppendQuoted(std::string& out, std::string_view text);

    std::string mText = "{";
    bool mHasMember = false;
};
