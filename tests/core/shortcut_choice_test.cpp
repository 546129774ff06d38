// Which shortcuts the program takes: none that a keyboard layout types a character with, none
// twice, and what another program holds stays with it. Layouts here are tables of what a
// layout types, as the system would translate the keys.
#include "panel/core/shortcut_choice.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tavrix {
namespace {

constexpr unsigned kCtrl = kCtrlModifier;
constexpr unsigned kAlt = kAltModifier;
constexpr unsigned kShift = kShiftModifier;
constexpr unsigned kWin = kWinModifier;
constexpr unsigned kSpace = 0x20;
constexpr unsigned kEnter = 0x0D;
constexpr unsigned kF7 = 0x76;

// What one layout types: for (modifiers, key), the text, or a dead key. Keys it does not list
// type nothing.
using Layout = std::map<std::pair<unsigned, unsigned>, KeyOutput>;

KeyOutput typed(std::u16string text) { return KeyOutput{std::move(text), false}; }
KeyOutput dead(std::u16string accent) { return KeyOutput{std::move(accent), true}; }

// As Windows translates the keys: Alt with a letter gives the letter (a program receives it as
// a menu's key), Ctrl with a letter a control character, Ctrl+Space a space.
const Layout kUnitedStates{
    {{0, 'A'}, typed(u"a")},
    {{kShift, 'A'}, typed(u"A")},
    {{kAlt, 'A'}, typed(u"a")},
    {{kAlt | kShift, 'A'}, typed(u"A")},
    {{kCtrl, 'A'}, typed(u"\u0001")},
    {{kShift, '1'}, typed(u"!")},
    {{kCtrl | kShift, '2'}, typed(std::u16string(1, u'\0'))},
    {{kCtrl, kSpace}, typed(u" ")},
    {{kShift, kEnter}, typed(u"\r")},
};
// Ctrl+Alt is AltGr.
const Layout kPolishProgrammers{
    {{kShift, 'S'}, typed(u"S")},
    {{kCtrl | kAlt, 'S'}, typed(u"\u015B")},
    {{kCtrl | kAlt | kShift, 'S'}, typed(u"\u015A")},
    {{kCtrl | kAlt, 'A'}, typed(u"\u0105")},
};
const Layout kGerman{
    {{kCtrl | kAlt, 'Q'}, typed(u"@")},
    {{kCtrl | kAlt, 'E'}, typed(u"\u20AC")},
};
// AltGr+2 is the tilde that goes on the next letter; AltGr+7 a dead key without a spacing form.
const Layout kFrench{
    {{kCtrl | kAlt, '2'}, dead(u"~")},
    {{kCtrl | kAlt, '7'}, dead(u"")},
};
// A character beyond U+FFFF, as two UTF-16 units.
const Layout kWithEmoji{{{kCtrl | kAlt | kShift, 'E'}, typed(u"\U0001F600")}};

// The system's layouts know no Win key: they type with it what they type without it.
KeyTranslator translator(const std::vector<const Layout*>& layouts) {
    return [layouts](std::size_t layout, unsigned modifiers, unsigned key) {
        const auto found = layouts.at(layout)->find({modifiers & ~kWin, key});
        return found == layouts.at(layout)->end() ? KeyOutput{} : found->second;
    };
}

TEST(ShortcutTypesCharacter, OnAnyOfTheInstalledLayouts) {
    const struct {
        Shortcut shortcut;
        std::vector<const Layout*> layouts;
        bool types_character;
    } cases[] = {
        // AltGr+Shift+S is "Ś" in Polish, nothing in US English.
        {{kCtrl | kAlt | kShift, 'S'}, {&kUnitedStates}, false},
        {{kCtrl | kAlt | kShift, 'S'}, {&kPolishProgrammers}, true},
        {{kCtrl | kAlt | kShift, 'S'}, {&kUnitedStates, &kPolishProgrammers}, true},
        {{kCtrl | kAlt | kShift, 'S'}, {&kUnitedStates, &kGerman, &kFrench}, false},
        {{kCtrl | kAlt | kShift, 'G'}, {&kUnitedStates, &kPolishProgrammers}, false},
        {{kCtrl | kAlt, 'S'}, {&kGerman, &kPolishProgrammers}, true},
        {{kCtrl | kAlt, 'Q'}, {&kGerman}, true},
        {{kCtrl | kAlt | kShift, 'Q'}, {&kGerman}, false},
        {{kCtrl | kAlt, 'E'}, {&kUnitedStates, &kGerman}, true},
        {{kCtrl | kAlt | kShift, 'E'}, {&kWithEmoji}, true},
        {{kCtrl | kAlt, '2'}, {&kFrench}, true},  // a dead key starts a character
        {{kCtrl | kAlt, '7'}, {&kFrench}, true},
        {{kCtrl | kAlt, '2'}, {&kUnitedStates}, false},
        {{kShift, 'A'}, {&kUnitedStates}, true},
        {{kShift, '1'}, {&kUnitedStates}, true},
        {{kCtrl, kSpace}, {&kUnitedStates}, true},
        // Control characters are commands to a program, not text.
        {{kCtrl, 'A'}, {&kUnitedStates}, false},
        {{kCtrl | kShift, '2'}, {&kUnitedStates}, false},
        {{kShift, kEnter}, {&kUnitedStates}, false},
        // Alt without Ctrl is a menu's key, whatever the layout gives for it.
        {{kAlt, 'A'}, {&kUnitedStates}, false},
        {{kAlt | kShift, 'A'}, {&kUnitedStates}, false},
        // Nobody types with Win held.
        {{kWin | kShift, 'A'}, {&kUnitedStates}, false},
        {{kCtrl | kAlt | kShift | kWin, 'S'}, {&kPolishProgrammers}, false},
        {{kCtrl | kAlt, kF7}, {&kUnitedStates, &kPolishProgrammers, &kGerman}, false},
        {{kShift, 'A'}, {}, false},  // no layout at all
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shortcut_types_character(c.shortcut, c.layouts.size(), translator(c.layouts)),
                  c.types_character)
            << shortcut_text(c.shortcut) << " on " << c.layouts.size() << " layouts";
    }
}

