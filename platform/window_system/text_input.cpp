// An input method's side of the focused edit: what it is told (the edit's text round the
// selection, the caret, what the edit is for), what it composes (shown at the caret, changing
// nothing), and the text it deletes round the selection.
#include <strings.h>

#include <algorithm>
#include <cstdint>

#include "system_state.h"
#include "text/utf8.h"

static bool IsClass(HWND window, const char* name) {
    char found[32] = {};
    return GetClassName(window, found, sizeof found) > 0 && strcasecmp(found, name) == 0;
}

// The edit that typing reaches: focused, enabled, not read-only.
static HWND TypingEdit() {
    const HWND focus = System().focus;
    if (focus == nullptr || !IsWindow(focus) || !IsClass(focus, "Edit") || !IsWindowEnabled(focus))
        return nullptr;
    return (GetWindowLong(focus, GWL_STYLE) & ES_READONLY) ? nullptr : focus;
}

static TextInputState::Purpose PurposeOf(HWND edit) {
    const LONG style = GetWindowLong(edit, GWL_STYLE);
    if (style & ES_PASSWORD) return TextInputState::Purpose::Password;
    if (style & ES_NUMBER) return TextInputState::Purpose::Digits;
    // An up-down's buddy holds its number.
    for (HWND sibling = GetWindow(edit, GW_HWNDFIRST); sibling; sibling = GetWindow(sibling, GW_HWNDNEXT))
        if (IsClass(sibling, "msctls_updown32") &&
            reinterpret_cast<HWND>(SendMessage(sibling, UDM_GETBUDDY, 0, 0)) == edit)
            return TextInputState::Purpose::Number;
    return TextInputState::Purpose::Normal;
}

using text::CharacterStartAt;

// The start of the first character from that byte on.
static std::size_t NextCharacterStart(std::string_view text, std::size_t at) {
    at = std::min(at, text.size());
    while (at > 0 && at < text.size() && text::IsContinuationByte(text[at])) ++at;
    return at;
}

static void Selection(HWND edit, std::size_t& start, std::size_t& end) {
    DWORD from = 0, to = 0;
    SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    start = std::min<std::size_t>(from, to);
    end = std::max<std::size_t>(from, to);
}

static TextInputState FocusedState() {
    TextInputState state;
    const HWND edit = TypingEdit();
    if (edit == nullptr) return state;
    state.active = true;
    state.field = static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(edit));
    state.purpose = PurposeOf(edit);
    // A secret is never told, only where the caret is.
    if (state.purpose != TextInputState::Purpose::Password) {
        const std::string text = GetWindowTextString(edit);
        std::size_t start = 0, end = 0;
        Selection(edit, start, end);
        start = std::min(start, text.size());
        end = std::clamp(end, start, text.size());
        // A window round the caret, cut at characters, of at most MAX_SURROUNDING bytes.
        const std::size_t room = TextInputState::MAX_SURROUNDING;
        const std::size_t from = NextCharacterStart(text, end - std::min(end, room / 2));
        const std::size_t to = CharacterStartAt(text, std::min(text.size(), from + room));
        state.surrounding = text.substr(from, to - from);
        state.cursor = static_cast<int>(std::clamp(end, from, to) - from);
        state.anchor = static_cast<int>(std::clamp(start, from, to) - from);
    }
    const Caret& caret = System().caret;
    const Window* top = FindWindow(edit);
    while (top && top->parent) top = FindWindow(top->parent);
    if (caret.owner == edit && top) {
        const paint::Point origin = ClientOrigin(WindowOf(edit));
        state.caret = caret.rect.Offset(origin.x - top->rect.left, origin.y - top->rect.top);
    }
    return state;
}

void TellTextInput() {
    WindowSystem& system = System();
    if (!system.backend || !system.backend->TakesTextInput()) return;
    TextInputState state = FocusedState();
    if (state == system.toldTextInput) return;
    system.toldTextInput = state;
    system.backend->SetTextInput(state);
}

