// Starting assistive technology's bridge (AT-SPI): only when the desktop says assistive
// technology is on, and then from a module of its own, so a program without it loads nothing.
#pragma once

#include "window_system/accessibility_host.h"

// Asks the session bus whether assistive technology is on (org.a11y.Status: IsEnabled or
// ScreenReaderEnabled); if it is, loads the bridge's module and starts it. Silent when either
// fails: the program goes on without. For SetAccessibilityStarter: false while assistive
// technology is off (ask again later), true once started or when it never can be.
bool StartAtSpiBridge(const AccessibilityHost& host);

// Whether the desktop's accessibility bus says assistive technology is on; false without a
// session bus, or with NO_AT_BRIDGE=1.
bool AssistiveTechnologyIsOn();
