// Decoding icons as the classic resource format stores them: .ico files and single DIB images.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "paint/device.h"

namespace paint {

// Icons larger than this on either side are refused.
constexpr int MAX_ICON_SIDE = 256;

// One icon image stored as a device-independent bitmap: an info header (40 bytes or a later,
// longer one) whose height counts the colour bits and the mask together, a palette for 1, 4
// and 8 bits per pixel, the colour rows bottom-up padded to 4 bytes, then the 1-bit AND mask
// (1 = transparent). 24 and 32 bits per pixel have no palette; 32 takes its alpha from the
// image when any pixel has one, else from the mask. False, with image untouched, on anything
// malformed or cut short.
bool DecodeIconDib(std::span<const std::uint8_t> data, IconImage& image);

// Every image of a whole .ico file (its directory, then each entry's DIB), in directory
// order; entries that do not decode are left out, and a malformed directory gives none.
std::vector<IconImage> DecodeIcoFile(std::span<const std::uint8_t> data);

// The image at width x height: each new pixel is the mean of the old ones it covers, weighted by
// how much of each it covers, in premultiplied alpha so clear pixels lend no colour to the edge.
// An exact multiple repeats pixels. Empty when a side, old or new, is outside 1..MAX_ICON_SIDE.
IconImage ScaleIcon(const IconImage& image, int width, int height);

}  // namespace paint
