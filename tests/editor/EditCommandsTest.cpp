// The edit commands of a document through the message loop: Go to Line and Bookmark Scope
// with the real number prompt, the bookmarks and their scopes, the position history on the
// keys, the reset of the undo information, and the copy of the whole document for a tool.
#include "core/services/CommandIds.h"
#include "core/settings/Preferences.h"
#include "core/settings/SettingsRecords.h"
#include "editor/DocumentWindow.h"
#include "framework/Application.h"
#include "framework/MdiFrame.h"
#include "tests/editor/DocumentTestSupport.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/support/BoxAnswers.h"
#include "tests/support/Input.h"
#include "tests/support/MessageLoop.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/host/HostInput.h"
#include "winapi/user/Focus.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Messages.h"
#include "winapi/user/Queue.h"
#include "winapi/user/VirtualKeys.h"
#include "winapi/user/Window.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class CommandsFrame : public MdiFrame {
public:
    CommandsFrame() : MdiFrame("Tarnel", "TARNEL_Menu_Bar") {}
    MdiChild* InitChild() override
    {
        return static_cast<MdiChild*>(
            ClientWindow->AddChild(std::make_unique<DocumentWindow>(ClientWindow, WORD(1), "/home/user/commands.tex")));
    }
};

// What a prompt showed: its caption, its prompt and the text it started with.
struct PromptSeen {
    std::string Caption, Prompt, Edit;
};

std::string DialogText(HWND dialog, int id)
{
    char text[300] = {};
    if (id < 0)
        GetWindowText(dialog, text, sizeof text);
    else
        GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

class EditCommandsTest : public DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        Settings.Preferences->UndoBufferSize = 1000000;
        auto owned = std::make_unique<CommandsFrame>();
        mdi = owned.get();
        ASSERT_TRUE(StartMdiApplication(app, std::move(owned)));
    }
    void TearDown() override
    {
        SetDialogHook(nullptr);
        StopMdiApplication(app);
        ResetInjectedKeys();
        DocumentFixture::TearDown();
    }
    DocumentWindow* Open(const std::string& text, LONG col = 0, LONG line = 0)
    {
        auto* doc = static_cast<DocumentWindow*>(mdi->CreateChild());
        RunUntilIdle();
        LoadDocument(doc->Buffer, text);
        doc->Buffer.MoveTo(col, line);
        doc->UpdateCaret();
        RunUntilIdle();
        return doc;
    }
    void Command(DocumentWindow* doc, int id)
    {
        SendMessage(doc->Handle, WM_COMMAND, static_cast<WPARAM>(id), 0);
        RunUntilIdle();
    }
    // Answers the number prompt with the texts in turn, pressing OK after each.
    void AnswerPrompt(std::vector<std::string> answers)
    {
        auto pending = std::make_shared<std::vector<std::string>>(std::move(answers));
        SetDialogHook([this, pending](HWND dialog) {
            prompts.push_back({DialogText(dialog, -1), DialogText(dialog, 100), DialogText(dialog, 101)});
            if (pending->empty())
                return IDCANCEL;
            SetDlgItemText(dialog, 101, pending->front().c_str());
            pending->erase(pending->begin());
            return IDOK;
        });
    }

    std::unique_ptr<Application> app;
    CommandsFrame* mdi = nullptr;
    std::vector<PromptSeen> prompts;
};

