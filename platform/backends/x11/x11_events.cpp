// Waiting for input and translating X events into the window system's input events.
#include "x11_session.h"

#include <malloc.h>

#include <X11/Xatom.h>
#include <X11/keysym.h>

namespace x11 {

namespace {

InputEvent Event(InputKind kind, unsigned modifiers = 0) {
    InputEvent event;
    event.kind = kind;
    event.modifiers = modifiers;
    return event;
}

}  // namespace

bool Session::WaitInput(InputEvent& event, Milliseconds until) {
    for (;;) {
        // XPending flushes and reads what the connection has, so poll only sleeps on an empty queue.
        while (ready_.empty() && XPending(display_) > 0) {
            XEvent next;
            XNextEvent(display_, &next);
            // Another client's key (XSendEvent) is taken without the input method, which would
            // look it up against a composition it never saw; see TranslateKeyPress.
            const bool forged = (next.type == KeyPress || next.type == KeyRelease) && next.xkey.send_event;
            if (next.type == KeyPress && !forged && window_ && !inputMethodOpened_) OpenInputMethod();
            if (!forged && XFilterEvent(&next, None)) continue;  // the input method's, such as a dead key
            Translate(next);
        }
        if (!ready_.empty()) {
            event = std::move(ready_.front());
            ready_.pop_front();
            return true;
        }
        // Only about to sleep is idle: a look that checks for input (until = now) is not.
        if (window_ && until > clock_.Now()) {
            // What start-up only borrowed (fontconfig's configuration) goes back to the system.
            if (!startupTrimmed_) {
                startupTrimmed_ = true;
                malloc_trim(0);
                AskDetectableRepeat();
                continue;  // the round trip may have read events
            }
            // Xlib's own input method reads the locale's whole compose table (some 12 ms and
            // 600 KB for UTF-8). Keys come only with the keyboard focus, so it opens when we
            // have the focus and are idle, after the first frame; a key that comes before it
            // (sent to the window directly) opens it on the way in.
            if (focused_ && !inputMethodOpened_) {
                OpenInputMethod();
                malloc_trim(0);  // the table's parsing borrowed more than it keeps
                continue;
            }
        }
        if (!WaitReadable(until, true)) return false;
    }
}

void Session::Translate(XEvent& event) {
    if (ServeSelectionEvent(event)) return;
    switch (event.type) {
        case KeyPress: TranslateKeyPress(event.xkey); return;
        case KeyRelease: TranslateKeyRelease(event.xkey); return;
        case ButtonPress:
        case ButtonRelease: TranslateButton(event.xbutton); return;
        case MotionNotify: {
            // Only where the pointer is now matters: skip the motions queued behind this one.
            XEvent next;
            while (XEventsQueued(display_, QueuedAlready) > 0 &&
                   (XPeekEvent(display_, &next), next.type == MotionNotify) &&
                   next.xmotion.window == event.xmotion.window)
                XNextEvent(display_, &event);
            InputEvent move = Event(InputKind::MouseMove, ModifiersFromState(event.xmotion.state));
            move.point = {event.xmotion.x, event.xmotion.y};
            ready_.push_back(move);
            return;
        }
        case FocusIn:
        case FocusOut: TranslateFocus(event.xfocus); return;
        case EnterNotify:
        case LeaveNotify: TranslateCrossing(event.xcrossing); return;
        case Expose: {
            // A series of rectangles (count says how many follow) becomes one area.
            const XExposeEvent& expose = event.xexpose;
            exposed_ = exposed_.Union(paint::Rect::FromSize(expose.x, expose.y, expose.width, expose.height));
            if (expose.count == 0 && !exposed_.IsEmpty()) {
                InputEvent exposeEvent = Event(InputKind::Exposed);
                exposeEvent.area = exposed_;
                ready_.push_back(exposeEvent);
                exposed_ = {};
            }
            return;
        }
        case MapNotify:
            if (event.xmap.window != window_) return;
            if (everMapped_) SetMinimized(false);
            everMapped_ = true;
            return;
        case DestroyNotify:
            // Another client destroyed the window: nothing more is drawn or asked of it, and the
            // program ends as its close box would end it.
            if (event.xdestroywindow.window != window_) return;
            window_ = 0;
            windowDestroyed_ = true;
            ready_.push_back(Event(InputKind::Close));
            return;
        case UnmapNotify:
            // Window managers iconify by unmapping; we never unmap the window ourselves.
            if (event.xunmap.window == window_ && everMapped_) SetMinimized(true);
            return;
        case PropertyNotify:
            if (event.xproperty.window == window_ && event.xproperty.atom == AtomOf(AtomName::NetWmState))
                SetMinimized(ReadHiddenState());
            return;
        case ClientMessage: TranslateClientMessage(event.xclient); return;
        case MappingNotify:
            if (event.xmapping.request != MappingPointer) XRefreshKeyboardMapping(&event.xmapping);
            return;
    }
    if (event.type == shared_.completionType) shared_.busy = false;
}

// The window manager's protocols: the close box, and the ping, which goes back to the root.
void Session::TranslateClientMessage(XClientMessageEvent& message) {
    if (message.message_type != AtomOf(AtomName::WmProtocols) || message.format != 32) return;
    const auto protocol = static_cast<::Atom>(message.data.l[0]);
    if (protocol == AtomOf(AtomName::WmDeleteWindow)) {
        ready_.push_back(Event(InputKind::Close));
    } else if (protocol == AtomOf(AtomName::NetWmPing)) {
        const ::Window root = RootWindow(display_, DefaultScreen(display_));
        message.window = root;
        XSendEvent(display_, root, False, SubstructureNotifyMask | SubstructureRedirectMask,
                   reinterpret_cast<XEvent*>(&message));
        XFlush(display_);
    }
}

void Session::TranslateKeyPress(XKeyEvent& key) {
    // Keycode 0 is the input method's own hand-over of composed text (below); from another
    // client it is a forgery that carries nothing.
    if (key.send_event && key.keycode == 0) return;
    KeySym keysym = NoSymbol;
    std::string text;
    if (inputContext_ && !key.send_event) {
        char buffer[64];
        Status status = XLookupNone;
        int length = Xutf8LookupString(inputContext_, &key, buffer, sizeof buffer, &keysym, &status);
        if (status == XBufferOverflow) {
            text.resize(static_cast<std::size_t>(length));
            length = Xutf8LookupString(inputContext_, &key, text.data(), length, &keysym, &status);
            text.resize(status == XLookupChars || status == XLookupBoth ? static_cast<std::size_t>(length)
                                                                        : 0);
        } else if (status == XLookupChars || status == XLookupBoth) {
            text.assign(buffer, static_cast<std::size_t>(length));
        }
        if (status != XLookupKeySym && status != XLookupBoth) keysym = NoSymbol;
    } else {
        char buffer[64];
        const int length = XLookupString(&key, buffer, sizeof buffer, &keysym, nullptr);
        text = Latin1ToUtf8({buffer, static_cast<std::size_t>(length > 0 ? length : 0)});
    }

    unsigned modifiers = ModifiersFromState(key.state);
    if (keysym == XK_ISO_Left_Tab) modifiers |= MOD_SHIFT;
    // Keycode 0 is the input method handing over what it composed: text without a key.
    if (key.keycode != 0) {
        const unsigned code = key.keycode & 0xFF;
        const bool repeat = keysDown_.test(code);
        if (!repeat) keyVirtualKeys_[code] = VirtualKeyOf(key, keysym);
        keysDown_.set(code);
        InputEvent down = Event(InputKind::KeyDown, modifiers | ModifierOfKey(keyVirtualKeys_[code]));
        down.virtualKey = keyVirtualKeys_[code];
        down.repeat = repeat;
        ready_.push_back(down);
    }
    if (IsPrintable(text) && !(modifiers & (MOD_CONTROL | MOD_ALT))) {
        InputEvent typed = Event(InputKind::Text, modifiers);
        typed.text = ValidUtf8(text);
        ready_.push_back(typed);
    }
}

void Session::TranslateKeyRelease(XKeyEvent& key) {
    if (key.send_event && key.keycode == 0) return;
    const unsigned code = key.keycode & 0xFF;
    // Without detectable auto-repeat the server fakes a release right before each repeated
    // press, at the same time: then the key stays down and the press counts as a repeat.
    if (!detectableRepeat_ && XEventsQueued(display_, QueuedAfterReading) > 0) {
        XEvent next;
        XPeekEvent(display_, &next);
        if (next.type == KeyPress && next.xkey.keycode == key.keycode && next.xkey.time == key.time) return;
    }
    const unsigned virtualKey = keysDown_.test(code) ? keyVirtualKeys_[code] : VirtualKeyOf(key, NoSymbol);
    keysDown_.reset(code);
    InputEvent up = Event(InputKind::KeyUp, ModifiersFromState(key.state) & ~ModifierOfKey(virtualKey));
    up.virtualKey = virtualKey;
    ready_.push_back(up);
}

// The keysym the lookup gave, with the modifiers applied, names most keys; a shifted symbol
// such as '!' goes by the key's plain one ('1'), and a layout whose plain symbols are
// punctuation by its shifted one, as the digits of some European layouts.
unsigned Session::VirtualKeyOf(XKeyEvent& key, KeySym lookedUp) {
    if (unsigned virtualKey = VirtualKeyFromKeysym(lookedUp)) return virtualKey;
    for (int level = 0; level < 2; ++level)
        if (unsigned virtualKey = VirtualKeyFromKeysym(XLookupKeysym(&key, level))) return virtualKey;
    return 0;
}

void Session::TranslateButton(const XButtonEvent& button) {
    const paint::Point point{button.x, button.y};
    const unsigned modifiers = ModifiersFromState(button.state);
    if (button.button == Button4 || button.button == Button5) {
        if (button.type != ButtonPress) return;  // a wheel notch is a press and a release at once
        InputEvent wheel = Event(InputKind::MouseWheel, modifiers);
        wheel.point = point;
        wheel.wheel = button.button == Button4 ? WHEEL_NOTCH : -WHEEL_NOTCH;
        ready_.push_back(wheel);
        return;
    }
    MouseButton which = MouseButton::Left;
    if (button.button == Button2)
        which = MouseButton::Middle;
    else if (button.button == Button3)
        which = MouseButton::Right;
    else if (button.button != Button1)
        return;
    InputEvent click =
        Event(button.type == ButtonPress ? InputKind::MouseDown : InputKind::MouseUp, modifiers);
    click.point = point;
    click.button = which;
    if (button.type == ButtonPress)
        click.clickCount = clicks_.Press(which, point, static_cast<std::uint32_t>(button.time));
    ready_.push_back(click);
}

// Keys come to us while the focus is our window (direct), or while it is PointerRoot or an
// ancestor of ours and the pointer is over us: the keyboard following the pointer, as it does
// without a window manager. The second kind comes and goes with focus changes (detail
// NotifyPointer) and with the pointer crossing our edge (the crossing's focus flag).
void Session::TranslateFocus(const XFocusChangeEvent& focus) {
    // Grabs (a menu, the window manager's move) come and go without the keyboard changing hands.
    if (focus.mode != NotifyNormal && focus.mode != NotifyWhileGrabbed) return;
    const bool in = focus.type == FocusIn;
    if (focus.detail == NotifyPointer) {
        pointerFocus_ = in;
    } else {
        directFocus_ = in;
        if (!in) pointerFocus_ = false;
    }
    SetFocused(directFocus_ || pointerFocus_);
}

void Session::TranslateCrossing(const XCrossingEvent& crossing) {
    if (crossing.mode != NotifyNormal || crossing.detail == NotifyInferior || !crossing.focus || directFocus_)
        return;
    pointerFocus_ = crossing.type == EnterNotify;
    SetFocused(pointerFocus_);
}

void Session::SetFocused(bool in) {
    if (in == focused_) return;
    focused_ = in;
    if (inputContext_) {
        if (in)
            XSetICFocus(inputContext_);
        else
            XUnsetICFocus(inputContext_);
    }
    if (!in) {
        keysDown_.reset();  // their releases go elsewhere
        clicks_.Forget();
    }
    ready_.push_back(Event(in ? InputKind::FocusGained : InputKind::FocusLost));
}

void Session::SetMinimized(bool minimized) {
    if (minimized == minimized_) return;
    minimized_ = minimized;
    InputEvent change = Event(InputKind::Minimize);
    change.minimized = minimized;
    ready_.push_back(change);
}

bool Session::ReadHiddenState() {
    ::Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool hidden = false;
    if (XGetWindowProperty(display_, window_, AtomOf(AtomName::NetWmState), 0, 64, False, XA_ATOM, &type,
                           &format, &count, &after, &data) == Success &&
        type == XA_ATOM && format == 32) {
        const auto* states = reinterpret_cast<const ::Atom*>(data);
        for (unsigned long i = 0; i < count; ++i)
            if (states[i] == AtomOf(AtomName::NetWmStateHidden)) hidden = true;
    }
    if (data) XFree(data);
    return hidden;
}

}  // namespace x11
