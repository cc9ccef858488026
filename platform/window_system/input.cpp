// From the backend's events to window messages: the mouse to the window under it (or the one
// holding the capture), keys and characters to the focus, the close box and activation.
#include <algorithm>
#include <utility>

#include "system_state.h"
#include "text/utf8.h"

void InstallBackend(std::unique_ptr<Backend> backend) {
    WindowSystem& system = System();
    system.backend = std::move(backend);
    system.shownTopLevel = nullptr;
    system.pasteRead = false;  // the last backend's read went with it
    system.pasteInto = nullptr;
    // A real desktop decides who has the focus and tells us; a headless or terminal one is ours alone.
    system.applicationActive = !system.backend || !system.backend->TellsFocus();
    // Whether the window system draws the frames of top-level windows depends on the backend.
    for (HWND top : std::vector<HWND>(system.topLevels))
        SetWindowPos(top, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
}

Backend* CurrentBackend() { return System().backend.get(); }

// The window the backend's close box and minimizing speak of: the first top-level one made.
static HWND FirstTopLevel(const WindowSystem& system) {
    return system.topLevels.empty() ? nullptr : system.topLevels.front();
}

bool CurrentDeviceInCells() {
    Backend* backend = System().backend.get();
    return backend != nullptr && paint::InCharacterCells(backend->Screen().Metrics());
}

void ResetWindowSystem() {
    WindowSystem& system = System();
    for (HWND top : std::vector<HWND>(system.topLevels)) DestroyWindow(top);
    system.queue.clear();
    system.input.clear();
    system.timers.clear();
    system.quitPosted = false;
    system.focus = system.capture = system.active = system.lastPressWindow = nullptr;
    system.caret = Caret{};
    system.toldTextInput = {};
    system.preedit.clear();
    system.preeditOwner = nullptr;
    system.fonts.clear();
    system.winEventHooks.clear();
    system.asyncKeyState.reset();
    system.syncKeyState.reset();
    system.presentDirty = {};
    system.shownTopLevel = nullptr;
    system.applicationActive = !system.backend || !system.backend->TellsFocus();
    system.pasteRead = false;
    system.pasteInto = nullptr;
}

// Without a backend the clipboard and the primary selection live here, so tests of copy and
// paste need none.
static std::string& BackendlessText(bool primary) {
    static std::string clipboard, selected;
    return primary ? selected : clipboard;
}

static std::string TextOf(bool primary) {
    Backend* backend = System().backend.get();
    if (!backend) return BackendlessText(primary);
    return primary ? backend->PrimaryText() : backend->ClipboardText();
}

static void SetTextOf(bool primary, std::string_view text) {
    Backend* backend = System().backend.get();
    if (!backend)
        BackendlessText(primary) = std::string(text);
    else if (primary)
        backend->SetPrimaryText(text);
    else
        backend->SetClipboardText(text);
}

BOOL IsClipboardTextAvailable() {
    Backend* backend = System().backend.get();
    return backend ? backend->HasClipboardText() : !BackendlessText(false).empty();
}

// As an edit takes the clipboard: its first line in one insertion, undone in one step, and
// nothing for an empty one. Other windows ignore the message; a read-only edit takes nothing.
static void PasteInto(HWND window, const std::string& text) {
    if (IsWindow(window) && !text.empty() && !(GetWindowLong(window, GWL_STYLE) & ES_READONLY))
        SendMessage(window, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}

void PasteClipboardText(HWND window, BOOL primary) {
    WindowSystem& system = System();
    if (system.pasteRead) return;
    Backend* backend = system.backend.get();
    if (backend && backend->BeginPaste(primary != FALSE)) {
        system.pasteRead = true;
        system.pasteInto = window;
        return;
    }
    PasteInto(window, TextOf(primary != FALSE));
}

std::string GetClipboardText() { return TextOf(false); }
void SetClipboardText(std::string_view text) { SetTextOf(false, text); }
std::string GetPrimarySelectionText() { return TextOf(true); }
void SetPrimarySelectionText(std::string_view text) { SetTextOf(true, text); }

// The deepest visible window under a screen point, skipping those that say the point is not
// theirs (group boxes), with the hit-test code of the window found.
static HWND WindowAt(HWND handle, paint::Point screen, LRESULT& hit) {
    const Window& window = WindowOf(handle);
    const LPARAM at = MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y));
    if (!window.parent) {
        if (!(window.style & WS_VISIBLE) || !window.rect.Contains(screen)) return nullptr;
        hit = SendMessage(handle, WM_NCHITTEST, 0, at);
        if (hit != HTCLIENT) return handle;
    }
    const paint::Point origin = ClientOrigin(window);
    const paint::Point local{screen.x - origin.x, screen.y - origin.y};
    for (auto child = window.children.rbegin(); child != window.children.rend(); ++child) {
        if (!IsWindow(*child)) continue;
        const Window& c = WindowOf(*child);
        if (!(c.style & WS_VISIBLE) || !c.rect.Contains(local)) continue;
        const LRESULT childHit = SendMessage(*child, WM_NCHITTEST, 0, at);
        if (childHit == HTTRANSPARENT) continue;
        if (childHit != HTCLIENT) {  // on a child's border
            hit = childHit;
            return *child;
        }
        return WindowAt(*child, screen, hit);
    }
    hit = HTCLIENT;
    return handle;
}

