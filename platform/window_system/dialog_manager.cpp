// Dialogs from templates: dialog units to pixels by the font's base units, controls created in
// template order, the dialog's default processing, and the modal loop.
#include <algorithm>
#include <utility>
#include <vector>

#include "dialog_state.h"
#include "dialog_template.h"
#include "paint/font_start.h"
#include "resources.h"
#include "system_state.h"

// The base units of the template's font when there is no device to measure it on: those of
// the classic 8-point dialog font.
constexpr int FALLBACK_BASE_X = 6;
constexpr int FALLBACK_BASE_Y = 13;

LPCSTR DIALOG_CLASS = "#32770";

static int MulDiv(int number, int numerator, int denominator) {
    const long long product = static_cast<long long>(number) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

DialogState::~DialogState() {
    if (font) DeleteObject(font);
}

DialogState* DialogStateOf(HWND dialog) { return FindStateOf<DialogState>(dialog); }

bool IsDialogWindow(HWND window) { return DialogStateOf(window) != nullptr; }

// In character cells (base units of one unit each) a column is 3 dialog units and a row 9: the
// font's own 4 and 8 would clip labels that fit the proportional font they were laid out for,
// and leave no room for the frame in 24 rows. A control shorter than two rows takes the one
// row that holds its middle, so a label and the edit beside it share a row whatever their
// heights; taller ones (group boxes) round their edges.
constexpr int CELL_DIALOG_UNITS_X = 3;
constexpr int CELL_DIALOG_UNITS_Y = 9;

static int FloorDiv(int number, int denominator) {
    return number >= 0 ? number / denominator : -((-number + denominator - 1) / denominator);
}

static RECT DialogUnitsToCells(const RECT& r) {
    RECT cells{MulDiv(r.left, 1, CELL_DIALOG_UNITS_X), 0, MulDiv(r.right, 1, CELL_DIALOG_UNITS_X), 0};
    if (r.right > r.left) cells.right = std::max(cells.right, cells.left + 1);
    if (r.bottom - r.top < 2 * CELL_DIALOG_UNITS_Y) {
        cells.top = FloorDiv(r.top + r.bottom, 2 * CELL_DIALOG_UNITS_Y);
        cells.bottom = r.bottom > r.top ? cells.top + 1 : cells.top;
    } else {
        cells.top = MulDiv(r.top, 1, CELL_DIALOG_UNITS_Y);
        cells.bottom = MulDiv(r.bottom, 1, CELL_DIALOG_UNITS_Y);
    }
    return cells;
}

static RECT DialogUnitsToDevice(const RECT& r, int baseX, int baseY) {
    if (baseX == 1 && baseY == 1) return DialogUnitsToCells(r);
    return {MulDiv(r.left, baseX, 4), MulDiv(r.top, baseY, 8), MulDiv(r.right, baseX, 4),
            MulDiv(r.bottom, baseY, 8)};
}

// A control's rectangle on the device. In pixels its place and its size come each from their own
// dialog units, as the platform converts them, so its size does not hang on where it stands; in
// cells the whole rectangle decides the rows it takes.
static RECT ControlOnDevice(const RECT& edges, int baseX, int baseY) {
    if (baseX == 1 && baseY == 1) return DialogUnitsToCells(edges);
    const LONG left = MulDiv(edges.left, baseX, 4), top = MulDiv(edges.top, baseY, 8);
    return {left, top, left + MulDiv(edges.right - edges.left, baseX, 4),
            top + MulDiv(edges.bottom - edges.top, baseY, 8)};
}

static RECT UnitsOf(const DialogItemTemplate& item) {
    return {item.x, item.y, item.x + item.cx, item.y + item.cy};
}

// In cells the rows that no control takes (the gaps that a layout for pixels leaves under the
// caption, between group boxes and round the buttons) are left out, so that the dialog fits a
// terminal with a status line: each row of the template's cells, and the one past them, maps
// to the row it becomes. Empty in pixels.
static std::vector<int> CellRowsKept(const DialogTemplate& dialog, int baseX, int baseY) {
    if (baseX != 1 || baseY != 1) return {};
    const int rows = std::max(0, static_cast<int>(DialogUnitsToCells({0, 0, dialog.cx, dialog.cy}).bottom));
    std::vector<bool> taken(static_cast<std::size_t>(rows), false);
    for (const DialogItemTemplate& item : dialog.items) {
        const RECT r = ControlOnDevice(UnitsOf(item), 1, 1);
        for (LONG row = std::max<LONG>(0, r.top); row < std::min(static_cast<LONG>(rows), r.bottom); ++row)
            taken[static_cast<std::size_t>(row)] = true;
    }
    std::vector<int> kept(static_cast<std::size_t>(rows) + 1);
    for (int row = 0, count = 0; row <= rows; ++row) {
        kept[static_cast<std::size_t>(row)] = count;
        if (row < rows && taken[static_cast<std::size_t>(row)]) ++count;
    }
    return kept;
}

static LONG KeptRow(const std::vector<int>& kept, LONG row) {
    if (kept.empty() || row < 0) return row;
    const LONG last = static_cast<LONG>(kept.size()) - 1;
    return row > last ? row - last + kept.back() : kept[static_cast<std::size_t>(row)];
}

static RECT KeepRows(RECT r, const std::vector<int>& kept) {
    r.top = KeptRow(kept, r.top);
    r.bottom = KeptRow(kept, r.bottom);
    return r;
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
    const DialogState* state = DialogStateOf(dialog);
    if (state == nullptr || rect == nullptr) return FALSE;
    *rect = KeepRows(DialogUnitsToDevice(*rect, state->baseX, state->baseY), state->cellRows);
    return TRUE;
}

static void RegisterDialogClass() {
    WNDCLASS dialogClass;
    dialogClass.lpfnWndProc = DefDlgProc;
    dialogClass.hbrBackground = reinterpret_cast<void*>(1);  // the dialog face
    dialogClass.lpszClassName = DIALOG_CLASS;
    RegisterClass(&dialogClass);  // again for each dialog: a registration again takes the same procedure
}

static HWND CreateDialogWindow(const DialogTemplate& dialog, HWND parent, int baseX, int baseY,
                               const std::vector<int>& cellRows) {
    const RECT client = KeepRows(DialogUnitsToDevice({0, 0, dialog.cx, dialog.cy}, baseX, baseY), cellRows);
    const LPCSTR className = dialog.windowClass.empty() ? DIALOG_CLASS : dialog.windowClass.c_str();
    // The window has its dialog state before it hears its first message.
    System().stateForNextWindow = std::make_unique<DialogState>();
    System().stateKindForNextWindow = StateKind<DialogState>();
    const HWND window = CreateWindowEx(dialog.exStyle, className, dialog.caption.c_str(),
                                       dialog.style & ~WS_VISIBLE & ~WS_CHILD, 0, 0, client.right,
                                       client.bottom, parent, nullptr, nullptr, nullptr);
    System().stateForNextWindow.reset();
    if (window == nullptr) return nullptr;
    // Grow the window by the frame the window system draws around the client area.
    Window& w = WindowOf(window);
    const paint::Rect insets = w.nonClient;
    w.rect.right += insets.left + insets.right;
    w.rect.bottom += insets.top + insets.bottom;
    return window;
}

// The template's font (DS_SETFONT), made for this dialog; null, the system font, without one.
static HFONT CreateTemplateFont(const DialogTemplate& dialog) {
    if (!(dialog.style & DS_SETFONT)) return nullptr;
    LOGFONT font;
    font.lfHeight = -MulDiv(dialog.pointSize, LOGICAL_DOTS_PER_INCH, 72);
    dialog.typeface.copy(font.lfFaceName, LF_FACESIZE - 1);
    return CreateFontIndirect(&font);
}

// The font's base units on the backend's device; left as they are without one.
static void MeasureBaseUnits(HFONT font, int& baseX, int& baseY) {
    Backend* backend = CurrentBackend();
    if (backend == nullptr) return;
    paint::Device& device = backend->Screen();
    SelectFont(device, font);
    const paint::FontMetrics metrics = device.Metrics();
    if (metrics.averageCharWidth > 0 && metrics.height > 0) {
        baseX = metrics.averageCharWidth;
        baseY = metrics.height;
    }
}

// The first window that the backend will show is announced before the font loads, at the size
// the template has in the classic base units of its point size (what the font usually gives).
static void AnnounceDialog(const DialogTemplate& dialog, HWND parent) {
    WindowSystem& system = System();
    if (parent || !(dialog.style & WS_VISIBLE) || !system.backend || IsWindow(system.shownTopLevel)) return;
    const int points = (dialog.style & DS_SETFONT) && dialog.pointSize > 0 ? dialog.pointSize : 8;
    const RECT client = DialogUnitsToDevice({0, 0, dialog.cx, dialog.cy}, MulDiv(FALLBACK_BASE_X, points, 8),
                                            MulDiv(FALLBACK_BASE_Y, points, 8));
    TopLevelWindow announced;
    announced.title = dialog.caption;
    announced.clientSize = {client.right, client.bottom};
    system.backend->Announce(announced);
}

HWND CreateDialogIndirectParam(HINSTANCE, const DialogTemplate* dialog, HWND parent, DLGPROC procedure,
                               LPARAM initParam) {
    if (dialog == nullptr) return nullptr;
    RegisterDialogClass();
    if (dialog->style & DS_SETFONT) paint::PrepareFace(dialog->typeface);  // matched while it loads
    AnnounceDialog(*dialog, parent);
    const HFONT font = CreateTemplateFont(*dialog);
    int baseX = FALLBACK_BASE_X, baseY = FALLBACK_BASE_Y;
    MeasureBaseUnits(font, baseX, baseY);
    std::vector<int> cellRows = CellRowsKept(*dialog, baseX, baseY);
    const HWND window = CreateDialogWindow(*dialog, parent, baseX, baseY, cellRows);
    if (window == nullptr) {
        if (font) DeleteObject(font);
        return nullptr;
    }
    // A template's own class whose procedure keeps a state of its kind (a control's class, say)
    // has taken the dialog's: that window cannot be a dialog, so the call fails as a class that
    // does not exist would.
    DialogState* state = DialogStateOf(window);
    if (state == nullptr) {
        DestroyWindow(window);
        if (font) DeleteObject(font);
        return nullptr;
    }
    state->procedure = procedure;
    state->baseX = baseX;
    state->baseY = baseY;
    state->cellRows = std::move(cellRows);
    state->font = font;
    state->clientUnits = {0, 0, dialog->cx, dialog->cy};
    const auto fontParameter = reinterpret_cast<WPARAM>(font);
    if (font) SendMessage(window, WM_SETFONT, fontParameter, FALSE);

    // Controls are made in template order: that order is also the tab order, and an up-down
    // control finds its buddy as the control made just before it. As on the platform, a
    // dialog's controls do not tell it of their making and destruction (WM_PARENTNOTIFY).
    for (const DialogItemTemplate& item : dialog->items) {
        const RECT r = KeepRows(ControlOnDevice(UnitsOf(item), baseX, baseY), state->cellRows);
        const HWND control = CreateWindowEx(
            item.exStyle | WS_EX_NOPARENTNOTIFY, item.windowClass.c_str(), item.text.c_str(),
            item.style | WS_CHILD, r.left, r.top, r.right - r.left, r.bottom - r.top, window,
            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(static_cast<WORD>(item.id))), nullptr, nullptr);
        if (control == nullptr) {  // as the real dialog manager does, a control that fails fails the dialog
            DestroyWindow(window);
            return nullptr;
        }
        if (font) SendMessage(control, WM_SETFONT, fontParameter, FALSE);
        if (DialogState* made = DialogStateOf(window)) made->controls.push_back({control, UnitsOf(item)});
    }

    HWND first = GetNextDlgTabItem(window, nullptr, FALSE);
    const LRESULT focusIt = SendMessage(window, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), initParam);
    if (!IsWindow(window)) return nullptr;
    first = GetNextDlgTabItem(window, nullptr, FALSE);
    if (focusIt && first) DialogSetFocus(window, first);
    if ((dialog->style & WS_VISIBLE) && !DialogStateOf(window)->ended) ShowWindow(window, SW_SHOW);
    return window;
}

