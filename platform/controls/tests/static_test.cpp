// Static text: where its line stands, how it greys, its mnemonic prefixes, and that it takes
// neither focus nor clicks.
#include "controls/static.h"

#include <gtest/gtest.h>

#include <memory>

#include "controls/tests/painted_controls.h"
#include "window_system/desktop.h"
#include "window_system/win_api.h"

namespace {

TEST(WithoutMnemonicPrefixes, DropsSingleAmpersandsAndHalvesDoubles) {
    struct Case {
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {"Value:", "Value:"}, {"&Minimum:", "Minimum:"}, {"Salt && pepper", "Salt & pepper"},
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

constexpr int WIDTH = 120, HEIGHT = 40;

class StaticText : public ::testing::Test {
protected:
    InputDriver driver{ControlScreen(300, 100)};
    const HeadlessBackend* screen = &driver.Backend();
    HWND parent = nullptr;

    void SetUp() override {
        ASSERT_TRUE(RegisterStaticClass());
        parent = CreateTestParent("StaticTestParent", QuietParentProc, 300, 100);
        ASSERT_NE(parent, nullptr);
    }
    HWND Add(DWORD style, LPCSTR text) {
        return CreateWindowEx(0, "static", text, WS_CHILD | WS_VISIBLE | style, 10, 10, WIDTH, HEIGHT, parent,
                              nullptr, nullptr, nullptr);
    }
    paint::Rect Ink(HWND label) {
        driver.Settle();
        return InkOf(*screen, label, Classic(paint::ColorRole::Face));
    }
};

TEST_F(StaticText, StandsWhereItsStyleSays) {
    struct Case {
        DWORD style;
        const char* name;
    };
    const Case cases[] = {{SS_LEFT, "left"},
                          {SS_CENTER, "centre"},
                          {SS_RIGHT, "right"},
                          {SS_LEFT | SS_CENTERIMAGE, "left, middle"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND label = Add(c.style, "Value:");
        const paint::Rect ink = Ink(label);
        ASSERT_FALSE(ink.IsEmpty());
        const int leftMargin = ink.left, rightMargin = WIDTH - ink.right;
        switch (c.style & SS_TYPEMASK) {
            case SS_LEFT: EXPECT_LT(leftMargin, 3); break;
            case SS_CENTER: EXPECT_NEAR(leftMargin, rightMargin, 2); break;
            case SS_RIGHT: EXPECT_LT(rightMargin, 3); break;
        }
        const int topMargin = ink.top, bottomMargin = HEIGHT - ink.bottom;
        if (c.style & SS_CENTERIMAGE)
            EXPECT_NEAR(topMargin, bottomMargin, 4);
        else
            EXPECT_LT(topMargin, 6);
        DestroyWindow(label);
    }
}

TEST_F(StaticText, NoPrefixShowsEveryAmpersand) {
    const int one = Ink(Add(SS_LEFT, "&&")).Width();
    const int two = Ink(Add(SS_LEFT | SS_NOPREFIX, "&&")).Width();
    EXPECT_GT(one, 0);
    EXPECT_GT(two, one + one / 2);
}

TEST_F(StaticText, GreysWhenDisabledAndRepaintsItsNewText) {
    HWND label = Add(SS_LEFT, "Minimum:");
    const int inkWidth = Ink(label).Width();
    ASSERT_GT(CountDark(*screen, label, {0, 0, WIDTH, HEIGHT}), 0);
    EnableWindow(label, FALSE);
    driver.Settle();
    EXPECT_EQ(CountDark(*screen, label, {0, 0, WIDTH, HEIGHT}), 0);
    EXPECT_FALSE(Ink(label).IsEmpty());
    SetWindowText(label, "Min:");
    EXPECT_LT(Ink(label).Width(), inkWidth);
}

TEST_F(StaticText, TakesClicksWithoutFocusOrNotification) {
    HWND label = Add(SS_LEFT | SS_CENTERIMAGE, "Value:");
    SetFocus(parent);
    EXPECT_EQ(SendMessage(label, WM_NCHITTEST, 0, MAKELPARAM(15, 15)), HTCLIENT);
    EXPECT_EQ(SendMessage(label, WM_GETDLGCODE, 0, 0), LRESULT{DLGC_STATIC});
    driver.Click(ScreenPoint(label, 5, 5));
    EXPECT_EQ(GetFocus(), parent);
    EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace
