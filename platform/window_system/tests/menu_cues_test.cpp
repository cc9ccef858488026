// A popup menu's underlined letters follow the keyboard: opened by a key (Shift+F10, the Menu
// key) it shows them at once; opened by the mouse only from its first key on.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "testing/input_driver.h"
#include "testing/test_window.h"
#include "window_system/control_device.h"
#include "window_system/win_api.h"

namespace {

// A window whose context menu has two lines, tracked until the test closes it.
LRESULT MenuOwnerProc(HWND self, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_CONTEXTMENU) return DefWindowProc(self, message, wParam, lParam);
    const HMENU menu = CreatePopupMenu();
    AppendMenu(menu, MF_STRING, 1, "&Undo");
    AppendMenu(menu, MF_STRING, 2, "Select &All");
    POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (lParam == -1) at = {20, 20};
    TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, 0, self, nullptr);
    DestroyMenu(menu);
    return 0;
}

class MenuCues : public ::testing::Test {
protected:
    InputDriver driver;
    HWND owner = nullptr;
    void SetUp() override {
        owner = CreateTestParent("MenuCuesOwner", MenuOwnerProc, 300, 200);
        SetFocus(owner);
        driver.Settle();
    }
    // The menu's pixels from its own corner, as they show while it is tracked.
    std::vector<std::uint32_t> MenuPixels() {
        driver.Settle();
        HWND menu = nullptr;
        for (HWND top = GetWindow(owner, GW_HWNDFIRST); top && !menu; top = GetWindow(top, GW_HWNDNEXT)) {
            char name[16] = {};
            GetClassName(top, name, sizeof name);
            if (std::string(name) == "#32768") menu = top;
        }
        std::vector<std::uint32_t> pixels;
        if (menu == nullptr) return pixels;
        RECT r;
        GetWindowRect(menu, &r);
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) pixels.push_back(driver.Backend().Pixels().Pixel(x, y));
        return pixels;
    }
    // The menu opened as open() does, what it shows at once and after a key that moves nothing.
    std::pair<std::vector<std::uint32_t>, std::vector<std::uint32_t>> Opened(
        const std::function<void()>& open) {
        std::pair<std::vector<std::uint32_t>, std::vector<std::uint32_t>> seen;
        driver.WhenIdle([&] {
            seen.first = MenuPixels();
            driver.Key(VK_SHIFT);
        });
        driver.WhenIdle([&] {
            seen.second = MenuPixels();
            driver.Key(VK_ESCAPE);
        });
        open();
        return seen;
    }
};

TEST_F(MenuCues, FromTheKeyboardTheUnderlinesShowAtOnce) {
    const auto [byMouse, byMouseThenKey] = Opened([&] {
        driver.Press({20, 20}, MouseButton::Right);
        driver.Release({20, 20}, MouseButton::Right);
    });
    ASSERT_FALSE(byMouse.empty());
    EXPECT_NE(byMouse, byMouseThenKey) << "a key shows the underlines";
    for (const UINT key : {VK_APPS, VK_F10}) {
        SCOPED_TRACE(key);
        const auto [byKey, byKeyThenKey] =
            Opened([&] { driver.Key(key, key == VK_F10 ? unsigned{MOD_SHIFT} : 0u); });
        EXPECT_EQ(byKey, byKeyThenKey) << "the underlines showed only after a further key";
        EXPECT_EQ(byKey, byMouseThenKey);
    }
}

}  // namespace
