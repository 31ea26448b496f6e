/*
 * Fills a flat member table from JSON text without building a document tree. Parse runs the
 * nlohmann SAX parser over the text, and its callbacks track the nesting depth and store values
 * found directly in the top object under the last key seen there. The getters then convert a
 * stored member on request, so a value of an unexpected kind does not make parsing fail.
 */
#include "game/state/JsonTextReader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

// Collects the members of the top object; anything deeper only moves the depth.
class JsonTextReaderSax : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit JsonTextReaderSax(JsonTextReader& out) : out_(out) {}

    bool null() override { return put(JsonTextReader::Kind::Null, "null"); }
    bool boolean(bool val) override { return put(JsonTextReader::Kind::Bool, val ? "true" : "false"); }
    bool number_integer(number_integer_t val) override {
        if (!atTop()) return true;
        // The exact integer is kept beside the double, which rounds values beyond 2^53.
        JsonTextReader::Member m{JsonTextReader::Kind::Number, std::to_string(val), static_cast<double>(val), val};
        return store(std::move(m));
    }
    bool number_unsigned(number_unsigned_t val) override {
        if (!atTop()) return true;
        JsonTextReader::Member m{JsonTextReader::Kind::Number, std::to_string(val), static_cast<double>(val), {}};
        // Larger values leave integer unset, and GetInt falls back to the double:
        // 18446744073709551615 reads as 2147483647.
        if (val <= static_cast<number_unsigned_t>(std::numeric_limits<int64_t>::max()))
            m.integer = static_cast<int64_t>(val);
        return store(std::move(m));
    }
    bool number_float(number_float_t val, const string_t& s) override {
        if (!atTop()) return true;
        // The literal is kept as written, so 1.50 reads back as the text "1.50".
        return store(JsonTextReader::Member{JsonTextReader::Kind::Number, s, val, {}});
    }
    bool string(string_t& val) override { return put(JsonTextReader::Kind::Text, val); }
    bool binary(binary_t&) override { return put(JsonTextReader::Kind::Other, ""); }
    bool start_object(std::size_t) override {
        if (depth_ == 0) sawObject_ = true;
        // Must run before the depth grows, while put still sees the top level. The nested value is
        // recorded as Other, so Has finds its key.
        if (depth_ == 1) put(JsonTextReader::Kind::Other, "");
        ++depth_;
        return true;
    }
    bool key(string_t& val) override {
        // Keys of nested objects are ignored, so key_ keeps naming the top member.
        if (depth_ == 1) key_ = val;
        return true;
    }
    bool end_object() override {
        --depth_;
        return true;
    }
    bool start_array(std::size_t) override {
        // Returning false from a callback stops the parser.
        if (depth_ == 0) return false;  // the top value must be an object
        if (depth_ == 1) put(JsonTextReader::Kind::Other, "");
        ++depth_;
        return true;
    }
    bool end_array() override {
        --depth_;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

    bool sawObject() const { return sawObject_; }

private:
    bool atTop() const { return depth_ == 1; }
    bool put(JsonTextReader::Kind kind, std::string text) {
        if (depth_ == 0) return false;  // a bare scalar is not an object
        if (!atTop()) return true;
        return store(JsonTextReader::Member{kind, std::move(text), 0.0, {}});
    }
    bool store(JsonTextReader::Member m) {
        out_.mMembers[key_] = std::move(m);
        return true;
    }

    JsonTextReader& out_;
    // 0 outside the top object, 1 directly inside it. In {"a":{"b":1}}, a is stored as Other at
    // depth 1, then b and its 1 are passed over at depth 2.
    int depth_ = 0;
    bool sawObject_ = false;
    std::string key_;
};

std::optional<JsonTextReader> JsonTextReader::Parse(std::string_view text) {
    JsonTextReader reader;
    JsonTextReaderSax sax(reader);
    bool ok = false;
    try {
        // By default the parser demands the end of the text after the value, so {} followed by
        // other characters fails.
        ok = nlohmann::json::sax_parse(text.begin(), text.end(), &sax);
    } catch (...) {
        ok = false;
    }
    // A bare number passes its callback and parses well; the missing object is what refuses it
    // here.
    if (!ok || !sax.sawObject()) return std::nullopt;
    return reader;
}

const JsonTextReader::Member* JsonTextReader::Find(const std::string& key) const {
    auto it = mMembers.find(key);
    return it == mMembers.end() ? nullptr : &it->second;
}

std::optional<bool> JsonTextReader::GetBool(const std::string& key) const {
    const Member* m = Find(key);
    if (!m) return std::nullopt;
    // The kind is tested too, so the quoted text "true" reads as false.
    return m->kind == Kind::Bool && m->text == "true";
}

std::optional<int> JsonTextReader::GetInt(const std::string& key) const {
    const Member* m = Find(key);
    if (!m) return std::nullopt;
    if (m->kind != Kind::Number) return 0;
    constexpr int64_t lo = std::numeric_limits<int>::min();
    constexpr int64_t hi = std::numeric_limits<int>::max();
    // Clamped rather than cut to the low bits: 5000000000 gives 2147483647.
    if (m->integer) return static_cast<int>(std::clamp<int64_t>(*m->integer, lo, hi));
    const double v = std::trunc(m->number);
    // True for NaN alone, which would pass both range tests below and reach the cast.
    if (!(v == v)) return 0;
    // Range tests come before the cast, because converting a double outside the int range is
    // undefined. 3.9 gives 3 and -3.9 gives -3.
    if (v <= static_cast<double>(lo)) return static_cast<int>(lo);
    if (v >= static_cast<double>(hi)) return static_cast<int>(hi);
    return static_cast<int>(v);
}

std::optional<std::string> JsonTextReader::GetText(const std::string& key) const {
    const Member* m = Find(key);
    // A nested value reads as missing here although Has reports its key.
    if (!m || m->kind == Kind::Other) return std::nullopt;
    return m->text;
}
