// A document view over a plain frame with the shipped settings loaded, for running the
// editing commands through a real window: the text is loaded as from a file, the caret and
// selection set, and the text read back as a save would write it.
#pragma once

#include "core/initfile/InitFile.h"
#include "core/services/CommandIds.h"
#include "core/services/FrameWindows.h"
#include "core/settings/SettingsRecords.h"
#include "editor/EditorWindow.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/WindowsTest.h"
#include "winapi/user/SystemMetrics.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class CommandFrame : public Window {
public:
    CommandFrame() : Window(nullptr, "frame")
    {
        Attr.Style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
        Attr.W = 800;
        Attr.H = 600;
    }
};

// The view with a centring command that only counts.
class CommandDocument : public EditorWindow {
public:
    explicit CommandDocument(Window* parent) : EditorWindow(parent, "doc.tex")
    {
        Attr.Style = WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL;
        Attr.W = 400 + GetSystemMetrics(SM_CXVSCROLL);
        Attr.H = 200 + GetSystemMetrics(SM_CYHSCROLL);
    }
    static const HandlerTable& ClassHandlers()
    {
        static const HandlerTable table(EditorWindow::ClassHandlers(), {
            On(CommandKey(CM_LINE_TO_CENTER), &CommandDocument::LineToCenter, "centre"),
        });
        return table;
    }
    const HandlerTable& Handlers() const override { return ClassHandlers(); }
    int Centred = 0;

private:
    void LineToCenter(Message&) { ++Centred; }
};

class CommandWindowTest : public WindowsTest {
protected:
    void SetUp() override
    {
        WindowsTest::SetUp();
        FreeSettingsRecords();
        AllocateFirstSettingsRecords();
        AllocateRemainingSettingsRecords();
        const std::string shipped = std::string(TARNEL_SOURCE_DIR) + "/data/tarnel.ini";
        ASSERT_TRUE(CheckInitFileHeader(shipped, {}));
        ASSERT_TRUE(LoadInitFile(shipped));
        Settings.LayoutSettings->TrimLines = 1;
        FrameAlive = true;
        frame = std::make_unique<CommandFrame>();
        ASSERT_TRUE(frame->Create());
        FrameHandle = frame->Handle;
    }
    void TearDown() override
    {
        if (doc)
            doc->ShutDownWindow();
        doc = nullptr;
        frame.reset();
        FrameAlive = false;
        FrameHandle = 0;
        FreeSettingsRecords();
        WindowsTest::TearDown();
    }
    void Open(const std::string& text)
    {
        if (doc)
            doc->ShutDownWindow();
        doc = frame->MakeChild<CommandDocument>();
        ASSERT_TRUE(doc->Create());
        LoadDocument(doc->Buffer, text);
        doc->ShortName = "doc.tex";
        doc->Buffer.SecondNameRef = doc->ShortName.c_str();
        doc->ActiveChild = true;
        doc->UpdateCaret();
    }
    TextBuffer& B() { return doc->Buffer; }
    std::string Text() { return DocumentText(doc->Buffer); }
    void Caret(LONG col, LONG line)
    {
        B().MoveTo(col, line);
        B().AnchorCol = col;
        B().AnchorLine = line;
        B().SelectionMode = 0;
    }
    // A stream selection from the anchor to the caret.
    void Select(LONG anchorCol, LONG anchorLine, LONG col, LONG line)
    {
        B().MoveTo(col, line);
        B().AnchorCol = anchorCol;
        B().AnchorLine = anchorLine;
        B().SelectionMode = 1;
        B().ColumnBlock = 0;
    }
    // One undo step, after the move to its place when the view was elsewhere.
    int UndoOnce()
    {
        int r = B().Undo();
        return r == 1 ? B().Undo() : r;
    }
    void UndoAll()
    {
        while (B().CanUndo())
            if (B().Undo() < 0)
                break;
    }

    std::unique_ptr<CommandFrame> frame;
    CommandDocument* doc = nullptr;
};
