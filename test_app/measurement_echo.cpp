// The measurement echo: a hook on the messages sent that picks out the control's EN_CHANGE.
#include "test_app/measurement_echo.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "window_system/win_api.h"

namespace {

int echoedControl = 0;

[[gnu::noinline]] void Echo(HWND control) {
    std::string line = GetWindowTextString(control);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
}

// Every message sent passes through here: the echo itself is a call of its own, so the rest
// saves no registers for it.
LRESULT EchoChangedText(int code, WPARAM sentByThisThread, LPARAM lParam) {
    const auto& sent = *reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && sent.message == WM_COMMAND && HIWORD(sent.wParam) == EN_CHANGE &&
        LOWORD(sent.wParam) == static_cast<WORD>(echoedControl))
        Echo(reinterpret_cast<HWND>(sent.lParam));
    return CallNextHookEx(nullptr, code, sentByThisThread, lParam);
}

// The lines go out together when the program is about to sleep: a burst of keys costs one
// write, not one a change, and the last line is out before anything waits for it.
LRESULT FlushWhenIdle(int code, WPARAM wParam, LPARAM lParam) {
    std::fflush(stdout);
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

void InstallMeasurementEcho() {
    const char* setting = std::getenv("VELMORIN_ECHO_CONTROL");
    echoedControl = setting ? std::atoi(setting) : 0;
    if (echoedControl == 0) return;
    SetWindowsHookEx(WH_CALLWNDPROC, EchoChangedText, nullptr, GetCurrentThreadId());
    SetWindowsHookEx(WH_FOREGROUNDIDLE, FlushWhenIdle, nullptr, GetCurrentThreadId());
}
