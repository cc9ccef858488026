// Fontconfig's matches remembered between runs: kept while nothing they depend on changes, void
// when anything does or when the file is not whole, and used by the fonts instead of fontconfig.
#include "paint/font_match_memory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <future>
#include <string>

#include "paint/font.h"

namespace paint {
namespace {

constexpr const char* TEMPLATE_FACE = "MS Sans Serif";

class FontMatchMemoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/font-matches-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        file_ = folder_ + "/cache/velmorin/font-matches";
        config_ = FcInitLoadConfigAndFonts();
        ASSERT_NE(config_, nullptr);
    }
    void TearDown() override {
        if (config_ != nullptr) FcConfigDestroy(config_);
        EXPECT_EQ(std::system(("rm -rf '" + folder_ + "'").c_str()), 0);
    }

    // What a run of the program leaves behind: fontconfig's real configuration, our answers.
    void RememberRun(const ResolvedFont& regular, const ResolvedFont& bold) {
        FontMatchMemory memory;
        EXPECT_FALSE(memory.Load(file_)) << "nothing remembered yet";
        memory.Remember(config_, TEMPLATE_FACE, regular, bold);
        memory.RememberFirstFont({TEMPLATE_FACE, 8, false, 96});
    }

    std::string folder_, file_;
    FcConfig* config_ = nullptr;
};

void ExpectSame(const ResolvedFont& a, const ResolvedFont& b) {
    EXPECT_EQ(a.file, b.file);
    EXPECT_EQ(a.index, b.index);
    EXPECT_EQ(a.family, b.family);
    EXPECT_EQ(a.substituted, b.substituted);
}

