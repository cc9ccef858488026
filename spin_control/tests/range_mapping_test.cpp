// The real range and step onto the up-down's integer range and position, reading the value back,
// and the two ways of getting a window.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "spin_fixture.h"
#include "window_system/range_value.h"

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
const double NaN = std::nan("");
constexpr int NOT_SENT = -1;

class RangeMapping : public SpinStage {
protected:
    void SetUp() override {
        SpinStage::SetUp();
        Make(Getting::Attach);
        spin.SetDecimals(3);
        spin.SetTrimZeros(FALSE);
    }
    // The position last sent: the low word only, the high word 0.
    int SentPosition() const {
        const std::optional<HeardMessage> setPos = LastToSpin(UDM_SETPOS);
        if (!setPos) return NOT_SENT;
        EXPECT_EQ(setPos->wParam, 0u);
        EXPECT_EQ(HIWORD(static_cast<std::uintptr_t>(setPos->lParam)), 0);
        return LOWORD(static_cast<std::uintptr_t>(setPos->lParam));
    }
    int SentRange() const {
        const std::optional<HeardMessage> setRange = LastToSpin(UDM_SETRANGE32);
        if (!setRange) return NOT_SENT;
        EXPECT_EQ(setRange->wParam, 0u);
        return static_cast<int>(setRange->lParam);
    }
};

TEST_F(RangeMapping, RangeAndValueGiveTheIntegerRangeAndPosition) {
    struct Case {
        double lower, upper, step, value;
        int range;     // n, sent by SetRangeAndStep
        int position;  // sent by SetValue, or NOT_SENT
    };
    const Case cases[] = {
        {0.1, 1.0, 0.05, 0.5, 18, 8},
        {0.1, 1.0, 0.05, 0.5249, 18, 8},  // 8.998: truncated, whatever the text shows
        {0, 100, 1, 42.5, 100, 43},       // halves round up
        {0, 100, 1, 42.4, 100, 42},
        {0, 100, 1, -5, 100, 0},
        {0, 100, 1, 150, 100, 100},
        {0, 100, 1, 100, 100, 100},
        {0, 100, 1, NaN, 100, 0},
        {0, 1e6, 1, 500000, 32767, 16384},  // capped at 32767
        {0, 32767, 1, 1, 32767, 1},
        {0, 0.9, 1, 0.9, 0, 0},
        {0, 10, -0.5, 5, 20, 10},           // a negative step counts by its size
        {0, 1, 5e-324, 0.5, 32767, 16384},  // an infinite quotient
        {1, 1, 0.5, 1, 0, NOT_SENT},        // equal bounds: the range, but no position
        {NaN, 1, 1, 0.5, 0, NOT_SENT},
        {10, 0, 1, 5, 10, 0},  // reversed: below the lower bound
        {10, 0, 1, 12, 10, 10},
        {10, 0, 1, 10, 10, 10},
        {0, INF, 1, 5, 32767, 0},  // an infinite bound: every value inside sits at 0
        {-INF, 0, 1, -5, 32767, 0},
        {0, INF, INF, 5, 0, 0},               // an infinite range over an infinite step
        {-1e308, 1e308, 1e306, 0, 200, 100},  // wider than the largest double, still in proportion
        {-1e308, 1e308, 1e306, 5e307, 200, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.lower << " to " << c.upper << " by " << c.step << ", value " << c.value);
        recorder.Clear();
        spin.SetRangeAndStep(c.lower, c.upper, c.step);
        EXPECT_EQ(SentRange(), c.range);
        recorder.Clear();
        spin.SetValue(c.value);
        EXPECT_EQ(SentPosition(), c.position);
    }
}

TEST_F(RangeMapping, SetValueWritesTheTextThenMovesThePosition) {
    spin.SetRangeAndStep(0.1, 1.0, 0.05);
    const int changesBefore = BuddyChanges();
    spin.SetValue(0.5249);
    EXPECT_STREQ(BuddyText(), "0.525");
    EXPECT_EQ(BuddyChanges(), changesBefore + 1);
    EXPECT_EQ(Position(), 8);
    // The range is mapped again from the shown text, 0.525.
    spin.SetRangeAndStep(0.1, 1.0, 0.05);
    EXPECT_EQ(Position(), 9);

    spin.SetValue(7.0);  // outside the range: shown as it is
    EXPECT_STREQ(BuddyText(), "7.000");
    EXPECT_EQ(Position(), 18);
}

TEST_F(RangeMapping, NewRangeLeavesTheTextAlone) {
    Type("500");
    spin.SetRangeAndStep(0, 10, 0.5);
    EXPECT_STREQ(BuddyText(), "500");
    EXPECT_EQ(Position(), 20);
}

TEST_F(RangeMapping, StepOfZeroOrNotANumberOnlyStoresTheFields) {
    spin.SetRangeAndStep(0, 10, 1);
    spin.SetValue(4);
    for (double step : {0.0, NaN}) {
        SCOPED_TRACE(step);
        recorder.Clear();
        spin.SetRangeAndStep(-5, 5, step);
        EXPECT_TRUE(recorder.To(spin).empty());
        double lower, upper, stored;
        spin.GetRangeAndStep(lower, upper, stored);
        EXPECT_EQ(lower, -5);
        EXPECT_EQ(upper, 5);
        EXPECT_EQ(std::isnan(stored), std::isnan(step));
        EXPECT_STREQ(BuddyText(), "4.000");
        EXPECT_EQ(Position(), 4);
    }
    // The position now follows the stored bounds with the old integer range of 10.
    spin.SetValue(0);
    EXPECT_EQ(Position(), 5);
}

