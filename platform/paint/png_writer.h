// Saving pixels as PNG files: screenshots of tests and of the headless backend, and icons.
#pragma once

#include <string>

#include "paint/device.h"
#include "paint/surface.h"

namespace paint {

// An 8-bit RGB PNG of the surface; false when the surface is empty or the file cannot be written.
bool WritePng(const Surface& surface, const std::string& path);
// An 8-bit RGBA PNG of the icon, its alpha kept; false when it is empty or cannot be written.
bool WritePng(const IconImage& icon, const std::string& path);

}  // namespace paint
