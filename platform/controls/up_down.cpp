// The up-down control: its state, its window procedure and the repeat of a held arrow.
#include "controls/up_down.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "controls/up_down_buddy.h"
#include "controls/standard_controls.h"
#include "controls/up_down_paint.h"
#include "window_system/accessibility.h"
#include "window_system/control_device.h"
#include "window_system/range_value.h"
#include "window_system/win_api.h"
#include "window_system/window_state.h"

namespace {

constexpr LPCSTR CLASS_NAME = UPDOWN_CLASS;
constexpr UINT_PTR REPEAT_TIMER = 1;

struct UpDownState final : WindowState {
    int lower = 0, upper = 100, position = 0;
    int base = 10;              // of the buddy's number
    bool setsBuddyInt = false;  // UDS_SETBUDDYINT when created: a later change of it is ignored
    std::vector<UDACCEL> accelerations{std::begin(UPDOWN_DEFAULT_ACCELERATIONS),
                                       std::end(UPDOWN_DEFAULT_ACCELERATIONS)};
    HWND buddy = nullptr;
    BuddySide embeddedBeside = BuddySide::None;  // the bordered buddy whose edge we continue
    std::optional<UpDownArrow> held;             // the arrow the mouse holds down, if any
    bool overHeld = false;                       // whether the pointer is over that arrow
    bool repeating = false;                      // the first repeat has come
    Milliseconds heldBefore = 0;                 // time held over the arrow until overSince
    Milliseconds overSince = 0;
    int wheelPending = 0;  // of a notch (WHEEL_DELTA), turned the same way as the last
};

// Every window of the class has its state from its first message on, and no other window has it.
bool IsUpDown(HWND window) { return FindStateOf<UpDownState>(window) != nullptr; }

// Class names compare without regard to case.
bool IsEdit(HWND window) {
    char name[8] = {};
    if (!IsWindow(window) || GetClassName(window, name, sizeof name) != 4) return false;
    for (char& ch : name) ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
    return std::string_view(name) == "EDIT";
}

// Past an end the position wraps to the other end with UDS_WRAP (the overshoot is dropped), or
// stops at that end. A range given upside down holds the same positions.
int MovedPosition(const UpDownState& state, int delta, bool wrap) {
    const std::int64_t low = std::min(state.lower, state.upper), high = std::max(state.lower, state.upper);
    const std::int64_t moved = std::int64_t{state.position} + delta;
    if (moved > high) return static_cast<int>(wrap ? low : high);
    if (moved < low) return static_cast<int>(wrap ? high : low);
    return static_cast<int>(moved);
}

UpDownLayout LayoutOf(HWND self, const UpDownState& state) {
    RECT client;
    GetClientRect(self, &client);
    return LayoutUpDown(ToPaintRect(client), state.embeddedBeside, CurrentDeviceInCells());
}

// The arrow whose half holds the point; the halves meet where the buttons do.
std::optional<UpDownArrow> ArrowAt(const UpDownLayout& layout, POINT point) {
    const paint::Point p{point.x, point.y};
    if (layout.upHalf.Contains(p)) return UpDownArrow::Up;
    if (layout.downHalf.Contains(p)) return UpDownArrow::Down;
    return std::nullopt;
}

int Direction(UpDownArrow arrow) { return arrow == UpDownArrow::Up ? 1 : -1; }

// The up arrow moves towards the maximum, and a maximum below the minimum is valid: then up
// lowers the position. A step of INT_MIN units turned round is INT_MAX, the farthest an int goes.
int SignedDelta(const UpDownState& state, int units) {
    if (state.upper >= state.lower) return units;
    return units == INT_MIN ? INT_MAX : -units;
}

// A clock set back by a test counts as no time at all.
Milliseconds Since(Milliseconds from) {
    const Milliseconds now = CurrentClock().Now();
    return now > from ? now - from : 0;
}

Milliseconds HeldFor(const UpDownState& state) {
    return state.heldBefore + (state.overHeld ? Since(state.overSince) : 0);
}

// The first stage's units until a later stage's second comes.
int UnitsAfter(const UpDownState& state, Milliseconds heldFor) {
    int units = static_cast<int>(std::min<UINT>(state.accelerations.front().nInc, INT_MAX));
    for (const UDACCEL& stage : state.accelerations)
        if (heldFor >= std::uint64_t{stage.nSec} * 1000)
            units = static_cast<int>(std::min<UINT>(stage.nInc, INT_MAX));
    return units;
}

// Idempotent: a release, a lost capture and disabling all end the hold, sometimes one inside another.
void EndHold(HWND self, UpDownState& state) {
    if (!state.held) return;
    KillTimer(self, REPEAT_TIMER);
    state.held.reset();
    state.overHeld = false;
    InvalidateRect(self, nullptr, FALSE);
}

// The order of a press: capture first, so that anything the parent does on the first
// notification (a message box, disabling us) ends the hold the ordinary way; then the step;
// then the repeat timer, unless the hold has ended meanwhile.
LRESULT OnButtonDown(HWND self, UpDownState& state, POINT point) {
    if (!IsWindowEnabled(self) || state.held) return 0;
    const std::optional<UpDownArrow> arrow = ArrowAt(LayoutOf(self, state), point);
    if (!arrow) return 0;
    // The pair is one control to the person: a press on an arrow gives the keyboard to an edit
    // buddy, so the keys go on where the value is (the arrows themselves never take it).
    if (IsEdit(state.buddy) && GetFocus() != state.buddy) {
        SetFocus(state.buddy);
        if (!IsWindow(self)) return 0;
    }
    state.held = arrow;
    state.overHeld = true;
    state.repeating = false;
    state.heldBefore = 0;
    state.overSince = CurrentClock().Now();
    SetCapture(self);
    InvalidateRect(self, nullptr, FALSE);
    UpDownStep(self, Direction(*arrow) * UnitsAfter(state, 0));
    if (IsWindow(self) && StateOf<UpDownState>(self).held)
        SetTimer(self, REPEAT_TIMER, UPDOWN_REPEAT_DELAY_MS, nullptr);
    return 0;
}

// Leaving the arrow stops the clock of the hold and the timer; coming back restarts both
// where they stopped (a repeat not yet begun waits out the rest of its delay).
LRESULT OnMouseMove(HWND self, UpDownState& state, POINT point) {
    if (!state.held) return 0;
    const bool over = ArrowAt(LayoutOf(self, state), point) == state.held;
    if (over == state.overHeld) return 0;
    if (over) {
        state.overSince = CurrentClock().Now();
        const Milliseconds waited = std::min<Milliseconds>(state.heldBefore, UPDOWN_REPEAT_DELAY_MS);
        const UINT wait = state.repeating
                              ? UPDOWN_REPEAT_INTERVAL_MS
                              : std::max<UINT>(UPDOWN_REPEAT_DELAY_MS - static_cast<UINT>(waited), 1);
        SetTimer(self, REPEAT_TIMER, wait, nullptr);
    } else {
        state.heldBefore += Since(state.overSince);
        KillTimer(self, REPEAT_TIMER);
    }
    state.overHeld = over;
    InvalidateRect(self, nullptr, FALSE);
    return 0;
}

LRESULT OnRepeat(HWND self, UpDownState& state) {
    if (!state.held || !state.overHeld || !IsWindowEnabled(self)) {
        KillTimer(self, REPEAT_TIMER);
        return 0;
    }
    if (!state.repeating) SetTimer(self, REPEAT_TIMER, UPDOWN_REPEAT_INTERVAL_MS, nullptr);
    state.repeating = true;
    UpDownStep(self, Direction(*state.held) * UnitsAfter(state, HeldFor(state)));
    return 0;
}

LRESULT OnButtonUp(HWND self, UpDownState& state) {
    if (!state.held) return 0;
    if (GetCapture() == self) ReleaseCapture();  // WM_CAPTURECHANGED ends the hold
    EndHold(self, state);
    return 0;
}

// Only the control that has the keyboard, through its buddy or itself, takes the wheel: a
// wheel turned while scrolling past the dialog changes no value. A high-resolution wheel's
// fractions of a notch add up, and each whole notch is one step, as a click on an arrow.
LRESULT OnMouseWheel(HWND self, UpDownState& state, WPARAM wParam, LPARAM lParam) {
    const HWND focus = GetFocus();
    if (focus == nullptr || (focus != self && focus != state.buddy) || !IsWindowEnabled(self))
        return DefWindowProc(self, WM_MOUSEWHEEL, wParam, lParam);
    const int distance = static_cast<short>(HIWORD(static_cast<std::uintptr_t>(wParam)));
    if ((distance > 0) != (state.wheelPending > 0)) state.wheelPending = 0;
    state.wheelPending += distance;
    const int notches = state.wheelPending / WHEEL_DELTA;
    state.wheelPending -= notches * WHEEL_DELTA;
    for (int notch = 0; notch < std::abs(notches) && IsWindow(self); ++notch)
        UpDownStep(self, notches > 0 ? 1 : -1);
    return 0;
}

LRESULT OnPaint(HWND self, const UpDownState& state) {
    return PaintClient(self, [&](paint::Device& device, paint::Rect) {
        const std::optional<UpDownArrow> pushed = state.overHeld ? state.held : std::nullopt;
        PaintUpDown(device, LayoutOf(self, state), pushed, IsWindowEnabled(self) != FALSE);
    });
}

// Each set aligns anew, the same buddy too: set twice, an aligned buddy is narrowed twice, as
// the platform's is. Only UDS_ARROWKEYS, as it is now, has the buddy's procedure taken.
HWND SetBuddy(HWND self, UpDownState& state, HWND buddy) {
    if (buddy == self || !IsWindow(buddy)) buddy = nullptr;
    const HWND previous = state.buddy;
    if (previous) ReleaseBuddy(previous, self);
    state.buddy = buddy;
    state.embeddedBeside = BuddySide::None;
    if (buddy) {
        if (HasStyle(self, UDS_ARROWKEYS)) SubclassBuddy(buddy, self);
        state.embeddedBeside = AlignWithBuddy(self, buddy);
    }
    InvalidateRect(self, nullptr, FALSE);
    return previous;
}

int ClampedPosition(const UpDownState& state, int position) {
    return std::clamp(position, std::min(state.lower, state.upper), std::max(state.lower, state.upper));
}

// The position comes into the new range; the buddy is not told (it shows the old one until the
// next step or set).
void SetRange(UpDownState& state, int lower, int upper) {
    state.lower = lower;
    state.upper = upper;
    state.position = ClampedPosition(state, state.position);
}

bool InRange(const UpDownState& state, std::int64_t position) {
    return position >= std::min(state.lower, state.upper) && position <= std::max(state.lower, state.upper);
}

// With UDS_SETBUDDYINT the buddy shows the position, and what it shows (typed text included)
// is where the position is read from, in one WM_GETTEXT (a longer text is no number); anything
// else keeps the position and reports a failure.
bool ReadBuddyPosition(UpDownState& state) {
    if (!state.setsBuddyInt || !IsWindow(state.buddy)) return false;
    char text[64] = {};
    GetWindowText(state.buddy, text, sizeof text);
    const std::optional<std::int64_t> shown = ParseBuddyInteger(text, state.base);
    if (!shown || !InRange(state, *shown)) return false;
    state.position = static_cast<int>(*shown);
    return true;
}

void ShowPositionInBuddy(HWND self, const UpDownState& state) {
    if (state.setsBuddyInt && IsWindow(state.buddy))
        SetWindowText(state.buddy,
                      BuddyIntegerText(state.position, state.base, !HasStyle(self, UDS_NOTHOUSANDS)).c_str());
}

// The buddy is told only of a position that changed from where it stood.
int SetPosition(HWND self, UpDownState& state, int position) {
    ReadBuddyPosition(state);
    const int previous = state.position;
    state.position = ClampedPosition(state, position);
    if (state.position != previous) ShowPositionInBuddy(self, state);
    return previous;
}

// Refused: no table, or one too long to be meant (a table is a few stages). Stages are kept in
// the order of their seconds, as the program should have given them.
BOOL SetAccelerations(UpDownState& state, std::size_t count, const UDACCEL* stages) {
    constexpr std::size_t MOST_STAGES = 256;
    if (count == 0 || count > MOST_STAGES || stages == nullptr) return FALSE;
    state.accelerations.assign(stages, stages + count);
    std::stable_sort(state.accelerations.begin(), state.accelerations.end(),
                     [](const UDACCEL& a, const UDACCEL& b) { return a.nSec < b.nSec; });
    return TRUE;
}

std::size_t GetAccelerations(const UpDownState& state, std::size_t room, UDACCEL* stages) {
    if (stages != nullptr)
        std::copy_n(state.accelerations.begin(), std::min(room, state.accelerations.size()), stages);
    return state.accelerations.size();
}

// A common control asks its parent in which form it wants the structures of WM_NOTIFY. Ours
// carry no text, so the answer changes nothing, but the parent hears the question.
LRESULT AskNotifyFormat(HWND self) {
    const HWND parent = GetParent(self);
    return parent ? SendMessage(parent, WM_NOTIFYFORMAT, reinterpret_cast<WPARAM>(self), NF_QUERY) : 0;
}

// A vertical control is as wide as the platform makes it, whatever width it was created with.
void TakeDefaultWidth(HWND self, int height) {
    if (HasStyle(self, UDS_HORZ)) return;
    SetWindowPos(self, nullptr, 0, 0, GetSystemMetrics(SM_CXVSCROLL), height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT UpDownProc(HWND self, UINT message, WPARAM wParam, LPARAM lParam) {
    UpDownState& state = StateOf<UpDownState>(self);
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
        case WM_CREATE:
            state.setsBuddyInt = HasStyle(self, UDS_SETBUDDYINT);
            AskNotifyFormat(self);
            TakeDefaultWidth(self, reinterpret_cast<const CREATESTRUCT*>(lParam)->cy);
            if (HasStyle(self, UDS_AUTOBUDDY)) SetBuddy(self, state, GetWindow(self, GW_HWNDPREV));
            return 0;
        case WM_DPICHANGED_AFTERPARENT: {  // the new density's width, and beside the buddy again
            RECT own{};
            GetWindowRect(self, &own);
            TakeDefaultWidth(self, own.bottom - own.top);
            if (state.buddy) state.embeddedBeside = AlignWithBuddy(self, state.buddy);
            InvalidateRect(self, nullptr, FALSE);
            return 0;
        }
        case WM_DESTROY:
            KillTimer(self, REPEAT_TIMER);
            if (state.buddy) ReleaseBuddy(state.buddy, self);
            state.buddy = nullptr;
            return 0;
        case WM_LBUTTONDOWN: return OnButtonDown(self, state, point);  // focuses an edit buddy
        case WM_MOUSEMOVE: return OnMouseMove(self, state, point);
        case WM_MOUSEWHEEL: return OnMouseWheel(self, state, wParam, lParam);
        case WM_LBUTTONUP: return OnButtonUp(self, state);
        case WM_CAPTURECHANGED:
            if (reinterpret_cast<HWND>(lParam) != self) EndHold(self, state);
            return 0;
        case WM_TIMER:
            if (wParam == REPEAT_TIMER) return OnRepeat(self, state);
            break;
        case WM_ENABLE:
            if (!wParam) EndHold(self, state);
            InvalidateRect(self, nullptr, FALSE);
            return 0;
        case WM_ERASEBKGND: return TRUE;  // the buttons cover the whole client area
        case WM_PAINT: return OnPaint(self, state);

        case UDM_SETRANGE:  // lParam: MAKELPARAM(upper, lower), each a signed 16-bit number
            SetRange(state, static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam))),
                     static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam))));
            return 0;
        case UDM_GETRANGE: return MAKELRESULT(static_cast<WORD>(state.upper), static_cast<WORD>(state.lower));
        case UDM_SETRANGE32: SetRange(state, static_cast<int>(wParam), static_cast<int>(lParam)); return 0;
        case UDM_GETRANGE32:
            if (auto* lower = reinterpret_cast<int*>(wParam)) *lower = state.lower;
            if (auto* upper = reinterpret_cast<int*>(lParam)) *upper = state.upper;
            return 0;
        case UDM_SETPOS:
            return SetPosition(self, state, static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam))));
        case UDM_GETPOS: {
            const bool read = ReadBuddyPosition(state);
            return MAKELRESULT(static_cast<WORD>(state.position), read ? 0 : 1);
        }
        case UDM_SETPOS32: return SetPosition(self, state, static_cast<int>(lParam));
        case UDM_GETPOS32: {
            const bool read = ReadBuddyPosition(state);
            if (auto* failed = reinterpret_cast<BOOL*>(lParam)) *failed = read ? FALSE : TRUE;
            return state.position;
        }
        case WM_NOTIFYFORMAT: return lParam == NF_REQUERY ? AskNotifyFormat(self) : 0;
        case UDM_SETBUDDY:
            return reinterpret_cast<LRESULT>(SetBuddy(self, state, reinterpret_cast<HWND>(wParam)));
        case UDM_GETBUDDY: return reinterpret_cast<LRESULT>(IsWindow(state.buddy) ? state.buddy : nullptr);
        case UDM_SETBASE: {
            if (wParam != 10 && wParam != 16) return 0;
            const int previous = state.base;
            state.base = static_cast<int>(wParam);
            return previous;  // the buddy shows the new base from the next position on
        }
        case UDM_GETBASE: return state.base;
        case UDM_SETACCEL: return SetAccelerations(state, wParam, reinterpret_cast<const UDACCEL*>(lParam));
        case UDM_GETACCEL:
            return static_cast<LRESULT>(GetAccelerations(state, wParam, reinterpret_cast<UDACCEL*>(lParam)));
        case UDM_GETRANGEVALUE: {
            auto* value = reinterpret_cast<UDRANGEVALUE*>(lParam);
            if (value == nullptr) return FALSE;
            ReadBuddyPosition(state);
            *value = {double(state.position), double(std::min(state.lower, state.upper)),
                      double(std::max(state.lower, state.upper)), 1.0};
            return TRUE;
        }
        case UDM_SETRANGEVALUE: {
            const auto* value = reinterpret_cast<const double*>(lParam);
            if (value == nullptr || !(*value == *value)) return FALSE;  // not a number: nothing to set
            const double limited = std::clamp(*value, double(INT_MIN), double(INT_MAX));
            SetPosition(self, state, static_cast<int>(std::lround(limited)));
            return TRUE;
        }
        case UDM_STEP: UpDownStep(self, static_cast<int>(static_cast<INT_PTR>(wParam))); return 0;
        case WM_GETACCESSIBLE: {
            auto* info = reinterpret_cast<ACCESSIBLEINFO*>(lParam);
            if (!DefWindowProc(self, message, wParam, lParam)) return FALSE;
            info->role = ROLE_SYSTEM_SPINBUTTON;
            // It never takes the focus itself: its buddy takes it for it.
            if (state.buddy) info->state |= STATE_SYSTEM_FOCUSABLE;
            if (state.buddy && GetFocus() == state.buddy) info->state |= STATE_SYSTEM_FOCUSED;
            if (state.buddy) info->labelledBy = FindAccessibleLabel(state.buddy);
            return TRUE;
        }
    }
    return DefWindowProc(self, message, wParam, lParam);
}

}  // namespace

