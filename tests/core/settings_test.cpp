/*
 * Pins down how settings text turns into usable values. Most tests take the same path: JSON text
 * is parsed, merged over the built-in defaults, then read through accessors that decide whether
 * the stored value can be used. The merge itself keeps unusable values, so falling back to a
 * default happens only when a setting is read. Truth and whole-number conversion are also tested
 * directly on parsed values. The tests share no mutable state and can run in any order, but
 * changing a default means updating the expected text and the fallback values written out below.
 */
#include "shell/core/settings.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "shell/core/settings_file.hpp"

namespace tavrix {
namespace {

using json::Value;

// A failed expectation here does not stop the test. Text that does not parse is reported and
// replaced by an empty object, so the caller carries on without dereferencing an empty optional.
// Text that parses to something other than an object is reported too, but returned as it is.
Value parse_object(const char* text) {
    std::optional<Value> value = json::parse(text);
    EXPECT_TRUE(value && value->is_object()) << text;
    return value ? *value : Value::empty_object();
}

// The first-start file, byte for byte.
constexpr const char* kDefaultText =
    "{\r\n"
    "  \"always_on_top\": true,\r\n"
    "  \"opacity\": 0.35,\r\n"
    "  \"line_color\": \"#00FF9C\",\r\n"
    "  \"label_color\": \"#FFFFFF\",\r\n"
    "  \"highlight_color\": \"#FFD60A\",\r\n"
    "  \"highlight_fill\": \"#FFD60A\",\r\n"
    "  \"highlight_opacity_stipple\": \"gray25\",\r\n"
    "  \"line_width\": 2,\r\n"
    "  \"font_family\": \"Segoe UI Semibold\",\r\n"
    "  \"font_size\": 22,\r\n"
    "  \"label_padding\": 18,\r\n"
    "  \"monitor_index\": 0\r\n"
    "}";

// Compares the whole text, so key order, two-space indent, number form (0.35, not a longer
// expansion), line endings and the lack of a final line break all count.
TEST(Settings, DefaultsInTheirOrderAndExactTextForm) {
    EXPECT_EQ(json::write(default_settings(), kSettingsLineEnding), kDefaultText);
}

TEST(Settings, MergeKeepsDefaultPlacesAndAppendsUnknownKeysInFileOrder) {
    // The input order is chosen to tell the rules apart: monitor_index precedes line_color in the
    // file yet must come after it in the result, while zeta must stay ahead of alpha, which rules
    // out sorting the unknown keys.
    const Value merged = merge_over_defaults(parse_object(
        R"({"zeta": [1, 2], "monitor_index": 2, "line_color": "#123456", "alpha": {"x": null}})"));
    std::vector<std::string> keys;
    for (const auto& member : merged.members()) keys.push_back(member.key);
    const std::vector<std::string> expected = {"always_on_top",
                                               "opacity",
                                               "line_color",
                                               "label_color",
                                               "highlight_color",
                                               "highlight_fill",
                                               "highlight_opacity_stipple",
                                               "line_width",
                                               "font_family",
                                               "font_size",
                                               "label_padding",
                                               "monitor_index",
                                               "zeta",
                                               "alpha"};
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(*merged.find("line_color"), Value::from_string("#123456"));
    EXPECT_EQ(*merged.find("monitor_index"), Value::from_integer(2));
    EXPECT_EQ(*merged.find("font_size"), Value::from_integer(22));
}

TEST(Settings, Truthiness) {
    // Numbers are false only when zero, including -0.0, so NaN is true. Strings and containers are
    // judged by emptiness and not by content: "false", "0" and [0] are all true. The last number
    // does not fit in 64 bits and must still count as non-zero.
    const struct {
        const char* json;
        bool truthy;
    } cases[] = {
        {"false", false}, {"null", false},      {"0", false},
        {"0.0", false},   {"-0.0", false},      {"\"\"", false},
        {"[]", false},    {"{}", false},        {"true", true},
        {"1", true},      {"-1", true},         {"0.5", true},
        {"NaN", true},    {"\"false\"", true},  {"\"0\"", true},
        {"[0]", true},    {"{\"a\": 0}", true}, {"100000000000000000000000", true},
    };
    for (const auto& c : cases) EXPECT_EQ(is_truthy(*json::parse(c.json)), c.truthy) << c.json;
}

// `subcells` and `contrast_edge` are not among the defaults: absent, `subcells` is off and
// `contrast_edge` on; present, each reads as any truth value.
TEST(Settings, AnOptionalTruthSettingTakesItsOwnValueWhenAbsent) {
    const struct {
        const char* value;
        bool on;
    } cases[] = {
        {"true", true}, {"1", true},     {"\"false\"", true}, {"false", false},
        {"0", false},   {"\"\"", false}, {"null", false},
    };
    for (const std::string_view key : {kKeypadKey, kContrastEdgeKey}) {
        for (const auto& c : cases) {
            const std::string file = "{\"" + std::string(key) + "\": " + c.value + "}";
            const json::Value config = merge_over_defaults(*json::parse(file));
            EXPECT_EQ(optional_setting_truth(config, key), c.on) << file;
            // The fallback may matter only when the key is missing. A stored null is present, so
            // it reads as false even with when_absent set to true.
            EXPECT_EQ(optional_setting_truth(config, key, /*when_absent=*/true), c.on) << file;
        }
        EXPECT_EQ(default_settings().find(key), nullptr) << key;  // never written on a first start
    }
    // Keys match by exact case. Contrast_edge is therefore just an unknown key, and its false must
    // not switch off contrast_edge, which stays on because it is absent.
    for (const char* file : {"{}", R"({"Subcells": true, "Contrast_edge": false})"}) {
        const json::Value config = merge_over_defaults(*json::parse(file));
        EXPECT_FALSE(optional_setting_truth(config, kKeypadKey)) << file;
        EXPECT_TRUE(contrast_edge_on(config)) << file;
    }
    EXPECT_FALSE(contrast_edge_on(merge_over_defaults(*json::parse(R"({"contrast_edge": 0})"))));
}

TEST(Settings, WholeNumberConversion) {
    constexpr long long kMax = std::numeric_limits<long long>::max();
    constexpr long long kMin = std::numeric_limits<long long>::min();
    // Fractions are cut toward zero, so 2.9 gives 2 and -2.9 gives -2. Strings may have outer
    // whitespace, a sign, leading zeros and single underscores between digits, but no fraction,
    // hex prefix or gap after the sign. An empty optional means no conversion, which keeps failure
    // distinct from a real 0. The double 9223372036854775808.0 is 2^63, one above kMax, so it has
    // to be clamped before any cast, since casting it to long long is undefined.
    const struct {
        const char* json;
        std::optional<long long> number;
    } cases[] = {
        {"2", 2},
        {"-7", -7},
        {"2.9", 2},
        {"-2.9", -2},
        {"1e3", 1000},
        {"true", 1},
        {"false", 0},
        {"\"42\"", 42},
        {"\" -1_000 \\t\\n\"", -1000},
        {"\"+5\"", 5},
        {"\"007\"", 7},
        {"\"1_0_0\"", 100},
        {"\"9223372036854775807\"", 9223372036854775807LL},
        {"\"-9223372036854775808\"", -9223372036854775807LL - 1},
        // Whole numbers of any size convert, beyond 64 bits to the nearer end of the range.
        {"\"9223372036854775808\"", kMax},
        {"\"99999999999999999999\"", kMax},
        {"\" -99_999_999_999_999_999_999 \"", kMin},
        {"123456789012345678901234567890", kMax},
        {"-98765432109876543210", kMin},
        {"9223372036854775807", kMax},
        {"-9223372036854775808", kMin},
        {"1e300", kMax},
        {"1e30", kMax},
        {"-1e30", kMin},
        {"9223372036854775808.0", kMax},
        {"-9223372036854775808.0", kMin},
        {"9223372036854774784.0", 9223372036854774784LL},  // the largest double below 2^63
        {"NaN", std::nullopt},
        {"Infinity", std::nullopt},
        {"-Infinity", std::nullopt},
        {"1e400", std::nullopt},  // read as Infinity
        {"\"\"", std::nullopt},
        {"\"1__0\"", std::nullopt},
        {"\"_1\"", std::nullopt},
        {"\"1_\"", std::nullopt},
        {"\"2.5\"", std::nullopt},
        {"\"0x10\"", std::nullopt},
        {"\"- 1\"", std::nullopt},
        {"null", std::nullopt},
        {"[1]", std::nullopt},
        {"{}", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(to_whole_number(*json::parse(c.json)), c.number) << c.json;
}

TEST(Settings, AccessorsFallBackToTheDefaultForUnusableValues) {
    // Each value is unusable in its own way, or looks so but is not: the empty string is a valid
    // false, 2.9 converts to 2, and gray50 is a string that is returned as stored.
    const Value config = merge_over_defaults(parse_object(R"({
        "always_on_top": "", "line_width": 2.9, "font_size": "big", "label_padding": -4,
        "line_color": "green", "highlight_color": "#12345G", "highlight_fill": 7,
        "font_family": ["x"], "highlight_opacity_stipple": "gray50"})"));
    EXPECT_FALSE(setting_truth(config, "always_on_top"));
    EXPECT_EQ(setting_whole_number(config, "line_width", 1, 100), 2);
    EXPECT_EQ(setting_whole_number(config, "font_size", 1, 100), 22);
    // The value -4 converts, but lies outside 0 to 100. The result is the default 18, not the
    // nearer limit 0, unlike the clamping at the ends of the 64-bit range in to_whole_number.
    EXPECT_EQ(setting_whole_number(config, "label_padding", 0, 100), 18);
    EXPECT_EQ(setting_color(config, "line_color"), "#00FF9C");
    EXPECT_EQ(setting_color(config, "highlight_color"), "#FFD60A");
    EXPECT_EQ(setting_color(config, "highlight_fill"), "#FFD60A");
    EXPECT_EQ(setting_string(config, "font_family"), "Segoe UI Semibold");
    EXPECT_EQ(setting_string(config, "highlight_opacity_stipple"), "gray50");
    // The stored values themselves are untouched.
    EXPECT_EQ(*config.find("line_color"), Value::from_string("green"));
}

TEST(Settings, AStoredColourIsUsableOnlyAsHashAndSixHexDigits) {
    const struct {
        const char* json;  // the stored line_color, as the file writes it
        const char* used;
    } cases[] = {
        {R"("#ff8000")", "#ff8000"},     {R"("#FF8000")", "#FF8000"},
        {R"("#aBcDeF")", "#aBcDeF"},     {R"("#ff8000 ")", "#00FF9C"},
        {R"(" #ff8000")", "#00FF9C"},    {R"("#ff80000")", "#00FF9C"},
        {R"("#ff8000zzzz")", "#00FF9C"}, {R"("#ff8000\u0000")", "#00FF9C"},
        {R"("Xff8000")", "#00FF9C"},     {R"("1ff8000")", "#00FF9C"},
        {R"("ff8000ff")", "#00FF9C"},    {R"("ff8000")", "#00FF9C"},
        {R"("#ff800")", "#00FF9C"},      {R"("#ff800g")", "#00FF9C"},
        {R"("#+f8000")", "#00FF9C"},
    };
    for (const auto& c : cases) {
        // The raw literals include their JSON quotes, so they can be pasted in as the member value
        // and later compared directly with the written text.
        const Value config = merge_over_defaults(
            parse_object(("{\"line_color\": " + std::string(c.json) + "}").c_str()));
        EXPECT_EQ(setting_color(config, "line_color"), c.used) << c.json;
        // Whatever is used, the file keeps what it holds.
        EXPECT_EQ(json::write(*config.find("line_color"), "\n"), c.json);
    }
}

TEST(Settings, AccessorsUseUsableStoredValues) {
    const Value config = merge_over_defaults(
        parse_object(R"({"always_on_top": "false", "line_width": "3", "line_color": "#ff8000"})"));
    // The stored value is the non-empty string "false", not the JSON literal, so it counts as
    // true.
    EXPECT_TRUE(setting_truth(config, "always_on_top"));
    EXPECT_EQ(setting_whole_number(config, "line_width", 1, 100), 3);
    EXPECT_EQ(setting_color(config, "line_color"), "#ff8000");
}

}  // namespace
}  // namespace tavrix
