// Sending messages to window procedures, and the default processing every window gets.
#include <algorithm>
#include <cstring>

#include "platform_assert.h"
#include "system_state.h"

// Synchronous, as on the real platform: the procedure runs now, and its result comes back.
LRESULT SendMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = FindWindow(handle);
    if (window == nullptr) return 0;
    WindowSystem& system = System();
    PLATFORM_ASSERT(system.sendDepth < 512 && "messages sent within each other without end");
    if (system.callWindowProcedureHook) {
        CWPSTRUCT sent{lParam, wParam, message, handle};
        system.callWindowProcedureHook(HC_ACTION, TRUE, reinterpret_cast<LPARAM>(&sent));
    }
    ++system.sendDepth;
    const LRESULT result = CallWindowProc(window->procedure, handle, message, wParam, lParam);
    --system.sendDepth;
    if (TraceEnabled()) TraceMessage("send", handle, message, wParam, lParam, result);
    return result;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    return SendMessage(GetDlgItem(dialog, id), message, wParam, lParam);
}

static LRESULT CopyText(const Window& window, WPARAM size, LPARAM buffer) {
    auto* out = reinterpret_cast<char*>(buffer);
    if (out == nullptr || size == 0) return 0;
    const std::size_t n = std::min(static_cast<std::size_t>(size) - 1, window.text.size());
    std::memcpy(out, window.text.data(), n);
    out[n] = '\0';
    return static_cast<LRESULT>(n);
}

static LRESULT HitTestFrame(const Window& window, LPARAM lParam) {
    const paint::Point origin = ClientOrigin(window);
    const paint::Point screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (ClientRectOf(window).Offset(origin.x, origin.y).Contains(screen)) return HTCLIENT;
    if (window.parent) {
        RECT outer;
        GetWindowRect(window.handle, &outer);
        return ToPaintRect(outer).Contains(screen) ? HTBORDER : HTNOWHERE;
    }
    const paint::Point at{screen.x - window.rect.left, screen.y - window.rect.top};
    if (window.nonClient.top == 0) return HTNOWHERE;
    const CaptionLayout caption = CaptionLayoutOf(window);
    if (caption.closeBox.Contains(at)) return HTCLOSE;
    return caption.bar.Contains(at) ? HTCAPTION : HTBORDER;
}

LRESULT DefWindowProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = FindWindow(handle);
    if (window == nullptr) return 0;
    switch (message) {
        case WM_NCCREATE: return TRUE;
        case WM_NCDESTROY: window->text.clear(); return 0;  // the text is freed: WM_GETTEXT finds none
        case WM_NOTIFYFORMAT: return lParam == NF_QUERY ? NFR_ANSI : 0;  // our strings are 8-bit
        case WM_SETTEXT:
            window->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
            if (!window->parent) PaintNonClient(*window);
            return TRUE;
        case WM_GETTEXT: return CopyText(*window, wParam, lParam);
        case WM_GETTEXTLENGTH: return static_cast<LRESULT>(window->text.size());
        case WM_GETACCESSIBLE:
            return DefaultAccessibleInfo(handle, reinterpret_cast<ACCESSIBLEINFO*>(lParam));
        // Every window keeps the font it is given, so a control draws and measures in it unasked.
        case WM_SETFONT:
            window->font = reinterpret_cast<HFONT>(wParam);
            if (LOWORD(lParam)) InvalidateRect(handle, nullptr, TRUE);
            return 0;
        case WM_GETFONT: return reinterpret_cast<LRESULT>(window->font);
        case WM_PAINT: {
            PAINTSTRUCT paint;
            BeginPaint(handle, &paint);
            EndPaint(handle, &paint);
            return 0;
        }
        case WM_ERASEBKGND:
        case WM_ICONERASEBKGND: {
            if (!window->eraseWithFace) return 0;
            paint::Device* device = DeviceOf(reinterpret_cast<HDC>(wParam));
            if (device) device->Fill(ClientRectOf(*window), paint::ColorRole::Face);
            return 1;
        }
        case WM_NCPAINT: PaintNonClient(*window); return 0;
        case WM_NCACTIVATE:
            window->captionActive = wParam != FALSE;
            if (!window->parent) PaintNonClient(*window);
            return TRUE;
        case WM_NCHITTEST: return HitTestFrame(*window, lParam);
        case WM_NCCALCSIZE: {
            // The first rectangle, the window's, becomes the client's.
            auto* rect = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0]
                                : reinterpret_cast<RECT*>(lParam);
            if (rect == nullptr) return 0;
            const paint::Rect insets = FrameInsets(*window);
            *rect = {rect->left + insets.left, rect->top + insets.top,
                     std::max(rect->left + insets.left, rect->right - insets.right),
                     std::max(rect->top + insets.top, rect->bottom - insets.bottom)};
            return 0;
        }
        case WM_WINDOWPOSCHANGED: {
            const auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
            if (position == nullptr) return 0;
            const paint::Rect client = ClientRectOf(*window);
            const bool sized = !(position->flags & SWP_NOSIZE);
            if (!(position->flags & SWP_NOMOVE)) {
                const int x = window->rect.left + window->nonClient.left,
                          y = window->rect.top + window->nonClient.top;
                SendMessage(handle, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
            }
            if (sized && IsWindow(handle))
                SendMessage(handle, WM_SIZE, IsIconic(handle) ? SIZE_MINIMIZED : SIZE_RESTORED,
                            MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
            return 0;
        }
        case WM_NCLBUTTONDOWN:
            if (wParam == HTCLOSE) SendMessage(handle, WM_SYSCOMMAND, SC_CLOSE, lParam);
            // Where the world moves windows only when asked (a Wayland compositor), it is asked.
            if (wParam == HTCAPTION && System().backend) System().backend->BeginMove();
            return 0;
        case WM_SYSKEYDOWN:
            if (wParam == VK_F4) SendMessage(GetTopLevel(handle), WM_SYSCOMMAND, SC_CLOSE, 0);
            return 0;
        case WM_SYSCOMMAND:
            switch (wParam & 0xFFF0) {
                case SC_CLOSE: SendMessage(handle, WM_CLOSE, 0, 0); break;
                case SC_MINIMIZE: ShowWindow(handle, SW_MINIMIZE); break;
                case SC_RESTORE: ShowWindow(handle, SW_RESTORE); break;
            }
            return 0;
        case WM_CLOSE: DestroyWindow(handle); return 0;
        case WM_SETICON: {
            const std::size_t which = wParam == ICON_BIG ? ICON_BIG : ICON_SMALL;
            HICON old = window->icons[which];
            window->icons[which] = reinterpret_cast<HICON>(lParam);
            return reinterpret_cast<LRESULT>(old);
        }
        case WM_QUERYDRAGICON: return 0;
        // A wheel or a context menu no child uses goes up to its parent, so a control inside
        // another may take it.
        case WM_MOUSEWHEEL:
        case WM_CONTEXTMENU:
            if (window->parent) return SendMessage(window->parent, message, wParam, lParam);
            return 0;
        case WM_RBUTTONUP: {
            POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            ClientToScreen(handle, &screen);
            SendMessage(handle, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(handle),
                        MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
            return 0;
        }
        case WM_KEYDOWN:  // the Menu key and Shift+F10 ask for the focus's context menu
            if (wParam == VK_APPS || (wParam == VK_F10 && GetKeyState(VK_SHIFT) < 0))
                SendMessage(handle, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(handle), -1);
            return 0;
    }
    return 0;
}
