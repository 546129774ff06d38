#include "shell/json.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace tavrix::json {
namespace {

// Reads `input` and writes it back in the settings file's form with "\n" line ends.
std::string round_trip(const std::string& input) {
    std::optional<Value> value = parse(input);
    EXPECT_TRUE(value.has_value()) << input;
    return value ? write(*value, "\n") : "";
}

TEST(FractionalFormat, ShortestDigitsWithPlainOrExponentNotation) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.35, "0.35"},
        {0.0001, "0.0001"},
        {9e-05, "9e-05"},
        {1.5e-05, "1.5e-05"},
        {2.0, "2.0"},
        {100000.0, "100000.0"},
        {1e15, "1000000000000000.0"},
        {1e16, "1e+16"},
        {1.25e100, "1.25e+100"},
        {1e-100, "1e-100"},
        {-0.0, "-0.0"},
        {0.0, "0.0"},
        {-2.5, "-2.5"},
        {0.1 + 0.2, "0.30000000000000004"},
        {123456789.125, "123456789.125"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
    };
    for (const auto& c : cases) EXPECT_EQ(format_fractional(c.value), c.text) << c.value;
}

TEST(FractionalFormat, NonFiniteTokens) {
    EXPECT_EQ(format_fractional(std::nan("")), "NaN");
    EXPECT_EQ(format_fractional(INFINITY), "Infinity");
    EXPECT_EQ(format_fractional(-INFINITY), "-Infinity");
}

TEST(JsonNumbers, ReadAndWrittenBackInTheirOwnForm) {
    const struct {
        const char* input;
        const char* output;
    } cases[] = {
        {"2", "2"},
        {"-0", "0"},
        {"123456789012345678901234567890", "123456789012345678901234567890"},
        {"-98765432109876543210", "-98765432109876543210"},
        {"2.9", "2.9"},
        {"1E5", "100000.0"},
        {"1e400", "Infinity"},
        {"-1e400", "-Infinity"},
        {"1e-400", "0.0"},
        {"-1e-400", "-0.0"},
        {"0.000e999", "0.0"},
        {"NaN", "NaN"},
        {"Infinity", "Infinity"},
        {"-Infinity", "-Infinity"},
        {"0.35", "0.35"},
        {"3.0e0", "3.0"},
    };
    for (const auto& c : cases) EXPECT_EQ(round_trip(c.input), c.output) << c.input;
}

TEST(JsonStrings, EscapesEverythingOutsidePrintableAscii) {
    const struct {
        const char* input;
        const char* output;
    } cases[] = {
        {R"("plain ~ text")", R"("plain ~ text")"},
        {R"("q\"b\\s\/")", R"("q\"b\\s/")"},
        {R"("\b\f\n\r\t")", R"("\b\f\n\r\t")"},
        {R"("\u0001\u001f\u007f")", R"("\u0001\u001f\u007f")"},
        {"\"Caf\xc3\xa9 \xe2\x82\xac\"", R"("Caf\u00e9 \u20ac")"},
        {"\"\xf0\x9f\x98\x80\"", R"("\ud83d\ude00")"},
        {R"("\uD83D\uDE00")", R"("\ud83d\ude00")"},
        {R"("\ud800")", R"("\ud800")"},
        {R"("\udc00\ud800x")", R"("\udc00\ud800x")"},
        {R"("\ud800\u0041")", R"("\ud800A")"},
    };
    for (const auto& c : cases) EXPECT_EQ(round_trip(c.input), c.output) << c.input;
}

TEST(JsonStructure, NestedValuesOneMemberPerLine) {
    const std::string input =
        R"({"a": [1, [], {}, {"b": null, "c": [true, false]}], "d": {}, "e": []})";
    const std::string expected =
        "{\n"
        "  \"a\": [\n"
        "    1,\n"
        "    [],\n"
        "    {},\n"
        "    {\n"
        "      \"b\": null,\n"
        "      \"c\": [\n"
        "        true,\n"
        "        false\n"
        "      ]\n"
        "    }\n"
        "  ],\n"
        "  \"d\": {},\n"
        "  \"e\": []\n"
        "}";
    EXPECT_EQ(round_trip(input), expected);
}

TEST(JsonStructure, DuplicateKeyKeepsFirstPlaceAndLastValue) {
    const std::optional<Value> value = parse(R"({"x": 1, "y": 2, "x": 3})");
    ASSERT_TRUE(value);
    EXPECT_EQ(write(*value, "\r\n"), "{\r\n  \"x\": 3,\r\n  \"y\": 2\r\n}");
}

TEST(JsonStructure, EscapedKeysAndWhitespaceBetweenTokens) {
    EXPECT_EQ(round_trip(" \r\n\t{ \"k\\u00e9y\" :\t\"v\" }\r\n "), "{\n  \"k\\u00e9y\": \"v\"\n}");
}

TEST(JsonInvalid, RejectsWhatIsNotOneValidDocument) {
    const char* cases[] = {
        "",
        "   ",
        "\xef\xbb\xbf{}",  // byte-order mark
        "{",
        "{\"a\": 1,}",
        "[1, 2,]",
        "{\"a\" 1}",
        "{a: 1}",
        "{'a': 1}",
        "{} {}",
        "01",
        "1.",
        ".5",
        "1e",
        "+1",
        "-",
        "-NaN",
        "nan",
        "True",
        "nul",
        "\"unterminated",
        "\"tab\there\"",
        "\"bad \\x escape\"",
        "\"\\u12G4\"",
        "\"\\u12\"",
        "\"\xc3\"",              // truncated sequence
        "\"\xc0\xaf\"",          // overlong
        "\"\xed\xa0\x80\"",      // encoded surrogate
        "\"\xf4\x90\x80\x80\"",  // above U+10FFFF
        "\"\xff\"",
    };
    for (const char* text : cases) EXPECT_FALSE(parse(text).has_value()) << text;
}

TEST(JsonInvalid, NestingDeeperThanTheLimitIsRejectedNotOverflowed) {
    const std::string deep_ok = std::string(kMaxDepth, '[') + std::string(kMaxDepth, ']');
    EXPECT_TRUE(parse(deep_ok).has_value());
    const std::string too_deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_FALSE(parse(too_deep).has_value());
}

TEST(JsonValue, SetReplacesInPlaceOrAppends) {
    Value object = Value::empty_object();
    object.set("a", Value::from_integer(1));
    object.set("b", Value::from_integer(2));
    object.set("a", Value::from_string("x"));
    ASSERT_EQ(object.members.size(), 2u);
    EXPECT_EQ(object.members[0].key, "a");
    EXPECT_EQ(object.members[0].value, Value::from_string("x"));
    EXPECT_EQ(object.find("missing"), nullptr);
}

}  // namespace
}  // namespace tavrix::json
