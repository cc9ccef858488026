// The window backend's face to the window system; the work is the session's.
#include "x11_backend.h"

#include "x11_session.h"

#include <X11/Xatom.h>

X11Backend::X11Backend(std::unique_ptr<x11::Session> session) : session_(std::move(session)) {}
X11Backend::~X11Backend() = default;

// Mapped at once: the window manager places it and the server maps it while the fonts load.
void X11Backend::Announce(const TopLevelWindow& window) { session_->Show(window); }
void X11Backend::Show(const TopLevelWindow& window) { session_->Show(window); }
paint::Device& X11Backend::Screen() { return session_->Screen(); }
void X11Backend::Present(const paint::Rect& dirty) { session_->Present(dirty); }
bool X11Backend::TakeSurfaceLost() { return session_->TakeSurfaceLost(); }
bool X11Backend::WaitInput(InputEvent& event, Milliseconds until) {
    return session_->WaitInput(event, until);
}
std::string X11Backend::ClipboardText() { return session_->Selections().Text(session_->ClipboardAtom()); }
void X11Backend::SetClipboardText(std::string_view text) {
    session_->Selections().SetText(session_->ClipboardAtom(), text);
}
bool X11Backend::HasClipboardText() { return session_->Selections().HasText(session_->ClipboardAtom()); }
bool X11Backend::BeginPaste(bool primary) {
    return session_->Selections().BeginRead(primary ? XA_PRIMARY : session_->ClipboardAtom());
}
void X11Backend::CancelPaste() { session_->Selections().CancelRead(); }
std::string X11Backend::PrimaryText() { return session_->Selections().Text(XA_PRIMARY); }
void X11Backend::SetPrimaryText(std::string_view text) { session_->Selections().SetText(XA_PRIMARY, text); }
const Clock& X11Backend::Time() const { return session_->Time(); }
paint::Point X11Backend::ScreenOrigin() { return session_->ScreenOrigin(); }
// Xlib's own table; a symbol outside it (a Unicode one) has no name that lasts.
const char* X11Backend::KeySymbolName(unsigned long symbol) {
    return (symbol & 0xFF000000UL) ? nullptr : XKeysymToString(static_cast<KeySym>(symbol));
}
bool X11Backend::WatchDescriptors(std::vector<pollfd>* descriptors) {
    session_->WatchDescriptors(descriptors);
    return true;
}

unsigned long X11Backend::WindowId() const { return session_->WindowId(); }
paint::Surface& X11Backend::Pixels() { return session_->Pixels(); }
bool X11Backend::PresentsThroughSharedMemory() const { return session_->PresentsThroughSharedMemory(); }

std::unique_ptr<Backend> OpenX11Backend(std::string& whyNot, const char* displayName,
                                        const std::function<void()>& whileConnecting) {
    std::unique_ptr<x11::Session> session = x11::Session::Open(displayName, whyNot, whileConnecting);
    if (!session) return nullptr;
    return std::make_unique<X11Backend>(std::move(session));
}
