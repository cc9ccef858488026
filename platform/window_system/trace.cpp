// The message trace for developers: with VELMORIN_TRACE_MESSAGES=1 every message delivered is
// printed to standard error (how, window, message name, parameters, result), indented by nesting.
// With VELMORIN_ECHO_CONTROL=<id>, the text of the edit with that id is printed to standard output
// each time it changes, one line each: what measurement drivers watch.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "system_state.h"

bool TraceEnabled() {
    static const bool enabled = [] {
        const char* setting = std::getenv("VELMORIN_TRACE_MESSAGES");
        return setting != nullptr && *setting != '\0' && std::strcmp(setting, "0") != 0;
    }();
    return enabled;
}

static const char* MessageName(UINT message) {
    switch (message) {
#define NAME(m) \
    case m: return #m;
        // clang-format off
        NAME(WM_CREATE) NAME(WM_DESTROY) NAME(WM_MOVE) NAME(WM_SIZE) NAME(WM_ACTIVATE) NAME(WM_SETFOCUS)
        NAME(WM_KILLFOCUS) NAME(WM_ENABLE) NAME(WM_SETTEXT) NAME(WM_GETTEXT) NAME(WM_GETTEXTLENGTH)
        NAME(WM_PAINT) NAME(WM_CLOSE) NAME(WM_QUIT) NAME(WM_ERASEBKGND) NAME(WM_SHOWWINDOW)
        NAME(WM_ICONERASEBKGND) NAME(WM_NEXTDLGCTL) NAME(WM_SETFONT) NAME(WM_GETFONT) NAME(WM_QUERYDRAGICON)
        NAME(WM_NOTIFY) NAME(WM_SETICON) NAME(WM_NCCREATE) NAME(WM_NCDESTROY) NAME(WM_NCHITTEST)
        NAME(WM_NCPAINT) NAME(WM_GETDLGCODE) NAME(WM_NCMOUSEMOVE) NAME(WM_NCLBUTTONDOWN) NAME(WM_KEYDOWN)
        NAME(WM_KEYUP) NAME(WM_CHAR) NAME(WM_SYSKEYDOWN) NAME(WM_SYSKEYUP) NAME(WM_INITDIALOG)
        NAME(WM_COMMAND) NAME(WM_SYSCOMMAND) NAME(WM_TIMER) NAME(WM_MOUSEMOVE) NAME(WM_LBUTTONDOWN)
        NAME(WM_LBUTTONUP) NAME(WM_LBUTTONDBLCLK) NAME(WM_RBUTTONDOWN) NAME(WM_RBUTTONUP) NAME(WM_MBUTTONDOWN)
        NAME(WM_MBUTTONUP) NAME(WM_MOUSEWHEEL) NAME(WM_CAPTURECHANGED) NAME(WM_CUT) NAME(WM_COPY)
        NAME(WM_PASTE) NAME(WM_CLEAR) NAME(WM_UNDO) NAME(DM_GETDEFID) NAME(DM_SETDEFID) NAME(EM_GETSEL)
        NAME(EM_SETSEL) NAME(EM_REPLACESEL) NAME(EM_LIMITTEXT) NAME(EM_CANUNDO) NAME(EM_UNDO)
        NAME(EM_GETLIMITTEXT) NAME(BM_GETCHECK) NAME(BM_SETCHECK) NAME(BM_GETSTATE) NAME(BM_SETSTATE)
        NAME(BM_SETSTYLE) NAME(BM_CLICK) NAME(UDM_SETRANGE) NAME(UDM_GETRANGE) NAME(UDM_SETPOS)
        NAME(UDM_GETPOS) NAME(UDM_SETBUDDY) NAME(UDM_GETBUDDY) NAME(UDM_SETRANGE32) NAME(UDM_GETRANGE32)
        NAME(UDM_SETPOS32) NAME(UDM_GETPOS32) NAME(WM_PARENTNOTIFY) NAME(WM_NOTIFYFORMAT)
        NAME(WM_WINDOWPOSCHANGING) NAME(WM_WINDOWPOSCHANGED) NAME(WM_NCCALCSIZE)
        // clang-format on
#undef NAME
    }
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

static int EchoedControl() {
    static const int id = [] {
        const char* setting = std::getenv("VELMORIN_ECHO_CONTROL");
        return setting ? std::atoi(setting) : 0;
    }();
    return id;
}

void EchoChangedText(UINT message, WPARAM wParam, LPARAM lParam) {
    const int id = EchoedControl();
    if (id == 0 || message != WM_COMMAND || HIWORD(wParam) != EN_CHANGE ||
        LOWORD(wParam) != static_cast<WORD>(id))
        return;
    const std::string text = GetWindowTextString(reinterpret_cast<HWND>(lParam));
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
