// sway headless as an unprivileged account, its session's clients, and grim's pictures read as
// surfaces.
#include "headless_sway.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace sway_test {

namespace {

using x11_test::Child;
using x11_test::Eventually;

// "nobody" is on every Debian machine, and owns nothing that a test could spoil.
constexpr uid_t ACCOUNT = 65534;
constexpr gid_t ACCOUNT_GROUP = 65534;

std::vector<std::string> AsAccount(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"setpriv", "--reuid=" + std::to_string(ACCOUNT),
                                         "--regid=" + std::to_string(ACCOUNT_GROUP), "--clear-groups"});
    return arguments;
}

// grim's PPM: "P6", width, height, 255, then RGB bytes.
paint::Surface FromPpm(const std::string& bytes) {
    std::istringstream in(bytes);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    in >> magic >> width >> height >> maximum;
    in.get();  // the one white space before the pixels
    const std::size_t start = static_cast<std::size_t>(in.tellg());
    if (magic != "P6" || maximum != 255 || width <= 0 || height <= 0 || width > 16384 || height > 16384 ||
        bytes.size() < start + 3ul * width * height)
        return {};
    paint::Surface pixels(width, height);
    const auto* rgb = reinterpret_cast<const unsigned char*>(bytes.data() + start);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, rgb += 3)
            pixels.Row(y)[x] = static_cast<std::uint32_t>(rgb[0]) << 16 | rgb[1] << 8 | rgb[2];
    return pixels;
}

}  // namespace

bool HeadlessSway::Start(const std::vector<std::string>& files, const std::string& extraConfig) {
    char folder[] = "/tmp/velmorin-sway-XXXXXX";
    if (!mkdtemp(folder)) return Fail("no runtime folder");
    runtime_ = folder;  // 0700, and the account's, as a runtime folder must be
    if (chown(folder, ACCOUNT, ACCOUNT_GROUP) != 0) return Fail("cannot give the runtime folder to nobody");
    for (const std::string& file : files)
        if (!x11_test::Succeeds(AsAccount({"test", "-r", file}))) clientsUnprivileged_ = false;
    std::ofstream(runtime_ + "/config") << "swaybg_command -\n"
                                           "xwayland disable\n"
                                           "output * resolution "
                                        << OUTPUT_WIDE << "x" << OUTPUT_HIGH
                                        << " position 0 0 scale 1\n"
                                           // The pointer drawn in the pictures only while it moves.
                                           "seat * hide_cursor 100\n"
                                           "input type:keyboard repeat_delay 400\n"
                                           "input type:keyboard repeat_rate 40\n"
                                           "focus_follows_mouse no\n"
                                        << extraConfig << "\n";
    socket_ = "wayland-1";  // the first name sway takes in a folder of its own
    const std::string swaysock = runtime_ + "/sway.sock";
    if (!sway_.Start(
            AsAccount({"env", "-i", "PATH=/usr/bin:/bin", "HOME=" + runtime_, "XDG_RUNTIME_DIR=" + runtime_,
                       "SWAYSOCK=" + swaysock, "WLR_BACKENDS=headless", "WLR_LIBINPUT_NO_DEVICES=1",
                       "WLR_RENDERER=pixman", "sh", "-c", "exec sway -c \"$0\" 2>\"$1\"",
                       runtime_ + "/config", runtime_ + "/sway.log"})))
        return Fail("sway did not start");
    if (!Eventually([&] { return Run({"swaymsg", "-t", "get_version"}); })) {
        int status = 0;
        return Fail(sway_.Poll(status)
                        ? "sway ended at once (status " + std::to_string(status) + "): " + Log()
                        : "sway answered no message: " + Log());
    }
    if (!std::filesystem::exists(runtime_ + "/" + socket_))
        return Fail("sway made no " + socket_ + ": " + Log());
    // A seat without devices offers its clients no keyboard and no pointer: wtype holds a
    // keyboard while it sleeps (a day), the helper a pointer.
    if (!keyboard_.Start(Client({"wtype", "-s", "86400000"})))
        return Fail("no keyboard device on sway's seat");
    if (!pointer_.Start(Client({VIRTUAL_POINTER})) || !Eventually([&] {
            int status = 0;
            pointer_.Poll(status);
            return pointer_.Output().find("ready") != std::string::npos;
        }))
        return Fail("no pointer device on sway's seat");
    return true;
}

