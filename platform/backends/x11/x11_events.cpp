// Translating X events into the window system's input events.
#include "x11_events.h"

#include "x11_input.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace x11 {

namespace {

// An event made in its place at the back of the queue, rather than made aside and copied in.
InputEvent& Add(EventQueue<InputEvent>& queue, InputKind kind, unsigned modifiers = 0) {
    InputEvent& event = queue.emplace_back();
    event.kind = kind;
    event.modifiers = modifiers;
    return event;
}

// The keysym with the event's modifiers applied, as a toolkit names a key to a screen reader.
KeyboardKey KeyboardKeyOf(XKeyEvent& key, KeySym lookedUp) {
    if (lookedUp == NoSymbol) {
        char ignored[16];
        XLookupString(&key, ignored, sizeof ignored, &lookedUp, nullptr);
    }
    return {key.keycode, lookedUp, key.state, static_cast<unsigned>(key.time)};
}

}  // namespace

bool EventTranslator::TakenByInputMethod(XEvent& event) {
    // Another client's key (XSendEvent) is taken without the input method, which would look it
    // up against a composition it never saw; see TranslateKeyPress.
    const bool forged = (event.type == KeyPress || event.type == KeyRelease) && event.xkey.send_event;
    if (event.type == KeyPress && !forged && connection_.WindowId() && !inputMethod_.Tried())
        OpenInputMethod();
    return !forged && inputMethod_.Filter(event);  // the input method's, such as a dead key
}

bool EventTranslator::TakeReady(InputEvent& event) {
    if (ready_.empty()) return false;
    event = std::move(ready_.front());
    ready_.pop_front();
    return true;
}

// Asked once the first frame is out (a round trip); a key before then is paired up with its
// release by TranslateKeyRelease.
void EventTranslator::AskDetectableRepeat() {
    Bool supported = False;
    detectableRepeat_ = XkbSetDetectableAutoRepeat(display(), True, &supported) && supported;
}

void EventTranslator::Translate(XEvent& event) {
    switch (event.type) {
        case KeyPress: TranslateKeyPress(event.xkey); return;
        case KeyRelease: TranslateKeyRelease(event.xkey); return;
        case ButtonPress:
        case ButtonRelease: TranslateButton(event.xbutton); return;
        case MotionNotify: {
            // Only where the pointer is now matters: skip the motions queued behind this one.
            XEvent next;
            while (XEventsQueued(display(), QueuedAlready) > 0 &&
                   (XPeekEvent(display(), &next), next.type == MotionNotify) &&
                   next.xmotion.window == event.xmotion.window)
                XNextEvent(display(), &event);
            Add(ready_, InputKind::MouseMove, ModifiersFromState(event.xmotion.state)).point = {
                event.xmotion.x, event.xmotion.y};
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
                Add(ready_, InputKind::Exposed).area = exposed_;
                exposed_ = {};
            }
            return;
        }
        case MapNotify:
            if (event.xmap.window != connection_.WindowId()) return;
            if (everMapped_) SetMinimized(false);
            everMapped_ = true;
            return;
        case DestroyNotify:
            // Another client destroyed the window: nothing more is drawn or asked of it, and the
            // program ends as its close box would end it.
            if (event.xdestroywindow.window != connection_.WindowId()) return;
            connection_.ForgetDestroyedWindow();
            Add(ready_, InputKind::Close);
            return;
        case UnmapNotify:
            // Window managers iconify by unmapping; we never unmap the window ourselves.
            if (event.xunmap.window == connection_.WindowId() && everMapped_) SetMinimized(true);
            return;
        case PropertyNotify:
            if (event.xproperty.window == connection_.WindowId() &&
                event.xproperty.atom == connection_.AtomOf(AtomName::NetWmState))
                SetMinimized(ReadHiddenState());
            return;
        case ClientMessage: TranslateClientMessage(event.xclient); return;
        case MappingNotify:
            if (event.xmapping.request == MappingPointer) return;
            XRefreshKeyboardMapping(&event.xmapping);
            inputMethod_.ForgetKeys();
            pressNamed_.reset();
            return;
    }
}

