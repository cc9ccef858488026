// For the up-down control's tests of its messages: an up-down made after its buddy in a parent
// window, and the steps the parent heard.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "controls/standard_controls.h"
#include "controls/up_down.h"
#include "painted_controls.h"
#include "testing/message_recorder.h"
#include "window_system/win_api.h"

namespace up_down_pair {

inline LRESULT parentAnswer = 0;  // nonzero refuses every step

// Heard by the recorder; answers each UDN_DELTAPOS.
inline LRESULT ParentProc(HWND self, UINT message, WPARAM wParam, LPARAM lParam) {
    MessageRecorder::Hear(self, message, wParam, lParam);
    if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == UDN_DELTAPOS) return parentAnswer;
    return DefWindowProc(self, message, wParam, lParam);
}

}  // namespace up_down_pair

class UpDownPair : public ::testing::Test {
protected:
    InputDriver driver{ControlScreen(320, 200)};
    MessageRecorder recorder;
    HWND parent = nullptr, buddy = nullptr, upDown = nullptr;

    void SetUp() override {
        up_down_pair::parentAnswer = 0;
        RegisterStandardControls();
        parent = CreateTestParent("UpDownPairParent", up_down_pair::ParentProc, 320, 200);
        driver.SetActive(true);
    }

    // A buddy at (40, 20), 100 x 22, bordered, then the up-down after it at (150, 20), 16 x 30,
    // in place of the pair made before.
    void Make(DWORD style) {
        if (IsWindow(upDown)) DestroyWindow(upDown);
        if (IsWindow(buddy)) DestroyWindow(buddy);
        buddy = CreateWindowEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 40, 20, 100, 22, parent,
                               nullptr, nullptr, nullptr);
        upDown = CreateWindowEx(0, UPDOWN_CLASS, "", WS_CHILD | WS_VISIBLE | style, 150, 20, 16, 30, parent,
                                nullptr, nullptr, nullptr);
        ASSERT_NE(upDown, nullptr);
        recorder.Clear();
    }
    void Range(int lower, int upper) {
        SendMessage(upDown, UDM_SETRANGE32, static_cast<WPARAM>(lower), upper);
    }
    int Position() { return static_cast<int>(SendMessage(upDown, UDM_GETPOS32, 0, 0)); }
    void SetPosition(int position) { SendMessage(upDown, UDM_SETPOS32, 0, position); }
    // Each UDN_DELTAPOS, as the parent got it.
    std::vector<NMUPDOWN> Heard() const {
        std::vector<NMUPDOWN> notes;
        for (const HeardMessage& heard : recorder.Of({WM_NOTIFY}))
            if (heard.Code() == static_cast<UINT>(UDN_DELTAPOS)) notes.push_back(heard.CopiedAs<NMUPDOWN>());
        return notes;
    }
    std::vector<int> Deltas() const {
        std::vector<int> deltas;
        for (const NMUPDOWN& note : Heard()) deltas.push_back(note.iDelta);
        return deltas;
    }
    // The middle of an arrow, on the screen.
    paint::Point Arrow(UpDownArrow arrow) {
        const RECT half = UpDownArrowRect(upDown, arrow);
        return ScreenPoint(upDown, (half.left + half.right) / 2, (half.top + half.bottom) / 2);
    }
    // The arrow held down for a while, in small steps as a running program sees the time pass.
    void HoldArrow(UpDownArrow arrow, Milliseconds duration) {
        driver.Press(Arrow(arrow));
        for (Milliseconds passed = 0; passed < duration; passed += 10) driver.Advance(10);
        driver.Release(Arrow(arrow));
    }
    DWORD Style(HWND window) { return static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)); }
    void SetStyle(HWND window, DWORD style) { SetWindowLong(window, GWL_STYLE, static_cast<LONG>(style)); }
};
