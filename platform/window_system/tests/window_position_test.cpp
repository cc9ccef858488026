// Moving and sizing: the messages SetWindowPos and MoveWindow send, in their order, what the
// window may change on the way, and the client area that WM_NCCALCSIZE gives a bordered child.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/message_recorder.h"
#include "window_system/desktop.h"
#include "window_system/win_api.h"

namespace {

bool passChangedOn = true;           // WM_WINDOWPOSCHANGED to DefWindowProc
bool keepSizeWhileChanging = false;  // WM_WINDOWPOSCHANGING refuses the size asked for
int clientInsetAnswer = -1;          // WM_NCCALCSIZE answered by the window itself: this inset each way

const std::vector<UINT> WATCHED = {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE,
                                   WM_SIZE};

LRESULT MovedProc(HWND self, UINT message, WPARAM wParam, LPARAM lParam) {
    MessageRecorder::Hear(self, message, wParam, lParam);
    if (message == WM_WINDOWPOSCHANGING && keepSizeWhileChanging)
        reinterpret_cast<WINDOWPOS*>(lParam)->flags |= SWP_NOSIZE;
    if (message == WM_WINDOWPOSCHANGED && !passChangedOn) return 0;
    if (message == WM_NCCALCSIZE && clientInsetAnswer >= 0) {
        RECT& r =
            wParam ? reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : *reinterpret_cast<RECT*>(lParam);
        r = {r.left + clientInsetAnswer, r.top + clientInsetAnswer, r.right - clientInsetAnswer,
             r.bottom - clientInsetAnswer};
        return 0;
    }
    return DefWindowProc(self, message, wParam, lParam);
}

LPARAM Pair(int low, int high) { return MAKELPARAM(static_cast<WORD>(low), static_cast<WORD>(high)); }

// What WM_WINDOWPOSCHANGED says changed, as the recorder notes it.
std::string Changes(bool moved, bool sized) {
    if (moved && sized) return "moved and sized";
    return moved ? "moved" : sized ? "sized" : "neither";
}

class WindowPosition : public ::testing::Test {
protected:
    MessageRecorder recorder;
    HWND parent = nullptr;
    void SetUp() override {
        ResetWindowSystem();
        recorder.NoteWith([](HWND, UINT message, WPARAM, LPARAM lParam) {
            if (message != WM_WINDOWPOSCHANGED) return std::string();
            const UINT flags = reinterpret_cast<const WINDOWPOS*>(lParam)->flags;
            return Changes(!(flags & SWP_NOMOVE), !(flags & SWP_NOSIZE));
        });
        passChangedOn = true;
        keepSizeWhileChanging = false;
        clientInsetAnswer = -1;
        WNDCLASS moved;
        moved.lpfnWndProc = MovedProc;
        moved.lpszClassName = "Moved";
        RegisterClass(&moved);
        parent = CreateWindowEx(0, "Moved", "", WS_POPUP | WS_VISIBLE, 100, 50, 300, 200, nullptr, nullptr,
                                nullptr, nullptr);
    }
    void TearDown() override { ResetWindowSystem(); }
    HWND Child(DWORD style) {
        const HWND child = CreateWindowEx(0, "Moved", "", WS_CHILD | WS_VISIBLE | style, 10, 20, 40, 30,
                                          parent, nullptr, nullptr, nullptr);
        recorder.Clear();
        return child;
    }
    static RECT Client(HWND window) {
        RECT client;
        GetClientRect(window, &client);
        return client;
    }
    // What the window heard of moving and sizing.
    std::vector<HeardMessage> Moves() const { return recorder.Of(WATCHED); }
    // Rows sent to the window, one for each message.
    static std::vector<ExpectedMessage> SentTo(HWND window, const std::vector<UINT>& messages) {
        std::vector<ExpectedMessage> rows;
        for (UINT message : messages) rows.push_back(Sent(window, message));
        return rows;
    }
};

TEST_F(WindowPosition, MovingAndSizingTellsTheWindowInOrder) {
    struct Case {
        const char* name;
        int x, y, width, height;
        std::vector<UINT> messages;
    };
    const Case cases[] = {
        {"moved and sized",
         15,
         25,
         60,
         35,
         {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}},
        {"moved", 15, 25, 40, 30, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE}},
        {"sized", 10, 20, 60, 35, {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_SIZE}},
        {"neither", 10, 20, 40, 30, {WM_WINDOWPOSCHANGING}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HWND child = Child(0);
        MoveWindow(child, c.x, c.y, c.width, c.height, TRUE);
        const bool moved = c.x != 10 || c.y != 20, sized = c.width != 40 || c.height != 30;
        std::vector<ExpectedMessage> expected = SentTo(child, c.messages);
        for (ExpectedMessage& row : expected) {
            if (row.message == WM_WINDOWPOSCHANGED) row = row.State(Changes(moved, sized));
            if (row.message == WM_MOVE) row = row.LParam(Pair(c.x, c.y));  // in the parent
            if (row.message == WM_SIZE) row = row.Params(SIZE_RESTORED, Pair(c.width, c.height));
        }
        EXPECT_SEQUENCE(recorder, expected, Moves());
        DestroyWindow(child);
    }
}

TEST_F(WindowPosition, TheWindowDecidesOnTheWay) {
    // Without DefWindowProc's WM_WINDOWPOSCHANGED there is no WM_SIZE or WM_MOVE.
    passChangedOn = false;
    const HWND child = Child(0);
    SetWindowPos(child, nullptr, 0, 0, 70, 70, SWP_NOZORDER);
    EXPECT_SEQUENCE(recorder, SentTo(child, {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED}),
                    Moves());
    EXPECT_EQ(Client(child).right, 70);

    // WM_WINDOWPOSCHANGING may keep the size it was asked to change.
    passChangedOn = true;
    keepSizeWhileChanging = true;
    recorder.Clear();
    SetWindowPos(child, nullptr, 5, 5, 20, 20, SWP_NOZORDER);
    EXPECT_SEQUENCE(recorder, SentTo(child, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE}), Moves());
    RECT at;
    GetWindowRect(child, &at);
    EXPECT_EQ(at.right - at.left, 70);

