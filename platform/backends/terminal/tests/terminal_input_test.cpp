// What a terminal reports, as the window system's input: keys as a press, the typed text and a
// release; an Escape with more behind it as Alt; the mouse in the dialog's client coordinates,
// the close box in the caption, double clicks on one cell.
#include "backends/terminal/terminal_input.h"

#include <gtest/gtest.h>

#include <string>

#include "backends/terminal/terminal_screen.h"

namespace {

using terminal::InputTranslator;
using terminal::TerminalInput;
using Kind = TerminalInput::Kind;
using Action = TerminalInput::MouseAction;

TerminalInput Typed(char32_t c) {
    TerminalInput input;
    input.character = c;
    return input;
}

TerminalInput Clicked(Action action, int column, int row) {
    TerminalInput input;
    input.kind = Kind::Mouse;
    input.action = action;
    input.cell = {column, row};
    return input;
}

// The events as one line: "down A+ctrl, text a, up A".
std::string Describe(const std::deque<InputEvent>& events) {
    std::string out;
    for (const InputEvent& e : events) {
        if (!out.empty()) out += ", ";
        const auto key = [&](const char* name) {
            out += name;
            out += ' ';
            out += e.virtualKey >= 'A' && e.virtualKey <= 'Z' ? std::string(1, char(e.virtualKey))
                                                              : std::to_string(e.virtualKey);
        };
        switch (e.kind) {
            case InputKind::KeyDown: key("down"); break;
            case InputKind::KeyUp: key("up"); break;
            case InputKind::Text: out += "text " + e.text; break;
            case InputKind::MouseDown: out += "press " + std::to_string(e.clickCount); break;
            case InputKind::MouseUp: out += "release"; break;
            case InputKind::Close: out += "close"; break;
            default: out += "other"; break;
        }
        if (e.kind == InputKind::MouseDown || e.kind == InputKind::MouseUp)
            out += " at " + std::to_string(e.point.x) + "," + std::to_string(e.point.y);
        if (e.modifiers & MOD_CONTROL) out += "+ctrl";
        if (e.modifiers & MOD_ALT) out += "+alt";
        if (e.modifiers & MOD_SHIFT) out += "+shift";
    }
    return out;
}

TEST(TerminalInput, CharactersAreKeysPressedAndReleased) {
    struct Case {
        std::vector<char32_t> typed;
        const char* events;
    };
    const Case cases[] = {
        {{'a'}, "down A, text a, up A"},
        {{U'é'}, "text é"},
        {{1}, "down A+ctrl, up A+ctrl"},       // Ctrl+A
        {{26}, "down Z+ctrl, up Z+ctrl"},      // Ctrl+Z
        {{'\t'}, "down 9, up 9"},              // Tab
        {{'\r'}, "down 13, up 13"},            // Enter
        {{127}, "down 8, up 8"},               // Backspace
        {{27}, "down 27, up 27"},              // Escape alone
        {{27, 'x'}, "down X+alt, up X+alt"},   // Escape with a key behind it: Alt, and nothing typed
        {{27, 27}, "down 27+alt, up 27+alt"},  // Alt+Escape, no prefix of what follows it
        {{27, 27, 27}, "down 27+alt, up 27+alt, down 27, up 27"},
        // Sequences the terminal's description does not name are dropped whole, nothing typed.
        {{27, '[', '2', '5', '~', 'x'}, "down X, text x, up X"},
        {{27, '[', '1', ';', '5', 'Q'}, ""},
        {{27, 'O', 'E'}, ""},
        {{27, '[', '1', 1}, "down A+ctrl, up A+ctrl"},  // cut short by a key: that key is a key
        {{27, '['}, ""},                                // Alt+[ alone: Alt, nothing typed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.events);
        InputTranslator translator;
        std::deque<TerminalInput> waiting;
        for (std::size_t i = 1; i < c.typed.size(); ++i) waiting.push_back(Typed(c.typed[i]));
        const auto next = [&](TerminalInput& input) {
            if (waiting.empty()) return false;
            input = waiting.front();
            waiting.pop_front();
            return true;
        };
        std::deque<InputEvent> events;
        translator.Translate(Typed(c.typed[0]), next, 0, events);
        for (TerminalInput input; next(input);) translator.Translate(input, next, 0, events);
        EXPECT_EQ(Describe(events), c.events);
    }
}

// However long a run of Escapes, it is taken without a frame of the stack for each.
TEST(TerminalInput, ARunOfEscapesOfAnyLengthIsPairsOfAltEscape) {
    constexpr int RUN = 400001;
    int left = RUN - 1;
    const auto next = [&](TerminalInput& input) {
        if (left == 0) return false;
        --left;
        input = Typed(27);
        return true;
    };
    InputTranslator translator;
    std::deque<InputEvent> events;
    translator.Translate(Typed(27), next, 0, events);
    for (TerminalInput input; next(input);) translator.Translate(input, next, 0, events);
    ASSERT_EQ(events.size(), static_cast<std::size_t>(RUN / 2 * 2 + 2));
    EXPECT_EQ(Describe({events.front(), events[1]}), "down 27+alt, up 27+alt");
    EXPECT_EQ(Describe({events[events.size() - 2], events.back()}), "down 27, up 27");
}

TEST(TerminalInput, TheMouseLandsInTheClientAreaAndTheCaptionsCloseBoxCloses) {
    InputTranslator translator;
    translator.Place({4, 0}, {72, 24}, true);  // the grid, frame included, from column 4
    const auto none = [](TerminalInput&) { return false; };
    std::deque<InputEvent> events;
    translator.Translate(Clicked(Action::Press, 10, 5), none, 1000, events);
    translator.Translate(Clicked(Action::Release, 10, 5), none, 1050, events);
    translator.Translate(Clicked(Action::Press, 10, 5), none, 1100, events);  // soon, on the same cell
    translator.Translate(Clicked(Action::Press, 11, 5), none, 1150, events);  // the next cell
    EXPECT_EQ(Describe(events), "press 1 at 5,4, release at 5,4, press 2 at 5,4, press 1 at 6,4");
    events.clear();
    translator.Translate(Clicked(Action::Press, 4 + 69, 0), none, 5000, events);  // on "[x]"
    translator.Translate(Clicked(Action::Release, 4 + 69, 0), none, 5050, events);
    EXPECT_EQ(Describe(events), "close");
    events.clear();
    // A quick click whose press ncurses dropped, its report having come with the release's.
    translator.Translate(Clicked(Action::Release, 20, 5), none, 5500, events);
    translator.Translate(Clicked(Action::Release, 4 + 69, 0), none, 5600, events);
    EXPECT_EQ(Describe(events), "press 1 at 15,4, release at 15,4, close");
    events.clear();
    translator.Place({4, 0}, {72, 24}, false);  // too small a terminal: nothing to click on
    translator.Translate(Clicked(Action::Press, 10, 5), none, 6000, events);
    EXPECT_TRUE(events.empty());
}

}  // namespace
