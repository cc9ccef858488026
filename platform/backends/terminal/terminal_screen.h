// The terminal itself, through ncurses: opening it in raw mode with the mouse, bracketed paste
// and a short Escape delay, drawing cells of a grid (ncurses sends only those that changed), the cursor,
// reading keys and mouse reports as plain values, and putting everything back as it was.
// The only file that includes ncurses, with terminal_screen.cpp.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "backends/terminal/cell_device.h"
#include "backends/terminal/cell_grid.h"
#include "window_system/backend.h"

namespace terminal {

// One thing the terminal reported, without ncurses' types.
struct TerminalInput {
    enum class Kind { Character, Key, Mouse, FocusIn, FocusOut, Paste };
    enum class MouseAction { Press, Release, Move, WheelUp, WheelDown };
    Kind kind = Kind::Character;
    char32_t character = 0;   // Character: what was typed (control characters included)
    unsigned virtualKey = 0;  // Key: a VK_ code
    unsigned modifiers = 0;   // MOD_ bits, for keys and the mouse
    MouseAction action = MouseAction::Press;
    MouseButton button = MouseButton::Left;
    paint::Point cell;  // Mouse: the terminal's column and row
    std::string text;   // Paste: its first line, as UTF-8
};

class Screen {
public:
    // Null with a one-line reason when standard input is not a terminal or ncurses cannot
    // drive it. Signal handlers must be in place first, so ncurses leaves them alone.
    static std::unique_ptr<Screen> Open(std::string& whyNot);
    ~Screen();  // restores the terminal
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    void Restore();  // idempotent: the terminal as it was before Open
    void Suspend();  // the terminal as it was, while the program is stopped
    void Resume();   // the terminal ours again; everything must be drawn anew
    // After the terminal said there is input: whether it was the end of it (a hang-up).
    bool EndOfInput() const;
    // What to write to the terminal, from a signal handler, to restore it when nothing else can.
    const std::string& RestoreSequence() const { return restoreSequence_; }
    int InputDescriptor() const;
    int OutputDescriptor() const;

    Charset CharacterSet() const { return charset_; }
    paint::Size Size() const;
    void Resized();  // the terminal's new size, asked of the system

    // Copies the grid's cells within `cells` to the screen with the grid's (0, 0) at `at`.
    void Draw(const CellGrid& grid, paint::Rect cells, paint::Point at);
    void Clear();                                    // blank, and everything sent again on the next flush
    void Line(int row, std::string_view utf8);       // one line of plain text
    void Flush(std::optional<paint::Point> cursor);  // sends what changed; the cursor there, or hidden

    // One report, if one is waiting; never blocks beyond ncurses' Escape delay.
    bool Read(TerminalInput& input);
    // Whether Read has reports already taken from the terminal: a poll of it will not say so.
    bool Buffered() const;
    // Bytes past ncurses, straight to the terminal (an OSC 52 copy); after a flush.
    void WriteRaw(std::string_view bytes);
    bool TakesClipboard() const { return takesClipboard_; }

private:
    Screen() = default;
    void GiveBack();
    struct Session;
    std::unique_ptr<Session> session_;
    Charset charset_ = Charset::Ascii;
    std::string restoreSequence_;
    bool takesClipboard_ = false;
    bool alternateScreen_ = false;  // the dialog has a screen of its own, left on restoring
    bool restored_ = false;
    bool suspended_ = false;
};

}  // namespace terminal
