// The Wayland backend's parts put together, and the event loop: it dispatches what the
// compositor sent, hands over the seat's events, the held key's repeats and the end of a paste,
// serves the selections' pipes, and sleeps.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "window_system/backend.h"

#include "wayland_clipboard.h"
#include "wayland_connection.h"
#include "wayland_pipes.h"
#include "wayland_presenter.h"
#include "wayland_primary.h"
#include "wayland_seat.h"
#include "wayland_text_input.h"
#include "wayland_window.h"

namespace wayland {

class Session {
public:
    static std::unique_ptr<Session> Open(const char* displayName, std::string& whyNot);

    Connection& Link() { return *connection_; }
    Presenter& Pixels() { return presenter_; }
    Window& TopLevel() { return window_; }
    Seat& Input() { return seat_; }
    Clipboard& Selection() { return clipboard_; }
    PrimarySelection& Primary() { return primary_; }
    Pipes& Transfers() { return pipes_; }
    TextInput& Typing() { return textInput_; }
    void Show(const TopLevelWindow& window, bool sized);
    bool WaitInput(InputEvent& event, Milliseconds until);
    void WatchDescriptors(std::vector<pollfd>* descriptors) { watched_ = descriptors; }

private:
    explicit Session(std::unique_ptr<Connection> connection);
    // The window went where it is drawn at another scale: the device takes its density, and the
    // window system hears of it (true) to lay out again.
    bool TakeScaleChange(InputEvent& event);
    // The time of this wake, read once after each sleep.
    Milliseconds WakeTime();

    std::unique_ptr<Connection> connection_;  // first made, last gone
    Presenter presenter_;
    Window window_;
    Seat seat_;
    Pipes pipes_;  // the selections' texts both ways, served from the wait
    Clipboard clipboard_;
    PrimarySelection primary_;
    TextInput textInput_;                     // after the seat, which it is for
    std::vector<pollfd>* watched_ = nullptr;  // the window system's, besides the display
    bool trimmed_ = false;                    // start-up's freed memory given back
    Milliseconds wokeAt_ = 0;                 // WakeTime's read, while wakeRead_
    bool wakeRead_ = false;
};

}  // namespace wayland
