// The mouse in a document, through real desktop mouse events on the offscreen screen and
// the program's message loop on a fake clock: the caret, stream and word selection, the
// view scrolling while the pointer stays below the window, dragging the selection to move
// or copy it, a double-click on a file named in a TeX command, and the user's popups.
#include "core/delimiters/LaTeXModeSettings.h"
#include "core/menus/MenuBar.h"
#include "core/menus/MenuKeyDispatch.h"
#include "core/menus/MenuModel.h"
#include "core/services/CommandIds.h"
#include "core/services/FrameWindows.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/Preferences.h"
#include "core/settings/SettingsRecords.h"
#include "editor/DocumentWindow.h"
#include "framework/Application.h"
#include "framework/MdiFrame.h"
#include "tests/editor/CharacterDefaults.h"
#include "tests/editor/DocumentTestSupport.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/support/Input.h"
#include "tests/support/MessageLoop.h"
#include "winapi/host/EventLoop.h"
#include "winapi/host/HostInput.h"
#include "winapi/kernel/Clock.h"
#include "winapi/user/Messages.h"
#include "winapi/user/Queue.h"
#include "winapi/user/VirtualKeys.h"
#include "winapi/user/Window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

struct FrameCommand {
    WPARAM Id = 0;
    int ArmedPopup = -1;  // the popup armed while the command arrived
};

class MouseFrame : public MdiFrame {
public:
    MouseFrame() : MdiFrame("Tarnel", "TARNEL_Menu_Bar") {}
    MdiChild* InitChild() override
    {
        return static_cast<MdiChild*>(
            ClientWindow->AddChild(std::make_unique<DocumentWindow>(ClientWindow, WORD(1), "/home/user/mouse.tex")));
    }
    void DefaultProcessing(Message& msg) override
    {
        if (msg.Msg == WM_COMMAND && msg.WParam >= 0xA000)
            Commands.push_back({msg.WParam, Settings.MenuModel ? Settings.MenuModel->CurrentPopup : -1});
        if (msg.Msg == UM_OPEN_NAMED_FILE)
            OpenedNames.push_back(Settings.CommandLineBuffer->Text);
        MdiFrame::DefaultProcessing(msg);
    }
    std::vector<FrameCommand> Commands;
    std::vector<std::string> OpenedNames;
};

class DocumentMouseTest : public DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        Settings.Preferences->UndoBufferSize = 1000000;
        characters = std::make_unique<DefaultCharacterClasses>();
        LaTeXModeSettings& latex = *Settings.LaTeXModeSettings;
        latex.Options[TexCommandsOption] = 1;
        latex.Options[TexCommentsOption] = 1;
        latex.CommentString = "%";
        clock = std::make_unique<FakeClock>(10000);
        auto owned = std::make_unique<MouseFrame>();
        mdi = owned.get();
        ASSERT_TRUE(StartMdiApplication(app, std::move(owned)));
    }
    void TearDown() override
    {
        StopMdiApplication(app);
        clock.reset();
        characters.reset();
        ResetInjectedKeys();
        DocumentFixture::TearDown();
    }
    // A focused document holding the text, the caret at its start, long after the focus came.
    DocumentWindow* Open(const std::string& text)
    {
        auto* doc = static_cast<DocumentWindow*>(mdi->CreateChild());
        RunUntilIdle();
        LoadDocument(doc->Buffer, text);
        doc->UpdateCaret();
        RunUntilIdle();
        Later();
        return doc;
    }
    void Later(std::uint64_t ms = 1000) { clock->Advance(ms); }
    // The client point inside a cell, clear of the boundary the click rounds to.
    int X(DocumentWindow* doc, LONG col) { return CellX(*doc, col) + 1; }
    int Y(DocumentWindow* doc, LONG line) { return CellY(*doc, line) + 2; }
    void Mouse(DocumentWindow* doc, HostMouse kind, int x, int y, unsigned modifiers = 0, int button = kHostLeftButton)
    {
        ASSERT_TRUE(SendHostMouse(doc->Handle, kind, x, y, button, modifiers));
        RunUntilIdle();
    }
    void Click(DocumentWindow* doc, LONG col, LONG line, unsigned modifiers = 0)
    {
        Mouse(doc, HostMouse::Press, X(doc, col), Y(doc, line), modifiers);
        Mouse(doc, HostMouse::Release, X(doc, col), Y(doc, line), modifiers);
        Later(600);
    }
    // Press, release and the second press of a double click at the cell; the button stays down.
    void DoubleClickHold(DocumentWindow* doc, LONG col, LONG line)
    {
        Mouse(doc, HostMouse::Press, X(doc, col), Y(doc, line));
        Mouse(doc, HostMouse::Release, X(doc, col), Y(doc, line));
        Mouse(doc, HostMouse::DoubleClick, X(doc, col), Y(doc, line));
    }
    static std::string Selected(const DocumentWindow* doc)
    {
        const TextBuffer& b = doc->Buffer;
        if (b.SelectionMode != 1 || b.CurLine != b.AnchorLine)
            return "<none>";
        LONG s = std::min(b.CurCol, b.AnchorCol), e = std::max(b.CurCol, b.AnchorCol);
        return std::string(b.LineBuffer + s, b.LineBuffer + std::min(e, b.CurLen));
    }
    void Command(DocumentWindow* doc, int id)
    {
        SendMessage(doc->Handle, WM_COMMAND, static_cast<WPARAM>(id), 0);
        RunUntilIdle();
    }

    std::unique_ptr<Application> app;
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<DefaultCharacterClasses> characters;
    MouseFrame* mdi = nullptr;
};

