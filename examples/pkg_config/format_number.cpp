// The control's number formatting from a build without CMake:
//   g++ format_number.cpp $(pkg-config --cflags --libs velmorin) -o format_number
#include <cstdio>

#include "spin_control/real_spin_button_ctrl.h"

int main() {
    CRealSpinButtonCtrl spin;
    spin.SetDecimals(2);
    spin.SetTrimZeros(FALSE);
    std::puts(spin.FormatNumber(2.5));  // 2.50
    return 0;
}
