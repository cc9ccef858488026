// Input and focus: X events become the window system's input events (keys with the input
// method's text, buttons, motion, focus, exposure, iconifying, the window manager's protocols),
// queued until the wait hands them over.
#pragma once

// Ours first: see x11_connection.h.
#include "window_system/backend.h"
#include "window_system/click_counter.h"
#include "window_system/event_queue.h"

#include "x11_connection.h"
#include "x11_input_method.h"

#include <array>
#include <bitset>

namespace x11 {

class EventTranslator {
public:
    explicit EventTranslator(Connection& connection) : connection_(connection), inputMethod_(connection) {}

    // The input method's share of an event: it opens on the first key that comes before it was
    // opened at an idle moment, and may take the event for itself (true: nothing more to do).
    bool TakenByInputMethod(XEvent& event);
    void Translate(XEvent& event);
    bool HasReady() const { return !ready_.empty(); }
    bool TakeReady(InputEvent& event);  // the oldest translated event, if any

    bool Focused() const { return focused_; }
    bool InputMethodTried() const { return inputMethod_.Tried(); }
    void OpenInputMethod() { inputMethod_.Open(focused_); }
    // Held keys then repeat as press, press, press with no releases between: a round trip.
    void AskDetectableRepeat();

private:
    void TranslateKeyPress(XKeyEvent& key);
    void TranslateKeyRelease(XKeyEvent& key);
    void TranslateButton(const XButtonEvent& button);
    void TranslateFocus(const XFocusChangeEvent& focus);
    void TranslateCrossing(const XCrossingEvent& crossing);
    void TranslateClientMessage(XClientMessageEvent& message);
    void SetFocused(bool focused);
    void SetMinimized(bool minimized);
    bool ReadHiddenState();
    unsigned VirtualKeyOf(XKeyEvent& key, KeySym lookedUp);

    Connection& connection_;
    Display* display() const { return connection_.XDisplay(); }
    InputMethod inputMethod_;
    EventQueue<InputEvent> ready_;
    bool detectableRepeat_ = false;  // asked for once the first frame is out
    ClickCounter clicks_;
    std::bitset<256> keysDown_;
    std::array<unsigned, 256> keyVirtualKeys_{};  // what each held key went down as
    // How each held key was named as it went down (XLookupString's keysym, in that state): its
    // release in the same state is named the same without a look-up.
    std::array<KeySym, 256> pressedSymbols_{};
    std::array<unsigned, 256> pressedStates_{};
    std::bitset<256> pressNamed_;
    paint::Rect exposed_;
    bool everMapped_ = false, minimized_ = false;
    bool directFocus_ = false, pointerFocus_ = false, focused_ = false;  // focused_: either
};

}  // namespace x11
