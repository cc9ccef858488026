// An edit's text as ATK's text and editable-text interfaces: offsets in characters, the edit's
// own in bytes (EM_GETSEL, EM_SETSEL); changes told as what went and what came. A protected
// (password) edit's text is read as it is drawn, its password character for each character.
#include "atk_objects.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace atspi {

namespace {

HWND WindowOf(gpointer object) { return reinterpret_cast<WindowAccessible*>(object)->window; }

// Characters to bytes and back, in a text that is UTF-8 as the window system's texts are.
std::size_t ByteAt(const std::string& text, gint offset) {
    const glong length = g_utf8_strlen(text.c_str(), static_cast<gssize>(text.size()));
    offset = std::clamp<gint>(offset < 0 ? static_cast<gint>(length) : offset, 0, static_cast<gint>(length));
    return static_cast<std::size_t>(g_utf8_offset_to_pointer(text.c_str(), offset) - text.c_str());
}
gint OffsetAt(const std::string& text, std::size_t byte) {
    byte = std::min(byte, text.size());
    return static_cast<gint>(g_utf8_pointer_to_offset(text.c_str(), text.c_str() + byte));
}
gint Length(const std::string& text) {
    return static_cast<gint>(g_utf8_strlen(text.c_str(), static_cast<gssize>(text.size())));
}

// As the edit draws it: a protected edit's characters each its password character, as many, so
// offsets hold and the secret itself is never handed out. Byte positions for the edit's own
// messages come from its real text (TextOf).
std::string Shown(HWND window, const std::string& text) {
    if (!(InfoOf(window).state & STATE_SYSTEM_PROTECTED)) return text;
    auto mask = static_cast<gunichar>(Host().sendMessage(window, EM_GETPASSWORDCHAR, 0, 0));
    if (mask == 0 || !g_unichar_validate(mask)) mask = '*';
    char bytes[8] = {};
    const auto size = static_cast<std::size_t>(g_unichar_to_utf8(mask, bytes));
    std::string shown;
    for (gint i = Length(text); i > 0; --i) shown.append(bytes, size);
    return shown;
}
std::string ShownTextOf(HWND window) { return Shown(window, TextOf(window)); }

void SelectionOf(HWND window, std::size_t& start, std::size_t& end) {
    DWORD from = 0, to = 0;
    Host().sendMessage(window, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    start = from;
    end = to;
}

void Select(HWND window, const std::string& text, gint start, gint end) {
    Host().sendMessage(window, EM_SETSEL, static_cast<WPARAM>(ByteAt(text, start)),
                       static_cast<LPARAM>(ByteAt(text, end)));
}

gchar* Substring(const std::string& text, gint start, gint end) {
    const std::size_t from = ByteAt(text, start), to = std::max(from, ByteAt(text, end));
    return g_strndup(text.c_str() + from, to - from);
}

gchar* GetText(AtkText* object, gint start, gint end) {
    return Substring(ShownTextOf(WindowOf(object)), start, end);
}

gint GetCharacterCount(AtkText* object) { return Length(TextOf(WindowOf(object))); }

// Where the caret stands: the end of the selection, where typing goes on.
gint GetCaretOffset(AtkText* object) {
    std::size_t start = 0, end = 0;
    SelectionOf(WindowOf(object), start, end);
    return OffsetAt(TextOf(WindowOf(object)), end);
}

gboolean SetCaretOffset(AtkText* object, gint offset) {
    Select(WindowOf(object), TextOf(WindowOf(object)), offset, offset);
    return TRUE;
}

gunichar GetCharacterAt(AtkText* object, gint offset) {
    const std::string text = ShownTextOf(WindowOf(object));
    if (offset < 0 || offset >= Length(text)) return 0;
    return g_utf8_get_char(text.c_str() + ByteAt(text, offset));
}

// Where a text's pieces begin, the text's ends included: one line holds everything and is its
// one sentence; words run between spaces, from a word's start (or its end) to the next one's.
std::vector<gint> Boundaries(const std::string& text, AtkTextBoundary boundary) {
    const gint length = Length(text);
    std::vector<gint> at{0};
    const auto isSpace = [&](gint offset) { return text[ByteAt(text, offset)] == ' '; };
    for (gint offset = 1; offset < length; ++offset) {
        const bool wordStart = !isSpace(offset) && isSpace(offset - 1);
        const bool wordEnd = isSpace(offset) && !isSpace(offset - 1);
        if (boundary == ATK_TEXT_BOUNDARY_CHAR || (boundary == ATK_TEXT_BOUNDARY_WORD_START && wordStart) ||
            (boundary == ATK_TEXT_BOUNDARY_WORD_END && wordEnd))
            at.push_back(offset);
    }
    if (length > 0) at.push_back(length);
    return at;
}

enum class Piece { Before, At, After };

// The piece at an offset and those either side of it; past either end, an empty one there.
gchar* TextPiece(AtkText* object, gint offset, AtkTextBoundary boundary, Piece which, gint* start,
                 gint* end) {
    const std::string text = ShownTextOf(WindowOf(object));
    const gint length = Length(text);
    const std::vector<gint> at = Boundaries(text, boundary);
    offset = std::clamp(offset < 0 ? length : offset, 0, length);
    // The piece holding the offset; the end of the text belongs to the last one, but a
    // character at the end is none.
    gint index = 0;
    while (index + 2 < static_cast<gint>(at.size()) && at[index + 1] <= offset) ++index;
    if (boundary == ATK_TEXT_BOUNDARY_CHAR && offset == length) index = static_cast<gint>(at.size()) - 1;
    index += which == Piece::Before ? -1 : which == Piece::After ? 1 : 0;
    gint from = 0, to = 0;
    if (index >= 0 && index + 1 < static_cast<gint>(at.size())) {
        from = at[static_cast<std::size_t>(index)];
        to = at[static_cast<std::size_t>(index) + 1];
    } else if (index >= 0) {
        from = to = length;
    }
    if (start) *start = from;
    if (end) *end = to;
    return Substring(text, from, to);
}

gchar* GetTextAt(AtkText* object, gint offset, AtkTextBoundary boundary, gint* start, gint* end) {
    return TextPiece(object, offset, boundary, Piece::At, start, end);
}
gchar* GetTextBefore(AtkText* object, gint offset, AtkTextBoundary boundary, gint* start, gint* end) {
    return TextPiece(object, offset, boundary, Piece::Before, start, end);
}
gchar* GetTextAfter(AtkText* object, gint offset, AtkTextBoundary boundary, gint* start, gint* end) {
    return TextPiece(object, offset, boundary, Piece::After, start, end);
}

gchar* GetStringAt(AtkText* object, gint offset, AtkTextGranularity granularity, gint* start, gint* end) {
    const AtkTextBoundary boundary = granularity == ATK_TEXT_GRANULARITY_CHAR ? ATK_TEXT_BOUNDARY_CHAR
                                     : granularity == ATK_TEXT_GRANULARITY_WORD
                                         ? ATK_TEXT_BOUNDARY_WORD_START
                                         : ATK_TEXT_BOUNDARY_LINE_START;
    return TextPiece(object, offset, boundary, Piece::At, start, end);
}

// Where a character is drawn (EM_POSFROMCHAR), from its left to the next one's, the line's
// height, in the window's or the screen's coordinates as asked.
void GetCharacterExtents(AtkText* object, gint offset, gint* x, gint* y, gint* width, gint* height,
                         AtkCoordType coordinates) {
    const AccessibilityHost& host = Host();
    const HWND window = WindowOf(object);
    const std::string text = TextOf(window);
    const std::size_t from = ByteAt(text, offset), to = ByteAt(text, offset + 1);
    const LRESULT left = host.sendMessage(window, EM_POSFROMCHAR, from, 0);
    const LRESULT right = host.sendMessage(window, EM_POSFROMCHAR, to, 0);
    RECT frame{};
    host.getWindowRect(window, &frame);
    POINT corner{static_cast<short>(LOWORD(left)), static_cast<short>(HIWORD(left))};
    host.clientToScreen(window, &corner);
    HWND top = window;
    while (const HWND parent = host.parentOf(top)) top = parent;
    RECT topRect{};
    host.getWindowRect(top, &topRect);
    POINT origin{-topRect.left, -topRect.top};
    if (coordinates == ATK_XY_SCREEN)
        origin = {host.screenOrigin().x - topRect.left, host.screenOrigin().y - topRect.top};
    if (x) *x = corner.x + origin.x;
    if (y) *y = corner.y + origin.y;
    if (width)
        *width = left < 0 || right < 0
                     ? 0
                     : std::max(0, static_cast<short>(LOWORD(right)) - static_cast<short>(LOWORD(left)));
    if (height) *height = std::max<LONG>(0, frame.bottom - frame.top - 2 * (corner.y - frame.top));
}

void GetRangeExtents(AtkText* object, gint start, gint end, AtkCoordType coordinates,
                     AtkTextRectangle* rect) {
    if (rect == nullptr) return;
    gint x0 = 0, y0 = 0, w0 = 0, h0 = 0, x1 = 0, y1 = 0, w1 = 0, h1 = 0;
    GetCharacterExtents(object, start, &x0, &y0, &w0, &h0, coordinates);
    GetCharacterExtents(object, std::max(start, end - 1), &x1, &y1, &w1, &h1, coordinates);
    rect->x = x0;
    rect->y = y0;
    rect->width = std::max(0, x1 + w1 - x0);
    rect->height = std::max(h0, h1);
}

// No styles in a plain edit: an empty set, the whole text one run.
AtkAttributeSet* GetRunAttributes(AtkText* object, gint, gint* start, gint* end) {
    if (start) *start = 0;
    if (end) *end = GetCharacterCount(object);
    return nullptr;
}
AtkAttributeSet* GetDefaultAttributes(AtkText*) { return nullptr; }

gint GetSelectionCount(AtkText* object) {
    std::size_t start = 0, end = 0;
    SelectionOf(WindowOf(object), start, end);
    return start != end ? 1 : 0;
}

gchar* GetSelection(AtkText* object, gint index, gint* startOut, gint* endOut) {
    std::size_t start = 0, end = 0;
    SelectionOf(WindowOf(object), start, end);
    const HWND window = WindowOf(object);
    const std::string text = TextOf(window);
    if (index != 0 || start == end) start = end = 0;
    const gint from = OffsetAt(text, start), to = OffsetAt(text, end);
    if (startOut) *startOut = from;
    if (endOut) *endOut = to;
    return Substring(Shown(window, text), from, to);
}

gboolean SetSelection(AtkText* object, gint index, gint start, gint end) {
    if (index != 0) return FALSE;
    Select(WindowOf(object), TextOf(WindowOf(object)), start, end);
    return TRUE;
}
gboolean AddSelection(AtkText* object, gint start, gint end) { return SetSelection(object, 0, start, end); }
gboolean RemoveSelection(AtkText* object, gint index) {
    if (index != 0) return FALSE;
    const gint caret = GetCaretOffset(object);
    return SetCaretOffset(object, caret);
}

void ReplaceRange(HWND window, gint start, gint end, const char* with) {
    Select(window, TextOf(window), start, end);
    Host().sendMessage(window, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(with));
}

void SetTextContents(AtkEditableText* object, const gchar* text) {
    Host().sendMessage(WindowOf(object), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

void InsertText(AtkEditableText* object, const gchar* text, gint length, gint* position) {
    if (text == nullptr || position == nullptr) return;
    const std::string inserted =
        length < 0 ? std::string(text)
                   : std::string(text, std::strlen(text) < std::size_t(length) ? std::strlen(text)
                                                                               : std::size_t(length));
    ReplaceRange(WindowOf(object), *position, *position, inserted.c_str());
    *position += Length(inserted);
}

void DeleteText(AtkEditableText* object, gint start, gint end) {
    ReplaceRange(WindowOf(object), start, end, "");
}

// The clipboard's messages act on the selection: the range is selected first.
void SelectThen(AtkEditableText* object, gint start, gint end, UINT message) {
    Select(WindowOf(object), TextOf(WindowOf(object)), start, end);
    Host().sendMessage(WindowOf(object), message, 0, 0);
}
void CopyText(AtkEditableText* object, gint start, gint end) { SelectThen(object, start, end, WM_COPY); }
void CutText(AtkEditableText* object, gint start, gint end) { SelectThen(object, start, end, WM_CUT); }
void PasteText(AtkEditableText* object, gint position) { SelectThen(object, position, position, WM_PASTE); }

}  // namespace

void InitTextInterface(AtkTextIface* iface) {
    iface->get_text = GetText;
    iface->get_character_count = GetCharacterCount;
    iface->get_caret_offset = GetCaretOffset;
    iface->set_caret_offset = SetCaretOffset;
    iface->get_character_at_offset = GetCharacterAt;
    iface->get_string_at_offset = GetStringAt;
    iface->get_text_at_offset = GetTextAt;
    iface->get_text_before_offset = GetTextBefore;
    iface->get_text_after_offset = GetTextAfter;
    iface->get_character_extents = GetCharacterExtents;
    iface->get_range_extents = GetRangeExtents;
    iface->get_run_attributes = GetRunAttributes;
    iface->get_default_attributes = GetDefaultAttributes;
    iface->get_n_selections = GetSelectionCount;
    iface->get_selection = GetSelection;
    iface->set_selection = SetSelection;
    iface->add_selection = AddSelection;
    iface->remove_selection = RemoveSelection;
}

void InitEditableTextInterface(AtkEditableTextIface* iface) {
    iface->set_text_contents = SetTextContents;
    iface->insert_text = InsertText;
    iface->delete_text = DeleteText;
    iface->copy_text = CopyText;
    iface->cut_text = CutText;
    iface->paste_text = PasteText;
}

// Told as the run that went and the run that came between what the two texts share at either end.
void TellTextChange(WindowAccessible* accessible) {
    const std::string now = TextOf(accessible->window);
    std::string& before = *accessible->text;
    if (now == before) return;
    std::size_t head = 0;
    while (head < before.size() && head < now.size() && before[head] == now[head]) ++head;
    while (head > 0 && (static_cast<unsigned char>(now[head]) & 0xC0) == 0x80) --head;  // a whole character
    std::size_t tail = 0;
    while (tail < before.size() - head && tail < now.size() - head &&
           before[before.size() - 1 - tail] == now[now.size() - 1 - tail])
        ++tail;
    while (tail > 0 && (static_cast<unsigned char>(now[now.size() - tail]) & 0xC0) == 0x80) --tail;
    const std::string gone = before.substr(head, before.size() - head - tail);
    const std::string came = now.substr(head, now.size() - head - tail);
    const gint at = OffsetAt(before, head);
    before = now;
    const HWND window = accessible->window;
    if (!gone.empty())
        g_signal_emit_by_name(accessible, "text-remove", at, Length(gone), Shown(window, gone).c_str());
    if (!came.empty())
        g_signal_emit_by_name(accessible, "text-insert", at, Length(came), Shown(window, came).c_str());
}

void TellCaretMove(WindowAccessible* accessible) {
    g_signal_emit_by_name(accessible, "text-caret-moved", GetCaretOffset(ATK_TEXT(accessible)));
    g_signal_emit_by_name(accessible, "text-selection-changed");
}

}  // namespace atspi
