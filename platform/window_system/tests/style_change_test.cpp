// A window hears of a new style word from SetWindowLong before and after it is stored, and may
// change it as it hears the first.
#include <gtest/gtest.h>

#include <vector>

#include "window_system/desktop.h"
#include "window_system/win_api.h"

namespace {

struct Heard {
    UINT message;
    WPARAM which;
    DWORD before, after;
};
std::vector<Heard> heard;
DWORD forcedOn = 0;  // bits the window adds to every proposed style word
bool destroyOnChanging = false;

LRESULT StyledProc(HWND self, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_STYLECHANGING || message == WM_STYLECHANGED) {
        auto* change = reinterpret_cast<STYLESTRUCT*>(lParam);
        heard.push_back({message, wParam, change->styleOld, change->styleNew});
        if (message == WM_STYLECHANGING) change->styleNew |= forcedOn;
        if (message == WM_STYLECHANGING && destroyOnChanging) DestroyWindow(self);
        return 0;
    }
    return DefWindowProc(self, message, wParam, lParam);
}

class StyleChange : public ::testing::Test {
protected:
    HWND window = nullptr;
    void SetUp() override {
        ResetWindowSystem();
        heard.clear();
        forcedOn = 0;
        destroyOnChanging = false;
        WNDCLASS styled;
        styled.lpfnWndProc = StyledProc;
        styled.lpszClassName = "Styled";
        RegisterClass(&styled);
        window = CreateWindowEx(WS_EX_CLIENTEDGE, "Styled", "", WS_POPUP | 0x0001, 0, 0, 50, 20, nullptr,
                                nullptr, nullptr, nullptr);
        heard.clear();
    }
    void TearDown() override { ResetWindowSystem(); }
};

TEST_F(StyleChange, BothWordsAreToldBeforeAndAfter) {
    struct Case {
        int index;
        DWORD before, proposed;
    };
    const Case cases[] = {
        {GWL_STYLE, WS_POPUP | 0x0001, WS_POPUP | 0x0002},
        {GWL_EXSTYLE, WS_EX_CLIENTEDGE, 0},
        {GWL_STYLE, WS_POPUP | 0x0002, WS_POPUP | 0x0002},  // the same word is told too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        heard.clear();
        EXPECT_EQ(static_cast<DWORD>(SetWindowLong(window, c.index, static_cast<LONG>(c.proposed))),
                  c.before);
        ASSERT_EQ(heard.size(), 2u);
        EXPECT_EQ(heard[0].message, static_cast<UINT>(WM_STYLECHANGING));
        EXPECT_EQ(heard[1].message, static_cast<UINT>(WM_STYLECHANGED));
        for (const Heard& h : heard) {
            EXPECT_EQ(h.which, static_cast<WPARAM>(c.index));
            EXPECT_EQ(h.before, c.before);
            EXPECT_EQ(h.after, c.proposed);
        }
        EXPECT_EQ(static_cast<DWORD>(GetWindowLong(window, c.index)), c.proposed);
    }
    // Other fields are not styles: nothing is told.
    heard.clear();
    SetWindowLong(window, GWL_ID, 7);
    EXPECT_TRUE(heard.empty());
}

TEST_F(StyleChange, TheWindowMayChangeTheNewStyleAsItHearsOfIt) {
    forcedOn = 0x0010;
    SetWindowLong(window, GWL_STYLE, static_cast<LONG>(WS_POPUP));
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)), WS_POPUP | 0x0010);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].after, WS_POPUP | 0x0010);  // what was stored, not what was proposed
}

TEST_F(StyleChange, AWindowDestroyedAsItHearsIsLeftAlone) {
    destroyOnChanging = true;
    EXPECT_EQ(static_cast<DWORD>(SetWindowLong(window, GWL_STYLE, static_cast<LONG>(WS_POPUP))),
              WS_POPUP | 0x0001);
    EXPECT_FALSE(IsWindow(window));
    ASSERT_EQ(heard.size(), 1u);
}

}  // namespace