TEST_F(DocumentMouseTest, AClickPlacesTheCaretAndShiftClickSelectsFromTheFormerCaret)
{
    DocumentWindow* doc = Open("first line\nsecond line\nthird line\n");
    TextBuffer& b = doc->Buffer;
    Click(doc, 3, 1);
    EXPECT_EQ(3, b.CurCol);
    EXPECT_EQ(1, b.CurLine);
    EXPECT_EQ(0, b.SelectionMode);
    Click(doc, 5, 2, kHostShift);
    EXPECT_EQ(1, b.SelectionMode);
    EXPECT_EQ(3, b.AnchorCol);
    EXPECT_EQ(1, b.AnchorLine);
    EXPECT_EQ(5, b.CurCol);
    EXPECT_EQ(2, b.CurLine);
    // A quick press and release selects nothing, even when the pointer moved meanwhile.
    Mouse(doc, HostMouse::Press, X(doc, 1), Y(doc, 0));
    clock->Advance(100);
    Mouse(doc, HostMouse::Move, X(doc, 6), Y(doc, 0));
    Mouse(doc, HostMouse::Release, X(doc, 6), Y(doc, 0));
    EXPECT_EQ(0, b.SelectionMode);
    EXPECT_EQ(1, b.CurCol);
    EXPECT_EQ(0, b.CurLine);
    // The click that comes with the focus does not move the caret.
    Later();
    doc->FocusTime = GetCurrentTime();
    Click(doc, 8, 2);
    EXPECT_EQ(1, b.CurCol);
    EXPECT_EQ(0, b.CurLine);
}

TEST_F(DocumentMouseTest, ADoubleClickSelectsAWordOrAControlWordWithItsEscape)
{
    struct Case {
        LONG Col;
        const char* Expected;
    };
    const std::string line = "Text \\section{Intro} and more--dashes";
    for (const Case& c : {Case{2, "Text "}, Case{8, "\\section"}, Case{5, "\\section"}, Case{16, "Intro"},
                          Case{30, "--"}, Case{23, "and "}}) {
        SCOPED_TRACE(c.Col);
        DocumentWindow* doc = Open(line + "\n");
        DoubleClickHold(doc, c.Col, 0);
        Mouse(doc, HostMouse::Release, X(doc, c.Col), Y(doc, 0));
        EXPECT_EQ(c.Expected, Selected(doc));
        SendMessage(doc->Handle, WM_CLOSE, 0, 0);
        RunUntilIdle();
    }
}