INT_PTR DialogBoxIndirectParam(HINSTANCE instance, const DialogTemplate* dialog, HWND parent,
                               DLGPROC procedure, LPARAM initParam) {
    // Owned by the parent's top-level window, which takes no input while the dialog runs, from
    // before the dialog hears WM_INITDIALOG. An owner already disabled stays so after.
    const HWND owner = GetTopLevel(parent);
    const bool disables = owner && IsWindowEnabled(owner);
    if (disables) EnableWindow(owner, FALSE);
    const HWND window = CreateDialogIndirectParam(instance, dialog, parent, procedure, initParam);
    if (window == nullptr) {
        if (disables && IsWindow(owner)) EnableWindow(owner, TRUE);
        return -1;
    }
    MSG message;
    while (IsWindow(window) && !DialogStateOf(window)->ended) {
        if (!GetMessage(&message, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(message.wParam));  // the quit is for the loop outside
            break;
        }
        RouteMessage(message);
    }
    INT_PTR result = IDCANCEL;
    if (IsWindow(window)) result = DialogStateOf(window)->result;
    if (disables && IsWindow(owner)) EnableWindow(owner, TRUE);
    DestroyWindow(window);
    return result;
}

// The template of that name among the program's resources, decoded; false when there is none.
static bool LoadDialogTemplate(LPCSTR templateName, DialogTemplate& decoded) {
    HRSRC found = FindResource(nullptr, templateName, RT_DIALOG);
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found)));
    return bytes != nullptr && DecodeDialogTemplate({bytes, SizeofResource(nullptr, found)}, decoded);
}

