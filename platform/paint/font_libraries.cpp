// Opening FreeType and fontconfig and finding their calls by name.
#include "paint/font_libraries.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace paint {

namespace {

// Opens the two font libraries at run time and fills one table of function pointers for each. An
// accessor's first call runs Open and then Find for each call in its list; later calls return the
// same table. A failure in either ends the program through Missing, so a caller never gets a table
// with a null entry. The two functions that name a library's file go through the accessors, and so
// open it too.
[[noreturn]] void Missing(const char* library) {
    const char* why = dlerror();
    std::fprintf(stderr, "velmorin: %s: %s\n", library, why ? why : "not found");
    std::_Exit(EXIT_FAILURE);  // from any thread, with nothing of the fonts' half done
}

template <class Function>
void Find(void* library, const char* libraryName, Function& function, const std::string& name) {
    function = reinterpret_cast<Function>(dlsym(library, name.c_str()));
    if (function == nullptr) Missing(libraryName);
}

void* Open(const char* libraryName) {
    void* library = dlopen(libraryName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) Missing(libraryName);
    return library;
}

}  // namespace

// Each library's accessor: opened once, every call of its list found by its prefixed name.
#define PAINT_FIND(name) Find(library, libraryName, found.name, std::string(prefix) + #name);
// The static is set up once even when threads race to the first call. PAINT_FIND relies on the
// names library, libraryName, prefix and found declared here. With the prefix FT_, Open_Face is
// looked up as FT_Open_Face.
#define PAINT_OPENED(Calls, accessor, libraryFile, libraryPrefix, LIST) \
    const Calls& accessor() {                                           \
        static const Calls calls = [] {                                 \
            constexpr const char* libraryName = libraryFile;            \
            constexpr const char* prefix = libraryPrefix;               \
            void* library = Open(libraryName);                          \
            Calls found{};                                              \
            LIST(PAINT_FIND)                                            \
            return found;                                               \
        }();                                                            \
        return calls;                                                   \
    }

PAINT_OPENED(FreeTypeCalls, FreeType, "libfreetype.so.6", "FT_", PAINT_FREETYPE_CALLS)
PAINT_OPENED(FontconfigCalls, Fontconfig, "libfontconfig.so.1", "Fc", PAINT_FONTCONFIG_CALLS)
#undef PAINT_OPENED
#undef PAINT_FIND

namespace {

// Asks the loader which mapped object holds the function's address; the function itself is not
// called.
std::string FileOf(void* function) {
    Dl_info found{};
    if (dladdr(function, &found) == 0 || found.dli_fname == nullptr) return {};
    return found.dli_fname;
}

}  // namespace

std::string FontconfigFile() { return FileOf(reinterpret_cast<void*>(Fontconfig().GetVersion)); }
std::string FreeTypeFile() { return FileOf(reinterpret_cast<void*>(FreeType().Init_FreeType)); }

}  // namespace paint
