// The value's text: decimal places with trimming, the probe for the exponent form, and print formats.
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <string>

#include "spin_fixture.h"
#include "spin_control/number_text.h"

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();

TEST(FormatNumber, DecimalsTrimmingAndTheProbe) {
    struct Case {
        double value;
        int decimals;
        BOOL trim;
        const char* text;
    };
    const Case cases[] = {
        // -1: the general form, never trimmed.
        {0.5, -1, TRUE, "0.5"},
        {100.0, -1, TRUE, "100"},
        {1234567.0, -1, FALSE, "1.23457e+06"},
        {0.5, 3, FALSE, "0.500"},
        {0.55, 3, FALSE, "0.550"},
        {0.5, 3, TRUE, "0.5"},
        // Zeros go, then the point; the run ends at the point, so a whole number keeps its own.
        {2.0, 2, TRUE, "2"},
        {10.5, 2, TRUE, "10.5"},
        {100.0, 2, TRUE, "100"},
        {100.0, 0, TRUE, "100"},
        {0.0001, 2, TRUE, "0"},
        {-0.001, 2, FALSE, "-0.00"},
        {-0.001, 2, TRUE, "-0"},
        // The probe's six significant digits choose the form, not the decimals asked for.
        {123456.7, 2, FALSE, "123456.70"},
        {123456.7, 2, TRUE, "123456.7"},
        {999999.7, 2, FALSE, "1.00e+06"},
        {999999.7, 2, TRUE, "1e+06"},
        {999999.4, 2, FALSE, "999999.40"},
        {1234567.0, 2, FALSE, "1.23e+06"},
        {1e6, 2, TRUE, "1e+06"},
        {0.00001, 2, FALSE, "1.00e-05"},
        {0.00001, 2, TRUE, "1e-05"},
        {1234567.0, 0, TRUE, "1e+06"},  // no point in the mantissa: nothing trimmed
        {1500.0, 1, TRUE, "1500"},
        // Another negative count is not -1: it takes printf's default precision.
        {0.5, -2, FALSE, "0.500000"},
        {0.5, INT_MIN, TRUE, "0.5"},
        {INF, 2, TRUE, "inf"},
        {-INF, 2, FALSE, "-inf"},
        {std::nan(""), 3, TRUE, "nan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " with " << c.decimals << " decimals, trim " << c.trim);
        CRealSpinButtonCtrl spin;
        spin.SetDecimals(c.decimals);
        spin.SetTrimZeros(c.trim);
        EXPECT_STREQ(spin.FormatNumber(c.value), c.text);
    }
}

// The form follows the general form's own text, also where six significant digits round a value
// across 1e-4 or 1e6.
TEST(FormatNumber, FormIsTheGeneralFormsAtItsBoundaries) {
    CRealSpinButtonCtrl spin;
    spin.SetDecimals(1);
    for (double edge : {1e-4, 0.99999949999999e-4, 0.9999995e-4, 999999.0, 999999.4999999, 999999.5, 1e6}) {
        for (double sign : {1.0, -1.0}) {
            double value = sign * edge;
            for (int i = 0; i < 40; ++i) value = std::nextafter(value, 0.0);
            for (int i = 0; i < 80; ++i, value = std::nextafter(value, sign * INF)) {
                char general[64];
                std::snprintf(general, sizeof general, "%g", value);
                const bool exponent = std::strchr(general, 'e') != nullptr;
                EXPECT_EQ(spin.FormatNumber(value).Find('e') >= 0, exponent) << general;
            }
        }
    }
}

TEST(FormatNumber, HugeDecimalCountsStayWithinTheTextLimit) {
    CRealSpinButtonCtrl spin;
    spin.SetDecimals(INT_MAX);
    spin.SetTrimZeros(FALSE);
    const CString fixed = spin.FormatNumber(0.5);
    EXPECT_LE(fixed.GetLength(), MAX_TEXT_LENGTH);
    EXPECT_EQ(fixed.Left(8), "0.500000");
    const CString exponent = spin.FormatNumber(-1.5e300);
    EXPECT_LE(exponent.GetLength(), MAX_TEXT_LENGTH);
    EXPECT_EQ(exponent.Right(5), "e+300");  // the exponent survives the bound
    EXPECT_DOUBLE_EQ(ReadReal(exponent), -1.5e300);

    spin.SetTrimZeros(TRUE);
    EXPECT_STREQ(spin.FormatNumber(0.5), "0.5");
    EXPECT_STREQ(spin.FormatNumber(1e6), "1e+06");
    // Every digit of the smallest double is kept: only zeros lie beyond the bound.
    EXPECT_EQ(ReadReal(spin.FormatNumber(5e-324)), 5e-324);
}

class PrintFormat : public SpinStage {};

TEST_F(PrintFormat, UsableFormatsWriteTheValueUnusableOnesFallBack) {
    struct Case {
        const char* format;
        double value;
        const char* text;
    };
    // With 2 decimals and trimming, the fallback writes 0.5 as "0.5" and 2 as "2".
    const Case cases[] = {
        {"%e", 0.5, "5.000000e-01"},
        {"%.2f%%", 0.5, "0.50%"},
        {"%%%.1f", 0.5, "%0.5"},
        {"Value: %.3f units", 0.5, "Value: 0.500 units"},
        {"%Lf", 0.5, "0.500000"},
        {"%lf", 0.5, "0.500000"},
        {"%+08.3f", 0.5, "+000.500"},
        {"%-7.2f|", 0.5, "0.50   |"},
        {"% .1E", 0.5, " 5.0E-01"},
        {"%#.0f", 2.0, "2."},
        {"%.f", 2.5, "2"},
        {"%G", 1e-10, "1E-10"},
        {"%10.3Le", -0.5, "-5.000e-01"},
        {"%%", 0.5, "%"},  // usable, no conversion: the text whatever the value
        {"100%% sure", 0.5, "100% sure"},
        // Unusable: the value is written as though no format were set.
        {"", 0.5, "0.5"},
        {"%", 0.5, "0.5"},
        {"abc%", 2.0, "2"},
        {"%s", 0.5, "0.5"},
        {"%d", 0.5, "0.5"},
        {"%F", 0.5, "0.5"},
        {"%a", 0.5, "0.5"},
        {"%*f", 0.5, "0.5"},
        {"%.*f", 0.5, "0.5"},
        {"%llf", 0.5, "0.5"},
        {"%hf", 0.5, "0.5"},
        {"%lLf", 0.5, "0.5"},
        {"%5%", 0.5, "0.5"},
        {"%f %f", 0.5, "0.5"},
        {"%f%%%e", 0.5, "0.5"},
        {"%-%f", 0.5, "0.5"},
    };
    Make(Getting::Attach);
    spin.SetDecimals(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        spin.SetPrintFormat(c.format);
        spin.SetValue(c.value);
        EXPECT_STREQ(BuddyText(), c.text);
    }
    spin.SetPrintFormat(nullptr);
    spin.SetValue(0.25);
    EXPECT_STREQ(BuddyText(), "0.25");
}

TEST_F(PrintFormat, HugeWidthsAndPrecisionsStayWithinTheTextLimit) {
    Make(Getting::Attach);
    struct Case {
        const char* format;
        const char* starts;
        const char* ends;
    };
    const Case cases[] = {
        {"%.999999999f", "0.500000", "0"},
        {"%.99999999999e|", "5.000000", "0e-01|"},
        {"%99999999999f", "      ", "0.500000"},
        {"%-2147483648.2147483648G", "0.5", " "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        spin.SetPrintFormat(c.format);
        spin.SetValue(0.5);
        const CString text = BuddyText();
        EXPECT_LE(text.GetLength(), MAX_TEXT_LENGTH);
        EXPECT_GT(text.GetLength(), 1000);
        EXPECT_EQ(text.Left(static_cast<int>(std::strlen(c.starts))), c.starts);
        EXPECT_EQ(text.Right(static_cast<int>(std::strlen(c.ends))), c.ends);
    }
    // Literal text and the value together beyond what the edit takes: the format does not fit,
    // and the value is written as though none were set.
    for (const std::string& format :
         {std::string("%30000f|"), std::string(29999, 'x') + "%f", "%.3f" + std::string(29996, '\xFF')}) {
        SCOPED_TRACE(format.substr(0, 12));
        spin.SetPrintFormat(format.c_str());
        spin.SetValue(0.5);
        EXPECT_STREQ(BuddyText(), "0.5");
    }
}

TEST(ReadNumbers, AsTheCLibraryReadsThem) {
    struct Case {
        const char* text;
        double real;
        int integer;
    };
    const Case cases[] = {
        {" 42.5abc", 42.5, 42},
        {"\t-7x", -7.0, -7},
        {"", 0.0, 0},
        {"abc", 0.0, 0},
        {"$5", 0.0, 0},
        {"+3e2", 300.0, 3},
        {"0x1p3", 8.0, 0},
        {"-inf", -INF, 0},
        {"1e999", INF, 1},
        {"2147483647", 2147483647.0, INT_MAX},
        {"2147483648", 2147483648.0, INT_MAX},
        {"-2147483649", -2147483649.0, INT_MIN},
        {"99999999999999999999999", 1e23, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadReal(c.text), c.real);
        EXPECT_EQ(ReadInteger(c.text), c.integer);
    }
    EXPECT_TRUE(std::isnan(ReadReal("nan(123)")));
    EXPECT_EQ(ReadReal(nullptr), 0.0);
    EXPECT_EQ(ReadInteger(nullptr), 0);
}

}  // namespace

// Whatever a person types as a print format, and whatever the value, the text comes out whole
// and bounded: nothing typed reaches printf unchecked.
TEST_F(PrintFormat, AnyTypedFormatAndValueGiveBoundedText) {
    Make(Getting::Attach);
    std::mt19937 random(7);
    const char alphabet[] = "%%%%-+ #0123456789..lLhjzqtIeEfFgGaAsdcpnx*$'";
    const double values[] = {0.5, -0.0, 1e308, -1e-308, 5e-324, HUGE_VAL, -HUGE_VAL, NAN, 123456789.125};
    for (int round = 0; round < 4000; ++round) {
        std::string format;
        const int length = static_cast<int>(random() % 14);
        for (int i = 0; i < length; ++i) format += alphabet[random() % (sizeof alphabet - 1)];
        spin.SetPrintFormat(format.c_str());
        spin.SetDecimals(static_cast<int>(random() % 40) - 3);
        spin.SetTrimZeros(static_cast<BOOL>(random() % 2));
        spin.SetValue(values[random() % std::size(values)]);
        const CString text = BuddyText();
        ASSERT_LE(text.GetLength(), MAX_TEXT_LENGTH + length) << format;
    }
}
