// The input method: choosing the locale it works in, opening it and its context on our window,
// and looking keys up through it.
#include "x11_input_method.h"

#include "paint/font_start.h"

#include <clocale>
#include <cstring>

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
    // XMODIFIERS may name an input method server that is not running: then Xlib's own.
    if (XSetLocaleModifiers("")) inputMethod_ = XOpenIM(display, nullptr, nullptr, nullptr);
    if (!inputMethod_ && XSetLocaleModifiers("@im=none"))
        inputMethod_ = XOpenIM(display, nullptr, nullptr, nullptr);
    if (!inputMethod_) return;
    XIMCallback destroyed{reinterpret_cast<XPointer>(this), ForgetInputMethod};
    XSetIMValues(inputMethod_, XNDestroyCallback, &destroyed, nullptr);
    const ::Window window = connection_.WindowId();
    inputContext_ = XCreateIC(inputMethod_, XNInputStyle, XIMPreeditNothing | XIMStatusNothing,
                              XNClientWindow, window, XNFocusWindow, window, nullptr);
    if (!inputContext_) return;
    if (focused) XSetICFocus(inputContext_);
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
}

bool InputMethod::LookUp(XKeyEvent& key, std::string& text, KeySym& keysym) {
    if (!inputContext_) return false;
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
