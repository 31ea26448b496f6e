#pragma once
// The one compact JSON form of the player file and the preference records:
//   {"a": 1,"b": true,"c": "1|2|"}
// members in the order they are added, no blank after a comma, one blank after each colon, numbers in
// plain decimal. A text value that reads as a JSON number, true, false or null is written as that value
// (so the text "1" becomes the number 1); every other text is quoted. Quotes, backslashes and control
// characters are escaped, so that no text can make the file unreadable.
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
