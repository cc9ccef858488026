// The remembered font matches from any bytes: a file read whole writes back as the same text,
// which reads again as itself.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "paint/font_match_memory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<paint::RememberedMatches> read =
        paint::RememberedMatches::FromFileText({reinterpret_cast<const char*>(data), size});
    if (!read) return 0;
    const std::string written = read->FileText();
    const std::optional<paint::RememberedMatches> again = paint::RememberedMatches::FromFileText(written);
    if (!again || again->FileText() != written) std::abort();
    return 0;
}
