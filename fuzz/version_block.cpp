// Version blocks from any bytes: each query answers inside the block, or fails.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "window_system/resources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The block first, then after a 0xFF byte (which a block of UTF-16 keys rarely holds) a query
    // of the input's own.
    const auto* nul = static_cast<const std::uint8_t*>(std::memchr(data, 0xFF, size));
    const std::size_t blockSize = nul ? static_cast<std::size_t>(nul - data) : size;
    const std::string asked =
        nul ? std::string(reinterpret_cast<const char*>(nul + 1), size - blockSize - 1) : "";
    // A block of its own allocation, 4-byte aligned as a loaded resource is.
    std::vector<std::uint32_t> aligned((blockSize + 3) / 4 + 1);
    if (blockSize > 0) std::memcpy(aligned.data(), data, blockSize);
    const auto* block = reinterpret_cast<const BYTE*>(aligned.data());

    for (const char* path : {"\\", "\\VarFileInfo\\Translation", "\\StringFileInfo\\040904B0\\FileVersion",
                             "\\StringFileInfo", asked.c_str()}) {
        void* buffer = nullptr;
        UINT length = 0;
        if (!VerQueryValue(block, static_cast<DWORD>(blockSize), path, &buffer, &length)) continue;
        if (buffer == nullptr) std::abort();
        // The fixed information and the translations point into the block; a string is kept
        // apart, its length counting the NUL (none for a key without a value).
        const auto* at = static_cast<const BYTE*>(buffer);
        const bool inBlock = at >= block && at + length <= block + blockSize;
        const std::size_t text = std::strlen(static_cast<const char*>(buffer));
        if (!inBlock && text + (length > 0) != length) std::abort();
    }
    return 0;
}
