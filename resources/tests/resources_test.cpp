// The program's compiled resources through the window system's look-ups: the table, the icon group, the
// version block.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "resources/resource.h"
#include "window_system/resources.h"
#include "window_system/win_messages.h"

namespace {

constexpr WORD ENGLISH_US = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

DWORD DwordAt(std::span<const BYTE> bytes, std::size_t offset) {
    DWORD value = 0;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}
WORD WordAt(std::span<const BYTE> bytes, std::size_t offset) {
    return static_cast<WORD>(bytes[offset] | (bytes[offset + 1] << 8));
}

TEST(ResourceLookup, EveryResourceInEnglishThroughTheHandles) {
    struct Case {
        LPCSTR type;
        UINT id;
    };
    const Case cases[] = {{RT_ICON, 1},
                          {RT_ICON, 2},
                          {RT_GROUP_ICON, IDR_APP_ICON},
                          {RT_DIALOG, IDD_SPIN_TEST},
                          {RT_VERSION, VS_VERSION_INFO}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const HRSRC found = FindResource(nullptr, MAKEINTRESOURCE(c.id), c.type);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(FindResourceEx(nullptr, c.type, MAKEINTRESOURCE(c.id), ENGLISH_US), found);
        EXPECT_EQ(FindResourceEx(nullptr, c.type, MAKEINTRESOURCE(c.id), MAKELANGID(0x07, 0x01)), nullptr);
        const std::span<const BYTE> bytes = ResourceBytes(c.type, c.id);
        EXPECT_EQ(LockResource(LoadResource(nullptr, found)), bytes.data());
        EXPECT_EQ(SizeofResource(nullptr, found), bytes.size());
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(bytes.data()) % 4, 0u);
    }
}

TEST(ResourceLookup, NamesByNumberAndMisses) {
    EXPECT_EQ(FindResource(nullptr, "#102", "#5"),
              FindResource(nullptr, MAKEINTRESOURCE(IDD_SPIN_TEST), RT_DIALOG));
    for (LPCSTR name : {"#", "#1x", "#999999", "IDD_SPIN_TEST", static_cast<const char*>(nullptr)})
        EXPECT_EQ(FindResource(nullptr, name, RT_DIALOG), nullptr) << (name ? name : "null");
    EXPECT_EQ(FindResource(nullptr, MAKEINTRESOURCE(IDD_SPIN_TEST), RT_ICON), nullptr);
    EXPECT_EQ(FindResource(nullptr, MAKEINTRESOURCE(103), RT_DIALOG), nullptr);
    EXPECT_TRUE(ResourceBytes(RT_DIALOG, 0x10000 + IDD_SPIN_TEST).empty());
    EXPECT_EQ(LockResource(LoadResource(nullptr, nullptr)), nullptr);
    EXPECT_EQ(SizeofResource(nullptr, nullptr), 0u);
}

// The images of an .ico file, as its directory places them.
std::vector<std::vector<BYTE>> IcoFileImages() {
    std::ifstream in(VELMORIN_ICON_FILE, std::ios::binary);
    const std::vector<BYTE> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::vector<BYTE>> images;
    for (WORD i = 0; file.size() >= 6 && i < WordAt(file, 4); ++i) {
        const DWORD size = DwordAt(file, 6 + 16 * i + 8), offset = DwordAt(file, 6 + 16 * i + 12);
        images.emplace_back(file.begin() + offset, file.begin() + offset + size);
    }
    return images;
}

// Where the program finds its modules from: its own file, cut to fit a short buffer as the
// platform cuts it.
TEST(ModuleFileName, TheProgramsPathWholeOrCut) {
    char program[4096];
    const ssize_t length = readlink("/proc/self/exe", program, sizeof program);
    ASSERT_GT(length, 4);
    const std::string expected(program, static_cast<std::size_t>(length));

    char path[4096];
    EXPECT_EQ(GetModuleFileName(nullptr, path, sizeof path), expected.size());
    EXPECT_EQ(path, expected);
    EXPECT_EQ(GetModuleFileName(GetModuleHandle(nullptr), path, sizeof path), expected.size());

    char shortBuffer[5];
    EXPECT_EQ(GetModuleFileName(nullptr, shortBuffer, sizeof shortBuffer), sizeof shortBuffer);
    EXPECT_EQ(std::string(shortBuffer), expected.substr(0, 4));

    char other;
    EXPECT_EQ(GetModuleFileName(reinterpret_cast<HINSTANCE>(&other), path, sizeof path), 0u);
    EXPECT_EQ(GetModuleFileName(nullptr, path, 0), 0u);
}