TEST_F(FontMatchMemoryTest, RemembersWhileNothingChangesAndForgetsWhenTheEnvironmentDoes) {
    const ResolvedFont regular = ResolveFont(TEMPLATE_FACE, false), bold = ResolveFont(TEMPLATE_FACE, true);
    ASSERT_FALSE(regular.file.empty());
    RememberRun(regular, bold);

    FontMatchMemory next;
    ASSERT_TRUE(next.Load(file_));
    ExpectSame(*next.Recall(TEMPLATE_FACE, false), regular);
    ExpectSame(*next.Recall(TEMPLATE_FACE, true), bold);
    EXPECT_FALSE(next.Recall("DejaVu Sans", false)) << "never matched";
    EXPECT_EQ(next.FirstFontOpened(), (FontMatchMemory::FirstFont{TEMPLATE_FACE, 8, false, 96}));
    char program[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", program, sizeof program - 1), 0);
    EXPECT_NE(next.Text().find("stamp =file:" + std::string(program) + " "), std::string::npos)
        << "a program built anew may ask by another pattern";
    struct stat status {};
    ASSERT_EQ(stat((folder_ + "/cache/velmorin").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u) << "made for the user alone";

    // The languages a pattern gets come from the environment, and with them the match.
    ASSERT_EQ(setenv("FC_LANG", "he", 1), 0);
    FontMatchMemory otherLanguage;
    EXPECT_FALSE(otherLanguage.Load(file_));
    EXPECT_FALSE(otherLanguage.Recall(TEMPLATE_FACE, false));
    EXPECT_FALSE(otherLanguage.FirstFontOpened());
    unsetenv("FC_LANG");
    EXPECT_TRUE(FontMatchMemory().Load(file_)) << "as it was";
}

// A file the memory depends on changes in place, goes, or comes where none was.
TEST_F(FontMatchMemoryTest, StampsNoticeFilesThatChangeGoOrCome) {
    const std::string path = folder_ + "/font.ttf";
    const struct {
        const char* what;
        bool existsBefore;
        std::function<void()> change;
    } cases[] = {
        {"rewritten", true, [&] { std::ofstream(path) << "other"; }},
        {"touched", true,
         [&] {
             const timespec times[2] = {{1, 0}, {1, 0}};
             utimensat(AT_FDCWD, path.c_str(), times, 0);
         }},
        {"removed", true, [&] { unlink(path.c_str()); }},
        {"created", false, [&] { std::ofstream(path) << "new"; }},
    };
    for (const auto& c : cases) {
        unlink(path.c_str());
        if (c.existsBefore) std::ofstream(path) << "glyphs";
        FontMatchMemory memory;
        std::string stamp = FileStamp(path);
        for (std::size_t at; (at = stamp.find(' ')) != std::string::npos;) stamp.replace(at, 1, "%20");
        ASSERT_TRUE(memory.Parse("velmorin-font-matches 1\nstamp =file:" + path + " =" + stamp + "\n"))
            << c.what;
        EXPECT_TRUE(memory.StampsHold()) << c.what;
        c.change();
        EXPECT_FALSE(memory.StampsHold()) << c.what;
    }
}

TEST(FontMatchMemory, FilesNotWholeAreVoid) {
    const std::string header = "velmorin-font-matches 1\n";
    const std::string stamp = "stamp =env:HOME =-\n";
    const std::string cases[] = {
        "",
        "velmorin-font-matches 2\n" + stamp,
        header + "stamp =env:HOME =-",  // cut short
        header + "stamp =env:HOME\n",
        header + "stamp env:HOME =-\n",
        header + "stamp =env:%4 =-\n",
        header + "stamp =env:%GG =-\n",
        header + "match =a 2 =/f 0 =F 0\n",
        header + "match =a 0 =/f -1 =F 0\n",
        header + "match =a 0 =/f 99999999999 =F 0\n",
        header + "match =a 0 =/f 0x1 =F 0\n",
        header + "first =a 8 0\n",
        header + "font =a\n",
        header + "\n",
        header + std::string(2 << 20, 'x') + "\n",
    };
    for (const std::string& text : cases) {
        FontMatchMemory memory;
        EXPECT_FALSE(memory.Parse(text)) << text.substr(0, 80);
    }
    FontMatchMemory empty;
    ASSERT_TRUE(empty.Parse(header));
    EXPECT_FALSE(empty.StampsHold()) << "a memory that depends on nothing was never made by us";
}

TEST_F(FontMatchMemoryTest, FieldsKeepEveryByte) {
    const std::string face = "Face %20 with\tspaces\nand \xC3\xA9";
    ResolvedFont regular{folder_ + "/a folder/%font\x7F.ttf", 3, "Fam ily", true};
    FontMatchMemory memory;
    EXPECT_FALSE(memory.Load(file_));
    memory.Remember(config_, face, regular, regular);
    memory.RememberFirstFont({face, 12, true, 192});
    FontMatchMemory read;
    ASSERT_TRUE(read.Parse(memory.Text()));
    EXPECT_TRUE(read.StampsHold());
    ASSERT_TRUE(read.Load(file_));
    ExpectSame(*read.Recall(face, true), regular);
    EXPECT_EQ(read.FirstFontOpened(), (FontMatchMemory::FirstFont{face, 12, true, 192}));
}

TEST_F(FontMatchMemoryTest, AFolderThatCannotBeMadeIsQuiet) {
    std::ofstream(folder_ + "/cache") << "a file where the folder would go";
    FontMatchMemory memory;
    EXPECT_FALSE(memory.Load(file_));
    memory.Remember(config_, TEMPLATE_FACE, ResolveFont(TEMPLATE_FACE, false),
                    ResolveFont(TEMPLATE_FACE, true));
    EXPECT_TRUE(memory.Recall(TEMPLATE_FACE, false)) << "still remembered for this run";
    EXPECT_FALSE(FontMatchMemory().Load(file_));
}

// Whatever stands where the file should be, start-up goes on: only a regular file within the size
// limit is read, anything else is void as a damaged file is, and the next match writes a file
// there if it can. A FIFO without a writer or a terminal nobody types on would hold a plain open
// or read for good; each case says how to let such a wait go.
TEST_F(FontMatchMemoryTest, OnlyARegularFileIsRead) {
    const std::string folder = folder_ + "/cache/velmorin";
    ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
    const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(grantpt(terminal), 0);
    ASSERT_EQ(unlockpt(terminal), 0);
    const std::string terminalPath = ptsname(terminal);
    const auto nothing = [] {};
    const struct {
        const char* what;
        std::function<void()> make;
        std::function<void()> release;  // ends a wait that the read should never have begun
        bool writable;                  // whether the next match can put a file there
    } cases[] = {
        {"FIFO", [&] { ASSERT_EQ(mkfifo(file_.c_str(), 0600), 0); },
         [&] { close(open(file_.c_str(), O_WRONLY)); }, true},
        {"terminal", [&] { ASSERT_EQ(symlink(terminalPath.c_str(), file_.c_str()), 0); },
         [&] { ASSERT_EQ(write(terminal, "\x04", 1), 1); }, true},
        {"device", [&] { ASSERT_EQ(symlink("/dev/zero", file_.c_str()), 0); }, nothing, true},
        {"socket",
         [&] {
             const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             ASSERT_LT(file_.size(), sizeof address.sun_path);
             std::strcpy(address.sun_path, file_.c_str());
             ASSERT_EQ(bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
             close(listening);
         },
         nothing, true},
        {"folder", [&] { ASSERT_EQ(mkdir(file_.c_str(), 0700), 0); }, nothing, false},
        {"over the limit",
         [&] {
             std::ofstream(file_) << "velmorin-font-matches 1\n";
             ASSERT_EQ(truncate(file_.c_str(), 64 << 20), 0);
         },
         nothing, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(std::system(("rm -rf '" + file_ + "'").c_str()), 0);
        c.make();
        FontMatchMemory memory;
        std::future<bool> loaded = std::async(std::launch::async, [&] { return memory.Load(file_); });
        if (loaded.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << "the read waits for whatever is there";
            c.release();
        }
        EXPECT_FALSE(loaded.get());
        memory.Remember(config_, TEMPLATE_FACE, ResolveFont(TEMPLATE_FACE, false),
                        ResolveFont(TEMPLATE_FACE, true));
        EXPECT_EQ(FontMatchMemory().Load(file_), c.writable);
    }
    close(terminal);
}

// A remembered answer that fontconfig would not give shows that the fonts took it from memory.
TEST_F(FontMatchMemoryTest, FontsTakeRememberedMatchesWithoutAskingFontconfig) {
    const ResolvedFont dejaVu = ResolveFont("DejaVu Sans", false);
    ASSERT_NE(dejaVu.family, "Carlito");
    RememberRun(dejaVu, dejaVu);
    PrepareFonts(file_);
    PrepareFace(TEMPLATE_FACE);
    EXPECT_EQ(ResolveFont(TEMPLATE_FACE, false).file, dejaVu.file);
    EXPECT_EQ(ResolveFont(TEMPLATE_FACE, true).file, dejaVu.file);
}

TEST_F(FontMatchMemoryTest, AVoidMemoryIsMadeAgainFromFontconfig) {
    const ResolvedFont dejaVu = ResolveFont("DejaVu Sans", false);
    RememberRun(dejaVu, dejaVu);
    ASSERT_EQ(setenv("FC_LANG", "en", 1), 0);
    PrepareFonts(file_);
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
TEST_F(FontMatchMemoryTest, AMatchThatDoesNotOpenVoidsTheMemory) {
    const ResolvedFont carlito = ResolveFont("Carlito", false), carlitoBold = ResolveFont("Carlito", true);
    ASSERT_EQ(carlito.index, 0);
    RememberRun({carlito.file, 1, carlito.family, true}, {carlitoBold.file, 0, carlitoBold.family, true});
    PrepareFonts(file_);  // opens the first font again, from the file's match
    PrepareFace(TEMPLATE_FACE);
    EXPECT_TRUE(Font::Get(TEMPLATE_FACE, 8, false)->IsLoaded());
    EXPECT_TRUE(Font::Get(TEMPLATE_FACE, 8, true)->IsLoaded());
    AwaitPreparedFonts();
    FontMatchMemory next;
    ASSERT_TRUE(next.Load(file_)) << "written again";
    EXPECT_EQ(next.Recall(TEMPLATE_FACE, false)->index, 0);
}

}  // namespace
}  // namespace paint