using Status = ShortcutState::Status;

// One settling of the shortcuts: what is asked for, what the layouts type, what other programs
// hold, and what became of each before (nothing at start; after a change of the layouts, the
// states of the last settling).
struct Settling {
    const char* what;
    std::vector<std::optional<Shortcut>> wanted;
    std::vector<Shortcut> typing;  // what a layout types a character with
    std::vector<Shortcut> held;    // by other programs
    std::vector<Status> before;
    std::vector<Status> expected;
    std::vector<std::size_t> asked;  // of the system, by index
};

void check_settling(const Settling& c) {
    std::vector<ShortcutState> before;
    for (std::size_t i = 0; i < c.before.size(); ++i) {
        before.push_back(ShortcutState{c.before[i], c.wanted.at(i).value_or(Shortcut{})});
    }
    std::vector<std::size_t> asked;
    const std::vector<ShortcutState> states = settle_shortcuts(
        c.wanted,
        [&c](const Shortcut& shortcut) {
            return std::find(c.typing.begin(), c.typing.end(), shortcut) != c.typing.end();
        },
        [&c, &asked](std::size_t index, const Shortcut& shortcut) {
            asked.push_back(index);
            EXPECT_EQ(c.wanted.at(index), shortcut) << c.what;
            return std::find(c.held.begin(), c.held.end(), shortcut) == c.held.end();
        },
        before);
    ASSERT_EQ(states.size(), c.wanted.size()) << c.what;
    for (std::size_t i = 0; i < states.size(); ++i) {
        EXPECT_EQ(states[i].status, c.expected[i]) << c.what << ", shortcut " << i;
        if (c.wanted[i]) {
            EXPECT_EQ(states[i].shortcut, *c.wanted[i]) << c.what;
        }
    }
    EXPECT_EQ(asked, c.asked) << c.what;
}

const Shortcut kG{kCtrl | kAlt | kShift, 'G'};
const Shortcut kS{kCtrl | kAlt | kShift, 'S'};
const Shortcut kD{kCtrl | kAlt | kShift, 'D'};

TEST(SettleShortcuts, EachGetsItsKeysUnlessTypedTakenOrRepeated) {
    const Settling cases[] = {
        {"all free",
         {kG, kS, kD},
         {},
         {},
         {},
         {Status::working, Status::working, Status::working},
         {0, 1, 2}},
        {"one types a character",
         {kG, kS, kD},
         {kS},
         {},
         {},
         {Status::working, Status::types_character, Status::working},
         {0, 2}},
        {"one held elsewhere",
         {kG, kS, kD},
         {},
         {kS},
         {},
         {Status::working, Status::taken, Status::working},
         {0, 1, 2}},
        {"one turned off", {std::nullopt, kS}, {}, {}, {}, {Status::off, Status::working}, {1}},
        {"the same keys twice",
         {kG, kS, kG},
         {},
         {},
         {},
         {Status::working, Status::working, Status::repeated},
         {0, 1}},
        // The first could not have them: the second asks for itself (and fares the same).
        {"the same keys twice, held elsewhere",
         {kG, kG},
         {},
         {kG},
         {},
         {Status::taken, Status::taken},
         {0, 1}},
        {"the same typing keys twice",
         {kS, kS},
         {kS},
         {},
         {},
         {Status::types_character, Status::types_character},
         {}},
        {"typing and held elsewhere", {kS}, {kS}, {kS}, {}, {Status::types_character}, {}},
        {"none", {}, {}, {}, {}, {}, {}},
    };
    for (const Settling& c : cases) check_settling(c);
}

// After a keyboard layout was added or removed: what still works is kept as it is (never asked
// for again, so never let go for a moment), what a layout now types with is given up, and what
// could not be had is asked for again.
TEST(SettleShortcuts, AgainKeepsWhatStillWorksAndAsksOnlyForTheRest) {
    using enum Status;
    const Settling cases[] = {
        {"nothing changed",
         {kG, kS, kD},
         {},
         {},
         {working, working, working},
         {working, working, working},
         {}},
        {"a layout added that types one",
         {kG, kS, kD},
         {kS},
         {},
         {working, working, working},
         {working, types_character, working},
         {}},
        {"the layout that typed one removed",
         {kG, kS, kD},
         {},
         {},
         {working, types_character, working},
         {working, working, working},
         {1}},
        {"the layout removed, the keys held elsewhere meanwhile",
         {kG, kS, kD},
         {},
         {kS},
         {working, types_character, working},
         {working, taken, working},
         {1}},
        {"held elsewhere before, free now",
         {kG, kS},
         {},
         {},
         {working, taken},
         {working, working},
         {1}},
        {"the same keys twice stay with the first",
         {kG, kS, kG},
         {},
         {},
         {working, working, repeated},
         {working, working, repeated},
         {}},
        {"the same keys twice, now typed by a layout",
         {kG, kG},
         {kG},
         {},
         {working, repeated},
         {types_character, types_character},
         {}},
        {"turned off stays off", {std::nullopt, kS}, {}, {}, {off, working}, {off, working}, {}},
    };
    for (const Settling& c : cases) check_settling(c);
}

}  // namespace
}  // namespace tavrix
