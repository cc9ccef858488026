// Sending messages to window procedures, and the default processing every window gets.
#include <algorithm>
#include <cstring>

#include "platform_assert.h"
#include "system_state.h"

LRESULT CallWindowProc(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (procedure == nullptr) return 0;
    return procedure(window, message, wParam, lParam);
}

// Synchronous, as on the real platform: the procedure runs now, and its result comes back.
LRESULT SendMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = FindWindow(handle);
    if (window == nullptr) return 0;
    WindowSystem& system = System();
    PLATFORM_ASSERT(system.sendDepth < 512 && "messages sent within each other without end");
    if (message == WM_COMMAND) EchoChangedText(message, wParam, lParam);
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
    const paint::Point at{GET_X_LPARAM(lParam) - window.rect.left, GET_Y_LPARAM(lParam) - window.rect.top};
    const paint::Rect insets = FrameInsets(window);
    if (ClientRectOf(window).Offset(insets.left, insets.top).Contains(at)) return HTCLIENT;
    if (insets.top == 0) return HTNOWHERE;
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
        case WM_NCHITTEST: return window->parent ? HTCLIENT : HitTestFrame(*window, lParam);
        case WM_NCLBUTTONDOWN:
            if (wParam == HTCLOSE) SendMessage(handle, WM_SYSCOMMAND, SC_CLOSE, lParam);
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
        // A wheel no child uses goes up to its parent, so a control inside another may take it.
        case WM_MOUSEWHEEL:
            if (window->parent) return SendMessage(window->parent, message, wParam, lParam);
            return 0;
    }
    return 0;
}
