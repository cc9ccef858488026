// Finding a backend's module and opening its backend.
#include "test_app/backend_modules.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

#include "window_system/resources.h"

std::unique_ptr<Backend> OpenBackendModule(const char* fileName, std::string& whyNot,
                                           const std::function<void()>& whileConnecting) {
    // Beside the program first, so a build tree runs its own modules and not an installed one's.
    char path[PATH_MAX];
    const std::string program(path, GetModuleFileName(nullptr, path, PATH_MAX));
    const std::string beside =
        program.substr(0, program.rfind('/')) + "/" VELMORIN_MODULES_FROM_PROGRAM "/" + fileName;
    // Lazily for the libraries a module brings (Xlib's), as every client binds them: a start
    // binds only the calls it makes. The module's own references are bound at its load all the
    // same (it is linked to be: cmake/VelmorinModules.cmake), so one of another build is refused
    // here, not ended by the loader at its first call.
    void* module = dlopen(beside.c_str(), RTLD_LAZY | RTLD_LOCAL);
    // A module beside the program that is there but does not load says why; that the installed
    // one is missing too would say nothing of use.
    std::string whyNotBeside;
    if (module == nullptr && access(beside.c_str(), F_OK) == 0) {
        const char* error = dlerror();
        whyNotBeside = error ? error : "";
    }
    if (module == nullptr) {
        const std::string installed = std::string(VELMORIN_MODULES_INSTALLED "/") + fileName;
        module = dlopen(installed.c_str(), RTLD_LAZY | RTLD_LOCAL);
    }
    if (module == nullptr) {
        const char* error = dlerror();
        const std::string why = !whyNotBeside.empty() ? whyNotBeside : error ? error : "";
        whyNot = std::string("cannot load ") + fileName + (why.empty() ? "" : ": " + why);
        return nullptr;
    }
    using Open = Backend* (*)(std::string*, const std::function<void()>*);
    const auto open = reinterpret_cast<Open>(dlsym(module, "VelmorinOpenBackend"));
    if (open == nullptr) {
        whyNot = std::string(fileName) + " has no backend";
        dlclose(module);
        return nullptr;
    }
    // The module stays loaded for the rest of the run: the backend's code and its libraries'
    // handlers (Xlib's, ncurses' exit) live in it.
    return std::unique_ptr<Backend>(open(&whyNot, &whileConnecting));
}