TEST(AppIcon, TwoSixteenColourImagesAsTheFileHoldsThem) {
    const std::span<const BYTE> group = ResourceBytes(RT_GROUP_ICON, IDR_APP_ICON);
    ASSERT_EQ(group.size(), 6u + 2 * 14);
    EXPECT_EQ(WordAt(group, 0), 0);
    EXPECT_EQ(WordAt(group, 2), 1);  // icons, not cursors
    EXPECT_EQ(WordAt(group, 4), 2);

    const std::vector<std::vector<BYTE>> file = IcoFileImages();
    const std::vector<std::span<const BYTE>> images = IconGroupImages(IDR_APP_ICON);
    ASSERT_EQ(images.size(), 2u);
    ASSERT_EQ(file.size(), 2u);
    const int sizes[] = {32, 16};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(sizes[i]);
        const std::size_t entry = 6 + 14 * i;
        EXPECT_EQ(group[entry], sizes[i]);       // width
        EXPECT_EQ(group[entry + 1], sizes[i]);   // height
        EXPECT_EQ(group[entry + 2], 16);         // colours
        EXPECT_EQ(WordAt(group, entry + 4), 1);  // planes
        EXPECT_EQ(WordAt(group, entry + 6), 4);  // bits per pixel
        EXPECT_EQ(DwordAt(group, entry + 8), images[i].size());
        EXPECT_EQ(ResourceBytes(RT_ICON, WordAt(group, entry + 12)).data(), images[i].data());

        // BITMAPINFOHEADER: the height counts the colour bits and the mask.
        const std::span<const BYTE> dib = images[i];
        EXPECT_TRUE(std::equal(dib.begin(), dib.end(), file[i].begin(), file[i].end()));
        EXPECT_EQ(DwordAt(dib, 0), 40u);
        EXPECT_EQ(DwordAt(dib, 4), static_cast<DWORD>(sizes[i]));
        EXPECT_EQ(DwordAt(dib, 8), static_cast<DWORD>(2 * sizes[i]));
        EXPECT_EQ(WordAt(dib, 12), 1);
        EXPECT_EQ(WordAt(dib, 14), 4);
        const std::size_t colourRow = (sizes[i] * 4 + 31) / 32 * 4, maskRow = (sizes[i] + 31) / 32 * 4;
        EXPECT_EQ(dib.size(), 40 + 16 * 4 + sizes[i] * (colourRow + maskRow));
    }
}

