// Owned windows: a top-level window made with a parent is owned by that parent's top-level
// window, which it stays above, is hidden with when the owner is minimized and destroyed with;
// GetParent gives a popup's owner; a modal dialog is owned by the window it was given.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backends/headless/headless_backend.h"
#include "paint/classic_style.h"
#include "testing/message_recorder.h"
#include "window_system/control_device.h"
#include "window_system/desktop.h"
#include "window_system/dialog_template.h"
#include "window_system/win_api.h"

namespace {

// Paints its client area in the colour its window text names: "white" or "black"; heard by the
// recorder.
LRESULT PlainProc(HWND self, UINT message, WPARAM wParam, LPARAM lParam) {
    MessageRecorder::Hear(self, message, wParam, lParam);
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        BeginPaint(self, &paint);
        if (paint::Device* device = DeviceOf(paint.hdc)) {
            RECT client;
            GetClientRect(self, &client);
            const bool black = GetWindowTextString(self) == "black";
            device->Fill(ToPaintRect(client),
                         black ? paint::ColorRole::WindowText : paint::ColorRole::Window);
        }
        EndPaint(self, &paint);
        return 0;
    }
    return DefWindowProc(self, message, wParam, lParam);
}

class OwnedWindow : public ::testing::Test {
protected:
    MessageRecorder recorder;
    HWND owner = nullptr;
    void SetUp() override {
        ResetWindowSystem();
        WNDCLASS plain;
        plain.lpfnWndProc = PlainProc;
        plain.lpszClassName = "Plain";
        RegisterClass(&plain);
        owner = Make("white", WS_OVERLAPPED | WS_VISIBLE, nullptr, 0, 0, 200, 150);
    }
    void TearDown() override {
        ResetWindowSystem();
        InstallBackend(nullptr);
    }
    static HWND Make(const char* text, DWORD style, HWND parent, int x, int y, int width, int height) {
        return CreateWindowEx(0, "Plain", text, style, x, y, width, height, parent, nullptr, nullptr,
                              nullptr);
    }
};

TEST_F(OwnedWindow, AParentGivenToATopLevelWindowOwnsIt) {
    const HWND child = Make("", WS_CHILD, owner, 0, 0, 10, 10);
    const HWND popup = Make("", WS_POPUP, child, 0, 0, 10, 10);  // a child gives its top level
    const HWND overlapped = Make("", WS_OVERLAPPED, owner, 0, 0, 10, 10);
    EXPECT_EQ(GetWindow(popup, GW_OWNER), owner);
    EXPECT_EQ(GetWindow(overlapped, GW_OWNER), owner);
    EXPECT_EQ(GetWindow(child, GW_OWNER), nullptr);
    EXPECT_EQ(GetWindow(owner, GW_OWNER), nullptr);
    // GetParent answers a popup's owner (where a popup's notifications go), and nothing for an
    // owned window without WS_POPUP; the owned window is no child of its owner.
    EXPECT_EQ(GetParent(popup), owner);
    EXPECT_EQ(GetParent(overlapped), nullptr);
    EXPECT_EQ(GetParent(child), owner);
    EXPECT_FALSE(IsChild(owner, popup));
    EXPECT_EQ(reinterpret_cast<HWND>(GetWindowLongPtr(popup, GWL_HWNDPARENT)), owner);
}

TEST_F(OwnedWindow, IsDestroyedWithItsOwnerAndFirst) {
    const HWND popup = Make("", WS_POPUP, owner, 0, 0, 10, 10);
    const HWND ownedByPopup = Make("", WS_POPUP, popup, 0, 0, 10, 10);
    const HWND other = Make("", WS_POPUP, nullptr, 0, 0, 10, 10);
    recorder.Clear();
    DestroyWindow(owner);
    EXPECT_FALSE(IsWindow(popup));
    EXPECT_FALSE(IsWindow(ownedByPopup));
    EXPECT_TRUE(IsWindow(other));
    EXPECT_SEQUENCE(recorder,
                    {Sent(ownedByPopup, WM_DESTROY), Sent(popup, WM_DESTROY), Sent(owner, WM_DESTROY)},
                    recorder.Of({WM_DESTROY}));
}

