// The stage's windows: a parent class of our own, the standard edit and up-down controls.
#include "spin_fixture.h"

#include <string>

#ifndef _WIN32
#include "window_system/desktop.h"  // ResetWindowSystem
#endif

namespace {

constexpr LPCSTR PARENT_CLASS = "VelmorinSpinTestParent";

HMENU IdOf(int id) { return reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)); }

}  // namespace

#ifdef _WIN32
void UpDownStep(HWND upDown, int delta) {
    int lower = 0, upper = 0;
    SendMessage(upDown, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
    BOOL failed = FALSE;
    const int position =
        static_cast<int>(SendMessage(upDown, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&failed)));
    NMUPDOWN note{};
    note.hdr = {upDown, static_cast<UINT_PTR>(GetDlgCtrlID(upDown)), static_cast<UINT>(UDN_DELTAPOS)};
    note.iPos = position;
    note.iDelta = delta;
    if (SendMessage(GetParent(upDown), WM_NOTIFY, note.hdr.idFrom, reinterpret_cast<LPARAM>(&note)) != 0)
        return;
    int moved = position + delta;
    const bool wrap = (GetWindowLong(upDown, GWL_STYLE) & UDS_WRAP) != 0;
    if (moved > upper) moved = wrap ? lower : upper;
    if (moved < lower) moved = wrap ? upper : lower;
    SendMessage(upDown, UDM_SETPOS32, 0, moved);
}
#endif

LRESULT ProbedSpin::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message >= WM_USER && message < WM_REFLECT_BASE)
        MessageRecorder::Hear(m_hWnd, message, wParam, lParam);
    return CRealSpinButtonCtrl::WindowProc(message, wParam, lParam);
}

BEGIN_MESSAGE_MAP(TestParent, CWnd)
    ON_EN_CHANGE(ID_BUDDY, OnBuddyChange)
    ON_NOTIFY(UDN_DELTAPOS, ID_SPIN, OnDeltaPos)
END_MESSAGE_MAP()

void TestParent::OnBuddyChange() {
    const HWND buddy = ::GetDlgItem(m_hWnd, ID_BUDDY);
    MessageRecorder::Hear(m_hWnd, WM_COMMAND, MAKEWPARAM(ID_BUDDY, EN_CHANGE),
                          reinterpret_cast<LPARAM>(buddy));
}

void TestParent::OnDeltaPos(NMHDR* header, LRESULT* /*result*/) {
    MessageRecorder::Hear(m_hWnd, WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
}

void SpinStage::SetUp() {
#ifndef _WIN32
    ResetWindowSystem();  // the platform's starts afresh with each process; ours with each test
#endif
    recorder.NoteWith([this](HWND, UINT message, WPARAM, LPARAM lParam) {
        const auto* step = reinterpret_cast<const NMUPDOWN*>(lParam);
        if (message != WM_NOTIFY || step->hdr.code != static_cast<UINT>(UDN_DELTAPOS)) return std::string();
        const auto position =
            LOWORD(static_cast<std::uintptr_t>(::SendMessage(step->hdr.hwndFrom, UDM_GETPOS, 0, 0)));
        return "delta " + std::to_string(step->iDelta) + ", buddy " + std::string(BuddyText()) +
               ", position " + std::to_string(position);
    });
    INITCOMMONCONTROLSEX classes;
    classes.dwSize = sizeof classes;
    classes.dwICC = ICC_UPDOWN_CLASS;
    InitCommonControlsEx(&classes);
    WNDCLASS parentClass{};
    parentClass.lpfnWndProc = ::DefWindowProc;
    parentClass.hInstance = GetModuleHandle(nullptr);
    parentClass.lpszClassName = PARENT_CLASS;
    RegisterClass(&parentClass);  // FALSE when an earlier test registered it
    ASSERT_TRUE(parent.CreateEx(0, PARENT_CLASS, "parent", WS_OVERLAPPED, 0, 0, 300, 200, nullptr, 0));
    recorder.Name(parent, "parent");
}

void SpinStage::TearDown() {
    if (spin.GetSafeHwnd()) spin.DestroyWindow();
    parent.DestroyWindow();
}

void SpinStage::Make(Getting how, DWORD upDownStyle, LPCSTR buddyText, bool withBuddy) {
    buddy = ::CreateWindowEx(0, "EDIT", buddyText, WS_CHILD | WS_VISIBLE, 10, 10, 80, 20, parent,
                             IdOf(ID_BUDDY), nullptr, nullptr);
    ASSERT_NE(buddy, nullptr);
    const DWORD style = WS_CHILD | WS_VISIBLE | (withBuddy ? UDS_AUTOBUDDY : 0) | upDownStyle;
    if (how == Getting::Attach) {
        const HWND upDown = ::CreateWindowEx(0, UPDOWN_CLASS, "", style, 90, 10, 16, 20, parent,
                                             IdOf(ID_SPIN), nullptr, nullptr);
        ASSERT_NE(upDown, nullptr);
        ASSERT_TRUE(spin.SubclassWindow(upDown));
    } else {
        ASSERT_TRUE(spin.Create(style, RECT{90, 10, 106, 30}, &parent, ID_SPIN));
    }
}

CString SpinStage::BuddyText() const {
    CString text;
    CWnd::FromHandle(buddy)->GetWindowText(text);
    return text;
}

void SpinStage::Type(LPCSTR text) { ::SetWindowText(buddy, text); }

int SpinStage::Position() const { return LOWORD(static_cast<std::uintptr_t>(spin.SendMessage(UDM_GETPOS))); }

std::optional<HeardMessage> SpinStage::LastToSpin(UINT message) const {
    const std::vector<HeardMessage> heard = recorder.To(spin);
    for (auto it = heard.rbegin(); it != heard.rend(); ++it)
        if (it->message == message) return *it;
    return std::nullopt;
}

int SpinStage::BuddyChanges() const {
    int changes = 0;
    for (const HeardMessage& command : recorder.Of({WM_COMMAND})) changes += command.Code() == EN_CHANGE;
    return changes;
}

std::vector<std::string> SpinStage::Steps() const {
    std::vector<std::string> steps;
    for (const HeardMessage& notice : recorder.Of({WM_NOTIFY})) steps.push_back(notice.state);
    return steps;
}
