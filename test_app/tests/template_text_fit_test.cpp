// At each text scaling no text of the template is clipped: each static's and button's text fits
// in the box its control draws it in, with the fonts the dialog really gets, and in a
// terminal's character cells.
#include <gtest/gtest.h>

#include <clocale>

#include "backends/terminal/cell_device.h"
#include "controls/button_paint.h"
#include "testing/headless_desktop.h"
#include "test_app/spin_test_dlg.h"
#include "window_system/control_device.h"

namespace {

void ExpectTextsFit(HeadlessDesktop& desktop) {
    desktop.Open<CSpinTestDlg>();
    int measured = 0;
    for (HWND control = GetWindow(desktop.Dialog(), GW_CHILD); control;
         control = GetWindow(control, GW_HWNDNEXT)) {
        paint::Device& device = *MeasuringDevice(control);
        const int lineHeight = device.Metrics().height;
        char className[32] = {};
        GetClassName(control, className, sizeof className);
        const std::string text = GetWindowTextString(control);
        const std::string name(className);
        if (text.empty() || (name != "BUTTON" && name != "STATIC")) continue;
        RECT client{};
        GetClientRect(control, &client);
        paint::Rect box = ToPaintRect(client);
        if (name == "BUTTON") box = ButtonTextArea(GetWindowStyle(control), box, lineHeight);
        SCOPED_TRACE(text);
        EXPECT_LE(device.TextWidth(text), box.Width());
        EXPECT_LE(lineHeight, client.bottom - client.top);
        ++measured;
    }
    EXPECT_EQ(measured, 13);  // five labels, three group boxes, two options, the check box, OK, Cancel
}

// At the text scalings desktops offer (Xft.dpi 96, 120, 144, 192) the dialog's units grow
// with the font, and every text still fits.
TEST(TemplateTexts, FitTheirControlsAtEachTextScaling) {
    for (int dotsPerInch : {96, 120, 144, 192}) {
        SCOPED_TRACE(dotsPerInch);
        HeadlessOptions options;
        options.dotsPerInch = dotsPerInch;
        HeadlessDesktop desktop(options);
        ExpectTextsFit(desktop);
    }
}

TEST(TemplateTexts, FitTheirControlsInCharacterCells) {
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    terminal::CellGrid grid;
    grid.Resize(80, 24);
    terminal::CellDevice device(grid, terminal::Charset::Unicode);
    HeadlessDesktop desktop(&device);
    ExpectTextsFit(desktop);
}

}  // namespace
