// The headless test driver: every action goes through the backend's input path and is then
// settled, so tests see what a person would after each step.
#include "testing/headless_desktop.h"

#include "controls/standard_controls.h"
#include "window_system/desktop.h"
#include "window_system/platform_assert.h"
#include "window_system/win_api.h"

HeadlessDesktop::HeadlessDesktop(paint::Device* device) {
    auto backend = std::make_unique<HeadlessBackend>(device);
    backend_ = backend.get();
    ResetWindowSystem();
    InstallBackend(std::move(backend));
    RegisterStandardControls();
}

HeadlessDesktop::~HeadlessDesktop() {
    dialog_.reset();
    ResetWindowSystem();
    InstallBackend(nullptr);
}

void HeadlessDesktop::Adopt(std::unique_ptr<CDialog> dialog) {
    dialog_ = std::move(dialog);
    PLATFORM_ASSERT(dialog_->Create() && "the dialog could not be created from its template");
    Settle();
}

HWND HeadlessDesktop::Dialog() const { return dialog_ ? dialog_->m_hWnd : nullptr; }
HWND HeadlessDesktop::Item(UINT id) const { return GetDlgItem(Dialog(), static_cast<int>(id)); }
std::string HeadlessDesktop::WindowText(UINT id) const { return GetWindowTextString(Item(id)); }

paint::Rect HeadlessDesktop::ScreenRectOf(UINT id) const {
    RECT r{};
    GetWindowRect(Item(id), &r);
    return ToPaintRect(r);
}

void HeadlessDesktop::Settle() { ProcessPendingMessages(); }

void HeadlessDesktop::Advance(Milliseconds by) {
    ManualClock& clock = backend_->ManualTime();
    const Milliseconds end = clock.Now() + by;
    Settle();
    // Step to each deadline in turn, so every timer fires when it would have.
    for (Milliseconds next = NextTimerDeadline(); next <= end; next = NextTimerDeadline()) {
        clock.Set(std::max(next, clock.Now()));
        Settle();
        if (next == NEVER) break;
    }
    clock.Set(end);
    Settle();
}

void HeadlessDesktop::Send(InputEvent event) {
    event.modifiers |= held_;
    backend_->Push(event);
    Settle();
}

static InputEvent MouseEvent(InputKind kind, paint::Point screen, MouseButton button = MouseButton::Left) {
    InputEvent event;
    event.kind = kind;
    event.point = screen;
    event.button = button;
    return event;
}

void HeadlessDesktop::MoveTo(paint::Point screen) { Send(MouseEvent(InputKind::MouseMove, screen)); }

void HeadlessDesktop::Press(paint::Point screen, MouseButton button, int clickCount) {
    InputEvent event = MouseEvent(InputKind::MouseDown, screen, button);
    event.clickCount = clickCount;
    Send(event);
}

void HeadlessDesktop::Release(paint::Point screen, MouseButton button) {
    Send(MouseEvent(InputKind::MouseUp, screen, button));
}

void HeadlessDesktop::Click(paint::Point screen) {
    MoveTo(screen);
    Press(screen);
    Release(screen);
}

static paint::Point Centre(const paint::Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

void HeadlessDesktop::Click(UINT id) { Click(Centre(ScreenRectOf(id))); }

void HeadlessDesktop::DoubleClick(UINT id) {
    const paint::Point at = Centre(ScreenRectOf(id));
    Click(at);
    Press(at, MouseButton::Left, 2);
    Release(at);
}

paint::Point HeadlessDesktop::ArrowPoint(UINT id, Arrow arrow) const {
    const paint::Rect r = ScreenRectOf(id);
    const int middle = (r.top + r.bottom) / 2;
    return {(r.left + r.right) / 2, arrow == Arrow::Up ? (r.top + middle) / 2 : (middle + r.bottom) / 2};
}

void HeadlessDesktop::ClickArrow(UINT id, Arrow arrow) { Click(ArrowPoint(id, arrow)); }

static InputEvent KeyEvent(InputKind kind, UINT virtualKey, unsigned modifiers) {
    InputEvent event;
    event.kind = kind;
    event.virtualKey = virtualKey;
    event.modifiers = modifiers;
    return event;
}

// The modifier keys the test holds stay held for every event after, as on a keyboard.
void HeadlessDesktop::KeyDown(UINT virtualKey, unsigned modifiers, bool repeat) {
    held_ |= ModifierOfKey(virtualKey);
    InputEvent event = KeyEvent(InputKind::KeyDown, virtualKey, modifiers);
    event.repeat = repeat;
    Send(event);
}

void HeadlessDesktop::KeyUp(UINT virtualKey, unsigned modifiers) {
    held_ &= ~ModifierOfKey(virtualKey);
    Send(KeyEvent(InputKind::KeyUp, virtualKey, modifiers));
}

void HeadlessDesktop::Key(UINT virtualKey, unsigned modifiers) {
    KeyDown(virtualKey, modifiers);
    KeyUp(virtualKey, modifiers);
}

// The key a character is typed with, as far as the dialog cares: letters and digits by their
// own codes, everything else as text alone.
static UINT KeyOfCharacter(unsigned char c) {
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ') return c;
    return 0;
}

void HeadlessDesktop::Keys(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0xF0)
            length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC0)
            length = 2;
        length = std::min(length, text.size() - i);
        const UINT key = length == 1 ? KeyOfCharacter(lead) : 0;
        if (key) KeyDown(key);
        InputEvent typed;
        typed.kind = InputKind::Text;
        typed.text = std::string(text.substr(i, length));
        Send(typed);
        if (key) KeyUp(key);
        i += length;
    }
}

void HeadlessDesktop::Focus(UINT id) {
    SendMessage(Dialog(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(id)), TRUE);
    Settle();
}

void HeadlessDesktop::SelectAll() { Key('A', MOD_CONTROL); }

void HeadlessDesktop::Type(UINT id, std::string_view text) {
    Focus(id);
    SelectAll();
    Keys(text);
}

bool HeadlessDesktop::Screenshot(const std::string& path) {
    Settle();
    return backend_->SaveScreenshot(path);
}
