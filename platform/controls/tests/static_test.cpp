// Static text: its mnemonic prefixes, and that it takes neither focus nor clicks.
#include "controls/static.h"

#include <gtest/gtest.h>

#include "window_system/desktop.h"
#include "window_system/win_api.h"

namespace {

TEST(WithoutMnemonicPrefixes, DropsSingleAmpersandsAndHalvesDoubles) {
    struct Case { const char* text; const char* shown; };
    const Case cases[] = {{"Value:", "Value:"}, {"&Minimum:", "Minimum:"}, {"Salt && pepper", "Salt & pepper"},
                          {"&&&x", "&x"},       {"end&", "end"},           {"", ""},
                          {"&&", "&"},          {"a&b&c", "abc"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WithoutMnemonicPrefixes(c.text), c.shown);
    }
}

LRESULT QuietParentProc(HWND self, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) ADD_FAILURE() << "a static text raised a command";
    return DefWindowProc(self, message, wParam, lParam);
}

TEST(StaticText, TakesClicksWithoutFocusOrNotification) {
    ResetWindowSystem();
    ASSERT_TRUE(RegisterStaticClass());
    WNDCLASS parentClass;
    parentClass.lpfnWndProc = QuietParentProc;
    parentClass.lpszClassName = "StaticTestParent";
    RegisterClass(&parentClass);
    HWND parent = CreateWindowEx(0, "StaticTestParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr,
                                 nullptr, nullptr);
    HWND label = CreateWindowEx(0, "static", "Value:", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE, 10, 10, 60,
                                20, parent, nullptr, nullptr, nullptr);
    ASSERT_NE(label, nullptr);
    SetFocus(parent);

    EXPECT_EQ(SendMessage(label, WM_NCHITTEST, 0, MAKELPARAM(15, 15)), HTCLIENT);
    EXPECT_EQ(SendMessage(label, WM_GETDLGCODE, 0, 0), LRESULT{DLGC_STATIC});
    SendMessage(label, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessage(label, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(GetFocus(), parent);
    EXPECT_EQ(GetCapture(), nullptr);

    SetWindowText(label, "Minimum:");
    EXPECT_EQ(GetWindowTextString(label), "Minimum:");
    ResetWindowSystem();
}

}  // namespace
