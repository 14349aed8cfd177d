/*
 * Tests how window objects receive messages, from their creation to their deletion. Each window
 * class keeps a static table of handlers laid over its base's table; a message is looked up from
 * the newest layer down, and what has no entry goes to default processing or to the procedure of a
 * control taken over. Commands are looked up by a key of their own and travel from the focus
 * window up its parents. Handlers note their calls in a shared trace that the fixture clears
 * before each test. The later tests follow objects and windows through closing, shutting down and
 * subclassing.
 */
#include "framework/Application.h"
#include "framework/Window.h"
#include "tests/support/Input.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/WindowsTest.h"
#include "winapi/user/Focus.h"
#include "winapi/user/Queue.h"
#include "winapi/user/SystemMetrics.h"

#include <gmock/gmock.h>

#include <map>

using ::testing::ElementsAre;

namespace {
// These numbers lie above WM_USER (0x400), so the system gives them no meaning and default
// processing does nothing with them.
constexpr UINT UM_READ_FILE = 0x40B;
constexpr UINT UM_PING = 0x450;
constexpr UINT UM_SHUT = 0x451;

std::vector<std::string> trace;

// Three layers, as the document window is built: each later table overrides by number.
class Layer1 : public Window {
public:
    using Window::Window;
    static const HandlerTable& ClassHandlers()
    {
        // A function-local static is built on the first call, and the base's table before it,
        // because it is an argument here. That settles the order whichever class is used first.
        // The base table is only referred to, which is why Base() can be asked for it later.
        static const HandlerTable table(Window::ClassHandlers(), {
            On(UM_PING, &Layer1::Ping, "ping"),
            On(UM_READ_FILE, &Layer1::ReadFile, "read the file"),
            On(CommandKey(1227), &Layer1::LineDown, "line down"),
        });
        return table;
    }
    // Each layer has to override this, for the virtual call is what picks the newest table. A
    // class that leaves it out would run with its base's entries only.
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

protected:
    void Ping(Message& m) { m.Result = 1; }
    void ReadFile(Message& m)
    {
        trace.push_back("read with status " + std::to_string(m.WParam));
        m.WParam = 13;  // handlers may rewrite the record for those who read it after them
        // 0 stands for success, given only for the agreed lParam 131313; any other value gives 1.
        m.Result = m.LParam == 131313 ? 0 : 1;
    }
    void LineDown(Message& m)
    {
        trace.push_back("line down " + std::to_string(m.LParam));
        // The unusual result lets a caller see that this handler ran, even when it was reached
        // through another command.
        m.Result = 1227;
    }
};

class Layer2 : public Layer1 {
public:
    using Layer1::Layer1;
    static const HandlerTable& ClassHandlers()
    {
        static const HandlerTable table(Layer1::ClassHandlers(), {
            On(UM_PING, &Layer2::Ping2, "ping, second layer"),
            On(CommandKey(1916), &Layer2::MenuAlias, "the menu's line down"),
        });
        return table;
    }
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

protected:
    void Ping2(Message& m)
    {
        Ping(m);  // the layer below first, then its own part
        m.Result += 10;
    }
    // Hands its record unchanged to the handler of another command of the same window.
    void MenuAlias(Message& m) { CallHandler(CommandKey(1227), m); }
};

class Layer3 : public Layer2 {
public:
    using Layer2::Layer2;
    static const HandlerTable& ClassHandlers()
    {
        static const HandlerTable table(Layer2::ClassHandlers(), {
            On(UM_PING, &Layer3::Ping3, "ping, third layer"),
            On(UM_SHUT, &Layer3::Shut, "shut down"),
        });
        return table;
    }
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

