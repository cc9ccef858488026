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

    unsigned long Size() const { return size_; }
    // The bytes at offset, as many of count as there are; returns how many were read.
    unsigned long ReadAt(unsigned long offset, unsigned char* buffer, unsigned long count) const;

    ~FontFile();
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;

private:
    FontFile(int descriptor, unsigned long size) : descriptor_(descriptor), size_(size) {}

    int descriptor_;
    unsigned long size_;
};

// A stream over a file for one face, which keeps its own position in it. FreeType reads a face's
// tables field by field, hundreds of reads of two bytes at its opening: small reads are served
// from a few blocks of the file kept here, a read each block, not a system call each field.
class FontStream {
public:
    explicit FontStream(std::shared_ptr<const FontFile> file);
    FT_Stream Get() { return &stream_; }

    FontStream(const FontStream&) = delete;
    FontStream& operator=(const FontStream&) = delete;

    // Reads of at most this many bytes go through the blocks; larger ones (a glyph, a table
    // FreeType keeps) are read straight into FreeType's buffer.
    static constexpr unsigned long SMALL_READ = 256;
    static constexpr unsigned long BLOCK_SIZE = 2048, BLOCKS = 4;

private:
    struct Block {
        unsigned long start = 0, length = 0;  // length 0: holds nothing
        unsigned long lastUse = 0;
        unsigned char bytes[BLOCK_SIZE];
    };

    static unsigned long Read(FT_Stream stream, unsigned long offset, unsigned char* buffer,
                              unsigned long count);
    unsigned long ReadSmall(unsigned long offset, unsigned char* buffer, unsigned long count);
    const Block& BlockAt(unsigned long start);

    std::shared_ptr<const FontFile> file_;  // outlives the face, which reads it through stream_
    FT_StreamRec stream_{};
    std::unique_ptr<Block[]> blocks_;  // made at the first small read
    unsigned long uses_ = 0;
};

}  // namespace paint
