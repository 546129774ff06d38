/*
 * Reads JSON text into a tree of Value objects and writes such a tree back, keeping the order of
 * members and the literal text of numbers too large for the native types. parse checks the UTF-8,
 * counts the elements of each container in a first pass and builds the tree by recursive descent
 * in a second; an error anywhere gives no result at all. from_members and update settle repeated
 * keys. write walks the tree recursively, escapes strings to ASCII and leaves doubles to
 * format_fractional, whose text reads back as a fractional number.
 */
#include "shell/core/json.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <system_error>
#include <type_traits>
#include <unordered_set>

#include "shell/core/hex_digit.hpp"
#include "shell/core/utf8.hpp"

namespace tavrix::json {

namespace {

// Leaves one member per key, where the key first stood, with the value it was given last. A
// hash set of the kept members' positions finds an earlier key at once, so that this takes
// time in proportion to the number of members.
void keep_first_places(Object& members) {
    // The set holds positions, not keys: hashing and comparing look the key up in `members`, so no
    // string is copied.
    struct KeyHash {
        const Object* members;
        std::size_t operator()(std::size_t i) const {
            return std::hash<std::string_view>{}((*members)[i].key);
        }
    };
    struct SameKey {
        const Object* members;
        bool operator()(std::size_t a, std::size_t b) const {
            return (*members)[a].key == (*members)[b].key;
        }
    };
    // Given its buckets for the worst case, all keys distinct, at the start, so that it need not
    // rehash while it fills.
    std::unordered_set<std::size_t, KeyHash, SameKey> kept(members.size(), KeyHash{&members},
                                                           SameKey{&members});
    std::size_t count = 0;  // members[0, count) are kept, with distinct keys
    for (std::size_t i = 0; i < members.size(); ++i) {
        // Closes the gap that earlier duplicates left. The guard avoids moving a member onto
        // itself.
        if (i != count) members[count] = std::move(members[i]);
        // The candidate must already stand at `count`, since the hash reads its key there.
        // Positions below `count` keep their keys from then on, so the stored hashes stay right.
        const auto [place, is_new] = kept.insert(count);
        if (is_new) {
            ++count;
        } else {
            // The slot at `count` is free again and the next member overwrites it. For a:1, b:2,
            // a:3 the third member finds position 0, which becomes a:3, and `count` stays 2.
            members[*place].value = std::move(members[count].value);
        }
    }
    if (count < members.size()) {
        members.erase(members.begin() + static_cast<std::ptrdiff_t>(count), members.end());
        members.shrink_to_fit();
    }
}

}  // namespace

static_assert(sizeof(Value) <= 2 * sizeof(void*), "a value is two machine words, see json.hpp");

Value Value::null_value() { return Value{}; }

Value Value::from_bool(bool value) { return Value(Storage(value)); }

Value Value::from_integer(long long value) { return Value(Storage(value)); }

Value Value::from_integer_text(std::string_view digits) {
    // A number that fits long long is held as one; a longer one keeps its digits as text, so that
    // no precision is lost. Requiring `end` at the last character stops a partly read text from
    // passing as a number.
    long long value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error == std::errc() && end == digits.data() + digits.size()) return from_integer(value);
    return Value(Storage(detail::Boxed<LongInteger>(LongInteger{std::string(digits)})));
}

Value Value::from_fractional(double value) { return Value(Storage(value)); }

Value Value::from_fractional_beyond_range(std::string_view literal) {
    return Value(Storage(detail::Boxed<HugeFractional>(HugeFractional{std::string(literal)})));
}

Value Value::from_string(std::string utf8) {
    if (utf8.empty()) return Value(Storage(detail::Boxed<std::string>()));
    return Value(Storage(detail::Boxed<std::string>(std::move(utf8))));
}

Value Value::from_items(Array items) {
    if (items.empty()) return empty_array();
    return Value(Storage(detail::Boxed<Array>(std::move(items))));
}

Value Value::from_members(Object members) {
    if (members.empty()) return empty_object();
    // Repeated keys are settled here, once for the whole object, so the parser can simply append
    // members as it reads them.
    keep_first_places(members);
    return Value(Storage(detail::Boxed<Object>(std::move(members))));
}