    // Set by a test that wants to know when the object is deleted. The flag has to outlive the
    // object, as the destructor writes through the pointer.
    bool* Deleted = nullptr;
    ~Layer3() override
    {
        if (Deleted)
            *Deleted = true;
    }

protected:
    void Ping3(Message& m)
    {
        // Ping2 calls Ping in turn, so the result grows from the bottom: 1, then 11, then 111. An
        // override that did not call down would hide the layers below it.
        Ping2(m);
        m.Result += 100;
    }
    void Shut(Message& m)
    {
        ShutDownWindow();
        Title = "still here";  // the object outlives the handler that shut it down
        // Asked through the handle in the record, since the object may have let go of its own by
        // now. The answer 3 means that the window is already gone while the handler still runs.
        m.Result = IsWindow(m.Receiver) ? 2 : 3;
    }
};

class FrameworkTest : public WindowsTest {
protected:
    void SetUp() override
    {
        WindowsTest::SetUp();
        trace.clear();
    }
};

TEST_F(FrameworkTest, LaterLayersOverrideByNumberAndDefaultProcessingTakesTheRest)
{
    Layer3 w(nullptr, "layers");
    ASSERT_TRUE(w.Create());
    EXPECT_EQ(w.SendMsg(UM_PING), 111);
    EXPECT_EQ(w.SendMsg(WM_GETTEXTLENGTH), 6) << "no entry: the default window procedure";
    // A low word other than 0 in lParam makes WM_COMMAND a control's notification, looked up under
    // a different key, so the command's entry is not found.
    EXPECT_EQ(w.SendMsg(WM_COMMAND, 1916, 42), 0) << "lParam 42: a control's notification, not the command";
    // Runs MenuAlias, which passes the record on to LineDown; hence the result 1227 and the lParam
    // 0 in the trace.
    EXPECT_EQ(w.SendMsg(WM_COMMAND, 1916, 0), 1227);
    EXPECT_THAT(trace, ElementsAre("line down 0"));
    const HandlerTable& t = Layer3::ClassHandlers();
    EXPECT_STREQ(t.Find(UM_PING)->Name, "ping, third layer");
    EXPECT_STREQ(t.Base()->Find(UM_PING)->Name, "ping, second layer");
    EXPECT_STREQ(t.Find(WM_CLOSE)->Name, "close on agreement") << "the framework's own layer lies below";
    // Only the entries this layer adds are counted, ping and shut down; what Find reaches below is
    // not among them.
    EXPECT_EQ(t.OwnEntries().size(), 2u);
}

TEST_F(FrameworkTest, AHandlerCalledByNumberRewritesTheRecordItIsGiven)
{
    Layer3 w(nullptr, "doc");
    ASSERT_TRUE(w.Create());
    // A record filled by hand: receiver, message, wParam, lParam and result. The result starts at
    // -5, a value no handler here gives, so that an untouched record can be told from one that was
    // handled.
    Message m{w.Handle, UM_READ_FILE, 4, 131313, -5};
    ASSERT_TRUE(w.CallHandler(UM_READ_FILE, m));
    EXPECT_EQ(m.Result, 0);
    EXPECT_EQ(m.WParam, 13);
    Message none{w.Handle, 0x499, 0, 0, -5};
    EXPECT_FALSE(w.CallHandler(0x499, none));
    EXPECT_EQ(none.Result, -5) << "no handler: nothing ran, not even default processing";
    // The key passed to CallHandler selects the entry, not the message number in the record. As no
    // routing takes place, lParam 7 does not turn the call into a notification.
    Message command{w.Handle, WM_COMMAND, 1227, 7, 0};
    ASSERT_TRUE(w.CallHandler(CommandKey(1227), command));
    EXPECT_EQ(command.Result, 1227);
    EXPECT_THAT(trace, ElementsAre("read with status 4", "line down 7"));
}

// A window whose commands are chosen for each object, so that one class can play frame, client and
// document in the routing tests.
class Routed : public Window {
public:
    Routed(Window* parent, LPCSTR title, bool handles5, bool handles6)
        : Window(parent, title), handles5_(handles5), handles6_(handles6)
    {
    }
    static const HandlerTable& Both()
    {
        static const HandlerTable t(Window::ClassHandlers(), {
            On(CommandKey(5), &Routed::Run, "five"),
            On(CommandKey(6), &Routed::Run, "six"),
            On(NotificationKey(30), &Routed::Notified, "child 30"),
        });
        return t;
    }
    static const HandlerTable& Five()
    {
        static const HandlerTable t(Window::ClassHandlers(), {On(CommandKey(5), &Routed::Run, "five")});
        return t;
    }
    static const HandlerTable& Six()
    {
        static const HandlerTable t(Window::ClassHandlers(), {On(CommandKey(6), &Routed::Run, "six")});
        return t;
    }
    // The table depends on the object, not only on its class. Each one returned is a static, so
    // the reference stays valid after the call.
    const HandlerTable& Handlers() const override
    {
        if (handles5_ && handles6_)
            return Both();
        if (handles5_)
            return Five();
        if (handles6_)
            return Six();
        return Window::ClassHandlers();
    }
    void Run(Message& m)
    {
        trace.push_back(Title + " runs " + std::to_string(m.WParam));
        m.Result = 1;
    }
    void Notified(Message& m) { trace.push_back(Title + " notified by child " + std::to_string(m.WParam) + " code " + std::to_string(m.LParamHi())); }

