// The one user-interface thread's queue: posted messages and input first, then painting, then
// timers; when nothing is due the backend sleeps until input or the next deadline.
#include <algorithm>

#include "platform_assert.h"
#include "system_state.h"

constexpr UINT USER_TIMER_MINIMUM = 10;

const Clock& CurrentClock() {
    WindowSystem& system = System();
    return system.backend ? system.backend->Time() : system.backendlessClock;
}

ManualClock& BackendlessClock() { return System().backendlessClock; }

static Milliseconds Now() { return CurrentClock().Now(); }

static void Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam, Milliseconds time) {
    MSG posted;
    posted.hwnd = window;
    posted.message = message;
    posted.wParam = wParam;
    posted.lParam = lParam;
    posted.time = static_cast<DWORD>(time);
    System().queue.push_back(posted);
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window != nullptr && !IsWindow(window)) return FALSE;
    Post(window, message, wParam, lParam, Now());
    return TRUE;
}

void PostInputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window != nullptr && !IsWindow(window)) return;
    Post(window, message, wParam, lParam, System().inputTime);
}

void PostQuitMessage(int exitCode) {
    System().quitPosted = true;
    System().quitCode = exitCode;
}

DWORD GetMessageTime() { return System().messageTime; }

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC procedure) {
    if (window != nullptr && !IsWindow(window)) return 0;
    const UINT interval = std::max(elapseMs, USER_TIMER_MINIMUM);
    auto& timers = System().timers;
    for (Timer& timer : timers)
        if (timer.window == window && timer.id == id) {
            timer.interval = interval;
            timer.due = Now() + interval;
            timer.procedure = procedure;
            return id == 0 ? 1 : id;
        }
    timers.push_back({window, id, interval, Now() + interval, procedure});
    return id == 0 ? 1 : id;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
    auto& timers = System().timers;
    const auto before = timers.size();
    timers.erase(std::remove_if(timers.begin(), timers.end(),
                                [&](const Timer& t) { return t.window == window && t.id == id; }),
                 timers.end());
    return timers.size() != before;
}

void ForgetWindowInQueue(HWND window) {
    WindowSystem& system = System();
    auto& queue = system.queue;
    queue.remove_if([&](const MSG& m) { return m.hwnd == window; });
    auto& timers = system.timers;
    timers.erase(
        std::remove_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.window == window; }),
        timers.end());
    if (system.focus == window) system.focus = nullptr;
    if (system.capture == window) system.capture = nullptr;
    if (system.active == window) system.active = nullptr;
    if (system.lastPressWindow == window) system.lastPressWindow = nullptr;
    if (system.caret.owner == window) system.caret = Caret{};
}

// --- Focus and capture. ---

HWND GetFocus() { return System().focus; }
HWND GetActiveWindow() { return System().active; }
HWND GetCapture() { return System().capture; }
bool IsApplicationActive() { return System().applicationActive; }

