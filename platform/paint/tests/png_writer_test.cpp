// PNG output: a sample of every part of the look, written and read back.
#include "paint/png_writer.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <fstream>

#include "paint/pixel_device.h"

namespace paint {
namespace {

// Every part of the look once, laid out like a small dialog, to compare by eye with the look it
// copies.
void PaintSample(Device& device) {
    const Size extent = device.Extent();
    device.SetFont("MS Sans Serif", 8);
    device.Fill({0, 0, extent.width, extent.height}, ColorRole::Face);
    device.DrawFrame({0, 0, extent.width, extent.height}, Frame::DialogFrame);
    device.Fill({3, 3, extent.width - 3, 21}, ColorRole::Caption);
    device.DrawText({6, 3, extent.width - 24, 21}, "Velmorin", ColorRole::CaptionText,
                    TEXT_VCENTER | TEXT_BOLD);
    const Rect close{extent.width - 21, 5, extent.width - 5, 19};
    device.Fill(close, ColorRole::Face);
    device.DrawFrame(close, Frame::RaisedButton);
    device.DrawGlyph(close.Inflate(-2, -2), Glyph::Close, true);

    device.DrawFrame({10, 30, 300, 84}, Frame::Etched);
    device.Fill({17, 24, 19 + device.TextWidth("Test Value") + 2, 36}, ColorRole::Face);
    device.DrawText({19, 24, 200, 37}, "Test Value", ColorRole::WindowText, TEXT_LEFT);
    device.DrawText({25, 40, 56, 61}, "Value:", ColorRole::WindowText, TEXT_VCENTER);
    const Rect edit{64, 40, 195, 61};
    device.DrawFrame(edit, Frame::SunkenField);
    device.Fill(edit.Inflate(-2, -2), ColorRole::Window);
    device.DrawText(edit.Inflate(-3, -2), "0.500", ColorRole::WindowText, TEXT_VCENTER);
    device.Fill({75, 43, 100, 58}, ColorRole::Selection);
    device.DrawText({75, 43, 100, 58}, "selected", ColorRole::SelectionText, TEXT_VCENTER);
    const Rect up{195, 40, 211, 51}, down{195, 51, 211, 62};
    device.Fill(up, ColorRole::Face);
    device.DrawFrame(up, Frame::RaisedSmall);
    device.DrawGlyph(up, Glyph::ArrowUp, true);
    device.Fill(down, ColorRole::Face);
    device.DrawFrame(down, Frame::PushedSmall);
    device.DrawGlyph(down.Offset(1, 1), Glyph::ArrowDown, true);
    const Rect disabledUp{220, 40, 236, 51}, disabledDown{220, 51, 236, 62};
    device.Fill(disabledUp.Union(disabledDown), ColorRole::Face);
    device.DrawFrame(disabledUp, Frame::RaisedSmall);
    device.DrawGlyph(disabledUp, Glyph::ArrowUp, false);
    device.DrawFrame(disabledDown, Frame::RaisedSmall);
    device.DrawGlyph(disabledDown, Glyph::ArrowDown, false);
    const Rect left{245, 40, 261, 56}, right{262, 40, 278, 56};
    device.DrawFrame(left, Frame::RaisedSmall);
    device.DrawGlyph(left, Glyph::ArrowLeft, true);
    device.DrawFrame(right, Frame::RaisedSmall);
    device.DrawGlyph(right, Glyph::ArrowRight, true);
    device.DrawText({25, 64, 300, 80}, "Number of decimal places (-1 for none): disabled",
                    ColorRole::WindowText, TEXT_DISABLED | TEXT_VCENTER);

    const int rows[] = {96, 114, 132};
    const Rect radio{20, rows[0], 33, rows[0] + 13};
    device.DrawGlyph(radio, Glyph::RadioButton, true);
    device.DrawGlyph(radio, Glyph::RadioDot, true);
    device.DrawText({38, rows[0], 200, rows[0] + 13}, "Formatting string:", ColorRole::WindowText,
                    TEXT_VCENTER);
    device.DrawFocusRect({36, rows[0], 40 + device.TextWidth("Formatting string:"), rows[0] + 13});
    device.DrawGlyph(radio.Offset(0, 18), Glyph::RadioButton, true);
    device.DrawText({38, rows[1], 300, rows[1] + 13},
                    "Number of decimal places (-1 for none):", ColorRole::WindowText, TEXT_VCENTER);
    device.DrawGlyph(radio.Offset(220, 0), Glyph::RadioButton, false);
    device.DrawGlyph(radio.Offset(220, 0), Glyph::RadioDot, false);
    const Rect check{20, rows[2], 33, rows[2] + 13};
    device.DrawFrame(check, Frame::SunkenField);
    device.Fill(check.Inflate(-2, -2), ColorRole::Window);
    device.DrawGlyph(check, Glyph::CheckMark, true);
    device.DrawText({38, rows[2], 200, rows[2] + 13}, "Trim trailing zeros", ColorRole::WindowText,
                    TEXT_VCENTER);
    const Rect disabledCheck = check.Offset(220, 0);
    device.DrawFrame(disabledCheck, Frame::SunkenField);
    device.Fill(disabledCheck.Inflate(-2, -2), ColorRole::Face);
    device.DrawGlyph(disabledCheck, Glyph::CheckMark, false);

    const Rect ok{120, 160, 195, 181}, cancel{202, 160, 277, 181};
    device.DrawFrame(ok, Frame::DefaultButton);
    device.DrawText(ok, "OK", ColorRole::WindowText, TEXT_CENTER | TEXT_VCENTER);
    device.DrawFocusRect(ok.Inflate(-4, -4));
    device.DrawFrame(cancel, Frame::RaisedButton);
    device.DrawText(cancel, "Cancel", ColorRole::WindowText, TEXT_CENTER | TEXT_VCENTER);
    const Rect pushed{20, 160, 95, 181}, defaultPushed{20, 186, 95, 207};
    device.DrawFrame(pushed, Frame::PushedButton);
    device.DrawText(pushed.Offset(1, 1), "Pushed", ColorRole::WindowText, TEXT_CENTER | TEXT_VCENTER);
    device.DrawFrame(defaultPushed, Frame::DefaultPushed);
    device.DrawText(defaultPushed.Offset(1, 1), "Default", ColorRole::WindowText, TEXT_CENTER | TEXT_VCENTER);
    device.DrawText({120, 186, 300, 207}, "\xC3\x80 \xE2\x82\xAC \xFF \xF0\x9F\x98\x80 Bold",
                    ColorRole::WindowText, TEXT_BOLD | TEXT_VCENTER);

    IconImage icon{16, 16, std::vector<std::uint32_t>(256)};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            icon.argb[y * 16 + x] = (x - 8) * (x - 8) + (y - 8) * (y - 8) < 49
                                        ? 0xFF008080u | (static_cast<std::uint32_t>(x * 16) << 16)
                                        : 0;
    device.DrawIcon({280, 186}, icon);
}

// The file's pixels in the given libpng format; empty when it does not read.
std::vector<png_byte> ReadPng(const std::string& path, png_uint_32 format) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = format;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
    return pixels;
}

TEST(WritePng, SampleOfEveryPartReadsBack) {
    Surface surface(313, 220);
    PixelDevice device(surface);
    PaintSample(device);
    const std::string path = testing::TempDir() + "paint-sample.png";
    ASSERT_TRUE(WritePng(surface, path));

    std::ifstream file(path, std::ios::binary);
    unsigned char header[24] = {};
    file.read(reinterpret_cast<char*>(header), sizeof header);
    ASSERT_TRUE(file);
    EXPECT_EQ(std::memcmp(header, "\x89PNG\r\n\x1A\n", 8), 0);
    EXPECT_EQ(std::memcmp(header + 12, "IHDR", 4), 0);
    auto big = [&](int at) {
        return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
    };
    EXPECT_EQ(big(16), 313);
    EXPECT_EQ(big(20), 220);

    // And the pixels are the surface's.
    const std::vector<png_byte> rgb = ReadPng(path, PNG_FORMAT_RGB);
    ASSERT_EQ(rgb.size(), 313u * 220 * 3);
    for (Point p : {Point{0, 0}, Point{5, 5}, Point{70, 50}, Point{150, 170}}) {
        const std::size_t at = (static_cast<std::size_t>(p.y) * 313 + p.x) * 3;
        const std::uint32_t pixel =
            static_cast<std::uint32_t>(rgb[at] << 16 | rgb[at + 1] << 8 | rgb[at + 2]);
        EXPECT_EQ(pixel, surface.Pixel(p.x, p.y)) << p.x << "," << p.y;
    }
}

TEST(WritePng, IconKeepsItsAlpha) {
    const IconImage icon{2, 1, {0x80102030u, 0x00000000u}};
    const std::string path = testing::TempDir() + "icon.png";
    ASSERT_TRUE(WritePng(icon, path));
    EXPECT_EQ(ReadPng(path, PNG_FORMAT_RGBA), (std::vector<png_byte>{0x10, 0x20, 0x30, 0x80, 0, 0, 0, 0}));
}

TEST(WritePng, RefusesWhatItCannotWrite) {
    EXPECT_FALSE(WritePng(Surface(), testing::TempDir() + "empty.png"));
    EXPECT_FALSE(WritePng(IconImage{2, 2, {0}}, testing::TempDir() + "short.png"));
    EXPECT_FALSE(WritePng(Surface(2, 2), "/nonexistent-folder/never.png"));
}

}  // namespace
}  // namespace paint
