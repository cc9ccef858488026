// The input method: choosing the locale it works in, opening it and its context on our window,
// and looking keys up through it.
#include "x11_input_method.h"

#include "paint/font_start.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <string_view>

namespace x11 {

namespace {

bool IsPlainC(const char* locale) {
    return !locale || std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0;
}

// The input method works in LC_CTYPE's encoding. A program that never chose one runs in "C",
// where only ASCII can be typed; take the user's locale then, or UTF-8. LC_NUMERIC stays as it
// is, so numbers still read and print with a '.'.
void ChooseInputLocale() {
    paint::AwaitPreparedFonts();  // fontconfig may still be reading its files under the old locale
    if (!IsPlainC(std::setlocale(LC_CTYPE, nullptr)) && XSupportsLocale()) return;
    const char* chosen = std::setlocale(LC_CTYPE, "");
    if (chosen && !IsPlainC(chosen) && XSupportsLocale()) return;
    if (std::setlocale(LC_CTYPE, "C.UTF-8") && XSupportsLocale()) return;
    std::setlocale(LC_CTYPE, "C");
}

// The method a modifier string names (its "@im=" part), empty when it names none.
std::string_view NamedMethod(const char* modifiers) {
    const char* at = modifiers ? std::strstr(modifiers, "@im=") : nullptr;
    if (!at) return {};
    const std::string_view named(at + 4);
    return named.substr(0, named.find('@'));
}

// Input method servers announce themselves in the root window's XIM_SERVERS.
bool ServersAnnounced(Display* display) {
    const ::Atom servers = XInternAtom(display, "XIM_SERVERS", True);
    if (servers == None) return false;
    ::Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool read = XGetWindowProperty(display, DefaultRootWindow(display), servers, 0, 64, False, XA_ATOM,
                                         &type, &format, &count, &after, &data) == Success;
    if (data) XFree(data);
    return read && type != None && count > 0;
}

}  // namespace

// The input method's server went away, and the method and context with it.
void ForgetInputMethod(XIM, XPointer client, XPointer) {
    auto* method = reinterpret_cast<InputMethod*>(client);
    method->inputMethod_ = nullptr;
    method->inputContext_ = nullptr;
}

InputMethod::~InputMethod() {
    if (inputContext_) XDestroyIC(inputContext_);
    if (inputMethod_) XCloseIM(inputMethod_);
}

void InputMethod::Open(bool focused) {
    tried_ = true;
    ChooseInputLocale();
    if (!XSupportsLocale()) return;
    Display* display = connection_.XDisplay();
    // XMODIFIERS may name an input method server that is not running: then Xlib's own. Naming
    // none, it is Xlib's own unless a server announced itself, which Xlib may choose.
    if (const char* modifiers = XSetLocaleModifiers("")) {
        const std::string_view named = NamedMethod(modifiers);
        inputMethod_ = XOpenIM(display, nullptr, nullptr, nullptr);
        local_ = named == "none" || named == "local" || (named.empty() && !ServersAnnounced(display));
    }
    if (!inputMethod_ && XSetLocaleModifiers("@im=none")) {
        inputMethod_ = XOpenIM(display, nullptr, nullptr, nullptr);
        local_ = true;
    }
    if (!inputMethod_) return;
    XIMCallback destroyed{reinterpret_cast<XPointer>(this), ForgetInputMethod};
    XSetIMValues(inputMethod_, XNDestroyCallback, &destroyed, nullptr);
    const ::Window window = connection_.WindowId();
    inputContext_ = XCreateIC(inputMethod_, XNInputStyle, XIMPreeditNothing | XIMStatusNothing,
                              XNClientWindow, window, XNFocusWindow, window, nullptr);
    if (!inputContext_) return;
    if (focused) XSetICFocus(inputContext_);
    focused_ = focused;
    unsigned long wanted = 0;
    if (!XGetICValues(inputContext_, XNFilterEvents, &wanted, nullptr))
        connection_.SelectMoreEvents(static_cast<long>(wanted));
}

void InputMethod::SetFocused(bool focused) {
    if (!inputContext_) return;
    if (focused)
        XSetICFocus(inputContext_);
    else
        XUnsetICFocus(inputContext_);
    focused_ = focused;
    ForgetKeys();  // what went through unfocused says nothing of the focused context
}

void InputMethod::ForgetKeys() {
    passesAtStart_.fill(UNKNOWN_STATE);
    lookedUp_.fill({});
}

bool InputMethod::Filter(XEvent& event) {
    const bool shortcut =
        local_ && focused_ && inputContext_ && (event.type == KeyPress || event.type == KeyRelease);
    if (!shortcut) return XFilterEvent(&event, None);
    if (event.type == KeyRelease) return false;
    XKeyEvent& key = event.xkey;
    // Keycode 0 is the method handing over what it composed: the sequence is over.
    if (key.keycode == 0) {
        atStart_ = true;
        return XFilterEvent(&event, None);
    }
    unsigned& passes = passesAtStart_[key.keycode & 0xFF];
    if (atStart_ && passes == key.state) return false;
    const bool taken = XFilterEvent(&event, None);
    if (taken)
        atStart_ = false;
    else if (atStart_)
        passes = key.state;
    return taken;
}

bool InputMethod::LookUp(XKeyEvent& key, std::string& text, KeySym& keysym) {
    if (!inputContext_) return false;
    // Xlib's own method gives a key it did not compose what XLookupString gives, in UTF-8: an
    // ASCII or function key's ASCII text as it is, and no text for a function key without (an
    // arrow). Only other keys need its look-up, which converts from the locale's encoding.
    const auto asciiOrFunction = [](KeySym symbol) {
        return symbol < 0x80 || (symbol & ~KeySym{0xFF}) == 0xFF00;
    };
    if (local_ && key.keycode != 0) {
        LookedUp& kept = lookedUp_[key.keycode & 0xFF];
        if (kept.state == key.state) {
            text.assign(kept.text, kept.length);
            keysym = kept.keysym;
            return true;
        }
        char plain[64];
        KeySym looked = NoSymbol;
        const int length = XLookupString(&key, plain, sizeof plain, &looked, nullptr);
        const bool ascii = length > 0 && length < static_cast<int>(sizeof plain) && asciiOrFunction(looked) &&
                           std::all_of(plain, plain + length, [](char c) { return (c & 0x80) == 0; });
        const bool textless = length == 0 && (looked & ~KeySym{0xFF}) == 0xFF00;
        if (ascii || textless) {
            text.assign(plain, static_cast<std::size_t>(length));
            keysym = looked;
            if (length < static_cast<int>(sizeof kept.text)) {
                kept = {key.state, looked, static_cast<std::uint8_t>(length), {}};
                std::copy(plain, plain + length, kept.text);
            }
            return true;
        }
    }
    char buffer[64];
    Status status = XLookupNone;
    int length = Xutf8LookupString(inputContext_, &key, buffer, sizeof buffer, &keysym, &status);
    if (status == XBufferOverflow) {
        text.resize(static_cast<std::size_t>(length));
        length = Xutf8LookupString(inputContext_, &key, text.data(), length, &keysym, &status);
        text.resize(status == XLookupChars || status == XLookupBoth ? static_cast<std::size_t>(length) : 0);
    } else if (status == XLookupChars || status == XLookupBoth) {
        text.assign(buffer, static_cast<std::size_t>(length));
    }
    if (status != XLookupKeySym && status != XLookupBoth) keysym = NoSymbol;
    return true;
}

}  // namespace x11