// The prompt offers the lines up to the larger of the line count and the line after the
// caret's, refuses a number beyond with the range message, and keeps the caret column.
TEST_F(EditCommandsTest, GoToLineRefusesALineBeyondTheRangeAndKeepsTheColumn)
{
    struct Case {
        const char* Name;
        LONG Col, Line;
        const char* Range;
        std::string TooHigh, Highest;
    };
    const std::string text = "one\ntwo\nthree\nfour\n";  // four lines and the empty last one
    for (const Case& c : {Case{"caret inside the text", 2, 1, "[1...4]", "5", "4"},
                          Case{"caret on the last, empty line", 6, 4, "[1...5]", "6", "5"}}) {
        SCOPED_TRACE(c.Name);
        DocumentWindow* doc = Open(text, c.Col, c.Line);
        prompts.clear();
        BoxAnswers boxes;
        boxes.Answer(IDOK);
        AnswerPrompt({c.TooHigh, c.Highest});
        Command(doc, CM_GOTO_LINE);
        ASSERT_EQ(2u, prompts.size());
        EXPECT_EQ("Tarnel - GOTO LINE", prompts[0].Caption);
        EXPECT_EQ(std::string("New Line ") + c.Range + ": ", prompts[0].Prompt);
        EXPECT_EQ(std::to_string(c.Line + 1), prompts[0].Edit);
        ASSERT_EQ(1u, boxes.Boxes().size());
        EXPECT_EQ(std::string("Enter a Number in the Specified Range ") + c.Range + " or Cancel the Input!",
                  boxes.Boxes()[0].Text);
        EXPECT_EQ(std::stol(c.Highest) - 1, doc->Buffer.CurLine);
        EXPECT_EQ(c.Col, doc->Buffer.CurCol);
        SetDialogHook(nullptr);
        SendMessage(doc->Handle, WM_CLOSE, 0, 0);
        RunUntilIdle();
    }
}

// A bookmark stays at its line and column when lines are added above it; one past the end
// after a deletion takes the caret to the end; each scope keeps its own.
TEST_F(EditCommandsTest, BookmarksKeepTheirPlaceAndTheirScope)
{
    DocumentWindow* doc = Open("zero\none\ntwo\nthree\nfour\n", 3, 3);
    TextBuffer& b = doc->Buffer;
    Command(doc, CM_SET_BOOKMARK);
    AnswerPrompt({"3"});
    Command(doc, CM_BOOKMARK_SCOPE);
    ASSERT_EQ(1u, prompts.size());
    EXPECT_EQ("Tarnel - BOOKMARK SCOPE", prompts[0].Caption);
    EXPECT_EQ("Scope [0...9]: ", prompts[0].Prompt);
    EXPECT_EQ(3, doc->BookmarkScope);
    b.MoveTo(1, 0);
    doc->UpdateCaret();
    Command(doc, CM_SET_BOOKMARK);
    AnswerPrompt({"0"});
    Command(doc, CM_BOOKMARK_SCOPE);

    // Two lines added above the bookmark.
    doc->InsertMode = true;
    b.MoveTo(0, 0);
    Command(doc, CM_NEW_LINE);
    Command(doc, CM_NEW_LINE);
    Command(doc, CM_GOTO_BOOKMARK);
    EXPECT_EQ(3, b.CurCol);
    EXPECT_EQ(3, b.CurLine);
    EXPECT_EQ("one", std::string(b.LineBuffer)) << "the bookmark did not move with its text";

    // Selecting to a bookmark after the caret selects backwards.
    b.MoveTo(0, 1);
    doc->UpdateCaret();
    Command(doc, CM_SELECT_TO_BOOKMARK);
    EXPECT_EQ(1, b.SelectionMode);
    EXPECT_EQ(3, b.AnchorCol);
    EXPECT_EQ(3, b.AnchorLine);
    EXPECT_EQ(0, b.CurCol);
    EXPECT_EQ(1, b.CurLine);
    Command(doc, CM_SWAP_ANCHOR);
    EXPECT_EQ(3, b.CurLine);
    EXPECT_EQ(1, b.AnchorLine);

    // The text shrinks below the bookmark's line: going there lands at the end.
    b.MoveTo(0, 1);
    b.AnchorCol = 0;
    b.AnchorLine = b.LineCount;
    b.SelectionMode = 1;
    doc->UpdateCaret();
    Command(doc, CM_DELETE);
    ASSERT_EQ(1, b.LineCount);
    Command(doc, CM_GOTO_BOOKMARK);
    EXPECT_EQ(1, b.CurLine);
    EXPECT_EQ(3, b.CurCol);
    EXPECT_EQ(0, b.SelectionMode);
    // Without a selection the exchange does nothing.
    Command(doc, CM_SWAP_ANCHOR);
    EXPECT_EQ(1, b.CurLine);
    EXPECT_EQ(3, b.CurCol);

    // Scope 3 still holds its own place.
    AnswerPrompt({"3"});
    Command(doc, CM_BOOKMARK_SCOPE);
    EXPECT_EQ(1, doc->Bookmarks[3].CaretCol);
    EXPECT_EQ(0, doc->Bookmarks[3].CaretLine);
}

