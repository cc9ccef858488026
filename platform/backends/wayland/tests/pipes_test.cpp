// The selections' pipes alone, with the other client's end in the test's hands and a clock it
// moves: a paste read as it comes and its bounds, an asker written to and dropped.
#include "backends/wayland/wayland_pipes.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace wayland {
namespace {

class PipesTest : public ::testing::Test {
protected:
    ManualClock clock;
    Pipes pipes{clock};

    // A pipe whose other end the test keeps: theirs.
    int Open(bool weRead, int& theirs) {
        int fds[2];
        EXPECT_EQ(pipe2(fds, O_CLOEXEC), 0);
        theirs = weRead ? fds[1] : fds[0];
        return weRead ? fds[0] : fds[1];
    }
    // What the wait would do for whatever is ready now, and at the clock's time.
    void ServeReady() {
        std::vector<pollfd> descriptors;
        pipes.AddDescriptors(descriptors);
        poll(descriptors.data(), descriptors.size(), 0);
        for (const pollfd& ready : descriptors) pipes.Serve(ready);
        pipes.Expire(clock.Now());
    }
    static void Write(int fd, const std::string& bytes) {
        ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
};

// How the owner's end behaves, and what the read hands over.
TEST_F(PipesTest, AReadEndsWholeGivenUpOrCut) {
    struct Case {
        const char* what;
        std::string sent;
        bool closes;          // the owner closes its end after sending
        Milliseconds waited;  // after which the wait looks
        bool ended;           // whether the read has ended then
        std::string pasted;   // what it hands over
    };
    const std::string flood(PASTE_LIMIT - 1, 'f');
    const Case cases[] = {
        {"whole", "0.25", true, 0, true, "0.25"},
        {"invalid bytes made valid", "a\xFF", true, 0, true, "a?"},
        {"an owner that never closes, within the bound", "0.2", false, PASTE_BOUND_MS - 1, false, ""},
        {"an owner that never closes, past the bound", "0.2", false, PASTE_BOUND_MS, true, ""},
        {"a flood cut at the limit, before the character it splits", flood + "\xE2\x82\xAC" + "more", false,
         0, true, flood},
    };
    for (const Case& c : cases) {
        int owner = -1;
        pipes.Read(Open(true, owner));
        std::string pasted = "untouched";
        // A pipe holds 64 kB: a long text is written as the reader takes it.
        std::size_t at = 0;
        while (at < c.sent.size() && pipes.Reading()) {
            const ssize_t wrote =
                write(owner, c.sent.data() + at, std::min<std::size_t>(65536, c.sent.size() - at));
            ASSERT_GT(wrote, 0) << c.what;
            at += static_cast<std::size_t>(wrote);
            ServeReady();
        }
        if (c.closes) close(owner);
        clock.Advance(c.waited);
        ServeReady();
        EXPECT_EQ(pipes.TakeRead(pasted), c.ended) << c.what;
        EXPECT_TRUE(pasted == (c.ended ? c.pasted : "untouched")) << c.what;
        EXPECT_EQ(pipes.Busy(), !c.ended) << c.what;
        pipes.CancelRead();
        pipes.TakeRead(pasted);
        if (!c.closes) close(owner);
    }
}

// Cancelling ends the read with nothing, and drops a text that came and was not yet taken.
TEST_F(PipesTest, CancellingHandsOverNothing) {
    int owner = -1;
    pipes.Read(Open(true, owner));
    pipes.CancelRead();
    std::string pasted = "untouched";
    EXPECT_TRUE(pipes.TakeRead(pasted));
    EXPECT_EQ(pasted, "");
    close(owner);

    pipes.Read(Open(true, owner));
    Write(owner, "0.5");
    close(owner);
    ServeReady();
    pipes.CancelRead();
    EXPECT_TRUE(pipes.TakeRead(pasted));
    EXPECT_EQ(pasted, "");
    EXPECT_FALSE(pipes.Busy());
}

// An asker is written to as its pipe takes the text; one that stops reading is dropped after a
// while (it reads what came, then the end), and no more than MOST_ASKERS are written to at once.
TEST_F(PipesTest, AnAskerIsWrittenToAndDroppedWhenItStopsReading) {
    int asker = -1;
    pipes.Send(Open(false, asker), "1.5");
    char got[8] = {};
    EXPECT_EQ(read(asker, got, sizeof got), 3);
    EXPECT_EQ(std::string(got, 3), "1.5");
    EXPECT_EQ(read(asker, got, sizeof got), 0) << "not closed once written";
    close(asker);

    const std::string big(1 << 20, 'b');  // more than a pipe holds
    pipes.Send(Open(false, asker), big);
    EXPECT_NE(pipes.NextBound(), NEVER);
    clock.Advance(ASKER_STALL_MS);
    ServeReady();
    EXPECT_EQ(pipes.NextBound(), NEVER) << "a stalled asker kept";
    std::string taken(big.size(), '\0');
    ssize_t total = 0, part = 0;
    while ((part = read(asker, taken.data() + total, taken.size() - static_cast<std::size_t>(total))) > 0)
        total += part;
    EXPECT_GT(total, 0);
    EXPECT_LT(total, static_cast<ssize_t>(big.size()));
    close(asker);

    std::vector<int> askers(MOST_ASKERS + 1);
    for (int& theirs : askers) pipes.Send(Open(false, theirs), big);
    EXPECT_EQ(read(askers.back(), got, sizeof got), 0) << "one too many, closed at once";
    for (int theirs : askers) close(theirs);
}

}  // namespace
}  // namespace wayland
