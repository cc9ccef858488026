// What windows tell assistive technology: the default answer to WM_GETACCESSIBLE, labels found
// beside a control, and the hooks that hear the events the window system and controls raise.
#include "accessibility.h"

#include <algorithm>
#include <climits>

#include "system_state.h"

HWINEVENTHOOK SetWinEventHook(DWORD eventMin, DWORD eventMax, HINSTANCE, WINEVENTPROC procedure, DWORD, DWORD,
                              DWORD) {
    if (procedure == nullptr || eventMin > eventMax) return nullptr;
    WindowSystem& system = System();
    const auto handle = reinterpret_cast<HWINEVENTHOOK>(static_cast<UINT_PTR>(++system.lastWinEventHook));
    system.winEventHooks.push_back({handle, eventMin, eventMax, procedure});
    return handle;
}

BOOL UnhookWinEvent(HWINEVENTHOOK hook) {
    auto& hooks = System().winEventHooks;
    const auto found =
        std::find_if(hooks.begin(), hooks.end(), [&](const WinEventHook& h) { return h.handle == hook; });
    if (found == hooks.end()) return FALSE;
    found->procedure = nullptr;  // taken out after the event that may be running it
    return TRUE;
}

void NotifyWinEvent(DWORD event, HWND window, LONG idObject, LONG idChild) {
    WindowSystem& system = System();
    if (system.winEventHooks.empty()) return;
    // A hook may add or remove hooks while it runs: walk by index, sweep the removed after.
    for (std::size_t i = 0; i < system.winEventHooks.size(); ++i) {
        const WinEventHook hook = system.winEventHooks[i];
        if (hook.procedure && event >= hook.eventMin && event <= hook.eventMax)
            hook.procedure(hook.handle, event, window, idObject, idChild, GetCurrentThreadId(),
                           static_cast<DWORD>(CurrentClock().Now()));
    }
    auto& hooks = system.winEventHooks;
    hooks.erase(
        std::remove_if(hooks.begin(), hooks.end(), [](const WinEventHook& h) { return !h.procedure; }),
        hooks.end());
}

LRESULT DefaultAccessibleInfo(HWND handle, ACCESSIBLEINFO* info) {
    const Window* window = FindWindow(handle);
    if (window == nullptr || info == nullptr) return FALSE;
    *info = ACCESSIBLEINFO{};
    info->role = IsDialogWindow(handle) ? ROLE_SYSTEM_DIALOG
                 : window->parent       ? ROLE_SYSTEM_CLIENT
                                        : ROLE_SYSTEM_WINDOW;
    if (window->style & WS_DISABLED) info->state |= STATE_SYSTEM_UNAVAILABLE;
    if (!IsWindowVisible(handle)) info->state |= STATE_SYSTEM_INVISIBLE;
    if (window->style & WS_TABSTOP) info->state |= STATE_SYSTEM_FOCUSABLE;
    const WindowSystem& system = System();
    if (system.focus == handle) info->state |= STATE_SYSTEM_FOCUSED | STATE_SYSTEM_FOCUSABLE;
    if (!window->parent && system.active == handle && system.applicationActive)
        info->state |= STATE_SYSTEM_ACTIVE;
    return TRUE;
}

static DWORD RoleOf(HWND window) {
    ACCESSIBLEINFO info;
    if (!SendMessage(window, WM_GETACCESSIBLE, 0, reinterpret_cast<LPARAM>(&info))) return 0;
    return info.role;
}

HWND FindAccessibleLabel(HWND handle) {
    const Window* window = FindWindow(handle);
    if (window == nullptr || window->parent == nullptr) return nullptr;
    const HWND before = GetWindow(handle, GW_HWNDPREV);
    if (before && RoleOf(before) == ROLE_SYSTEM_STATICTEXT && GetWindowTextLength(before) > 0) return before;
    // No static text just before it (an edit beside the option button that enables it): the
    // nearest text to its left whose row holds the control's middle.
    const int middle = (window->rect.top + window->rect.bottom) / 2;
    HWND nearest = nullptr;
    int nearestGap = INT_MAX;
    for (HWND sibling : WindowOf(window->parent).children) {
        const Window& other = WindowOf(sibling);
        if (sibling == handle || other.rect.right > window->rect.left + 1) continue;
        if (middle < other.rect.top || middle >= other.rect.bottom || other.text.empty()) continue;
        const DWORD role = RoleOf(sibling);
        if (role != ROLE_SYSTEM_STATICTEXT && role != ROLE_SYSTEM_RADIOBUTTON &&
            role != ROLE_SYSTEM_CHECKBUTTON)
            continue;
        const int gap = window->rect.left - other.rect.right;
        if (gap < nearestGap) nearest = sibling, nearestGap = gap;
    }
    return nearest;
}