// The virtual keys of the mouse buttons (VK_LBUTTON, VK_RBUTTON, VK_MBUTTON).
static UINT ButtonKey(MouseButton button) {
    switch (button) {
        case MouseButton::Left: return 0x01;
        case MouseButton::Right: return 0x02;
        case MouseButton::Middle: return 0x04;
    }
    return 0x01;
}

static WPARAM MouseKeys() {
    const KeyStates& down = System().syncKeyState;
    return (down[0x01] ? MK_LBUTTON : 0) | (down[0x02] ? MK_RBUTTON : 0) | (down[0x04] ? MK_MBUTTON : 0) |
           (down[VK_SHIFT] ? MK_SHIFT : 0) | (down[VK_CONTROL] ? MK_CONTROL : 0);
}

// Each button's press and release; only the left one counts double clicks.
static UINT ButtonMessage(MouseButton button, bool down) {
    switch (button) {
        case MouseButton::Left: return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
        case MouseButton::Right: return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
        case MouseButton::Middle: return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    }
    return WM_NULL;
}

// What an event says of the keys and buttons held. The mouse and the keys carry the modifiers;
// other events know nothing of them. Keys let go while another program has the keyboard are
// never told, so nothing is held once it is gone.
static void ApplyToKeys(KeyStates& keys, const InputEvent& event) {
    switch (event.kind) {
        case InputKind::MouseDown:
        case InputKind::MouseUp: keys[ButtonKey(event.button)] = event.kind == InputKind::MouseDown; break;
        case InputKind::KeyDown:
        case InputKind::KeyUp: {
            const UINT key = event.virtualKey & 0xFF;
            if (ModifierOfKey(key) == 0) keys[key] = event.kind == InputKind::KeyDown;
            break;
        }
        case InputKind::MouseMove:
        case InputKind::MouseWheel:
        case InputKind::Text: break;
        case InputKind::FocusLost: keys.reset(); return;
        default: return;
    }
    keys[VK_SHIFT] = (event.modifiers & MOD_SHIFT) != 0;
    keys[VK_CONTROL] = (event.modifiers & MOD_CONTROL) != 0;
    keys[VK_MENU] = (event.modifiers & MOD_ALT) != 0;
}

