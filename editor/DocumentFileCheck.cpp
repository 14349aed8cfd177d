// The file-changed check, Insert File, Copy As, and writing leading lines into the macro
// output file.
#include "editor/CaretMoves.h"
#include "editor/DocumentFile.h"
#include "editor/EditorDocument.h"

#include "core/delimiters/TexPredicates.h"
#include "core/services/Busy.h"
#include "core/services/FrameWindows.h"
#include "core/services/MessageBoxes.h"
#include "core/settings/SettingsRecords.h"
#include "core/text/ConversionTables.h"
#include "core/text/PathUtils.h"
#include "winapi/kernel/Clock.h"
#include "winapi/kernel/TextFile.h"
#include "winapi/user/MessageBox.h"

#include <cstring>

TextFile* MacroOutputFile = nullptr;

void EditorDocument::CheckFileChanged()
{
    bool updateFiles = Settings.Preferences && Settings.Preferences->UpdateFiles;
    if (FrameAlive && Ready && !ReadingOrSaving && !CheckingFile && updateFiles && WatchFile
        && GetTickCount() - LastFileCheckTick > 666) {
        CheckingFile = true;
        if (!(Status & (StatusNew | StatusInputError | StatusOutputError))) {
            FileStamp stamp = DosGetFileStamp(FileName.c_str());
            if (!stamp.Exists) {
                Status |= StatusInputError;
                RunMessageBox(Handle,
                              "The file in the active window cannot be opened! The file status is changed to \"NEW\".",
                              CaptionPlain, MB_OK | MB_ICONEXCLAMATION);
                // The text is now the only copy: it counts as modified, so closing asks.
                Status |= StatusNew | StatusModified;
                Buffer.ChangeBits |= 4;
                UpdateStatus(true);
            } else if (stamp != FileStampKnown) {
                FileStamp old = FileStampKnown;
                DWORD oldTime = FileTime;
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
                    ReadFile(Status & StatusReadOnly, false);
                } else if (answer == IDCANCEL) {
                    FileStampKnown = old;
                    FileTime = oldTime;
                }
                UpdateStatus(true);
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

void EditorDocument::WriteToOutput(bool everyLine, LPCSTR marker)
{
    if (!FrameAlive || !Ready || !MacroOutputFile || !MacroOutputFile->IsOpen())
        return;
    TextBuffer& b = Buffer;
    StoreCaretLine(b);
    b.TableOnly = true;
    const ConversionTable* table = ActiveConversionTable(WriteTable, NoTranslation);
    static const char* const ends[4] = {"\r\n", "\n\r", "\r", "\n"};
    std::string_view end = ends[b.GetLineEndMode() < 4 ? b.GetLineEndMode() : 0];
    std::size_t markerLength = marker ? std::strlen(marker) : 0;
    for (LONG n = 0; n < b.LineCount; ++n) {
        const char* text = b.GetLineText(n);
        if (marker ? text && std::strncmp(text, marker, markerLength) == 0 : IsBlankText(text))
            break;
        if (PollCancel())
            break;
        LONG length = text ? static_cast<LONG>(std::strlen(text)) : 0;
        if (length == 0) {
            if (everyLine)
                MacroOutputFile->Write(end);
            continue;
        }
        if (!everyLine && IsTexComment(text, ShortName.c_str()))
            continue;
        std::string_view bytes(text, static_cast<std::size_t>(length));
        if (table) {
            std::memcpy(ScratchLine, text, static_cast<std::size_t>(length));
            bytes = std::string_view(ScratchLine, static_cast<std::size_t>(
                ApplyConversionTable(ScratchLine, length, LineBufferSize - 1, *table)));
            if (bytes.empty())
                continue;
        }
        MacroOutputFile->Write(bytes);
        MacroOutputFile->Write(end);
    }
    b.LoadLine(b.CurLine);
    b.TableOnly = false;
}

void EditorDocument::UMWriteToOutput(Message& msg)
{
    WriteToOutput(msg.WParam != 0, reinterpret_cast<LPCSTR>(msg.LParam));
}