// Dragging after a double-click grows the selection by whole words and always keeps the
// double-clicked word in it, whichever side the pointer goes to.
TEST_F(DocumentMouseTest, DraggingAfterADoubleClickExtendsWordByWord)
{
    DocumentWindow* doc = Open("the quick brown fox jumps\n");
    TextBuffer& b = doc->Buffer;
    DoubleClickHold(doc, 6, 0);
    EXPECT_EQ("quick ", Selected(doc));
    Later(300);
    Mouse(doc, HostMouse::Move, X(doc, 18), Y(doc, 0));  // in "fox", at its middle
    EXPECT_EQ("quick brown fox ", Selected(doc));
    Mouse(doc, HostMouse::Move, X(doc, 11), Y(doc, 0));  // in "brown", before its middle
    EXPECT_EQ("quick ", Selected(doc));
    Mouse(doc, HostMouse::Move, X(doc, 1), Y(doc, 0));  // into "the", left of the word
    EXPECT_EQ("the quick ", Selected(doc));
    EXPECT_EQ(0, b.CurCol);
    Mouse(doc, HostMouse::Release, X(doc, 1), Y(doc, 0));
    EXPECT_EQ("the quick ", Selected(doc));
}

// Below the window the view scrolls one line a tick while the pointer stays in the band just
// outside it; further out the caret stops and the cursor changes.
TEST_F(DocumentMouseTest, ADragThatLeavesTheWindowScrollsTheView)
{
    std::string text;
    for (int i = 0; i < 120; ++i)
        text += "line " + std::to_string(i) + "\n";
    DocumentWindow* doc = Open(text);
    TextBuffer& b = doc->Buffer;
    RECT client;
    GetClientRect(doc->Handle, &client);
    LONG visible = doc->Scroller->YPage;
    ASSERT_LT(visible, 50);
    Mouse(doc, HostMouse::Press, X(doc, 2), Y(doc, 3));
    Later(300);
    Mouse(doc, HostMouse::Move, X(doc, 2), client.bottom + 4);
    LONG first = b.CurLine;
    EXPECT_EQ(1, b.SelectionMode);
    const LONG ticks = visible + 5;
    AdvanceAndRun(*clock, static_cast<std::uint64_t>(55 * ticks), 5);
    EXPECT_GE(b.CurLine, first + ticks - 1);
    EXPECT_LE(b.CurLine, first + ticks + 1);
    EXPECT_EQ(b.CurLine - visible + 1, doc->Scroller->YPos);
    Mouse(doc, HostMouse::Move, X(doc, 2), client.bottom + 40);
    EXPECT_EQ(-1, doc->MouseMode);
    LONG stopped = b.CurLine;
    AdvanceAndRun(*clock, 55 * 5, 5);
    EXPECT_EQ(stopped, b.CurLine);
    Mouse(doc, HostMouse::Release, X(doc, 2), client.bottom + 40);
    EXPECT_EQ(1, b.SelectionMode);
    EXPECT_EQ(3, b.AnchorLine);
    EXPECT_EQ(2, b.AnchorCol);
    EXPECT_EQ(stopped, b.CurLine);
    EXPECT_EQ(0, doc->MouseMode);
    EXPECT_FALSE(doc->DragTimerActive);
}

// With "Drag and Drop" on, the selection is dragged: moved, or copied with Ctrl; dropping it
// onto itself does nothing, and Undo restores the text in each case.
TEST_F(DocumentMouseTest, DraggingTheSelectionMovesItAndWithCtrlCopiesIt)
{
    Settings.Preferences->DragAndDrop = 1;
    struct Case {
        const char* Name;
        unsigned Modifiers;
        LONG DropCol, DropLine;
        const char* Expected;
        int ModeWhileOver;
    };
    const std::string original = "alpha beta gamma\nsecond line\n";
    for (const Case& c : {Case{"move right", 0, 13, 0, "alpha gabeta mma\nsecond line\n", 3},
                          Case{"move to the next line", 0, 0, 1, "alpha gamma\nbeta second line\n", 3},
                          Case{"copy with Ctrl", kHostCtrl, 0, 1, "alpha beta gamma\nbeta second line\n", 4},
                          Case{"onto itself", 0, 8, 0, "alpha beta gamma\nsecond line\n", 5}}) {
        SCOPED_TRACE(c.Name);
        DocumentWindow* doc = Open(original);
        TextBuffer& b = doc->Buffer;
        Click(doc, 6, 0);
        Click(doc, 11, 0, kHostShift);  // "beta "
        ASSERT_EQ(1, b.SelectionMode);
        Mouse(doc, HostMouse::Press, X(doc, 7), Y(doc, 0), c.Modifiers);
        EXPECT_EQ(2, doc->MouseMode);
        Mouse(doc, HostMouse::Move, X(doc, c.DropCol), Y(doc, c.DropLine), c.Modifiers);
        EXPECT_EQ(c.ModeWhileOver, doc->MouseMode);
        Mouse(doc, HostMouse::Release, X(doc, c.DropCol), Y(doc, c.DropLine), c.Modifiers);
        EXPECT_EQ(0, doc->MouseMode);
        EXPECT_EQ(c.Expected, DocumentText(b));
        Command(doc, CM_UNDO_ALL);
        EXPECT_EQ(original, DocumentText(b));
        SendMessage(doc->Handle, WM_CLOSE, 0, 0);
        RunUntilIdle();
    }
}

