// The platform's resource compiler (mingw-w64's windres) and ours read the same script: what each
// makes of it, compared field by field. windres's output is a .res file: a list of resources, each
// a header (sizes, type, name, memory flags, language) and its bytes; ours is the compiled table.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "window_system/dialog_template.h"
#include "window_system/resources.h"

namespace {

struct WindresResource {
    WORD type = 0, id = 0, language = 0;
    std::vector<BYTE> bytes;
};

// The .res file's resources with numeric types and names (all that the script has).
std::vector<WindresResource> ReadResFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<BYTE> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<WindresResource> resources;
    ResourceReader reader(file);
    while (reader.Ok() && reader.Remaining() >= 32) {
        const DWORD dataSize = reader.Dword();
        const DWORD headerSize = reader.Dword();
        const std::size_t headerStart = reader.Offset() - 8;
        WindresResource resource;
        const bool numericType = reader.Word() == 0xFFFF;
        resource.type = reader.Word();
        const bool numericName = reader.Word() == 0xFFFF;
        resource.id = reader.Word();
        reader.Dword();  // the data's version
        reader.Word();   // memory flags, which the platform no longer reads
        resource.language = reader.Word();
        reader.Bytes(headerSize - (reader.Offset() - headerStart));  // version, characteristics
        const std::span<const BYTE> data = reader.Bytes(dataSize);
        resource.bytes.assign(data.begin(), data.end());
        reader.AlignTo4();
        // The file opens with an empty resource that only marks it as 32-bit.
        if (numericType && numericName && dataSize > 0) resources.push_back(std::move(resource));
    }
    return resources;
}

std::span<const BYTE> Ours(const WindresResource& theirs) {
    const HRSRC found =
        FindResourceEx(nullptr, MAKEINTRESOURCE(theirs.type), MAKEINTRESOURCE(theirs.id), theirs.language);
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found)));
    return bytes ? std::span<const BYTE>(bytes, SizeofResource(nullptr, found)) : std::span<const BYTE>();
}

#define EXPECT_SAME_FIELD(a, b, field) EXPECT_EQ((a).field, (b).field) << #field

// Class names compare without regard to case on the platform, and windres writes them in capitals.
std::string Upper(std::string name) {
    for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return name;
}

void ExpectSameDialog(std::span<const BYTE> theirs, std::span<const BYTE> ours) {
    DialogTemplate a, b;
    ASSERT_TRUE(DecodeDialogTemplate(theirs, a));
    ASSERT_TRUE(DecodeDialogTemplate(ours, b));
    EXPECT_SAME_FIELD(a, b, helpId);
    EXPECT_SAME_FIELD(a, b, exStyle);
    EXPECT_SAME_FIELD(a, b, style);
    EXPECT_SAME_FIELD(a, b, x);
    EXPECT_SAME_FIELD(a, b, y);
    EXPECT_SAME_FIELD(a, b, cx);
    EXPECT_SAME_FIELD(a, b, cy);
    EXPECT_SAME_FIELD(a, b, menu);
    EXPECT_SAME_FIELD(a, b, windowClass);
    EXPECT_SAME_FIELD(a, b, caption);
    EXPECT_SAME_FIELD(a, b, pointSize);
    EXPECT_SAME_FIELD(a, b, weight);
    EXPECT_SAME_FIELD(a, b, italic);
    EXPECT_SAME_FIELD(a, b, charset);
    EXPECT_SAME_FIELD(a, b, typeface);
    ASSERT_EQ(a.items.size(), b.items.size());
    for (std::size_t i = 0; i < a.items.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "control " << i + 1 << " (" << b.items[i].text << ")");
        EXPECT_SAME_FIELD(a.items[i], b.items[i], helpId);
        EXPECT_SAME_FIELD(a.items[i], b.items[i], exStyle);
        EXPECT_SAME_FIELD(a.items[i], b.items[i], style);
        EXPECT_SAME_FIELD(a.items[i], b.items[i], x);
        EXPECT_SAME_FIELD(a.items[i], b.items[i], y);
        EXPECT_SAME_FIELD(a.items[i], b.items[i], cx);
        EXPECT_SAME_FIELD(a.items[i], b.items[i], cy);
        EXPECT_SAME_FIELD(a.items[i], b.items[i], id);
        EXPECT_EQ(Upper(a.items[i].windowClass), Upper(b.items[i].windowClass)) << "windowClass";
        EXPECT_SAME_FIELD(a.items[i], b.items[i], text);
        EXPECT_SAME_FIELD(a.items[i], b.items[i], creationData);
    }
}

