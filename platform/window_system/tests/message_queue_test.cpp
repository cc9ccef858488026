// The queue of the one user-interface thread: posted messages in order, then painting, then
// timers; each timer at its interval on the clock the test moves, until killed or its window goes.
#include <gtest/gtest.h>

#include <vector>

#include "small_dialogs.h"
#include "testing/input_driver.h"
#include "testing/test_window.h"

namespace {

using namespace small_dialogs;

constexpr UINT WM_FIRST = WM_USER + 1, WM_SECOND = WM_USER + 2;

class MessageQueue : public ::testing::Test {
protected:
    InputDriver driver;
    MessageRecorder recorder;
    HWND top = nullptr, left = nullptr, right = nullptr;

    void SetUp() override {
        top = HeardWindow(nullptr, 0, 0, 200, 100);
        left = HeardWindow(top, 10, 10, 50, 50);
        right = HeardWindow(top, 100, 10, 50, 50);
        recorder.Name(top, "top");
        recorder.Name(left, "left");
        recorder.Name(right, "right");
        driver.Settle();
        recorder.Clear();
    }
};

TEST_F(MessageQueue, PostedMessagesComeInOrderThenPaintingThenTimers) {
    SetTimer(top, 1, 10, nullptr);
    driver.Backend().ManualTime().Advance(10);  // the timer is due before anything is settled
    InvalidateRect(right, nullptr, FALSE);
    InvalidateRect(left, nullptr, FALSE);
    PostMessage(right, WM_SECOND, 0, 0);
    PostMessage(left, WM_FIRST, 0, 0);
    driver.Settle();
    // Siblings paint in their (creation) order, whatever the order they were invalidated in.
    EXPECT_SEQUENCE(recorder,
                    {Posted(right, WM_SECOND), Posted(left, WM_FIRST), Posted(left, WM_PAINT),
                     Posted(right, WM_PAINT), Posted(top, WM_TIMER).WParam(1)},
                    recorder.Of({WM_FIRST, WM_SECOND, WM_PAINT, WM_TIMER}));
}

TEST_F(MessageQueue, OnlyWhatIsStillInvalidIsPainted) {
    InvalidateRect(left, nullptr, FALSE);
    InvalidateRect(right, nullptr, FALSE);
    ValidateRect(left, nullptr);
    driver.Settle();
    EXPECT_SEQUENCE(recorder, {Posted(right, WM_PAINT)}, recorder.Of({WM_PAINT}));
    recorder.Clear();
    driver.Settle();
    EXPECT_SEQUENCE(recorder, {}) << "a window that painted is not asked again";
}

// The caret's on phase lasts its whole blink time from where it last moved, however late in
// the phase that was; then it blinks (its rectangle repainted) at each blink time.
TEST_F(MessageQueue, TheCaretBlinksItsTimeAfterItLastMoved) {
    SetFocus(left);
    CreateCaret(left, nullptr, 1, 10);
    ShowCaret(left);
    driver.Advance(GetCaretBlinkTime() - 10);
    SetCaretPos(5, 0);
    driver.Settle();
    recorder.Clear();
    driver.Advance(GetCaretBlinkTime() - 1);
    EXPECT_SEQUENCE(recorder, {}, recorder.Of({WM_PAINT})) << "blinked before its time";
    driver.Advance(1);
    EXPECT_SEQUENCE(recorder, {Posted(left, WM_PAINT)}, recorder.Of({WM_PAINT}));
    driver.Advance(GetCaretBlinkTime());
    EXPECT_SEQUENCE(recorder, {Posted(left, WM_PAINT), Posted(left, WM_PAINT)}, recorder.Of({WM_PAINT}));
}

// Keys that come faster than they are taken read the clock once for the backlog, not once or
// more a key: their messages carry the time the backlog was taken. (A window of its own: the
// recorder reads the clock for each message it hears.)
TEST_F(MessageQueue, KeysInABurstReadTheClockOnceForAll) {
    static DWORD firstTime = 0, lastTime = 0;
    static int keys = 0;
    const HWND typedInto = CreateTestParent(
        "VelmorinTypedInto",
        [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
            if (message == WM_KEYDOWN) {
                if (keys++ == 0) firstTime = GetMessageTime();
                lastTime = GetMessageTime();
                SetCaretPos(keys, 0);  // as an edit moves its caret on each key
            }
            return DefWindowProc(window, message, wParam, lParam);
        },
        50, 50);
    SetFocus(typedInto);
    CreateCaret(typedInto, nullptr, 1, 10);
    ShowCaret(typedInto);
    driver.Settle();
    const ManualClock& clock = driver.Backend().ManualTime();
    const std::uint64_t before = clock.Reads();
    driver.Burst([&] {
        for (int key = 0; key < 100; ++key) driver.Key('A');
    });
    EXPECT_LT(clock.Reads() - before, 10u);
    EXPECT_EQ(keys, 100);
    EXPECT_EQ(firstTime, lastTime);
}

TEST_F(MessageQueue, TimersFireAtTheirIntervalsUntilKilledOrReplaced) {
    const Milliseconds start = CurrentClock().Now();
    SetTimer(top, 1, 100, nullptr);
    SetTimer(left, 2, 250, nullptr);
    driver.Advance(500);
    std::vector<std::pair<UINT_PTR, Milliseconds>> fired;
    for (const HeardMessage& heard : recorder.Of({WM_TIMER}))
        fired.emplace_back(heard.wParam, heard.at - start);
    const std::vector<std::pair<UINT_PTR, Milliseconds>> expected = {{1, 100}, {1, 200}, {2, 250}, {1, 300},
                                                                     {1, 400}, {1, 500}, {2, 500}};
    EXPECT_EQ(fired, expected);

    recorder.Clear();
    SetTimer(top, 1, 300, nullptr);  // the same id again: one timer, its interval from now
    KillTimer(left, 2);
    driver.Advance(600);
    EXPECT_SEQUENCE(recorder, {Posted(top, WM_TIMER).WParam(1), Posted(top, WM_TIMER).WParam(1)},
                    recorder.Of({WM_TIMER}));
    EXPECT_FALSE(KillTimer(left, 2)) << "killed twice";

    recorder.Clear();
    DestroyWindow(top);  // its timer goes with it
    driver.Advance(1000);
    EXPECT_SEQUENCE(recorder, {}, recorder.Of({WM_TIMER}));
    EXPECT_EQ(NextTimerDeadline(), NEVER);
}

// A program stalled past many intervals gets one WM_TIMER, not one for each it missed (a held
// arrow would run on by the stall), and the next comes an interval after that one.
TEST_F(MessageQueue, ATimerComeLateToFiresOnce) {
    const Milliseconds start = CurrentClock().Now();
    SetTimer(top, 1, 100, nullptr);
    driver.Backend().ManualTime().Advance(1000);  // no Settle at each deadline: the program was away
    driver.Settle();
    EXPECT_EQ(recorder.Of({WM_TIMER}).size(), 1u);
    driver.Advance(99);
    EXPECT_EQ(recorder.Of({WM_TIMER}).size(), 1u);
    driver.Advance(1);
    ASSERT_EQ(recorder.Of({WM_TIMER}).size(), 2u);
    EXPECT_EQ(recorder.Of({WM_TIMER}).back().at - start, 1100u);
}

TEST_F(MessageQueue, MessagesForAWindowThatIsGoneAreDropped) {
    PostMessage(left, WM_FIRST, 0, 0);
    PostMessage(right, WM_SECOND, 0, 0);
    DestroyWindow(left);
    driver.Settle();
    EXPECT_SEQUENCE(recorder, {Posted(right, WM_SECOND)}, recorder.Of({WM_FIRST, WM_SECOND}));
}

// What the program's measurement echo stands on: the hook sees each message sent, before the
// window's procedure does, until it is taken off.
TEST_F(MessageQueue, TheSentMessageHookSeesEachBeforeItsWindow) {
    const HOOKPROC hookProcedure = [](int code, WPARAM, LPARAM lParam) -> LRESULT {
        const auto& sent = *reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && sent.message == WM_FIRST) MessageRecorder::Hear(sent.hwnd, WM_SECOND, 0, 0);
        return 0;
    };
    const HHOOK hook = SetWindowsHookEx(WH_CALLWNDPROC, hookProcedure, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    EXPECT_EQ(SetWindowsHookEx(WH_CALLWNDPROC, hookProcedure, nullptr, GetCurrentThreadId()), nullptr)
        << "one hook of a kind at a time";
    SendMessage(left, WM_FIRST, 0, 0);
    EXPECT_SEQUENCE(recorder, {Sent(left, WM_SECOND), Sent(left, WM_FIRST)});
    EXPECT_TRUE(UnhookWindowsHookEx(hook));
    EXPECT_FALSE(UnhookWindowsHookEx(hook));
    recorder.Clear();
    SendMessage(left, WM_FIRST, 0, 0);
    EXPECT_SEQUENCE(recorder, {Sent(left, WM_FIRST)});
}

// What the echo's writing out stands on: the idle hook is called only when the thread is about
// to sleep, after what was queued and painted, before what it wakes for.
TEST_F(MessageQueue, TheIdleHookIsCalledBeforeTheThreadSleeps) {
    const HOOKPROC idle = [](int code, WPARAM, LPARAM) -> LRESULT {
        if (code == HC_ACTION) MessageRecorder::Hear(nullptr, WM_SECOND, 0, 0);
        return 0;
    };
    const HHOOK hook = SetWindowsHookEx(WH_FOREGROUNDIDLE, idle, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    PostMessage(left, WM_FIRST, 0, 0);
    InvalidateRect(right, nullptr, FALSE);
    MSG message;
    for (int taken = 0; taken < 2; ++taken) {
        ASSERT_TRUE(GetMessage(&message, nullptr, 0, 0));
        DispatchMessage(&message);
    }
    EXPECT_SEQUENCE(recorder, {Posted(left, WM_FIRST), Posted(right, WM_PAINT)},
                    recorder.Of({WM_FIRST, WM_PAINT, WM_SECOND}));
    GetMessage(&message, nullptr, 0, 0);  // nothing left: it sleeps until the backend has something
    EXPECT_SEQUENCE(recorder, {Sent(nullptr, WM_SECOND)}, recorder.Of({WM_SECOND}));
    EXPECT_TRUE(UnhookWindowsHookEx(hook));
}

}  // namespace
