// A native window on a Wayland compositor.
//
// It implements:
//   [x] one top-level window (the shell's toplevel), titled by the template, the desktop file's
//       id as its app id, of the dialog's fixed size (minimum = maximum)
//   [x] the caption: the compositor's where it agrees to server-side decorations (ProvidesFrame;
//       asked for when the window is announced and its answer awaited; sway agrees, the tests'
//       weston offers none), else the window system's classic caption, a press on it moving the
//       window, its close box ending the program; a later change of the answer (FrameChanged)
//       frames the same client area anew
//   [x] presenting repainted rectangles into two reused shared-memory buffers, never into one
//       the compositor holds, damaged only where changed, paced by frame callbacks; nothing
//       shown before the first whole frame
//   [x] keys through xkbcommon with the compositor's keymap, modifiers and the locale's compose
//       table, repeated at the compositor's rate and delay; keyboard focus as activation
//   [x] the pointer: buttons, double clicks, the wheel (discrete, high-resolution and plain
//       steps summed into notches), its image from the cursor theme
//   [x] the scale: the largest integer scale of the outputs the window is on, followed as it
//       moves (the dialog laid out and drawn again at 96 dpi a unit of scale), or the
//       compositor's preferred fractional scale through a viewport; buffers of whole units, a
//       side the scale does not divide padded transparent
//   [x] the desktop's clipboard both ways (wl_data_device): UTF-8 text under its usual names,
//       written to askers from the wait, an asker that takes nothing for 5 s dropped; a paste
//       read from the wait while the program runs on, given up after 3 s, cut at 1 MB, ended
//       by CancelPaste
//   [x] the wait on the display and on the window system's descriptors; a compositor that goes
//       away ends the program with one line and status 1
//   [x] the desktop's input method (text-input-v3, where offered): enabled while an edit takes
//       typing, told its text round the caret, the caret and its purpose; its preedit shown at
//       the caret, its text typed, its deletions round the caret
//   [x] the primary selection where the compositor offers it (zwp_primary_selection), read
//       and written as the clipboard is; elsewhere the program's own
// It leaves out:
//   [ ] the icon (the desktop takes it from the desktop file)
//   [ ] resizing, more than one top-level window at a time,
//       drag and drop; where the window lies on the screen (a Wayland client cannot know)
#pragma once

#include <memory>
#include <string>

#include "paint/surface.h"
#include "window_system/backend.h"

namespace wayland {
class Session;
}

// libwayland's and xkbcommon's headers stay behind this class.
class WaylandBackend final : public Backend {
public:
    // Takes over the connected session; the window goes with the backend. Made by OpenWaylandBackend.
    explicit WaylandBackend(std::unique_ptr<wayland::Session> session);
    ~WaylandBackend() override;

    bool ProvidesFrame() const override;
    bool TellsFocus() const override { return true; }  // keyboard enter and leave
    bool TakesTextInput() const override;
    void SetTextInput(const TextInputState& state) override;
    void BeginMove() override;
    void Announce(const TopLevelWindow& window) override;
    void Show(const TopLevelWindow& window) override;
    paint::Device& Screen() override;
    void Present(const paint::Rect& dirty) override;
    bool WaitInput(InputEvent& event, Milliseconds until) override;
    std::string ClipboardText() override;
    void SetClipboardText(std::string_view text) override;
    bool HasClipboardText() override;
    bool BeginPaste(bool primary) override;
    void CancelPaste() override;
    std::string PrimaryText() override;
    void SetPrimaryText(std::string_view text) override;
    const Clock& Time() const override;
    bool WatchDescriptors(std::vector<pollfd>* descriptors) override;
    const char* KeySymbolName(unsigned long symbol) override;

    // For tests and diagnostics: the pixels Screen() paints on, and the scale drawn at.
    paint::Surface& Pixels();  // what Screen() paints on
    int Scale() const;         // device pixels per surface unit, in 120ths

private:
    std::unique_ptr<wayland::Session> session_;
    std::string primary_;  // where the compositor has no primary selection: the program's own
};

// Connects to displayName, or to $WAYLAND_DISPLAY (wayland-0) when null. Null, with a one-line
// reason in whyNot, when there is no compositor or it lacks what a window needs.
std::unique_ptr<Backend> OpenWaylandBackend(std::string& whyNot, const char* displayName = nullptr);
