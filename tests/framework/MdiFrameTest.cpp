/*
 * Runs an MDI frame on its real menu and accelerator resources and on injected keys. The handlers
 * of the document children write what reaches them into one shared trace, which the fixture
 * empties before each test, so a test can compare the order and the receiver of the input. The
 * frame names a new child after NextTitle, which therefore has to be set before CreateChild. Keys
 * are injected first, the message loop then runs until idle, and only after that are trace and
 * focus read.
 */
#include "framework/Application.h"
#include "framework/MdiFrame.h"
#include "tests/support/Input.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/WindowsTest.h"
#include "winapi/menu/Accelerators.h"
#include "winapi/menu/Menu.h"
#include "winapi/user/Focus.h"
#include "winapi/user/Queue.h"
#include "winapi/user/VirtualKeys.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using ::testing::ElementsAre;

namespace {
std::vector<std::string> trace;

class Document : public MdiChild {
public:
    using MdiChild::MdiChild;
    static const HandlerTable& ClassHandlers()
    {
        static const HandlerTable t(MdiChild::ClassHandlers(), {
            On(CommandKey(1241), &Document::Home, "caret to the line's start"),
            On(WM_CHAR, &Document::Char, "typing"),
        });
        return t;
    }
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

    void Home(Message& msg) { trace.push_back(Title + " home lParam " + std::to_string(msg.LParamHi())); }
    void Char(Message& msg) { trace.push_back(Title + " char " + std::string(1, static_cast<char>(msg.WParam))); }
};

class Frame : public MdiFrame {
public:
    Frame() : MdiFrame("Tarnel", "TARNEL_Menu_Bar") {}
    std::string NextTitle;
    MdiChild* InitChild() override
    {
        // The title is read at the moment the child is made, so each CreateChild uses the value
        // NextTitle has then. The client window takes the ownership; the pointer returned is only
        // for use.
        return static_cast<MdiChild*>(ClientWindow->AddChild(std::make_unique<Document>(ClientWindow, NextTitle.c_str())));
    }
};

class MdiFrameTest : public WindowsTest {
protected:
    void SetUp() override
    {
        WindowsTest::SetUp();
        trace.clear();
    }
};

TEST_F(MdiFrameTest, TheShippedMenuAndAcceleratorsLoad)
{
    HMENU bar = LoadMenu(0, "TARNEL_Menu_Bar");
    ASSERT_EQ(GetMenuItemCount(bar), 3);
    EXPECT_EQ(GetMenuItemID(GetSubMenu(bar, 0), 0), 42311u);
    EXPECT_EQ(GetMenuItemID(GetSubMenu(bar, 1), 0), 42761u) << "the window menu at position 1";
    EXPECT_EQ(GetMenuItemID(GetSubMenu(bar, 2), 0), 42861u);
    DestroyMenu(bar);
    HACCEL keys = LoadAccelerators(0, "TARNEL_ACCEL");
    // Without a buffer the call returns the number of entries. The assertion ends the test before
    // a table of another size is copied into the 45 places below.
    ASSERT_EQ(CopyAcceleratorTable(keys, nullptr, 0), 45);
    ACCEL entries[45];
    CopyAcceleratorTable(keys, entries, 45);
    EXPECT_EQ(entries[1].key, VK_RETURN);
    EXPECT_EQ(entries[1].fVirt, FVIRTKEY | FALT);
    EXPECT_EQ(entries[1].cmd, 1222);
    EXPECT_EQ(entries[44].cmd, 1278);
    EXPECT_EQ(entries[44].fVirt, FVIRTKEY | FCONTROL | FSHIFT);
    DestroyAcceleratorTable(keys);
    std::string error;
    // A template that cannot be read gives 0 instead of a table, and the message names the line.
    EXPECT_EQ(ReadAcceleratorTemplate("VK_HOME 1241 VIRTKEY WINKEY\n", &error), 0);
    EXPECT_NE(error.find("line 1"), std::string::npos) << error;
}

TEST_F(MdiFrameTest, AnAcceleratorAnMdiKeyAndAnEditingKeyEachReachTheirHandler)
{
    Application app("Tarnel");
    app.Accelerators = LoadAccelerators(0, "TARNEL_ACCEL");
    auto owned = std::make_unique<Frame>();
    Frame* frame = owned.get();
    app.MainWindow = std::move(owned);
    frame->Attr.Style |= WS_VISIBLE;
    ASSERT_TRUE(frame->Create());
    ASSERT_NE(app.MdiClient, 0) << "the client registers itself for the MDI keys";
    for (const char* title : {"a.tex", "b.tex"}) {
        frame->NextTitle = title;
        ASSERT_NE(frame->CreateChild(), nullptr);
    }
    RunUntilIdle();
    ASSERT_NE(Window::FromHandle(GetFocus()), nullptr);
    EXPECT_EQ(Window::FromHandle(GetFocus())->Title, "b.tex");

    InjectKey(VK_HOME);       // an accelerator: WM_COMMAND 1241 to the frame, routed to the focus
    InjectText("x");          // typing reaches the focused child
    InjectKey(VK_F6, kCtrl);  // the MDI key: the next child
    // The next child must have the focus before "y" is typed, or the character could still go to
    // b.tex.
    RunUntilIdle();
    InjectText("y");
    RunUntilIdle();
    // The 1 is the high word of lParam, which marks a WM_COMMAND that comes from an accelerator; a
    // menu choice has 0 there.
    EXPECT_THAT(trace, ElementsAre("b.tex home lParam 1", "b.tex char x", "a.tex char y"));
    EXPECT_EQ(Window::FromHandle(GetFocus())->Title, "a.tex");

    InjectKey(VK_F4, kCtrl);  // closes the active child
    RunUntilIdle();
    EXPECT_EQ(frame->ClientWindow->Children().size(), 1u);
    EXPECT_EQ(Window::FromHandle(GetFocus())->Title, "b.tex");
    // The frame and its children go while app still exists; the accelerator table goes last, when
    // no loop translates keys with it any more.
    app.MainWindow.reset();
    DestroyAcceleratorTable(app.Accelerators);
}
}
