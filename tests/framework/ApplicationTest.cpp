/*
 * Runs the application's message loop on injected keys and checks who gets them and how the loop
 * ends. A scheduled callback runs inside Run, once the main window exists, and injects keys or
 * notes the window's state. The loop offers a message to the dialog, MDI and accelerator steps in
 * turn, and the first that returns true keeps it from the frame. What the steps and the frame see
 * goes into the shared trace, which SetUp empties. UM_DONE closes the frame and so lets Run
 * return.
 */
#include "framework/Application.h"
#include "tests/support/Input.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/WindowsTest.h"
#include "winapi/host/EventLoop.h"
#include "winapi/user/Focus.h"
#include "winapi/user/Queue.h"
#include "winapi/user/VirtualKeys.h"
#include "winapi/user/WindowScreen.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {
constexpr UINT UM_DONE = 0x460;

std::vector<std::string> trace;

class Frame : public Window {
public:
    using Window::Window;
    // The table is built on the first call and extends Window's; the virtual Handlers makes it
    // reachable through a plain Window.
    static const HandlerTable& ClassHandlers()
    {
        static const HandlerTable t(Window::ClassHandlers(), {
            On(WM_KEYDOWN, &Frame::KeyDown),
            On(WM_CHAR, &Frame::Char),
            On(UM_DONE, &Frame::Done),
        });
        return t;
    }
    const HandlerTable& Handlers() const override { return ClassHandlers(); }
    void KeyDown(Message& m) { trace.push_back("key " + std::to_string(m.WParam)); }
    void Char(Message& m) { trace.push_back(std::string("char ") + static_cast<char>(m.WParam)); }
    void Done(Message&) { ShutDownWindow(); }
};

// Records the loop's offers; the dialog takes Tab, the MDI translation F6, the accelerators
// Enter.
class RecordingApplication : public Application {
public:
    using Application::Application;
    void InitMainWindow() override { MainWindow = std::make_unique<Frame>(nullptr, "Tarnel"); }

protected:
    bool ProcessDialogMessage(MSG& msg) override { return Offer("dialog", msg, VK_TAB); }
    bool ProcessMdiAccels(MSG& msg) override { return Offer("mdi", msg, VK_F6); }
    bool ProcessAccels(MSG& msg) override { return Offer("accel", msg, VK_RETURN); }

private:
    // Returning true marks the message as taken, which ends the round of offers. Messages other
    // than WM_KEYDOWN are declined without a record, so paint or WM_CHAR traffic does not blur the
    // trace.
    static bool Offer(const char* who, const MSG& msg, WORD takes)
    {
        if (msg.message != WM_KEYDOWN)
            return false;
        trace.push_back(std::string(who) + " " + std::to_string(msg.wParam));
        return msg.wParam == takes;
    }
};

class ApplicationTest : public WindowsTest {
protected:
    void SetUp() override
    {
        WindowsTest::SetUp();
        trace.clear();
    }
};

TEST_F(ApplicationTest, TheLoopOffersEachMessageInOrderAndEndsWithTheMainWindow)
{
    RecordingApplication app("Tarnel");
    EXPECT_EQ(Application::Current(), &app);
    // Typed once Run has created the frame and waits in its loop.
    HWND frame = 0;
    ScheduleInMessageLoop(0, [&] {
        frame = app.MainWindow->Handle;
        SetFocus(frame);
        InjectKey(VK_TAB);
        InjectKey(VK_F6);
        InjectKey(VK_RETURN);
        InjectText("a");
        PostInputMessage(frame, UM_DONE, 0, 0);
    });
    EXPECT_EQ(app.Run(), 0);
    // Tab (9) stops at the dialog, F6 (117) at the MDI step and Enter (13) at the accelerators.
    // The letter, key code 65, is declined three times, so it reaches the frame as a key press and
    // then as a character.
    EXPECT_THAT(trace, ElementsAre("dialog 9", "dialog 117", "mdi 117", "dialog 13", "mdi 13", "accel 13",
                                   "dialog 65", "mdi 65", "accel 65", "key 65", "char a"));
    ASSERT_NE(frame, 0);
    EXPECT_FALSE(IsWindow(frame)) << "the main window's end ended the loop";
    ASSERT_TRUE(app.MainWindow) << "the application deletes it when it goes";
    EXPECT_EQ(app.MainWindow->Handle, 0);
}
TEST_F(ApplicationTest, TheMainWindowIsShownAsTheStartAsks)
{
    struct Row {
        int CmdShow;
        bool Visible, Iconic, Zoomed;
    } rows[] = {
        {SW_SHOWNORMAL, true, false, false},
        {SW_SHOWMINIMIZED, true, true, false},
        {SW_SHOWMAXIMIZED, true, false, true},
        {SW_HIDE, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.CmdShow);
        RecordingApplication app("Tarnel", 0, row.CmdShow);
        // Filled in while the loop runs, because the window is gone once Run has returned.
        Row seen{};
        ScheduleInMessageLoop(0, [&] {
            HWND frame = app.MainWindow->Handle;
            seen = {row.CmdShow, IsWindowVisible(frame) != 0, IsIconic(frame) != 0, IsZoomed(frame) != 0};
            PostMessage(frame, UM_DONE, 0, 0);
        });
        EXPECT_EQ(app.Run(), 0);
        EXPECT_EQ(seen.Visible, row.Visible);
        EXPECT_EQ(seen.Iconic, row.Iconic);
        EXPECT_EQ(seen.Zoomed, row.Zoomed);
    }
}
}  // namespace
