// The document window's life cycle: the close prompt and what each answer does, the refusal
// while an operation polls for cancel, the remembered-file entry, the status bits reported
// to the frame, the Document Status record, the class and the focus.
#include "core/services/Busy.h"
#include "core/services/FrameWindows.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/SettingsRecords.h"
#include "editor/DocumentWindow.h"
#include "tests/editor/DocumentTestSupport.h"
#include "tests/editor/EditActions.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/support/BoxAnswers.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/ScratchFolder.h"
#include "core/text/PathUtils.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Focus.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Window.h"
#include "winapi/user/WindowScreen.h"
#include "winapi/user/WindowStyles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// What the save call points saw; kept outside the window, which is gone after a close.
struct SaveCalls {
    int Dialogs = 0;
    int Saves = 0;
    bool DialogChoosesName = true;
    // 0 means saved; another value stands for a failed save.
    LRESULT SaveResult = 0;
};

// A document whose Save As dialog and save handler are stand-ins that record their calls.
class SavingDocument : public DocumentWindow {
public:
    // The window keeps the bare pointer, so the test's SaveCalls has to outlive the document.
    SavingDocument(Window* parent, WORD n, LPCSTR name, SaveCalls* calls) : DocumentWindow(parent, n, name), calls_(calls) {}
    static const HandlerTable& ClassHandlers()
    {
        // Built once on top of the base class's table, so that UM_SAVE_FILE reaches Save here
        // while the other messages keep their handlers.
        static const HandlerTable table(DocumentWindow::ClassHandlers(), {
            On(UM_SAVE_FILE, &SavingDocument::Save, "save"),
        });
        return table;
    }
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

protected:
    // Choosing a name sets it and returns true. A cancelled dialog leaves the name alone and
    // returns false, after which the close must not go on to a save.
    bool RunSaveFileDialog() override
    {
        ++calls_->Dialogs;
        if (calls_->DialogChoosesName)
            SetFileName("/tmp/chosen.tex", false, false);
        return calls_->DialogChoosesName;
    }

private:
    // Writes no file. Success clears the New and Read-only bits; a failure leaves the status
    // alone, and the result tells the closing code to keep the window.
    void Save(Message& msg)
    {
        ++calls_->Saves;
        msg.Result = calls_->SaveResult;
        if (msg.Result == 0)
            Status &= ~(StatusNew | StatusReadOnly);  // as a save under a name leaves it
    }
    SaveCalls* calls_;
};

enum class Kind { Named, New, ReadOnly, Deleted, ChangedElsewhere };

struct CloseCase {
    const char* Name;
    Kind Document;
    bool Modified;
    bool UpdateFiles;
    int Answer;            // 0: no question expected
    // The middle line of the question; null where no question is expected.
    const char* Reason;
    bool DialogChoosesName;
    LRESULT SaveResult;
    bool Closes;
    int Dialogs, Saves;
    bool Remembered;       // a remembered-file entry reaches the frame
};

