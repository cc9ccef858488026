// Message maps and reflection: derived entries before base ones, a child's notification offered
// to the child's own map first, and the _EX entries deciding whether the parent hears it too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/wnd.h"
#ifndef _WIN32
#include "window_system/desktop.h"  // ResetWindowSystem
#endif

namespace {

std::vector<std::string> heard;

LRESULT PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

class Child : public CWnd {
public:
    BOOL passOn = FALSE;

protected:
    BOOL OnReflected(NMHDR*, LRESULT* result) {
        heard.push_back("child");
        *result = 7;
        return passOn ? FALSE : TRUE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Child, CWnd)
    ON_NOTIFY_REFLECT_EX(1234u, OnReflected)
END_MESSAGE_MAP()

class BaseParent : public CWnd {
protected:
    void OnBaseCommand() { heard.push_back("base command"); }
    void OnOverridden() { heard.push_back("base overridden"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BaseParent, CWnd)
    ON_COMMAND(10, OnBaseCommand)
    ON_COMMAND(11, OnOverridden)
END_MESSAGE_MAP()

class Parent : public BaseParent {
protected:
    void OnNotified(NMHDR*, LRESULT*) { heard.push_back("parent"); }
    void OnDerived() { heard.push_back("derived overridden"); }
    void OnChildChange() { heard.push_back("parent change"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Parent, BaseParent)
    ON_NOTIFY(1234u, 5, OnNotified)
    ON_COMMAND(11, OnDerived)
    ON_EN_CHANGE(5, OnChildChange)
END_MESSAGE_MAP()

class MessageMaps : public ::testing::Test {
protected:
    Parent parent;
    Child child;
    void SetUp() override {
#ifndef _WIN32
        ResetWindowSystem();  // the platform's starts afresh with each process; ours with each test
#endif
        heard.clear();
        WNDCLASS plain{};
        plain.lpfnWndProc = PlainProc;
        plain.hInstance = GetModuleHandle(nullptr);
        plain.lpszClassName = "TestPlain";
        RegisterClass(&plain);
        ASSERT_TRUE(parent.CreateEx(0, "TestPlain", "parent", WS_POPUP, 0, 0, 100, 100, nullptr, 0));
        ASSERT_TRUE(child.CreateEx(0, "TestPlain", "child", WS_CHILD, 0, 0, 10, 10, parent, 5));
    }
    void TearDown() override {
        child.DestroyWindow();
        parent.DestroyWindow();
    }
    LRESULT Notify() {
        NMHDR header{child.m_hWnd, 5, 1234u};
        return SendMessage(parent, WM_NOTIFY, 5, reinterpret_cast<LPARAM>(&header));
    }
};

TEST_F(MessageMaps, DerivedEntriesComeBeforeTheBasesAndTheBaseStillAnswers) {
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(11, 0), 0);
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(10, 0), 0);
    EXPECT_EQ(heard, (std::vector<std::string>{"derived overridden", "base command"}));
}

TEST_F(MessageMaps, ReflectionOffersTheChildFirstAndAnExHandlerDecidesWhetherTheParentHears) {
    EXPECT_EQ(Notify(), 7);
    EXPECT_EQ(heard, (std::vector<std::string>{"child"}));
    heard.clear();
    child.passOn = TRUE;
    Notify();
    EXPECT_EQ(heard, (std::vector<std::string>{"child", "parent"}));
}

TEST_F(MessageMaps, ACommandFromAChildWithoutAReflectedEntryReachesTheParent) {
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(5, EN_CHANGE), reinterpret_cast<LPARAM>(child.m_hWnd));
    EXPECT_EQ(heard, (std::vector<std::string>{"parent change"}));
}

TEST_F(MessageMaps, TheObjectLetsGoOfItsWindowWhenTheWindowGoes) {
    const HWND window = child.m_hWnd;
    DestroyWindow(window);
    EXPECT_EQ(child.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(window), nullptr);
}

// Every message asks for the window's object: the answer follows each attachment at once, and a
// window that is gone has none, even one attached without our procedure that nothing detached.
TEST_F(MessageMaps, TheObjectOfAWindowFollowsEveryAttachment) {
    const HWND window =
        CreateWindowEx(0, "TestPlain", "plain", WS_CHILD, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
    CWnd other;
    EXPECT_EQ(CWnd::FromHandlePermanent(window), nullptr);
    ASSERT_TRUE(other.Attach(window));
    EXPECT_EQ(CWnd::FromHandlePermanent(window), &other);
    EXPECT_EQ(other.Detach(), window);
    EXPECT_EQ(CWnd::FromHandlePermanent(window), nullptr);
    ASSERT_TRUE(other.Attach(window));
    EXPECT_EQ(CWnd::FromHandlePermanent(window), &other);
    DestroyWindow(window);
    EXPECT_EQ(CWnd::FromHandlePermanent(window), nullptr);
}

}  // namespace
