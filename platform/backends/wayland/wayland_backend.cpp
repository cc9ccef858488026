// The Wayland backend's face to the window system; the work is the session's.
#include "wayland_backend.h"

#include "wayland_session.h"

WaylandBackend::WaylandBackend(std::unique_ptr<wayland::Session> session) : session_(std::move(session)) {}
WaylandBackend::~WaylandBackend() = default;

// As the compositor answered the toplevel's request for server-side decorations; until it did
// (no announcement yet), as it offers them.
bool WaylandBackend::ProvidesFrame() const {
    const wayland::Window& window = session_->TopLevel();
    return window.DecorationsKnown() ? window.DecoratedByCompositor()
                                     : session_->Link().Offered().decorations != nullptr;
}
void WaylandBackend::BeginMove() {
    session_->TopLevel().BeginMove(session_->Link().Offered().seat, session_->Input().PressSerial());
}
// The toplevel made and titled at once; it appears with its first frame, after Show.
void WaylandBackend::Announce(const TopLevelWindow& window) { session_->Show(window, false); }
void WaylandBackend::Show(const TopLevelWindow& window) { session_->Show(window, true); }
paint::Device& WaylandBackend::Screen() { return session_->Pixels().Screen(); }
void WaylandBackend::Present(const paint::Rect& dirty) { session_->TopLevel().Present(dirty); }
bool WaylandBackend::WaitInput(InputEvent& event, Milliseconds until) {
    return session_->WaitInput(event, until);
}
const Clock& WaylandBackend::Time() const { return session_->Link().Time(); }
bool WaylandBackend::WatchDescriptors(std::vector<pollfd>* descriptors) {
    session_->WatchDescriptors(descriptors);
    return true;
}
// xkbcommon's names are X's; a Unicode symbol's has no name that lasts.
const char* WaylandBackend::KeySymbolName(unsigned long symbol) {
    static char name[64];
    if (symbol & 0xFF000000UL) return nullptr;
    return xkb_keysym_get_name(static_cast<xkb_keysym_t>(symbol), name, sizeof name) > 0 ? name : nullptr;
}
bool WaylandBackend::TakesTextInput() const { return session_->Typing().Available(); }
void WaylandBackend::SetTextInput(const TextInputState& state) { session_->Typing().Set(state); }
std::string WaylandBackend::ClipboardText() { return session_->Selection().Text(); }
void WaylandBackend::SetClipboardText(std::string_view text) {
    session_->Selection().SetText(text, session_->Input().InputSerial());
}
bool WaylandBackend::HasClipboardText() { return session_->Selection().HasText(); }
// Another client's text is read from the wait; ours, or the program's own primary selection
// where the compositor has none, is at hand.
bool WaylandBackend::BeginPaste(bool primary) {
    if (!primary) return session_->Selection().BeginRead();
    return session_->Primary().Offered() && session_->Primary().BeginRead();
}
std::string WaylandBackend::PrimaryText() {
    return session_->Primary().Offered() ? session_->Primary().OwnText() : primary_;
}
void WaylandBackend::SetPrimaryText(std::string_view text) {
    if (session_->Primary().Offered())
        session_->Primary().SetText(text, session_->Input().InputSerial());
    else
        primary_ = std::string(text);
}
void WaylandBackend::CancelPaste() { session_->Transfers().CancelRead(); }
paint::Surface& WaylandBackend::Pixels() { return session_->Pixels().Pixels(); }
int WaylandBackend::Scale() const { return session_->TopLevel().Scale(); }

std::unique_ptr<Backend> OpenWaylandBackend(std::string& whyNot, const char* displayName) {
    std::unique_ptr<wayland::Session> session = wayland::Session::Open(displayName, whyNot);
    if (!session) return nullptr;
    return std::make_unique<WaylandBackend>(std::move(session));
}
