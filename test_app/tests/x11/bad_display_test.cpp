// The program given a display it cannot use: one line that says why, and status 1, in bounded
// time; also a display that takes the connection and never answers, and a module it cannot use.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "backends/x11/tests/x_test_server.h"

namespace x11_test {
namespace {

// A TCP port for display number n that takes connections (the kernel completes them for the
// listening socket) and never says a word.
class MuteDisplay {
public:
    MuteDisplay() {
        for (number_ = 150; number_ < 250; ++number_) {
            socket_ = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<std::uint16_t>(6000 + number_));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                listen(socket_, 4) == 0)
                return;
            close(socket_);
            socket_ = -1;
        }
    }
    ~MuteDisplay() {
        if (socket_ >= 0) close(socket_);
    }
    bool Listening() const { return socket_ >= 0; }
    std::string Name() const { return "127.0.0.1:" + std::to_string(number_); }

private:
    int socket_ = -1;
    int number_ = 0;
};

struct Ending {
    int status = -1;
    std::string output;
    std::chrono::milliseconds took{};
};

// The program with that DISPLAY, forced to the window, its standard error read.
Ending RunWith(const std::string& display, const char* program = VELMORIN_PROGRAM) {
    setenv("DISPLAY", display.c_str(), 1);
    setenv("VELMORIN_BACKEND", "x11", 1);
    const auto start = std::chrono::steady_clock::now();
    Child child;
    Ending ending;
    if (!child.Start({"sh", "-c", std::string("exec ") + program + " 2>&1"})) return ending;
    while (!child.Poll(ending.status) && std::chrono::steady_clock::now() - start < std::chrono::seconds(20))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ending.output = child.Output();
    ending.took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    unsetenv("VELMORIN_BACKEND");
    return ending;
}

TEST(BadDisplay, EachIsOneLineAndStatusOne) {
    MuteDisplay mute;
    ASSERT_TRUE(mute.Listening());
    struct Case {
        std::string display;
        const char* says;
    };
    const Case cases[] = {
        {"", "DISPLAY is not set"},
        {":99999", "cannot open the X display \":99999\""},
        {"no such host!:0", "cannot open the X display"},
        {std::string(5000, 'x') + ":0", "cannot open the X display"},
        {mute.Name(), "took the connection but did not answer in 5 seconds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display.substr(0, 40));
        const Ending ending = RunWith(c.display);
        EXPECT_EQ(ending.status, 1);
        EXPECT_EQ(std::count(ending.output.begin(), ending.output.end(), '\n'), 1) << ending.output;
        EXPECT_NE(ending.output.find(c.says), std::string::npos) << ending.output;
        EXPECT_LT(ending.took, std::chrono::seconds(10));
    }
}

// Refused when it is loaded, as a module that is not there: not ended by the loader at the call.
TEST(BadDisplay, ModuleOfAnotherBuildIsOneLineAndStatusOne) {
    const Ending ending = RunWith(":99999", VELMORIN_BESIDE_ANOTHER_BUILD);
    EXPECT_EQ(ending.status, 1) << ending.output;
    EXPECT_EQ(std::count(ending.output.begin(), ending.output.end(), '\n'), 1) << ending.output;
    EXPECT_NE(ending.output.find("cannot load velmorin-x11.so"), std::string::npos) << ending.output;
    // Why the module beside the program was refused, not that no installed one exists.
    EXPECT_NE(ending.output.find("undefined symbol"), std::string::npos) << ending.output;
}

}  // namespace
}  // namespace x11_test
