// A person at the test dialog: how it opens, the arrows within and at the bounds, and the bounds,
// step and position edits, each applied at every keystroke.
#include <utility>

#include "person_at_dialog.h"

namespace {

using Seen = std::vector<std::string>;

class RangeAndPosition : public PersonAtDialog {
protected:
    Seen TypeOverWatchingMapping(UINT id, std::string_view keystrokes) {
        return TypeOver(id, keystrokes, [this] { return Mapping(); });
    }
};

TEST_F(RangeAndPosition, OpensWithTheTestSettings) {
    EXPECT_EQ(Value(), "0.500");
    EXPECT_EQ(Mapping(), "0..18@8");
    const std::pair<UINT, const char*> edits[] = {{IDC_LOWER, "0.1"},       {IDC_UPPER, "1.0"},
                                                  {IDC_STEP, "0.05"},       {IDC_POSITION, "0.5"},
                                                  {IDC_PRINT_FORMAT, "%e"}, {IDC_DECIMALS, "3"}};
    for (const auto& [id, text] : edits) EXPECT_EQ(Text(id), text) << id;
    EXPECT_FALSE(Checked(IDC_USE_FORMAT));
    EXPECT_TRUE(Checked(IDC_USE_DECIMALS));
    EXPECT_FALSE(Checked(IDC_TRIM_ZEROS));
    EXPECT_FALSE(Enabled(IDC_PRINT_FORMAT));
    EXPECT_TRUE(Enabled(IDC_DECIMALS));
    EXPECT_TRUE(Enabled(IDC_TRIM_ZEROS));
}

// The arrows stop at the bounds (no wrap style), where the up-down's own position stops too.
TEST_F(RangeAndPosition, ArrowsStepWithinTheBoundsAndStopAtThem) {
    struct Case {
        const char* clicks;
        const char* value;
        const char* mapping;
    };
    const Case cases[] = {
        {"u", "0.550", "0..18@9"},
        {"d", "0.450", "0..18@7"},
        {"uud", "0.550", "0..18@9"},
        {"uuuuuuuuuu", "1.000", "0..18@18"},
        {"uuuuuuuuuuuu", "1.000", "0..18@18"},
        {"dddddddd", "0.100", "0..18@0"},
        {"dddddddddd", "0.100", "0..18@0"},
        {"uuuuuuuuuuuud", "0.950", "0..18@17"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clicks);
        desktop.Open<CSpinTestDlg>();
        Arrows(c.clicks);
        EXPECT_EQ(Value(), c.value);
        EXPECT_EQ(Mapping(), c.mapping);
    }
}

TEST_F(RangeAndPosition, TheArrowKeysAndAHeldArrowStopAtTheUpperBound) {
    desktop.Key(VK_UP);
    EXPECT_EQ(Value(), "0.550");
    desktop.Key(VK_DOWN);
    desktop.Key(VK_DOWN);
    EXPECT_EQ(Value(), "0.450");
#ifdef _WIN32
    // Wine's up-down repeats a held arrow the way the last arrow key went (here down) until an
    // arrow is clicked; a held arrow repeats its own way, on the platform as here.
    desktop.ClickArrow(IDC_SPIN, Arrow::Up);
#endif
    desktop.Press(desktop.ArrowPoint(IDC_SPIN, Arrow::Up));
    desktop.Advance(3000);
    desktop.Release(desktop.ArrowPoint(IDC_SPIN, Arrow::Up));
    EXPECT_EQ(Value(), "1.000");
    EXPECT_EQ(Mapping(), "0..18@18");
}

// A bound's edit is applied at every keystroke, the texts that stand in it on the way included;
// one that would leave an empty range is ignored, and the edit keeps what was typed. The buddy is
// never rewritten: only the integer range and position follow.
TEST_F(RangeAndPosition, EachKeystrokeInABoundsEditIsApplied) {
    struct Case {
        UINT id;
        const char* keystrokes;
        Seen mappings;  // after each keystroke
    };
    const Case cases[] = {
        {IDC_LOWER, "2", {"0..18@8"}},                 // not below 1.0
        {IDC_LOWER, "\b2", {"0..20@10", "0..20@10"}},  // emptied: 0, then 2 is ignored
        {IDC_LOWER, "-0.5", {"0..20@10", "0..20@10", "0..20@10", "0..30@20"}},  // a lone minus is 0
        {IDC_LOWER, "1.0", {"0..18@8", "0..18@8", "0..18@8"}},  // equal to the upper bound: ignored
        {IDC_UPPER, "2", {"0..37@8"}},
        {IDC_UPPER, "0.1", {"0..18@8", "0..18@8", "0..18@8"}},  // 0, then equal to the lower bound
        {IDC_UPPER, "\b", {"0..18@8"}},
        {IDC_STEP, "0.1", {"0..18@8", "0..18@8", "0..9@4"}},
        {IDC_STEP, "\b0.0", {"0..18@8", "0..18@8", "0..18@8", "0..18@8"}},  // 0: ignored
        {IDC_STEP, "-0.05", {"0..18@8", "0..18@8", "0..18@8", "0..18@8", "0..18@8"}},
        {IDC_STEP, "nan", {"0..18@8", "0..18@8", "0..18@8"}},  // not a number: ignored as 0 is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + c.keystrokes);
        desktop.Open<CSpinTestDlg>();
        EXPECT_EQ(TypeOverWatchingMapping(c.id, c.keystrokes), c.mappings);
        std::string typed;
        for (const char* key = c.keystrokes; *key; ++key)
            if (*key != '\b') typed += *key;
        EXPECT_EQ(Text(c.id), typed);
        EXPECT_EQ(Value(), "0.500");
    }
}

// What a new bound or step means shows at the next arrow step.
TEST_F(RangeAndPosition, NewBoundsAndStepsTakeEffectAtTheNextArrow) {
    struct Case {
        UINT id;
        const char* keystrokes;
        const char* clicks;
        const char* value;
    };
    const Case cases[] = {
        {IDC_LOWER, "2", "dddddddddd", "0.100"},      // ignored: still stops at 0.1
        {IDC_LOWER, "\b2", "dddddddddddd", "0.000"},  // the emptied edit set 0
        {IDC_LOWER, "-0.5", "dddddddddddddddddddddd", "-0.500"},
        {IDC_UPPER, "2", "uuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuu", "2.000"},
        {IDC_UPPER, "0.1", "uuuuuuuuuuuu", "1.000"},
        {IDC_STEP, "0.1", "u", "0.600"},
        {IDC_STEP, "\b0.0", "u", "0.550"},
        {IDC_STEP, "-0.05", "u", "0.450"},             // the arrows step the other way
        {IDC_STEP, "-0.05", "dddddddddddd", "1.100"},  // checked only against the lower bound
        {IDC_STEP, "nan", "uu", "0.600"},              // and never the value "nan"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + c.keystrokes);
        desktop.Open<CSpinTestDlg>();
        TypeOver(c.id, c.keystrokes);
        Arrows(c.clicks);
        EXPECT_EQ(Value(), c.value);
    }
}

// The position is written as the value at every keystroke, with no range check; the up-down's
// position is held to its ends.
TEST_F(RangeAndPosition, ThePositionIsShownAtEveryKeystroke) {
    struct Case {
        const char* keystrokes;
        Seen values;
        const char* mapping;
    };
    const Case cases[] = {
        {"1.234", {"1.000", "1.000", "1.200", "1.230", "1.234"}, "0..18@18"},
        {"-3", {"0.000", "-3.000"}, "0..18@0"},
        {"\b", {"0.000"}, "0..18@0"},
        {"0.73", {"0.000", "0.000", "0.700", "0.730"}, "0..18@13"},
        {"x", {"0.000"}, "0..18@0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keystrokes);
        desktop.Open<CSpinTestDlg>();
        EXPECT_EQ(TypeOver(IDC_POSITION, c.keystrokes), c.values);
        EXPECT_EQ(Mapping(), c.mapping);
    }
}

// Each arrow compares the stepped value with its own bound only, from whatever the buddy shows:
// a typed position, or text typed into the buddy itself.
TEST_F(RangeAndPosition, StepsStartFromTheShownValueAndCheckOnlyTheirOwnBound) {
    struct Case {
        UINT id;
        const char* text;
        const char* clicks;
        const char* value;
    };
    const Case cases[] = {
        {IDC_POSITION, "0.73", "u", "0.780"}, {IDC_POSITION, "5", "d", "4.950"},
        {IDC_POSITION, "5", "u", "1.000"},    {IDC_VALUE, "-3", "u", "-2.950"},
        {IDC_VALUE, "-3", "d", "0.100"},      {IDC_VALUE, "abc", "u", "0.050"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + c.clicks);
        desktop.Open<CSpinTestDlg>();
        TypeOver(c.id, c.text);
        Arrows(c.clicks);
        EXPECT_EQ(Value(), c.value);
    }
}

}  // namespace
