// The single-instance hand-over: a starting instance finds the running one by its exact title
// and passes it the whole command line in one message, within this process and between two
// real processes; an instance of another user is never found.
#include "tests/support/EnvironmentVariable.h"
#include "tests/core/ProgramProcess.h"
#include "tests/core/SettingsTestSupport.h"

#include "core/startup/InstanceHandOver.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/SettingsRecords.h"
#include "core/startup/StartUp.h"
#include "tests/support/RecordingWindow.h"
#include "tests/winapi/transport/TransportPeer.h"
#include "winapi/user/Focus.h"
#include "winapi/kernel/GlobalMemory.h"
#include "winapi/transport/LocalTransport.h"
#include "winapi/transport/TransportFolder.h"
#include "winapi/user/Window.h"
#include "winapi/transport/WireFrame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>

namespace fs = std::filesystem;

namespace {

// The path comes from the build as a macro. InitFileTitled looks for the shipped tarnel.ini in the
// same folder as this program.
const std::string kProgram = TARNEL_PROGRAM;

// The text of a command line as the running instance's frame takes it.
std::string ReceivedText(WPARAM wParam, LPARAM lParam)
{
    // A message in an unexpected form yields a marker text instead of a crash, so the comparison
    // with the expected line fails and shows which form arrived.
    if (wParam != 0)
        return "(an atom)";
    // The handle of the memory block travels in the low word of lParam. A zero handle is not
    // locked and ends in the "(no block)" marker.
    HGLOBAL block = LOWORD(lParam);
    const char* text = block ? static_cast<const char*>(GlobalLock(block)) : nullptr;
    // The length is bounded by the size of the block, so a text without a closing zero is not read
    // past its end, and a block larger than its text gives only the part before the zero. The copy
    // is made while the block is still locked.
    std::string result = text ? std::string(text, strnlen(text, GlobalSize(block))) : "(no block)";
    if (text)
        GlobalUnlock(block);
    return result;
}

// Lets the test process play the running instance: SetUp creates a frame, publishes it under
// kTitle, and records in received_ each command line the frame is sent. The tests then act as the
// starting instance, in this process or in a child process, and compare what arrived.
class HandOverTest : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        // Members are constructed before SetUp runs, so XDG_RUNTIME_DIR already names the scratch
        // folder when the transport is closed here and taken up again by PublishInstance.
        CloseTransport();
        RegisterHandOverMessages();
        frame_ = windows_.Create(kTitle);
        // The handler captures the fixture and reads answer_ at each call, so a test can change
        // the reply after SetUp has run.
        windows_.On(UM_PASS_COMMAND_LINE, [this](HWND, WPARAM w, LPARAM l) -> LRESULT {
            received_.push_back(ReceivedText(w, l));
            return answer_;
        });
        // A fatal failure in SetUp keeps the test body from running, so no test searches for an
        // instance that was not published.
        ASSERT_TRUE(PublishInstance(kTitle, frame_));
    }
    void TearDown() override
    {
        FreeAllSettings();
        CloseTransport();
        SettingsTest::TearDown();
    }

    static constexpr const char* kTitle = "Hand Over Test";
    // folder_ belongs to the base class and is therefore ready for these initializers. Members are
    // destroyed in reverse order, so windows_ goes before the two variables do.
    EnvironmentVariable runtime_{"XDG_RUNTIME_DIR", folder_.Path()};
    EnvironmentVariable config_{"XDG_CONFIG_HOME", folder_ / "config"};
    RecordingWindows windows_;
    HWND frame_ = 0;
    // The frame's reply to the command line. With 1 the line counts as taken; with 0 the sender
    // shows HandOverFailedText.
    LRESULT answer_ = 1;
    std::vector<std::string> received_;
};

