// Arrow steps through the up-down control's own UDN_DELTAPOS: the stepped value, the tolerance at
// the bounds, clamping and wrapping, and the order in which the control and its parent hear of it.
#include <cmath>
#include <limits>

#include "spin_fixture.h"

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();

class ArrowStep : public SpinStage {
protected:
    // The shown value, read back exactly: "%.17g" round-trips every double.
    double Shown() const { return ReadBack(BuddyText()); }
    static double ReadBack(const CString& text) { return std::strtod(text, nullptr); }
};

TEST_F(ArrowStep, SteppedValueClampsOrWrapsAtItsOwnBound) {
    struct Case {
        double lower, upper, step;
        const char* shown;  // the buddy's text before the step
        int delta;
        double clamped;  // without UDS_WRAP
        double wrapped;  // with it
    };
    const Case cases[] = {
        {0.1, 1.0, 0.05, "0.500", 1, 0.55, 0.55},
        {0.1, 1.0, 0.05, "0.5", 5, 0.75, 0.75},
        {0, 1, 0.1, "0.3", 3, 0.6000000000000001, 0.6000000000000001},  // 0.6 with a fused multiply-add
        {0.1, 1.0, 0.05, "1.000", 1, 1.0, 0.1},
        {0.1, 1.0, 0.05, "0.100", -1, 0.1, 1.0},
        {0.1, 1.0, 0.05, "0.8", 5, 1.0, 0.1},  // the overshoot of 1.05 is dropped
        {0.1, 1.0, 0.05, "0.73", 1, 0.73 + 0.05, 0.73 + 0.05},
        // Each arrow looks only at its own bound.
        {0.1, 1.0, 0.05, "5", -1, 5 - 0.05, 5 - 0.05},
        {0.1, 1.0, 0.05, "5", 1, 1.0, 0.1},
        {0.1, 1.0, 0.05, "-3", 1, -3 + 0.05, -3 + 0.05},
        {0.1, 1.0, 0.05, "-3", -1, 0.1, 1.0},
        // iDelta 0 counts as up: the value stays, unless beyond the upper bound.
        {0.1, 1.0, 0.05, "5", 0, 1.0, 0.1},
        {0.1, 1.0, 0.05, "-3", 0, -3, -3},
        // Within the tolerance the sum stays as computed; beyond it, it lands on the bound.
        {0, 0.3, 0.1, "0.2", 1, 0.2 + 0.1, 0.2 + 0.1},
        {0, 0.3, 0.1, "0.3", 1, 0.3, 0},
        {-1, 0, 1e-9, "0", 1, 1e-9, 1e-9},  // an overshoot equal to the tolerance's floor
        {-1, 0, 2e-9, "0", 1, 0, -1},
        {0, 1e12, 1000, "1e12", 1, 1e12 + 1000, 1e12 + 1000},  // the tolerance grows with the value
        {0, 1e12, 1000.5, "1e12", 1, 1e12, 0},
        {-2e12, -1e12, 1000, "-1e12", 1, -1e12, -2e12},  // taken from -999,999,999,000: under 1000
        // A negative step: up lowers the value and down raises it, each checked against its own bound.
        {0, 1, -0.1, "0.05", 1, 0.05 - 0.1, 0.05 - 0.1},
        {0, 1, -0.1, "0.95", -1, 0.95 + 0.1, 0.95 + 0.1},
        // A step of 0, and equal bounds.
        {0, 1, 0, "5", 1, 1, 0},
        {0, 1, 0, "5", -1, 5, 5},
        {1, 1, 0.5, "1", 1, 1, 1},
        {1, 1, 0.5, "1", -1, 1, 1},
        {0, 100, 1, "", 1, 1, 1},  // an empty buddy reads as 0
        {0, 1, INF, "0.5", 1, INF, INF},
        {0, 1, INF, "0.5", -1, 0, 1},
    };
    Make(Getting::Attach);
    spin.SetPrintFormat("%.17g");
    const DWORD style = spin.GetStyle();
    for (const bool wrap : {false, true}) {
        ::SetWindowLong(spin, GWL_STYLE, static_cast<LONG>(wrap ? style | UDS_WRAP : style));
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << (wrap ? "wrap, " : "") << c.lower << " to " << c.upper << " by " << c.step
                         << ", from \"" << c.shown << "\" by " << c.delta);
            spin.SetRangeAndStep(c.lower, c.upper, c.step);
            Type(c.shown);
            UpDownStep(spin, c.delta);
            EXPECT_EQ(Shown(), wrap ? c.wrapped : c.clamped) << BuddyText();
        }
    }
}

TEST_F(ArrowStep, StartsFromTheShownTextNotTheValueSet) {
    Make(Getting::Attach);
    spin.SetRangeAndStep(0, 1, 0.05);
    spin.SetDecimals(1);
    spin.SetValue(0.56);
    EXPECT_STREQ(BuddyText(), "0.6");
    UpDownStep(spin, 1);
    EXPECT_STREQ(BuddyText(), "0.7");  // 0.65, not 0.61
}

TEST_F(ArrowStep, ControlStepsFirstThenTheParentHearsThenThePositionMoves) {
    Make(Getting::Attach);
    spin.SetRangeAndStep(0.1, 1.0, 0.05);
    spin.SetDecimals(3);
    spin.SetTrimZeros(FALSE);
    spin.SetValue(0.5);
    ASSERT_EQ(Position(), 8);
    UpDownStep(spin, 1);
    EXPECT_SEQUENCE(recorder,
                    {Sent(parent, WM_NOTIFY)
                         .WParam(ID_SPIN)
                         .Code(UDN_DELTAPOS)
                         .State("delta 1, buddy 0.550, position 8")},
                    recorder.Of({WM_NOTIFY}));
    EXPECT_EQ(Position(), 9);
}

TEST_F(ArrowStep, WithoutABuddyTheStepStillGoesAhead) {
    Make(Getting::Attach, 0, "", false);
    spin.SetValue(3);
    UpDownStep(spin, 1);
    EXPECT_EQ(Steps().size(), 1u);
    EXPECT_EQ(Position(), 4);
    EXPECT_STREQ(BuddyText(), "");
}

}  // namespace
