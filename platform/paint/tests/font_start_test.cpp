// The fonts' start: fontconfig prepared on a thread of its own answers as it does when loaded on
// first use, and a start from remembered matches takes them, remembers the program's own first
// font, and makes a void or wrong memory again from fontconfig.
#include "paint/font_start.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "memory_folder.h"

namespace paint {
namespace {

constexpr int TEMPLATE_POINTS = 8;

using StartFromMemory = MemoryFolder;

// For the face named in time, for one named too late, and for another face after them.
TEST(PreparedFonts, AnswerAsFontsLoadedOnFirstUse) {
    FontStart start("");
    start.Begin();
    PrepareFace(TEMPLATE_FACE);
    EXPECT_EQ(ResolveFont(TEMPLATE_FACE, false).family, "Carlito");
    EXPECT_NE(ResolvedFontFile(TEMPLATE_FACE, TEMPLATE_POINTS, true).find("Carlito-Bold."),
              std::string::npos);
    EXPECT_NE(ResolveFont("DejaVu Sans", false).file.find("DejaVuSans.ttf"), std::string::npos);
}

TEST(PreparedFonts, AFaceNamedTooLateIsMatchedWhenAskedFor) {
    FontStart start("");
    start.Begin();
    AwaitPreparedFonts();
    PrepareFace("DejaVu Sans");
    EXPECT_EQ(ResolveFont(TEMPLATE_FACE, false).family, "Carlito");
    EXPECT_NE(ResolveFont("DejaVu Sans", true).file.find("DejaVuSans-Bold.ttf"), std::string::npos);
}

// A remembered answer that fontconfig would not give shows that the fonts took it from memory.
TEST_F(StartFromMemory, TakesRememberedMatchesWithoutAskingFontconfig) {
    const ResolvedFont dejaVu = ResolveFont("DejaVu Sans", false);
    ASSERT_NE(dejaVu.family, "Carlito");
    RememberRun(dejaVu, dejaVu);
    FontStart start(file_);
    start.Begin();
    PrepareFace(TEMPLATE_FACE);
    EXPECT_EQ(ResolveFont(TEMPLATE_FACE, false).file, dejaVu.file);
    EXPECT_EQ(ResolveFont(TEMPLATE_FACE, true).file, dejaVu.file);
}

TEST_F(StartFromMemory, MakesAVoidMemoryAgainFromFontconfig) {
    const ResolvedFont dejaVu = ResolveFont("DejaVu Sans", false);
    RememberRun(dejaVu, dejaVu);
    ASSERT_EQ(setenv("FC_LANG", "en", 1), 0);
    FontStart start(file_);
    start.Begin();
    PrepareFace(TEMPLATE_FACE);
    EXPECT_EQ(ResolveFont(TEMPLATE_FACE, false).family, "Carlito");
    AwaitPreparedFonts();
    FontMatchMemory next;
    EXPECT_TRUE(next.Load(file_)) << "written again under the new environment";
    EXPECT_EQ(next.Recall(TEMPLATE_FACE, false)->family, "Carlito");
    unsetenv("FC_LANG");
}

// Stamps that hold do not make a match that opens: a face index the file lacks, as a damaged or
// hand-edited file may hold, voids the memory, and the fonts are matched by fontconfig this start
// (not drawn in the built-in font for good) and written down again.
TEST_F(StartFromMemory, AMatchThatDoesNotOpenVoidsTheMemory) {
    const ResolvedFont carlito = ResolveFont("Carlito", false), carlitoBold = ResolveFont("Carlito", true);
    ASSERT_EQ(carlito.index, 0);
    RememberRun({carlito.file, 1, carlito.family, true}, {carlitoBold.file, 0, carlitoBold.family, true});
    FontStart start(file_);
    start.Begin();  // opens the first font again, from the file's match
    PrepareFace(TEMPLATE_FACE);
    EXPECT_TRUE(Font::Get(TEMPLATE_FACE, 8, false)->IsLoaded());
    EXPECT_TRUE(Font::Get(TEMPLATE_FACE, 8, true)->IsLoaded());
    AwaitPreparedFonts();
    FontMatchMemory next;
    ASSERT_TRUE(next.Load(file_)) << "written again";
    EXPECT_EQ(next.Recall(TEMPLATE_FACE, false)->index, 0);
}

// The font the start opens from the memory is its own; the first the program asks for after it
// is the one remembered for the next start.
TEST_F(StartFromMemory, RemembersTheProgramsOwnFirstFont) {
    const ResolvedFont carlito = ResolveFont("Carlito", false), carlitoBold = ResolveFont("Carlito", true);
    RememberRun(carlito, carlitoBold);  // its first font: 8 points, regular, at 96 dpi
    FontStart start(file_);
    start.Begin();
    Font::Get(TEMPLATE_FACE, 12, true, 192);
    Font::Get(TEMPLATE_FACE, 9, false);
    FontMatchMemory next;
    ASSERT_TRUE(next.Load(file_));
    EXPECT_EQ(next.RememberedFirstFont(), (FontMatchMemory::FirstFont{TEMPLATE_FACE, 12, true, 192}));
}

}  // namespace
}  // namespace paint
