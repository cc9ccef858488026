// The dialog in a terminal, through ncurses. Of the seam (window_system/backend.h) it
// implements:
//   - Screen: the dialog's character cells (cell_device.h);
//   - Show and Present: the cells framed and captioned in the middle of the terminal, sent as only
//     the cells that changed, or a line asking for more room when the terminal is too small;
//   - WaitInput: keys, and the mouse where the terminal reports it; a resize, SIGINT, SIGTERM and
//     SIGHUP wake it;
//   - ClipboardText and its setter: a clipboard of the program's own, copied out to the terminal
//     with OSC 52 where it takes it;
//   - ProvidesFrame: the frame is drawn here, round the dialog's cells;
//   - Time: the system's monotonic clock;
//   - the terminal restored on every way out, a crash among them.
// leaves out:
//   - Announce: nothing shows before the dialog's cells;
//   - PrimaryText: no selection of the X kind;
//   - WatchDescriptors: a terminal's screen reader reads the terminal, so no bus is watched;
//   - ScreenOrigin: cells have no place on a screen of pixels;
//   - the window's icons.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "backends/terminal/cell_device.h"
#include "backends/terminal/cell_grid.h"
#include "backends/terminal/terminal_input.h"
#include "window_system/backend.h"

namespace terminal {
class Screen;
}

// The seam in a terminal. Made by OpenTerminalBackend, which opens the terminal first.
class TerminalBackend final : public Backend {
public:
    // Takes over the opened terminal; the terminal is restored when the backend goes.
    explicit TerminalBackend(std::unique_ptr<terminal::Screen> screen);
    ~TerminalBackend() override;

    bool ProvidesFrame() const override { return true; }  // drawn here, round the dialog's cells
    void Show(const TopLevelWindow& window) override;
    paint::Device& Screen() override { return device_; }
    void Present(const paint::Rect& dirty) override;
    bool WaitInput(InputEvent& event, Milliseconds until) override;
    std::string ClipboardText() override { return clipboard_; }
    void SetClipboardText(std::string_view text) override;
    const Clock& Time() const override { return clock_; }

private:
    void DrawFrame();
    void Layout();  // where the dialog stands, or the line asking for room
    void ReadInput();
    void TakeSignals();

    std::unique_ptr<terminal::Screen> screen_;
    terminal::CellGrid grid_;
    terminal::CellDevice device_;
    terminal::InputTranslator input_;
    SystemClock clock_;
    static constexpr std::size_t MAX_PENDING_EVENTS = 3 * 1024;  // a thousand typed characters
    std::deque<InputEvent> pending_;
    std::string clipboard_;
    TopLevelWindow shown_;
    bool showing_ = false, tooSmall_ = false, redrawAll_ = true, hungUp_ = false;
};

// Null, with a one-line reason in whyNot, when standard input is not a terminal or ncurses
// cannot drive it.
std::unique_ptr<Backend> OpenTerminalBackend(std::string& whyNot);