Value Value::empty_object() { return Value(Storage(detail::Boxed<Object>())); }

Value Value::empty_array() { return Value(Storage(detail::Boxed<Array>())); }

Value::Kind Value::kind() const {
    // Indexed by the position of the alternative in Storage, so the order here must follow the
    // order there; the assertion below checks only the count. Integers and fractionals take two
    // entries each, one for the native type and one for the literal text.
    static constexpr Kind kinds[] = {Kind::null,    Kind::boolean,    Kind::integer,
                                     Kind::integer, Kind::fractional, Kind::fractional,
                                     Kind::string,  Kind::array,      Kind::object};
    static_assert(std::size(kinds) == std::variant_size_v<Storage>);
    return kinds[storage_.index()];
}

// As in the other accessors built on std::get, asking for a kind the value does not hold throws
// std::bad_variant_access, so check kind() first.
bool Value::boolean() const { return std::get<bool>(storage_); }

double Value::fractional() const {
    // A literal beyond the range of double reads as infinity with its sign, while fractional_text
    // still gives the literal itself.
    if (const auto* huge = std::get_if<detail::Boxed<HugeFractional>>(&storage_)) {
        return huge->get().literal[0] == '-' ? -INFINITY : INFINITY;
    }
    return std::get<double>(storage_);
}

std::string Value::fractional_text() const {
    if (const auto* huge = std::get_if<detail::Boxed<HugeFractional>>(&storage_)) {
        return huge->get().literal;
    }
    return format_fractional(std::get<double>(storage_));
}

std::string Value::integer_text() const {
    // Both forms of an integer come out as decimal text, so a caller that writes it need not know
    // which one is held.
    if (const long long* value = std::get_if<long long>(&storage_)) return std::to_string(*value);
    return std::get<detail::Boxed<LongInteger>>(storage_).get().digits;
}

long long Value::integer_clamped() const {
    // An integer held as digits is outside the range of long long, so its sign alone decides which
    // limit it becomes: "-9223372036854775809" gives the minimum.
    if (const long long* value = std::get_if<long long>(&storage_)) return *value;
    const bool negative = std::get<detail::Boxed<LongInteger>>(storage_).get().digits[0] == '-';
    return negative ? std::numeric_limits<long long>::min() : std::numeric_limits<long long>::max();
}

const std::string& Value::text() const {
    return std::get<detail::Boxed<std::string>>(storage_).get();
}

const Array& Value::items() const { return std::get<detail::Boxed<Array>>(storage_).get(); }

const Object& Value::members() const { return std::get<detail::Boxed<Object>>(storage_).get(); }

Object& Value::object_members() { return std::get<detail::Boxed<Object>>(storage_).get(); }

// Searches the members in order and returns null both for a missing key and for a value that is
// not an object. The pointer leads into the object's own storage, so adding members may leave it
// dangling.
const Value* Value::find(std::string_view key) const {
    const auto* object = std::get_if<detail::Boxed<Object>>(&storage_);
    if (!object) return nullptr;
    for (const Member& member : object->get()) {
        if (member.key == key) return &member.value;
    }
    return nullptr;
}

Value* Value::find(std::string_view key) {
    // Shares the const search; casting const away is valid because this overload runs on a
    // non-const value.
    return const_cast<Value*>(static_cast<const Value*>(this)->find(key));
}

void Value::set(std::string_view key, Value value) {
    // Taken first, so that a value that is not an object throws here, before anything changes. An
    // existing key keeps its place and only its value is replaced; a new one goes to the end.
    Object& members = object_members();
    if (Value* existing = find(key)) {
        *existing = std::move(value);
    } else {
        members.push_back(Member{std::string(key), std::move(value)});
    }
}

void Value::update(Value other) {
    // Both sides must be objects, which is checked before either is touched. `other` is the
    // function's own copy, so its members can be moved out.
    Object& members = object_members();
    Object& added = other.object_members();
    members.reserve(members.size() + added.size());
    for (Member& member : added) members.push_back(std::move(member));
    // Appending and then settling repeats gives the merge: {a:1, b:2} updated with {b:3, c:4}
    // becomes {a:1, b:3, c:4}. It also avoids a search through the object for each added key.
    keep_first_places(members);
}

