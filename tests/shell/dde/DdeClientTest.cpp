// The frame as DDE client of the macro commands, against a second instance of the program
// (another process with its own instance title): one-shot transactions, an open
// conversation, and a server that hangs or dies while the frame goes on.
#include "tests/shell/dde/DdeFixture.h"
#include "tests/shell/dde/SendTool.h"

#include "core/services/Busy.h"
#include "editor/DocumentWindow.h"
#include "editor/TextBuffer.h"
#include "shell/dde/FrameDde.h"
#include "shell/macros/MacroInterpreter.h"
#include "tests/support/MessageLoop.h"
#include "winapi/transport/LocalTransport.h"
#include "winapi/user/MessageBox.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

class DdeClientTest : public DdeFixture {
protected:
    void SetUp() override
    {
        DdeFixture::SetUp();
        served = WriteTexFile("served.tex", "served text\n");
        StartFrame({WriteTexFile("mine.tex", "mine\n")});
        second = std::make_unique<SecondInstance>(
            std::vector<std::string>{"-c=Served", served},
            std::vector<std::pair<std::string, std::string>>{{"XDG_CONFIG_HOME", folder.Path() + "/config"},
                                                              {"TARNEL_CLOSE_AFTER_START", "0"}});
        // Until its frame has published itself and opened its file: it answers a request
        // from the command-line client with the file's text.
        bool up = false;
        for (int i = 0; i < 200 && !up; ++i) {
            up = RunSendTool({"--request", "--timeout", "2000", "Served"}).Output == "served text\n";
            if (!up)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_TRUE(up);
    }
    void TearDown() override
    {
        second.reset();
        DdeFixture::TearDown();
    }
    // Runs a macro in this frame, as the macro commands do.
    bool Macro(const std::string& text)
    {
        CancelRequested = false;
        bool ok = RunMacro(text);
        RunUntilIdle();
        return ok;
    }
    std::string Text() const
    {
        const TextBuffer& b = frame->GetActiveDocument()->Buffer;
        std::string text;
        for (LONG n = 0; n <= b.LineCount; ++n)
            text += std::string(b.GetLineText(n) ? b.GetLineText(n) : "") + (n < b.LineCount ? "\n" : "");
        return text;
    }

    std::string served;
    std::unique_ptr<SecondInstance> second;
};

TEST_F(DdeClientTest, OneShotTransactionsReachTheSecondInstance)
{
    EXPECT_TRUE(Macro("DDEExecuteOnce(1,10,10,'Served','System','','',|[InsertText(\"hello \")]|)"));
    EXPECT_FALSE(TheFrameDde().ClientActive()) << "the transaction ended";

    // A request brings the other instance's whole text in at our caret.
    ASSERT_TRUE(Macro("Sel(0);GOTOLine(2)"));
    EXPECT_TRUE(Macro("DDERequestOnce(1,10,10,'Served','System','')"));
    EXPECT_NE(Text().find("hello served text"), std::string::npos) << Text();
    EXPECT_FALSE(TheFrameDde().ClientActive());
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0]);
}

TEST_F(DdeClientTest, AnOpenConversationCarriesSeveralOperationsUntilClosed)
{
    ASSERT_TRUE(Macro("DDEOpen(10,'Served','System')"));
    ASSERT_TRUE(TheFrameDde().ClientOpen());
    HWND server = TheFrameDde().ClientServer();
    EXPECT_TRUE(Macro("DDEExecute(10,'','',|[GOTOLine(1)]|)"));
    EXPECT_TRUE(Macro("DDEPoke(10,'','','','one ')"));
    EXPECT_TRUE(Macro("DDEExecute(10,'','',|[InsertText(\"two \")]|)"));
    EXPECT_TRUE(Macro("DDEPoke(10,'','','','three ')"));
    EXPECT_EQ(TheFrameDde().ClientServer(), server) << "the same conversation";
    ASSERT_TRUE(Macro("Sel(0);GOTOLine(1)"));
    EXPECT_TRUE(Macro("DDERequest(10,'')"));
    EXPECT_TRUE(TheFrameDde().ClientOpen()) << "still open after the request";
    EXPECT_EQ(Text().substr(0, 26), "one two three served text\n") << Text();
    EXPECT_TRUE(Macro("DDEClose"));
    EXPECT_FALSE(TheFrameDde().ClientActive());
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0]);

    // An operation after the close is reported and stops the macro.
    Macro("DDEExecute(10,'','',|[GOTOLine(1)]|);InsertText('not reached')");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("DDE Send Failed: DDE Connection is not Opened", 0), 0u) << boxes[0];
    EXPECT_EQ(Text().find("not reached"), std::string::npos);
}

// A server that stops answering costs the wait its time-out, one that is gone costs the
// connect time-out; the frame goes on after each.
TEST_F(DdeClientTest, AServerThatHangsOrDiesCostsATimeOutAndTheFrameGoesOn)
{
    ASSERT_TRUE(Macro("DDEOpen(10,'Served','System')"));
    ASSERT_TRUE(TheFrameDde().ClientOpen());
    second->Signal(SIGSTOP);
    auto start = std::chrono::steady_clock::now();
    Macro("DDEExecute(1,'','',|[GOTOLine(1)]|)");
    auto waited = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("DDE Send Failed: Connection Timeout", 0), 0u) << boxes[0];
    EXPECT_GE(waited, std::chrono::milliseconds(900));
    EXPECT_FALSE(TheFrameDde().ClientActive());

    second->End(SIGKILL);
    Macro("DDEExecuteOnce(1,1,1,'Served','System','','','[GOTOLine(1)]')");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].rfind("DDE: server application did not respond", 0), 0u) << boxes[1];
    EXPECT_FALSE(TheFrameDde().ClientActive());

    EXPECT_TRUE(Macro("GOTOLine(1);InsertText('still here ')"));
    EXPECT_EQ(Text().rfind("still here mine", 0), 0u) << Text();
}

}  // namespace
