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

POINT ScreenOrigin() {
    Backend* backend = System().backend.get();
    const paint::Point origin = backend ? backend->ScreenOrigin() : paint::Point{0, 0};
    return {origin.x, origin.y};
}

void SetWaitSource(WaitSource* source) {
    WindowSystem& system = System();
    system.waitSource = source;
    system.watched.clear();
    if (system.backend) system.backend->WatchDescriptors(source ? &system.watched : nullptr);
}

void SetKeyListener(KeyListener* listener) { System().keyListener = listener; }

const char* KeySymbolName(unsigned long symbol) {
    Backend* backend = System().backend.get();
    return backend ? backend->KeySymbolName(symbol) : nullptr;
}

// A desktop without assistive technology is asked again no sooner than this after it said no.
constexpr Milliseconds ASK_AGAIN_AFTER_MS = 5000;

void StartAccessibility() {
    WindowSystem& system = System();
    if (!system.accessibilityDue || system.accessibilityStarter == nullptr || system.backend == nullptr)
        return;
    system.accessibilityDue = false;
    if (!system.backend->WatchDescriptors(nullptr)) {
        system.accessibilityStarter = nullptr;  // never, with this backend
        return;
    }
    system.accessibilityAskedAt = CurrentClock().Now();
    static const AccessibilityHost host = {
        SendMessage,   GetWindow,      ParentOf,      TopLevel,        IsWindow,        GetWindowLong,
        GetWindowRect, ClientToScreen, ScreenOrigin,  GetFocus,        SetWinEventHook, UnhookWinEvent,
        SetWaitSource, SetKeyListener, KeySymbolName, &CurrentClock(),
    };
    if (system.accessibilityStarter(host)) system.accessibilityStarter = nullptr;
}

}  // namespace

void SetAccessibilityStarter(AccessibilityStarter starter) {
    WindowSystem& system = System();
    system.accessibilityStarter = starter;
    system.accessibilityDue = true;
    system.accessibilityAskedAt = 0;
}

void NoteActivationForAccessibility() {
    WindowSystem& system = System();
    if (system.accessibilityStarter &&
        CurrentClock().Now() - system.accessibilityAskedAt >= ASK_AGAIN_AFTER_MS)
        system.accessibilityDue = true;
}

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
