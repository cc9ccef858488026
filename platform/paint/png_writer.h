// Saving a surface as a PNG file: screenshots of tests and of the headless backend.
#pragma once

#include <string>

#include "paint/surface.h"

namespace paint {

// An 8-bit RGB PNG of the surface; false when the surface is empty or the file cannot be written.
bool WritePng(const Surface& surface, const std::string& path);

}  // namespace paint