// The name after an open directive goes to the frame as it stands, switches and all.
TEST_F(DocumentMouseTest, ADoubleClickOnAnOpenDirectiveSendsTheNamedFileToTheFrame)
{
    LaTeXModeSettings& latex = *Settings.LaTeXModeSettings;
    latex.Options[OpenDirectivesOption] = 1;
    latex.OpenDirectives = {"\\include", "\\input"};
    DocumentWindow* doc = Open("see \\input{chap1} here\n\\include -Pwide.tex %note\n\\input{}\n");
    TextBuffer& b = doc->Buffer;
    DoubleClickHold(doc, 7, 0);
    Mouse(doc, HostMouse::Release, X(doc, 7), Y(doc, 0));
    EXPECT_EQ((std::vector<std::string>{"chap1"}), mdi->OpenedNames);
    EXPECT_EQ("\\input{chap1}", Selected(doc));
    EXPECT_EQ(17, b.CurCol);

    Later();
    DoubleClickHold(doc, 3, 1);
    Mouse(doc, HostMouse::Release, X(doc, 3), Y(doc, 1));
    EXPECT_EQ((std::vector<std::string>{"chap1", "-Pwide.tex"}), mdi->OpenedNames);

    // Without a name the double-click selects the word.
    Later();
    b.SelectionMode = 0;
    DoubleClickHold(doc, 2, 2);
    Mouse(doc, HostMouse::Release, X(doc, 2), Y(doc, 2));
    EXPECT_EQ(2u, mdi->OpenedNames.size());
    EXPECT_EQ("\\input", Selected(doc));
}

// The right button arms the popup of the text with a selection (areas 12) or without (20);
// the item chosen reaches the frame as its user command while that popup is still armed.
TEST_F(DocumentMouseTest, TheRightButtonArmsThePopupOfTheSelectionState)
{
    MenuModel& model = *Settings.MenuModel;
    constexpr WORD shown = PopupInUse | PopupRecord | PopupEnabled | PopupVisible | PopupTitle;
    auto item = [](const char* text, int command) {
        MenuItemDef d;
        d.Flags = MenuItemCommand;
        d.Command = static_cast<std::int16_t>(command);
        d.MenuText = text;
        return d;
    };
    auto popup = [](const char* name, WORD areas, MenuItemList items) {
        PopupMenuDef p;
        p.Name = name;
        p.Flags = shown;
        p.MouseAreas = areas;
        p.Items = std::move(items);
        return p;
    };
    model.Popups[0] = popup("Selected", AreaEdit | AreaSelected, {item("&Cut", CM_CUT), item("C&opy", CM_COPY)});
    model.Popups[1] = popup("Plain", AreaEdit | AreaNotSelected, {item("&Paste", CM_PASTE)});
    UpdateLastIndexes(model);
    RebuildMenuBar(mdi->Handle, model);

    DocumentWindow* doc = Open("some words here\n");
    struct Case {
        bool Select;
        int Popup;
        int Downs;
        WPARAM Id;
    };
    for (const Case& c : {Case{true, 0, 2, 0xA000 + 2}, Case{false, 1, 1, 0xA000 + 1}}) {
        SCOPED_TRACE(c.Popup);
        mdi->Commands.clear();
        Click(doc, 0, 0);
        if (c.Select)
            Click(doc, 4, 0, kHostShift);
        ScheduleInMessageLoop(50, [c] {
            for (int i = 0; i < c.Downs; ++i)
                SendKeyToOpenPopup(VK_DOWN);
            if (!SendKeyToOpenPopup(VK_RETURN))
                ADD_FAILURE() << "no popup is open";
        });
        Mouse(doc, HostMouse::Press, X(doc, 2), Y(doc, 0), 0, kHostRightButton);
        Mouse(doc, HostMouse::Release, X(doc, 2), Y(doc, 0), 0, kHostRightButton);
        ASSERT_EQ(1u, mdi->Commands.size());
        EXPECT_EQ(c.Id, mdi->Commands[0].Id);
        EXPECT_EQ(c.Popup, mdi->Commands[0].ArmedPopup);
        ActivatePopupMenu(-1, false, false);
        Later();
    }
}