    // SWP_NOSIZE and SWP_NOMOVE keep what they say; a new frame is calculated even at one size.
    keepSizeWhileChanging = false;
    recorder.Clear();
    SetWindowPos(child, nullptr, 99, 99, 1, 1, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_SEQUENCE(recorder, SentTo(child, {WM_WINDOWPOSCHANGING}), Moves());
    recorder.Clear();
    SetWindowPos(child, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
    EXPECT_SEQUENCE(recorder, SentTo(child, {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED}),
                    Moves());
}

TEST_F(WindowPosition, ABorderedChildHasAOnePixelFrame) {
    const HWND plain = Child(0), bordered = Child(WS_BORDER);
    EXPECT_EQ(Client(plain).right, 40);
    EXPECT_EQ(Client(plain).bottom, 30);
    EXPECT_EQ(Client(bordered).right, 38);  // two pixels smaller each way
    EXPECT_EQ(Client(bordered).bottom, 28);
    POINT origin{0, 0};
    ClientToScreen(bordered, &origin);
    RECT outer;
    GetWindowRect(bordered, &outer);
    EXPECT_EQ(origin.x, outer.left + 1);
    EXPECT_EQ(origin.y, outer.top + 1);
    EXPECT_EQ(outer.right - outer.left, 40);
    // The border is not the client's: a point on it hits HTBORDER.
    EXPECT_EQ(SendMessage(bordered, WM_NCHITTEST, 0, Pair(outer.left, outer.top + 5)), HTBORDER);
    EXPECT_EQ(SendMessage(bordered, WM_NCHITTEST, 0, Pair(origin.x, origin.y)), HTCLIENT);
    EXPECT_EQ(SendMessage(bordered, WM_NCHITTEST, 0, Pair(outer.right + 5, outer.top)), HTNOWHERE);

    // Resized, it keeps its frame; WM_MOVE and WM_SIZE speak of its client area.
    MoveWindow(bordered, 5, 6, 50, 40, TRUE);
    EXPECT_SEQUENCE(
        recorder, {Sent(bordered, WM_MOVE).LParam(Pair(6, 7)), Sent(bordered, WM_SIZE).LParam(Pair(48, 38))},
        recorder.Of({WM_MOVE, WM_SIZE}));
    // Without the style, and told the frame changed, it has none.
    SetWindowLong(bordered, GWL_STYLE, static_cast<LONG>(GetWindowLong(bordered, GWL_STYLE) & ~WS_BORDER));
    SetWindowPos(bordered, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
    EXPECT_EQ(Client(bordered).right, 50);
}

TEST_F(WindowPosition, TheClientAreaIsWhatWmNcCalcSizeAnswers) {
    clientInsetAnswer = 4;
    const HWND framed = Child(0);  // asked between WM_NCCREATE and WM_CREATE
    EXPECT_EQ(Client(framed).right, 32);
    MoveWindow(framed, 0, 0, 20, 100, TRUE);
    EXPECT_EQ(Client(framed).right, 12);
    EXPECT_EQ(Client(framed).bottom, 92);
    clientInsetAnswer = 30;  // more than there is: no client area, not a negative one
    MoveWindow(framed, 0, 0, 20, 20, TRUE);
    EXPECT_EQ(Client(framed).right, 0);
    EXPECT_EQ(Client(framed).bottom, 0);
}

}  // namespace