bool operator==(const Value& a, const Value& b) {
    // Different alternatives are never equal, so the integer 1 and the fractional 1.0 differ, just
    // as their written forms do.
    if (a.storage_.index() != b.storage_.index()) return false;
    return std::visit(
        [&b](const auto& held) {
            using Held = std::decay_t<decltype(held)>;
            const Held& other = std::get<Held>(b.storage_);
            if constexpr (std::is_same_v<Held, double>) {
                // Unlike the built-in comparison, NaN equals NaN and 0.0 differs from -0.0, so two
                // doubles are equal exactly when format_fractional writes them alike.
                if (std::isnan(held) || std::isnan(other)) {
                    return std::isnan(held) && std::isnan(other);
                }
                return held == other && std::signbit(held) == std::signbit(other);
            } else if constexpr (std::is_same_v<Held, std::monostate> ||
                                 std::is_same_v<Held, bool> || std::is_same_v<Held, long long>) {
                return held == other;
            } else {
                return held.get() == other.get();
            }
        },
        a.storage_);
}

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The decimal exponent of the first significant digit of a number literal whose value did
// not fit a double: positive means it overflowed, otherwise it underflowed.
long long overflow_direction(std::string_view literal) {
    // Without an exponent find_first_of gives npos, and the minimum turns that into the end of the
    // literal.
    const std::size_t mantissa_end = std::min(literal.find_first_of("eE"), literal.size());
    if (literal.substr(0, mantissa_end).find_first_of("123456789") == std::string_view::npos) {
        return -1;  // all digits zero: the value is zero whatever the exponent
    }
    long long magnitude = 0;
    // Integer digits before the point (without leading zeros) or leading zeros after it.
    const std::size_t start = literal[0] == '-' ? 1 : 0;
    // A missing point or exponent leaves npos, which is larger than any position, so the minimum
    // below picks whichever comes first.
    const std::size_t point = literal.find('.');
    const std::size_t exp_pos = literal.find_first_of("eE");
    const std::size_t int_end = std::min(point, exp_pos);
    std::string_view integer_part = literal.substr(start, int_end - start);
    if (integer_part != "0") {
        // Only the sign of the result matters. "1e400" has one integer digit, giving 1 + 400 =
        // 401, an overflow; "1e-400" gives 1 - 400 = -399, an underflow.
        magnitude = static_cast<long long>(integer_part.size());
    } else if (point != std::string_view::npos) {
        std::size_t k = point + 1;
        while (k < literal.size() && literal[k] == '0') ++k;
        // Zeros after the point count against the exponent: "0.0001e400" gives -3 + 400 = 397.
        magnitude = -static_cast<long long>(k - point - 1);
    }
    if (exp_pos != std::string_view::npos) {
        std::string_view exponent = literal.substr(exp_pos + 1);
        const bool negative = !exponent.empty() && exponent[0] == '-';
        if (!exponent.empty() && (exponent[0] == '-' || exponent[0] == '+')) {
            exponent.remove_prefix(1);
        }
        long long e = 0;
        // The cap keeps a very long exponent from overflowing long long; at that size the sign is
        // what counts.
        for (char c : exponent) e = std::min<long long>(e * 10 + (c - '0'), 1'000'000'000LL);
        magnitude += negative ? -e : e;
    }
    return magnitude;
}

// How many items or members each array and object in `text` holds, in the order in which
// they open, so that the parser can reserve their room at once: grown one element at a time, a
// vector keeps up to twice the room it needs, and briefly three times as much while it moves.
// Only a hint, read without checking the text: the parser checks everything itself. Counting
// stops where the nesting grows deeper than the parser accepts.
std::vector<std::uint32_t> count_elements(std::string_view text) {
    // For {"a":[1,2],"b":{}} the result is 2, 2, 0: the outer object, the array, then the empty
    // object.
    std::vector<std::uint32_t> counts;
    std::vector<std::size_t> open;  // where in `counts` the arrays and objects now open are
    char previous = '\0';           // the last character outside strings and white space
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
            case ' ':
            case '\t':
            case '\n':
            // White space does not reach `previous`, so "[ ]" still counts as empty.
            case '\r': continue;
            case '"':
                // Skips the whole string, so that brackets and commas inside it are not counted,
                // and leaves `i` on the closing quote. The character after a backslash is passed
                // over, or an escaped quote would end the string early.
                for (++i; i < text.size() && text[i] != '"'; ++i) {
                    if (text[i] == '\\') ++i;
                }
                break;
            case '[':
            case '{':
                if (open.size() > static_cast<std::size_t>(kMaxDepth)) return counts;
                open.push_back(counts.size());
                counts.push_back(0);
                break;
            case ',':
                if (!open.empty()) ++counts[open.back()];
                break;
            case ']':
            case '}':
                // A closing bracket with nothing open means malformed text; the counts so far are
                // still usable as hints.
                if (open.empty()) return counts;
                // One element more than commas, unless it closes right after it opened.
                if (previous != '[' && previous != '{') ++counts[open.back()];
                open.pop_back();
                break;
            default: break;
        }
        previous = c;
    }
    return counts;
}