TEST_F(HandOverTest, TheInstanceOfExactlyThatTitleGetsTheWholeLine)
{
    // An atom's name can hold at most 255 bytes, so 3000 characters arriving as a single entry of
    // received_ show that the line travelled whole in a memory block.
    const std::string longLine(3000, 'x');
    struct Row {
        const char* Name;
        const char* Title;
        std::string Line;
        bool Found;
    } rows[] = {
        {"the title, ignoring case", "hand over test", "a.tex ", true},
        {"a line longer than any atom, in one message", kTitle, longLine, true},
        {"nothing to pass: only activated", kTitle, "", true},
        {"a title that only begins the running one's", "Hand Over", "a.tex ", false},
        {"a title longer than the running one's", "Hand Over Test 2", "a.tex ", false},
        {"no title", "", "a.tex ", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        received_.clear();
        // Clears the activation left by the row before. Without this, a row that finds no instance
        // would still see frame_ as the active window.
        SetActiveWindow(0);
        Settings.ProjectSettings->InstanceTitle = row.Title;
        Settings.CommandLineBuffer->Text = row.Line;
        EXPECT_EQ(HandOverToRunningInstance(), row.Found);
        EXPECT_EQ(GetActiveWindow(), row.Found ? frame_ : 0);
        // Stays empty both when no instance is found and when there is nothing to pass, and
        // otherwise holds one entry. Comparing whole vectors also catches a line that was sent
        // twice or in pieces.
        std::vector<std::string> expected;
        if (row.Found && !row.Line.empty())
            expected.push_back(row.Line);
        EXPECT_EQ(received_, expected);
    }
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(HandOverTest, ALineTheInstanceDoesNotTakeIsReported)
{
    answer_ = 0;
    Settings.ProjectSettings->InstanceTitle = kTitle;
    Settings.CommandLineBuffer->Text = "a.tex ";
    EXPECT_TRUE(HandOverToRunningInstance()) << "the starting instance still ends";
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{HandOverFailedText});
    ClearBoxes();
    // Calls the sending step directly, without the search by title. The one entry in received_
    // comes from the refused line above, so a size of 1 proves that the null text sent no message.
    SendCommandLineToInstance(frame_, nullptr);
    EXPECT_EQ(received_.size(), 1u);
    EXPECT_TRUE(BoxTexts().empty()) << "nothing happens for a null text";
}

TEST_F(HandOverTest, AnInstanceThatEndsBeforeTakingTheLineLeavesTheStartToThisOne)
{
    PeerProcess ending([](FakeWindows& windows) {
        HWND frame = windows.Create([](HWND, UINT message, WPARAM, LPARAM) -> LRESULT {
            // Leaving with _exit inside the handler ends the peer in the middle of the message: no
            // reply is returned and no destructor runs. The sender has found the window by then
            // but never learns that the line was taken.
            if (message == UM_PASS_COMMAND_LINE)
                ::_exit(0);  // as if it crashed or was closed just then
            return 0;
        });
        PublishInstance("Ending Instance", frame);
    });
    // Without a peer that is ready, the hand-over would also return false, and the test would pass
    // for the wrong reason.
    ASSERT_TRUE(ending.Ready());
    Settings.ProjectSettings->InstanceTitle = "Ending Instance";
    Settings.CommandLineBuffer->Text = "paper.tex ";
    EXPECT_FALSE(HandOverToRunningInstance()) << "the start goes on, so paper.tex is still opened";
    EXPECT_TRUE(BoxTexts().empty()) << "no refusal is reported for an instance that is gone";
}

TEST_F(HandOverTest, AHungInstanceNeitherHangsTheStartNorLosesTheLine)
{
    // The timeouts apply to the whole process, not to one call. Short ones keep the two hung peers
    // from holding up the run, and the last statement of the test puts the setting back for the
    // tests that follow.
    SetTransportTimeouts({300, 300});
    // The two rows differ in how far the peer got. If it never greets, it counts as not found and
    // the start goes on without a box; once it has greeted, the hand-over counts as made and the
    // lost line is reported.
    struct Row {
        const char* Name;
        bool StoppedBeforeGreeting;  // else it greets and then hangs in the frame's handler
        bool HandedOver;
        std::vector<std::string> Boxes;
    } rows[] = {
        {"stopped before it greets: this start goes on as the instance", true, false, {}},
        {"hung in its handler: the line did not go, which is reported", false, true, {HandOverFailedText}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        ClearBoxes();
        PeerProcess hung([](FakeWindows& windows) {
            HWND frame = windows.Create([](HWND, UINT message, WPARAM, LPARAM) -> LRESULT {
                if (message == UM_PASS_COMMAND_LINE)
                    ::pause();  // as if it never came back
                return 0;
            });
            PublishInstance("Hung Instance", frame);
        });
        ASSERT_TRUE(hung.Ready());
        // The signal must come after Ready(), when the title is already published. A stopped
        // process keeps its sockets open, so it can still be found on disk but does not answer.
        if (row.StoppedBeforeGreeting)
            ::kill(hung.Pid(), SIGSTOP);
        Settings.ProjectSettings->InstanceTitle = "Hung Instance";
        Settings.CommandLineBuffer->Text = "paper.tex ";
        EXPECT_EQ(HandOverToRunningInstance(), row.HandedOver);
        EXPECT_EQ(BoxTexts(), row.Boxes);
        // Closes this side before the peer goes out of scope, because the next row publishes the
        // same title from a new process.
        CloseTransport();
    }
    SetTransportTimeouts({});
}

TEST_F(HandOverTest, MinusCWithATitleHandsOverBeforeTheInitFileIsRead)
{
    // There is no initialization file at all: reading it would end in its fatal box.
    std::string program = PathOf("bin/tarnel");
    // The underscores become blanks, so "-C=Hand_Over_Test" searches for kTitle. The remaining
    // words are joined with a blank after each one, which gives "a.tex -x " with its trailing
    // blank.
    StartUpResult result = StartUpSettings({program, {program, "-C=Hand_Over_Test", "a.tex", "-x"}});
    EXPECT_EQ(result, StartUpResult::HandedOver);
    EXPECT_EQ(received_, std::vector<std::string>{"a.tex -x "});
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_FALSE(Settings.MainConfiguration) << "everything is freed for the end";
}

// The shipped initialization file with another title and one-instance switch.
std::string InitFileTitled(const std::string& title, const char* oneInstance)
{
    std::string text = ScratchFolder::Read(fs::path(kProgram).parent_path() / "tarnel.ini");
    // Finds where the third line starts by stepping over two line ends of two bytes each. With
    // "30" and "Tarnel 1.41-e" as the first two lines this is 4 + 15 = 19. The text needs at least
    // four lines ending in CR LF.
    std::size_t third = text.find("\r\n", text.find("\r\n") + 2) + 2;
    // Two more line ends further on. Lines three and four, the title and the one-instance switch,
    // are replaced, and everything else stays byte for byte.
    std::size_t fifth = text.find("\r\n", text.find("\r\n", third) + 2) + 2;
    return text.substr(0, third) + title + "\r\n" + oneInstance + "\r\n" + text.substr(fifth);
}

TEST_F(HandOverTest, ASecondProcessHandsItsCommandLineToTheFirstAndEnds)
{
    fs::create_directories(PathOf("config/tarnel"));
    struct Row {
        const char* Name;
        const char* OneInstance;  // the working file's switch
        std::vector<std::string> Arguments;
        std::vector<std::string> Received;
        bool StartsItself;
    } rows[] = {
        {"-C=title finds the running instance", "0", {"-C=Hand_Over_Test", "paper.tex", "-G(1,120,0)"},
         {"paper.tex -G(1,120,0) "}, false},
        {"the file's one-instance switch", "1", {"notes.tex"}, {"notes.tex "}, false},
        {"-C alone looks under the file's title although its switch is off", "0", {"-C", "a.tex"}, {"a.tex "},
         false},
        {"-c starts another instance all the same", "1", {"-c", "notes.tex"}, {}, true},
        {"a title given on the command line wins over the file's", "1", {"-C=Someone_Else", "x.tex"}, {}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        received_.clear();
        SetActiveWindow(0);
        // The child reads this file because XDG_CONFIG_HOME points into the scratch folder. It is
        // rewritten for each row so that the row's own switch is in force.
        WriteFile("config/tarnel/tarnel.ini", InitFileTitled(kTitle, row.OneInstance));
        // The running instance lives in this process, so the callback has to serve the transport
        // while the child runs; otherwise the child's message would find nobody to answer it.
        ProgramRun run = RunProgram(row.Arguments, {}, [] { ServiceTransport(20); });
        EXPECT_FALSE(run.TimedOut);
        EXPECT_EQ(run.ExitCode, 0);
        EXPECT_EQ(received_, row.Received);
        EXPECT_EQ(GetActiveWindow(), row.StartsItself ? 0 : frame_) << "the running instance is activated";
        // Only a process that becomes an instance of its own prints this text; one that handed
        // over ends before it. Both exit with code 0, so the exit code alone could not tell them
        // apart.
        EXPECT_EQ(run.Output.find("start-up complete") != std::string::npos, row.StartsItself) << run.Output;
    }
}

// A listener that another user's process holds under the title: it is bound here, then
// listens after giving up root, so the kernel names that user as its owner. It greets like a
// running instance, so only the owner check keeps the hand-over from going to it.
class ForeignListener {
public:
    explicit ForeignListener(const std::string& title)
    {
        std::string folder = TransportFolderPath();
        std::string path = folder + "/" + InstanceSocketName(title, folder.size());
        int ready[2];
        if (folder.empty() || ::pipe(ready) != 0)
            return;
        // The child enters Serve, which never returns, so the code below runs in the parent only.
        pid_ = ::fork();
        if (pid_ == 0)
            Serve(path, title, ready[1]);
        ::close(ready[1]);
        pollfd p{ready[0], POLLIN, 0};
        char byte = 0;
        // Waits at most ten seconds for the child's byte. If the child gives up early, its end of
        // the pipe closes, poll wakes up and read returns 0, so ready_ stays false. This works
        // only because the parent has closed its own copy of the write end.
        ready_ = ::poll(&p, 1, 10000) == 1 && ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
    }
    ~ForeignListener()
    {
        // After a failed fork pid_ is still -1, and kill with -1 would signal every process it may
        // reach. The wait removes the ended child from the process table.
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    bool Ready() const { return ready_; }

private:
    [[noreturn]] static void Serve(const std::string& path, const std::string& title, int ready)
    {
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The address was zeroed and the copy stops one byte short of the array, so the path keeps
        // its closing zero at any length.
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        // The order matters: bind needs root's access to the folder, the group must change while
        // the process is still root, and listen comes last because the kernel records the owner at
        // that moment.
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::setgid(65534) != 0 ||
            ::setuid(65534) != 0 || ::listen(fd, 4) != 0)
            ::_exit(2);
        // Sent only after listen has succeeded, so the parent cannot try to connect too early.
        char byte = 1;
        if (::write(ready, &byte, 1) != 1)
            ::_exit(2);
        int peer = ::accept(fd, nullptr, nullptr);
        WireFrame hello;
        hello.Kind = FrameKind::Hello;
        hello.Sender = WindowToken{0x5EED, static_cast<std::uint32_t>(::getpid()), 0};
        hello.Attachments.push_back(TextAttachment(title));
        // The window token repeats the sender's process id, so the greeting names a window of the
        // process that sends it.
        hello.Attachments.push_back(WindowAttachment(Slot::WParam, WindowToken{0x5EED, hello.Sender.Pid, 7}));
        std::string bytes = EncodeFrame(hello);
        ::send(peer, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        ::pause();
        ::_exit(0);
    }

    pid_t pid_ = -1;
    bool ready_ = false;
};

TEST_F(HandOverTest, AnInstanceOfAnotherUserIsNeverFound)
{
    // Serve has to change its user and group, which only root may do, so the test is skipped for
    // other users instead of failing.
    if (::geteuid() != 0)
        GTEST_SKIP() << "making a process of another user needs root";
    ForeignListener foreign("Foreign Instance");
    ASSERT_TRUE(foreign.Ready());
    EXPECT_EQ(FindWindowByTitle("Foreign Instance"), 0);
    Settings.ProjectSettings->InstanceTitle = "Foreign Instance";
    Settings.CommandLineBuffer->Text = "secret.tex ";
    EXPECT_FALSE(HandOverToRunningInstance()) << "the start-up goes on as the only instance";
}

}  // namespace
