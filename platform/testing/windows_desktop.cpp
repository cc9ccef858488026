// The test driver on the platform's window system: input by SendInput, settled by pumping the
// thread's queue through the dialog until it stays empty.
#include "testing/windows_desktop.h"

#include <cstdio>
#include <cstdlib>

namespace {

// How long the queue must stay empty for the input to count as handled: SendInput's events
// reach the queue at once, but what they cause (a repaint, a timer's first tick) may follow.
constexpr DWORD QUIET_MS = 10;
// How long a modal loop waits with nothing to do before the next WhenIdle step.
constexpr UINT IDLE_STEP_MS = 150;

WindowsDesktop* g_idleDesktop = nullptr;  // the one whose WhenIdle steps the timer runs

void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "windows desktop: %s (error %lu)\n", what, GetLastError());
        std::abort();
    }
}

void SendKey(UINT virtualKey, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = static_cast<WORD>(virtualKey);
    input.ki.wScan = static_cast<WORD>(MapVirtualKey(virtualKey, MAPVK_VK_TO_VSC));
    const bool extended = virtualKey == VK_UP || virtualKey == VK_DOWN || virtualKey == VK_LEFT ||
                          virtualKey == VK_RIGHT || virtualKey == VK_HOME || virtualKey == VK_END ||
                          virtualKey == VK_DELETE || virtualKey == VK_INSERT || virtualKey == VK_PRIOR ||
                          virtualKey == VK_NEXT;
    input.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (extended ? KEYEVENTF_EXTENDEDKEY : 0);
    Require(SendInput(1, &input, sizeof input) == 1, "SendInput of a key");
}

void SendButton(DWORD flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    Require(SendInput(1, &input, sizeof input) == 1, "SendInput of a button");
}

}  // namespace

WindowsDesktop::WindowsDesktop() {
    INITCOMMONCONTROLSEX classes;
    classes.dwSize = sizeof classes;
    classes.dwICC = ICC_UPDOWN_CLASS;
    InitCommonControlsEx(&classes);
    // Every modal run ends, with its steps or without: a run given none is closed.
    g_idleDesktop = this;
    idleTimer_ = SetTimer(nullptr, 0, IDLE_STEP_MS, &WindowsDesktop::OnIdleTimer);
}

WindowsDesktop::~WindowsDesktop() {
    if (idleTimer_) KillTimer(nullptr, idleTimer_);
    if (g_idleDesktop == this) g_idleDesktop = nullptr;
    Close();
}

void WindowsDesktop::Close() {
    if (dialog_ && dialog_->m_hWnd) ::DestroyWindow(dialog_->m_hWnd);
    dialog_.reset();
    Settle();
}

void WindowsDesktop::Adopt(std::unique_ptr<CDialog> dialog) {
    Close();
    dialog_ = std::move(dialog);
    Require(dialog_->Create() != FALSE, "the dialog could not be created from its template");
    ShowWindow(dialog_->m_hWnd, SW_SHOW);
    SetForegroundWindow(dialog_->m_hWnd);
    // Until the window is in front, the keyboard's events go elsewhere.
    for (int i = 0; i < 200 && GetForegroundWindow() != dialog_->m_hWnd; ++i) Advance(10);
    Require(GetForegroundWindow() == dialog_->m_hWnd, "the dialog never came to the front");
    // Input, once it starts, meets the dialog as a person left it: pointer off the controls.
    const HWND window = dialog_->m_hWnd;
    RECT frame{};
    GetWindowRect(window, &frame);
    MoveTo(POINT{frame.right + 20, frame.bottom + 20});
}