// Yes leads to the dialog for a new or read-only document and straight to the save for the others.
// Cancel, a cancelled dialog and a failed save keep the window, and then nothing is remembered.
// For example, the modified new document with a cancelled dialog counts one dialog, no save and
// stays open. A deleted file asks even when unmodified, while a file changed elsewhere asks only
// with Update Files. An unmodified new document closes without an entry, as it has no file to
// remember.
const CloseCase CloseCases[] = {
    {"modified named, No closes", Kind::Named, true, false, IDNO, "has been changed.", true, 0, true, 0, 0, true},
    {"modified named, Yes saves and closes", Kind::Named, true, false, IDYES, "has been changed.", true, 0, true, 0, 1, true},
    {"modified named, a failed save keeps it", Kind::Named, true, false, IDYES, "has been changed.", true, 1, false, 0, 1, false},
    {"modified named, Cancel keeps it", Kind::Named, true, false, IDCANCEL, "has been changed.", true, 0, false, 0, 0, false},
    {"modified new, Yes saves as", Kind::New, true, false, IDYES, "has been changed.", true, 0, true, 1, 1, true},
    {"modified new, a cancelled dialog keeps it", Kind::New, true, false, IDYES, "has been changed.", false, 0, false, 1, 0, false},
    {"modified new, Cancel keeps it", Kind::New, true, false, IDCANCEL, "has been changed.", true, 0, false, 0, 0, false},
    {"modified read-only, Yes saves as", Kind::ReadOnly, true, false, IDYES, "has been changed.", true, 0, true, 1, 1, true},
    {"modified read-only, No closes", Kind::ReadOnly, true, false, IDNO, "has been changed.", true, 0, true, 0, 0, true},
    {"unmodified new asks nothing", Kind::New, false, false, 0, nullptr, true, 0, true, 0, 0, false},
    {"unmodified named asks nothing", Kind::Named, false, true, 0, nullptr, true, 0, true, 0, 0, true},
    {"a deleted file asks", Kind::Deleted, false, false, IDNO, "cannot be opened.", true, 0, true, 0, 0, true},
    {"a deleted file, Yes saves", Kind::Deleted, false, false, IDYES, "cannot be opened.", true, 0, true, 0, 1, true},
    {"a file changed elsewhere asks with Update Files",
     Kind::ChangedElsewhere, false, true, IDCANCEL, "has been modified by another application.", true, 0, false, 0, 0, false},
    {"a file changed elsewhere asks nothing without", Kind::ChangedElsewhere, false, false, 0, nullptr, true, 0, true, 0, 0, true},
};

// DocumentFixture is no parameterised test itself, so the parameter interface is added beside it.
class DocumentCloseTest : public DocumentFixture, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(DocumentCloseTest, AsksAndActsOnTheAnswer)
{
    const CloseCase& c = GetParam();
    Settings.Preferences->UpdateFiles = c.UpdateFiles;
    ScratchFolder folder;
    std::string path = folder / "paper.tex";
    // A file on disk is needed because the close compares the document with it; the Deleted and
    // ChangedElsewhere cases depend on that.
    std::ofstream(path) << "text\n";
    SaveCalls calls;
    calls.DialogChoosesName = c.DialogChoosesName;
    calls.SaveResult = c.SaveResult;
    SavingDocument* doc = c.Document == Kind::New ? OpenDocument<SavingDocument>(nullptr, "text\n", 20, 3, &calls)
                                                  : OpenDocument<SavingDocument>(path.c_str(), "text\n", 20, 3, &calls);
    // As reading the file leaves it.
    if (c.Document != Kind::New) {
        doc->Status = c.Document == Kind::ReadOnly ? StatusReadOnly : 0;
        // The stored time matches the file, so that of all the cases only ChangedElsewhere, which
        // shifts it below, sees a different time.
        doc->FileTime = GetFileDateTime(path.c_str());
    }
    if (c.Document == Kind::Deleted)
        std::filesystem::remove(path);
    if (c.Document == Kind::ChangedElsewhere)
        doc->FileTime -= 2;
    if (c.Modified)
        Type(doc->Buffer, "x");
    std::string name = doc->FileName;
    HWND hwnd = doc->Handle;

    BoxAnswers boxes;
    // The answer has to be queued before CloseWindow, which asks the question before it returns.
    // The silent cases queue none.
    if (c.Answer)
        boxes.Answer(c.Answer);
    doc->CloseWindow();
    RunUntilIdle();