// The window manager's protocols: the close box, and the ping, which goes back to the root.
void EventTranslator::TranslateClientMessage(XClientMessageEvent& message) {
    if (message.message_type != connection_.AtomOf(AtomName::WmProtocols) || message.format != 32) return;
    const auto protocol = static_cast<::Atom>(message.data.l[0]);
    if (protocol == connection_.AtomOf(AtomName::WmDeleteWindow)) {
        Add(ready_, InputKind::Close);
    } else if (protocol == connection_.AtomOf(AtomName::NetWmPing)) {
        const ::Window root = RootWindow(display(), DefaultScreen(display()));
        message.window = root;
        XSendEvent(display(), root, False, SubstructureNotifyMask | SubstructureRedirectMask,
                   reinterpret_cast<XEvent*>(&message));
        XFlush(display());
    }
}

void EventTranslator::TranslateKeyPress(XKeyEvent& key) {
    // Keycode 0 is the input method's own hand-over of composed text (below); from another
    // client it is a forgery that carries nothing.
    if (key.send_event && key.keycode == 0) return;
    KeySym keysym = NoSymbol;
    std::string text;
    // Named as XLookupString names it, the release in the same state may be named the same.
    bool namedAsXlib = true;
    if (!key.send_event && inputMethod_.LookUp(key, text, keysym)) {
        namedAsXlib = keysym == NoSymbol || inputMethod_.NamesAsXlib();
    } else {
        char buffer[64];
        const int length = XLookupString(&key, buffer, sizeof buffer, &keysym, nullptr);
        text = KeyText(keysym, {buffer, static_cast<std::size_t>(length > 0 ? length : 0)});
    }

    unsigned modifiers = ModifiersFromState(key.state);
    if (keysym == XK_ISO_Left_Tab) modifiers |= MOD_SHIFT;
    const std::string typed =
        IsPrintable(text) && !(modifiers & (MOD_CONTROL | MOD_ALT)) ? ValidUtf8(text) : std::string();
    // Keycode 0 is the input method handing over what it composed: text without a key.
    if (key.keycode != 0) {
        const unsigned code = key.keycode & 0xFF;
        const bool repeat = keysDown_.test(code);
        if (!repeat) keyVirtualKeys_[code] = VirtualKeyOf(key, keysym);
        keysDown_.set(code);
        InputEvent& down = Add(ready_, InputKind::KeyDown, modifiers | ModifierOfKey(keyVirtualKeys_[code]));
        down.virtualKey = keyVirtualKeys_[code];
        down.repeat = repeat;
        down.keyboard = KeyboardKeyOf(key, keysym);
        down.text = typed;
        pressNamed_.set(code, namedAsXlib);
        pressedSymbols_[code] = down.keyboard.symbol;
        pressedStates_[code] = key.state;
    }
    if (!typed.empty()) Add(ready_, InputKind::Text, modifiers).text = typed;
}

void EventTranslator::TranslateKeyRelease(XKeyEvent& key) {
    if (key.send_event && key.keycode == 0) return;
    const unsigned code = key.keycode & 0xFF;
    // Without detectable auto-repeat the server fakes a release right before each repeated
    // press, at the same time: then the key stays down and the press counts as a repeat.
    if (!detectableRepeat_ && XEventsQueued(display(), QueuedAfterReading) > 0) {
        XEvent next;
        XPeekEvent(display(), &next);
        if (next.type == KeyPress && next.xkey.keycode == key.keycode && next.xkey.time == key.time) return;
    }
    const bool wasDown = keysDown_.test(code);
    const unsigned virtualKey = wasDown ? keyVirtualKeys_[code] : VirtualKeyOf(key, NoSymbol);
    const bool named = wasDown && pressNamed_.test(code) && pressedStates_[code] == key.state;
    keysDown_.reset(code);
    InputEvent& up =
        Add(ready_, InputKind::KeyUp, ModifiersFromState(key.state) & ~ModifierOfKey(virtualKey));
    up.virtualKey = virtualKey;
    up.keyboard = KeyboardKeyOf(key, named ? pressedSymbols_[code] : NoSymbol);
}

