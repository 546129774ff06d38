// The JSON values of config.json, with the reader and the writer of its exact text form.
//
// Objects keep their members in insertion order, a key read twice keeps its first place and
// its last value, integers keep every digit, and NaN / Infinity / -Infinity are read and
// written as the bare tokens. Strings are UTF-8 inside; an escaped lone surrogate (\ud800)
// is kept as its three-byte generalised UTF-8 form so that it is written back unchanged.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavrix::json {

struct Member;

struct Value {
    enum class Kind { null, boolean, integer, fractional, string, array, object };

    Kind kind = Kind::null;
    bool boolean = false;
    double fractional = 0.0;
    // integer: decimal digits with an optional leading '-', no leading zeros, never "-0".
    // string: the UTF-8 text.
    std::string text;
    std::vector<Value> items;
    std::vector<Member> members;

    static Value null_value();
    static Value from_bool(bool value);
    static Value from_integer(long long value);
    static Value from_integer_text(std::string digits);  // digits as described for `text`
    static Value from_fractional(double value);
    static Value from_string(std::string utf8);
    static Value empty_object();
    static Value empty_array();

    bool is_object() const { return kind == Kind::object; }

    // Object access. `find` returns nullptr when the key is absent.
    const Value* find(std::string_view key) const;
    Value* find(std::string_view key);
    // Replaces the value in place when the key exists, appends it otherwise.
    void set(std::string_view key, Value value);

    friend bool operator==(const Value& a, const Value& b);
};

struct Member {
    std::string key;
    Value value;

    friend bool operator==(const Member& a, const Member& b) = default;
};

// Parses one JSON document (strictly valid UTF-8, no byte-order mark, nesting at most
// `kMaxDepth` deep). Returns nothing for anything that is not valid.
inline constexpr int kMaxDepth = 200;
std::optional<Value> parse(std::string_view utf8_text);

// The settings file's text form: members one per line, two spaces of indentation per level,
// every character outside printable ASCII escaped, lines joined by `line_ending`, no line
// ending after the last line.
std::string write(const Value& value, std::string_view line_ending);

// The shortest text that reads back as `value`, in the form described for the settings file
// (0.35, 2.0, 1e+16, 9e-05, -0.0, NaN, Infinity, -Infinity).
std::string format_fractional(double value);

}  // namespace tavrix::json
