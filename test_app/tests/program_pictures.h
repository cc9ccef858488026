// What the tests of the built program in a real window share, whichever window system shows it:
// the program under test, pictures compared with the headless twin's in either phase of the
// caret's blinking, the wait for what the dialog echoed as it opened, and the one for its end.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "backends/x11/tests/x_test_server.h"
#include "paint/surface.h"
#include "testing/headless_desktop.h"

namespace program_test {

// The program under test: the one built beside the tests (VELMORIN_PROGRAM, the target's
// definition), or another copy of it (an installed one) named by that environment variable.
inline std::string Program() {
    const char* other = std::getenv("VELMORIN_PROGRAM");
    return other != nullptr && *other != '\0' ? other : VELMORIN_PROGRAM;
}

inline bool SamePixels(const paint::Surface& a, const paint::Surface& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() &&
           std::equal(a.Data(), a.Data() + a.Width() * a.Height(), b.Data());
}

// Whether look() comes to show the twin's picture(), as it is now or a caret's blink later
// (the twin's clock moves on by one); seen and expected hold the last look and the first phase.
inline bool ShowsTwin(HeadlessDesktop& twin, const std::function<paint::Surface()>& picture,
                      const std::function<paint::Surface()>& look, paint::Surface& seen,
                      paint::Surface& expected) {
    expected = picture();
    twin.Advance(GetCaretBlinkTime());
    const paint::Surface caretOff = picture();
    return x11_test::Eventually([&] {
        seen = look();
        return SamePixels(seen, expected) || SamePixels(seen, caretOff);
    });
}

// What the dialog echoed while it opened goes out in one write when the program first sleeps:
// the lines of the first output that arrives, which later texts come after; false when none came.
inline bool AwaitOpeningEcho(x11_test::Child& program, std::size_t& lines) {
    if (!x11_test::Eventually([&] {
            int exitCode = 0;
            program.Poll(exitCode);
            return !program.Output().empty();
        }))
        return false;
    lines = static_cast<std::size_t>(std::count(program.Output().begin(), program.Output().end(), '\n'));
    return true;
}

// The program's end: its status, within PATIENCE; -1 when it goes on.
inline int Ended(x11_test::Child& program) {
    int status = -1;
    if (!x11_test::Eventually([&] { return program.Poll(status); })) return -1;
    return status;
}

}  // namespace program_test
