// A font's file, read where FreeType asks rather than mapped: a mapping keeps resident in the
// program every page FreeType touched and the pages around each, most of the file, where reading
// keeps only the tables FreeType loads (the glyphs are read as they are drawn).
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <string>

namespace paint {

// One descriptor for a file, however many faces read it: a program may hold fonts at many sizes
// of one face, and a descriptor each would run the process out of them.
class FontFile {
public:
    // The file at path, shared with the faces that already read it; null unless it is a regular
    // file that opens (a FIFO never blocks the opening).
    static std::shared_ptr<const FontFile> Open(const std::string& path);
    // A stream over the file for one face, which keeps its own position in it; the face must not
    // outlive this file.
    FT_StreamRec Stream() const;

    ~FontFile();
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;

private:
    FontFile(int descriptor, unsigned long size) : descriptor_(descriptor), size_(size) {}

    int descriptor_;
    unsigned long size_;
};

}  // namespace paint
