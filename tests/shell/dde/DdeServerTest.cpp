// The frame as DDE server, driven from another process by the command-line client: executes
// run as macros, requests answer the selection or the whole text, pokes go in at the caret,
// and only the partner of the conversation is heard.
#include "tests/shell/dde/DdeFixture.h"
#include "tests/shell/dde/SendTool.h"

#include "core/settings/SettingsRecords.h"
#include "editor/DocumentWindow.h"
#include "editor/TextBuffer.h"
#include "shell/dde/FrameDde.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/RecordingWindow.h"
#include "winapi/dde/DdeBlocks.h"
#include "winapi/kernel/Atoms.h"
#include "winapi/kernel/GlobalMemory.h"
#include "winapi/user/Clipboard.h"
#include "winapi/user/Messages.h"
#include "winapi/user/Queue.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class DdeServerTest : public DdeFixture {
protected:
    std::string Title() const { return Settings.ProjectSettings->InstanceTitle; }
    std::string Line(LONG n) const
    {
        const char* text = frame->GetActiveDocument()->Buffer.GetLineText(n);
        return text ? text : "";
    }
    void OpenPaper(const std::string& text = "alpha\nbeta\ngamma\n")
    {
        StartFrame({WriteTexFile("paper.tex", text)});
        ASSERT_NE(Active(), nullptr);
    }
    SendRun Send(std::vector<std::string> words)
    {
        words.push_back(Title());
        return RunSendTool(words);
    }
};

