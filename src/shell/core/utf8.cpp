/*
 * One decoder serves both the strict check and the lenient decoding, and a flag settles whether
 * encoded surrogates pass. Text bound for UTF-16 becomes code points first, each then written as
 * one unit or a pair; the way back joins pairs before encoding them. An unpaired surrogate
 * therefore survives in both directions, while malformed UTF-8 turns into U+FFFD.
 */
#include "shell/core/utf8.hpp"

namespace tavrix::utf8 {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes the sequence at `pos` into `out` and moves `pos` past it; false, with `pos` left
// where it was, when no well-formed sequence starts there. With `allow_surrogates` false, it
// rejects what strict UTF-8 rejects.
bool decode_one(std::string_view text, std::size_t& pos, char32_t& out, bool allow_surrogates) {
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // `pos` must lie inside the text; both callers' loops see to that.
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        out = lead;
        ++pos;
        return true;
    }
    int length = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        minimum = 0x80;
        out = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        minimum = 0x800;
        out = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        minimum = 0x10000;
        out = lead & 0x07;
    } else {
        return false;
    }
    // Tested before the loop below reads on, so a sequence cut off by the end of the text fails
    // without a read past it.
    if (pos + static_cast<std::size_t>(length) > text.size()) return false;
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(pos + static_cast<std::size_t>(i));
        if ((next & 0xC0) != 0x80) return false;
        // Each following byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        out = (out << 6) | (next & 0x3F);
    }
    // C0 80 comes to 0, below the two-byte minimum of 0x80, and F4 90 80 80 to 0x110000. `out` is
    // already changed on failure; only `pos` is kept.
    if (out < minimum || out > 0x10FFFF) return false;
    if (!allow_surrogates && out >= 0xD800 && out <= 0xDFFF) return false;
    pos += static_cast<std::size_t>(length);
    return true;
}

}  // namespace

bool is_valid(std::string_view text) {
    std::size_t pos = 0;
    char32_t code_point = 0;
    while (pos < text.size()) {
        if (!decode_one(text, pos, code_point, false)) return false;
    }
    return true;
}

// The bounds match the minimums in `decode_one`, so the shortest form is written and reads back.
void append_code_point(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::vector<char32_t> decode_lenient(std::string_view text) {
    std::vector<char32_t> code_points;
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t cp = 0;
        if (decode_one(text, pos, cp, true)) {
            code_points.push_back(cp);
        } else {
            code_points.push_back(kReplacement);
            // One byte only, so that a good character after a broken sequence is kept: E2 82 41
            // gives U+FFFD twice, then "A".
            ++pos;
        }
    }
    return code_points;
}

std::u16string to_utf16(std::string_view text) {
    std::u16string out;
    for (char32_t cp : decode_lenient(text)) {
        if (cp > 0xFFFF) {
            // U+1F600 leaves an offset of 0xF600, hence D83D and DE00.
            const SurrogatePair pair = to_surrogate_pair(cp);
            out.push_back(pair.high);
            out.push_back(pair.low);
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string from_utf16(std::u16string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (is_high_surrogate(cp) && i + 1 < text.size() && is_low_surrogate(text[i + 1])) {
            cp = from_surrogate_pair(cp, text[i + 1]);
            // The low unit is already part of `cp` and would otherwise be encoded a second time.
            ++i;
        }
        append_code_point(out, cp);
    }
    return out;
}

}  // namespace tavrix::utf8
