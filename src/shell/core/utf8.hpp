// UTF-8 helpers for text read from and written to files and handed to the Windows API.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavrix::utf8 {

// Strict UTF-8: no overlong forms, no encoded surrogates, nothing above U+10FFFF.
bool is_valid(std::string_view text);

// Appends one code point. A lone surrogate (U+D800 to U+DFFF) is stored in the same
// three-byte form as any other code point so that it survives a round trip.
void append_code_point(std::string& out, char32_t code_point);

// Decodes text written by `append_code_point` (surrogates included); a byte that does not
// start a well-formed sequence decodes as U+FFFD.
std::vector<char32_t> decode_lenient(std::string_view text);

// UTF-16's two units for a code point above U+FFFF, as the Windows API and JSON's \u
// escapes write it, and the way back.
struct SurrogatePair {
    char16_t high;
    char16_t low;
};
constexpr bool is_high_surrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool is_low_surrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
constexpr SurrogatePair to_surrogate_pair(char32_t code_point) {
    const char32_t offset = code_point - 0x10000;
    return {static_cast<char16_t>(0xD800 + (offset >> 10)),
            static_cast<char16_t>(0xDC00 + (offset & 0x3FF))};
}
constexpr char32_t from_surrogate_pair(char32_t high, char32_t low) {
    return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

// Conversions at the Windows API boundary (UTF-16 there, UTF-8 here).
std::u16string to_utf16(std::string_view text);
std::string from_utf16(std::u16string_view text);

}  // namespace tavrix::utf8