// The keysym the lookup gave, with the modifiers applied, names most keys; a shifted symbol
// such as '!' goes by the key's plain one ('1'), and a layout whose plain symbols are
// punctuation by its shifted one, as the digits of some European layouts.
unsigned EventTranslator::VirtualKeyOf(XKeyEvent& key, KeySym lookedUp) {
    if (unsigned virtualKey = VirtualKeyFromKeysym(lookedUp)) return virtualKey;
    for (int level = 0; level < 2; ++level)
        if (unsigned virtualKey = VirtualKeyFromKeysym(XLookupKeysym(&key, level))) return virtualKey;
    return 0;
}

void EventTranslator::TranslateButton(const XButtonEvent& button) {
    const paint::Point point{button.x, button.y};
    const unsigned modifiers = ModifiersFromState(button.state);
    if (button.button == Button4 || button.button == Button5) {
        if (button.type != ButtonPress) return;  // a wheel notch is a press and a release at once
        InputEvent& wheel = Add(ready_, InputKind::MouseWheel, modifiers);
        wheel.point = point;
        wheel.wheel = button.button == Button4 ? WHEEL_NOTCH : -WHEEL_NOTCH;
        return;
    }
    MouseButton which = MouseButton::Left;
    if (button.button == Button2)
        which = MouseButton::Middle;
    else if (button.button == Button3)
        which = MouseButton::Right;
    else if (button.button != Button1)
        return;
    InputEvent& click =
        Add(ready_, button.type == ButtonPress ? InputKind::MouseDown : InputKind::MouseUp, modifiers);
    click.point = point;
    click.button = which;
    if (button.type == ButtonPress)
        click.clickCount = clicks_.Press(which, point, static_cast<std::uint32_t>(button.time));
}

// Keys come to us while the focus is our window (direct), or while it is PointerRoot or an
// ancestor of ours and the pointer is over us: the keyboard following the pointer, as it does
// without a window manager. The second kind comes and goes with focus changes (detail
// NotifyPointer) and with the pointer crossing our edge (the crossing's focus flag). Another
// client's pointer grab takes the pointer from us (a Leave of mode Grab) and may carry it off
// with no crossing of ours: the keyboard counts as gone with it, and back only with an Enter
// as the grab ends over us, lest a window the pointer has left keep blinking its caret.
void EventTranslator::TranslateFocus(const XFocusChangeEvent& focus) {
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

void EventTranslator::TranslateCrossing(const XCrossingEvent& crossing) {
    if (crossing.detail == NotifyInferior || !crossing.focus || directFocus_) return;
    pointerFocus_ = crossing.type == EnterNotify;
    SetFocused(pointerFocus_);
}

void EventTranslator::SetFocused(bool in) {
    if (in == focused_) return;
    focused_ = in;
    inputMethod_.SetFocused(in);
    if (!in) {
        keysDown_.reset();  // their releases go elsewhere
        clicks_.Forget();
    }
    Add(ready_, in ? InputKind::FocusGained : InputKind::FocusLost);
}

void EventTranslator::SetMinimized(bool minimized) {
    if (minimized == minimized_) return;
    minimized_ = minimized;
    Add(ready_, InputKind::Minimize).minimized = minimized;
}

bool EventTranslator::ReadHiddenState() {
    ::Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool hidden = false;
    if (XGetWindowProperty(display(), connection_.WindowId(), connection_.AtomOf(AtomName::NetWmState), 0, 64,
                           False, XA_ATOM, &type, &format, &count, &after, &data) == Success &&
        type == XA_ATOM && format == 32) {
        const auto* states = reinterpret_cast<const ::Atom*>(data);
        for (unsigned long i = 0; i < count; ++i)
            if (states[i] == connection_.AtomOf(AtomName::NetWmStateHidden)) hidden = true;
    }
    if (data) XFree(data);
    return hidden;
}

}  // namespace x11