    // An ASSERT, since the checks below read the first box and must not run without one.
    ASSERT_EQ(boxes.Boxes().size(), c.Answer ? 1u : 0u);
    if (c.Answer) {
        EXPECT_EQ(boxes.Boxes()[0].Text, name + "\r\n" + c.Reason + "\r\nSave file before closing?");
        EXPECT_EQ(boxes.Boxes()[0].Caption, "Tarnel ");
        // The low four bits of a message box style hold its set of buttons; the icon and default
        // button bits are left out of the comparison.
        EXPECT_EQ(boxes.Boxes()[0].Style & 0xF, MB_YESNOCANCEL);
        EXPECT_EQ(boxes.Boxes()[0].Owner, hwnd);
    }
    EXPECT_EQ(!IsWindow(hwnd), c.Closes);
    EXPECT_EQ(calls.Dialogs, c.Dialogs);
    EXPECT_EQ(calls.Saves, c.Saves);
    EXPECT_EQ(frame->RememberedFiles.size(), c.Remembered ? 1u : 0u);
    EXPECT_EQ(frame->Received(UM_DOCUMENT_CLOSED).size(), c.Closes ? 1u : 0u);
    // Only a window that stayed open leaves doc valid to read.
    if (!c.Closes) {
        EXPECT_EQ(doc->WatchFile, c.UpdateFiles) << "put back after the question";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DocumentCloseTest, ::testing::ValuesIn(CloseCases), [](const auto& info) {
    std::string name;
    // googletest accepts only letters, digits and underscores in a case name, and the names must
    // differ. "modified named, No closes" becomes modified_named__No_closes. The cast is needed
    // because isalnum is undefined for negative char values.
    for (const char* p = info.param.Name; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

class DocumentWindowTest : public DocumentFixture {
protected:
    // The last UM_STATUS_MODES the frame received: wParam and the status bits.
    std::pair<WPARAM, WORD> LastModes()
    {
        auto modes = frame->Received(UM_STATUS_MODES);
        // With no message there is no back() to read; 0xFFFF in both halves makes the comparison
        // fail plainly instead.
        if (modes.empty())
            return {0xFFFF, 0xFFFF};
        return {modes.back().WParam, LOWORD(modes.back().LParam)};
    }
};

// A close asked for while an operation polls for cancel is refused, and the poll's depth
// stays as the poll left it.
TEST_F(DocumentWindowTest, ACloseDuringACancelPollIsRefusedWithoutTouchingThePollDepth)
{
    DocumentWindow* doc = OpenDocument(nullptr, "text\n", 20, 3);
    Type(doc->Buffer, "x");
    HWND hwnd = doc->Handle;
    // Stands for a running poll, without an operation behind it.
    PollDepth = 1;
    BoxAnswers boxes;
    boxes.Answer(IDOK);
    doc->CloseWindow();
    // The depth is read first and then put back before any ASSERT can leave the test, so that a
    // failure does not leave later closes refused.
    std::int16_t depth = PollDepth;
    PollDepth = 0;
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Text, "Cancel uncompleted action(s) before closing!");
    EXPECT_EQ(depth, 1);
    EXPECT_TRUE(IsWindow(hwnd));
    // Once the poll has ended the document closes as usual.
    boxes.Answer(IDNO);
    doc->CloseWindow();
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(DocumentWindowTest, TheRememberedEntryHoldsTheDocumentsState)
{
    ScratchFolder folder;
    std::string path = folder / "paper.tex";
    std::ofstream(path) << "one\ntwo\nthree\n";
    DocumentWindow* doc = OpenDocument(path.c_str(), "one\ntwo\nthree\n", 20, 3);
    doc->Status = StatusReadOnly;
    doc->FileTime = GetFileDateTime(path.c_str());
    doc->InsertMode = true;
    doc->NoTranslation = true;
    doc->Buffer.ColumnBlock = 1;
    doc->Buffer.MoveTo(2, 1);
    MoveWindow(doc->Handle, 10, 20, 300, 120, TRUE);
    doc->CloseWindow();
    ASSERT_EQ(frame->RememberedFiles.size(), 1u);
    const FileHistoryEntry& entry = frame->RememberedFiles[0];
    EXPECT_EQ(entry.Path, path);
    // The four states set above, and no other flag: this file is not the project's main file.
    EXPECT_EQ(entry.StateFlags, RememberInsertMode | RememberColumnBlock | RememberReadOnly | RememberNoTranslation);
    // CaretA is the line and CaretB the column, the reverse of the order in MoveTo(2, 1).
    EXPECT_EQ(entry.CaretA, 1);
    EXPECT_EQ(entry.CaretB, 2);
    EXPECT_EQ(entry.Left, 10);
    EXPECT_EQ(entry.Top, 20);
    EXPECT_EQ(entry.Width, 300);
    EXPECT_EQ(entry.Height, 120);
}

// A main file that closes stops being the project's main file unless the project keeps it;
// that happens only once the window really goes.
TEST_F(DocumentWindowTest, ClosingTheMainFileReleasesItOnlyWhenTheWindowGoes)
{
    ScratchFolder folder;
    std::string path = folder / "main.tex";
    std::ofstream(path) << "x\n";
    ProjectSettings& project = *Settings.ProjectSettings;
    project.MainFile = path;
    project.EnableMainFile = 1;
    DocumentWindow* doc = OpenDocument(path.c_str(), "x\n", 20, 3);
    doc->Status = 0;
    doc->FileTime = GetFileDateTime(path.c_str());
    // CanClose only asks. Neither the project nor the remembered files may change here, since the
    // window is still open and the close can yet be called off.
    EXPECT_TRUE(doc->CanClose());
    EXPECT_EQ(project.MainFile, path) << "another document may still refuse the close";
    EXPECT_TRUE(frame->RememberedFiles.empty());
    doc->CloseWindow();
    EXPECT_TRUE(project.MainFile.empty());
    EXPECT_EQ(project.EnableMainFile, 0);
    ASSERT_EQ(frame->RememberedFiles.size(), 1u);
    // The entry still says that this was the main file, although the project has let go of it by
    // now. The mask leaves the other state flags out of the check.
    EXPECT_EQ(frame->RememberedFiles[0].StateFlags & RememberMainFile, RememberMainFile);
}

// Modified follows the text: set by edits, cleared when every edit is undone (unless the
// document was saved in between), and by the Document Status record; Read-only is reported.
TEST_F(DocumentWindowTest, TheStatusBitsReportedToTheFrameFollowTheText)
{
    DocumentWindow* doc = OpenDocument(nullptr, "one\ntwo\n", 20, 3);
    TextBuffer& b = doc->Buffer;
    doc->UpdateStatus(true);
    // wParam is 1 because OpenDocument marks the document active; an inactive one reports 0, as a
    // later test shows.
    EXPECT_EQ(LastModes(), std::make_pair(WPARAM(1), WORD(StatusNew)));

    Type(b, "ab");
    doc->UpdateStatus(false);
    EXPECT_EQ(LastModes().second, StatusNew | StatusModified);
    // Undone until the log is empty, so the test does not depend on how many steps the typing
    // made.
    while (b.CanUndo())
        b.Undo();
    doc->UpdateStatus(false);
    EXPECT_EQ(LastModes().second, StatusNew) << "every edit undone";

    // After a save, undoing the later edits leaves the text different from the file.
    b.SavedSinceLoad = true;
    Type(b, "c");
    while (b.CanUndo())
        b.Undo();
    doc->UpdateStatus(false);
    EXPECT_EQ(LastModes().second, StatusNew | StatusModified);

    DocumentStatusData data;
    ASSERT_TRUE(doc->GetStatusData(data));
    EXPECT_EQ(data.Flags[StatusFlagModified], 1);
    EXPECT_EQ(data.Flags[StatusFlagNew], 1);
    data.Flags[StatusFlagModified] = 0;
    data.Flags[StatusFlagReadonly] = 1;
    // SetStatusData reports to the frame by itself: the next LastModes sees the new bits with no
    // UpdateStatus in between. Clearing the Modified flag also wins over SavedSinceLoad, which is
    // still set.
    ASSERT_TRUE(doc->SetStatusData(data));
    EXPECT_EQ(b.ChangeBits, 0);
    EXPECT_EQ(LastModes().second, StatusNew | StatusReadOnly);
    EXPECT_EQ(doc->GetStatusFlags(), StatusNew | StatusReadOnly);

    // An explicit mark counts as a change, whatever the undo log holds.
    data.Flags[StatusFlagModified] = 1;
    data.Flags[StatusFlagReadonly] = 0;
    doc->SetStatusData(data);
    // With the undo log emptied, the explicit mark is all that can keep the document modified.
    b.ClearUndo();
    doc->UpdateStatus(false);
    EXPECT_EQ(LastModes().second, StatusNew | StatusModified);
}

TEST_F(DocumentWindowTest, AnInactiveDocumentReportsItsModesEveryTimeAndNoPosition)
{
    DocumentWindow* doc = OpenDocument(nullptr, "one\ntwo\n", 20, 3);
    doc->ActiveChild = false;
    // Creating and loading the document has already sent messages, which would spoil the counts
    // below.
    frame->Clear();
    doc->UpdateStatus(false);
    doc->UpdateStatus(false);
    auto modes = frame->Received(UM_STATUS_MODES);
    ASSERT_EQ(modes.size(), 2u);
    EXPECT_EQ(modes[0].WParam, 0);
    EXPECT_TRUE(frame->Received(UM_STATUS_POSITION).empty());
    EXPECT_TRUE(frame->Received(UM_STATUS_COUNT).empty());

    // Active, an unchanged state sends nothing; a moved caret sends its position only.
    doc->ActiveChild = true;
    // The forced update reports the present state and so gives the comparison a starting point;
    // the unforced calls after it send only what has changed.
    doc->UpdateStatus(true);
    frame->Clear();
    doc->UpdateStatus(false);
    EXPECT_TRUE(frame->Received(UM_STATUS_MODES).empty());
    doc->Buffer.MoveTo(2, 1);
    doc->UpdateStatus(false);
    ASSERT_EQ(frame->Received(UM_STATUS_POSITION).size(), 1u);
    // wParam carries the column and lParam the line.
    EXPECT_EQ(frame->Received(UM_STATUS_POSITION)[0].WParam, 2);
    EXPECT_EQ(frame->Received(UM_STATUS_POSITION)[0].LParam, 1);
    EXPECT_TRUE(frame->Received(UM_STATUS_MODES).empty());
}

TEST_F(DocumentWindowTest, TheStatusRecordCarriesCountsAndTheLineEnd)
{
    // The hex escape ends at the x, which is no hex digit, so the second line is the control
    // character and an x. The lines hold 4 and 2 characters, the 6 expected below; line ends are
    // not among them.
    DocumentWindow* doc = OpenDocument("/home/user/a.tex", "ab\tc\n\x01x\n", 20, 3);
    doc->NulCharCount = 3;
    doc->InputTabCount = 1;
    doc->Buffer.LineEndMode = 3;
    DocumentStatusData data;
    // A stale value, to show that the record is overwritten and not added to.
    data.Values[0] = 99;
    doc->GetStatusData(data);
    EXPECT_STREQ(data.FileName, "/home/user/a.tex");
    EXPECT_EQ(data.Values[0], 3u);
    EXPECT_EQ(data.Values[1], 1u);
    EXPECT_EQ(data.Values[3], 6u) << "all characters";
    EXPECT_EQ(data.Values[4], 2u) << "the tab and the control character";
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(data.Flags[StatusFlagCrLf + i], i == 3 ? 1 : 0);
    // The four flags from StatusFlagCrLf on stand for the line end modes 0 to 3, one of them set.
    // Changing the mode therefore takes two steps, clearing the old flag and setting the new one.
    data.Flags[StatusFlagCrLf + 3] = 0;
    data.Flags[StatusFlagCrLf + 1] = 1;
    data.Flags[StatusFlagKeepLineEnds] = 1;
    doc->SetStatusData(data);
    EXPECT_EQ(doc->Buffer.LineEndMode, 1);
    EXPECT_TRUE(doc->Buffer.KeepOwnLineEnds);
}

TEST_F(DocumentWindowTest, TheClassIsNamedForTheFrameAndTheUntitledNameForItsNumber)
{
    // Made without OpenDocument, which would set the active state itself; here Create alone has to
    // publish the active document and send the command update.
    DocumentWindow* doc = frame->MakeChild<DocumentWindow>(WORD(7), nullptr);
    ASSERT_TRUE(doc->Create());
    char name[64];
    GetClassName(doc->Handle, name, sizeof name);
    EXPECT_EQ(std::string(name), "TarnelWnd-" + std::to_string(static_cast<unsigned>(frame->Handle)));
    EXPECT_TRUE(IsDocumentWindow(doc->Handle));
    EXPECT_EQ(doc->FileName, "#7");
    EXPECT_EQ(doc->Status, StatusNew);
    EXPECT_EQ(ActiveDocumentHandle, doc->Handle);
    EXPECT_EQ(frame->Received(UM_UPDATE_COMMANDS).size(), 1u);
    // The repaint message arrives only once the message loop has run.
    RunUntilIdle();
    EXPECT_FALSE(frame->Received(UM_REPAINT).empty()) << "the class filled in";
}

// Counts the caret-cell repaints that painting asks for after the focus came.
class AfterPaintCounting : public DocumentWindow {
public:
    AfterPaintCounting(Window* parent, WORD n, LPCSTR name) : DocumentWindow(parent, n, name) {}
    static const HandlerTable& ClassHandlers()
    {
        static const HandlerTable table(DocumentWindow::ClassHandlers(), {
            On(UM_AFTER_PAINT, &AfterPaintCounting::Count, "count"),
        });
        return table;
    }
    const HandlerTable& Handlers() const override { return ClassHandlers(); }
    int AfterPaints = 0;

private:
    void Count(Message& msg)
    {
        ++AfterPaints;
        // Passed on to the document's own handler, so that counting does not change what it does.
        UMAfterPaint(msg);
    }
};

// Gaining the focus creates the caret, asks for the file check of a watched document and has
// the next paint (not the first one) repaint the caret cell once; losing it destroys the caret.
TEST_F(DocumentWindowTest, FocusBringsTheCaretTheFileCheckAndOneCaretRepaint)
{
    Settings.Preferences->UpdateFiles = 1;
    AfterPaintCounting* doc = OpenDocument<AfterPaintCounting>("/tmp/watched.tex", "x\n", 20, 3);
    // OpenDocument has already painted once through its own Repaint, so the first paint is over
    // before the focus comes.
    EXPECT_FALSE(doc->FirstPaint);
    EXPECT_EQ(doc->AfterPaints, 0) << "the first paint asks for nothing";
    doc->Status = 0;
    doc->WatchFile = true;
    int checks = 0;
    SetFocus(doc->Handle);
    MSG msg;
    // The check messages are taken out of the queue and not dispatched, so the document never acts
    // on them and the watched file need not exist.
    while (PeekMessage(&msg, doc->Handle, UM_CHECK_FILE_CHANGED, UM_CHECK_FILE_CHANGED, PM_REMOVE))
        ++checks;
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(doc->HasFocus);
    EXPECT_TRUE(doc->CaretCreated);
    EXPECT_TRUE(doc->PaintAfterFocus);
    // Two paints but one request: the first uses up PaintAfterFocus and the second finds it
    // cleared.
    Repaint(*doc);
    Repaint(*doc);
    EXPECT_EQ(doc->AfterPaints, 1);
    EXPECT_FALSE(doc->PaintAfterFocus);
    SetFocus(frame->Handle);
    EXPECT_FALSE(doc->HasFocus);
    EXPECT_FALSE(doc->CaretCreated);
}

}  // namespace
