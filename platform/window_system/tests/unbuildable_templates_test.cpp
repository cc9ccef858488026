// Templates the window system cannot build: the call fails with a null window, leaves no window
// behind, and never stops the program.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