HWND CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC procedure,
                       LPARAM initParam) {
    DialogTemplate decoded;
    if (!LoadDialogTemplate(templateName, decoded)) return nullptr;
    return CreateDialogIndirectParam(instance, &decoded, parent, procedure, initParam);
}

INT_PTR DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC procedure,
                       LPARAM initParam) {
    DialogTemplate decoded;
    if (!LoadDialogTemplate(templateName, decoded)) return -1;
    return DialogBoxIndirectParam(instance, &decoded, parent, procedure, initParam);
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
    DialogState* state = DialogStateOf(dialog);
    if (state == nullptr) return FALSE;
    state->ended = true;
    state->result = result;
    ShowWindow(dialog, SW_HIDE);
    return TRUE;
}

void LayOutDialogAgain(HWND dialog) {
    DialogState* state = DialogStateOf(dialog);
    if (state == nullptr) return;
    int baseX = state->baseX, baseY = state->baseY;
    MeasureBaseUnits(state->font, baseX, baseY);
    state->baseX = baseX;
    state->baseY = baseY;
    // The frame first (the caption grows with the system font), then the size round the client area.
    SetWindowPos(dialog, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    const Window* window = FindWindow(dialog);
    if (window == nullptr) return;
    const RECT client = KeepRows(DialogUnitsToDevice(state->clientUnits, baseX, baseY), state->cellRows);
    const paint::Rect frame = window->nonClient;
    SetWindowPos(dialog, nullptr, 0, 0, client.right + frame.left + frame.right,
                 client.bottom + frame.top + frame.bottom, SWP_NOMOVE | SWP_NOZORDER);
    // The template's controls go back to their places at the new base units; each then hears
    // WM_DPICHANGED_AFTERPARENT and adjusts (an up-down beside its buddy).
    state = DialogStateOf(dialog);
    if (state == nullptr) return;
    for (const TemplateControl& placed : std::vector<TemplateControl>(state->controls)) {
        if (!IsWindow(placed.control) || GetParent(placed.control) != dialog) continue;
        const RECT r = KeepRows(ControlOnDevice(placed.units, baseX, baseY), state->cellRows);
        MoveWindow(placed.control, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    }
}

static void RestoreFocus(HWND dialog, DialogState& state) {
    HWND target = state.savedFocus;
    if (!IsWindow(target) || !IsChild(dialog, target)) target = GetNextDlgTabItem(dialog, nullptr, FALSE);
    if (target) SetFocus(target);
}

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogState* state = DialogStateOf(dialog);
    if (state && state->procedure) {
        // DWLP_MSGRESULT, set and read on every message: the field itself, not the general setter.
        WindowOf(dialog).dialogResult = 0;
        const INT_PTR handled = state->procedure(dialog, message, wParam, lParam);
        // The procedure's answer to WM_INITDIALOG is the result itself: FALSE when it set the
        // focus on its own, which the dialog manager must then leave where it is.
        if (message == WM_INITDIALOG) return handled;
        if (handled) {
            if (message == WM_QUERYDRAGICON) return handled;
            const Window* after = FindWindow(dialog);  // the procedure may have destroyed it
            return after ? after->dialogResult : 0;
        }
        state = DialogStateOf(dialog);
        if (state == nullptr) return 0;
    }
    switch (message) {
        case WM_INITDIALOG: return TRUE;
        case WM_CLOSE: {
            // The close box is Cancel, as long as Cancel is not disabled.
            const HWND cancel = GetDlgItem(dialog, IDCANCEL);
            if (cancel == nullptr || IsWindowEnabled(cancel))
                SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                            reinterpret_cast<LPARAM>(cancel));
            return 0;
        }
        case WM_NEXTDLGCTL: {
            HWND target =
                lParam ? reinterpret_cast<HWND>(wParam) : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
            if (target) DialogSetFocus(dialog, target);
            return 0;
        }
        case DM_GETDEFID: return state ? MAKELRESULT(static_cast<WORD>(state->defaultId), DC_HASDEFID) : 0;
        case DM_SETDEFID:
            if (state) {
                state->defaultId = static_cast<int>(wParam);
                UpdateDefaultButton(dialog, GetFocus());
            }
            return TRUE;
        case WM_SETFOCUS:
            if (state) RestoreFocus(dialog, *state);
            return 0;
        case WM_ACTIVATE:
            if (state && wParam == 0 && IsChild(dialog, GetFocus())) state->savedFocus = GetFocus();
            return 0;
        case WM_GETDLGCODE: return 0;
        case WM_DPICHANGED: LayOutDialogAgain(dialog); return 0;
        // A control's notice the dialog's procedure left: DefWindowProc has nothing for it either,
        // and every change of a control's text brings two.
        case WM_COMMAND:
        case WM_NOTIFY: return 0;
    }
    return DefWindowProc(dialog, message, wParam, lParam);
}
