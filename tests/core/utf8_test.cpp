#include "shell/core/utf8.hpp"

#include <gtest/gtest.h>

namespace tavrix::utf8 {
namespace {

TEST(Utf16, CodePointsAboveTheBasicPlaneBecomeSurrogatePairsAndBack) {
    const struct {
        const char* utf8;
        std::u16string utf16;
    } cases[] = {
        {"plain", u"plain"},
        {"Caf\xc3\xa9 \xe2\x82\xac", u"Caf\u00e9 \u20ac"},
        {"\xf0\x9f\x98\x80", {0xD83D, 0xDE00}},
        {"\xf0\x90\x80\x80", {0xD800, 0xDC00}},          // U+10000, the first
        {"\xf4\x8f\xbf\xbf", {0xDBFF, 0xDFFF}},          // U+10FFFF, the last
        {"\xed\xa0\x80!", {0xD800, u'!'}},               // a lone high surrogate stays alone
        {"\xed\xb0\x80\xed\xa0\x80", {0xDC00, 0xD800}},  // low before high: no pair
    };
    for (const auto& c : cases) {
        EXPECT_EQ(to_utf16(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(from_utf16(c.utf16), c.utf8) << c.utf8;
    }
}

}  // namespace
}  // namespace tavrix::utf8