static void PostMouse(const InputEvent& event) {
    WindowSystem& system = System();
    const bool left = event.button == MouseButton::Left;

    HWND target = system.capture;
    LRESULT hit = HTCLIENT;
    if (target == nullptr) {
        for (auto top = system.topLevels.rbegin(); top != system.topLevels.rend() && !target; ++top)
            target = WindowAt(*top, event.point, hit);
    }
    if (target == nullptr || !IsWindowEnabled(target)) return;
    // A modal dialog's owner and anything under a disabled ancestor take no input either.
    // (Parents only: a window owned by a disabled window takes its own input.)
    for (const Window* ancestor = FindWindow(WindowOf(target).parent); ancestor;
         ancestor = FindWindow(ancestor->parent))
        if (ancestor->style & WS_DISABLED) return;

    const LPARAM screen = MAKELPARAM(static_cast<WORD>(event.point.x), static_cast<WORD>(event.point.y));
    if (hit != HTCLIENT) {
        if (event.kind == InputKind::MouseDown && left)
            PostInputMessage(target, WM_NCLBUTTONDOWN, static_cast<WPARAM>(hit), screen);
        if (event.kind == InputKind::MouseMove)
            PostInputMessage(target, WM_NCMOUSEMOVE, static_cast<WPARAM>(hit), screen);
        return;
    }
    POINT local{event.point.x, event.point.y};
    ScreenToClient(target, &local);
    const LPARAM point = MAKELPARAM(static_cast<WORD>(local.x), static_cast<WORD>(local.y));
    switch (event.kind) {
        case InputKind::MouseMove: PostInputMessage(target, WM_MOUSEMOVE, MouseKeys(), point); break;
        case InputKind::MouseDown: {
            // A second quick press counts as a double click only on the window that had the first.
            const bool twice = event.clickCount >= 2 && system.lastPressWindow == target &&
                               (WindowOf(target).classStyle & CS_DBLCLKS);
            system.lastPressWindow = target;
            const UINT message = left && twice ? WM_LBUTTONDBLCLK : ButtonMessage(event.button, true);
            PostInputMessage(target, message, MouseKeys(), point);
            break;
        }
        case InputKind::MouseUp:
            PostInputMessage(target, ButtonMessage(event.button, false), MouseKeys(), point);
            break;
        case InputKind::MouseWheel:
            PostInputMessage(target, WM_MOUSEWHEEL,
                             MAKEWPARAM(static_cast<WORD>(MouseKeys()),
                                        static_cast<WORD>(std::clamp(event.wheel, -0x7FFF, 0x7FFF))),
                             screen);
            break;
        default: break;
    }
}

// Each character typed, as its code point; a byte that starts no character stands for U+FFFD.
static void PostCharacters(HWND target, std::string_view typed) {
    for (std::size_t at = 0; at < typed.size();) {
        const char32_t code = text::DecodeAt(typed, at);
        if (code >= 0x20 && code != 0x7F) PostInputMessage(target, WM_CHAR, code, 1);
    }
}

// Assistive technology hears each key first; true when it took it.
static bool TakenByListener(const InputEvent& event) {
    WindowSystem& system = System();
    if (system.keyListener == nullptr || event.keyboard.code == 0) return false;
    const AccessibleKey key{event.kind == InputKind::KeyDown,
                            event.keyboard.code,
                            event.keyboard.symbol,
                            event.keyboard.state,
                            event.keyboard.time,
                            event.text};
    return system.keyListener->Offer(key);
}

