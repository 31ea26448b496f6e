#pragma once
// Tolerant reading of one flat JSON object (the player file, the preference records). Only the
// members of the top object are kept; nested values are skipped and read as neither text, number nor
// boolean. A member named twice keeps its last value.
//
// Reading a member:
// - GetBool: true or false; any other value reads as false.
// - GetInt: a number cut toward zero and held to the int range; any other value reads as 0.
// - GetText: a text, or a number, true, false or null in its literal form (the writer stores texts of
//   that form as values); any other value reads as missing.
// Each gives nullopt for a missing member.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

class JsonTextReader {
public:
    enum class Kind { Text, Number, Bool, Null, Other };
    struct Member {
        Kind kind = Kind::Other;
        std::string text;  // the decoded text, or the literal of a number, boolean or null
        double number = 0.0;
        std::optional<int64_t> integer;  // set for integer literals that fit
    };

    // Nullopt when the text is not one JSON object.
    static std::optional<JsonTextReader> Parse(std::string_view text);

    bool Has(const std::string& key) const { return mMembers.count(key) != 0; }
    const Member* Find(const std::string& key) const;
    std::optional<bool> GetBool(const std::string& key) const;
    std::optional<int> GetInt(const std::string& key) const;
    std::optional<std::string> GetText(const std::string& key) const;

private:
    friend class JsonTextReaderSax;
    std::unordered_map<std::string, Member> mMembers;
};
