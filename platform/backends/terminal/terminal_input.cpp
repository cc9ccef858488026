// Terminal reports as the window system's input events.
#include "backends/terminal/terminal_input.h"

#include "backends/terminal/terminal_screen.h"
#include "text/utf8.h"

namespace terminal {

namespace {

constexpr char32_t ESCAPE = 27, DELETE = 127;
constexpr int CLOSE_BOX_WIDTH = 3;  // "[x]" at the right end of the caption

InputEvent Event(InputKind kind, unsigned modifiers) {
    InputEvent event;
    event.kind = kind;
    event.modifiers = modifiers;
    return event;
}

// The virtual key a typed character is on, for the keys the window system names by it.
unsigned VirtualKeyOf(char32_t c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned>(c - 'a' + 'A');
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<unsigned>(c);
    if (c == ' ') return VK_SPACE;
    return 0;
}

}  // namespace

void InputTranslator::Place(paint::Point origin, paint::Size grid, bool reachable) {
    origin_ = origin;
    grid_ = grid;
    reachable_ = reachable;
}

void InputTranslator::Key(unsigned virtualKey, unsigned modifiers, std::deque<InputEvent>& out) const {
    InputEvent down = Event(InputKind::KeyDown, modifiers);
    down.virtualKey = virtualKey;
    InputEvent up = down;
    up.kind = InputKind::KeyUp;
    out.push_back(down);
    out.push_back(up);
}

// A terminal tells no key's release: each press is followed by its release at once. Control
// characters are the keys that make them (Ctrl+A is 1); with Alt nothing is typed.
void InputTranslator::Character(char32_t c, unsigned modifiers, std::deque<InputEvent>& out) const {
    switch (c) {
        case '\t': Key(VK_TAB, modifiers, out); return;
        case '\r':
        case '\n': Key(VK_RETURN, modifiers, out); return;
        case '\b':
        case DELETE: Key(VK_BACK, modifiers, out); return;
        case ESCAPE: Key(VK_ESCAPE, modifiers, out); return;
        case 0: Key(VK_SPACE, modifiers | MOD_CONTROL, out); return;
    }
    if (c < 0x20) {
        if (c <= 26) Key(static_cast<unsigned>('A' + c - 1), modifiers | MOD_CONTROL, out);
        return;
    }
    const unsigned virtualKey = VirtualKeyOf(c);
    if (virtualKey != 0) {
        InputEvent down = Event(InputKind::KeyDown, modifiers);
        down.virtualKey = virtualKey;
        out.push_back(down);
    }
    if ((modifiers & MOD_ALT) == 0) {
        InputEvent typed = Event(InputKind::Text, modifiers);
        text::AppendUtf8(typed.text, c);
        out.push_back(typed);
    }
    if (virtualKey != 0) {
        InputEvent up = Event(InputKind::KeyUp, modifiers);
        up.virtualKey = virtualKey;
        out.push_back(up);
    }
}

void InputTranslator::Mouse(const TerminalInput& input, Milliseconds now, std::deque<InputEvent>& out) {
    using Action = TerminalInput::MouseAction;
    if (!reachable_) return;
    // Cells of the grid; the dialog's client area starts inside the frame.
    const paint::Point cell{input.cell.x - origin_.x, input.cell.y - origin_.y};
    const paint::Point point{cell.x - 1, cell.y - 1};
    const bool onCloseBox =
        cell.y == 0 && cell.x >= grid_.width - 1 - CLOSE_BOX_WIDTH && cell.x < grid_.width - 1;
    const unsigned button = 1u << static_cast<unsigned>(input.button);
    switch (input.action) {
        case Action::Press: {
            if (input.button == MouseButton::Left && onCloseBox) {
                closePressed_ = true;
                return;
            }
            held_ |= button;
            InputEvent press = Event(InputKind::MouseDown, input.modifiers);
            press.point = point;
            press.button = input.button;
            press.clickCount = clicks_.Press(input.button, point, static_cast<std::uint32_t>(now));
            out.push_back(press);
            return;
        }
        case Action::Release: {
            // Of reports that come in one read ncurses hands over only the last: a release
            // without its press is a quick click whose press it dropped.
            if ((held_ & button) == 0 && !(closePressed_ && input.button == MouseButton::Left)) {
                TerminalInput press = input;
                press.action = Action::Press;
                Mouse(press, now, out);
            }
            held_ &= ~button;
            if (closePressed_ && input.button == MouseButton::Left) {
                closePressed_ = false;
                if (onCloseBox) out.push_back(Event(InputKind::Close, 0));
                return;
            }
            InputEvent release = Event(InputKind::MouseUp, input.modifiers);
            release.point = point;
            release.button = input.button;
            out.push_back(release);
            return;
        }
        case Action::Move: {
            InputEvent move = Event(InputKind::MouseMove, input.modifiers);
            move.point = point;
            out.push_back(move);
            return;
        }
        case Action::WheelUp:
        case Action::WheelDown: {
            InputEvent wheel = Event(InputKind::MouseWheel, input.modifiers);
            wheel.point = point;
            wheel.wheel = input.action == Action::WheelUp ? WHEEL_NOTCH : -WHEEL_NOTCH;
            out.push_back(wheel);
            return;
        }
    }
}

// After ESC [ or ESC O: the rest of a sequence that the terminal's description does not name
// (ncurses hands over those it knows as keys), read to its final byte and dropped whole: no key
// of ours, and never text. ESC O takes one byte more; ESC [ takes parameters and intermediates
// (0x20 to 0x3F), then one final byte (0x40 to 0x7E).
InputTranslator::Sequence InputTranslator::DropSequence(char32_t introducer,
                                                        const std::function<bool(TerminalInput&)>& next,
                                                        TerminalInput& after) {
    for (bool first = true;; first = false) {
        if (!next(after)) return first ? Sequence::AltKey : Sequence::Dropped;
        if (after.kind != TerminalInput::Kind::Character) return Sequence::CutShort;
        const char32_t c = after.character;
        if (c >= 0x40 && c <= 0x7E) return Sequence::Dropped;
        if (introducer == 'O' || c < 0x20 || c > 0x3F) return Sequence::CutShort;
    }
}

void InputTranslator::Translate(const TerminalInput& first, const std::function<bool(TerminalInput&)>& next,
                                Milliseconds now, std::deque<InputEvent>& out) {
    using Kind = TerminalInput::Kind;
    TerminalInput input = first;
    // An Escape with more already behind it is the terminal's way of sending Alt, or the start of
    // a sequence: taken in a loop, since a run of Escapes of any length may come.
    while (input.kind == Kind::Character && input.character == ESCAPE) {
        TerminalInput after;
        if (!next(after)) {
            Character(ESCAPE, input.modifiers, out);
            return;
        }
        if (after.kind == Kind::Character && (after.character == '[' || after.character == 'O')) {
            const char32_t introducer = after.character;
            switch (DropSequence(introducer, next, after)) {
                case Sequence::AltKey: Character(introducer, input.modifiers | MOD_ALT, out); return;
                case Sequence::Dropped: return;
                case Sequence::CutShort: input = after; continue;  // what cut it short is input of its own
            }
        }
        if (after.kind == Kind::Character && after.character == ESCAPE) {
            Character(ESCAPE, input.modifiers | MOD_ALT, out);  // ESC ESC: Alt+Escape, not a prefix again
            return;
        }
        if (after.kind == Kind::Character || after.kind == Kind::Key) {
            after.modifiers |= MOD_ALT;
            input = after;
            break;
        }
        Character(ESCAPE, input.modifiers, out);
        input = after;
    }
    switch (input.kind) {
        case Kind::Character: Character(input.character, input.modifiers, out); return;
        case Kind::Key: Key(input.virtualKey, input.modifiers, out); return;
        case Kind::Mouse: Mouse(input, now, out); return;
        case Kind::FocusIn: out.push_back(Event(InputKind::FocusGained, 0)); return;
        case Kind::FocusOut: out.push_back(Event(InputKind::FocusLost, 0)); return;
        case Kind::Paste: {
            InputEvent paste = Event(InputKind::Paste, 0);
            paste.text = input.text;
            out.push_back(paste);
            return;
        }
    }
}

}  // namespace terminal
