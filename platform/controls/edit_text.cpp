// The single-line edit's text model: character and word steps over UTF-8, selection, limit, undo.
#include "controls/edit_text.h"

#include <algorithm>
#include <utility>

#include "text/combining.h"
#include "text/utf8.h"

namespace controls {

namespace {

using text::SequenceLength;

bool IsSpace(char byte) { return byte == ' ' || byte == '\t'; }

bool IsAsciiByte(char byte) { return (static_cast<unsigned char>(byte) & 0x80) == 0; }

// A control character (C0, DEL, or a C1 control U+0080..U+009F) starts at position.
bool IsControlAt(std::string_view text, std::size_t position) {
    if (SequenceLength(text, position) == 0) return false;
    std::size_t at = position;
    const char32_t code = text::DecodeAt(text, at);
    return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

}  // namespace

namespace {

std::size_t NextSequence(std::string_view text, std::size_t position) {
    if (position >= text.size()) return text.size();
    return position + std::max<std::size_t>(1, SequenceLength(text, position));
}

// A valid sequence cannot start inside another (its later bytes are all continuations), so the
// one that ends exactly at position, if any, is the one before it; else it is one byte.
std::size_t PreviousSequence(std::string_view text, std::size_t position) {
    position = std::min(position, text.size());
    if (position == 0) return 0;
    for (std::size_t back = 2; back <= 4 && back <= position; ++back)
        if (SequenceLength(text, position - back) == back) return position - back;
    return position - 1;
}

std::size_t SequenceStart(std::string_view text, std::size_t position) {
    if (position >= text.size()) return text.size();
    for (std::size_t back = 1; back <= 3 && back <= position; ++back)
        if (SequenceLength(text, position - back) > back) return position - back;
    return position;
}

bool IsMarkAt(std::string_view text, std::size_t position) {
    if (position >= text.size() || SequenceLength(text, position) == 0) return false;
    return text::IsCombiningMark(text::DecodeAt(text, position));
}

}  // namespace

// A character is a sequence with the combining marks after it, which are drawn over it. Most
// text is ASCII, and an ASCII byte is a whole character that no continuation byte or mark can
// join (marks start from U+0300), so a step between two of them decodes nothing.
std::size_t NextCharacter(std::string_view text, std::size_t position) {
    if (position < text.size() && IsAsciiByte(text[position]) &&
        (position + 1 == text.size() || IsAsciiByte(text[position + 1])))
        return position + 1;
    position = NextSequence(text, position);
    while (IsMarkAt(text, position)) position = NextSequence(text, position);
    return position;
}

std::size_t PreviousCharacter(std::string_view text, std::size_t position) {
    if (position > 0 && position <= text.size() && IsAsciiByte(text[position - 1])) return position - 1;
    position = PreviousSequence(text, position);
    while (position > 0 && IsMarkAt(text, position)) position = PreviousSequence(text, position);
    return position;
}

std::size_t CharacterStart(std::string_view text, std::size_t position) {
    if (position < text.size() && IsAsciiByte(text[position])) return position;
    position = SequenceStart(text, position);
    while (position > 0 && position < text.size() && IsMarkAt(text, position))
        position = PreviousSequence(text, position);
    return position;
}

std::size_t NextWordStart(std::string_view text, std::size_t position) {
    position = CharacterStart(text, position);
    while (position < text.size() && !IsSpace(text[position])) position = NextCharacter(text, position);
    while (position < text.size() && IsSpace(text[position])) ++position;
    return position;
}

std::size_t PreviousWordStart(std::string_view text, std::size_t position) {
    position = CharacterStart(text, position);
    while (position > 0 && IsSpace(text[position - 1])) --position;
    while (position > 0 && !IsSpace(text[position - 1])) position = PreviousCharacter(text, position);
    return position;
}

ByteRange WordAt(std::string_view text, std::size_t position) {
    if (text.empty()) return {};
    position = CharacterStart(text, position);
    if (position == text.size()) position = PreviousCharacter(text, position);
    const bool spaces = IsSpace(text[position]);
    ByteRange word{position, position};
    while (word.start > 0 && IsSpace(text[word.start - 1]) == spaces)
        word.start = PreviousCharacter(text, word.start);
    while (word.end < text.size() && IsSpace(text[word.end]) == spaces)
        word.end = NextCharacter(text, word.end);
    return word;
}

std::string Displayable(std::string_view text) {
    // An ASCII run is displayable as it is: taken in one copy.
    std::size_t position = 0;
    while (position < text.size() && IsAsciiByte(text[position])) ++position;
    std::string shown(text.substr(0, position));
    if (position == text.size()) return shown;
    shown.reserve(text.size());
    while (position < text.size()) {
        const std::size_t length = SequenceLength(text, position);
        if (length == 0) {
            shown += "\xEF\xBF\xBD";
            ++position;
        } else {
            shown.append(text.substr(position, length));
            position += length;
        }
    }
    return shown;
}

std::string TypedCharacter(char32_t codePoint) {
    const bool control = codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F);
    if (control || (codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF) return {};
    std::string utf8;
    text::AppendUtf8(utf8, codePoint);
    return utf8;
}

std::string SingleLine(std::string_view text) {
    text = text.substr(0, std::min(text.find('\r'), text.find('\n')));
    std::string line;
    line.reserve(text.size());
    for (std::size_t position = 0; position < text.size();) {
        const std::size_t next = NextCharacter(text, position);
        if (!IsControlAt(text, position)) line.append(text.substr(position, next - position));
        position = next;
    }
    return line;
}

std::string_view EditText::SelectedText() const {
    return Text().substr(SelectionStart(), SelectionEnd() - SelectionStart());
}

void EditText::SetText(std::string_view text) {
    text_.Assign(text);
    anchor_ = caret_ = 0;
    EmptyUndo();
}

void EditText::Select(std::size_t anchor, std::size_t caret) {
    anchor_ = CharacterStart(Text(), anchor);
    caret_ = CharacterStart(Text(), caret);
    group_ = Group::None;
}

void EditText::SelectWordAt(std::size_t position) {
    const ByteRange word = WordAt(Text(), position);
    Select(word.start, word.end);
}

void EditText::MoveCaret(Move move, bool extend) {
    if (!extend && HasSelection() && (move == Move::Left || move == Move::Right)) {
        const std::size_t end = move == Move::Left ? SelectionStart() : SelectionEnd();
        Select(end, end);
        return;
    }
    std::size_t target = caret_;
    switch (move) {
        case Move::Left: target = PreviousCharacter(Text(), caret_); break;
        case Move::Right: target = NextCharacter(Text(), caret_); break;
        case Move::WordLeft: target = PreviousWordStart(Text(), caret_); break;
        case Move::WordRight: target = NextWordStart(Text(), caret_); break;
        case Move::Home: target = 0; break;
        case Move::End: target = Text().size(); break;
    }
    Select(extend ? anchor_ : target, target);
}

EditResult EditText::Insert(std::string_view text, InsertKind kind) {
    const std::size_t start = SelectionStart(), end = SelectionEnd();
    const std::size_t kept = Text().size() - (end - start);
    const std::size_t room = limit_ > kept ? limit_ - kept : 0;
    std::size_t fits = 0;
    while (fits < text.size() && NextCharacter(text, fits) <= room) fits = NextCharacter(text, fits);
    const bool truncated = fits < text.size();
    if (truncated && fits == 0) return {false, true};
    EditResult result =
        Replace(start, end, text.substr(0, fits), kind == InsertKind::Typed ? Group::Typing : Group::None);
    result.truncated = truncated;
    return result;
}

EditResult EditText::DeleteBackward(bool word) {
    if (HasSelection()) return DeleteSelection();
    const std::size_t from = word ? PreviousWordStart(Text(), caret_) : PreviousCharacter(Text(), caret_);
    return Replace(from, caret_, {}, Group::Deleting);
}

EditResult EditText::DeleteForward(bool word) {
    if (HasSelection()) return DeleteSelection();
    const std::size_t to = word ? NextWordStart(Text(), caret_) : NextCharacter(Text(), caret_);
    return Replace(caret_, to, {}, Group::Deleting);
}

EditResult EditText::DeleteSelection() { return Replace(SelectionStart(), SelectionEnd(), {}, Group::None); }

// The caret lands after what was put in. Stray bytes may join with their new neighbours into
// one character; the caret then goes after that character. Replacing text by the same text
// changes nothing, so it records no undo and tells nobody.
EditResult EditText::Replace(std::size_t start, std::size_t end, std::string_view with, Group group) {
    const bool same = Text().substr(start, end - start) == with;
    if (!same) {
        if (group == Group::None || group != group_ || !undo_)
            undo_ = Change{start, start, {}, anchor_, caret_};
        // The span grows to take in this change; what it takes in besides its own was unchanged
        // since the undo point, so that is what it held then.
        Change& change = *undo_;
        const std::size_t from = std::min(change.start, start), to = std::max(change.end, end);
        if (from < change.start) change.was.insert(0, Text().substr(from, change.start - from));
        if (to > change.end) change.was.append(Text().substr(change.end, to - change.end));
        change.start = from;
        change.end = to - (end - start) + with.size();
        text_.Replace(start, end, with);
    }
    std::size_t after = start + with.size();
    if (CharacterStart(Text(), after) != after) after = NextCharacter(Text(), CharacterStart(Text(), after));
    anchor_ = caret_ = after;
    group_ = same ? Group::None : group;
    return {!same, false};
}

bool EditText::Undo() {
    if (!undo_) return false;
    std::string now(Text().substr(undo_->start, undo_->end - undo_->start));
    text_.Replace(undo_->start, undo_->end, undo_->was);
    undo_->end = undo_->start + undo_->was.size();
    undo_->was = std::move(now);
    std::swap(anchor_, undo_->anchor);
    std::swap(caret_, undo_->caret);
    group_ = Group::None;
    return true;
}

void EditText::EmptyUndo() {
    undo_.reset();
    group_ = Group::None;
}

}  // namespace controls
