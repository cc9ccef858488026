// The program's entry: picks the backend a person can see, then hands over to the framework.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "framework/win_app.h"
#include "window_system/desktop.h"

#if VELMORIN_HAVE_X11
#include "backends/x11/x11_backend.h"
#endif

static std::unique_ptr<Backend> ChooseBackend(std::string& whyNot) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        whyNot = "no display: DISPLAY is not set, and this build has no terminal backend";
        return nullptr;
    }
#if VELMORIN_HAVE_X11
    return OpenX11Backend(whyNot);
#else
    whyNot = "this build has no window backend";
    return nullptr;
#endif
}

int main() {
    std::string whyNot;
    std::unique_ptr<Backend> backend = ChooseBackend(whyNot);
    if (!backend) {
        std::fprintf(stderr, "velmorin: %s\n", whyNot.c_str());
        return 1;
    }
    InstallBackend(std::move(backend));
    const int status = AfxWinMain();
    InstallBackend(nullptr);
    return status;
}
