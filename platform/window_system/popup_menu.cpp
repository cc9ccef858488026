// Popup menus: their lines, and TrackPopupMenu's own loop, in which the menu's window holds the
// mouse and reads the keys while the owner keeps the focus.
#include <algorithm>
#include <memory>

#include "control_device.h"
#include "desktop.h"
#include "popup_menu_look.h"
#include "system_state.h"

namespace {

constexpr LPCSTR MENU_CLASS = "#32768";

struct MenuItem {
    UINT flags = 0;
    UINT_PTR id = 0;
    std::string text;
};

struct Menu {
    std::vector<MenuItem> items;
};

std::vector<std::unique_ptr<Menu>>& Menus() {
    static std::vector<std::unique_ptr<Menu>> menus;
    return menus;
}

Menu* FindMenu(HMENU handle) {
    for (const auto& menu : Menus())
        if (reinterpret_cast<HMENU>(menu.get()) == handle) return menu.get();
    return nullptr;
}

bool Selectable(const MenuItem& item) { return !(item.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)); }

// What the menu's window shows while it is tracked.
struct Tracking final : WindowState {
    std::vector<menu_look::MenuLine> lines;
    int hot = -1;
    bool cues = false;  // underlined mnemonics: from the keyboard's opening or first key on
};

LRESULT MenuProc(HWND self, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        BeginPaint(self, &paint);
        if (paint::Device* device = DeviceOf(paint.hdc)) {
            const Tracking& tracking = StateOf<Tracking>(self);
            RECT client;
            GetClientRect(self, &client);
            menu_look::PaintMenu(*device, ToPaintRect(client), tracking.lines, tracking.hot, tracking.cues);
        }
        EndPaint(self, &paint);
        return 0;
    }
    if (message == WM_ERASEBKGND) return 1;  // the painting covers it all
    return DefWindowProc(self, message, wParam, lParam);
}

void RegisterMenuClass() {
    if (GetClassInfo(nullptr, MENU_CLASS, nullptr)) return;
    WNDCLASS menuClass;
    menuClass.lpfnWndProc = MenuProc;
    menuClass.lpszClassName = MENU_CLASS;
    RegisterClass(&menuClass);
}

// Where the menu goes: at the point, or flipped to its other side where the screen ends there.
paint::Rect Placed(paint::Point at, paint::Size size) {
    paint::Size screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (paint::Device* device = MeasuringDevice(nullptr)) screen = device->Extent();
    int x = at.x, y = at.y;
    if (x + size.width > screen.width) x = std::max(0, std::min(x, screen.width) - size.width);
    if (y + size.height > screen.height) y = std::max(0, std::min(y, screen.height) - size.height);
    return paint::Rect::FromSize(std::max(x, 0), std::max(y, 0), size.width, size.height);
}

// The next line the highlight can go to (a greyed one too, as the classic menus do), going by
// step from the hot line, or from the first or last one when none is, and round the ends.
int NextLine(const Menu& menu, int from, int step) {
    const int count = static_cast<int>(menu.items.size());
    const int start = from >= 0 ? from : (step > 0 ? count - 1 : 0);
    for (int tried = 1; tried <= count; ++tried) {
        const int index = ((start + step * tried) % count + count) % count;
        if (!(menu.items[static_cast<std::size_t>(index)].flags & MF_SEPARATOR)) return index;
    }
    return -1;
}

class MenuLoop {
public:
    MenuLoop(Menu& menu, HWND window, HWND owner) : menu_(menu), window_(window), owner_(owner) {}

    // The chosen item's index, or -1.
    int Run() {
        SetCapture(window_);
        MSG message;
        while (!done_ && IsWindow(window_) && IsWindow(owner_)) {
            if (GetCapture() != window_ || !IsApplicationActive())
                break;  // someone took the mouse or the keyboard
            if (!GetMessage(&message, nullptr, 0, 0)) {
                PostQuitMessage(static_cast<int>(message.wParam));  // the quit is for the loop outside
                break;
            }
            if (!Take(message)) {
                TranslateMessage(&message);
                DispatchMessage(&message);
            }
        }
        if (GetCapture() == window_) ReleaseCapture();
        return chosen_;
    }

private:
    Tracking& State() { return StateOf<Tracking>(window_); }

    void SetHot(int hot) {
        if (State().hot == hot) return;
        State().hot = hot;
        InvalidateRect(window_, nullptr, FALSE);
    }
    void Choose(int index) {
        if (index < 0 || !Selectable(menu_.items[static_cast<std::size_t>(index)])) return;
        chosen_ = index;
        done_ = true;
    }

