// A new pixel density: each top-level window hears WM_DPICHANGED (a dialog lays itself out again
// from its template), then every window below it WM_DPICHANGED_AFTERPARENT, parents first, and
// all of it is painted again.
#include "system_state.h"

static void TellDescendants(HWND parent) {
    const Window* window = FindWindow(parent);
    if (window == nullptr) return;
    for (HWND child : std::vector<HWND>(window->children)) {
        if (!IsWindow(child)) continue;
        SendMessage(child, WM_DPICHANGED_AFTERPARENT, 0, 0);
        TellDescendants(child);
        if (Window* moved = FindWindow(child)) moved->frameDirty = HasNonClient(*moved);
        InvalidateRect(child, nullptr, TRUE);
    }
}

// The rectangle grown or shrunk about its corner by the change, as WM_DPICHANGED suggests it.
static RECT Suggested(const paint::Rect& now, int dotsPerInch, int before) {
    if (before <= 0) return ToRECT(now);
    const auto scaled = [&](int side) {
        return static_cast<LONG>((static_cast<long long>(side) * dotsPerInch + before / 2) / before);
    };
    return {now.left, now.top, now.left + scaled(now.Width()), now.top + scaled(now.Height())};
}

void TakeDensity(int dotsPerInch, int before) {
    if (dotsPerInch <= 0) return;
    const WPARAM both = MAKEWPARAM(static_cast<WORD>(dotsPerInch), static_cast<WORD>(dotsPerInch));
    for (HWND top : std::vector<HWND>(System().topLevels)) {
        const Window* window = FindWindow(top);
        if (window == nullptr) continue;
        RECT suggested = Suggested(window->rect, dotsPerInch, before);
        SendMessage(top, WM_DPICHANGED, both, reinterpret_cast<LPARAM>(&suggested));
        TellDescendants(top);
        InvalidateRect(top, nullptr, TRUE);
    }
    InvalidateCaret();
}
