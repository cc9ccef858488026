// The input method (XIM): what composes typed text from keys (dead keys, compose sequences, an
// input method server named by XMODIFIERS). Opened late, since Xlib's own reads the locale's
// whole compose table; until then keys are looked up without it.
#pragma once

#include "x11_connection.h"

#include <X11/Xlib.h>

#include <string>

namespace x11 {

class InputMethod {
public:
    explicit InputMethod(Connection& connection) : connection_(connection) {}
    ~InputMethod();
    InputMethod(const InputMethod&) = delete;
    InputMethod& operator=(const InputMethod&) = delete;

    // Tried once, for the connection's window; focused: whether that window has the keyboard.
    void Open(bool focused);
    bool Tried() const { return tried_; }
    // Whether the method took the event for itself (a dead key, a part of a sequence).
    bool Filter(XEvent& event) { return XFilterEvent(&event, None); }
    void SetFocused(bool focused);
    // The text and keysym of a key press, through the method once it is open. False: not open.
    bool LookUp(XKeyEvent& key, std::string& text, KeySym& keysym);

private:
    friend void ForgetInputMethod(XIM, XPointer, XPointer);

    Connection& connection_;
    bool tried_ = false;  // it may not exist
    XIM inputMethod_ = nullptr;
    XIC inputContext_ = nullptr;
};

}  // namespace x11
