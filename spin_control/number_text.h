// Numbers read from text as the C library reads them, and one real value written through a
// printf-style conversion whose text has a bounded size.
#pragma once

#include <string>
#include <string_view>

#include "framework/window_api.h"

// The longest text that one conversion of a value, and a value's whole text, may produce: the
// edit control's default text limit. See AppendConversion and FormatWithPrintFormat.
constexpr int MAX_TEXT_LENGTH = 30000;

// As atof reads it (glibc's strtod: white space, sign, decimal or hexadecimal digits, "inf",
// "nan"); 0.0 when the text does not begin with a number, or is null.
double ReadReal(LPCSTR text);
// As atoi reads text within the int range; text beyond it saturates to INT_MIN or INT_MAX.
int ReadInteger(LPCSTR text);

// One conversion of a real value: "%" flags width "." precision length letter.
struct RealConversion {
    bool leftAlign = false;   // "-": padded on the right
    bool forceSign = false;   // "+": a sign also before a positive value
    bool spaceSign = false;   // " ": a space there instead
    bool alternate = false;   // "#": the decimal point always, "%g"'s trailing zeros kept
    bool zeroPad = false;     // "0": padded with zeros after the sign
    int width = 0;            // the least number of characters; 0 for none
    int precision = -1;       // negative: none given, as printf takes a negative precision argument
    bool longDouble = false;  // "L": printed as a long double, widened from the value
    char letter = 'g';        // e, E, f, g or G
};

// Appends the value's text under the conversion.
void AppendConversion(std::string& out, const RealConversion& conversion, double value);

// Writes the value through a print format, if the format is usable: every "%" either doubles a
// percent sign or begins a real conversion, and there is at most one conversion. The format
// itself never reaches printf; only the one conversion does, rebuilt. FALSE when not usable, or
// when the whole text would be longer than MAX_TEXT_LENGTH.
BOOL FormatWithPrintFormat(std::string_view format, double value, std::string& out);
