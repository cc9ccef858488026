// sway, a compositor that draws the windows' captions itself, run headless for the tests: as the
// unprivileged account "nobody" (sway refuses root), in a runtime folder of its own, on one
// output of OUTPUT_WIDE x OUTPUT_HIGH at scale 1, with a configuration of its own and no
// standard input. Its clients (the program under test, wtype's keys, grim's pictures, swaymsg)
// run through Client(), in its session as the same account.
//
//     HeadlessSway sway;
//     if (!sway.Start({program})) FAIL() << sway.Failure();
//     child.Start(sway.Client({program}));
//     sway.Type({"-k", "Tab"});
//     sway.PointTo({120, 80}) && sway.Click();
//     paint::Surface picture = sway.Output();
#pragma once

#include <string>
#include <vector>

#include "backends/x11/tests/x_test_server.h"
#include "paint/surface.h"

namespace sway_test {

constexpr int OUTPUT_WIDE = 800, OUTPUT_HIGH = 600;

class HeadlessSway {
public:
    HeadlessSway() = default;
    ~HeadlessSway() { Stop(); }
    HeadlessSway(const HeadlessSway&) = delete;
    HeadlessSway& operator=(const HeadlessSway&) = delete;

    // Starts sway and a pointer device of its seat; false, with Failure() saying why, when it
    // could not. files: what the clients run from; where the account cannot reach one (a work
    // tree under a private home), the clients run as this process's user instead, sway itself
    // still unprivileged. extraConfig: lines added to sway's configuration.
    bool Start(const std::vector<std::string>& files = {}, const std::string& extraConfig = {});
    void Stop();
    const std::string& Failure() const { return failure_; }
    std::string Log() const;  // what sway said
    // The session's runtime folder, the account's: where the test leaves what its clients open.
    const std::string& RuntimeFolder() const { return runtime_; }
    // Gives a file the test made there to the account, as its clients run.
    bool GiveToClients(const std::string& path) const;

    // The command line that runs arguments as a client of this sway: the session's
    // WAYLAND_DISPLAY, XDG_RUNTIME_DIR, SWAYSOCK and HOME, DISPLAY unset, the rest of this
    // process's environment kept.
    std::vector<std::string> Client(const std::vector<std::string>& arguments) const;
    // Runs a client to its end within PATIENCE; true when it exited with 0. Its output in output.
    bool Run(const std::vector<std::string>& arguments, std::string* output = nullptr) const;
    // swaymsg's raw answer to a message (-t TYPE) or a command; "" when it failed.
    std::string Message(const std::vector<std::string>& arguments) const;

    // Keys as a keyboard types them, through wtype: its arguments ("text", "-k", "Tab", "-M",
    // "ctrl", ...).
    bool Type(const std::vector<std::string>& arguments) const;
    // The seat's pointer to a point of the output, and a press and release of a button there
    // (1 the left; 4 and 5 a notch of the wheel up and down), as sway's seat commands do them.
    bool PointTo(paint::Point at) const;
    bool Press(int button = 1) const;
    bool Release(int button = 1) const;
    bool Click(int button = 1) const;
    // The output as grim takes it from sway; the pointer shows there only within 100 ms of its
    // last move. Empty when it could not be taken.
    paint::Surface Output() const;

    // A window as sway's tree has it (swaymsg -t get_tree): its title, where its own surface is
    // on the output, and its whole rectangle with sway's caption and border.
    struct View {
        std::string title;
        paint::Rect content, frame;
    };
    // The first window of that app id; false when sway has none.
    bool FindView(const std::string& appId, View& view) const;

private:
    bool Fail(const std::string& why);
    std::string runtime_, socket_, failure_;
    bool clientsUnprivileged_ = true;
    x11_test::Child sway_, keyboard_, pointer_;
};

}  // namespace sway_test
