// The voltage dialog without a display: one click on the up arrow steps 5 V by a quarter.
//   voltage_check [screenshot.png]   the dialog after the step, to look at
#include <cstdio>
#include <string>

#include "testing/headless_desktop.h"
#include "voltage_dlg.h"

int main(int argc, char** argv) {
    HeadlessDesktop desktop;
    desktop.Open<CVoltageDlg>();
    desktop.ClickArrow(IDC_VOLTAGE_SPIN, Arrow::Up);
    const std::string shown = desktop.WindowText(IDC_VOLTAGE);
    const bool passed = shown == "5.25 V";
    if (argc > 1) desktop.Screenshot(argv[1]);
    if (passed)
        std::printf("voltage_check: one up arrow from 5.00 V shows %s\n", shown.c_str());
    else
        std::fprintf(stderr, "voltage_check: the buddy shows \"%s\", not \"5.25 V\"\n", shown.c_str());
    return passed ? 0 : 1;
}
