// What an invalidated window repaints: itself, what lies in it, and whatever was painted after
// it and overlaps it (later siblings, its ancestors' later siblings); nothing painted before it.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "window_system/desktop.h"
#include "window_system/win_api.h"

namespace {

std::map<HWND, std::string> names;
std::set<std::string> painted, erased;

LRESULT NamedProc(HWND self, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) painted.insert(names[self]);
    if (message == WM_ERASEBKGND) erased.insert(names[self]);
    return DefWindowProc(self, message, wParam, lParam);
}

class Invalidation : public ::testing::Test {
protected:
    HWND top = nullptr, group = nullptr, early = nullptr, middle = nullptr, inner = nullptr, later = nullptr,
         laterChild = nullptr, apart = nullptr, cover = nullptr, far = nullptr;

    void SetUp() override {
        ResetWindowSystem();
        WNDCLASS named;
        named.lpfnWndProc = NamedProc;
        named.lpszClassName = "Named";
        RegisterClass(&named);
        top = Make("top", WS_OVERLAPPED, nullptr, 0, 0, 200, 100);
        group = Make("group", WS_CHILD, top, 0, 0, 120, 40);
        early = Make("early", WS_CHILD, group, 0, 0, 60, 20);
        middle = Make("middle", WS_CHILD, group, 40, 0, 60, 20);
        inner = Make("inner", WS_CHILD, middle, 5, 5, 10, 10);
        later = Make("later", WS_CHILD, group, 80, 0, 30, 20);
        laterChild = Make("laterChild", WS_CHILD, later, 0, 0, 10, 10);
        apart = Make("apart", WS_CHILD, group, 0, 25, 30, 10);
        cover = Make("cover", WS_CHILD, top, 90, 0, 50, 20);
        far = Make("far", WS_CHILD, top, 150, 50, 20, 20);
        PaintAll();
    }
    void TearDown() override { ResetWindowSystem(); }

    static HWND Make(const char* name, DWORD style, HWND parent, int x, int y, int width, int height) {
        const HWND window = CreateWindowEx(0, "Named", name, style | WS_VISIBLE, x, y, width, height, parent,
                                           nullptr, nullptr, nullptr);
        names[window] = name;
        return window;
    }
    void PaintAll() {
        for (HWND each : {top, group, early, middle, inner, later, laterChild, apart, cover, far})
            UpdateWindow(each);
    }
    void Repaint() {
        painted.clear();
        erased.clear();
        PaintAll();
    }
};

TEST_F(Invalidation, RepaintsWhatLiesOnTopOfTheWindowNotWhatLiesBelow) {
    InvalidateRect(middle, nullptr, FALSE);
    Repaint();
    EXPECT_EQ(painted, (std::set<std::string>{"middle", "inner", "later", "laterChild", "cover"}));
    // What lies on top is erased before it paints again; the window itself only when asked.
    EXPECT_EQ(erased, (std::set<std::string>{"inner", "later", "laterChild", "cover"}));

    InvalidateRect(middle, nullptr, TRUE);
    Repaint();
    EXPECT_EQ(erased, (std::set<std::string>{"middle", "inner", "later", "laterChild", "cover"}));
}

TEST_F(Invalidation, APartOfTheWindowRepaintsOnlyWhatMeetsIt) {
    const RECT left = {0, 0, 30, 20};  // x 40 to 70 in the group: none of the later windows
    InvalidateRect(middle, &left, FALSE);
    Repaint();
    EXPECT_EQ(painted, (std::set<std::string>{"middle", "inner"}));

    InvalidateRect(group, nullptr, FALSE);
    Repaint();
    EXPECT_EQ(painted, (std::set<std::string>{"group", "early", "middle", "inner", "later", "laterChild",
                                              "apart", "cover"}));
}

TEST_F(Invalidation, AHiddenWindowIsNotRepaintedButWhatIsShownInItIs) {
    ShowWindow(later, SW_HIDE);
    Repaint();
    InvalidateRect(middle, nullptr, FALSE);
    Repaint();
    EXPECT_EQ(painted.count("later"), 0u);
    EXPECT_EQ(painted.count("cover"), 1u);
}

}  // namespace
