// The reading of numbers: every text reads as the C library reads it, the quick path included.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "spin_control/number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);  // up to its first NUL
    const double value = ReadReal(text.c_str());
    const double expected = std::strtod(text.c_str(), nullptr);
    const bool same =
        std::isnan(expected) ? std::isnan(value) : std::memcmp(&value, &expected, sizeof value) == 0;
    if (!same) std::abort();
    const long long wide = std::strtoll(text.c_str(), nullptr, 10);
    if (ReadInteger(text.c_str()) != std::clamp<long long>(wide, INT_MIN, INT_MAX)) std::abort();
    return 0;
}