    // Keys and the mouse are the menu's while it shows; everything else goes its usual way.
    bool Take(const MSG& message) {
        switch (message.message) {
            case WM_KEYDOWN:
            case WM_SYSKEYDOWN: OnKey(message.wParam); return true;
            case WM_CHAR:
            case WM_SYSCHAR: OnCharacter(static_cast<char32_t>(message.wParam)); return true;
            case WM_KEYUP:
            case WM_SYSKEYUP: return true;
        }
        if (message.message < WM_MOUSEMOVE || message.message > WM_MBUTTONUP) return false;
        const POINT point{GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)};
        paint::Device* device = MeasuringDevice(window_);
        RECT client;
        GetClientRect(window_, &client);
        const bool inside = ToPaintRect(client).Contains({point.x, point.y});
        const int line =
            device && inside ? menu_look::LineAt(*device, State().lines, {point.x, point.y}) : -1;
        switch (message.message) {
            case WM_MOUSEMOVE:
                if (inside) SetHot(line);
                break;
            case WM_LBUTTONDOWN:
            case WM_RBUTTONDOWN:
            case WM_MBUTTONDOWN:
                if (!inside) done_ = true;  // a click elsewhere closes the menu, and is spent
                break;
            case WM_LBUTTONUP:
            case WM_RBUTTONUP:
                if (inside) Choose(line);  // on a greyed line, or the border, nothing
                break;
        }
        return true;
    }

    // Any key shows the underlines, a modifier alone too.
    void OnKey(WPARAM key) {
        if (!State().cues) {
            State().cues = true;
            InvalidateRect(window_, nullptr, FALSE);
        }
        switch (key) {
            case VK_ESCAPE:
            case VK_MENU:
            case VK_F10: done_ = true; return;
            case VK_UP: SetHot(NextLine(menu_, State().hot, -1)); return;
            case VK_DOWN: SetHot(NextLine(menu_, State().hot, 1)); return;
            case VK_HOME: SetHot(NextLine(menu_, -1, 1)); return;
            case VK_END: SetHot(NextLine(menu_, -1, -1)); return;
            case VK_RETURN: Choose(State().hot); return;
        }
    }

    // A mnemonic chooses its line; when several lines share it, each press moves to the next.
    void OnCharacter(char32_t code) {
        if (code >= 'a' && code <= 'z') code = code - 'a' + 'A';
        if (code == ' ') {
            Choose(State().hot);
            return;
        }
        std::vector<int> matching;
        for (std::size_t index = 0; index < menu_.items.size(); ++index)
            if (!(menu_.items[index].flags & MF_SEPARATOR) &&
                menu_look::MnemonicOf(menu_.items[index].text) == code)
                matching.push_back(static_cast<int>(index));
        if (matching.size() == 1) {
            SetHot(matching[0]);
            Choose(matching[0]);
        } else if (!matching.empty()) {
            const auto next = std::upper_bound(matching.begin(), matching.end(), State().hot);
            SetHot(next == matching.end() ? matching[0] : *next);
        }
    }

    Menu& menu_;
    HWND window_, owner_;
    int chosen_ = -1;
    bool done_ = false;
};

}  // namespace

HMENU CreatePopupMenu() {
    Menus().push_back(std::make_unique<Menu>());
    return reinterpret_cast<HMENU>(Menus().back().get());
}

BOOL DestroyMenu(HMENU handle) {
    auto& menus = Menus();
    const auto found = std::find_if(menus.begin(), menus.end(), [handle](const auto& menu) {
        return reinterpret_cast<HMENU>(menu.get()) == handle;
    });
    if (found == menus.end()) return FALSE;
    menus.erase(found);
    return TRUE;
}

BOOL AppendMenu(HMENU handle, UINT flags, UINT_PTR id, LPCSTR text) {
    Menu* menu = FindMenu(handle);
    if (menu == nullptr) return FALSE;
    menu->items.push_back({flags, id, (flags & MF_SEPARATOR) || text == nullptr ? "" : text});
    return TRUE;
}

UINT EnableMenuItem(HMENU handle, UINT id, UINT enable) {
    Menu* menu = FindMenu(handle);
    if (menu == nullptr) return static_cast<UINT>(-1);
    for (std::size_t index = 0; index < menu->items.size(); ++index) {
        MenuItem& item = menu->items[index];
        if ((enable & MF_BYPOSITION) ? index != id : item.id != id) continue;
        const UINT previous = item.flags & (MF_GRAYED | MF_DISABLED);
        item.flags = (item.flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
        return previous;
    }
    return static_cast<UINT>(-1);
}

int GetMenuItemCount(HMENU handle) {
    const Menu* menu = FindMenu(handle);
    return menu ? static_cast<int>(menu->items.size()) : -1;
}

BOOL TrackPopupMenu(HMENU handle, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    Menu* menu = FindMenu(handle);
    if (menu == nullptr || menu->items.empty() || !IsWindow(owner)) return FALSE;
    RegisterMenuClass();
    auto tracking = std::make_unique<Tracking>();
    tracking->cues = System().keyboardCues;  // opened from the keyboard (Shift+F10, the Menu key): at once
    for (const MenuItem& item : menu->items)
        tracking->lines.push_back({item.text, (item.flags & MF_SEPARATOR) != 0, Selectable(item)});
    paint::Size size{1, 1};
    // Measured in the system font the menu's window will draw in.
    if (paint::Device* device = MeasuringDevice(nullptr))
        size = menu_look::MenuSize(*device, tracking->lines);
    const paint::Rect at = Placed({x, y}, size);
    const HWND window = CreateWindowEx(0, MENU_CLASS, "", WS_POPUP, at.left, at.top, at.Width(), at.Height(),
                                       owner, nullptr, nullptr, nullptr);
    if (window == nullptr) return FALSE;
    SetWindowState(window, std::move(tracking), StateKind<Tracking>());
    ShowWindow(window, SW_SHOW);
    const int chosen = MenuLoop(*menu, window, owner).Run();
    DestroyWindow(window);
    // The menu may have gone while it showed (its owner destroyed it): then nothing was chosen.
    menu = FindMenu(handle);
    if (menu == nullptr || chosen < 0) return FALSE;
    const UINT_PTR id = menu->items[static_cast<std::size_t>(chosen)].id;
    if (flags & TPM_RETURNCMD) return static_cast<BOOL>(id);
    if (!(flags & TPM_NONOTIFY)) PostMessage(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
    return TRUE;
}
