// The font of each window: the dialog manager gives the template's to the dialog and its
// controls, and every device, pixels or character cells, measures and draws it in its own units.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "small_dialogs.h"

namespace {

using namespace small_dialogs;

// A device of character cells, as a terminal's: every font is one cell wide and two high, and
// a cell grows with the point size only so the test can tell the fonts apart.
class CellDevice final : public paint::Device {
public:
    paint::Size Extent() const override { return {200, 100}; }
    void SetViewport(paint::Point, paint::Rect) override {}
    void SetFont(std::string_view face, int pointSize) override {
        face_ = face;
        points_ = pointSize;
    }
    paint::FontMetrics Metrics() override { return {points_, 2 * points_, points_}; }
    int TextWidth(std::string_view utf8) override { return static_cast<int>(utf8.size()) * points_; }
    void Fill(paint::Rect, paint::ColorRole) override {}
    void DrawFrame(paint::Rect, paint::Frame) override {}
    void DrawGlyph(paint::Rect, paint::Glyph, bool) override {}
    void DrawFocusRect(paint::Rect) override {}
    void DrawText(paint::Rect, std::string_view utf8, paint::ColorRole, unsigned) override {
        drawnIn[std::string(utf8)] = face_ + " " + std::to_string(points_);
    }
    void DrawIcon(paint::Point, const paint::IconImage&) override {}

    std::map<std::string, std::string> drawnIn;  // each text drawn, and the font it was last drawn in

private:
    std::string face_;
    int points_ = 0;
};

class CellBackend final : public Backend {
public:
    bool ProvidesFrame() const override { return false; }
    void Show(const TopLevelWindow&) override {}
    paint::Device& Screen() override { return device; }
    void Present(const paint::Rect&) override {}
    bool WaitInput(InputEvent&, Milliseconds) override { return false; }
    std::string ClipboardText() override { return {}; }
    void SetClipboardText(std::string_view) override {}
    const Clock& Time() const override { return clock; }

    CellDevice device;
    ManualClock clock;
};

class WindowFonts : public ::testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<CellBackend>();
        backend = owned.get();
        ResetWindowSystem();
        InstallBackend(std::move(owned));
    }
    void TearDown() override {
        ResetWindowSystem();
        InstallBackend(nullptr);
    }
    static HFONT FontOf(HWND window) {
        return reinterpret_cast<HFONT>(SendMessage(window, WM_GETFONT, 0, 0));
    }
    // The pixels (here: cells) of 4 by 8 dialog units.
    static RECT BaseUnits(HWND dialog) {
        RECT r{0, 0, 4, 8};
        MapDialogRect(dialog, &r);
        return r;
    }
    CellBackend* backend = nullptr;
};

TEST_F(WindowFonts, TheTemplatesFontGoesToTheDialogAndEachControl) {
    const HWND dialog =
        Open(Dialog({Item(1, "one", 5, 5, 40, 10), Item(2, "two", 5, 20, 40, 10)}, "Face A", 10));
    ASSERT_NE(dialog, nullptr);
    const HFONT font = FontOf(dialog);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(FontOf(GetDlgItem(dialog, 1)), font);
    EXPECT_EQ(FontOf(GetDlgItem(dialog, 2)), font);
    // Dialog units come from the device's own metrics of that font.
    const RECT units = BaseUnits(dialog);
    EXPECT_EQ(units.right, 10);
    EXPECT_EQ(units.bottom, 20);
    ProcessPendingMessages();
    EXPECT_EQ(backend->device.drawnIn["one"], "Face A 10");
}

TEST_F(WindowFonts, TwoDialogsEachDrawAndMeasureInTheirOwn) {
    const HWND small = Open(Dialog({Item(1, "small", 5, 5, 40, 10)}, "Face A", 8));
    const HWND large = Open(Dialog({Item(1, "large", 5, 5, 40, 10)}, "Face B", 12));
    ProcessPendingMessages();
    EXPECT_EQ(backend->device.drawnIn["small"], "Face A 8");
    EXPECT_EQ(backend->device.drawnIn["large"], "Face B 12");
    EXPECT_EQ(MeasuringDevice(GetDlgItem(small, 1))->TextWidth("ab"), 2 * 8);
    EXPECT_EQ(MeasuringDevice(GetDlgItem(large, 1))->TextWidth("ab"), 2 * 12);
    EXPECT_EQ(BaseUnits(small).right, 8);
    EXPECT_EQ(BaseUnits(large).right, 12);
}

TEST_F(WindowFonts, WithoutTheTemplatesFontWindowsUseTheSystemFont) {
    const HWND dialog = Open(Dialog({Item(1, "plain", 5, 5, 40, 10)}));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(FontOf(dialog), nullptr);
    EXPECT_EQ(FontOf(GetDlgItem(dialog, 1)), nullptr);
    ProcessPendingMessages();
    EXPECT_EQ(backend->device.drawnIn["plain"], "MS Sans Serif 8");
}

TEST_F(WindowFonts, SettingAFontRedrawsInItOnlyWhenAsked) {
    const HWND dialog = Open(Dialog({Item(1, "text", 5, 5, 40, 10)}, "Face A", 8));
    const HWND text = GetDlgItem(dialog, 1);
    ProcessPendingMessages();
    LOGFONT wanted;
    wanted.lfHeight = -16;  // 12 points at 96 pixels an inch
    std::string("Face C").copy(wanted.lfFaceName, LF_FACESIZE - 1);
    const HFONT font = CreateFontIndirect(&wanted);

    SendMessage(text, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    ProcessPendingMessages();
    EXPECT_EQ(backend->device.drawnIn["text"], "Face A 8") << "no repaint unless asked";
    EXPECT_EQ(FontOf(text), font);

    SendMessage(text, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    ProcessPendingMessages();
    EXPECT_EQ(backend->device.drawnIn["text"], "Face C 12");

    // A font deleted while a window still has it leaves the window drawing in the system font.
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_FALSE(DeleteObject(font));
    InvalidateRect(text, nullptr, TRUE);
    ProcessPendingMessages();
    EXPECT_EQ(backend->device.drawnIn["text"], "MS Sans Serif 8");
}

TEST_F(WindowFonts, PointSizesSurviveTheTripThroughPixels) {
    for (int points = 1; points <= 72; ++points) {
        SCOPED_TRACE(points);
        const HWND dialog = Open(Dialog({}, "Face A", static_cast<WORD>(points)));
        EXPECT_EQ(BaseUnits(dialog).right, points);
        DestroyWindow(dialog);
    }
}

}  // namespace
