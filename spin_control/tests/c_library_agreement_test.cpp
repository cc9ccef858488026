// Numbers are read and written with quicker routines where they agree with the C library: the
// values and texts must be the C library's own, for any double, precision and rounding mode.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "spin_control/number_text.h"

namespace {

std::string Printed(char letter, int precision, double value) {
    const char format[] = {'%', '.', '*', letter, '\0'};
    std::vector<char> text(static_cast<std::size_t>(precision) + 400);
    std::snprintf(text.data(), text.size(), format, precision, value);
    return text.data();
}

std::string Appended(char letter, int precision, double value) {
    RealConversion conversion;
    conversion.letter = letter;
    conversion.precision = precision;
    std::string text;
    AppendConversion(text, conversion, value);
    return text;
}

// Doubles of every magnitude (random bits), values a person types, and the special ones.
std::vector<double> SomeDoubles() {
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.5,
                                  0.55,
                                  0.05,
                                  1.0 / 3,
                                  2.5,
                                  0.125,
                                  1e-5,
                                  1e6,
                                  999999.5,
                                  5e-324,
                                  2.2250738585072014e-308,
                                  1.7976931348623157e308,
                                  -1e22,
                                  1e23,
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::nan(""),
                                  -std::nan("")};
    std::mt19937_64 random(12);
    for (int i = 0; i < 3000; ++i) {
        std::uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        values.push_back(value);
        values.push_back(static_cast<double>(random() % 2000000) / 1000.0 - 1000.0);  // three decimals
    }
    return values;
}

void ExpectTheCLibrarysTexts(const std::vector<double>& values) {
    std::mt19937 random(3);
    for (const double value : values) {
        for (const char letter : {'f', 'e', 'g'}) {
            const int precision = static_cast<int>(random() % 25) - 1;  // -1: none given
            SCOPED_TRACE(testing::Message() << std::hexfloat << value << " %." << precision << letter);
            ASSERT_EQ(Appended(letter, precision, value),
                      Printed(letter, precision < 0 ? 6 : precision, value));
        }
    }
}

TEST(CLibraryAgreement, WrittenTextsAreThoseOfPrintf) {
    ExpectTheCLibrarysTexts(SomeDoubles());
    // Exact halves round to even, as printf rounds them; long precisions write every digit.
    for (const auto& [value, precision] : {std::pair{0.125, 2},
                                           {0.375, 2},
                                           {2.5, 0},
                                           {3.5, 0},
                                           {0.55, 1000},
                                           {5e-324, 1100},
                                           {1e308, 29000},
                                           {1.0 / 3, 29000}}) {
        SCOPED_TRACE(testing::Message() << value << " %." << precision << "f");
        EXPECT_EQ(Appended('f', precision, value), Printed('f', precision, value));
    }
    // Where doubles lie a few places apart, each exact value is rounded, not its shortest text
    // (2^50 + 0.125 is "1125899906842624.1" at its shortest, "…624.12" at two places): every
    // place count at each spacing from 2^-8 to 2^10.
    for (int power = 44; power <= 62; ++power)
        for (const double fraction : {0.0, 0.1, 0.125, 0.25, 0.375, 0.5, 0.75, 0.9})
            for (int precision = 0; precision <= 18; ++precision) {
                const double value = std::ldexp(1.0, power) + fraction * std::ldexp(1.0, power - 52);
                SCOPED_TRACE(testing::Message() << std::hexfloat << value << " %." << precision << "f");
                ASSERT_EQ(Appended('f', precision, value), Printed('f', precision, value));
                ASSERT_EQ(Appended('f', precision, -value / 1024), Printed('f', precision, -value / 1024));
            }
}

TEST(CLibraryAgreement, OtherRoundingModesAreTheCLibrarys) {
    const std::vector<double> values = {0.125, 0.55, 2.5, -2.5, 1.0 / 3, -1.0 / 3, 999999.5};
    for (const int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        ASSERT_EQ(std::fesetround(mode), 0);
        ExpectTheCLibrarysTexts(values);
        for (const char* text : {"0.1", "-0.1", "1.0000000000000001", "2.2250738585072011e-308"})
            EXPECT_EQ(ReadReal(text), std::strtod(text, nullptr)) << text << " in mode " << mode;
        std::fesetround(FE_TONEAREST);
    }
}

TEST(CLibraryAgreement, ReadValuesAreThoseOfStrtod) {
    std::vector<std::string> texts = {"-.5",
                                      ".5e1",
                                      "5.",
                                      "-0",
                                      "00x1",
                                      "0x",
                                      "0x1.8p1",
                                      "-0X10",
                                      "1e",
                                      "1e+",
                                      "1.5e-3x",
                                      "12abc",
                                      "-",
                                      ".",
                                      "-.",
                                      ".e1",
                                      "1e400",
                                      "-1e400",
                                      "1e-400",
                                      "4e-320",
                                      "2.4703282292062328e-324",
                                      "179769313486231580793728971405301e276",
                                      "0.30000000000000004441",
                                      std::string(400, '9'),
                                      "0." + std::string(400, '0') + "1"};
    for (const double value : SomeDoubles()) {
        texts.push_back(Printed('g', 17, value));
        texts.push_back(Printed('f', 3, value));
        texts.push_back(Printed('e', 30, value));
    }
    for (const std::string& text : texts) {
        const double read = ReadReal(text.c_str()), expected = std::strtod(text.c_str(), nullptr);
        if (std::isnan(expected))
            EXPECT_TRUE(std::isnan(read)) << text;
        else
            EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0)
                << text << ": " << read << " not " << expected;
    }
}

}  // namespace