TEST_F(DdeServerTest, AnExecuteRunsItsMacroThere)
{
    std::string text;
    for (int i = 1; i <= 200; ++i)
        text += "line " + std::to_string(i) + "\n";
    std::string paper = WriteTexFile("long.tex", text);
    OpenPaper();
    SendRun run = Send({"--execute", "[Open(\"" + paper + "\");GOTOLine(150)]"});
    EXPECT_EQ(run.ExitCode, 0) << run.Errors;
    ASSERT_EQ(Documents().size(), 2u);
    EXPECT_EQ(Active()->FileName, paper);
    EXPECT_EQ(Active()->Buffer.CurLine, 149);

    // An empty command is acknowledged and runs nothing.
    run = Send({"--execute", ""});
    EXPECT_EQ(run.ExitCode, 0) << run.Errors;
    EXPECT_EQ(Documents().size(), 2u);
    EXPECT_EQ(Active()->Buffer.CurLine, 149);
    EXPECT_EQ(TheFrameDde().ServerPartner(), 0) << "each run's conversation ended";
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_F(DdeServerTest, ARequestAnswersTheSelectionElseTheWholeText)
{
    OpenPaper();
    SendRun run = Send({"--request"});
    EXPECT_EQ(run.ExitCode, 0) << run.Errors;
    EXPECT_EQ(run.Output, "alpha\nbeta\ngamma\n");

    ASSERT_EQ(Send({"--execute", "[GOTOLine(2);SelectLine(1)]"}).ExitCode, 0);
    ASSERT_NE(Active()->Buffer.SelectionMode, 0);
    run = Send({"--item", "whatever the item", "--request"});
    EXPECT_EQ(run.ExitCode, 0) << run.Errors;
    EXPECT_EQ(run.Output, "beta\n");
}

TEST_F(DdeServerTest, APokeGoesInAtTheCaret)
{
    OpenPaper();
    ASSERT_EQ(Send({"--execute", "[GOTOLine(2)]"}).ExitCode, 0);
    SendRun run = Send({"--poke", "XYZ "});
    EXPECT_EQ(run.ExitCode, 0) << run.Errors;
    EXPECT_EQ(Line(1), "XYZ beta");
    EXPECT_EQ(Line(0), "alpha");
}

TEST_F(DdeServerTest, OneConversationCarriesSeveralExecutesAndARequestThenCloses)
{
    OpenPaper();
    // Every conversation begins with an initiate to every top-level window: one is seen.
    RecordingWindows windows;
    windows.Create("Observer");
    SendRun run = RunSendTool({"--execute", "[InsertText(\"one \")]", "--execute", "[InsertText(\"two \")]", "--poke",
                               "three ", "--request", Title()});
    EXPECT_EQ(run.ExitCode, 0) << run.Errors;
    EXPECT_EQ(run.Output, "one two three alpha\nbeta\ngamma\n");
    EXPECT_EQ(windows.Received(WM_DDE_INITIATE).size(), 1u);
    EXPECT_EQ(TheFrameDde().ServerPartner(), 0) << "closed at the end";
}

// While another process holds the conversation, a window of no conversation posts an
// execute, a poke, data, an acknowledgement and a terminate: none has any effect, and the
// partner's requests (whose data it acknowledges) and pokes go on to the end.
TEST_F(DdeServerTest, AWindowThatIsNotThePartnerIsNotHeard)
{
    OpenPaper();
    RecordingWindows windows;
    HWND stranger = windows.Create("Stranger");
    HGLOBAL command = NewDdeCommandBlock("[InsertText(\"STRANGER\")]");
    HGLOBAL poked = NewDdeDataBlock("INTRUDER", DdeAckRequested, CF_TEXT);
    // The client's initiate reaches every top-level window of ours, the stranger's too: its
    // messages are queued then, before anything the client posts once it is answered.
    bool injected = false;
    windows.On(stranger, WM_DDE_INITIATE, [&](HWND, WPARAM, LPARAM) -> LRESULT {
        injected = true;
        HWND f = Frame().Handle;
        PostMessage(f, WM_DDE_EXECUTE, stranger, MAKELPARAM(0, command));
        PostMessage(f, WM_DDE_POKE, stranger, MAKELPARAM(poked, GlobalAddAtom("item")));
        PostMessage(f, WM_DDE_DATA, stranger, MAKELPARAM(poked, GlobalAddAtom("item")));
        PostMessage(f, WM_DDE_ACK, stranger, MAKELPARAM(0x8000, GlobalAddAtom("item")));
        PostMessage(f, WM_DDE_TERMINATE, stranger, 0);
        return 0;
    });
    SendRun run = RunSendTool({"--request", "--poke", "P1 ", "--request", "--poke", "P2 ", "--request", Title()});
    EXPECT_TRUE(injected);
    EXPECT_EQ(run.ExitCode, 0) << "the conversation lasted: " << run.Errors;
    EXPECT_EQ(Line(0), "P1 P2 alpha");
    EXPECT_EQ(run.Output, "alpha\nbeta\ngamma\nP1 alpha\nbeta\ngamma\nP1 P2 alpha\nbeta\ngamma\n");
    EXPECT_TRUE(windows.Received(WM_DDE_ACK).empty()) << "the stranger is answered nothing";
    EXPECT_TRUE(windows.Received(WM_DDE_TERMINATE).empty());
    GlobalFree(command);  // a window of this process keeps its blocks
    GlobalFree(poked);
}

// A partner of this process writes its blocks by hand: a poke without a data block (what a
// block shorter than its header arrives as), a request for another format and an advise are
// refused; a command block filled to its end without a NUL runs the text within it.
TEST_F(DdeServerTest, BadBlocksAreRefusedAndACommandStopsAtItsBlocksEnd)
{
    OpenPaper();
    RecordingWindows windows;
    HWND client = windows.Create("Client");
    windows.On(WM_DDE_ACK, [](HWND, WPARAM, LPARAM lp) -> LRESULT {
        GlobalDeleteAtom(LOWORD(lp));
        GlobalDeleteAtom(HIWORD(lp));
        return 1;
    });
    ATOM service = GlobalAddAtom(Title().c_str()), topic = GlobalAddAtom("System");
    SendMessage(Frame().Handle, WM_DDE_INITIATE, client, MAKELPARAM(service, topic));
    GlobalDeleteAtom(service);
    GlobalDeleteAtom(topic);
    ASSERT_EQ(TheFrameDde().ServerPartner(), client);

    struct Row {
        const char* Name;
        UINT Message;
        WORD Low;
    } refused[] = {
        {"a poke with no block", WM_DDE_POKE, 0},
        {"a request for a format other than text", WM_DDE_REQUEST, 2},
        {"an advise", WM_DDE_ADVISE, 0},
    };
    for (const Row& row : refused) {
        SCOPED_TRACE(row.Name);
        windows.ClearLog();
        ATOM item = GlobalAddAtom("item");
        PostMessage(Frame().Handle, row.Message, client, MAKELPARAM(row.Low, item));
        RunUntilIdle();
        std::vector<ReceivedMessage> acks = windows.Received(WM_DDE_ACK);
        ASSERT_EQ(acks.size(), 1u);
        EXPECT_EQ(LOWORD(acks[0].LParam), 0) << "negative";
        EXPECT_EQ(HIWORD(acks[0].LParam), item) << "naming the item";
        GlobalDeleteAtom(item);
    }

    // 32 bytes, the block's whole size, and no NUL.
    std::string command = "[InsertText(\"";
    command += std::string(32 - command.size() - 3, 'k') + "\")]";
    ASSERT_EQ(command.size(), 32u);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 32);
    ASSERT_EQ(GlobalSize(block), 32u);
    std::memcpy(GlobalLock(block), command.data(), 32);
    GlobalUnlock(block);
    windows.ClearLog();
    PostMessage(Frame().Handle, WM_DDE_EXECUTE, client, MAKELPARAM(0, block));
    RunUntilIdle();
    std::vector<ReceivedMessage> acks = windows.Received(WM_DDE_ACK);
    ASSERT_EQ(acks.size(), 1u);
    EXPECT_EQ(acks[0].LParam, MAKELPARAM(0x8000, block)) << "positive, naming the command block";
    EXPECT_EQ(Line(0), std::string(32 - 16, 'k') + "alpha");
    GlobalFree(block);
    PostMessage(Frame().Handle, WM_DDE_TERMINATE, client, 0);
    RunUntilIdle();
    EXPECT_EQ(windows.Received(WM_DDE_TERMINATE).size(), 1u) << "the terminate is answered";
    EXPECT_EQ(TheFrameDde().ServerPartner(), 0);
}

