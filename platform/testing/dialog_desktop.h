// The test driver of a person at a dialog on whichever window system the build has: ours on the
// in-memory backend, or the platform's own (under Wine in the tests). Both take the same calls.
#pragma once

#ifdef _WIN32
#include "testing/windows_desktop.h"
using DialogDesktop = WindowsDesktop;
#else
#include "testing/headless_desktop.h"
using DialogDesktop = HeadlessDesktop;
#endif
