// The message trace for developers: with VELMORIN_TRACE_MESSAGES=1 every message delivered is
// printed to standard error (how, window, message name, parameters, result), indented by nesting.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "system_state.h"

bool ReadTraceSetting() {
    const char* setting = std::getenv("VELMORIN_TRACE_MESSAGES");
    return setting != nullptr && *setting != '\0' && std::strcmp(setting, "0") != 0;
}

// The messages the trace prints by name; any other by its number.
struct NamedMessage {
    UINT message;
    const char* name;
};
#define NAMED(m) \
    NamedMessage { m, #m }
// clang-format off
constexpr NamedMessage MESSAGE_NAMES[] = {
    NAMED(WM_CREATE), NAMED(WM_DESTROY), NAMED(WM_MOVE), NAMED(WM_SIZE), NAMED(WM_ACTIVATE),
    NAMED(WM_SETFOCUS), NAMED(WM_KILLFOCUS), NAMED(WM_ENABLE), NAMED(WM_SETTEXT), NAMED(WM_GETTEXT),
    NAMED(WM_GETTEXTLENGTH), NAMED(WM_PAINT), NAMED(WM_CLOSE), NAMED(WM_QUIT), NAMED(WM_ERASEBKGND),
    NAMED(WM_SHOWWINDOW), NAMED(WM_ICONERASEBKGND), NAMED(WM_NEXTDLGCTL), NAMED(WM_SETFONT),
    NAMED(WM_GETFONT), NAMED(WM_QUERYDRAGICON), NAMED(WM_NOTIFY), NAMED(WM_SETICON), NAMED(WM_NCCREATE),
    NAMED(WM_NCDESTROY), NAMED(WM_NCHITTEST), NAMED(WM_NCPAINT), NAMED(WM_GETDLGCODE),
    NAMED(WM_NCMOUSEMOVE), NAMED(WM_NCLBUTTONDOWN), NAMED(WM_KEYDOWN), NAMED(WM_KEYUP), NAMED(WM_CHAR),
    NAMED(WM_SYSKEYDOWN), NAMED(WM_SYSKEYUP), NAMED(WM_INITDIALOG), NAMED(WM_COMMAND), NAMED(WM_SYSCOMMAND),
    NAMED(WM_TIMER), NAMED(WM_MOUSEMOVE), NAMED(WM_LBUTTONDOWN), NAMED(WM_LBUTTONUP),
    NAMED(WM_LBUTTONDBLCLK), NAMED(WM_RBUTTONDOWN), NAMED(WM_RBUTTONUP), NAMED(WM_MBUTTONDOWN),
    NAMED(WM_MBUTTONUP), NAMED(WM_MOUSEWHEEL), NAMED(WM_CAPTURECHANGED), NAMED(WM_CUT), NAMED(WM_COPY),
    NAMED(WM_PASTE), NAMED(WM_CLEAR), NAMED(WM_UNDO), NAMED(DM_GETDEFID), NAMED(DM_SETDEFID),
    NAMED(EM_GETSEL), NAMED(EM_SETSEL), NAMED(EM_REPLACESEL), NAMED(EM_POSFROMCHAR), NAMED(EM_LIMITTEXT), NAMED(EM_CANUNDO),
    NAMED(EM_UNDO), NAMED(EM_GETLIMITTEXT), NAMED(BM_GETCHECK), NAMED(BM_SETCHECK), NAMED(BM_GETSTATE),
    NAMED(BM_SETSTATE), NAMED(BM_SETSTYLE), NAMED(BM_CLICK), NAMED(UDM_SETRANGE), NAMED(UDM_GETRANGE),
    NAMED(UDM_SETPOS), NAMED(UDM_GETPOS), NAMED(UDM_SETBUDDY), NAMED(UDM_GETBUDDY), NAMED(UDM_SETRANGE32),
    NAMED(UDM_GETRANGE32), NAMED(UDM_SETPOS32), NAMED(UDM_GETPOS32), NAMED(WM_PARENTNOTIFY),
    NAMED(WM_NOTIFYFORMAT), NAMED(WM_WINDOWPOSCHANGING), NAMED(WM_WINDOWPOSCHANGED), NAMED(WM_NCCALCSIZE),
    NAMED(WM_NULL), NAMED(WM_ACTIVATEAPP), NAMED(WM_SETCURSOR), NAMED(WM_MOUSEACTIVATE), NAMED(WM_NCLBUTTONUP),
    NAMED(WM_SYSCHAR), NAMED(EM_EMPTYUNDOBUFFER), NAMED(WM_GETACCESSIBLE), NAMED(UDM_SETACCEL),
    NAMED(UDM_GETACCEL), NAMED(UDM_SETBASE), NAMED(UDM_GETBASE), NAMED(WM_STYLECHANGING),
    NAMED(WM_STYLECHANGED), NAMED(EM_SETPASSWORDCHAR), NAMED(EM_GETPASSWORDCHAR),
};
// clang-format on
#undef NAMED

static const char* MessageName(UINT message) {
    for (const NamedMessage& named : MESSAGE_NAMES)
        if (named.message == message) return named.name;
    return nullptr;
}

void TraceMessage(const char* how, HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT result) {
    const Window* w = FindWindow(window);
    char name[32];
    const char* known = MessageName(message);
    if (known == nullptr) {
        if (message >= WM_REFLECT_BASE)
            std::snprintf(name, sizeof name, "reflected 0x%04X", message - WM_REFLECT_BASE);
        else
            std::snprintf(name, sizeof name, "0x%04X", message);
        known = name;
    }
    std::fprintf(stderr, "%*s%s %p %s(%d) %s w=0x%llx l=0x%llx -> %lld\n", System().sendDepth * 2, "", how,
                 static_cast<void*>(window), w ? w->className.c_str() : "?", w ? static_cast<int>(w->id) : 0,
                 known, static_cast<unsigned long long>(wParam), static_cast<unsigned long long>(lParam),
                 static_cast<long long>(result));
}