    bool Refuse = false;
    // A refusal answers at once; otherwise the base decides, which also asks the children.
    bool CanClose() override { return !Refuse && Window::CanClose(); }

private:
    bool handles5_, handles6_;
};

TEST_F(FrameworkTest, ACommandGoesToTheFocusWindowAndUpItsParents)
{
    Routed frame(nullptr, "frame", true, true);
    // The children are made as objects only and have no handle yet; creating the frame creates
    // their windows too.
    auto* client = frame.MakeChild<Routed>("client", false, false);
    auto* doc = client->MakeChild<Routed>("doc", true, false);
    auto* other = frame.MakeChild<Routed>("bar", false, false);
    ASSERT_TRUE(frame.Create());
    ASSERT_NE(doc->Handle, 0) << "SetupWindow created the children";
    SetFocus(doc->Handle);

    frame.SendMsg(WM_COMMAND, 5, 0);                 // the focus window has it
    // The high word 1 marks an accelerator while the low word stays 0, so it is still a command.
    // The document has only command 5 and the client none, so the search ends at the frame.
    frame.SendMsg(WM_COMMAND, 6, MAKELPARAM(0, 1));  // an accelerator: up to the frame
    SetFocus(other->Handle);
    // The focus is now in a window that has no entry for 5. The document runs the command all the
    // same, because it is the receiver.
    doc->SendMsg(WM_COMMAND, 5, 0);                  // sent to a window without the focus: it runs its own
    client->SendMsg(WM_COMMAND, 7, 0);               // nobody has it: default processing, no loop
    // The low word holds the control's handle and the high word the notification code 2. It is
    // handled by the window that receives it, without a search from the focus.
    frame.SendMsg(WM_COMMAND, 30, MAKELPARAM(other->Handle, 2));  // a control's notification
    EXPECT_THAT(trace, ElementsAre("doc runs 5", "frame runs 6", "doc runs 5", "frame notified by child 30 code 2"));
}

TEST_F(FrameworkTest, AnObjectShutDownInsideItsHandlerIsDeletedAfterwards)
{
    Window frame(nullptr, "frame");
    bool deleted = false;
    // The document is made on the heap and owned by the frame, as shutting down deletes the
    // object; one on the stack could not be used here.
    auto* doc = frame.MakeChild<Layer3>("doc");
    doc->Deleted = &deleted;
    ASSERT_TRUE(frame.Create());
    // Kept in a variable because doc points to a deleted object once the message has been sent.
    HWND h = doc->Handle;
    EXPECT_EQ(SendMessage(h, UM_SHUT, 0, 0), 3);
    EXPECT_TRUE(deleted) << "deleted once the outermost handler returned";
    EXPECT_FALSE(IsWindow(h));
    EXPECT_TRUE(frame.Children().empty());
    EXPECT_EQ(Window::FromHandle(h), nullptr);
}

TEST_F(FrameworkTest, CloseAsksEveryChildAndTheMainWindowEndsTheLoop)
{
    Application app("Tarnel");
    app.MainWindow = std::make_unique<Routed>(nullptr, "frame", false, false);
    auto* frame = static_cast<Routed*>(app.MainWindow.get());
    auto* doc = frame->MakeChild<Routed>("doc", false, false);
    ASSERT_TRUE(frame->Create());
    doc->Refuse = true;
    // The frame itself agrees; the refusal comes from the document, asked through the base's
    // CanClose. Window and loop must both go on.
    frame->SendMsg(WM_CLOSE);
    EXPECT_TRUE(IsWindow(frame->Handle)) << "a child refused";
    EXPECT_FALSE(QuitPending());
    doc->Refuse = false;
    // Noted before the close, which sets the object's Handle to 0.
    HWND h = frame->Handle;
    frame->SendMsg(WM_CLOSE);
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(frame->Handle, 0) << "the object stays, without its window";
    EXPECT_TRUE(QuitPending());
    // Takes away the pending quit, which would otherwise end the message loop of the next test at
    // once.
    DiscardQueuedMessages();
}

TEST_F(FrameworkTest, AnObjectTakesOverAnExistingWindowAndPassesTheRestToItsProcedure)
{
    WNDCLASS wc;
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        // Answers UM_PING with 5, a result the layers never give, so the test can tell which of
        // the two procedures replied. WM_USER + 99 has no entry in the layers' tables and must
        // reach this procedure.
        return m == UM_PING || m == WM_USER + 99 ? 5 : DefWindowProc(h, m, wp, lp);
    };
    wc.lpszClassName = "TarnelControl";
    RegisterClass(&wc);
    HWND control = CreateWindow("TarnelControl", "ctl", 0, 0, 0, 10, 10, 0, 0, 0, nullptr);
    Layer3 object(nullptr);
    ASSERT_TRUE(object.Subclass(control));
    EXPECT_EQ(Window::FromHandle(control), &object);
    EXPECT_EQ(SendMessage(control, UM_PING, 0, 0), 111) << "the object's table first";
    EXPECT_EQ(SendMessage(control, WM_USER + 99, 0, 0), 5) << "the rest goes to the control's procedure";
    // Goes through both: no entry in the object's table, then the control's procedure, then
    // DefWindowProc, which counts the 3 characters of "ctl".
    EXPECT_EQ(SendMessage(control, WM_GETTEXTLENGTH, 0, 0), 3);
    Layer3 second(nullptr);
    EXPECT_FALSE(second.Subclass(control)) << "one object per window";
    // Destroyed from outside, not through the object. The object has to notice and drop its
    // handle, or it would keep one that no longer names a window. The class can be unregistered
    // only after its window is gone.
    DestroyWindow(control);
    EXPECT_EQ(object.Handle, 0);
    UnregisterClass("TarnelControl", 0);
}