TEST(AppIcon, ImageForEachSize) {
    const std::vector<std::span<const BYTE>> images = IconGroupImages(IDR_APP_ICON);
    ASSERT_EQ(images.size(), 2u);
    struct Case {
        int size;
        std::size_t image;
    };
    const Case cases[] = {{32, 0}, {16, 1}, {24, 0}, {8, 1}, {48, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(IconGroupImage(IDR_APP_ICON, c.size, c.size).data(), images[c.image].data()) << c.size;
    EXPECT_TRUE(IconGroupImages(IDD_SPIN_TEST).empty());
    EXPECT_TRUE(IconGroupImage(IDD_SPIN_TEST, 32, 32).empty());
}

std::span<const BYTE> VersionBlock() { return ResourceBytes(RT_VERSION, VS_VERSION_INFO); }

TEST(VersionBlock, FixedPart) {
    const std::span<const BYTE> block = VersionBlock();
    ASSERT_GE(block.size(), 92u);
    EXPECT_EQ(WordAt(block, 0), block.size());        // wLength
    EXPECT_EQ(WordAt(block, 2), 52);                  // wValueLength: sizeof(VS_FIXEDFILEINFO)
    EXPECT_EQ(DwordAt(block, 40), VS_FFI_SIGNATURE);  // after the header and "VS_VERSION_INFO"

    void* buffer = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValue(block.data(), "\\", &buffer, &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(buffer, block.data() + 40);
    const auto& fixed = *static_cast<const VS_FIXEDFILEINFO*>(buffer);
    EXPECT_EQ(fixed.dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed.dwStrucVersion, 0x00010000u);
    EXPECT_EQ(fixed.dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(fixed.dwFileVersionLS, 0x00000001u);
    EXPECT_EQ(fixed.dwProductVersionMS, 0x00010000u);
    EXPECT_EQ(fixed.dwProductVersionLS, 0x00000001u);
    EXPECT_EQ(fixed.dwFileFlagsMask, 0x3Fu);
    EXPECT_EQ(fixed.dwFileFlags, 0u);
    EXPECT_EQ(fixed.dwFileOS, VOS__WINDOWS32);
    EXPECT_EQ(fixed.dwFileType, VFT_APP);
    EXPECT_EQ(fixed.dwFileSubtype, 0u);
    EXPECT_EQ(fixed.dwFileDateMS, 0u);
    EXPECT_EQ(fixed.dwFileDateLS, 0u);
}

TEST(VersionBlock, StringsInOrderAndTranslation) {
    struct Entry {
        const char* key;
        const char* value;
    };
    const Entry entries[] = {
        {"CompanyName", ""},
        {"FileDescription", "Velmorin MFC Application"},
        {"FileVersion", "1, 0, 0, 1"},
        {"InternalName", "Velmorin"},
        {"LegalTrademarks", ""},
        {"OriginalFilename", "Velmorin.EXE"},
        {"ProductName", "Velmorin Application"},
        {"ProductVersion", "1, 0, 0, 1"},
    };
    const std::span<const BYTE> block = VersionBlock();
    std::ptrdiff_t previous = -1;
    for (const Entry& entry : entries) {
        SCOPED_TRACE(entry.key);
        void* buffer = nullptr;
        UINT length = 0;
        ASSERT_TRUE(VerQueryValue(block.data(),
                                  (std::string("\\StringFileInfo\\040904B0\\") + entry.key).c_str(), &buffer,
                                  &length));
        EXPECT_STREQ(static_cast<const char*>(buffer), entry.value);
        EXPECT_EQ(length, std::strlen(entry.value) + 1);
        // The keys, as UTF-16, appear in the block in the order of the list.
        std::vector<BYTE> key;
        for (const char* c = entry.key; *c; ++c) key.insert(key.end(), {static_cast<BYTE>(*c), 0});
        const auto at = std::search(block.begin(), block.end(), key.begin(), key.end()) - block.begin();
        EXPECT_GT(at, previous);
        previous = at;
    }
    void* buffer = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValue(block.data(), "\\VarFileInfo\\Translation", &buffer, &length));
    ASSERT_EQ(length, 4u);
    EXPECT_EQ(WordAt({static_cast<const BYTE*>(buffer), 4}, 0), 0x0409);
    EXPECT_EQ(WordAt({static_cast<const BYTE*>(buffer), 4}, 2), 0x04B0);
}

TEST(VersionBlock, KeysIgnoreCaseAndMissesFail) {
    const std::span<const BYTE> block = VersionBlock();
    void* buffer = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValue(block.data(), "\\stringfileinfo\\040904b0\\productname", &buffer, &length));
    EXPECT_STREQ(static_cast<const char*>(buffer), "Velmorin Application");
    for (LPCSTR path : {"\\StringFileInfo\\040704B0\\ProductName", "\\StringFileInfo\\040904B0\\Product",
                        "\\VarFileInfo\\Translation\\More", "\\Nothing"})
        EXPECT_FALSE(VerQueryValue(block.data(), path, &buffer, &length)) << path;
}

TEST(VersionBlock, RejectsEveryTruncation) {
    const std::vector<BYTE> block(VersionBlock().begin(), VersionBlock().end());
    void* buffer = nullptr;
    UINT length = 0;
    for (DWORD size = 0; size < block.size(); ++size) {
        EXPECT_FALSE(VerQueryValue(block.data(), size, "\\", &buffer, &length)) << size;
        EXPECT_FALSE(
            VerQueryValue(block.data(), size, "\\StringFileInfo\\040904B0\\ProductVersion", &buffer, &length))
            << size;
    }
}

// Changed bytes, including lengths that point anywhere, are read within the block or refused.
TEST(VersionBlock, SurvivesChangedBytes) {
    const std::vector<BYTE> real(VersionBlock().begin(), VersionBlock().end());
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        std::vector<BYTE> block = real;
        for (int flips = 1 + random() % 4; flips > 0; --flips)
            block[random() % block.size()] = static_cast<BYTE>(random());
        for (LPCSTR path :
             {"\\", "\\VarFileInfo\\Translation", "\\StringFileInfo\\040904B0\\ProductVersion"}) {
            void* buffer = nullptr;
            UINT length = 0;
            if (VerQueryValue(block.data(), static_cast<DWORD>(block.size()), path, &buffer, &length) &&
                length > 0) {
                const auto* first = static_cast<const BYTE*>(buffer);
                const bool inBlock = first >= block.data() && first + length <= block.data() + block.size();
                EXPECT_TRUE(inBlock || std::strlen(static_cast<const char*>(buffer)) + 1 == length);
            }
        }
    }
}

}  // namespace
