// Font files read through FreeType streams of pread calls, a descriptor per file, small reads
// served from a few blocks per stream.
#include "paint/font_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>

namespace paint {

namespace {

void CloseNothing(FT_Stream) {}  // the descriptor is the FontFile's, closed after its last face

}  // namespace

std::shared_ptr<const FontFile> FontFile::Open(const std::string& path) {
    // Faces open from the font thread too.
    static std::mutex lock;
    static std::map<std::string, std::weak_ptr<const FontFile>> open;
    const std::lock_guard<std::mutex> held(lock);
    std::erase_if(open, [](const auto& entry) { return entry.second.expired(); });
    if (auto known = open[path].lock()) return known;
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) return nullptr;
    struct stat about {};
    if (fstat(descriptor, &about) != 0 || !S_ISREG(about.st_mode)) {
        close(descriptor);
        return nullptr;
    }
    std::shared_ptr<const FontFile> file(new FontFile(descriptor, static_cast<unsigned long>(about.st_size)));
    open[path] = file;
    return file;
}

unsigned long FontFile::ReadAt(unsigned long offset, unsigned char* buffer, unsigned long count) const {
    unsigned long done = 0;
    while (done < count) {
        const ssize_t got =
            pread(descriptor_, buffer + done, count - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<unsigned long>(got);
    }
    return done;
}

FontFile::~FontFile() { close(descriptor_); }

FontStream::FontStream(std::shared_ptr<const FontFile> file) : file_(std::move(file)) {
    stream_.size = file_->Size();
    stream_.descriptor.pointer = this;
    stream_.read = Read;
    stream_.close = CloseNothing;
}

// A seek when count is 0 (0: done); else the bytes read at offset, as many as there are.
unsigned long FontStream::Read(FT_Stream stream, unsigned long offset, unsigned char* buffer,
                               unsigned long count) {
    if (count == 0) return offset <= stream->size ? 0 : 1;
    auto* self = static_cast<FontStream*>(stream->descriptor.pointer);
    if (count > SMALL_READ) return self->file_->ReadAt(offset, buffer, count);
    return self->ReadSmall(offset, buffer, count);
}

unsigned long FontStream::ReadSmall(unsigned long offset, unsigned char* buffer, unsigned long count) {
    unsigned long done = 0;
    while (done < count) {
        const unsigned long at = offset + done;
        const Block& block = BlockAt(at - at % BLOCK_SIZE);
        if (at >= block.start + block.length) break;  // the file ends (or reads no more) here
        const unsigned long piece = std::min(count - done, block.start + block.length - at);
        std::memcpy(buffer + done, block.bytes + (at - block.start), piece);
        done += piece;
    }
    return done;
}

// The block of the file from start, read now unless held; the one used longest ago makes room.
const FontStream::Block& FontStream::BlockAt(unsigned long start) {
    if (!blocks_) blocks_ = std::make_unique<Block[]>(BLOCKS);
    Block* oldest = &blocks_[0];
    for (unsigned long i = 0; i < BLOCKS; ++i) {
        Block& block = blocks_[i];
        if (block.length != 0 && block.start == start) {
            block.lastUse = ++uses_;
            return block;
        }
        if (block.lastUse < oldest->lastUse) oldest = &block;
    }
    oldest->start = start;
    oldest->length = start < file_->Size() ? file_->ReadAt(start, oldest->bytes, BLOCK_SIZE) : 0;
    oldest->lastUse = ++uses_;
    return *oldest;
}

}  // namespace paint
