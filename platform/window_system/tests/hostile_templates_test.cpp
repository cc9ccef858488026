// Templates that ask too much: one the window system cannot build fails the call with a null
// window and leaves none behind; one of a size no screen holds is shown at a size that fits in
// memory. Neither stops the program.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "backends/headless/headless_backend.h"
#include "small_dialogs.h"
#include "window_system/window_state.h"

namespace {

using namespace small_dialogs;

// A class that keeps a state of its own from its first message, as every control does.
struct OwnState : WindowState {};
constexpr const char* STATEFUL_CLASS = "Stateful";

HWND lastStateful = nullptr;

LRESULT StatefulProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    StateOf<OwnState>(window);
    lastStateful = window;
    return DefWindowProc(window, message, wParam, lParam);
}

class UnbuildableTemplates : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWindowSystem();
        WNDCLASS stateful;
        stateful.lpfnWndProc = StatefulProcedure;
        stateful.lpszClassName = STATEFUL_CLASS;
        RegisterClass(&stateful);
    }
    void TearDown() override { ResetWindowSystem(); }
};

TEST_F(UnbuildableTemplates, FailWithNullAndLeaveNoWindow) {
    struct Case {
        const char* what;
        std::string dialogClass, itemClass;
    };
    const Case cases[] = {
        {"a dialog class that keeps a state of its own", STATEFUL_CLASS, TEXT_CLASS},
        {"a dialog class nobody registered", "NoSuchClass", TEXT_CLASS},
        {"a control class nobody registered", "", "NoSuchClass"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DialogTemplate dialog = Dialog({Item(1, "text", 0, 0, 20, 10, WS_VISIBLE, c.itemClass)});
        dialog.windowClass = c.dialogClass;
        lastStateful = nullptr;
        EXPECT_EQ(Open(dialog), nullptr);
        EXPECT_FALSE(IsWindow(lastStateful));
        EXPECT_EQ(GetFocus(), nullptr);
    }
    // The window system is still sound: the same template with buildable classes opens.
    EXPECT_NE(Open(Dialog({Item(1, "text", 0, 0, 20, 10)})), nullptr);
}

TEST(HugeTemplates, AreShownAtMostAsLargeAsTheLargestSide) {
    ResetWindowSystem();
    auto owned = std::make_unique<HeadlessBackend>();
    HeadlessBackend& backend = *owned;
    InstallBackend(std::move(owned));
    DialogTemplate dialog = Dialog({Item(1, "text", 32000, 32000, 700, 700)});
    dialog.cx = dialog.cy = 32767;  // some 50,000 pixels a side
    const HWND window = Open(dialog);
    ASSERT_NE(window, nullptr);
    RECT r{};
    GetWindowRect(window, &r);
    EXPECT_EQ(r.right - r.left, 4096);
    EXPECT_EQ(r.bottom - r.top, 4096);
    EXPECT_EQ(backend.Pixels().Width(), 4096);
    ProcessPendingMessages();
    ResetWindowSystem();
    InstallBackend(nullptr);
}

}  // namespace
