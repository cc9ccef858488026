// Font files read through FreeType streams of pread calls, a descriptor per file.
#include "paint/font_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>

namespace paint {

namespace {

// A seek when count is 0 (0: done); else the bytes read at offset, as many as there are.
unsigned long ReadAt(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
    if (count == 0) return offset <= stream->size ? 0 : 1;
    const int descriptor = static_cast<int>(stream->descriptor.value);
    unsigned long done = 0;
    while (done < count) {
        const ssize_t got = pread(descriptor, buffer + done, count - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<unsigned long>(got);
    }
    return done;
}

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

FT_StreamRec FontFile::Stream() const {
    FT_StreamRec stream{};
    stream.size = size_;
    stream.descriptor.value = descriptor_;
    stream.read = ReadAt;
    stream.close = CloseNothing;
    return stream;
}

FontFile::~FontFile() { close(descriptor_); }

}  // namespace paint
