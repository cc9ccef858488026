// Which shared libraries a running program has mapped, for the tests of the built program that
// hold each of its paths to the libraries it needs.
#pragma once

#include <fstream>
#include <string>
#include <string_view>

// Whether process maps a file whose name begins with library ("libX11" finds libX11.so.6).
inline bool MapsLibrary(int process, std::string_view library) {
    std::ifstream maps("/proc/" + std::to_string(process) + "/maps");
    for (std::string line; std::getline(maps, line);) {
        const std::size_t slash = line.rfind('/');
        if (slash != std::string::npos && std::string_view(line).substr(slash + 1).starts_with(library))
            return true;
    }
    return false;
}
