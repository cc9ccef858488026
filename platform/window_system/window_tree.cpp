// The tree of windows: classes, creation and destruction, fields, relations, text and state.
#include <algorithm>
#include <cstring>
#include <strings.h>

#include "platform_assert.h"
#include "system_state.h"

WindowSystem g_windowSystem;
std::vector<WindowSlot> g_windowSlots;

static HWND MakeHandle(std::uint32_t slot, std::uint32_t generation) {
    return reinterpret_cast<HWND>(static_cast<UINT_PTR>((generation << 16) | (slot + 1)));
}

void NoSuchWindow() {
    PLATFORM_ASSERT(false && "a window handle that names no window");
    std::abort();
}

static WindowClass* FindClass(LPCSTR name) {
    if (name == nullptr) return nullptr;
    for (WindowClass& c : System().classes)
        if (strcasecmp(c.name.c_str(), name) == 0) return &c;
    return nullptr;
}

BOOL RegisterClass(const WNDCLASS* windowClass) {
    if (windowClass == nullptr || windowClass->lpszClassName == nullptr ||
        windowClass->lpfnWndProc == nullptr)
        return FALSE;
    if (WindowClass* existing = FindClass(windowClass->lpszClassName)) {
        existing->info = *windowClass;  // a re-registration (tests start afresh) takes the new procedure
        existing->info.lpszClassName = existing->name.c_str();
        return TRUE;
    }
    WindowClass& added = System().classes.emplace_back();
    added.name = windowClass->lpszClassName;
    added.info = *windowClass;
    added.info.lpszClassName = added.name.c_str();
    return TRUE;
}

BOOL GetClassInfo(HINSTANCE, LPCSTR className, WNDCLASS* windowClass) {
    const WindowClass* found = FindClass(className);
    if (found == nullptr) return FALSE;
    if (windowClass) *windowClass = found->info;
    return TRUE;
}

int GetClassName(HWND window, LPSTR buffer, int size) {
    const Window* w = FindWindow(window);
    if (w == nullptr || buffer == nullptr || size <= 0) return 0;
    const int n = std::min(size - 1, static_cast<int>(w->className.size()));
    std::memcpy(buffer, w->className.data(), static_cast<std::size_t>(n));
    buffer[n] = '\0';
    return n;
}

static HWND AllocateWindow(std::unique_ptr<Window> window, std::unique_ptr<WindowState> state,
                           const void* stateKind) {
    WindowSystem& system = System();
    std::uint32_t slot;
    if (!system.freeSlots.empty()) {
        slot = system.freeSlots.back();
        system.freeSlots.pop_back();
    } else {
        PLATFORM_ASSERT(g_windowSlots.size() < 0xFFFF && "too many windows");
        slot = static_cast<std::uint32_t>(g_windowSlots.size());
        g_windowSlots.emplace_back();
    }
    WindowSlot& entry = g_windowSlots[slot];
    entry.generation = (entry.generation + 1) & 0x7FFF;
    window->handle = MakeHandle(slot, entry.generation);
    entry.window = std::move(window);
    entry.state = std::move(state);
    entry.stateKind = entry.state ? stateKind : nullptr;
    return entry.window->handle;
}

static void FreeWindow(HWND handle) {
    const auto value = reinterpret_cast<UINT_PTR>(handle);
    const std::uint32_t slot = static_cast<std::uint32_t>((value & 0xFFFF) - 1);
    WindowSlot& entry = g_windowSlots[slot];
    entry.state.reset();
    entry.stateKind = nullptr;
    entry.window.reset();
    System().freeSlots.push_back(slot);
}

