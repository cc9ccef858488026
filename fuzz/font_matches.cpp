// The remembered font matches from any bytes: a file read whole writes back as the same text,
// which reads again as itself.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "paint/font_match_memory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    paint::FontMatchMemory memory;
    if (!memory.Parse({reinterpret_cast<const char*>(data), size})) return 0;
    const std::string written = memory.Text();
    paint::FontMatchMemory again;
    if (!again.Parse(written) || again.Text() != written) std::abort();
    return 0;
}