// A recursive-descent parser over a view of the text, which must outlive it. Each parse function
// starts with pos_ on the first character of its element and, on success, leaves it just past the
// last. On failure pos_ may stand anywhere, since the empty result is passed straight up and ends
// the parse.
class Parser {
public:
    explicit Parser(std::string_view text) : text_(text), size_hints_(count_elements(text)) {}

    std::optional<Value> parse_document() {
        skip_whitespace();
        std::optional<Value> value = parse_value(0);
        if (!value) return std::nullopt;
        skip_whitespace();
        // A document is one value and white space around it, so "{} 1" is refused.
        if (pos_ != text_.size()) return std::nullopt;
        return value;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    std::vector<std::uint32_t> size_hints_;
    std::size_t containers_opened_ = 0;

    // The size of the array or object that opens now.
    std::size_t next_size_hint() {
        // Must run once for each container, an empty one too, or the later hints would go to the
        // wrong containers. Containers past the end of the counts get 0 and simply grow as needed.
        const std::size_t i = containers_opened_++;
        return i < size_hints_.size() ? size_hints_[i] : 0;
    }

    bool at_end() const { return pos_ >= text_.size(); }
    // The '\0' returned at the end matches nothing in the grammar, so callers need no separate end
    // check. A real null character in the text is refused the same way.
    char peek() const { return at_end() ? '\0' : text_[pos_]; }

    void skip_whitespace() {
        while (!at_end()) {
            const char c = text_[pos_];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r') break;
            ++pos_;
        }
    }

    bool consume_literal(std::string_view word) {
        // Moves pos_ only on a match, so the caller may try something else from the same place.
        if (text_.substr(pos_, word.size()) != word) return false;
        pos_ += word.size();
        return true;
    }

    std::optional<Value> parse_value(int depth) {
        // Bounds the recursion, and with it the stack that deeply nested text can use. The
        // outermost value has depth 0, so depth kMaxDepth itself is still accepted.
        if (depth > kMaxDepth) return std::nullopt;
        switch (peek()) {
            case '{': return parse_object(depth);
            case '[': return parse_array(depth);
            case '"': {
                std::optional<std::string> s = parse_string();
                if (!s) return std::nullopt;
                return Value::from_string(std::move(*s));
            }
            case 't':
                if (consume_literal("true")) return Value::from_bool(true);
                return std::nullopt;
            case 'f':
                if (consume_literal("false")) return Value::from_bool(false);
                return std::nullopt;
            case 'n':
                if (consume_literal("null")) return Value::null_value();
                return std::nullopt;
            case 'N':
                // NaN, Infinity and -Infinity are not standard JSON, but format_fractional writes
                // these words, so they must be readable too.
                if (consume_literal("NaN")) return Value::from_fractional(std::nan(""));
                return std::nullopt;
            case 'I':
                if (consume_literal("Infinity")) return Value::from_fractional(INFINITY);
                return std::nullopt;
            case '-':
                // When this does not match, pos_ is still on the minus sign, where parse_number
                // expects to start.
                if (consume_literal("-Infinity")) return Value::from_fractional(-INFINITY);
                return parse_number();
            default:
                if (is_digit(peek())) return parse_number();
                return std::nullopt;
        }
    }

    std::optional<Value> parse_object(int depth) {
        ++pos_;  // '{'
        Object members;
        // The hint is taken before the test for '}', to keep the numbering of containers in step.
        members.reserve(next_size_hint());
        skip_whitespace();
        if (peek() == '}') {
            ++pos_;
            return Value::empty_object();
        }
        while (true) {
            skip_whitespace();
            // After a comma the loop comes back here and insists on a key, so a trailing comma, as
            // in {"a":1,}, is refused.
            if (peek() != '"') return std::nullopt;
            std::optional<std::string> key = parse_string();
            if (!key) return std::nullopt;
            skip_whitespace();
            if (peek() != ':') return std::nullopt;
            ++pos_;
            skip_whitespace();
            std::optional<Value> value = parse_value(depth + 1);
            if (!value) return std::nullopt;
            members.push_back(Member{std::move(*key), std::move(*value)});
            skip_whitespace();
            if (peek() == ',') {
                ++pos_;
                continue;
            }
            if (peek() == '}') {
                ++pos_;
                return Value::from_members(std::move(members));
            }
            return std::nullopt;
        }
    }

    std::optional<Value> parse_array(int depth) {
        ++pos_;  // '['
        Array items;
        items.reserve(next_size_hint());
        skip_whitespace();
        if (peek() == ']') {
            ++pos_;
            return Value::empty_array();
        }
        while (true) {
            skip_whitespace();
            // After a comma a closing bracket is no value, so "[1,]" fails here.
            std::optional<Value> item = parse_value(depth + 1);
            if (!item) return std::nullopt;
            items.push_back(std::move(*item));
            skip_whitespace();
            if (peek() == ',') {
                ++pos_;
                continue;
            }
            if (peek() == ']') {
                ++pos_;
                return Value::from_items(std::move(items));
            }
            return std::nullopt;
        }
    }

    std::optional<unsigned> parse_hex4() {
        // Four characters must remain before they are read; pos_ moves only once all four prove to
        // be digits.
        if (pos_ + 4 > text_.size()) return std::nullopt;
        unsigned value = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            const int digit = hex_digit_value(text_[pos_ + i]);
            if (digit < 0) return std::nullopt;
            value = value * 16 + static_cast<unsigned>(digit);
        }
        pos_ += 4;
        return value;
    }

