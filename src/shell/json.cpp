/*
 * Reads JSON text into a tree of Value and writes such a tree back as indented text. parse checks
 * the UTF-8, then hands the text to Parser, whose methods share one position that moves forward,
 * save for a step back after an unpaired surrogate; malformed input ends in nullopt, not in a
 * partial tree. write walks the tree in append_value, with strings going through
 * append_escaped_string and doubles through format_fractional. Integers stay text from end to end,
 * and members keep the order in which they were first set, so reading and writing again preserves
 * both.
 */
#include "shell/json.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

#include "shell/hex_digit.hpp"
#include "shell/utf8.hpp"

namespace tavrix::json {

Value Value::null_value() { return Value{}; }

Value Value::from_bool(bool value) {
    Value v;
    v.kind = Kind::boolean;
    v.boolean = value;
    return v;
}

Value Value::from_integer(long long value) { return from_integer_text(std::to_string(value)); }

// Kept as text, an integer of any length survives reading and writing digit for digit, where
// 12345678901234567890123 would overflow a long long and lose its tail in a double. The digits are
// not checked here and append_value writes them as they stand, so the caller must pass a valid
// JSON integer. An integer has no negative zero, hence "-0" becomes "0".
Value Value::from_integer_text(std::string digits) {
    Value v;
    v.kind = Kind::integer;
    v.text = digits == "-0" ? "0" : std::move(digits);
    return v;
}

Value Value::from_fractional(double value) {
    Value v;
    v.kind = Kind::fractional;
    v.fractional = value;
    return v;
}

Value Value::from_string(std::string utf8) {
    Value v;
    v.kind = Kind::string;
    v.text = std::move(utf8);
    return v;
}

Value Value::empty_object() {
    Value v;
    v.kind = Kind::object;
    return v;
}

Value Value::empty_array() {
    Value v;
    v.kind = Kind::array;
    return v;
}

// Searches in insertion order; no match, or no members at all, gives nullptr. The pointer leads
// into members and is good only as long as that entry is.
const Value* Value::find(std::string_view key) const {
    for (const Member& member : members) {
        if (member.key == key) return &member.value;
    }
    return nullptr;
}

Value* Value::find(std::string_view key) {
    // Casting const away is allowed because this overload runs only on a non-const Value.
    return const_cast<Value*>(static_cast<const Value*>(this)->find(key));
}

// Replaces in place or appends, so keys stay unique and a replaced member keeps its position. The
// kind is left alone, so call this on an object: append_value looks at members for that kind
// alone.
void Value::set(std::string_view key, Value value) {
    if (Value* existing = find(key)) {
        *existing = std::move(value);
    } else {
        members.push_back(Member{std::string(key), std::move(value)});
    }
}

// Compares just the field that the kind uses. Integer 1 and fractional 1.0 differ by kind, and
// members are compared in order, so the same keys in another order make two objects unequal.
bool operator==(const Value& a, const Value& b) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
        case Value::Kind::null: return true;
        case Value::Kind::boolean: return a.boolean == b.boolean;
        case Value::Kind::fractional:
            // A plain == is false for two NaNs; here they match, so that a tree holding one equals
            // its own copy.
            if (std::isnan(a.fractional) || std::isnan(b.fractional)) {
                return std::isnan(a.fractional) && std::isnan(b.fractional);
            }
            // 0.0 and -0.0 compare equal as doubles but are written differently, so the sign bit
            // has to match as well.
            return a.fractional == b.fractional &&
                   std::signbit(a.fractional) == std::signbit(b.fractional);
        case Value::Kind::integer:
        case Value::Kind::string: return a.text == b.text;
        case Value::Kind::array: return a.items == b.items;
        case Value::Kind::object: return a.members == b.members;
    }
    return false;
}

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The decimal exponent of the first significant digit of a number literal whose value did
// not fit a double: positive means it overflowed, otherwise it underflowed.
long long overflow_direction(std::string_view literal) {
    // Only the mantissa is searched for a nonzero digit: in 0.0e5 the 5 must not count.
    const std::size_t mantissa_end = std::min(literal.find_first_of("eE"), literal.size());
    if (literal.substr(0, mantissa_end).find_first_of("123456789") == std::string_view::npos) {
        return -1;  // all digits zero: the value is zero whatever the exponent
    }
    long long magnitude = 0;
    // Integer digits before the point (without leading zeros) or leading zeros after it.
    const std::size_t start = literal[0] == '-' ? 1 : 0;
    const std::size_t point = literal.find('.');
    const std::size_t exp_pos = literal.find_first_of("eE");
    const std::size_t int_end = std::min(point, exp_pos);
    std::string_view integer_part = literal.substr(start, int_end - start);
    // Only the sign of the sum is used, and a value outside the range of double is hundreds of
    // powers of ten away from 1, so a count that is off by one does no harm. 123e400 gives 3 + 400
    // = 403, and 0.001e-400 gives -2 - 400 = -402. parse_number lets no leading zeros through, so
    // an integer part other than "0" starts with a significant digit.
    if (integer_part != "0") {
        magnitude = static_cast<long long>(integer_part.size());
    } else if (point != std::string_view::npos) {
        std::size_t k = point + 1;
        while (k < literal.size() && literal[k] == '0') ++k;
        magnitude = -static_cast<long long>(k - point - 1);
    }
    if (exp_pos != std::string_view::npos) {
        std::string_view exponent = literal.substr(exp_pos + 1);
        const bool negative = !exponent.empty() && exponent[0] == '-';
        if (!exponent.empty() && (exponent[0] == '-' || exponent[0] == '+')) {
            exponent.remove_prefix(1);
        }
        long long e = 0;
        // The cap keeps e from overflowing on a long run of exponent digits.
        for (char c : exponent) e = std::min<long long>(e * 10 + (c - '0'), 1'000'000'000LL);
        magnitude += negative ? -e : e;
    }
    return magnitude;
}

// A recursive descent parser. A parse method starts with pos_ on the first character of its
// construct and on success leaves it just past the last one. The text is viewed, not copied, so it
// must outlive the parser; the values returned own their strings.
class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    std::optional<Value> parse_document() {
        skip_whitespace();
        std::optional<Value> value = parse_value(0);
        if (!value) return std::nullopt;
        skip_whitespace();
        // Besides trailing text, this catches what the number and word readers leave behind: of
        // "01" only the 0 is read, and of "truex" only the true.
        if (pos_ != text_.size()) return std::nullopt;
        return value;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;

    bool at_end() const { return pos_ >= text_.size(); }
    // '\0' stands for the end of the text. No caller accepts it, so a NUL byte in the input is
    // refused in the same way.
    char peek() const { return at_end() ? '\0' : text_[pos_]; }

    void skip_whitespace() {
        while (!at_end()) {
            const char c = text_[pos_];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r') break;
            ++pos_;
        }
    }

    bool consume_literal(std::string_view word) {
        // substr stops at the end of the text, so a word cut short does not match, and pos_ then
        // stays where it was.
        if (text_.substr(pos_, word.size()) != word) return false;
        pos_ += word.size();
        return true;
    }

    std::optional<Value> parse_value(int depth) {
        // Nested values recurse on the call stack, so the depth is bounded. The outermost value
        // has depth 0, and a value deeper than kMaxDepth fails the whole parse.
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
            // NaN, Infinity and -Infinity are not standard JSON, but they are the words
            // format_fractional writes, so output that holds them can be read again.
            case 'N':
                if (consume_literal("NaN")) return Value::from_fractional(std::nan(""));
                return std::nullopt;
            case 'I':
                if (consume_literal("Infinity")) return Value::from_fractional(INFINITY);
                return std::nullopt;
            case '-':
                if (consume_literal("-Infinity")) return Value::from_fractional(-INFINITY);
                // The failed match above left pos_ on the minus sign, which parse_number reads
                // itself.
                return parse_number();
            default:
                if (is_digit(peek())) return parse_number();
                return std::nullopt;
        }
    }

    std::optional<Value> parse_object(int depth) {
        ++pos_;  // '{'
        Value object = Value::empty_object();
        skip_whitespace();
        // An empty object is dealt with before the loop, because the loop insists on a key: after
        // a comma a closing brace is an error, and {"a":1,} is refused.
        if (peek() == '}') {
            ++pos_;
            return object;
        }
        while (true) {
            skip_whitespace();
            if (peek() != '"') return std::nullopt;
            std::optional<std::string> key = parse_string();
            if (!key) return std::nullopt;
            skip_whitespace();
            if (peek() != ':') return std::nullopt;
            ++pos_;
            skip_whitespace();
            std::optional<Value> value = parse_value(depth + 1);
            if (!value) return std::nullopt;
            // A repeated key overwrites the earlier value: {"a":1,"b":2,"a":3} gives a = 3 and b =
            // 2, with a still first.
            object.set(*key, std::move(*value));
            skip_whitespace();
            if (peek() == ',') {
                ++pos_;
                continue;
            }
            if (peek() == '}') {
                ++pos_;
                return object;
            }
            return std::nullopt;
        }
    }

    std::optional<Value> parse_array(int depth) {
        ++pos_;  // '['
        Value array = Value::empty_array();
        skip_whitespace();
        if (peek() == ']') {
            ++pos_;
            return array;
        }
        while (true) {
            skip_whitespace();
            // A closing bracket is no value, so [1,] fails here; the empty array has already been
            // returned above.
            std::optional<Value> item = parse_value(depth + 1);
            if (!item) return std::nullopt;
            array.items.push_back(std::move(*item));
            skip_whitespace();
            if (peek() == ',') {
                ++pos_;
                continue;
            }
            if (peek() == ']') {
                ++pos_;
                return array;
            }
            return std::nullopt;
        }
    }

    // Takes exactly four digits, and moves pos_ only once all four have proved good.
    std::optional<unsigned> parse_hex4() {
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
            // JSON allows control characters in strings only as escapes. Without the cast, the
            // bytes of non-ASCII characters would be negative where char is signed, and would be
            // refused too.
            if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
            if (c != '\\') {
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

    // Reads the longest valid number from pos_. Without a fraction or an exponent it stays an
    // integer, kept as text; 1.0 and 1e3 become doubles.
    std::optional<Value> parse_number() {
        const std::size_t start = pos_;
        bool fractional = false;
        if (peek() == '-') ++pos_;
        if (peek() == '0') {
            ++pos_;
        } else if (is_digit(peek())) {
            while (is_digit(peek())) ++pos_;
        } else {
            return std::nullopt;
        }
        // The point is taken only with a digit after it. In "1." it stays unread, and the caller
        // fails on it, finding neither a comma, a closing bracket nor the end.
        if (peek() == '.' && pos_ + 1 < text_.size() && is_digit(text_[pos_ + 1])) {
            fractional = true;
            ++pos_;
            while (is_digit(peek())) ++pos_;
        }
        if (peek() == 'e' || peek() == 'E') {
            // k looks past the e and its sign, so that pos_ moves only when a digit follows; in
            // "1e+" the e stays unread and the caller fails on it.
            std::size_t k = pos_ + 1;
            if (k < text_.size() && (text_[k] == '+' || text_[k] == '-')) ++k;
            if (k < text_.size() && is_digit(text_[k])) {
                fractional = true;
                pos_ = k;
                while (is_digit(peek())) ++pos_;
            }
        }
        const std::string_view literal = text_.substr(start, pos_ - start);
        if (!fractional) return Value::from_integer_text(std::string(literal));

        double value = 0.0;
        const auto [end, error] = std::from_chars(literal.data(), literal.data() + literal.size(),
                                                  value, std::chars_format::general);
        // from_chars reports too large and too small alike and leaves value untouched, so the
        // literal itself has to tell which it was: 1e400 becomes Infinity, 1e-400 becomes 0.0 and
        // -1e-400 becomes -0.0.
        if (error == std::errc::result_out_of_range) {
            const bool negative = literal[0] == '-';
            const double magnitude = overflow_direction(literal) > 0 ? INFINITY : 0.0;
            value = negative ? -magnitude : magnitude;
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
        // The top four bits come first: for 0x00E9 the shifts 12, 8, 4 and 0 give 0, 0, e and 9.
        for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kHex[(unit >> shift) & 0xF]);
    };
    out.push_back('"');
    for (char32_t cp : utf8::decode_lenient(utf8_text)) {
        // In these cases continue moves on to the next character, while break leaves only the
        // switch and goes on to the tests below it.
        switch (cp) {
            case U'"': out += "\\\""; continue;
            case U'\\': out += "\\\\"; continue;
            case U'\b': out += "\\b"; continue;
            case U'\f': out += "\\f"; continue;
            case U'\n': out += "\\n"; continue;
            case U'\r': out += "\\r"; continue;
            case U'\t': out += "\\t"; continue;
            default: break;
        }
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

// level is the depth of the value itself: its children are indented one step more, two spaces a
// step, and its closing bracket lines up with level. The opening bracket gets no indent here,
// because the caller has already written the indent or the key before it. Empty arrays and objects
// stay on one line.
void append_value(std::string& out, const Value& value, int level, std::string_view line_ending) {
    const auto indent = [&out](int n) { out.append(static_cast<std::size_t>(n) * 2, ' '); };
    switch (value.kind) {
        case Value::Kind::null: out += "null"; return;
        case Value::Kind::boolean: out += value.boolean ? "true" : "false"; return;
        case Value::Kind::integer: out += value.text; return;
        case Value::Kind::fractional: out += format_fractional(value.fractional); return;
        case Value::Kind::string: append_escaped_string(out, value.text); return;
        case Value::Kind::array:
            if (value.items.empty()) {
                out += "[]";
                return;
            }
            out += "[";
            for (std::size_t i = 0; i < value.items.size(); ++i) {
                // The comma goes before every item but the first, so none is left trailing, which
                // parse would refuse.
                out += i == 0 ? "" : ",";
                out += line_ending;
                indent(level + 1);
                append_value(out, value.items[i], level + 1, line_ending);
            }
            out += line_ending;
            indent(level);
            out += "]";
            return;
        case Value::Kind::object:
            if (value.members.empty()) {
                out += "{}";
                return;
            }
            out += "{";
            for (std::size_t i = 0; i < value.members.size(); ++i) {
                out += i == 0 ? "" : ",";
                out += line_ending;
                indent(level + 1);
                append_escaped_string(out, value.members[i].key);
                out += ": ";
                append_value(out, value.members[i].value, level + 1, line_ending);
            }
            out += line_ending;
            indent(level);
            out += "}";
            return;
    }
}

}  // namespace

std::optional<Value> parse(std::string_view utf8_text) {
    // Checked once for the whole text, which lets parse_string copy bytes above 0x7F as they come.
    if (!utf8::is_valid(utf8_text)) return std::nullopt;
    return Parser(utf8_text).parse_document();
}

std::string write(const Value& value, std::string_view line_ending) {
    std::string out;
    // No line ending follows the last character; a caller that wants one adds it.
    append_value(out, value, 0, line_ending);
    return out;
}

// The text holds a point, an exponent or one of the special words, so parse reads it back as
// fractional and not as an integer: 3.0 is written "3.0".
std::string format_fractional(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";

    // Shortest round-trip digits, as d.ddde±XX.
    std::array<char, 64> buffer{};
    // A double in this form takes at most 24 characters, as in -2.2250738585072014e-308, so the
    // buffer cannot run out and the error code is not looked at.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::scientific);
    const std::string_view scientific(buffer.data(),
                                      static_cast<std::size_t>(result.ptr - buffer.data()));
    const bool negative = scientific[0] == '-';
    const std::size_t e_pos = scientific.find('e');
    std::string digits;
    // Sign, digits and exponent are taken apart: -1.5e+03 gives "-", "15" and 3.
    for (char c : scientific.substr(negative ? 1 : 0, e_pos - (negative ? 1 : 0))) {
        if (c != '.') digits.push_back(c);
    }
    int exponent = 0;
    // from_chars accepts a minus sign but no plus, so a plus is stepped over.
    std::from_chars(scientific.data() + e_pos + (scientific[e_pos + 1] == '+' ? 2 : 1),
                    scientific.data() + scientific.size(), exponent);

    std::string out = negative ? "-" : "";
    // From 0.0001 up to just below 1e16 the number is written without an exponent.
    if (exponent >= -4 && exponent <= 15) {
        if (exponent >= 0) {
            // 1500.0 comes as digits "15" and exponent 3, so it has four integer digits: "15" is
            // padded to "1500", and with nothing left for the fraction ".0" follows. 2.5 has one
            // integer digit, and its "5" goes after the point.
            const std::size_t integer_digits = static_cast<std::size_t>(exponent) + 1;
            if (digits.size() < integer_digits) digits.append(integer_digits - digits.size(), '0');
            out += digits.substr(0, integer_digits);
            out += '.';
            out += digits.size() > integer_digits ? digits.substr(integer_digits) : "0";
        } else {
            out += "0.";
            // 0.00015 comes as digits "15" and exponent -4: three zeros after the point, then the
            // digits.
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += digits;
        }
        return out;
    }
    // A single digit gets no point, and the exponent has a sign and at least two digits: 1e16
    // becomes "1e+16", and 1.5e-7 becomes "1.5e-07".
    out += digits[0];
    if (digits.size() > 1) {
        out += '.';
        out += digits.substr(1);
    }
    out += exponent < 0 ? "e-" : "e+";
    const std::string exponent_digits = std::to_string(exponent < 0 ? -exponent : exponent);
    if (exponent_digits.size() < 2) out += '0';
    out += exponent_digits;
    return out;
}

}  // namespace tavrix::json
