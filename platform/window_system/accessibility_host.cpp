// The table of calls an accessibility bridge makes, its start at the program's first sleep, and
// its descriptors in the wait.
#include "accessibility_host.h"

#include "system_state.h"

namespace {

HWND ParentOf(HWND window) {
    const Window* found = FindWindow(window);
    return found ? found->parent : nullptr;
}

HWND TopLevel(std::size_t index) {
    const auto& topLevels = System().topLevels;
    return index < topLevels.size() ? topLevels[index] : nullptr;
}

void SetWaitSource(WaitSource* source) {
    WindowSystem& system = System();
    system.waitSource = source;
    system.watched.clear();
    if (system.backend) system.backend->WatchDescriptors(source ? &system.watched : nullptr);
}

void StartAccessibility() {
    WindowSystem& system = System();
    if (system.accessibilityStarter == nullptr || system.backend == nullptr) return;
    const AccessibilityStarter start = system.accessibilityStarter;
    system.accessibilityStarter = nullptr;  // once
    if (!system.backend->WatchDescriptors(nullptr)) return;
    static const AccessibilityHost host = {
        SendMessage,   GetWindow, ParentOf,        TopLevel,       IsWindow,      GetWindowLong,
        GetWindowRect, GetFocus,  SetWinEventHook, UnhookWinEvent, SetWaitSource, &CurrentClock(),
    };
    start(host);
}

}  // namespace

void SetAccessibilityStarter(AccessibilityStarter starter) { System().accessibilityStarter = starter; }

void SleepUntilInput(Milliseconds until) {
    WindowSystem& system = System();
    StartAccessibility();
    WaitSource* source = system.waitSource;
    if (source == nullptr) {
        FetchBackendInput(until);
        return;
    }
    system.watched.clear();
    source->Prepare(system.watched, until);
    FetchBackendInput(until);
    if (system.waitSource != source || !source->Dispatch(system.watched)) return;
    // What it did (a click that ended a dialog) may leave nothing queued: a message of nothing
    // lets the loop that waits look at its state again, as a message sent from outside would.
    PostMessage(nullptr, WM_NULL, 0, 0);
}