    std::optional<std::string> parse_string() {
        ++pos_;  // opening quote
        std::string out;
        while (true) {
            if (at_end()) return std::nullopt;
            const char c = text_[pos_++];
            if (c == '"') return out;
            // JSON wants control characters escaped. The cast matters where char is signed: the
            // bytes of non-ASCII characters would be negative and be refused as well.
            if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
            if (c != '\\') {
                // Bytes of multi-byte characters are copied unchanged; parse has already checked
                // that the text is valid UTF-8.
                out.push_back(c);
                continue;
            }
            if (at_end()) return std::nullopt;
            const char escape = text_[pos_++];
            switch (escape) {
                case '"': out.push_back('"'); break;
                case '\\': out.push_back('\\'); break;
                case '/': out.push_back('/'); break;
                case 'b': out.push_back('\b'); break;
                case 'f': out.push_back('\f'); break;
                case 'n': out.push_back('\n'); break;
                case 'r': out.push_back('\r'); break;
                case 't': out.push_back('\t'); break;
                case 'u': {
                    std::optional<unsigned> unit = parse_hex4();
                    if (!unit) return std::nullopt;
                    char32_t code_point = *unit;
                    if (utf8::is_high_surrogate(*unit) && text_.substr(pos_, 2) == "\\u") {
                        const std::size_t saved = pos_;
                        pos_ += 2;
                        std::optional<unsigned> low = parse_hex4();
                        if (low && utf8::is_low_surrogate(*low)) {
                            code_point = utf8::from_surrogate_pair(*unit, *low);
                        } else {
                            // Back to the second backslash, so that the loop reads that escape by
                            // itself, or refuses it if its digits are malformed.
                            pos_ = saved;  // a lone high surrogate; the next escape stands alone
                        }
                    }
                    utf8::append_code_point(out, code_point);
                    break;
                }
                default: return std::nullopt;
            }
        }
    }

