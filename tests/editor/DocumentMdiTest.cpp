// Document windows as MDI children of a real MDI frame: activation decides the active
// document and its status report, Ctrl+F4 closes through the save prompt, a minimized
// document shows its short name.
#include "core/services/FrameWindows.h"
#include "core/services/PrivateMessages.h"
#include "editor/DocumentWindow.h"
#include "framework/Application.h"
#include "framework/MdiFrame.h"
#include "tests/editor/DocumentTestSupport.h"
#include "tests/editor/EditActions.h"
#include "tests/support/BoxAnswers.h"
#include "tests/support/Input.h"
#include "tests/support/MessageLoop.h"
#include "winapi/menu/Accelerators.h"
#include "winapi/user/Focus.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/VirtualKeys.h"
#include "winapi/user/Window.h"
#include "winapi/user/WindowScreen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Runs document windows inside a started MDI application and steers them with injected keys and
// window calls. Open stores a name in the frame and calls CreateChild, which reaches InitChild to
// build the DocumentWindow. The frame also records the status reports that arrive at its default
// processing. Input and window changes travel through the message queue, so the tests call
// RunUntilIdle after a step before they read any state.
class DocumentFrame : public MdiFrame {
public:
    DocumentFrame() : MdiFrame("Tarnel", "TARNEL_Menu_Bar") {}
    std::string NextName;
    WORD NextNumber = 1;
    MdiChild* InitChild() override
    {
        // An empty NextName is handed over as a null name, which makes the document an unnamed
        // one. The number goes up with every child, named or not.
        return static_cast<MdiChild*>(ClientWindow->AddChild(
            std::make_unique<DocumentWindow>(ClientWindow, NextNumber++, NextName.empty() ? nullptr : NextName.c_str())));
    }
    void DefaultProcessing(Message& msg) override
    {
        // The report is recorded and still passed on below, so the frame behaves as it would
        // without the recording.
        if (msg.Msg == UM_STATUS_MODES)
            Modes.push_back({msg.WParam, LOWORD(msg.LParam)});
        MdiFrame::DefaultProcessing(msg);
    }
    std::vector<std::pair<WPARAM, WORD>> Modes;
};

class DocumentMdiTest : public DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        auto owned = std::make_unique<DocumentFrame>();
        // The pointer is taken before the move, because the application owns the frame from then
        // on. It must not be used once StopMdiApplication has run.
        mdi = owned.get();
        ASSERT_TRUE(StartMdiApplication(app, std::move(owned)));
    }
    void TearDown() override
    {
        StopMdiApplication(app);
        DocumentFixture::TearDown();
    }
    DocumentWindow* Open(const char* name)
    {
        // A std::string cannot be assigned from null, so null travels as "" and InitChild turns it
        // back.
        mdi->NextName = name ? name : "";
        return static_cast<DocumentWindow*>(mdi->CreateChild());
    }

    std::unique_ptr<Application> app;
    DocumentFrame* mdi = nullptr;
};

TEST_F(DocumentMdiTest, ActivationMovesTheActiveDocumentAndItsStatusReport)
{
    DocumentWindow* a = Open("/home/user/a.tex");
    DocumentWindow* b = Open(nullptr);
    RunUntilIdle();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(a->IsMdiChild());
    EXPECT_TRUE(b->ActiveChild);
    EXPECT_FALSE(a->ActiveChild);
    EXPECT_EQ(ActiveDocumentHandle, b->Handle);
    EXPECT_EQ(GetFocus(), b->Handle);
    EXPECT_TRUE(b->HasFocus && b->CaretCreated);

    // Drops the reports made while the two documents opened, so that back() below belongs to the
    // switch.
    mdi->Modes.clear();
    InjectKey(VK_F6, kCtrl);  // the next document
    RunUntilIdle();
    EXPECT_TRUE(a->ActiveChild);
    EXPECT_FALSE(b->ActiveChild);
    EXPECT_EQ(ActiveDocumentHandle, a->Handle);
    ASSERT_FALSE(mdi->Modes.empty());
    EXPECT_EQ(mdi->Modes.back().first, 1) << "the active document reports last";
}

TEST_F(DocumentMdiTest, CtrlF4ClosesThroughTheSavePrompt)
{
    DocumentWindow* doc = Open(nullptr);
    RunUntilIdle();
    Type(doc->Buffer, "unsaved");
    // The handle is copied because doc must not be touched after the close that succeeds.
    HWND hwnd = doc->Handle;
    BoxAnswers boxes;
    // The answers are used in order: the first Ctrl+F4 gets Cancel, the second gets No.
    boxes.Answer(IDCANCEL).Answer(IDNO);
    InjectKey(VK_F4, kCtrl);
    RunUntilIdle();
    EXPECT_TRUE(IsWindow(hwnd)) << "Cancel keeps it";
    InjectKey(VK_F4, kCtrl);
    RunUntilIdle();
    EXPECT_FALSE(IsWindow(hwnd));
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    // The document has no name and is the first child, so the prompt calls it by its number, 1.
    EXPECT_EQ(boxes.Boxes()[0].Text, "#1\r\nhas been changed.\r\nSave file before closing?");
    EXPECT_TRUE(mdi->ClientWindow->Children().empty());
}

TEST_F(DocumentMdiTest, AMinimizedDocumentShowsItsShortName)
{
    DocumentWindow* doc = Open("/home/user/thesis/chapter1.tex");
    RunUntilIdle();
    char caption[300];
    ShowWindow(doc->Handle, SW_MINIMIZE);
    RunUntilIdle();
    GetWindowText(doc->Handle, caption, sizeof caption);
    EXPECT_STREQ(caption, "chapter1.tex");
    ShowWindow(doc->Handle, SW_RESTORE);
    RunUntilIdle();
    GetWindowText(doc->Handle, caption, sizeof caption);
    EXPECT_STREQ(caption, "/home/user/thesis/chapter1.tex");
    EXPECT_FALSE(doc->Iconic);
    EXPECT_GT(doc->NormalRect.Width, 0);
}

}  // namespace
