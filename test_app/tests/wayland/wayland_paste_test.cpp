// Pastes from owners that misbehave, with wl-copy as the other client: one that never writes
// and one that never stops. The dialog stays live while the paste is read, Escape or the bound
// ends it, and a flood is cut at the size bound.
#include "compositor_window.h"

#include "backends/wayland/wayland_pipes.h"

#include <sys/stat.h>

#include <chrono>
#include <thread>

namespace wayland_test {
namespace {

// wl-copy reads its input with `cat`, its copy of it once with `cat FILE`, and writes each paste
// by running `cat FILE` on the asker's pipe: a `cat` of the test's own, ahead on its PATH, is the
// real one but for the pastes, where it makes wl-copy an owner that keeps the pipe open and writes
// nothing (stall), or writes without end (flood).
class WaylandPasteTest : public CompositorWindowTest {
protected:
    void SetUp() override {
        CompositorWindowTest::SetUp();
        char folder[] = "/tmp/velmorin-owner-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        shims = folder;
        std::ofstream(shims + "/cat") << "#!/bin/sh\n"
                                         "[ $# -eq 0 ] && exec /bin/cat\n"
                                         "read=\"$(dirname \"$1\")/read-once\"\n"
                                         "[ -e \"$read\" ] || { : > \"$read\"; exec /bin/cat \"$@\"; }\n"
                                         "echo $$ >> \"${0%/cat}/owners\"\n"
                                         "case \"$VELMORIN_TEST_OWNER\" in\n"
                                         "  stall) exec sleep 20 ;;\n"
                                         "  flood) exec yes 0.125 ;;\n"
                                         "esac\n"
                                         "exec /bin/cat \"$@\"\n";
        chmod((shims + "/cat").c_str(), 0755);
    }
    // The owners that misbehaved end with the test, by the ids they wrote down.
    void TearDown() override {
        CompositorWindowTest::TearDown();
        std::ifstream owners(shims + "/owners");
        for (pid_t owner = 0; owners >> owner;)
            if (owner > 0) kill(owner, SIGTERM);
        std::filesystem::remove_all(shims);
    }
    // Owns the clipboard with the text, as the owner of that kind; the program gets the keyboard back.
    void Copy(const std::string& text, const char* owner) {
        ASSERT_TRUE(Succeeds({"sh", "-c",
                              "printf %s \"$0\" | env PATH=\"$1:$PATH\" VELMORIN_TEST_OWNER=\"$2\" wl-copy",
                              text, shims, owner}));
        ClickOn(IDC_VALUE);
    }
    std::string shims;
};

TEST_F(WaylandPasteTest, WhileAnOwnerWritesNothingTheDialogRunsOnUntilEscapeOrTheBound) {
    Copy("0.25", "stall");
    ASSERT_TRUE(Keys({"ctrl+a", "ctrl+v", "Up"}));
    twin.SelectAll();
    twin.Key(VK_UP);
    EXPECT_EQ(Echoed(1), std::vector<std::string>{"0.550"}) << "the dialog waited for the paste";
    // Escape ends the paste, not the dialog: the next step is the dialog's, with nothing pasted.
    // (Had the paste held the dialog up to its bound, Escape would have found none and cancelled.)
    ASSERT_TRUE(Keys({"Escape", "Up"}));
    twin.Key(VK_UP);
    EXPECT_EQ(Echoed(2), (std::vector<std::string>{"0.550", "0.600"}));
    ExpectShowsTwin("stepped-while-pasting");

    // Given up after its bound: a paste asked for after it is a read of its own.
    ASSERT_TRUE(Keys({"ctrl+a", "ctrl+v"}));
    std::this_thread::sleep_for(std::chrono::milliseconds(wayland::PASTE_BOUND_MS + 500));
    Copy("0.75", "plain");
    ASSERT_TRUE(Keys({"ctrl+a", "ctrl+v"}));
    EXPECT_EQ(Echoed(3).back(), "0.75");
}

// An owner that sends without end is read up to the size bound, and its first line pasted.
TEST_F(WaylandPasteTest, AFloodIsCutAtTheSizeBound) {
    Copy("0.25", "flood");
    ASSERT_TRUE(Keys({"ctrl+a", "ctrl+v"}));
    EXPECT_EQ(Echoed(1), std::vector<std::string>{"0.125"});
}

}  // namespace
}  // namespace wayland_test
