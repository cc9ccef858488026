// What the terminal reports, as the window system's input: keys as a press and a release with
// the typed text between, an Escape before a key as Alt, sequences no key of ours dropped whole,
// a bracketed paste as one, mouse reports in the dialog's client
// coordinates, the close box in the caption, and double clicks on one cell.
#pragma once

#include <deque>
#include <functional>

#include "window_system/backend.h"
#include "window_system/click_counter.h"

namespace terminal {

struct TerminalInput;

// Turns the terminal's reports into InputEvents, keeping what spans reports: the mouse buttons
// held, the close box pressed, the clicks counted.
class InputTranslator {
public:
    // Where the dialog's grid stands on the terminal, its size with the frame, and whether the
    // mouse reaches it (not while the terminal is too small).
    void Place(paint::Point origin, paint::Size grid, bool reachable);
    paint::Point Origin() const { return origin_; }  // where the grid stands, in terminal cells

    // next reads the report after an Escape, if one is already waiting.
    void Translate(const TerminalInput& input, const std::function<bool(TerminalInput&)>& next,
                   Milliseconds now, std::deque<InputEvent>& out);

private:
    enum class Sequence { AltKey, Dropped, CutShort };
    static Sequence DropSequence(char32_t introducer, const std::function<bool(TerminalInput&)>& next,
                                 TerminalInput& after);
    void Key(unsigned virtualKey, unsigned modifiers, std::deque<InputEvent>& out) const;
    void Character(char32_t c, unsigned modifiers, std::deque<InputEvent>& out) const;
    void Mouse(const TerminalInput& input, Milliseconds now, std::deque<InputEvent>& out);

    paint::Point origin_;
    paint::Size grid_;
    bool reachable_ = false;
    bool closePressed_ = false;
    unsigned held_ = 0;  // the buttons pressed in the client area, a bit each
    ClickCounter clicks_{0};
};

}  // namespace terminal
