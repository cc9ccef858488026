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

#include "memory_folder.h"

namespace paint {
namespace {

// Each suite one behaviour: what the stamps notice, and what is made of the file.
using MemoryStamps = MemoryFolder;
using MemoryFile = MemoryFolder;

TEST_F(MemoryStamps, HoldWhileNothingChangesAndVoidTheMemoryWhenTheEnvironmentDoes) {
    const ResolvedFont regular = ResolveFont(TEMPLATE_FACE, false), bold = ResolveFont(TEMPLATE_FACE, true);
    ASSERT_FALSE(regular.file.empty());
    RememberRun(regular, bold);

    FontMatchMemory next;
    ASSERT_TRUE(next.Load(file_));
    ExpectSame(*next.Recall(TEMPLATE_FACE, false), regular);
    ExpectSame(*next.Recall(TEMPLATE_FACE, true), bold);
    EXPECT_FALSE(next.Recall("DejaVu Sans", false)) << "never matched";
    EXPECT_EQ(next.RememberedFirstFont(), (FontMatchMemory::FirstFont{TEMPLATE_FACE, 8, false, 96}));
    char program[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", program, sizeof program - 1), 0);
    EXPECT_NE(FileText().find("stamp =program =" + std::string(program) + "%20"), std::string::npos)
        << "a program built anew may ask by another pattern";
    struct stat status {};
    ASSERT_EQ(stat((folder_ + "/cache/velmorin").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u) << "made for the user alone";

    // The languages a pattern gets come from the environment, and with them the match.
    ASSERT_EQ(setenv("FC_LANG", "he", 1), 0);
    FontMatchMemory otherLanguage;
    EXPECT_FALSE(otherLanguage.Load(file_));
    EXPECT_FALSE(otherLanguage.Recall(TEMPLATE_FACE, false));
    EXPECT_FALSE(otherLanguage.RememberedFirstFont());
    unsetenv("FC_LANG");
    EXPECT_TRUE(FontMatchMemory().Load(file_)) << "as it was";
}

// Each program asks by its own pattern, so the memory is the program's that wrote it: one at
// another path (an installed one beside a build, another version) that finds it voids it, even
// while the program that wrote it is unchanged.
TEST_F(MemoryStamps, AreOfTheProgramThatReadsThem) {
    RememberRun(ResolveFont("Carlito", false), ResolveFont("Carlito", true));
    ASSERT_TRUE(FontMatchMemory().Load(file_));
    char program[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", program, sizeof program - 1), 0);
    // The same file as another program at /bin/sh wrote it: its stamps name that program.
    const auto encoded = [](std::string text) {
        for (std::size_t at; (at = text.find(' ')) != std::string::npos;) text.replace(at, 1, "%20");
        return text;
    };
    std::string text = FileText();
    for (const auto& [mine, other] : {std::pair{encoded(FileStamp(program)), encoded(FileStamp("/bin/sh"))},
                                      std::pair{std::string(program), std::string("/bin/sh")}}) {
        const std::size_t at = text.find(mine);
        ASSERT_NE(at, std::string::npos) << mine;
        text.replace(at, mine.size(), other);
    }
    std::ofstream(file_) << text;
    EXPECT_FALSE(FontMatchMemory().Load(file_));
}

// A file the memory depends on changes in place, goes, or comes where none was.
TEST_F(MemoryStamps, NoticeFilesThatChangeGoOrCome) {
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
        std::string stamp = FileStamp(path);
        for (std::size_t at; (at = stamp.find(' ')) != std::string::npos;) stamp.replace(at, 1, "%20");
        const std::optional<RememberedMatches> memory = RememberedMatches::FromFileText(
            "velmorin-font-matches 1\nstamp =file:" + path + " =" + stamp + "\n");
        ASSERT_TRUE(memory) << c.what;
        EXPECT_TRUE(memory->StampsHold()) << c.what;
        c.change();
        EXPECT_FALSE(memory->StampsHold()) << c.what;
    }
}

TEST_F(MemoryFile, NotWholeIsVoid) {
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
    for (const std::string& text : cases)
        EXPECT_FALSE(RememberedMatches::FromFileText(text)) << text.substr(0, 80);
    const std::optional<RememberedMatches> empty = RememberedMatches::FromFileText(header);
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->StampsHold()) << "a memory that depends on nothing was never made by us";
}

TEST_F(MemoryFile, FieldsKeepEveryByte) {
    const std::string face = "Face %20 with\tspaces\nand \xC3\xA9";
    ResolvedFont regular{folder_ + "/a folder/%font\x7F.ttf", 3, "Fam ily", true};
    FontMatchMemory memory;
    EXPECT_FALSE(memory.Load(file_));
    memory.Remember(configuration_.Config(), face, regular, regular);
    memory.RememberFirstFont({face, 12, true, 192});
    const std::optional<RememberedMatches> text = RememberedMatches::FromFileText(FileText());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->FileText(), FileText()) << "written back as read";
    EXPECT_TRUE(text->StampsHold());
    FontMatchMemory read;
    ASSERT_TRUE(read.Load(file_));
    ExpectSame(*read.Recall(face, true), regular);
    EXPECT_EQ(read.RememberedFirstFont(), (FontMatchMemory::FirstFont{face, 12, true, 192}));
}

TEST_F(MemoryFile, AFolderThatCannotBeMadeIsQuiet) {
    std::ofstream(folder_ + "/cache") << "a file where the folder would go";
    FontMatchMemory memory;
    EXPECT_FALSE(memory.Load(file_));
    memory.Remember(configuration_.Config(), TEMPLATE_FACE, ResolveFont(TEMPLATE_FACE, false),
                    ResolveFont(TEMPLATE_FACE, true));
    EXPECT_TRUE(memory.Recall(TEMPLATE_FACE, false)) << "still remembered for this run";
    EXPECT_FALSE(FontMatchMemory().Load(file_));
}

// Whatever stands where the file should be, start-up goes on: only a regular file within the size
// limit is read, anything else is void as a damaged file is, and the next match writes a file
// there if it can. A FIFO without a writer or a terminal nobody types on would hold a plain open
// or read for good; each case says how to let such a wait go.
TEST_F(MemoryFile, OnlyARegularOneIsRead) {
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
        memory.Remember(configuration_.Config(), TEMPLATE_FACE, ResolveFont(TEMPLATE_FACE, false),
                        ResolveFont(TEMPLATE_FACE, true));
        EXPECT_EQ(FontMatchMemory().Load(file_), c.writable);
    }
    close(terminal);
}

}  // namespace
}  // namespace paint
