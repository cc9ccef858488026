// Icons: a handle names the images of one icon group, decoded once.
#pragma once

#include <vector>

#include "paint/device.h"
#include "win_types.h"

HICON CreateIconFromImages(std::vector<paint::IconImage> images);
const std::vector<paint::IconImage>* IconImages(HICON icon);  // null for no icon
// The image of the icon nearest the size (of two as near, the larger); null for no icon.
const paint::IconImage* IconImageForSize(HICON icon, int size);
