// A small stage for the spin control: a parent window with an object, an edit, and an up-down
// control after it that takes the edit as its buddy, attached to the control or created by it.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "spin_control/real_spin_button_ctrl.h"
#include "testing/message_recorder.h"

#ifdef _WIN32
// What the platform's up-down does for a step of `delta` units: UDN_DELTAPOS to its parent, then,
// unless refused, its position moved within its range (round with UDS_WRAP). A step of more than
// one unit comes from a held arrow's acceleration, which no test can time on a real clock.
void UpDownStep(HWND upDown, int delta);
#else
#include "controls/up_down.h"  // UpDownStep
#endif

constexpr int ID_BUDDY = 101;
constexpr int ID_SPIN = 102;

// The control with its internals in reach; the recorder hears every up-down message that
// reaches its window.
class ProbedSpin : public CRealSpinButtonCtrl {
public:
    using CRealSpinButtonCtrl::ShowValue;
    using CRealSpinButtonCtrl::SyncIntPos;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// The parent: its handlers tell the recorder of the buddy's EN_CHANGE and of each UDN_DELTAPOS
// as its message map is passed them, after the control's own map.
class TestParent : public CWnd {
protected:
    void OnBuddyChange();
    void OnDeltaPos(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()
};

enum class Getting { Attach, Create };

class SpinStage : public ::testing::Test {
protected:
    MessageRecorder recorder;
    TestParent parent;
    ProbedSpin spin;
    HWND buddy = nullptr;

    void SetUp() override;
    void TearDown() override;

    // The buddy edit (with this text), then the up-down after it, the control getting its window
    // either way. Without a buddy the up-down does not take one.
    void Make(Getting how, DWORD upDownStyle = 0, LPCSTR buddyText = "", bool withBuddy = true);
    CString BuddyText() const;
    void Type(LPCSTR text);  // sets the buddy's text as the user would leave it
    int Position() const;    // the up-down's own position

    std::optional<HeardMessage> LastToSpin(UINT message) const;  // since the recorder was cleared
    int BuddyChanges() const;  // the buddy's EN_CHANGEs the parent was passed
    // Each UDN_DELTAPOS the parent was passed, noted "delta D, buddy TEXT, position P": the
    // buddy's text and the up-down's position as the parent hears of the step.
    std::vector<std::string> Steps() const;
};
