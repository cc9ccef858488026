// The single-line edit's text, selection and undo, apart from any window, in whole UTF-8 characters.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "controls/edit_buffer.h"

namespace controls {

// --- Characters and words, as byte offsets. A valid UTF-8 sequence is one character; every byte
// that is not part of one counts as a character of its own, so no position splits a sequence. ---

// The offset just after the character at position (the end stays the end).
std::size_t NextCharacter(std::string_view text, std::size_t position);
// The offset of the character that ends at position (the start stays the start).
std::size_t PreviousCharacter(std::string_view text, std::size_t position);
// Position moved back to the start of the character it falls in, and into the text.
std::size_t CharacterStart(std::string_view text, std::size_t position);

// Words are runs of anything but spaces and tabs, as the classic edit breaks them.
std::size_t NextWordStart(std::string_view text, std::size_t position);
std::size_t PreviousWordStart(std::string_view text, std::size_t position);
struct ByteRange {
    std::size_t start = 0, end = 0;
};
// The word, or the run of spaces, that holds the character at position (the last one at the end).
ByteRange WordAt(std::string_view text, std::size_t position);

// The text with each byte outside a valid sequence shown as U+FFFD, so a font measures and draws
// exactly the characters the caret steps over.
std::string Displayable(std::string_view text);

// A typed code point as UTF-8, or nothing for control characters and what is no character.
std::string TypedCharacter(char32_t codePoint);
// What a paste may insert into one line: the first line, without control characters.
std::string SingleLine(std::string_view text);

// --- The model. ---

constexpr std::size_t DEFAULT_TEXT_LIMIT = 30000;  // bytes

enum class Move { Left, Right, WordLeft, WordRight, Home, End };
enum class InsertKind { Typed, Pasted };  // consecutive typing is undone as one change

// What an edit did: whether the text differs now, and whether the limit cut the insertion.
struct EditResult {
    bool changed = false;
    bool truncated = false;
};

class EditText {
public:
    explicit EditText(std::string_view text = {}) : text_(text) {}

    std::string_view Text() const { return text_.View(); }
    const char* CText() const { return text_.CString(); }  // Text(), terminated
    // The anchor stays where a selection began; the caret moves with Shift and the mouse.
    std::size_t Anchor() const { return anchor_; }
    std::size_t Caret() const { return caret_; }
    std::size_t SelectionStart() const { return anchor_ < caret_ ? anchor_ : caret_; }
    std::size_t SelectionEnd() const { return anchor_ < caret_ ? caret_ : anchor_; }
    bool HasSelection() const { return anchor_ != caret_; }
    std::string_view SelectedText() const;

    std::size_t Limit() const { return limit_; }
    void SetLimit(std::size_t bytes) { limit_ = bytes; }  // shortens no text already there

    // The program's text: caret at the start, nothing selected, nothing to undo. Not limited.
    void SetText(std::string_view text);

    // Both ends are moved into the text and onto character starts.
    void Select(std::size_t anchor, std::size_t caret);
    void SelectAll() { Select(0, Text().size()); }
    void SelectWordAt(std::size_t position);
    // Without extend, Left and Right first collapse a selection to its near end.
    void MoveCaret(Move move, bool extend);

    // Replaces the selection, cutting text at a whole character where the limit is reached.
    // Nothing changes when none of a non-empty text fits.
    EditResult Insert(std::string_view text, InsertKind kind);
    // Backspace and Delete: the selection if there is one, else one character or a word.
    EditResult DeleteBackward(bool word);
    EditResult DeleteForward(bool word);
    EditResult DeleteSelection();

    // One level: the text before the last change comes back, and the next undo redoes it.
    bool CanUndo() const { return undo_.has_value(); }
    bool Undo();
    void EmptyUndo();

private:
    // What undoing gives back: the span of the text that the changes since the undo point made,
    // what it held before them, and the selection then. Only the span is kept, so a key in a
    // long text copies none of the rest.
    struct Change {
        std::size_t start = 0, end = 0;  // in the text as it is now
        std::string was;
        std::size_t anchor = 0, caret = 0;
    };
    enum class Group { None, Typing, Deleting };

    EditResult Replace(std::size_t start, std::size_t end, std::string_view with, Group group);

    TextBuffer text_;
    std::size_t anchor_ = 0, caret_ = 0;
    std::size_t limit_ = DEFAULT_TEXT_LIMIT;
    std::optional<Change> undo_;
    // Consecutive typing or deleting at the caret extends one undo step.
    Group group_ = Group::None;
};

}  // namespace controls
