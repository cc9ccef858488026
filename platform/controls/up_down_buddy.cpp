// The up-down control's buddy: its wheel, its arrow keys (UDS_ARROWKEYS) and its place
// (UDS_ALIGNRIGHT).
#include "controls/up_down_buddy.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "controls/up_down.h"
#include "window_system/control_device.h"
#include "window_system/win_api.h"

namespace {

// The buddy's procedure is ours, and passes on all but what it takes for the up-down control. Links outlive a
// release when someone subclassed the buddy after us: then we stay in its chain, passing everything on.
struct BuddyLink {
    HWND buddy = nullptr;
    WNDPROC previous = nullptr;
    HWND upDown = nullptr;  // null once released
};

// One link per up-down control with a buddy, a handful at most, searched on every message each
// buddy hears: a short list walked in order finds one sooner than hashing would. Constant
// initialised, so reaching it costs no guard.
std::vector<BuddyLink> links;

BuddyLink* FindLink(HWND buddy) {
    for (BuddyLink& link : links)
        if (link.buddy == buddy) return &link;
    return nullptr;
}

void ForgetLink(const BuddyLink* link) { links.erase(links.begin() + (link - links.data())); }

LRESULT PassOn(const BuddyLink& link, HWND self, UINT message, WPARAM wParam, LPARAM lParam) {
    return link.previous ? CallWindowProc(link.previous, self, message, wParam, lParam)
                         : DefWindowProc(self, message, wParam, lParam);
}

LRESULT BuddyProc(HWND self, UINT message, WPARAM wParam, LPARAM lParam) {
    const BuddyLink* found = FindLink(self);
    if (found == nullptr) return DefWindowProc(self, message, wParam, lParam);
    const BuddyLink link = *found;  // a copy: the call below may change the links
    const auto arrowKeys = [&link] { return IsWindow(link.upDown) && HasStyle(link.upDown, UDS_ARROWKEYS); };
    switch (message) {
        case WM_KEYDOWN:  // each key-down steps, the keyboard's own repeats included
            // A disabled up-down control is not there: the buddy gets its keys.
            if (arrowKeys() && (wParam == VK_UP || wParam == VK_DOWN) && IsWindowEnabled(link.upDown)) {
                UpDownStep(link.upDown, wParam == VK_UP ? 1 : -1);
                return 0;
            }
            break;
        case WM_MOUSEWHEEL:  // the control decides whether the wheel is its
            if (IsWindow(link.upDown)) return SendMessage(link.upDown, message, wParam, lParam);
            break;
        case WM_GETDLGCODE:
            if (arrowKeys()) return PassOn(link, self, message, wParam, lParam) | DLGC_WANTARROWS;
            break;
        case WM_NCDESTROY: {
            const LRESULT result = PassOn(link, self, message, wParam, lParam);
            if (const BuddyLink* still = FindLink(self)) ForgetLink(still);
            return result;
        }
    }
    return PassOn(link, self, message, wParam, lParam);
}

WNDPROC ProcedureOf(HWND window) { return reinterpret_cast<WNDPROC>(GetWindowLongPtr(window, GWLP_WNDPROC)); }

RECT RectInParent(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    if (const HWND parent = GetParent(window)) {
        POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
        ScreenToClient(parent, &corners[0]);
        ScreenToClient(parent, &corners[1]);
        rect = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    }
    return rect;
}

}  // namespace

void SubclassBuddy(HWND buddy, HWND upDown) {
    if (BuddyLink* link = FindLink(buddy)) {
        link->upDown = upDown;  // still in its chain
        return;
    }
    links.push_back({buddy, ProcedureOf(buddy), upDown});
    SetWindowLongPtr(buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BuddyProc));
}

void ReleaseBuddy(HWND buddy, HWND upDown) {
    BuddyLink* link = FindLink(buddy);
    if (link == nullptr || link->upDown != upDown) return;
    if (ProcedureOf(buddy) != &BuddyProc) {
        link->upDown = nullptr;
        return;
    }
    const WNDPROC previous = link->previous;
    ForgetLink(link);
    SetWindowLongPtr(buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
}

// UDS_ALIGNRIGHT (or LEFT) puts the control inside the buddy's rectangle at that side, as high
// as the buddy, and narrows the buddy to make room. A bordered buddy keeps its edge under the
// control, which draws that edge on round itself: one sunken field holding text and arrows.
// A buddy that is not a sibling stays where it is.
BuddySide AlignWithBuddy(HWND self, HWND buddy) {
    const bool right = HasStyle(self, UDS_ALIGNRIGHT), left = !right && HasStyle(self, UDS_ALIGNLEFT);
    if (!(right || left) || GetParent(buddy) != GetParent(self)) return BuddySide::None;
    const RECT area = RectInParent(buddy), own = RectInParent(self);
    // In character cells an edge takes no room: the arrows stand beside the field.
    const bool bordered = !CurrentDeviceInCells() &&
                          (HasStyle(buddy, WS_BORDER) ||
                           (static_cast<DWORD>(GetWindowLong(buddy, GWL_EXSTYLE)) & WS_EX_CLIENTEDGE) != 0);
    const int width = own.right - own.left, height = area.bottom - area.top;
    const int buddyWidth = std::max(0, area.right - area.left - width + (bordered ? BUDDY_EDGE_PX : 0));
    if (right) {
        MoveWindow(buddy, area.left, area.top, buddyWidth, height, TRUE);
        MoveWindow(self, area.right - width, area.top, width, height, TRUE);
    } else {
        MoveWindow(buddy, area.right - buddyWidth, area.top, buddyWidth, height, TRUE);
        MoveWindow(self, area.left, area.top, width, height, TRUE);
    }
    if (!bordered) return BuddySide::None;
    return right ? BuddySide::Left : BuddySide::Right;
}

std::string BuddyIntegerText(int position, int base, bool thousands) {
    if (base == 16) {
        char text[16];
        std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(position));
        return text;
    }
    const std::string digits =
        std::to_string(std::int64_t{position} < 0 ? -std::int64_t{position} : position);
    std::string text = position < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (thousands && i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text;
}

namespace {

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
}

// Hexadecimal is unsigned: 32 bits of it are the int whose bits they are.
std::optional<std::int64_t> ParseHexadecimal(std::string_view text) {
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.remove_prefix(2);
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (DigitValue(c) >= 16) return std::nullopt;
        value = value * 16 + static_cast<std::uint64_t>(DigitValue(c));
        if (value > UINT32_MAX) return std::nullopt;
    }
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

}  // namespace

std::optional<std::int64_t> ParseBuddyInteger(std::string_view text, int base) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    if (base == 16) return ParseHexadecimal(text);
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
    std::int64_t value = 0;
    bool anyDigit = false;
    for (const char c : text) {
        if (c == ',' && anyDigit) continue;
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > std::int64_t{INT32_MAX} + 1) return std::nullopt;
        anyDigit = true;
    }
    if (!anyDigit) return std::nullopt;
    value = negative ? -value : value;
    if (value > INT32_MAX) return std::nullopt;
    return value;
}
