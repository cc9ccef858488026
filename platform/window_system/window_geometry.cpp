// Where windows are: rectangles, the top-level frame, coordinate mapping, showing and system metrics.
#include <algorithm>

#include "icons.h"
#include "system_state.h"

// The frame the window system draws itself when no window manager does: a dialog border and a
// caption bar, as the classic look has them.
constexpr int FRAME_WIDTH = 3;
constexpr int CAPTION_HEIGHT = 18;
constexpr int CLASSIC_LINE_HEIGHT = 13;  // the system font's line at 96 dpi, which the sizes are for

// The look's parts that are sized in pixels (the caption, its close box, the up-down's width,
// icons) grow with the system font when a display scales its text; edges stay whole pixels.
static int ScaledToSystemFont(int pixels) {
    paint::Device* device = MeasuringDevice(nullptr);
    const int line = device ? device->Metrics().height : CLASSIC_LINE_HEIGHT;
    if (line <= 1 || line == CLASSIC_LINE_HEIGHT) return pixels;
    return std::max(1, (2 * pixels * line + CLASSIC_LINE_HEIGHT) / (2 * CLASSIC_LINE_HEIGHT));
}

static int CaptionHeight() { return ScaledToSystemFont(CAPTION_HEIGHT); }

static bool DrawsOwnFrame(const Window& window) {
    if (window.parent || !(window.style & WS_CAPTION)) return false;
    const Backend* backend = System().backend.get();
    return backend == nullptr || !backend->ProvidesFrame();
}

paint::Rect FrameInsets(const Window& window) {
    if (window.parent) return (window.style & WS_BORDER) ? paint::Rect{1, 1, 1, 1} : paint::Rect{};
    if (!DrawsOwnFrame(window)) return {};
    return {FRAME_WIDTH, FRAME_WIDTH + CaptionHeight(), FRAME_WIDTH, FRAME_WIDTH};
}

void CalculateNonClient(HWND handle, const paint::Rect& windowRect, NCCALCSIZE_PARAMS* moving) {
    RECT client = ToRECT(windowRect);
    if (moving) {
        moving->rgrc[0] = client;
        SendMessage(handle, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(moving));
        client = moving->rgrc[0];
    } else {
        SendMessage(handle, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&client));
    }
    // A client area reaching outside the window is cut to it.
    if (Window* window = FindWindow(handle))
        window->nonClient = {
            std::max(0, client.left - windowRect.left), std::max(0, client.top - windowRect.top),
            std::max(0, windowRect.right - client.right), std::max(0, windowRect.bottom - client.bottom)};
}

paint::Point ClientOrigin(const Window& window) {
    const paint::Point inside{window.rect.left + window.nonClient.left,
                              window.rect.top + window.nonClient.top};
    if (!window.parent) return inside;
    const paint::Point parent = ClientOrigin(WindowOf(window.parent));
    return {parent.x + inside.x, parent.y + inside.y};
}

paint::Rect ClientRectOf(const Window& window) {
    return {0, 0, std::max(0, window.rect.Width() - window.nonClient.left - window.nonClient.right),
            std::max(0, window.rect.Height() - window.nonClient.top - window.nonClient.bottom)};
}

paint::Rect VisibleClientOnScreen(const Window& window) {
    const paint::Point origin = ClientOrigin(window);
    paint::Rect visible = ClientRectOf(window).Offset(origin.x, origin.y);
    for (const Window* ancestor = FindWindow(window.parent); ancestor;
         ancestor = FindWindow(ancestor->parent)) {
        const paint::Point at = ClientOrigin(*ancestor);
        visible = visible.Intersect(ClientRectOf(*ancestor).Offset(at.x, at.y));
    }
    return visible;
}

BOOL GetClientRect(HWND handle, LPRECT rect) {
    const Window* window = FindWindow(handle);
    if (window == nullptr || rect == nullptr) return FALSE;
    *rect = ToRECT(ClientRectOf(*window));
    return TRUE;
}

