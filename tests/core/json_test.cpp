/*
 * Exercises the JSON reader, the value type it produces and the writer, largely by parsing a text,
 * writing it back and comparing the result with the exact expected text. A failed parse gives an
 * empty optional, so valid inputs are either dereferenced directly or passed through round_trip,
 * which reports the failure itself. Integers keep their digits, fractional numbers are rewritten
 * in shortest form unless they overflow a double, and object members keep the place where their
 * key first appeared.
 */
#include "shell/core/json.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <variant>

namespace tavrix::json {
namespace {

// Reads `input` and writes it back in the settings file's form with "\n" line ends.
std::string round_trip(const std::string& input) {
    std::optional<Value> value = parse(input);
    // A fatal assertion cannot be used in a function that returns a value, so the return below
    // must itself avoid dereferencing an empty optional.
    EXPECT_TRUE(value.has_value()) << input;
    return value ? write(*value, "\n") : "";
}

// Plain notation covers 0.0001 up to just below 1e16; outside that range an exponent of at least
// two digits is used, as in 9e-05. A whole value still gets ".0", which keeps it fractional when
// read again, and negative zero keeps its sign.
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

// Standard JSON lacks these tokens, but parse accepts the same spellings, so a non-finite number
// survives being written and read back.
TEST(FractionalFormat, NonFiniteTokens) {
    EXPECT_EQ(format_fractional(std::nan("")), "NaN");
    EXPECT_EQ(format_fractional(INFINITY), "Infinity");
    EXPECT_EQ(format_fractional(-INFINITY), "-Infinity");
}

// The form of the input decides the kind: digits alone stay an integer, even beyond 64 bits, while
// a point or exponent makes the number fractional, so 1E5 returns as 100000.0. Integer -0 loses
// its sign, but the underflowing -1e-400 becomes -0.0.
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
        // Too large for a double: the text stays, so the file stays valid JSON.
        {"1e400", "1e400"},
        {"-1e400", "-1e400"},
        {"-2.50E+999", "-2.50E+999"},
        {"123456789.5e301", "123456789.5e301"},
        {"1.7976931348623159e308", "1.7976931348623159e308"},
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

TEST(JsonNumbers, ANumberTooLargeForADoubleReadsAsAnInfinity) {
    const Value big = *parse("1e400");
    const Value negative = *parse("-1.5E+400");
    EXPECT_EQ(big.kind(), Value::Kind::fractional);
    EXPECT_EQ(big.fractional(), INFINITY);
    EXPECT_EQ(negative.fractional(), -INFINITY);
    // The same value in other words is another text: each keeps its own.
    EXPECT_NE(big, *parse("1.0e400"));
    EXPECT_NE(big, *parse("Infinity"));
    EXPECT_EQ(write(*parse(R"({"big": 1e400, "x": [-1E999]})"), "\n"),
              "{\n  \"big\": 1e400,\n  \"x\": [\n    -1E999\n  ]\n}");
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
    // The caller chooses the line end; it separates lines, and none follows the closing brace.
    EXPECT_EQ(write(*value, "\r\n"), "{\r\n  \"x\": 3,\r\n  \"y\": 2\r\n}");
}

TEST(JsonStructure, EveryDuplicateKeepsTheFirstPlaceAndTheLastValue) {
    EXPECT_EQ(round_trip(R"({"a": 1, "b": 2, "a": 3, "c": {"x": 1, "x": []}, "b": 5, "a": 6})"),
              "{\n  \"a\": 6,\n  \"b\": 5,\n  \"c\": {\n    \"x\": []\n  }\n}");
    // Many keys, each given twice: the second pass changes every value and no place.
    std::string text = "{";
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 20000; ++i) {
            // pass + i is zero for the very first member alone, which therefore gets no leading
            // comma. The second pass adds 100000 to the values: k9999 is first 9999, then 109999.
            text += (pass + i > 0 ? ", \"k" : "\"k") + std::to_string(i) +
                    "\": " + std::to_string(pass * 100000 + i);
        }
    }
    text += "}";
    const std::optional<Value> object = parse(text);
    ASSERT_TRUE(object);
    ASSERT_EQ(object->members().size(), 20000u);
    for (int i : {0, 1, 9999, 19999}) {
        const Member& member = object->members()[static_cast<std::size_t>(i)];
        EXPECT_EQ(member.key, "k" + std::to_string(i));
        EXPECT_EQ(member.value, Value::from_integer(100000 + i));
    }
}

