// What the C runtime decides, not the control: the spelling of exponents, infinities and NaNs,
// and which texts read as numbers. The control writes through snprintf and reads through strtod,
// so these facts reach the buddy unchanged. They hold for glibc and for mingw-w64's C99 printf and
// strtod, which the Windows build links; the platform's runtime of the program's era (msvcrt)
// differs, and this says how, so that a change of runtime shows here first.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "spin_fixture.h"

namespace {

std::string Printed(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Two exponent digits unless more are needed: C99, and the platform's C runtime since 2015; its
// older runtime wrote three ("1.000000e+010") unless told otherwise.
TEST(RuntimeFacts, ExponentsHaveTwoDigitsUnlessMoreAreNeeded) {
    EXPECT_EQ(Printed("%e", 1e10), "1.000000e+10");
    EXPECT_EQ(Printed("%g", 1e-5), "1e-05");
    EXPECT_EQ(Printed("%g", 1e300), "1e+300");
}

// C99's spellings; the older platform runtime wrote "1.#INF" and "1.#QNAN". The sign of a NaN is
// where the two C99 runtimes part: glibc shows it, mingw-w64 does not.
TEST(RuntimeFacts, InfinitiesAndNaNsAreSpeltByTheRuntime) {
    const double infinity = std::numeric_limits<double>::infinity();
    EXPECT_EQ(Printed("%f", infinity), "inf");
    EXPECT_EQ(Printed("%.2f", -infinity), "-inf");
    EXPECT_EQ(Printed("%g", std::nan("")), "nan");
#ifdef _WIN32
    EXPECT_EQ(Printed("%g", -std::nan("")), "nan");
#else
    EXPECT_EQ(Printed("%g", -std::nan("")), "-nan");
#endif
}

// strtod reads infinities, NaNs and hexadecimal (C99, and the platform's runtime since 2015). The
// platform's older atof, still what mingw-w64's atof calls, reads none of them: the control uses
// strtod so that the buddy's text means the same everywhere.
TEST(RuntimeFacts, StrtodReadsInfinitiesNaNsAndHexadecimal) {
    EXPECT_EQ(std::strtod("inf", nullptr), std::numeric_limits<double>::infinity());
    EXPECT_EQ(std::strtod("-Infinity", nullptr), -std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(std::strtod("nan", nullptr)));
    EXPECT_EQ(std::strtod("0x10", nullptr), 16.0);
#ifdef _WIN32
    EXPECT_EQ(std::atof("inf"), 0.0);
    EXPECT_EQ(std::atof("0x10"), 0.0);
#endif
}

// The same facts as the person sees them in the buddy.
TEST_F(SpinStage, TheBuddyShowsTheRuntimesSpellings) {
    Make(Getting::Attach, 0, "inf");
    spin.SetPrintFormat("%e");
    spin.SetValue(1e10);
    EXPECT_STREQ(BuddyText(), "1.000000e+10");
    Type("-inf");
    EXPECT_EQ(spin.GetValue(), -std::numeric_limits<double>::infinity());
    Type("0x10");
    EXPECT_EQ(spin.GetValue(), 16.0);
}

}  // namespace