BOOL GetWindowRect(HWND handle, LPRECT rect) {
    const Window* window = FindWindow(handle);
    if (window == nullptr || rect == nullptr) return FALSE;
    paint::Rect r = window->rect;
    if (window->parent) {
        const paint::Point origin = ClientOrigin(WindowOf(window->parent));
        r = r.Offset(origin.x, origin.y);
    }
    *rect = ToRECT(r);
    return TRUE;
}

static void ResizeOnBackend(HWND handle);

// The order of a move: WM_WINDOWPOSCHANGING, which may still change it; WM_NCCALCSIZE when the
// size changes (or the frame, SWP_FRAMECHANGED); the move itself, repainting where the window
// was and is; WM_WINDOWPOSCHANGED, unless nothing changed, whose default processing tells
// WM_MOVE and WM_SIZE. The z-order stays the order of creation.
BOOL SetWindowPos(HWND handle, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    Window* window = FindWindow(handle);
    if (window == nullptr) return FALSE;
    const paint::Rect before = window->rect;
    WINDOWPOS position{handle, insertAfter, x, y, std::max(width, 0), std::max(height, 0), flags};
    if (flags & SWP_NOMOVE) position.x = before.left, position.y = before.top;
    if (flags & SWP_NOSIZE) position.cx = before.Width(), position.cy = before.Height();
    SendMessage(handle, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&position));
    window = FindWindow(handle);
    if (window == nullptr) return FALSE;

    paint::Rect after = before;
    if (!(position.flags & SWP_NOMOVE))
        after = after.Offset(position.x - before.left, position.y - before.top);
    if (!(position.flags & SWP_NOSIZE)) {
        after.right = after.left + std::max(position.cx, 0);
        after.bottom = after.top + std::max(position.cy, 0);
    }
    if (after.left == before.left && after.top == before.top) position.flags |= SWP_NOMOVE;
    if (after.Width() == before.Width() && after.Height() == before.Height()) position.flags |= SWP_NOSIZE;
    position.x = after.left, position.y = after.top, position.cx = after.Width(),
    position.cy = after.Height();
    const bool frameChanged = (position.flags & SWP_FRAMECHANGED) != 0;
    if ((position.flags & SWP_NOMOVE) && (position.flags & SWP_NOSIZE) && !frameChanged) return TRUE;

    if (window->parent) InvalidateRect(window->parent, nullptr, TRUE);
    if (!(position.flags & SWP_NOSIZE) || frameChanged) {
        const paint::Point oldOrigin{before.left + window->nonClient.left,
                                     before.top + window->nonClient.top};
        NCCALCSIZE_PARAMS sizes;
        sizes.rgrc[1] = ToRECT(before);
        sizes.rgrc[2] = ToRECT(ClientRectOf(*window).Offset(oldOrigin.x, oldOrigin.y));
        sizes.lppos = &position;
        CalculateNonClient(handle, after, &sizes);
        window = FindWindow(handle);
        if (window == nullptr) return FALSE;
    }
    window->rect = after;
    window->frameDirty = window->parent && HasNonClient(*window);
    if (!(position.flags & SWP_NOSIZE)) ResizeOnBackend(handle);
    InvalidateRect(handle, nullptr, TRUE);
    SendMessage(handle, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
    return TRUE;
}

BOOL MoveWindow(HWND handle, int x, int y, int width, int height, BOOL) {
    return SetWindowPos(handle, nullptr, x, y, width, height, SWP_NOZORDER);
}

