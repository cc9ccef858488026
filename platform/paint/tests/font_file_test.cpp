// A font file's stream: what FreeType reads through it is the file's bytes, however the reads
// fall on the blocks it keeps.
#include "paint/font_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace paint {
namespace {

class FontStreamTest : public ::testing::Test {
protected:
    // A file whose every byte tells where it is, ending within a block.
    void SetUp() override {
        char name[] = "/tmp/velmorin-font-file-XXXXXX";
        const int descriptor = mkstemp(name);
        ASSERT_GE(descriptor, 0);
        close(descriptor);
        path_ = name;
        bytes_.resize(FontStream::BLOCK_SIZE * (FontStream::BLOCKS + 2) + 123);
        for (size_t i = 0; i < bytes_.size(); ++i) bytes_[i] = static_cast<unsigned char>(i * 7 + i / 251);
        std::ofstream(path_, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes_.data()), bytes_.size());
        file_ = FontFile::Open(path_);
        ASSERT_TRUE(file_);
    }
    void TearDown() override { unlink(path_.c_str()); }

    // What the stream reads at offset against what the file holds there.
    void ExpectRead(FontStream& stream, unsigned long offset, unsigned long count) {
        std::vector<unsigned char> got(count + 1, 0xEE);
        const unsigned long read = stream.Get()->read(stream.Get(), offset, got.data(), count);
        const unsigned long there =
            offset < bytes_.size() ? std::min<unsigned long>(count, bytes_.size() - offset) : 0;
        ASSERT_EQ(read, there) << "at " << offset << ", " << count;
        for (unsigned long i = 0; i < there; ++i)
            ASSERT_EQ(got[i], bytes_[offset + i]) << "at " << offset << " + " << i << " of " << count;
        EXPECT_EQ(got[there], 0xEE) << "written past what was read, at " << offset << ", " << count;
    }

    std::string path_;
    std::vector<unsigned char> bytes_;
    std::shared_ptr<const FontFile> file_;
};

TEST_F(FontStreamTest, ReadsTheFilesBytesAtBoundariesAndItsEnd) {
    FontStream stream(file_);
    const unsigned long block = FontStream::BLOCK_SIZE, end = bytes_.size();
    const struct {
        unsigned long offset, count;
    } cases[] = {
        {0, 2},
        {0, 4},
        {block - 1, 2},
        {block - 2, 2},
        {block, 2},
        {2 * block - 100, 256},
        {end - 2, 2},
        {end - 1, 4},
        {end, 2},
        {end + 5000, 2},
        {end - 100, 300},
        {10, block * 3},
        {3, FontStream::SMALL_READ},
        {3, FontStream::SMALL_READ + 1},
    };
    for (const auto& c : cases) ExpectRead(stream, c.offset, c.count);
    // A seek inside the file, and to its very end, succeeds; past it fails.
    EXPECT_EQ(stream.Get()->read(stream.Get(), end, nullptr, 0), 0u);
    EXPECT_NE(stream.Get()->read(stream.Get(), end + 1, nullptr, 0), 0u);
}

// More blocks touched than it keeps, in FreeType's pattern of small reads near earlier ones and
// a large one now and then: every read still returns the file's bytes.
TEST_F(FontStreamTest, ReadsTheFilesBytesWhateverBlocksItHolds) {
    FontStream stream(file_);
    std::mt19937 random(26);
    unsigned long offset = 0;
    for (int i = 0; i < 4000; ++i) {
        const unsigned long jump =
            random() % 8 == 0 ? random() % (bytes_.size() + 64) : offset + random() % 64;
        offset = jump % (bytes_.size() + 16);
        const unsigned long count = random() % 16 == 0 ? random() % 3000 : 1 + random() % 12;
        ExpectRead(stream, offset, count);
        if (HasFatalFailure()) return;
    }
}

}  // namespace
}  // namespace paint