void HeadlessSway::Stop() {
    pointer_.Kill();
    keyboard_.Kill();
    sway_.Kill();
    if (!runtime_.empty()) std::filesystem::remove_all(runtime_);
    runtime_.clear();
}

bool HeadlessSway::Fail(const std::string& why) {
    failure_ = why;
    return false;
}

std::string HeadlessSway::Log() const {
    std::ifstream file(runtime_ + "/sway.log");
    const std::string log{std::istreambuf_iterator<char>(file), {}};
    return log.size() > 4000 ? log.substr(log.size() - 4000) : log;
}

bool HeadlessSway::GiveToClients(const std::string& path) const {
    return !clientsUnprivileged_ || chown(path.c_str(), ACCOUNT, ACCOUNT_GROUP) == 0;
}

std::vector<std::string> HeadlessSway::Client(const std::vector<std::string>& arguments) const {
    std::vector<std::string> command = {"env",
                                        "-u",
                                        "DISPLAY",
                                        "HOME=" + runtime_,
                                        "XDG_RUNTIME_DIR=" + runtime_,
                                        "WAYLAND_DISPLAY=" + socket_,
                                        "SWAYSOCK=" + runtime_ + "/sway.sock"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return clientsUnprivileged_ ? AsAccount(command) : command;
}

bool HeadlessSway::Run(const std::vector<std::string>& arguments, std::string* output) const {
    Child client;
    int status = -1;
    if (!client.Start(Client(arguments)) || !client.Finish(status)) return false;
    if (output) *output = client.Output();
    return status == 0;
}

std::string HeadlessSway::Message(const std::vector<std::string>& arguments) const {
    std::vector<std::string> command = {"swaymsg", "-r"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::string answer;
    return Run(command, &answer) ? answer : std::string();
}

bool HeadlessSway::Type(const std::vector<std::string>& arguments) const {
    std::vector<std::string> command = {"wtype"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return Run(command);
}

bool HeadlessSway::PointTo(paint::Point at) const {
    // sway leaves a coordinate of 0 where it was; the output's first column and row are never
    // where a test points.
    return !Message({"seat", "-", "cursor", "set", std::to_string(at.x), std::to_string(at.y)}).empty();
}

bool HeadlessSway::Press(int button) const {
    return !Message({"seat", "-", "cursor", "press", "button" + std::to_string(button)}).empty();
}

bool HeadlessSway::Release(int button) const {
    return !Message({"seat", "-", "cursor", "release", "button" + std::to_string(button)}).empty();
}

bool HeadlessSway::Click(int button) const {
    // sway does both halves of a wheel's notch at its press, and ignores the release.
    return Press(button) && (button == 4 || button == 5 || Release(button));
}

paint::Surface HeadlessSway::Output() const {
    std::string ppm;
    return Run({"grim", "-t", "ppm", "-"}, &ppm) ? FromPpm(ppm) : paint::Surface();
}

// What the tree says of the first node of the app id: its content's x, y, width and height, its
// whole rectangle's (a floating window's caption, deco_rect, is above its rect), then its title
// on a line of its own.
constexpr const char* FIND_VIEW = R"(
import json, sys
def nodes(node):
    yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from nodes(child)
for node in nodes(json.load(sys.stdin)):
    if node.get("app_id") == sys.argv[1]:
        r, w, d = node["rect"], node["window_rect"], node["deco_rect"]
        top = min(r["y"], d["y"]) if d["height"] else r["y"]
        print(r["x"] + w["x"], r["y"] + w["y"], w["width"], w["height"], r["x"], top, r["width"],
              r["y"] + r["height"] - top)
        print(node.get("name") or "")
        break
)";

bool HeadlessSway::FindView(const std::string& appId, View& view) const {
    std::string answer;
    if (!Run({"sh", "-c", "swaymsg -r -t get_tree | python3 -c \"$0\" \"$1\"", FIND_VIEW, appId}, &answer))
        return false;
    std::istringstream in(answer);
    int x, y, width, height, frameX, frameY, frameWidth, frameHeight;
    if (!(in >> x >> y >> width >> height >> frameX >> frameY >> frameWidth >> frameHeight)) return false;
    in.get();
    std::getline(in, view.title);
    view.content = paint::Rect::FromSize(x, y, width, height);
    view.frame = paint::Rect::FromSize(frameX, frameY, frameWidth, frameHeight);
    return true;
}

}  // namespace sway_test