// An icon group: its header, then one entry per image (size, colours, planes, bits, bytes, id).
void ExpectSameIconGroup(std::span<const BYTE> theirs, std::span<const BYTE> ours) {
    ASSERT_EQ(theirs.size(), ours.size());
    ResourceReader a(theirs), b(ours);
    EXPECT_EQ(a.Word(), b.Word()) << "reserved";
    EXPECT_EQ(a.Word(), b.Word()) << "type";
    const WORD count = a.Word();
    ASSERT_EQ(count, b.Word()) << "count";
    for (WORD i = 0; i < count; ++i) {
        SCOPED_TRACE(testing::Message() << "image " << i + 1);
        for (const char* field : {"width", "height", "colours", "reserved"})
            EXPECT_EQ(a.Byte(), b.Byte()) << field;
        for (const char* field : {"planes", "bits per pixel"}) EXPECT_EQ(a.Word(), b.Word()) << field;
        EXPECT_EQ(a.Dword(), b.Dword()) << "bytes";
        EXPECT_EQ(a.Word(), b.Word()) << "image id";
    }
    EXPECT_TRUE(a.Ok() && b.Ok());
}

// A node of the version block and its children, as "key [type] value" lines, depth-first.
void VersionLines(ResourceReader& reader, std::size_t end, const std::string& indent,
                  std::vector<std::string>& lines) {
    while (reader.Ok() && reader.Offset() < end) {
        const std::size_t start = reader.Offset();
        const WORD length = reader.Word();
        const WORD valueLength = reader.Word();
        const WORD type = reader.Word();
        std::string line = indent + reader.Utf16String() + " [" + std::to_string(type) + "]";
        reader.AlignTo4();
        // A text value counts its UTF-16 units (the terminator too); a binary one its bytes.
        const std::span<const BYTE> value = reader.Bytes(type == 1 ? valueLength * 2u : valueLength);
        line +=
            type == 1 ? " \"" + Utf8FromUtf16(value) + "\"" : " " + std::to_string(value.size()) + " bytes:";
        if (type == 0)
            for (const BYTE byte : value) line += " " + std::to_string(byte);
        lines.push_back(line);
        reader.AlignTo4();
        VersionLines(reader, start + length, indent + "  ", lines);
        reader.AlignTo4();
        if (reader.Offset() < start + length) reader.Bytes(start + length - reader.Offset());
    }
}

std::vector<std::string> VersionLines(std::span<const BYTE> block) {
    ResourceReader reader(block);
    std::vector<std::string> lines;
    VersionLines(reader, block.size(), "", lines);
    EXPECT_TRUE(reader.Ok());
    return lines;
}

class WindresAgreement : public ::testing::Test {
protected:
    void SetUp() override {
#ifndef VELMORIN_WINDRES_RES
        GTEST_SKIP() << "no windres here (mingw-w64's binutils): nothing to compare with";
#else
        theirs = ReadResFile(VELMORIN_WINDRES_RES);
        ASSERT_FALSE(theirs.empty()) << "no resources in " << VELMORIN_WINDRES_RES;
#endif
    }
    std::vector<WindresResource> theirs;
};

TEST_F(WindresAgreement, EveryResourceOfTheirsIsOursFieldByField) {
    std::size_t compared = 0;
    for (const WindresResource& resource : theirs) {
        SCOPED_TRACE(testing::Message() << "type " << resource.type << ", id " << resource.id << ", language "
                                        << resource.language);
        const std::span<const BYTE> ours = Ours(resource);
        ASSERT_FALSE(ours.empty()) << "windres made it, we did not";
        ++compared;
        switch (resource.type) {
            case 5: ExpectSameDialog(resource.bytes, ours); break;
            case 14: ExpectSameIconGroup(resource.bytes, ours); break;
            case 16: EXPECT_EQ(VersionLines(resource.bytes), VersionLines(ours)); break;
        }
        // Beyond the fields, the very bytes; but not a dialog's: windres names the predefined
        // classes by their names ("BUTTON") where the platform's own compiler and ours give their
        // numbers (0xFFFF 0x0080), both forms that the dialog manager reads alike.
        if (resource.type != 5) {
            EXPECT_TRUE(std::equal(ours.begin(), ours.end(), resource.bytes.begin(), resource.bytes.end()))
                << ours.size() << " bytes of ours, " << resource.bytes.size() << " of windres's";
        }
    }
    EXPECT_EQ(compared, 5u);  // the two icon images, the icon group, the dialog, the version block
}

}  // namespace
