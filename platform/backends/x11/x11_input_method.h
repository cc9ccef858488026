// The input method (XIM): what composes typed text from keys (dead keys, compose sequences, an
// input method server named by XMODIFIERS). Opened late, since Xlib's own reads the locale's
// whole compose table; until then keys are looked up without it.
//
// Xlib's own method composes from key presses alone, the same press always the same way from
// the start of a sequence: there a release never goes through its filter, nor a press it once
// let through from the start (an arrow, a plain letter), so a burst of such keys costs no
// filtering. A server's method may take anything at any time, and sees every key. Its look-up
// of a key, XLookupString's, is a function of the keycode and the state while the keyboard's
// mapping stands, so the last one of each keycode is kept until the mapping changes.
#pragma once

#include "x11_connection.h"

#include <X11/Xlib.h>

#include <array>
#include <cstdint>
#include <string>

namespace x11 {

class InputMethod {
public:
    explicit InputMethod(Connection& connection) : connection_(connection) { ForgetKeys(); }
    ~InputMethod();
    InputMethod(const InputMethod&) = delete;
    InputMethod& operator=(const InputMethod&) = delete;

    // Tried once, for the connection's window; focused: whether that window has the keyboard.
    void Open(bool focused);
    bool Tried() const { return tried_; }
    // Whether the method took the event for itself (a dead key, a part of a sequence).
    bool Filter(XEvent& event);
    void SetFocused(bool focused);
    void ForgetKeys();  // the keyboard's mapping changed: what a key does from the start may too
    // The text and keysym of a key press, through the method once it is open. False: not open.
    bool LookUp(XKeyEvent& key, std::string& text, KeySym& keysym);
    // Whether LookUp's keysym is XLookupString's: Xlib's own method names keys as it does.
    bool NamesAsXlib() const { return !inputContext_ || local_; }

private:
    friend void ForgetInputMethod(XIM, XPointer, XPointer);

    Connection& connection_;
    bool tried_ = false;  // it may not exist
    XIM inputMethod_ = nullptr;
    XIC inputContext_ = nullptr;
    bool local_ = false;    // Xlib's own method, no server's
    bool focused_ = false;  // the context has the focus: only then does it compose
    // No sequence under way: nothing taken since the method opened or since it last handed over
    // what it composed (a sequence cut short is not seen, so the filter sees keys until then).
    bool atStart_ = true;
    // For each keycode, the modifier state in which a press at the start went through untaken.
    static constexpr unsigned UNKNOWN_STATE = ~0u;
    std::array<unsigned, 256> passesAtStart_{};
    // For each keycode, what Xlib's own method's look-up gave a press last, in which state.
    struct LookedUp {
        unsigned state = UNKNOWN_STATE;
        KeySym keysym = NoSymbol;
        std::uint8_t length = 0;
        char text[7] = {};  // ASCII: the texts kept are short
    };
    std::array<LookedUp, 256> lookedUp_{};
};

}  // namespace x11
