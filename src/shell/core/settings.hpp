// The settings mapping: the twelve known keys with their defaults, the merge of a file's
// object over them, and the conversions with which the program reads a value.
//
// Nothing is checked when the file is read. Where a value is used and cannot serve (a colour
// that is not a hex colour, a whole number that cannot be converted or lies outside the range
// the program can draw with), the key's default serves instead; the stored value itself is
// carried along unchanged and written back as it was.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shell/core/hex_color.hpp"
#include "shell/core/json.hpp"

namespace tavrix {

// The defaults, in the order in which a new file lists them.
json::Value default_settings();

// The defaults in their order with every member of `file_object` laid over them: a known key
// keeps its default's place, unknown keys follow in the file's order. Linear in the size of
// the file's object.
json::Value merge_over_defaults(json::Value file_object);

// False for false, null, zero, "", [] and {}; true for everything else.
bool is_truthy(const json::Value& value);

// A number truncated toward zero, true as 1 and false as 0, or a string holding a whole
// decimal number (optional sign, underscores between digits, white space around it). A whole
// number of any size converts: beyond the 64-bit range it gives the nearer end of it. Nothing
// when the value is none of these, NaN or an infinity.
std::optional<long long> to_whole_number(const json::Value& value);

// An optional truth setting, not among the defaults: whether the highlighted cell shows the
// keypad, its ninths numbered 1 to 9. Stored as "subcells".
inline constexpr std::string_view kKeypadKey = "subcells";
// An optional truth setting, not among the defaults: whether the grid's lines and names are
// drawn with an edge in a contrasting colour around them. On when absent.
inline constexpr std::string_view kContrastEdgeKey = "contrast_edge";
// Another: whether the Tavrix window and the About window are left out of screen captures.
inline constexpr std::string_view kHideFromShareKey = "hide_from_share";

// Accessors for the users of the mapping; each falls back to the key's default.
bool setting_truth(const json::Value& config, std::string_view key);
long long setting_whole_number(const json::Value& config, std::string_view key, long long minimum,
                               long long maximum);
std::string setting_string(const json::Value& config, std::string_view key);
// The stored string when it is exactly "#" and six hexadecimal digits, else the default.
std::string setting_color(const json::Value& config, std::string_view key);
// A truth setting that is not among the defaults, such as `kKeypadKey`: `when_absent` when
// the mapping does not hold it.
bool optional_setting_truth(const json::Value& config, std::string_view key,
                            bool when_absent = false);
// Whether the grid is drawn with its contrast edge: unless `kContrastEdgeKey` turns it off.
inline bool contrast_edge_on(const json::Value& config) {
    return optional_setting_truth(config, kContrastEdgeKey, /*when_absent=*/true);
}

}  // namespace tavrix