BOOL RegisterUpDownClass() {
    WNDCLASS upDown;
    upDown.lpfnWndProc = UpDownProc;  // no CS_DBLCLKS: a quick second press is one more step
    upDown.lpszClassName = CLASS_NAME;
    return RegisterClass(&upDown);
}

// The parent hears of the step before we move, so it can refuse it. It may also change the
// position, or destroy us, while it decides: the move starts from the position as it is after.
void UpDownStep(HWND upDown, int delta) {
    if (!IsUpDown(upDown)) return;
    const UpDownState& before = StateOf<UpDownState>(upDown);
    NMUPDOWN note;
    note.hdr = {upDown, static_cast<UINT_PTR>(GetDlgCtrlID(upDown)), UDN_DELTAPOS};
    note.iPos = before.position;
    note.iDelta = SignedDelta(before, delta);
    const HWND parent = GetParent(upDown);
    const LRESULT refused =
        parent ? SendMessage(parent, WM_NOTIFY, note.hdr.idFrom, reinterpret_cast<LPARAM>(&note)) : 0;
    if (refused != 0 || !IsWindow(upDown)) return;
    UpDownState& state = StateOf<UpDownState>(upDown);
    // The arrows do not show the position, so moving it repaints nothing.
    state.position = MovedPosition(state, note.iDelta, HasStyle(upDown, UDS_WRAP));
    ShowPositionInBuddy(upDown, state);
}

RECT UpDownArrowRect(HWND upDown, UpDownArrow arrow) {
    if (!IsUpDown(upDown)) return {};
    const UpDownLayout layout = LayoutOf(upDown, StateOf<UpDownState>(upDown));
    return ToRECT(arrow == UpDownArrow::Up ? layout.upHalf : layout.downHalf);
}