    std::optional<Value> parse_number() {
        const std::size_t start = pos_;
        bool fractional = false;
        if (peek() == '-') ++pos_;
        if (peek() == '0') {
            // Nothing may follow a leading zero but a point or an exponent: "012" stops after the
            // 0, and the caller refuses the "12" left over.
            ++pos_;
        } else if (is_digit(peek())) {
            while (is_digit(peek())) ++pos_;
        } else {
            return std::nullopt;
        }
        // The point belongs to the number only if a digit follows. For "1." the literal ends at
        // the 1 and the point makes the caller fail.
        if (peek() == '.' && pos_ + 1 < text_.size() && is_digit(text_[pos_ + 1])) {
            fractional = true;
            ++pos_;
            while (is_digit(peek())) ++pos_;
        }
        if (peek() == 'e' || peek() == 'E') {
            // Looks ahead with `k` and moves pos_ only when the exponent has a digit, so the
            // literal never ends in a bare "e" or "e+".
            std::size_t k = pos_ + 1;
            if (k < text_.size() && (text_[k] == '+' || text_[k] == '-')) ++k;
            if (k < text_.size() && is_digit(text_[k])) {
                fractional = true;
                pos_ = k;
                while (is_digit(peek())) ++pos_;
            }
        }
        const std::string_view literal = text_.substr(start, pos_ - start);
        // Without a point or exponent the number is an integer, whatever its length; "1.0" and
        // "1e2" are fractional.
        if (!fractional) return Value::from_integer_text(literal);

        double value = 0.0;
        const auto [end, error] = std::from_chars(literal.data(), literal.data() + literal.size(),
                                                  value, std::chars_format::general);
        // from_chars reports too large and too small with the same error, so the literal must tell
        // which it was: "1e400" is kept as text.
        if (error == std::errc::result_out_of_range) {
            // Written back as Infinity, a number too large would make the file invalid JSON.
            if (overflow_direction(literal) > 0)
                return Value::from_fractional_beyond_range(literal);
            // Too small for a double: it becomes zero but keeps its sign, so "-1e-400" reads as
            // -0.0.
            value = literal[0] == '-' ? -0.0 : 0.0;
        } else if (error != std::errc() || end != literal.data() + literal.size()) {
            return std::nullopt;
        }
        return Value::from_fractional(value);
    }
};

void append_escaped_string(std::string& out, std::string_view utf8_text) {
    static constexpr char kHex[] = "0123456789abcdef";
    auto append_unit = [&out](unsigned unit) {
        out += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kHex[(unit >> shift) & 0xF]);
    };
    out.push_back('"');
    for (char32_t cp : utf8::decode_lenient(utf8_text)) {
        switch (cp) {
            // `continue` goes on to the next character of the enclosing loop, past the general
            // handling below the switch.
            case U'"': out += "\\\""; continue;
            case U'\\': out += "\\\\"; continue;
            case U'\b': out += "\\b"; continue;
            case U'\f': out += "\\f"; continue;
            case U'\n': out += "\\n"; continue;
            case U'\r': out += "\\r"; continue;
            case U'\t': out += "\\t"; continue;
            default: break;
        }
        // Stops at 0x7E, so the delete character 0x7F is escaped too.
        if (cp >= 0x20 && cp <= 0x7E) {
            out.push_back(static_cast<char>(cp));
        } else if (cp > 0xFFFF) {
            const utf8::SurrogatePair pair = utf8::to_surrogate_pair(cp);
            append_unit(pair.high);
            append_unit(pair.low);
        } else {
            append_unit(static_cast<unsigned>(cp));
        }
    }
    out.push_back('"');
}