// WM_PARENTNOTIFY goes up the chain of parents, from the child that was made or is to be
// destroyed, until a window that has WS_EX_NOPARENTNOTIFY itself or is not a child.
static void SendParentNotify(HWND child, UINT event) {
    const WPARAM wParam = MAKEWPARAM(static_cast<WORD>(event), static_cast<WORD>(GetDlgCtrlID(child)));
    for (HWND each = child; IsWindow(each);) {
        const Window& window = WindowOf(each);
        if (!window.parent || (window.exStyle & WS_EX_NOPARENTNOTIFY)) return;
        each = window.parent;
        SendMessage(each, WM_PARENTNOTIFY, wParam, reinterpret_cast<LPARAM>(child));
    }
}

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menuOrId, HINSTANCE instance, void* param) {
    const WindowClass* windowClass = FindClass(className);
    if (windowClass == nullptr) return nullptr;
    if ((style & WS_CHILD) && !IsWindow(parent)) return nullptr;

    auto made = std::make_unique<Window>();
    made->className = windowClass->name;
    made->procedure = windowClass->info.lpfnWndProc;
    made->classStyle = windowClass->info.style;
    made->eraseWithFace = windowClass->info.hbrBackground != nullptr;
    made->style = style & ~WS_VISIBLE;  // shown once created, below
    made->exStyle = exStyle;
    made->captionActive = System().applicationActive;  // until the program next gains or loses the keyboard
    made->parent = (style & WS_CHILD) ? parent : nullptr;
    // A top-level window given a parent is owned, by the parent's own top-level window.
    made->owner = (style & WS_CHILD) ? nullptr : GetTopLevel(parent);
    made->id = (style & WS_CHILD) ? reinterpret_cast<UINT_PTR>(menuOrId) : 0;
    made->text = windowName ? windowName : "";
    made->rect = paint::Rect::FromSize(x, y, std::max(width, 0), std::max(height, 0));
    const HWND handle = AllocateWindow(std::move(made), std::move(System().stateForNextWindow),
                                       System().stateKindForNextWindow);
    Window& window = WindowOf(handle);
    if (window.parent)
        WindowOf(window.parent).children.push_back(handle);
    else
        System().topLevels.push_back(handle);

    CREATESTRUCT create;
    create.lpCreateParams = param;
    create.hInstance = instance;
    create.hMenu = menuOrId;
    create.hwndParent = parent;
    create.cx = width;
    create.cy = height;
    create.x = x;
    create.y = y;
    create.style = static_cast<LONG>(style);
    create.lpszName = windowName;
    create.lpszClass = className;
    create.dwExStyle = exStyle;

    if (System().cbtHook)
        System().cbtHook(HCBT_CREATEWND, reinterpret_cast<WPARAM>(handle), reinterpret_cast<LPARAM>(&create));
    if (!IsWindow(handle)) return nullptr;
    if (!SendMessage(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
        DestroyWindow(handle);
        return nullptr;
    }
    if (IsWindow(handle)) CalculateNonClient(handle, WindowOf(handle).rect, nullptr);
    if (IsWindow(handle) && SendMessage(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    if (!IsWindow(handle)) return nullptr;
    if (style & WS_VISIBLE) ShowWindow(handle, SW_SHOW);
    if (IsWindow(handle)) SendParentNotify(handle, WM_CREATE);
    if (IsWindow(handle)) NotifyWinEvent(EVENT_OBJECT_CREATE, handle, OBJID_WINDOW, CHILDID_SELF);
    return IsWindow(handle) ? handle : nullptr;
}

std::vector<HWND> OwnedBy(HWND owner) {
    std::vector<HWND> owned;
    if (owner == nullptr) return owned;
    for (HWND top : System().topLevels)
        if (const Window* window = FindWindow(top); window && window->owner == owner) owned.push_back(top);
    return owned;
}

static void SendDestroyMessages(HWND handle) {
    SendMessage(handle, WM_DESTROY, 0, 0);
    // Children go after their parent heard WM_DESTROY and before it hears WM_NCDESTROY.
    if (Window* window = FindWindow(handle)) {
        const std::vector<HWND> children = window->children;
        for (HWND child : children)
            if (IsWindow(child)) {
                WindowOf(child).destroying = true;
                SendDestroyMessages(child);
            }
    }
    SendMessage(handle, WM_NCDESTROY, 0, 0);
    // What the window system keeps for the window is freed, passed on to DefWindowProc or not.
    if (Window* window = FindWindow(handle)) window->text.clear();
}

static void Unlink(HWND handle) {
    Window& window = WindowOf(handle);
    for (HWND child : std::vector<HWND>(window.children))
        if (IsWindow(child)) Unlink(child);
    auto& siblings = window.parent ? WindowOf(window.parent).children : System().topLevels;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), handle), siblings.end());
    ForgetWindowInQueue(handle);
    FreeWindow(handle);
}

BOOL DestroyWindow(HWND handle) {
    Window* window = FindWindow(handle);
    if (window == nullptr) return FALSE;
    if (window->destroying) return TRUE;
    window->destroying = true;
    SendParentNotify(handle, WM_DESTROY);  // before anything of the window is taken down
    NotifyWinEvent(EVENT_OBJECT_DESTROY, handle, OBJID_WINDOW, CHILDID_SELF);
    // The windows it owns go first, before it hears WM_DESTROY.
    for (HWND owned : OwnedBy(handle)) DestroyWindow(owned);
    if (!IsWindow(handle)) return TRUE;
    window = &WindowOf(handle);
    if ((window->style & WS_VISIBLE) && window->parent) InvalidateRect(window->parent, nullptr, TRUE);
    InvalidateBeneath(*window);
    SendDestroyMessages(handle);
    if (IsWindow(handle)) Unlink(handle);
    return TRUE;
}

