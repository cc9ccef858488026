// A real window through Xlib.
//
// It implements:
//   [x] one top-level window, titled by the template, with the program's icons, of the dialog's
//       fixed size; the window manager draws the frame (ProvidesFrame)
//   [x] presenting repainted rectangles, through MIT-SHM for a large window when the server is
//       on this machine, through the socket otherwise
//   [x] the mouse (buttons, wheel, double clicks, drags that leave the window)
//   [x] keys, with typed text from the input method; focus, direct or following the pointer
//   [x] exposure, iconifying, the close box, the window manager's ping
//   [x] the CLIPBOARD and PRIMARY selections both ways, large texts by parts (INCR), the
//       CLIPBOARD handed to a clipboard manager on exit; a paste read from the event loop
//       while the program runs on, within its bounds, ended by CancelPaste
//   [x] the wait on the connection and on the window system's descriptors; where the window
//       lies on the screen (ScreenOrigin)
// It leaves out:
//   [ ] resizing, and more than one top-level window shown at a time (the next is shown when
//       the first is gone)
//   [ ] drag and drop, and selection targets other than text
//   [ ] an input method's pre-edit shown in place (it composes out of sight)
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "paint/surface.h"
#include "window_system/backend.h"

namespace x11 {
class Session;
}

// Xlib stays behind this class: its macros (None, True, Status, ...) never reach the layers above.
class X11Backend final : public Backend {
public:
    // Takes over the connected session; the connection closes (the clipboard handed to a
    // clipboard manager) when the backend goes. Made by OpenX11Backend.
    explicit X11Backend(std::unique_ptr<x11::Session> session);
    ~X11Backend() override;

    bool ProvidesFrame() const override { return true; }  // the window manager draws the caption
    void Announce(const TopLevelWindow& window) override;
    void Show(const TopLevelWindow& window) override;
    paint::Device& Screen() override;
    void Present(const paint::Rect& dirty) override;
    bool TakeSurfaceLost() override;
    bool WaitInput(InputEvent& event, Milliseconds until) override;
    std::string ClipboardText() override;
    void SetClipboardText(std::string_view text) override;
    std::string PrimaryText() override;
    void SetPrimaryText(std::string_view text) override;
    bool HasClipboardText() override;
    bool BeginPaste(bool primary) override;
    void CancelPaste() override;
    const Clock& Time() const override;
    bool WatchDescriptors(std::vector<pollfd>* descriptors) override;
    paint::Point ScreenOrigin() override;
    const char* KeySymbolName(unsigned long symbol) override;

    // For tests and diagnostics: the X window (0 until shown or until it owns the clipboard),
    // the pixels Screen() paints on, and whether presenting goes through shared memory.
    unsigned long WindowId() const;
    paint::Surface& Pixels();                  // what Screen() paints on
    bool PresentsThroughSharedMemory() const;  // whether presenting goes through MIT-SHM

private:
    std::unique_ptr<x11::Session> session_;
};

// Connects to displayName, or to $DISPLAY when null. Null, with a one-line reason in whyNot,
// when there is no display or the server refuses us. whileConnecting runs meanwhile, on this
// thread, as the server answers on another.
std::unique_ptr<Backend> OpenX11Backend(std::string& whyNot, const char* displayName = nullptr,
                                        const std::function<void()>& whileConnecting = {});
