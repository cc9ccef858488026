// Reading numbers from text, and writing one real value through a bounded conversion.
#include "number_text.h"

#if !defined(_WIN32)
#include <langinfo.h>
#endif

#include <algorithm>
#include <cfenv>
#include <charconv>
#include <climits>
#include <cmath>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// <charconv> reads and writes numbers as the C library does in the "C" locale, rounding to
// nearest. Where the C library would do the same here, its far quicker routines give the very
// same values and texts; elsewhere the C library itself is asked.
bool CharconvAgrees() {
    if (std::fegetround() != FE_TONEAREST) return false;
#if defined(_WIN32)
    const char* point = std::localeconv()->decimal_point;  // standard C
#else
    const char* point = nl_langinfo(RADIXCHAR);  // the same, without localeconv's copying of every field
#endif
    return point[0] == '.' && point[1] == '\0';
}

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// The most that a double's text adds to its precision: a sign, the 309 integer digits of the
// largest double, a decimal point, and room to spare. An exponent form adds less.
constexpr int NUMBER_OVERHEAD = 320;

// printf of the one conversion that AppendConversion built: its width ("*") only when it has one.
int Print(char* buffer, std::size_t size, const char* format, int width, int precision, bool longDouble,
          double value) {
    if (longDouble) {
        const auto wide = static_cast<long double>(value);
        return width > 0 ? std::snprintf(buffer, size, format, width, precision, wide)
                         : std::snprintf(buffer, size, format, precision, wide);
    }
    return width > 0 ? std::snprintf(buffer, size, format, width, precision, value)
                     : std::snprintf(buffer, size, format, precision, value);
}

// Whether <charconv> writes this conversion as printf does: no flags, no width, a double and a
// lower-case letter.
bool CharconvWrites(const RealConversion& conversion, std::chars_format& form) {
    if (conversion.leftAlign || conversion.forceSign || conversion.spaceSign || conversion.alternate ||
        conversion.zeroPad || conversion.width > 0 || conversion.longDouble)
        return false;
    switch (conversion.letter) {
        case 'f': form = std::chars_format::fixed; return CharconvAgrees();
        case 'e': form = std::chars_format::scientific; return CharconvAgrees();
        case 'g': form = std::chars_format::general; return CharconvAgrees();
    }
    return false;
}

bool ReadFlag(char ch, RealConversion& conversion) {
    switch (ch) {
        case '-': conversion.leftAlign = true; return true;
        case '+': conversion.forceSign = true; return true;
        case ' ': conversion.spaceSign = true; return true;
        case '#': conversion.alternate = true; return true;
        case '0': conversion.zeroPad = true; return true;
    }
    return false;
}

bool IsRealLetter(char ch) { return ch == 'e' || ch == 'E' || ch == 'f' || ch == 'g' || ch == 'G'; }

// Digits at `at`, read on; a count beyond the int range saturates to INT_MAX.
int ReadCount(std::string_view text, std::size_t& at) {
    int count = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        const int digit = text[at] - '0';
        count = count > (INT_MAX - digit) / 10 ? INT_MAX : count * 10 + digit;
    }
    return count;
}

// The conversion whose text follows a "%" at `at`; where it ends, or npos when the text there is
// not a real conversion.
std::size_t ReadConversion(std::string_view format, std::size_t at, RealConversion& conversion) {
    while (at < format.size() && ReadFlag(format[at], conversion)) ++at;
    conversion.width = ReadCount(format, at);
    if (at < format.size() && format[at] == '.') conversion.precision = ReadCount(format, ++at);
    if (at < format.size() && (format[at] == 'l' || format[at] == 'L'))
        conversion.longDouble = format[at++] == 'L';
    if (at >= format.size() || !IsRealLetter(format[at])) return std::string_view::npos;
    conversion.letter = format[at];
    return at + 1;
}

// Literal text of a usable format, each doubled percent sign written as one.
void AppendLiteral(std::string& out, std::string_view text) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        out += text[at];
        if (text[at] == '%') ++at;
    }
}

// printf of the conversion, bounded as AppendConversion bounds it. Width and precision reach
// printf as arguments ("*"), so the format is always one that we built.
int PrintConversion(char* buffer, std::size_t size, const RealConversion& conversion, int width,
                    int precision, double value) {
    char format[16];
    char* end = format;
    *end++ = '%';
    if (conversion.leftAlign) *end++ = '-';
    if (conversion.forceSign) *end++ = '+';
    if (conversion.spaceSign) *end++ = ' ';
    if (conversion.alternate) *end++ = '#';
    if (conversion.zeroPad) *end++ = '0';
    if (width > 0) *end++ = '*';
    *end++ = '.';
    *end++ = '*';
    if (conversion.longDouble) *end++ = 'L';
    *end++ = IsRealLetter(conversion.letter) ? conversion.letter : 'g';
    *end = '\0';

    return Print(buffer, size, format, width, precision, conversion.longDouble, value);
}

}  // namespace