void TranslateInput(const InputEvent& event) {
    WindowSystem& system = System();
    // A press of a key already down is the keyboard's own repeat.
    const bool wasDown = system.syncKeyState[event.virtualKey & 0xFF];
    ApplyToKeys(system.syncKeyState, event);
    const HWND keyTarget = system.focus ? system.focus : system.active;
    // Keyboard cues follow the way the person last went: a key shows them, a mouse button hides them.
    if (event.kind == InputKind::KeyDown) system.keyboardCues = true;
    if (event.kind == InputKind::MouseDown) system.keyboardCues = false;
    switch (event.kind) {
        case InputKind::MouseDown:
        case InputKind::MouseUp:
        case InputKind::MouseMove:
        case InputKind::MouseWheel: PostMouse(event); break;
        case InputKind::KeyDown:
        case InputKind::KeyUp: {
            const UINT key = event.virtualKey & 0xFF;
            const bool down = event.kind == InputKind::KeyDown;
            if (down) system.typedKeyTaken = false;
            if (TakenByListener(event)) {
                system.typedKeyTaken = down && !event.text.empty();
                break;
            }
            // Escape cuts a paste under way short, and is not the dialog's Cancel then.
            if (down && key == VK_ESCAPE && system.pasteRead) {
                system.backend->CancelPaste();
                break;
            }
            if (keyTarget == nullptr) break;
            const bool alt = (event.modifiers & MOD_ALT) != 0;
            const UINT message = down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
            // lParam: repeat count 1, bit 30 set when the key was already down, bit 31 on release.
            LPARAM flags = 1;
            if (down && (event.repeat || wasDown)) flags |= 1L << 30;
            if (!down) flags |= (1L << 30) | (1L << 31);
            PostInputMessage(keyTarget, message, key, flags);
            break;
        }
        case InputKind::Text:
            if (std::exchange(system.typedKeyTaken, false)) break;
            if (keyTarget) PostCharacters(keyTarget, event.text);
            break;
        case InputKind::Paste:
            // The end of the read under way goes where it was asked for; else it is the
            // terminal's, for the focus.
            if (std::exchange(system.pasteRead, false))
                PasteInto(std::exchange(system.pasteInto, nullptr), event.text);
            else
                PasteInto(keyTarget, event.text);
            break;
        case InputKind::Close:
            if (HWND top = FirstTopLevel(system)) PostInputMessage(top, WM_SYSCOMMAND, SC_CLOSE, 0);
            break;
        case InputKind::FocusGained:
        case InputKind::FocusLost: {
            const bool active = event.kind == InputKind::FocusGained;
            if (system.applicationActive == active) break;
            system.applicationActive = active;
            if (active) NoteActivationForAccessibility();
            RestartCaretBlink();
            InvalidateCaret();
            // The focus rectangle shows only while the window has the keyboard.
            if (system.focus) InvalidateRect(system.focus, nullptr, FALSE);
            for (HWND top : std::vector<HWND>(system.topLevels)) {
                SendMessage(top, WM_NCACTIVATE, active ? TRUE : FALSE, 0);
                if (IsWindow(top)) SendMessage(top, WM_ACTIVATE, active ? 1 : 0, 0);
                if (IsWindow(top)) NotifyWinEvent(EVENT_OBJECT_STATECHANGE, top, OBJID_WINDOW, CHILDID_SELF);
            }
            break;
        }
        case InputKind::Exposed: system.presentDirty = system.presentDirty.Union(event.area); break;
        case InputKind::Minimize:
            if (HWND top = FirstTopLevel(system)) ShowWindow(top, event.minimized ? SW_MINIMIZE : SW_RESTORE);
            break;
        case InputKind::FrameChanged:
            if (HWND top = FirstTopLevel(system)) ReframeTopLevel(top);
            break;
        case InputKind::Density: TakeDensity(event.dotsPerInch, event.dotsPerInchBefore); break;
        case InputKind::Preedit: ApplyPreedit(event); break;
        case InputKind::DeleteSurrounding: DeleteSurrounding(event); break;
    }
}

// The whole backlog is taken before painting, so a burst of keys costs one repaint.
static bool TakeBacklog(Milliseconds until) {
    WindowSystem& system = System();
    Backend* backend = system.backend.get();
    if (backend == nullptr) return false;
    // Taken into an event of its own, not into the queue: a backend's wait may run what reads
    // the queue itself (a headless script's step).
    InputEvent event;
    if (!backend->WaitInput(event, until)) return false;
    // One read of the clock serves the whole backlog: its messages' time.
    system.inputTime = backend->Time().Now();
    int taken = 0;
    do {
        ApplyToKeys(system.asyncKeyState, event);
        system.input.push_back(std::move(event));
    } while (++taken <= 4096 && backend->WaitInput(event, ALREADY_PAST));
    return true;
}

bool FetchBackendInput(Milliseconds until) {
    WindowSystem& system = System();
    if (system.input.empty() && !TakeBacklog(until)) return false;
    const InputEvent event = std::move(system.input.front());
    system.input.pop_front();
    TranslateInput(event);
    return true;
}
