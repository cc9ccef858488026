// The resource compiler on any script: a compiled resource or one rc::Error, never another
// exception, a crash or a read without end; a compiled dialog decodes again.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "resources/tools/script_compiler.h"
#include "window_system/dialog_template.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string script(reinterpret_cast<const char*>(data), size);
    try {
        // Includes and icons are looked for beside a script in a folder that holds none.
        const auto resources = rc::Compiler({}, std::nullopt).CompileText(script, "/nonexistent/fuzz.rc");
        for (const rc::Resource& resource : resources) {
            if (resource.type != rc::RT_DIALOG) continue;
            DialogTemplate decoded;
            if (!DecodeDialogTemplate({resource.bytes.data(), resource.bytes.size()}, decoded)) std::abort();
        }
    } catch (const rc::Error&) {
    }
    return 0;
}
