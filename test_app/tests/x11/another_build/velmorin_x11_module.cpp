// A window backend's module as another build would make it: its entry calls a function that
// this build's program does not offer.
#include <functional>
#include <string>

class Backend;

Backend* OpenBackendOfAnotherBuild(std::string& whyNot);

extern "C" __attribute__((visibility("default"))) Backend* VelmorinOpenBackend(std::string* whyNot,
                                                                               const std::function<void()>*) {
    return OpenBackendOfAnotherBuild(*whyNot);
}