TEST_F(FrameworkTest, SetupWindowRunsInsideCreationBeforeTheFirstSize)
{
    // Notes when SetupWindow and WM_SIZE arrive during Create. No message loop runs in this test,
    // so both entries must have been made by the time Create returns.
    struct Probe : Window {
        using Window::Window;
        static const HandlerTable& ClassHandlers()
        {
            static const HandlerTable t(Window::ClassHandlers(), {On(WM_SIZE, &Probe::Size)});
            return t;
        }
        const HandlerTable& Handlers() const override { return ClassHandlers(); }
        void SetupWindow() override
        {
            trace.push_back("setup, handle " + std::string(Handle ? "set" : "missing"));
            Window::SetupWindow();
        }
        void Size(Message& m)
        {
            trace.push_back("size " + std::to_string(m.LParamLo()));
            // A handler replaces default processing, so it has to pass the message on itself if
            // that is still wanted.
            DefaultProcessing(m);
        }
    };
    Probe w(nullptr, "probe");
    w.Attr.W = 320;
    w.Attr.H = 200;
    ASSERT_TRUE(w.Create());
    // The client width: the window's less its sizing frame.
    std::string size = "size " + std::to_string(320 - 2 * GetSystemMetrics(SM_CXFRAME));
    EXPECT_THAT(trace, ElementsAre("setup, handle set", size));
}
// A control class of its own procedure, which counts the destruction messages it hears.
std::map<HWND, std::pair<int, int>> heard;  // WM_DESTROY, WM_NCDESTROY

LRESULT CountingControlProc(HWND h, UINT m, WPARAM wp, LPARAM lp)
{
    // The first message for a handle adds a pair of zeros to the map, so no entry has to be
    // prepared.
    if (m == WM_DESTROY)
        ++heard[h].first;
    if (m == WM_NCDESTROY)
        ++heard[h].second;
    return DefWindowProc(h, m, wp, lp);
}

// Names a window class that has a procedure of its own. The object must be put in front of that
// procedure without cutting it off, or the counts in the test below would stay at 0.
struct ControlObject : Window {
    using Window::Window;
    LPCSTR GetClassName() override { return "CountingControl"; }
};

