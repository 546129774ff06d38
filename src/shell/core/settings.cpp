/*
 * Supplies the default settings and reads single values out of a mapping that may hold anything. A
 * reader looks its key up in the mapping, takes the default when the key is absent, and converts
 * what it found. Number, string and colour readers turn to the default a second time when the
 * stored value does not convert or fit; truth readers accept a value of any kind. The mapping
 * itself is only read, so an unusable value stays in it.
 */
#include "shell/core/settings.hpp"

#include <cmath>
#include <limits>

namespace tavrix {

using json::Value;

// The readers' last fallback uses these entries unchecked, so a default must itself convert to
// what its reader returns: a number for `line_width`, a hex colour for `line_color`.
Value default_settings() {
    Value defaults = Value::empty_object();
    defaults.set("always_on_top", Value::from_bool(true));
    defaults.set("opacity", Value::from_fractional(0.35));
    defaults.set("line_color", Value::from_string("#00FF9C"));
    defaults.set("label_color", Value::from_string("#FFFFFF"));
    defaults.set("highlight_color", Value::from_string("#FFD60A"));
    defaults.set("highlight_fill", Value::from_string("#FFD60A"));
    defaults.set("highlight_opacity_stipple", Value::from_string("gray25"));
    defaults.set("line_width", Value::from_integer(2));
    defaults.set("font_family", Value::from_string("Segoe UI Semibold"));
    defaults.set("font_size", Value::from_integer(22));
    defaults.set("label_padding", Value::from_integer(18));
    defaults.set("monitor_index", Value::from_integer(0));
    return defaults;
}

Value merge_over_defaults(Value file_object) {
    Value merged = default_settings();
    merged.update(std::move(file_object));
    return merged;
}

bool is_truthy(const Value& value) {
    switch (value.kind()) {
        case Value::Kind::null: return false;
        case Value::Kind::boolean: return value.boolean();
        case Value::Kind::integer: return value.integer_clamped() != 0;
        case Value::Kind::fractional: return value.fractional() != 0.0;  // NaN counts as true
        // Only the length counts: the strings "false" and "0" are both true.
        case Value::Kind::string: return !value.text().empty();
        case Value::Kind::array: return !value.items().empty();
        case Value::Kind::object: return !value.members().empty();
    }
    return true;
}

namespace {

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' ||
           (c >= '\x1c' && c <= '\x1f');
}

constexpr long long kMin = std::numeric_limits<long long>::min();
constexpr long long kMax = std::numeric_limits<long long>::max();

// Optional sign, then decimal digits with single underscores between them, of any length;
// beyond the 64-bit range, the nearer end of it.
std::optional<long long> parse_decimal(std::string_view text) {
    // The sign is only remembered here; a sign with nothing after it is no number.
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    // Accumulate as a negative number so that the most negative 64-bit value fits.
    long long value = 0;
    bool previous_was_digit = false;
    for (char c : text) {
        // An underscore is accepted only right after a digit: "1_000" gives 1000, while "_1" and
        // "1__0" fail at the digit check below.
        if (c == '_' && previous_was_digit) {
            previous_was_digit = false;
            continue;
        }
        if (c < '0' || c > '9') return std::nullopt;
        const int digit = c - '0';
        // The bound is tested before multiplying, since signed overflow is undefined. Once at
        // `kMin`, the value stays there for further digits, but the loop still rejects a bad
        // character later in the text.
        value = value < (kMin + digit) / 10 ? kMin : value * 10 - digit;
        previous_was_digit = true;
    }
    if (!previous_was_digit) return std::nullopt;  // ends with an underscore
    if (negative) return value;
    // `kMin` has no positive counterpart, so negating it would overflow; 9223372036854775808 and
    // anything above it give `kMax`.
    return value == kMin ? kMax : -value;
}

}  // namespace

std::optional<long long> to_whole_number(const Value& value) {
    switch (value.kind()) {
        case Value::Kind::boolean: return value.boolean() ? 1 : 0;
        case Value::Kind::integer: return value.integer_clamped();
        case Value::Kind::fractional: {
            const double truncated = std::trunc(value.fractional());
            // Must come before the cast, which is undefined for NaN, infinities and values out of
            // range.
            if (!std::isfinite(truncated)) return std::nullopt;
            // -2^63 and 2^63 are exactly representable; strictly between them everything fits.
            if (truncated <= -9223372036854775808.0) return kMin;
            if (truncated >= 9223372036854775808.0) return kMax;
            return static_cast<long long>(truncated);
        }
        case Value::Kind::string: {
            std::string_view text = value.text();
            while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
            while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
            // Fractions are refused in text: the number 2.5 gives 2, the string "2.5" gives
            // nothing.
            return parse_decimal(text);
        }
        default: return std::nullopt;
    }
}

namespace {

// `key` must be one of the defaults, because the result of `find` is dereferenced unchecked. The
// mapping is built once and kept, so the returned reference stays valid.
const Value& default_of(std::string_view key) {
    static const Value defaults = default_settings();
    return *defaults.find(key);
}

const Value& stored_or_default(const Value& config, std::string_view key) {
    const Value* stored = config.find(key);
    return stored ? *stored : default_of(key);
}

}  // namespace

bool setting_truth(const Value& config, std::string_view key) {
    return is_truthy(stored_or_default(config, key));
}

// Never consults the defaults, so it also serves keys they do not list.
bool optional_setting_truth(const Value& config, std::string_view key, bool when_absent) {
    const Value* stored = config.find(key);
    return stored ? is_truthy(*stored) : when_absent;
}

long long setting_whole_number(const Value& config, std::string_view key, long long minimum,
                               long long maximum) {
    const std::optional<long long> stored = to_whole_number(stored_or_default(config, key));
    // A number outside the range is not moved to its nearer end: with a range of 1 to 10, a stored
    // `line_width` of 50 gives the default 2.
    if (stored && *stored >= minimum && *stored <= maximum) return *stored;
    return *to_whole_number(default_of(key));
}

std::string setting_string(const Value& config, std::string_view key) {
    const Value& stored = stored_or_default(config, key);
    return stored.kind() == Value::Kind::string ? stored.text() : default_of(key).text();
}

std::string setting_color(const Value& config, std::string_view key) {
    std::string stored = setting_string(config, key);
    return is_hex_color(stored) ? stored : default_of(key).text();
}

}  // namespace tavrix