BOOL ClientToScreen(HWND handle, POINT* point) {
    const Window* window = FindWindow(handle);
    if (window == nullptr || point == nullptr) return FALSE;
    const paint::Point origin = ClientOrigin(*window);
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

BOOL ScreenToClient(HWND handle, POINT* point) {
    const Window* window = FindWindow(handle);
    if (window == nullptr || point == nullptr) return FALSE;
    const paint::Point origin = ClientOrigin(*window);
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
    paint::Point shift;
    if (const Window* source = FindWindow(from)) {
        const paint::Point origin = ClientOrigin(*source);
        shift = {shift.x + origin.x, shift.y + origin.y};
    }
    if (const Window* target = FindWindow(to)) {
        const paint::Point origin = ClientOrigin(*target);
        shift = {shift.x - origin.x, shift.y - origin.y};
    }
    for (UINT i = 0; i < count && points; ++i) {
        points[i].x += shift.x;
        points[i].y += shift.y;
    }
    return static_cast<int>(MAKELPARAM(static_cast<WORD>(shift.x), static_cast<WORD>(shift.y)));
}

HWND ChildWindowFromPoint(HWND parent, POINT clientPoint) {
    const Window* window = FindWindow(parent);
    if (window == nullptr) return nullptr;
    // Later children lie on top.
    for (auto child = window->children.rbegin(); child != window->children.rend(); ++child) {
        const Window& c = WindowOf(*child);
        if ((c.style & WS_VISIBLE) && c.rect.Contains({clientPoint.x, clientPoint.y})) return *child;
    }
    return ClientRectOf(*window).Contains({clientPoint.x, clientPoint.y}) ? parent : nullptr;
}

// The largest side of a shown top-level window, in pixels: beyond any screen that a dialog is
// for, and small enough that a backend holds its pixels (64 MB). A template or a program that
// asks for more gets this much, as the real system keeps windows within its tracking size.
constexpr int MAX_TOP_LEVEL_SIDE = 4096;

// The window as the backend shows it: the device covers the whole window, the frame too when
// the window system draws it.
static TopLevelWindow ShownAs(const Window& window) {
    TopLevelWindow shown;
    shown.title = window.text;
    shown.clientSize = {window.rect.Width(), window.rect.Height()};
    for (HICON icon : {window.icons[ICON_BIG], window.icons[ICON_SMALL]})
        if (const auto* images = IconImages(icon))
            shown.icons.insert(shown.icons.end(), images->begin(), images->end());
    return shown;
}

static void ShowOnBackend(HWND handle) {
    WindowSystem& system = System();
    const Window* asked = FindWindow(handle);
    if (asked->parent || !system.backend || IsWindow(system.shownTopLevel)) return;
    if (asked->rect.Width() > MAX_TOP_LEVEL_SIDE || asked->rect.Height() > MAX_TOP_LEVEL_SIDE)
        SetWindowPos(handle, nullptr, 0, 0, std::min(asked->rect.Width(), MAX_TOP_LEVEL_SIDE),
                     std::min(asked->rect.Height(), MAX_TOP_LEVEL_SIDE), SWP_NOMOVE | SWP_NOZORDER);
    if (!IsWindow(handle)) return;
    system.backend->Show(ShownAs(WindowOf(handle)));
    system.shownTopLevel = handle;
}

// The shown window took another size (laid out at a new density): the backend shows that size,
// within the same bound as when it was first shown.
static void ResizeOnBackend(HWND handle) {
    WindowSystem& system = System();
    if (handle != system.shownTopLevel || !system.backend) return;
    TopLevelWindow shown = ShownAs(WindowOf(handle));
    shown.clientSize = {std::min(shown.clientSize.width, MAX_TOP_LEVEL_SIDE),
                        std::min(shown.clientSize.height, MAX_TOP_LEVEL_SIDE)};
    system.backend->Show(shown);
}

void ReframeTopLevel(HWND handle) {
    const Window* window = FindWindow(handle);
    if (window == nullptr || window->parent) return;
    const paint::Rect client = ClientRectOf(*window), frame = FrameInsets(*window);
    SetWindowPos(handle, nullptr, 0, 0, client.Width() + frame.left + frame.right,
                 client.Height() + frame.top + frame.bottom, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOZORDER);
    WindowSystem& system = System();
    if (system.shownTopLevel != handle || !IsWindow(handle)) return;
    system.shownTopLevel = nullptr;
    ShowOnBackend(handle);
}

// A minimized owner hides the windows it owns that were showing, and shows them again when it is
// restored; each hears WM_SHOWWINDOW with the reason.
static void ShowOwnedWith(HWND owner, bool show) {
    for (HWND owned : OwnedBy(owner)) {
        Window* window = FindWindow(owned);
        if (window == nullptr) continue;
        if (!show && (window->style & WS_VISIBLE)) {
            window->hiddenWithOwner = true;
            window->style &= ~WS_VISIBLE;
            SendMessage(owned, WM_SHOWWINDOW, FALSE, SW_PARENTCLOSING);
        } else if (show && window->hiddenWithOwner) {
            window->hiddenWithOwner = false;
            window->style |= WS_VISIBLE;
            SendMessage(owned, WM_SHOWWINDOW, TRUE, SW_PARENTOPENING);
            InvalidateRect(owned, nullptr, TRUE);
        }
    }
}

BOOL ShowWindow(HWND handle, int command) {
    Window* window = FindWindow(handle);
    if (window == nullptr) return FALSE;
    const BOOL wasVisible = (window->style & WS_VISIBLE) != 0;
    const bool wasMinimized = (window->style & WS_MINIMIZE) != 0;
    switch (command) {
        case SW_HIDE:
            if (!wasVisible) return FALSE;
            InvalidateBeneath(*window);
            window->style &= ~WS_VISIBLE;
            SendMessage(handle, WM_SHOWWINDOW, FALSE, 0);
            if (window->parent) InvalidateRect(window->parent, nullptr, TRUE);
            return wasVisible;
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED: window->style |= WS_MINIMIZE; break;
        case SW_RESTORE: window->style &= ~WS_MINIMIZE; break;
    }
    if (!wasVisible) {
        window->style |= WS_VISIBLE;
        SendMessage(handle, WM_SHOWWINDOW, TRUE, 0);
    }
    if (IsWindow(handle)) ShowOnBackend(handle);
    if (Window* shown = FindWindow(handle)) {
        shown->frameDirty = shown->parent && HasNonClient(*shown);
        InvalidateRect(handle, nullptr, TRUE);
        const bool minimized = (shown->style & WS_MINIMIZE) != 0;
        if (minimized != wasMinimized) ShowOwnedWith(handle, !minimized);
    }
    return wasVisible;
}

// The metrics that differ in character cells: the up-down's two arrow cells side by side, edges
// that take no room, a double click on the very cell of the first.
static bool CellMetric(int index, int& value) {
    if (!CurrentDeviceInCells()) return false;
    switch (index) {
        case SM_CXVSCROLL: value = 2; return true;
        case SM_CXEDGE:
        case SM_CYEDGE:
        case SM_CXDOUBLECLK:
        case SM_CYDOUBLECLK: value = 0; return true;
    }
    return false;
}

int GetSystemMetrics(int index) {
    if (int cells = 0; CellMetric(index, cells)) return cells;
    switch (index) {
        case SM_CXSCREEN:
        case SM_CYSCREEN: {
            const Backend* backend = System().backend.get();
            if (backend == nullptr) return index == SM_CXSCREEN ? 1024 : 768;
            const paint::Size size = const_cast<Backend*>(backend)->Screen().Extent();
            return index == SM_CXSCREEN ? size.width : size.height;
        }
        case SM_CYCAPTION: return CaptionHeight() + 1;
        case SM_CXVSCROLL: return ScaledToSystemFont(16);
        case SM_CXBORDER:
        case SM_CYBORDER: return 1;
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME: return FRAME_WIDTH;
        case SM_CXEDGE:
        case SM_CYEDGE: return 2;
        case SM_CXICON:
        case SM_CYICON: return ScaledToSystemFont(32);
        case SM_CXSMICON:
        case SM_CYSMICON: return ScaledToSystemFont(16);
        case SM_CXDOUBLECLK:
        case SM_CYDOUBLECLK: return 4;
    }
    return 0;
}

CaptionLayout CaptionLayoutOf(const Window& window) {
    CaptionLayout layout;
    if (!DrawsOwnFrame(window)) return layout;
    const int width = window.rect.Width();
    layout.bar = {FRAME_WIDTH, FRAME_WIDTH, width - FRAME_WIDTH, FRAME_WIDTH + CaptionHeight() - 1};
    // The close box: the classic 16 x 14 button, 2 pixels in from the bar's right end.
    const int boxWidth = ScaledToSystemFont(16), boxHeight = ScaledToSystemFont(14),
              gap = ScaledToSystemFont(2);
    const int top = layout.bar.top + (layout.bar.Height() - boxHeight) / 2;
    layout.closeBox = {layout.bar.right - gap - boxWidth, top, layout.bar.right - gap, top + boxHeight};
    return layout;
}