// A session of mouse and clipboard edits, a long paste among them, comes back to the text as
// loaded with Undo All, and Redo All and Undo All again go to its end and back.
TEST_F(DocumentMouseTest, UndoAllAfterMouseAndClipboardEditsGivesTheOriginalText)
{
    Settings.Preferences->DragAndDrop = 1;
    BoxRecorder boxes;
    const std::string original = "\\section{One}\nfirst line here\nsecond line\nthird line\n";
    DocumentWindow* doc = Open(original);
    TextBuffer& b = doc->Buffer;
    // Cut "line here" and paste it at the start of the third line.
    Click(doc, 6, 1);
    Click(doc, 15, 1, kHostShift);
    Command(doc, CM_CUT);
    EXPECT_EQ("first \n", DocumentText(b).substr(14, 7));
    Click(doc, 0, 3);
    Command(doc, CM_PASTE);
    EXPECT_EQ("line herethird line", std::string(b.LineBuffer));

    // 12,000 characters without a line end into the middle of a line.
    std::string longText;
    for (int i = 0; i < 12000; ++i)
        longText += static_cast<char>('a' + i % 26);
    SetHostClipboardText(longText);
    Click(doc, 3, 2);
    Command(doc, CM_PASTE);
    EXPECT_EQ(std::vector<std::string>{"Warning: Lines too Long - FORMATTED?!"}, boxes.Texts());
    std::string text = DocumentText(b), joined;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        EXPECT_LT(end - start, static_cast<std::size_t>(DefaultMaxLineLength));
        joined += text.substr(start, end - start) + "|";
    }
    EXPECT_NE(std::string::npos, joined.find("sec" + longText.substr(0, 11107) + "|" + longText.substr(11107) + "ond line|"))
        << joined.substr(11100, 30);

    // Drag "first " behind the fourth line, then copy "One" with Ctrl to the end of the first.
    Click(doc, 0, 1);
    Click(doc, 6, 1, kHostShift);
    Mouse(doc, HostMouse::Press, X(doc, 2), Y(doc, 1));
    Mouse(doc, HostMouse::Move, X(doc, 19), Y(doc, 4));
    Mouse(doc, HostMouse::Release, X(doc, 19), Y(doc, 4));
    Later();
    EXPECT_EQ("line herethird linefirst ", std::string(b.GetLineText(4)));
    EXPECT_EQ(nullptr, b.GetLineText(1));
    Click(doc, 9, 0);
    Click(doc, 12, 0, kHostShift);
    Mouse(doc, HostMouse::Press, X(doc, 10), Y(doc, 0), kHostCtrl);
    Mouse(doc, HostMouse::Move, X(doc, 13), Y(doc, 0), kHostCtrl);
    Mouse(doc, HostMouse::Release, X(doc, 13), Y(doc, 0), kHostCtrl);
    Later();
    EXPECT_EQ("\\section{One}One", std::string(b.GetLineText(0)));

    // A column block of two lines copied and pasted as a block below the text.
    doc->SetColumnBlockMode(1);
    Click(doc, 1, 3);
    Click(doc, 4, 4, kHostShift);
    Command(doc, CM_COPY);
    Click(doc, 2, 5);
    Command(doc, CM_PASTE);
    doc->SetColumnBlockMode(0);
    const std::string final = DocumentText(b);
    EXPECT_EQ("\n  ghi\n  ine\n", final.substr(final.size() - 13));

    Command(doc, CM_UNDO_ALL);
    EXPECT_EQ(original, DocumentText(b));
    Command(doc, CM_REDO_ALL);
    EXPECT_EQ(final, DocumentText(b));
    Command(doc, CM_UNDO_ALL);
    EXPECT_EQ(original, DocumentText(b));
}

}  // namespace
