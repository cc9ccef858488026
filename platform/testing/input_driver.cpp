// The person's input, made one way for every test: events pushed to the in-memory backend and
// settled, with the modifier keys the test holds on each.
#include "testing/input_driver.h"

#include <algorithm>
#include <memory>

#include "text/utf8.h"
#include "window_system/desktop.h"

InputDriver::InputDriver(HeadlessOptions options) {
    auto backend = std::make_unique<HeadlessBackend>(options);
    backend_ = backend.get();
    ResetWindowSystem();
    InstallBackend(std::move(backend));
}

InputDriver::~InputDriver() {
    ResetWindowSystem();
    InstallBackend(nullptr);
}

void InputDriver::Settle() { ProcessPendingMessages(); }

void InputDriver::Advance(Milliseconds by) {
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

void InputDriver::Send(InputEvent event) {
    event.modifiers |= held_;
    backend_->Push(event);
    if (!inModalRun_ && !inBurst_) Settle();
}

void InputDriver::Burst(const std::function<void()>& actions) {
    inBurst_ = true;
    actions();
    inBurst_ = false;
    if (!inModalRun_) Settle();
}

void InputDriver::WhenIdle(std::function<void()> step) {
    backend_->Script([this, step = std::move(step)] {
        inModalRun_ = true;
        step();
        inModalRun_ = false;
    });
}

static InputEvent MouseEvent(InputKind kind, paint::Point screen, MouseButton button = MouseButton::Left) {
    InputEvent event;
    event.kind = kind;
    event.point = screen;
    event.button = button;
    return event;
}

void InputDriver::MoveTo(paint::Point screen) { Send(MouseEvent(InputKind::MouseMove, screen)); }

void InputDriver::Press(paint::Point screen, MouseButton button, int clickCount) {
    InputEvent event = MouseEvent(InputKind::MouseDown, screen, button);
    event.clickCount = clickCount;
    Send(event);
}

void InputDriver::Release(paint::Point screen, MouseButton button) {
    Send(MouseEvent(InputKind::MouseUp, screen, button));
}

void InputDriver::Click(paint::Point screen) {
    MoveTo(screen);
    Press(screen);
    Release(screen);
}

void InputDriver::DoubleClick(paint::Point screen) {
    Click(screen);
    Press(screen, MouseButton::Left, 2);
    Release(screen);
}

void InputDriver::Wheel(paint::Point screen, int notches) {
    InputEvent event = MouseEvent(InputKind::MouseWheel, screen);
    event.wheel = notches * WHEEL_NOTCH;
    Send(event);
}

static InputEvent KeyEvent(InputKind kind, UINT virtualKey, unsigned modifiers) {
    InputEvent event;
    event.kind = kind;
    event.virtualKey = virtualKey;
    event.modifiers = modifiers;
    return event;
}

// The modifier keys the test holds stay held for every event after, as on a keyboard.
void InputDriver::KeyDown(UINT virtualKey, unsigned modifiers, bool repeat) {
    held_ |= ModifierOfKey(virtualKey);
    InputEvent event = KeyEvent(InputKind::KeyDown, virtualKey, modifiers);
    event.repeat = repeat;
    Send(event);
}

void InputDriver::KeyUp(UINT virtualKey, unsigned modifiers) {
    held_ &= ~ModifierOfKey(virtualKey);
    Send(KeyEvent(InputKind::KeyUp, virtualKey, modifiers));
}

void InputDriver::Key(UINT virtualKey, unsigned modifiers) {
    KeyDown(virtualKey, modifiers);
    KeyUp(virtualKey, modifiers);
}

static constexpr struct {
    unsigned modifier;
    UINT key;
} MODIFIER_KEYS[] = {{MOD_SHIFT, VK_SHIFT}, {MOD_CONTROL, VK_CONTROL}, {MOD_ALT, VK_MENU}};

void InputDriver::HoldModifiers(unsigned modifiers) {
    for (const auto& m : MODIFIER_KEYS)
        if (modifiers & m.modifier) KeyDown(m.key);
}

void InputDriver::ReleaseModifiers(unsigned modifiers) {
    for (const auto& m : MODIFIER_KEYS)
        if (modifiers & m.modifier) KeyUp(m.key);
}

void InputDriver::SetActive(bool active) {
    InputEvent event;
    event.kind = active ? InputKind::FocusGained : InputKind::FocusLost;
    Send(event);
}

// The key a character is typed with, as far as the dialog cares: letters and digits by their
// own codes, everything else as text alone.
static UINT KeyOfCharacter(unsigned char c) {
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ') return c;
    return 0;
}

void InputDriver::Keys(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = std::max<std::size_t>(1, text::SequenceLength(text, i));
        const UINT key = length == 1 ? KeyOfCharacter(static_cast<unsigned char>(text[i])) : 0;
        if (key) KeyDown(key);
        InputEvent typed;
        typed.kind = InputKind::Text;
        typed.text = std::string(text.substr(i, length));
        Send(typed);
        if (key) KeyUp(key);
        i += length;
    }
}
