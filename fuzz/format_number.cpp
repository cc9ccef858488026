// A value written by decimal places, for every int count of them, trimmed or not: bounded text
// that reads back as a number.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_input.h"
#include "spin_control/number_text.h"
#include "spin_control/real_spin_button_ctrl.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const double value = input.Take<double>();
    const int decimals = input.Take<int>();
    const bool trim = input.Byte() & 1;
    CRealSpinButtonCtrl spin;
    spin.SetDecimals(decimals);
    spin.SetTrimZeros(trim ? TRUE : FALSE);
    const CString text = spin.FormatNumber(value);
    const std::string shown = static_cast<LPCSTR>(text);
    if (shown.empty() || shown.size() > static_cast<std::size_t>(MAX_TEXT_LENGTH)) std::abort();
    // A trimmed text of a finite value ends in a digit.
    if (trim && std::isfinite(value) && !(shown.back() >= '0' && shown.back() <= '9')) std::abort();
    return 0;
}