// `level` is the depth of the line on which the value starts. Its elements are indented by one
// level more, two spaces each, and the closing bracket returns to `level`. The first line is not
// indented here, because a value may follow its key on the same line.
void append_value(std::string& out, const Value& value, int level, std::string_view line_ending) {
    const auto indent = [&out](int n) { out.append(static_cast<std::size_t>(n) * 2, ' '); };
    switch (value.kind()) {
        case Value::Kind::null: out += "null"; return;
        case Value::Kind::boolean: out += value.boolean() ? "true" : "false"; return;
        case Value::Kind::integer: out += value.integer_text(); return;
        case Value::Kind::fractional: out += value.fractional_text(); return;
        case Value::Kind::string: append_escaped_string(out, value.text()); return;
        case Value::Kind::array: {
            const Array& items = value.items();
            // Without this an empty array would be spread over two lines.
            if (items.empty()) {
                out += "[]";
                return;
            }
            out += "[";
            for (std::size_t i = 0; i < items.size(); ++i) {
                // The comma goes before each element but the first, so none trails after the last.
                out += i == 0 ? "" : ",";
                out += line_ending;
                indent(level + 1);
                append_value(out, items[i], level + 1, line_ending);
            }
            out += line_ending;
            indent(level);
            out += "]";
            return;
        }
        case Value::Kind::object: {
            const Object& members = value.members();
            if (members.empty()) {
                out += "{}";
                return;
            }
            out += "{";
            for (std::size_t i = 0; i < members.size(); ++i) {
                out += i == 0 ? "" : ",";
                out += line_ending;
                indent(level + 1);
                append_escaped_string(out, members[i].key);
                // Keys go through the same escaping as string values.
                out += ": ";
                append_value(out, members[i].value, level + 1, line_ending);
            }
            out += line_ending;
            indent(level);
            out += "}";
            return;
        }
    }
}

}  // namespace

std::optional<Value> parse(std::string_view utf8_text) {
    // Checked once for the whole text, so that the parser can copy string bytes without looking at
    // them.
    if (!utf8::is_valid(utf8_text)) return std::nullopt;
    return Parser(utf8_text).parse_document();
}

std::string write(const Value& value, std::string_view line_ending) {
    std::string out;
    // Starts at level 0 and adds no line ending after the last bracket; a caller that wants one
    // appends it.
    append_value(out, value, 0, line_ending);
    return out;
}

std::string format_fractional(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";

    // Shortest round-trip digits, as d.ddde±XX.
    std::array<char, 64> buffer{};
    // The longest shortest-form double, with sign, 17 digits, point and exponent, takes 24
    // characters, so the buffer cannot run out.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::scientific);
    const std::string_view scientific(buffer.data(),
                                      static_cast<std::size_t>(result.ptr - buffer.data()));
    const bool negative = scientific[0] == '-';
    const std::size_t e_pos = scientific.find('e');
    std::string digits;
    // Splits the number into bare digits and an exponent: 1234.5 arrives as "1.2345e+03" and gives
    // "12345" and 3.
    for (char c : scientific.substr(negative ? 1 : 0, e_pos - (negative ? 1 : 0))) {
        if (c != '.') digits.push_back(c);
    }
    int exponent = 0;
    // from_chars accepts a minus sign but no plus, so a plus is stepped over.
    std::from_chars(scientific.data() + e_pos + (scientific[e_pos + 1] == '+' ? 2 : 1),
                    scientific.data() + scientific.size(), exponent);

    std::string out = negative ? "-" : "";
    // Numbers from 0.0001 up to, but not including, 1e16 are written without an exponent.
    if (exponent >= -4 && exponent <= 15) {
        if (exponent >= 0) {
            const std::size_t integer_digits = static_cast<std::size_t>(exponent) + 1;
            // Zeros fill up the places before the point: 100.0 has the single digit "1" and
            // exponent 2, so it is padded to "100".
            if (digits.size() < integer_digits) digits.append(integer_digits - digits.size(), '0');
            out += digits.substr(0, integer_digits);
            out += '.';
            // A whole number still gets ".0", or it would read back as an integer and no longer
            // compare equal.
            out += digits.size() > integer_digits ? digits.substr(integer_digits) : "0";
        } else {
            out += "0.";
            // 0.00012 has digits "12" and exponent -4, so three zeros come between the point and
            // the digits.
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += digits;
        }
        return out;
    }
    // The exponent form needs no ".0", since the exponent already marks the number as fractional:
    // 1e16 becomes "1e+16".
    out += digits[0];
    if (digits.size() > 1) {
        out += '.';
        out += digits.substr(1);
    }
    out += exponent < 0 ? "e-" : "e+";
    const std::string exponent_digits = std::to_string(exponent < 0 ? -exponent : exponent);
    // The exponent has at least two digits, as in "1e-05".
    if (exponent_digits.size() < 2) out += '0';
    out += exponent_digits;
    return out;
}

}  // namespace tavrix::json