TEST_F(DdeServerTest, APeerOfAnotherUserIsNeverReached)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the administrator, to run the client as another user";
    OpenPaper();
    SendRun run = RunSendTool({"--execute", "[InsertText(\"other user\")]", "--timeout", "2000", Title()}, 65534);
    EXPECT_EQ(run.ExitCode, 1) << run.Errors;
    EXPECT_NE(run.Errors.find("no running Tarnel answers"), std::string::npos) << run.Errors;
    EXPECT_EQ(Line(0), "alpha");
    EXPECT_EQ(TheFrameDde().ServerPartner(), 0);

    // The same client as this user is answered.
    run = Send({"--execute", "[InsertText(\"same user \")]"});
    EXPECT_EQ(run.ExitCode, 0) << run.Errors;
    EXPECT_EQ(Line(0), "same user alpha");
}

TEST_F(DdeServerTest, NoInstanceOfThatTitleGivesAClearExit)
{
    OpenPaper();
    struct Row {
        std::vector<std::string> Words;
        int Exit;
        const char* Message;
    } rows[] = {
        {{"--request", "--timeout", "1000", "Nobody"}, 1, "no running Tarnel answers to \"Nobody\""},
        {{"--request", "--topic", "system", Title()}, 1, "no running Tarnel answers"},  // the topic's case counts
        {{"--request", "--timeout", "0", Title()}, 64, "usage"},
        {{"--request"}, 64, "usage"},
    };
    for (const Row& row : rows) {
        SendRun run = RunSendTool(row.Words);
        EXPECT_EQ(run.ExitCode, row.Exit) << row.Message;
        EXPECT_NE(run.Errors.find(row.Message), std::string::npos) << run.Errors;
    }
    // A title that differs only in case is answered.
    std::string upper = Title();
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    SendRun run = RunSendTool({"--request", upper});
    EXPECT_EQ(run.ExitCode, 0) << run.Errors;
}

}  // namespace