// What assistive technology asks of the up-down: the value as the arrows read it, the range in
// order and the step's size whichever way the range runs; a value it sets stays within the range.
TEST_F(RangeMapping, AssistiveTechnologyReadsTheRealRangeAndSetsWithinIt) {
    struct Case {
        double lower, upper, step;
        const char* typed;
        UDRANGEVALUE told;
        double asked;
        const char* written;
    };
    const Case cases[] = {
        {0.1, 1.0, 0.05, "0.5", {0.5, 0.1, 1.0, 0.05}, 0.25, "0.250"},
        {10, -10, -2, "abc", {0.0, -10, 10, 2}, 25, "10.000"},
        {0, 1, 0.1, "7", {7.0, 0, 1, 0.1}, -INF, "0.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        spin.SetRangeAndStep(c.lower, c.upper, c.step);
        Type(c.typed);
        UDRANGEVALUE told;
        ASSERT_TRUE(spin.SendMessage(UDM_GETRANGEVALUE, 0, reinterpret_cast<LPARAM>(&told)));
        EXPECT_EQ(told.value, c.told.value);
        EXPECT_EQ(told.minimum, c.told.minimum);
        EXPECT_EQ(told.maximum, c.told.maximum);
        EXPECT_EQ(told.step, c.told.step);
        EXPECT_TRUE(spin.SendMessage(UDM_SETRANGEVALUE, 0, reinterpret_cast<LPARAM>(&c.asked)));
        EXPECT_EQ(BuddyText(), c.written);
    }
    // Not a number is no value: nothing is written.
    EXPECT_FALSE(spin.SendMessage(UDM_SETRANGEVALUE, 0, reinterpret_cast<LPARAM>(&NaN)));
    EXPECT_EQ(BuddyText(), "0.000");
}

TEST_F(RangeMapping, ValueIsWhatTheBuddyShows) {
    struct Case {
        std::string text;
        double value;
    };
    const Case cases[] = {
        {"0.73", 0.73},
        {"  42.5abc", 42.5},
        {"", 0.0},
        {"abc", 0.0},
        {"$5", 0.0},
        {"0x10", 16.0},
        {"-inf", -INF},
        {"1e999", INF},
        // A short text is read in one piece, a longer one whole after asking its length: both
        // sides of where one becomes the other, and a long one.
        {std::string(60, '0') + "12", 12.0},
        {std::string(61, '0') + "12", 12.0},
        {std::string(62, '0') + "12", 12.0},
        {"7." + std::string(20000, '5'), 68.0 / 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        Type(c.text.c_str());
        EXPECT_EQ(spin.GetValue(), c.value);
    }
    Type("nan");
    EXPECT_TRUE(std::isnan(spin.GetValue()));
    // A print format that writes a word before the number makes the value read as 0.
    spin.SetPrintFormat("x = %.1f");
    spin.SetValue(3);
    EXPECT_STREQ(BuddyText(), "x = 3.0");
    EXPECT_EQ(spin.GetValue(), 0.0);
}

TEST_F(SpinStage, WithoutABuddyTheValueIsZeroAndOnlyThePositionMoves) {
    Make(Getting::Attach, 0, "", false);
    spin.SetRangeAndStep(0, 10, 1);
    EXPECT_EQ(spin.GetValue(), 0.0);
    spin.SetValue(7);
    spin.ShowValue(3);
    EXPECT_STREQ(BuddyText(), "");  // the edit is not the up-down's buddy
    EXPECT_EQ(Position(), 7);
}

// Either way of getting the window hands it the range, with the position that the buddy's
// current text gives; fields set before then are what it gets.
class GettingTheWindow : public SpinStage, public testing::WithParamInterface<Getting> {};

TEST_P(GettingTheWindow, AppliesTheRangeAndThePositionOfTheShownText) {
    struct Case {
        bool setBefore;  // SetRangeAndStep(0, 10, 0.5) before the window exists: only stored
        const char* shown;
        int upper, position;
    };
    for (const Case& c : {Case{false, "42", 100, 42}, Case{true, "2.5", 20, 5}}) {
        SCOPED_TRACE(c.shown);
        if (c.setBefore) spin.SetRangeAndStep(0, 10, 0.5);
        Make(GetParam(), 0, c.shown);
        int lower = -1, upper = -1;
        spin.GetRange32(lower, upper);
        EXPECT_EQ(lower, 0);
        EXPECT_EQ(upper, c.upper);
        EXPECT_EQ(Position(), c.position);
        EXPECT_STREQ(BuddyText(), c.shown);
        spin.DestroyWindow();
        ::DestroyWindow(buddy);
    }
}

INSTANTIATE_TEST_SUITE_P(Both, GettingTheWindow, testing::Values(Getting::Attach, Getting::Create));

// A window class whose creation fails, what reaches it heard by the recorder.
LRESULT FailingCreateProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MessageRecorder::Hear(window, message, wParam, lParam);
    if (message == WM_CREATE) return -1;
    return ::DefWindowProc(window, message, wParam, lParam);
}

TEST_F(SpinStage, FailedCreationSendsNothing) {
    WNDCLASS failing{};  // the platform's record has no defaults
    failing.lpfnWndProc = FailingCreateProc;
    failing.lpszClassName = "VelmorinFailingCreate";
    RegisterClass(&failing);
    recorder.Clear();
    EXPECT_FALSE(spin.CreateEx(0, "VelmorinFailingCreate", "", WS_CHILD, 0, 0, 16, 20, parent, ID_SPIN));
    EXPECT_FALSE(recorder.Of({WM_CREATE}).empty());
    // Neither the class's procedure nor the control's object heard an up-down message.
    for (const HeardMessage& heard : recorder.Heard())
        EXPECT_LT(heard.message, WM_USER) << "sent " << heard.message;
}

}  // namespace
