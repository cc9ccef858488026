// The resource compiler on any script: a compiled resource or one rc::Error, never another
// exception, a crash or a read without end; a compiled dialog decodes again. The script stands
// in RESOURCE_SCRIPT_FOLDER, which holds a small icon and headers, one including another, so
// ICON and #include read real files.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "resources/tools/script_compiler.h"
#include "window_system/dialog_template.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string script(reinterpret_cast<const char*>(data), size);
    try {
        const auto resources =
            rc::Compiler({}, std::nullopt).CompileText(script, RESOURCE_SCRIPT_FOLDER "/fuzz.rc");
        for (const rc::Resource& resource : resources) {
            if (resource.type != rc::RT_DIALOG) continue;
            DialogTemplate decoded;
            if (!DecodeDialogTemplate({resource.bytes.data(), resource.bytes.size()}, decoded)) std::abort();
        }
    } catch (const rc::Error& error) {
        // Set for an input that must compile, to show that the folder's files are reached.
        if (std::getenv("VELMORIN_FUZZ_MUST_COMPILE") != nullptr) {
            std::fprintf(stderr, "%s\n", error.what());
            std::abort();
        }
    }
    return 0;
}