TEST_F(OwnedWindow, IsHiddenWhileItsOwnerIsMinimized) {
    const HWND shown = Make("", WS_POPUP | WS_VISIBLE, owner, 0, 0, 10, 10);
    const HWND hidden = Make("", WS_POPUP, owner, 0, 0, 10, 10);
    recorder.Clear();
    ShowWindow(owner, SW_MINIMIZE);
    EXPECT_FALSE(IsWindowVisible(shown));
    ShowWindow(owner, SW_RESTORE);
    EXPECT_TRUE(IsWindowVisible(shown));
    EXPECT_FALSE(IsWindowVisible(hidden));  // what was hidden before stays hidden
    EXPECT_SEQUENCE(recorder,
                    {Sent(shown, WM_SHOWWINDOW).LParam(SW_PARENTCLOSING),
                     Sent(shown, WM_SHOWWINDOW).LParam(SW_PARENTOPENING)},
                    recorder.Of({WM_SHOWWINDOW}));
}

TEST_F(OwnedWindow, StaysAboveItsOwnerAndTakesItsOwnInput) {
    HeadlessBackend* backend = nullptr;
    {
        auto made = std::make_unique<HeadlessBackend>();
        backend = made.get();
        InstallBackend(std::move(made));
    }
    ShowWindow(owner, SW_SHOW);
    const HWND popup = Make("black", WS_POPUP | WS_VISIBLE, owner, 20, 20, 50, 40);
    ProcessPendingMessages();
    EXPECT_EQ(backend->Pixels().Pixel(30, 30), paint::ClassicColor(paint::ColorRole::WindowText));
    // The owner repainting under it does not cover it.
    InvalidateRect(owner, nullptr, TRUE);
    ProcessPendingMessages();
    EXPECT_EQ(backend->Pixels().Pixel(30, 30), paint::ClassicColor(paint::ColorRole::WindowText));
    EXPECT_EQ(backend->Pixels().Pixel(100, 100), paint::ClassicColor(paint::ColorRole::Window));

    // A disabled owner, as under a modal dialog, keeps no input from the window it owns.
    EnableWindow(owner, FALSE);
    recorder.Clear();
    InputEvent press;
    press.kind = InputKind::MouseDown;
    press.point = {30, 30};
    backend->Push(press);
    press.kind = InputKind::MouseUp;
    backend->Push(press);
    ProcessPendingMessages();
    EXPECT_SEQUENCE(recorder, {Posted(popup, WM_LBUTTONDOWN)}, recorder.Of({WM_LBUTTONDOWN}));
}

// A modal dialog is owned by the window it was given (or that window's top level), which is
// disabled while it runs.
HWND dialogOwner = nullptr, dialogParent = nullptr;
BOOL ownerEnabledMeanwhile = TRUE;
INT_PTR EndsAtOnce(HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message != WM_INITDIALOG) return FALSE;
    dialogOwner = GetWindow(dialog, GW_OWNER);
    dialogParent = GetParent(dialog);
    ownerEnabledMeanwhile = IsWindowEnabled(dialogOwner);
    EndDialog(dialog, 7);
    return TRUE;
}

TEST_F(OwnedWindow, AModalDialogIsOwnedByTheWindowItWasGiven) {
    DialogTemplate dialog;
    dialog.style = WS_POPUP | WS_CAPTION;
    dialog.cx = 80;
    dialog.cy = 40;
    const HWND child = Make("", WS_CHILD, owner, 0, 0, 10, 10);
    EXPECT_EQ(DialogBoxIndirectParam(nullptr, &dialog, child, EndsAtOnce, 0), 7);
    EXPECT_EQ(dialogOwner, owner);
    EXPECT_EQ(dialogParent, owner);
    EXPECT_FALSE(ownerEnabledMeanwhile);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

}  // namespace
