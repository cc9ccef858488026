// A print format and a value: usable formats write what printf would, in bounded text; any
// other is refused without reaching printf.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_input.h"
#include "spin_control/number_text.h"

namespace {

// Whether printf itself may be asked for the same: one double, and counts small enough that
// no bound applies.
bool PrintfComparable(const std::string& format) {
    if (format.size() > 64 || format.find('\0') != std::string::npos || format.find('L') != std::string::npos)
        return false;
    int digits = 0;
    for (char ch : format) {
        digits = (ch >= '0' && ch <= '9') ? digits + 1 : 0;
        if (digits > 3) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const double value = input.Take<double>();
    const std::string format = input.Rest();
    std::string out;
    if (!FormatWithPrintFormat(format, value, out)) return 0;
    if (out.size() > static_cast<std::size_t>(MAX_TEXT_LENGTH)) std::abort();
    if (PrintfComparable(format)) {
        char expected[4096];
        const int length = std::snprintf(expected, sizeof expected, format.c_str(), value);
        if (length < 0 || out != std::string(expected, static_cast<std::size_t>(length))) std::abort();
    }
    return 0;
}