TEST_F(FrameworkTest, AControlObjectIsAttachedAndItsControlHearsItsOwnDestruction)
{
    WNDCLASS wc;
    wc.lpfnWndProc = CountingControlProc;
    wc.lpszClassName = "CountingControl";
    ASSERT_NE(RegisterClass(&wc), 0);
    enum class Made { Created, Subclassed };
    enum class Ended { ObjectDeleted, ShutDownWindow, ParentDestroyed };
    // Two ways of joining an object to a control, times three ways of ending it, make six rounds,
    // each with a new frame.
    for (Made made : {Made::Created, Made::Subclassed}) {
        for (Ended ended : {Ended::ObjectDeleted, Ended::ShutDownWindow, Ended::ParentDestroyed}) {
            SCOPED_TRACE(testing::Message() << "made " << static_cast<int>(made) << ", ended " << static_cast<int>(ended));
            Window frame(nullptr, "frame");
            ASSERT_TRUE(frame.Create());
            Window* control = nullptr;
            if (made == Made::Created) {
                control = frame.MakeChild<ControlObject>("control");
                control->Attr.Id = 40;
                ASSERT_TRUE(control->Create()) << "a window of a control class is attached once it exists";
                // The control is the frame's first child and has no sibling after it, so creation
                // made exactly one window.
                EXPECT_EQ(GetWindow(frame.Handle, GW_CHILD), control->Handle);
                EXPECT_EQ(GetWindow(control->Handle, GW_HWNDNEXT), 0) << "no second window";
            } else {
                // Here the window exists first, and a plain Window object takes it over
                // afterwards.
                HWND h = CreateWindow("CountingControl", "", WS_CHILD, 0, 0, 10, 10, frame.Handle, 40, 0, nullptr);
                control = frame.MakeChild<Window>("control");
                ASSERT_TRUE(control->Subclass(h));
            }
            // Every check after the ending goes by this handle, since the object may be deleted by
            // then.
            HWND h = control->Handle;
            ASSERT_NE(h, 0);
            EXPECT_EQ(Window::FromHandle(h), control);
            // Drops what was counted so far: a handle may be used again from an earlier round, and
            // only messages from the ending itself are to be counted.
            heard.erase(h);
            // RemoveChild hands the ownership back, and resetting the pointer deletes the object
            // together with its window. The last case destroys only the parent's window and leaves
            // it to that to take the control along.
            if (ended == Ended::ObjectDeleted)
                frame.RemoveChild(control).reset();
            else if (ended == Ended::ShutDownWindow)
                control->ShutDownWindow();
            else
                frame.Destroy();
            EXPECT_FALSE(IsWindow(h));
            // A count of 0 would mean that the control's procedure was cut off too early, a count
            // of 2 that a message was passed on twice.
            EXPECT_EQ(heard[h], std::make_pair(1, 1)) << "WM_DESTROY and WM_NCDESTROY, once each";
            EXPECT_EQ(Window::FromHandle(h), nullptr);
        }
    }
    UnregisterClass("CountingControl", 0);
}

// If the two keys came to the same number, the later entry would replace the earlier one and the
// trace would show the same name twice.
TEST_F(FrameworkTest, NotificationsAndCommandsNeverShareATableEntry)
{
    struct Both : Window {
        using Window::Window;
        static const HandlerTable& ClassHandlers()
        {
            static const HandlerTable t(Window::ClassHandlers(), {
                On(NotificationKey(0x2000), &Both::Notified, "control 0x2000"),
                On(CommandKey(0), &Both::Command, "command 0"),
            });
            return t;
        }
        const HandlerTable& Handlers() const override { return ClassHandlers(); }
        void Notified(Message&) { trace.push_back("notified"); }
        void Command(Message&) { trace.push_back("command"); }
    };
    Both w(nullptr, "both");
    ASSERT_TRUE(w.Create());
    HWND child = CreateWindow("TarnelWindow", "", WS_CHILD, 0, 0, 5, 5, w.Handle, 0x2000, 0, nullptr);
    // The receiver and the message are the same in both calls; the child's handle in lParam makes
    // the first a notification from control 0x2000, and lParam 0 makes the second command 0.
    w.SendMsg(WM_COMMAND, 0x2000, MAKELPARAM(child, 1));
    w.SendMsg(WM_COMMAND, 0, 0);
    EXPECT_THAT(trace, ElementsAre("notified", "command"));
}
}  // namespace