double ReadReal(LPCSTR text) {
    if (!text) return 0.0;
    // A plain decimal number, the usual text, is read by from_chars; it takes no white space, no
    // "+" and no hexadecimal prefix, so those and what lies beyond the double range are left to
    // strtod. strtod reads what atof reads, but its result is defined also for text beyond the
    // double range (HUGE_VAL or a value near zero).
    const char* digits = text + (text[0] == '-');
    const bool plain = IsDigit(digits[0]) ? !(digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
                                          : digits[0] == '.' && IsDigit(digits[1]);
    if (plain && CharconvAgrees()) {
        double value = 0.0;
        const auto [end, error] = std::from_chars(text, text + std::strlen(text), value);
        if (error == std::errc{} && end != text) return value;
    }
    return std::strtod(text, nullptr);
}

int ReadInteger(LPCSTR text) {
    if (!text) return 0;
    // strtoll saturates at the long long range, which holds every int, so the clamp below gives
    // INT_MIN or INT_MAX for any text beyond the int range.
    const long long value = std::strtoll(text, nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

void AppendConversion(std::string& out, const RealConversion& conversion, double value) {
    // The bound on the text of a value. A width above MAX_TEXT_LENGTH is taken as that length, and
    // a precision as that length less the longest number it can follow, so one value's text never
    // exceeds MAX_TEXT_LENGTH bytes however large a decimals count, width or precision is: it is
    // made quickly and in bounded memory. Digits cut off this way are zeros for any double (its
    // exact decimal expansion ends within 1074 places), so only a run of trailing zeros or of
    // padding is shorter than asked.
    const int width = std::min(conversion.width, MAX_TEXT_LENGTH);
    const int precision = std::min(conversion.precision, MAX_TEXT_LENGTH - NUMBER_OVERHEAD);

    // The text's size is known before it is made: at most the width, or the precision (six when
    // none is given) and the longest number it can follow. So it is written once, in place.
    const int most = std::max(width, std::max(precision, 6) + NUMBER_OVERHEAD);
    char small[512];
    const bool fits = most < static_cast<int>(sizeof small);
    const std::size_t start = out.size();
    if (!fits) out.resize(start + static_cast<std::size_t>(most) + 1);
    char* const buffer = fits ? small : out.data() + start;
    const std::size_t size = fits ? sizeof small : static_cast<std::size_t>(most) + 1;

    int length = 0;
    std::chars_format form;
    // Infinities and NaNs are spelt by the C library alone: runtimes differ there ("-nan" for a
    // NaN with its sign bit, or "nan"), and <charconv> follows none of them in particular.
    if (std::isfinite(value) && CharconvWrites(conversion, form)) {
        const auto written = std::to_chars(buffer, buffer + size, value, form, precision < 0 ? 6 : precision);
        length = written.ec == std::errc{} ? static_cast<int>(written.ptr - buffer) : 0;
    } else {
        length = PrintConversion(buffer, size, conversion, width, precision, value);
    }
    length = std::clamp(length, 0, most);
    if (fits)
        out.append(small, static_cast<std::size_t>(length));
    else
        out.resize(start + static_cast<std::size_t>(length));
}

BOOL FormatWithPrintFormat(std::string_view format, double value, std::string& out) {
    // Read as printf reads it, left to right: "%%" is one percent sign; every other "%" must begin
    // the one real conversion.
    RealConversion conversion;
    std::size_t conversionStart = std::string_view::npos;
    std::size_t conversionEnd = std::string_view::npos;
    for (std::size_t at = 0; at < format.size();) {
        if (format[at] != '%') {
            ++at;
        } else if (at + 1 < format.size() && format[at + 1] == '%') {
            at += 2;
        } else {
            if (conversionStart != std::string_view::npos) return FALSE;  // a second conversion
            conversionStart = at;
            conversionEnd = ReadConversion(format, at + 1, conversion);
            if (conversionEnd == std::string_view::npos) return FALSE;
            at = conversionEnd;
        }
    }
    out.clear();
    AppendLiteral(out, format.substr(0, conversionStart));
    if (conversionStart != std::string_view::npos) {
        AppendConversion(out, conversion, value);
        AppendLiteral(out, format.substr(conversionEnd));
    }
    // The text goes into an edit that takes no more: a longer one is not shown whole, so the
    // format is not usable for this value.
    return out.size() <= static_cast<std::size_t>(MAX_TEXT_LENGTH) ? TRUE : FALSE;
}