HWND SetFocus(HWND window) {
    WindowSystem& system = System();
    const HWND old = system.focus;
    if (window != nullptr && (!IsWindow(window) || !IsWindowEnabled(window))) return old;
    if (window == old) return old;
    system.focus = window;
    ForgetPreeditOf(old);
    const HWND wasActive = system.active;
    if (window) system.active = GetTopLevel(window);
    if (old && IsWindow(old)) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    if (system.active != wasActive) {
        if (wasActive && IsWindow(wasActive))
            NotifyWinEvent(EVENT_OBJECT_STATECHANGE, wasActive, OBJID_WINDOW, CHILDID_SELF);
        NotifyWinEvent(EVENT_SYSTEM_FOREGROUND, system.active, OBJID_WINDOW, CHILDID_SELF);
    }
    // The window that lost the focus may have moved it again while it heard of the loss.
    if (window && IsWindow(window) && system.focus == window) {
        SendMessage(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
        const HWND top = GetTopLevel(window);
        if (top != window && IsDialogWindow(top)) NoteDialogFocus(top, window);
        if (system.focus == window) NotifyWinEvent(EVENT_OBJECT_FOCUS, window, OBJID_CLIENT, CHILDID_SELF);
    }
    return old;
}

HWND SetCapture(HWND window) {
    WindowSystem& system = System();
    const HWND old = system.capture;
    system.capture = IsWindow(window) ? window : nullptr;
    if (old && old != window && IsWindow(old))
        SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
    return old;
}

BOOL ReleaseCapture() {
    WindowSystem& system = System();
    const HWND old = system.capture;
    system.capture = nullptr;
    if (old && IsWindow(old)) SendMessage(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

static short KeyStateOf(const KeyStates& keys, int virtualKey) {
    if (virtualKey < 0 || virtualKey > 255) return 0;
    return keys[static_cast<std::size_t>(virtualKey)] ? static_cast<short>(0x8000) : 0;
}

short GetKeyState(int virtualKey) { return KeyStateOf(System().syncKeyState, virtualKey); }
short GetAsyncKeyState(int virtualKey) { return KeyStateOf(System().asyncKeyState, virtualKey); }

// --- Fetching. ---

static bool InFilter(const MSG& m, HWND window, UINT low, UINT high) {
    if (window && m.hwnd != window && !IsChild(window, m.hwnd)) return false;
    return (low == 0 && high == 0) || (m.message >= low && m.message <= high);
}

static bool TakeQueued(MSG& out, HWND window, UINT low, UINT high, bool remove) {
    auto& queue = System().queue;
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        if (!InFilter(*it, window, low, high)) continue;
        out = *it;
        if (remove) queue.erase(it);
        return true;
    }
    return false;
}

// The first window, in painting order (parents before children, siblings in creation order),
// that awaits painting: parents paint under their children.
static HWND FindWindowToPaint(HWND handle) {
    const Window& window = WindowOf(handle);
    if (!(window.style & WS_VISIBLE)) return nullptr;
    if (!window.update.IsEmpty() || window.frameDirty) return handle;
    for (HWND child : window.children)
        if (HWND found = FindWindowToPaint(child)) return found;
    return nullptr;
}

static bool TakePaint(MSG& out) {
    for (HWND top : System().topLevels)
        if (HWND found = FindWindowToPaint(top)) {
            out = MSG{};
            out.hwnd = found;
            out.message = WM_PAINT;
            return true;
        }
    return false;
}

void RepaintLostSurface() {
    WindowSystem& system = System();
    const paint::Rect due = system.presentDirty;
    for (HWND top : std::vector<HWND>(system.topLevels))
        if (IsWindow(top)) InvalidateRect(top, nullptr, TRUE);
    // Each paint validates its window; the bound only keeps a handler that never does from
    // holding the loop.
    MSG paint;
    for (std::size_t left = 4 * g_windowSlots.size() + 4; left > 0 && TakePaint(paint); --left)
        DispatchMessage(&paint);
    system.presentDirty = due;
}

static bool TakeTimer(MSG& out, bool remove, Milliseconds now) {
    for (Timer& timer : System().timers) {
        if (timer.due > now) continue;
        out = MSG{};
        out.hwnd = timer.window;
        out.message = WM_TIMER;
        out.wParam = timer.id;
        out.lParam = reinterpret_cast<LPARAM>(timer.procedure);
        out.time = static_cast<DWORD>(now);
        // The next one is due an interval after this one is taken: a late program gets one, not a burst.
        if (remove) timer.due = now + timer.interval;
        return true;
    }
    return false;
}

static void BlinkCaretIfDue(Milliseconds now) {
    Caret& caret = System().caret;
    SettleCaretBlink(now);
    if (caret.nextBlink == NEVER || now < caret.nextBlink) return;
    caret.phaseOn = !caret.phaseOn;
    caret.nextBlink = now + GetCaretBlinkTime();
    InvalidateCaret();
}

Milliseconds NextDeadline() {
    if (System().caret.blinkFromNextRead) SettleCaretBlink(Now());
    Milliseconds next = System().caret.nextBlink;
    for (const Timer& timer : System().timers) next = std::min(next, timer.due);
    return next;
}

Milliseconds NextTimerDeadline() { return NextDeadline(); }

static bool FetchMessage(MSG& out, HWND window, UINT low, UINT high, bool remove, bool wait) {
    WindowSystem& system = System();
    for (;;) {
        if (TakeQueued(out, window, low, high, remove)) return true;
        if (system.quitPosted) {
            out = MSG{};
            out.message = WM_QUIT;
            out.wParam = static_cast<WPARAM>(system.quitCode);
            if (remove) system.quitPosted = false;
            return true;
        }
        // Input already taken is translated without a look at the time; the clock is read once
        // it is all messages, for the caret and the timers.
        if (FetchBackendInput(ALREADY_PAST)) continue;
        const Milliseconds now = Now();
        BlinkCaretIfDue(now);
        if (TakePaint(out)) return true;
        if (TakeTimer(out, remove, now)) return true;
        TellTextInput();
        PresentPainted();
        if (!wait) return false;
        const Milliseconds until = NextDeadline();
        if (system.foregroundIdleHook) system.foregroundIdleHook(HC_ACTION, 0, 0);
        if (system.backend) {
            SleepUntilInput(until);
        } else {
            PLATFORM_ASSERT(until != NEVER && "waiting for input without a backend");
            system.backendlessClock.Set(std::max(until, system.backendlessClock.Now()));
        }
    }
}

static void TellTaken(MSG& taken) {
    if (System().getMessageHook)
        System().getMessageHook(HC_ACTION, PM_REMOVE, reinterpret_cast<LPARAM>(&taken));
}

BOOL GetMessage(LPMSG message, HWND window, UINT filterMin, UINT filterMax) {
    MSG got;
    FetchMessage(got, window, filterMin, filterMax, true, true);
    TellTaken(got);
    if (message) *message = got;
    System().messageTime = got.time;
    return got.message != WM_QUIT;
}

BOOL PeekMessage(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT remove) {
    MSG got;
    if (!FetchMessage(got, window, filterMin, filterMax, remove == PM_REMOVE, false)) return FALSE;
    if (remove == PM_REMOVE) TellTaken(got);
    if (message) *message = got;
    if (remove == PM_REMOVE) System().messageTime = got.time;
    return TRUE;
}

// Keys that make characters of their own, as the real platform's translation does.
BOOL TranslateMessage(const MSG* message) {
    if (message == nullptr || message->message != WM_KEYDOWN) return FALSE;
    const UINT key = static_cast<UINT>(message->wParam);
    UINT character = 0;
    if (key == VK_BACK || key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE)
        character = key;
    else if (GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0 && key >= 'A' && key <= 'Z')
        character = key - 'A' + 1;
    if (character == 0) return FALSE;
    MSG translated = *message;
    translated.message = WM_CHAR;
    translated.wParam = character;
    // It comes next, before any input that was already waiting.
    System().queue.push_front(translated);
    return TRUE;
}

LRESULT DispatchMessage(const MSG* message) {
    if (message == nullptr) return 0;
    if (message->message == WM_TIMER && message->lParam != 0) {
        reinterpret_cast<TIMERPROC>(message->lParam)(message->hwnd, WM_TIMER, message->wParam, message->time);
        return 0;
    }
    if (!IsWindow(message->hwnd)) return 0;
    const LRESULT result = CallWindowProc(WindowOf(message->hwnd).procedure, message->hwnd, message->message,
                                          message->wParam, message->lParam);
    if (TraceEnabled())
        TraceMessage("post", message->hwnd, message->message, message->wParam, message->lParam, result);
    // A window that did not paint is validated, or it would be asked forever.
    if (message->message == WM_PAINT && IsWindow(message->hwnd)) {
        WindowOf(message->hwnd).update = {};
        WindowOf(message->hwnd).frameDirty = false;
    }
    return result;
}

// Dialog windows get their keyboard navigation first; every other message goes straight on.
void RouteMessage(MSG& message) {
    // The top-level window is found by the message's window's parents: it is the dialog's own.
    const HWND top = GetTopLevel(message.hwnd);
    if (top && IsDialogWindow(top)) {
        DialogMessage(top, message);
        return;
    }
    TranslateMessage(&message);
    DispatchMessage(&message);
}

void ProcessPendingMessages() {
    MSG message;
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        RouteMessage(message);
    }
    PresentPainted();
}
