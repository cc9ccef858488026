// The static text control: one line on the dialog's face; it takes neither focus nor input.
#include "controls/static.h"

#include "paint/device.h"
#include "window_system/accessibility.h"
#include "window_system/control_device.h"
#include "window_system/win_api.h"

namespace {

// SS_LEFT wraps words on the real platform; our texts are single labels, so every text type
// draws one line, clipped to the control.
unsigned TextFlagsOf(DWORD style, bool enabled) {
    unsigned flags = paint::TEXT_LEFT;
    if ((style & SS_TYPEMASK) == SS_CENTER) flags = paint::TEXT_CENTER;
    if ((style & SS_TYPEMASK) == SS_RIGHT) flags = paint::TEXT_RIGHT;
    if ((style & SS_CENTERIMAGE) != 0) flags |= paint::TEXT_VCENTER;
    if (!enabled) flags |= paint::TEXT_DISABLED;
    return flags;
}

void PaintStatic(paint::Device& device, paint::Rect client, DWORD style, const std::string& text,
                 bool enabled) {
    device.Fill(client, paint::ColorRole::Face);
    if ((style & SS_TYPEMASK) == SS_ICON) return;  // an icon static shows no text, and we load no icon for it
    const std::string shown = (style & SS_NOPREFIX) != 0 ? text : WithoutMnemonicPrefixes(text);
    device.DrawText(client, shown, paint::ColorRole::WindowText, TextFlagsOf(style, enabled));
}

LRESULT OnPaint(HWND self) {
    return PaintClient(self, [self](paint::Device& device, paint::Rect client) {
        PaintStatic(device, client, GetWindowStyle(self), GetWindowTextString(self),
                    IsWindowEnabled(self) != FALSE);
    });
}

}  // namespace

std::string WithoutMnemonicPrefixes(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            shown += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '&') {
            shown += '&';
            ++i;
        }
    }
    return shown;
}

LRESULT StaticProc(HWND self, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_NCHITTEST: return HTCLIENT;      // clicks land here, but change nothing
        case WM_GETDLGCODE: return DLGC_STATIC;  // the dialog manager never gives it the focus
        case WM_GETACCESSIBLE:
            if (!DefWindowProc(self, message, wParam, lParam)) return FALSE;
            reinterpret_cast<ACCESSIBLEINFO*>(lParam)->role = ROLE_SYSTEM_STATICTEXT;
            return TRUE;
        case WM_ERASEBKGND: return 1;  // WM_PAINT fills the whole client area
        case WM_PAINT: return OnPaint(self);
        case WM_ENABLE: InvalidateRect(self, nullptr, FALSE); return 0;  // greyed or black again
        case WM_SETTEXT: {
            const LRESULT result = DefWindowProc(self, message, wParam, lParam);
            InvalidateRect(self, nullptr, FALSE);
            return result;
        }
    }
    return DefWindowProc(self, message, wParam, lParam);
}

BOOL RegisterStaticClass() {
    WNDCLASS windowClass;  // registering again (tests start afresh) only takes the procedure anew
    windowClass.lpfnWndProc = StaticProc;
    windowClass.lpszClassName = "STATIC";
    return RegisterClass(&windowClass);
}