TEST(JsonStructure, EscapedKeysAndWhitespaceBetweenTokens) {
    EXPECT_EQ(round_trip(" \r\n\t{ \"k\\u00e9y\" :\t\"v\" }\r\n "), "{\n  \"k\\u00e9y\": \"v\"\n}");
}

// Malformed structure, numbers, words, escapes or UTF-8 must make the entire parse fail rather
// than yield a partial value. A second document after the first is an error too.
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
    // Exactly kMaxDepth nested arrays are still accepted. The far deeper text must be refused in
    // good time, since recursing through 100000 levels could exhaust the stack.
    const std::string deep_ok = std::string(kMaxDepth, '[') + std::string(kMaxDepth, ']');
    EXPECT_TRUE(parse(deep_ok).has_value());
    const std::string too_deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_FALSE(parse(too_deep).has_value());
}

TEST(JsonValue, SetReplacesInPlaceOrAppends) {
    Value object = Value::empty_object();
    object.set("a", Value::from_integer(1));
    object.set("b", Value::from_integer(2));
    // The new value may be of another kind; the key keeps its position.
    object.set("a", Value::from_string("x"));
    ASSERT_EQ(object.members().size(), 2u);
    EXPECT_EQ(object.members()[0].key, "a");
    EXPECT_EQ(object.members()[0].value, Value::from_string("x"));
    EXPECT_EQ(object.find("missing"), nullptr);
}

TEST(JsonValue, UpdateLaysAnObjectOverAnother) {
    Value object = *parse(R"({"a": 1, "b": 2})");
    // Members are replaced whole, not merged: a takes the new object in its old place, and c is
    // appended after b.
    object.update(*parse(R"({"c": 3, "a": {"n": null}})"));
    EXPECT_EQ(write(object, "\n"),
              "{\n  \"a\": {\n    \"n\": null\n  },\n  \"b\": 2,\n  \"c\": 3\n}");
}

TEST(JsonValue, ACopyIsIndependentOfWhatItWasCopiedFrom) {
    const Value original = *parse(R"({"nested": {"x": 1}, "list": ["a"]})");
    Value copy = original;
    // This writes through the pointer that find returns, so a copy sharing nested members with the
    // original would alter both.
    copy.find("nested")->set("x", Value::from_string("changed"));
    copy.set("list", Value::empty_array());
    EXPECT_EQ(original, *parse(R"({"nested": {"x": 1}, "list": ["a"]})"));
    EXPECT_NE(copy, original);
}

TEST(JsonValue, EachKindAnswersOnlyForItself) {
    EXPECT_EQ(Value::from_integer_text("-98765432109876543210").integer_text(),
              "-98765432109876543210");
    // A text that fits 64 bits equals the integer built from the number, even at the lowest limit.
    EXPECT_EQ(Value::from_integer_text("-9223372036854775808"), Value::from_integer(INT64_MIN));
    EXPECT_EQ(Value::from_integer_text("123").kind(), Value::Kind::integer);
    EXPECT_EQ(Value::from_string("").text(), "");
    EXPECT_TRUE(Value::empty_array().items().empty());
    EXPECT_THROW((void)Value::from_bool(true).text(), std::bad_variant_access);
    EXPECT_THROW((void)Value::from_string("1").integer_text(), std::bad_variant_access);
    EXPECT_THROW((void)Value::empty_array().members(), std::bad_variant_access);
    // Unlike members(), find does not throw on a value that is not an object; it answers null.
    EXPECT_EQ(Value::from_string("x").find("x"), nullptr);
}

}  // namespace
}  // namespace tavrix::json
