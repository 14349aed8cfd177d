// The file-changed check, Insert File and Copy As.
#include "editor/CaretMoves.h"
#include "editor/DocumentFile.h"
#include "editor/EditorDocument.h"

#include "core/services/Busy.h"
#include "core/services/FrameWindows.h"
#include "core/services/MessageBoxes.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/SettingsRecords.h"
#include "core/text/PathUtils.h"
#include "winapi/kernel/Clock.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"


// Compares the document's file on disk with the stamp kept from the last whole read and offers a
// reload, inserts another file's lines at the caret, and saves a copy under a chosen name.
// Reloading and inserting both run through ReadFile, which takes a fresh stamp only when it
// replaces the whole text. WatchFile, Status and FileStampKnown decide whether a check looks at
// the disk and whether it asks. A check that finds the file also fills an empty main file name in
// the project settings, unless the document is new or unnamed.
void EditorDocument::FillMainFileName()
{
    if (!Settings.ProjectSettings || !Settings.ProjectSettings->MainFile.empty() || FileName.empty()
        || (Status & StatusNew))
        return;
    Settings.ProjectSettings->MainFile = FileName;
    if (StatusBarHandle)
        SendMessage(StatusBarHandle, UM_SB_FILE_NAME, 0, 0);
}

void EditorDocument::CheckFileChanged()
{
    bool updateFiles = Settings.Preferences && Settings.Preferences->UpdateFiles;
    if (FrameAlive && Ready && !ReadingOrSaving && !CheckingFile && updateFiles && WatchFile
        && GetTickCount() - LastFileCheckTick > 666) {
        CheckingFile = true;
        if (!(Status & (StatusNew | StatusInputError | StatusOutputError))) {
            FileStamp stamp = DosGetFileStamp(FileName.c_str());
            if (!stamp.Exists) {
                // Set before the box opens, so a check that arrives while it is up stops at the
                // status test above.
                Status |= StatusInputError;
                RunMessageBox(Handle,
                              "The file in the active window cannot be opened! The file status is changed to \"NEW\".",
                              CaptionPlain, MB_OK | MB_ICONEXCLAMATION);
                // The text is now the only copy: it counts as modified, so closing asks.
                Status |= StatusNew | StatusModified;
                Buffer.ChangeBits |= 4;
                UpdateStatus(true);
            } else {
                FillMainFileName();
                if (stamp != FileStampKnown) {
                    FileStamp old = FileStampKnown;
                    DWORD oldTime = FileTime;
                    // The new stamp is stored before the question, so answering No settles this
                    // change. Only Cancel puts the old stamp and time back, which makes a later
                    // check ask again.
                    FileStampKnown = stamp;
                    FileTime = GetFileDateTime(FileName.c_str());
                    UpdateCaret();
                    UpdateStatus(true);
                    DelayWithMessages(9);
                    ActionRunning = false;
                    std::string text = "The file in the active window has been modified by another application.  "
                                       "Do you want to update the window from " + FileName + "?";
                    int answer = RunMessageBox(Handle, text.c_str(), CaptionPlain, MB_YESNOCANCEL | MB_ICONQUESTION);
                    if (answer == IDYES) {
                        // Only the read-only bit is handed on; ReadFile replaces Status with it,
                        // so the modified mark goes with the discarded text.
                        ReadFile(Status & StatusReadOnly, false);
                    } else if (answer == IDCANCEL) {
                        FileStampKnown = old;
                        FileTime = oldTime;
                    }
                    UpdateStatus(true);
                }
            }
        }
    }
    CheckingFile = false;
    LastFileCheckTick = GetTickCount();
}

void EditorDocument::UMCheckFileChanged(Message&) { CheckFileChanged(); }

void EditorDocument::InsertFile(LPCSTR path)
{
    TextBuffer& b = Buffer;
    ClearSelection();
    StoreCaretLine(b);
    b.BeginLineUndo();
    if (b.CurCol > 0) {
        b.SplitLine();
        StoreCaretLine(b);
        b.CurCol = 0;
    }
    LONG before = b.LineCount;
    // The source is passed apart: FileName stays the document's own while the reader pumps.
    ReadFile(Status, true, path);
    LONG added = b.LineCount - before;
    b.SelectionMode = 1;
    b.ColumnBlock = 0;
    b.AnchorCol = 0;
    b.AnchorLine = b.CurLine + added;
    b.CurCol = 0;
    if (Settings.Preferences && Settings.Preferences->MoveAfterPaste)
        std::swap(b.CurLine, b.AnchorLine);
    b.LoadLine(b.CurLine);
    b.EndLineUndo();
    UpdateStatus(true);
    RepaintAll();
    UpdateCaret();
}

void EditorDocument::CMInsertFile(Message&)
{
    // CheckFileChanged tests WatchFile, so no reload question comes up during the dialog or the
    // insertion. The earlier value is put back afterwards, which may be false.
    bool watch = WatchFile;
    WatchFile = false;
    std::string path;
    if (ChooseFileToInsert(path))
        InsertFile(path.c_str());
    WatchFile = watch;
    UpdateStatus(true);
}

void EditorDocument::CMCopyAs(Message&)
{
    std::string path = FileName;
    if (!ChooseCopyName(path))
        return;
    CopyAsActive = true;
    SaveFile(path.c_str());
    CopyAsActive = false;
}