// --- What is composed: drawn over the edit at the caret, underlined, once the edit has painted. ---

static paint::Rect PreeditArea() {
    const WindowSystem& system = System();
    const Window* edit = FindWindow(system.preeditOwner);
    if (edit == nullptr || system.preedit.empty() || system.caret.owner != system.preeditOwner) return {};
    const paint::Point origin = ClientOrigin(*edit);
    const paint::Rect caret = system.caret.rect.Offset(origin.x, origin.y);
    paint::Device& device = system.backend->Screen();
    SelectFont(device, edit->font);
    const int width = device.TextWidth(system.preedit) + 2;
    return paint::Rect::FromSize(caret.left, caret.top, width, caret.Height())
        .Intersect(VisibleClientOnScreen(*edit));
}

static void InvalidatePreedit() {
    if (IsWindow(System().preeditOwner)) InvalidateRect(System().preeditOwner, nullptr, FALSE);
}

void ForgetPreeditOf(HWND window) {
    WindowSystem& system = System();
    if (window == nullptr || window != system.preeditOwner) return;
    InvalidatePreedit();
    system.preedit.clear();
    system.preeditOwner = nullptr;
}

void ApplyPreedit(const InputEvent& event) {
    WindowSystem& system = System();
    InvalidatePreedit();  // where the last one was shows the edit again
    system.preedit = event.text;
    system.preeditCursor = event.preeditCursor;
    system.preeditOwner = event.text.empty() ? nullptr : TypingEdit();
    InvalidatePreedit();
}

// Drawn again only where the edit painted over it, so that a shown preedit costs no frames.
void PaintPreedit() {
    WindowSystem& system = System();
    if (!system.backend || system.preedit.empty()) return;
    const paint::Rect area = PreeditArea();
    if (area.IsEmpty() || system.presentDirty.Intersect(area).IsEmpty()) return;
    const Window& edit = WindowOf(system.preeditOwner);
    paint::Device& device = system.backend->Screen();
    device.SetViewport({0, 0}, area);
    SelectFont(device, edit.font);
    const paint::Rect box =
        paint::Rect::FromSize(area.left, area.top, device.TextWidth(system.preedit) + 2, area.Height());
    device.Fill(box, paint::ColorRole::Window);
    device.DrawText({box.left + 1, box.top, box.right, box.bottom - 1}, system.preedit,
                    paint::ColorRole::WindowText, paint::TEXT_VCENTER);
    device.Fill({box.left, box.bottom - 1, box.right, box.bottom}, paint::ColorRole::WindowText);
    if (system.preeditCursor >= 0) {
        const std::size_t at =
            CharacterStartAt(system.preedit, static_cast<std::size_t>(system.preeditCursor));
        const int x = box.left + 1 + device.TextWidth(std::string_view(system.preedit).substr(0, at));
        device.DrawCaret({x, box.top, x + 1, box.bottom - 1});
    }
    system.presentDirty = system.presentDirty.Union(area);
}

void DeleteSurrounding(const InputEvent& event) {
    const HWND edit = TypingEdit();
    if (edit == nullptr) return;
    const std::string text = GetWindowTextString(edit);
    std::size_t start = 0, end = 0;
    Selection(edit, start, end);
    end = std::min(end, text.size());
    start = std::min(start, end);
    const std::size_t before = NextCharacterStart(text, start - std::min(start, event.surroundingBefore));
    const std::size_t after =
        CharacterStartAt(text, end + std::min(text.size() - end, event.surroundingAfter));
    // The part after first, so that the part before keeps its place.
    for (const auto& [from, to] : {std::pair{end, after}, std::pair{before, start}}) {
        if (from >= to) continue;
        SendMessage(edit, EM_SETSEL, from, to);
        SendMessage(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(""));
    }
    SendMessage(edit, EM_SETSEL, before, end - (start - before));
}