LONG_PTR GetWindowLongPtr(HWND handle, int index) {
    const Window* window = FindWindow(handle);
    if (window == nullptr) return 0;
    switch (index) {
        case GWL_STYLE: return static_cast<LONG_PTR>(window->style);
        case GWL_EXSTYLE: return static_cast<LONG_PTR>(window->exStyle);
        case GWL_ID: return static_cast<LONG_PTR>(window->id);
        case GWL_USERDATA: return window->userData;
        case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(window->procedure);
        case GWL_HWNDPARENT:
            return reinterpret_cast<LONG_PTR>(window->parent ? window->parent : window->owner);
        case DWLP_MSGRESULT: return window->dialogResult;
    }
    return 0;
}

// The window hears of a new style word before it is stored, and may change it, then after.
static LONG_PTR ChangeStyle(HWND handle, int index, DWORD proposed) {
    STYLESTRUCT change{static_cast<DWORD>(GetWindowLongPtr(handle, index)), proposed};
    SendMessage(handle, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
    Window* window = FindWindow(handle);  // it may have gone while it heard
    if (window == nullptr) return change.styleOld;
    (index == GWL_STYLE ? window->style : window->exStyle) = change.styleNew;
    SendMessage(handle, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
    return change.styleOld;
}

LONG_PTR SetWindowLongPtr(HWND handle, int index, LONG_PTR value) {
    Window* window = FindWindow(handle);
    if (window == nullptr) return 0;
    if (index == GWL_STYLE || index == GWL_EXSTYLE)
        return ChangeStyle(handle, index, static_cast<DWORD>(value));
    const LONG_PTR old = GetWindowLongPtr(handle, index);
    switch (index) {
        case GWL_ID: window->id = static_cast<UINT_PTR>(value); break;
        case GWL_USERDATA: window->userData = value; break;
        case GWL_WNDPROC: window->procedure = reinterpret_cast<WNDPROC>(value); break;
        case DWLP_MSGRESULT: window->dialogResult = value; break;
    }
    return old;
}

LONG GetWindowLong(HWND handle, int index) { return static_cast<LONG>(GetWindowLongPtr(handle, index)); }
LONG SetWindowLong(HWND handle, int index, LONG value) {
    // Style words are unsigned 32-bit: keep their bits, not their sign.
    const LONG_PTR widened = (index == GWL_STYLE || index == GWL_EXSTYLE)
                                 ? static_cast<LONG_PTR>(static_cast<DWORD>(value))
                                 : value;
    return static_cast<LONG>(SetWindowLongPtr(handle, index, widened));
}

// A child's parent; for a top-level WS_POPUP window, its owner, as the platform answers.
HWND GetParent(HWND handle) {
    const Window* window = FindWindow(handle);
    if (window == nullptr) return nullptr;
    if (window->parent) return window->parent;
    return (window->style & WS_POPUP) ? window->owner : nullptr;
}

HWND GetTopLevel(HWND handle) {
    const Window* window = FindWindow(handle);
    while (window && window->parent) window = FindWindow(window->parent);
    return window ? window->handle : nullptr;
}

BOOL IsChild(HWND parent, HWND handle) {
    for (const Window* window = FindWindow(handle); window && window->parent;
         window = FindWindow(window->parent))
        if (window->parent == parent) return TRUE;
    return FALSE;
}

HWND GetWindow(HWND handle, UINT relation) {
    const Window* window = FindWindow(handle);
    if (window == nullptr) return nullptr;
    if (relation == GW_CHILD) return window->children.empty() ? nullptr : window->children.front();
    if (relation == GW_OWNER) return window->owner;
    const auto& siblings = window->parent ? WindowOf(window->parent).children : System().topLevels;
    const auto at = std::find(siblings.begin(), siblings.end(), handle);
    switch (relation) {
        case GW_HWNDFIRST: return siblings.front();
        case GW_HWNDLAST: return siblings.back();
        case GW_HWNDNEXT: return (at + 1 < siblings.end()) ? *(at + 1) : nullptr;
        case GW_HWNDPREV: return (at != siblings.begin()) ? *(at - 1) : nullptr;
    }
    return nullptr;
}

HWND GetDlgItem(HWND dialog, int id) {
    const Window* window = FindWindow(dialog);
    if (window == nullptr) return nullptr;
    for (HWND child : window->children)
        if (static_cast<int>(WindowOf(child).id) == id) return child;
    return nullptr;
}

int GetDlgCtrlID(HWND handle) {
    const Window* window = FindWindow(handle);
    return window ? static_cast<int>(window->id) : 0;
}

// Names compare without regard to case; most lookups give the very name stored, which the plain
// comparison (far quicker) finds first.
static std::pair<std::string, HANDLE>* FindProperty(Window* window, LPCSTR name) {
    if (window == nullptr || name == nullptr) return nullptr;
    for (auto& property : window->properties)
        if (std::strcmp(property.first.c_str(), name) == 0) return &property;
    for (auto& property : window->properties)
        if (strcasecmp(property.first.c_str(), name) == 0) return &property;
    return nullptr;
}

BOOL SetProp(HWND handle, LPCSTR name, HANDLE data) {
    Window* window = FindWindow(handle);
    if (window == nullptr || name == nullptr) return FALSE;
    if (auto* property = FindProperty(window, name))
        property->second = data;
    else
        window->properties.emplace_back(name, data);
    return TRUE;
}

HANDLE GetProp(HWND handle, LPCSTR name) {
    const auto* property = FindProperty(FindWindow(handle), name);
    return property ? property->second : nullptr;
}

HANDLE RemoveProp(HWND handle, LPCSTR name) {
    Window* window = FindWindow(handle);
    auto* property = FindProperty(window, name);
    if (property == nullptr) return nullptr;
    const HANDLE data = property->second;
    window->properties.erase(window->properties.begin() + (property - window->properties.data()));
    return data;
}

void SetWindowState(HWND handle, std::unique_ptr<WindowState> state, const void* kind) {
    WindowSlot* slot = SlotOf(handle);
    if (slot == nullptr) NoSuchWindow();
    slot->state = std::move(state);
    slot->stateKind = slot->state ? kind : nullptr;
}

BOOL SetWindowText(HWND handle, LPCSTR text) {
    if (!IsWindow(handle)) return FALSE;
    return static_cast<BOOL>(SendMessage(handle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")));
}

int GetWindowText(HWND handle, LPSTR buffer, int size) {
    if (!IsWindow(handle) || buffer == nullptr || size <= 0) return 0;
    return static_cast<int>(
        SendMessage(handle, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND handle) {
    if (!IsWindow(handle)) return 0;
    return static_cast<int>(SendMessage(handle, WM_GETTEXTLENGTH, 0, 0));
}

std::string GetWindowTextString(HWND handle) {
    // Most texts fit a small buffer, read by one WM_GETTEXT. A text cut to fit is cut at a
    // character, which leaves at most 3 bytes of it free: one that leaves more is whole.
    char small[128];
    const int fitted = GetWindowText(handle, small, static_cast<int>(sizeof small));
    if (fitted >= 0 && fitted < static_cast<int>(sizeof small) - 4)
        return std::string(small, static_cast<std::size_t>(fitted));
    const int length = std::max(GetWindowTextLength(handle), 0);  // a window may answer anything
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const int got = GetWindowText(handle, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::max(got, 0)));
    return text;
}

BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text) { return SetWindowText(GetDlgItem(dialog, id), text); }

UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size) {
    return static_cast<UINT>(GetWindowText(GetDlgItem(dialog, id), buffer, size));
}

BOOL IsWindowEnabled(HWND handle) {
    const Window* window = FindWindow(handle);
    return window && !(window->style & WS_DISABLED);
}

BOOL EnableWindow(HWND handle, BOOL enable) {
    Window* window = FindWindow(handle);
    if (window == nullptr) return FALSE;
    const BOOL wasDisabled = (window->style & WS_DISABLED) != 0;
    if (wasDisabled == !enable) return wasDisabled;
    if (enable) {
        window->style &= ~WS_DISABLED;
    } else {
        window->style |= WS_DISABLED;
        // A disabled window keeps neither the focus nor the mouse.
        if (System().focus == handle || IsChild(handle, System().focus)) SetFocus(nullptr);
        if (System().capture == handle) ReleaseCapture();
    }
    SendMessage(handle, WM_ENABLE, static_cast<WPARAM>(enable ? TRUE : FALSE), 0);
    InvalidateRect(handle, nullptr, TRUE);
    NotifyWinEvent(EVENT_OBJECT_STATECHANGE, handle, OBJID_CLIENT, CHILDID_SELF);
    return wasDisabled;
}

BOOL IsWindowVisible(HWND handle) {
    for (const Window* window = FindWindow(handle); window; window = FindWindow(window->parent)) {
        if (!(window->style & WS_VISIBLE)) return FALSE;
        if (!window->parent) return TRUE;
    }
    return FALSE;
}

BOOL IsIconic(HWND handle) {
    const Window* window = FindWindow(handle);
    return window && (window->style & WS_MINIMIZE);
}