// Ctrl+Backspace goes back to where the caret was before a jump, Ctrl+Shift+Backspace
// forward again.
TEST_F(EditCommandsTest, TheHistoryKeysWalkBackAndForthOverJumps)
{
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "line " + std::to_string(i) + "\n";
    DocumentWindow* doc = Open(text, 2, 5);
    TextBuffer& b = doc->Buffer;
    SetFocus(doc->Handle);
    Command(doc, CM_DOC_END);
    ASSERT_EQ(200, b.CurLine);
    InjectKey(VK_BACK, kCtrl);
    RunUntilIdle();
    EXPECT_EQ(5, b.CurLine);
    EXPECT_EQ(2, b.CurCol);
    InjectKey(VK_BACK, kCtrl | kShift);
    RunUntilIdle();
    EXPECT_EQ(200, b.CurLine);
}

TEST_F(EditCommandsTest, ResettingTheUndoInformationAsksFirst)
{
    DocumentWindow* doc = Open("text\n", 4, 0);
    doc->InsertMode = true;
    Command(doc, CM_NEW_LINE);
    ASSERT_TRUE(doc->Buffer.CanUndo());
    BoxAnswers boxes;
    boxes.Answer(IDNO).Answer(IDYES);
    Command(doc, CM_RESET_UNDO);
    EXPECT_TRUE(doc->Buffer.CanUndo());
    Command(doc, CM_RESET_UNDO);
    EXPECT_FALSE(doc->Buffer.CanUndo());
    ASSERT_EQ(2u, boxes.Boxes().size());
    EXPECT_EQ("Resetting the Undo Buffer ... \r\n\r\nAre you sure? ", boxes.Boxes()[0].Text);
    EXPECT_EQ("Tarnel ", boxes.Boxes()[0].Caption);
    Command(doc, CM_RESET_UNDO);  // nothing left to reset: no question
    EXPECT_EQ(2u, boxes.Boxes().size());
}

// The copy for a tool takes the whole document as a stream even in column-block mode, and
// leaves the caret and the modes as they were.
TEST_F(EditCommandsTest, CopyAllTakesTheWholeDocumentInColumnBlockModeToo)
{
    DocumentWindow* doc = Open("first\nsecond\n", 3, 1);
    doc->Buffer.ColumnBlock = 1;
    doc->CopyAllToClipboard();
    EXPECT_EQ("first\r\nsecond\r\n", HostClipboardText());
    EXPECT_EQ(1, doc->Buffer.ColumnBlock);
    EXPECT_EQ(0, doc->Buffer.SelectionMode);
    EXPECT_EQ(3, doc->Buffer.CurCol);
    EXPECT_EQ(1, doc->Buffer.CurLine);
    EXPECT_EQ("first\nsecond\n", DocumentText(doc->Buffer));
}

// Delete removes a selected stream or column block without touching the clipboard, as one
// undo step.
TEST_F(EditCommandsTest, DeleteRemovesTheSelectionAndLeavesTheClipboardAlone)
{
    struct Case {
        const char* Name;
        bool Column;
        const char* Expected;
    };
    const std::string text = "alpha\nbravo\ncharlie\n";
    for (const Case& c : {Case{"stream", false, "allie\n"}, Case{"column block", true, "ala\nbro\nchlie\n"}}) {
        SCOPED_TRACE(c.Name);
        SetHostClipboardText("kept");
        DocumentWindow* doc = Open(text, 2, 0);
        TextBuffer& b = doc->Buffer;
        b.ColumnBlock = c.Column;
        b.AnchorCol = 2;
        b.AnchorLine = 0;
        b.SelectionMode = 1;
        b.MoveTo(4, 2);
        doc->UpdateCaret();
        Command(doc, CM_DELETE);
        EXPECT_EQ(c.Expected, DocumentText(b));
        EXPECT_EQ(0, b.SelectionMode);
        EXPECT_EQ("kept", HostClipboardText());
        Command(doc, CM_UNDO);
        EXPECT_EQ(text, DocumentText(b));
        SendMessage(doc->Handle, WM_CLOSE, 0, 0);
        RunUntilIdle();
    }
}

}  // namespace