std::string WindowsDesktop::WindowText(UINT id) const {
    const HWND item = Item(id);
    std::string text(static_cast<std::size_t>(GetWindowTextLength(item)) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowText(item, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Every message waiting, the dialog's keys through its navigation first, as its modal loop does.
// The dialog is asked for anew each time: a message may have closed it.
static void DispatchWaiting(const WindowsDesktop& desktop) {
    MSG message;
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (desktop.Dialog() && IsDialogMessage(desktop.Dialog(), &message)) continue;
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
}

void WindowsDesktop::Settle() {
    if (inModalRun_) return;  // the modal loop handles what the step made
    for (;;) {
        DispatchWaiting(*this);
        if (MsgWaitForMultipleObjects(0, nullptr, FALSE, QUIET_MS, QS_ALLINPUT) == WAIT_TIMEOUT) return;
    }
}

void WindowsDesktop::Advance(DWORD byMs) {
    const DWORD start = GetTickCount();
    for (DWORD now = start; now - start < byMs; now = GetTickCount()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, byMs - (now - start), QS_ALLINPUT);
        DispatchWaiting(*this);
    }
    Settle();
}

void WindowsDesktop::MoveTo(POINT screen) {
    SetCursorPos(screen.x, screen.y);
    Settle();
}

void WindowsDesktop::Press(POINT screen) {
    MoveTo(screen);
    SendButton(MOUSEEVENTF_LEFTDOWN);
    Settle();
}

void WindowsDesktop::Release(POINT screen) {
    MoveTo(screen);
    SendButton(MOUSEEVENTF_LEFTUP);
    Settle();
}

void WindowsDesktop::Click(POINT screen) {
    Press(screen);
    Release(screen);
}

void WindowsDesktop::Click(UINT id) {
    RECT r{};
    GetWindowRect(Item(id), &r);
    Click(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

POINT WindowsDesktop::ArrowPoint(UINT id, Arrow arrow) const {
    RECT r{};
    GetWindowRect(Item(id), &r);
    const LONG quarter = (r.bottom - r.top) / 4;
    return POINT{(r.left + r.right) / 2, arrow == Arrow::Up ? r.top + quarter : r.bottom - 1 - quarter};
}

// A click on an arrow, then the pointer off it again, as a hand goes back to the keys: the
// platform's up-down may attend to the pointer over it.
void WindowsDesktop::ClickArrow(UINT id, Arrow arrow) {
    const POINT at = ArrowPoint(id, arrow);
    Click(at);
    RECT frame{};
    GetWindowRect(Dialog(), &frame);
    MoveTo(POINT{frame.right + 20, frame.bottom + 20});
}

void WindowsDesktop::Focus(UINT id) {
    SendMessage(Dialog(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(id)), TRUE);
    Settle();
}

void WindowsDesktop::KeyDown(UINT virtualKey) {
    SendKey(virtualKey, false);
    Settle();
}

void WindowsDesktop::KeyUp(UINT virtualKey) {
    SendKey(virtualKey, true);
    Settle();
}

void WindowsDesktop::Key(UINT virtualKey, unsigned modifiers) {
    static constexpr struct {
        unsigned modifier;
        UINT key;
    } MODIFIER_KEYS[] = {{MOD_SHIFT, VK_SHIFT}, {MOD_CONTROL, VK_CONTROL}, {MOD_ALT, VK_MENU}};
    // Those not held already go down first and up last.
    unsigned pressed = 0;
    for (const auto& m : MODIFIER_KEYS)
        if ((modifiers & m.modifier) && !(GetKeyState(static_cast<int>(m.key)) & 0x8000)) {
            SendKey(m.key, false);
            pressed |= m.modifier;
        }
    KeyDown(virtualKey);
    KeyUp(virtualKey);
    for (const auto& m : MODIFIER_KEYS)
        if (pressed & m.modifier) SendKey(m.key, true);
    Settle();
}

void WindowsDesktop::Keys(std::string_view text) {
    for (const char ch : text) {
        const SHORT scan = VkKeyScan(ch);
        Require(scan != -1, "a character that no key types");
        const bool shift = (scan & 0x100) != 0;
        if (shift) SendKey(VK_SHIFT, false);
        SendKey(static_cast<UINT>(scan & 0xFF), false);
        SendKey(static_cast<UINT>(scan & 0xFF), true);
        if (shift) SendKey(VK_SHIFT, true);
        Settle();
    }
}

void WindowsDesktop::SelectAll() {
    Key(VK_HOME);
    SendKey(VK_SHIFT, false);
    SendKey(VK_END, false);
    SendKey(VK_END, true);
    SendKey(VK_SHIFT, true);
    Settle();
}

void WindowsDesktop::WhenIdle(std::function<void()> step) { idleSteps_.push_back(std::move(step)); }

// A thread timer: its ticks come through whichever loop is running, the modal one included.
void CALLBACK WindowsDesktop::OnIdleTimer(HWND, UINT, UINT_PTR, DWORD) {
    WindowsDesktop* desktop = g_idleDesktop;
    const HWND front = GetForegroundWindow();
    // Only a modal run's window: not yet up, or the test's own modeless dialog, is left alone.
    if (desktop == nullptr || front == nullptr || front == desktop->Dialog() || desktop->inModalRun_) return;
    if (desktop->idleSteps_.empty()) {
        PostMessage(front, WM_CLOSE, 0, 0);
        return;
    }
    const std::function<void()> step = std::move(desktop->idleSteps_.front());
    desktop->idleSteps_.pop_front();
    desktop->inModalRun_ = true;
    step();
    desktop->inModalRun_ = false;
}
