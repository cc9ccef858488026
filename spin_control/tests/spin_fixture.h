// A small stage for the spin control: a parent window with an object, an edit, and an up-down
// control after it that takes the edit as its buddy, attached to the control or created by it.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "spin_control/real_spin_button_ctrl.h"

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

// The control with its internals in reach, logging every up-down message that reaches its window.
class ProbedSpin : public CRealSpinButtonCtrl {
public:
    using CRealSpinButtonCtrl::ShowValue;
    using CRealSpinButtonCtrl::SyncIntPos;

    struct Sent {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Sent> sent;

    // The last message of this kind sent since the log was cleared, or null.
    const Sent* Last(UINT message) const;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// The parent: counts the buddy's EN_CHANGE and notes each UDN_DELTAPOS it is passed.
class TestParent : public CWnd {
public:
    int buddyChanges = 0;
    struct Seen {
        int iDelta;
        CString buddyText;  // what the buddy showed when the parent heard of the step
        int position;       // the up-down's position then
    };
    std::vector<Seen> deltaPos;

protected:
    void OnBuddyChange() { ++buddyChanges; }
    void OnDeltaPos(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()
};

enum class Getting { Attach, Create };

class SpinStage : public ::testing::Test {
protected:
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
};
