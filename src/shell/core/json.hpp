// The JSON values of config.json, with the reader and the writer of its exact text form.
//
// Objects keep their members in insertion order, a key read twice keeps its first place and
// its last value, integers keep every digit, a fractional number too large for a double keeps
// the text it was read with (so that the file stays valid JSON), and NaN / Infinity /
// -Infinity are read and written as the bare tokens. Strings are UTF-8 inside; an escaped lone
// surrogate (\ud800) is kept as its three-byte generalised UTF-8 form so that it is written back
// unchanged.
//
// A value is two machine words: null, truth values, integers within 64 bits and fractional
// numbers sit in it; strings, longer numbers, arrays and objects live on the heap, except
// when empty. Reading a document and laying one object over another take time in proportion
// to their size.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace tavrix::json {

class Value;
struct Member;
using Array = std::vector<Value>;
using Object = std::vector<Member>;  // keys are distinct

namespace detail {

// A T on the heap with the value semantics of a T: a copy copies what it holds. An empty box
// stands for an empty T, so that empty strings, arrays and objects take no heap; a box moved
// from reads as empty too.
template <typename T>
class Boxed {
public:
    Boxed() = default;
    explicit Boxed(T value) : held_(std::make_unique<T>(std::move(value))) {}
    Boxed(const Boxed& other) : held_(other.held_ ? std::make_unique<T>(*other.held_) : nullptr) {}
    Boxed(Boxed&&) noexcept = default;
    Boxed& operator=(const Boxed& other) {
        if (this != &other) *this = Boxed(other);
        return *this;
    }
    Boxed& operator=(Boxed&&) noexcept = default;
    ~Boxed() = default;

    const T& get() const {
        static const T empty{};
        return held_ ? *held_ : empty;
    }
    T& get() {
        if (!held_) held_ = std::make_unique<T>();
        return *held_;
    }

private:
    std::unique_ptr<T> held_;
};

}  // namespace detail

class Value {
public:
    enum class Kind { null, boolean, integer, fractional, string, array, object };

    Value() = default;  // null

    static Value null_value();
    static Value from_bool(bool value);
    static Value from_integer(long long value);
    // Decimal digits with an optional leading '-' and no leading zeros, of any length.
    static Value from_integer_text(std::string_view digits);
    static Value from_fractional(double value);
    // A number literal with a point or an exponent whose value lies beyond a double's range
    // ("1e400", "-2.5E+999"): it reads as an infinity of its sign and is written as given.
    static Value from_fractional_beyond_range(std::string_view literal);
    static Value from_string(std::string utf8);
    static Value from_items(Array items);
    // The members in their order; a key given more than once keeps its first place and takes
    // its last value.
    static Value from_members(Object members);
    static Value empty_object();
    static Value empty_array();

    Kind kind() const;
    bool is_object() const { return kind() == Kind::object; }

    // What a value of each kind holds; asking one of another kind throws
    // std::bad_variant_access.
    bool boolean() const;
    double fractional() const;
    // How a fractional number is written: the shortest text that reads back as its value, or
    // the text it was read with when that value lies beyond a double's range.
    std::string fractional_text() const;
    // The decimal digits, with a leading '-' when negative ("0" for zero).
    std::string integer_text() const;
    // The integer, or the nearer end of the 64-bit range when it lies beyond.
    long long integer_clamped() const;
    const std::string& text() const;  // a string's UTF-8 text
    const Array& items() const;
    const Object& members() const;

    // Object access, by a search from the first member: in the settings mapping the known keys
    // come first. `find` returns nullptr when the key is absent or this is not an object.
    const Value* find(std::string_view key) const;
    Value* find(std::string_view key);
    // Replaces the value in place when the key exists, appends it otherwise.
    void set(std::string_view key, Value value);
    // Lays every member of the object `other` over this object at once: a key held already
    // takes the new value in its place, other keys follow in `other`'s order.
    void update(Value other);

    friend bool operator==(const Value& a, const Value& b);

private:
    struct LongInteger {  // beyond 64 bits
        std::string digits;

        friend bool operator==(const LongInteger&, const LongInteger&) = default;
    };
    struct HugeFractional {  // beyond a double's range
        std::string literal;

        friend bool operator==(const HugeFractional&, const HugeFractional&) = default;
    };
    using Storage = std::variant<std::monostate, bool, long long, detail::Boxed<LongInteger>,
                                 double, detail::Boxed<HugeFractional>, detail::Boxed<std::string>,
                                 detail::Boxed<Array>, detail::Boxed<Object>>;

    explicit Value(Storage storage) : storage_(std::move(storage)) {}
    Object& object_members();

    Storage storage_;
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
