/*
 * Keeps a document window's file name in step with its caption and text buffer, and moves its
 * state to and from the Document Status record. SetFileName derives the short name and caption
 * from one full name, and the buffer reads both names through raw pointers into the window's
 * strings. GetStatusData and SetStatusData use the same flag indexes, so a record filled by one
 * can be handed to the other, while the name and counts are only sent out. The handler table adds
 * painting, typing and file messages to the view layer's table.
 */
#include "editor/EditorDocument.h"

#include "core/services/Busy.h"
#include "core/services/CommandIds.h"
#include "core/services/PrivateMessages.h"
#include "core/text/PathUtils.h"
#include "editor/BufferSettings.h"
#include "editor/TextSearch.h"
#include "winapi/user/Window.h"

#include <algorithm>
#include <cmath>
#include <cstring>

EditorDocument::EditorDocument(Window* parent, LPCSTR title) : EditorWindow(parent, title)
{
    // The text buffer keeps the names' addresses: they must never move.
    FileName.reserve(FileNameLength + 1);
    ShortName.reserve(FileNameLength + 1);
    Buffer.FileNameRef = FileName.c_str();
    Buffer.SecondNameRef = ShortName.c_str();
}

EditorDocument::~EditorDocument()
{
    ReadingOrSaving = false;
    CopyAsActive = false;
}

const HandlerTable& EditorDocument::ClassHandlers()
{
    static const HandlerTable table(EditorWindow::ClassHandlers(), {
        On(WM_PAINT, &EditorDocument::WMPaint, "paint the update area's cells"),
        On(UM_AFTER_PAINT, &EditorDocument::UMAfterPaint, "repaint the caret cell after a focus paint"),
        On(UM_READ_FILE, &EditorDocument::UMReadFile, "read the file, or insert it"),
        On(UM_SAVE_FILE, &EditorDocument::UMSaveFile, "save the file, an auto-save copy or a copy"),
        On(UM_CHECK_FILE_CHANGED, &EditorDocument::UMCheckFileChanged, "offer a reload of a changed file"),
        On(UM_WRITE_BLOCK, &EditorDocument::UMWriteBlock, "the selection to the macro output file"),
        On(UM_WRITE_TO_OUTPUT, &EditorDocument::UMWriteToOutput, "leading lines to the macro output file"),
        On(CommandKey(CM_INSERT_FILE), &EditorDocument::CMInsertFile, "insert a file at the caret"),
        On(CommandKey(CM_COPY_AS), &EditorDocument::CMCopyAs, "write a copy under another name"),
        On(WM_CHAR, &EditorDocument::WMChar, "type a character"),
    });
    return table;
}

bool EditorDocument::SetFileName(LPCSTR name, bool repaintIfChanged, bool updateStatus)
{
    // A null name leaves the names and caption alone, so a call can serve only to refresh the
    // status.
    if (name) {
        FileName.assign(name, strnlen(name, FileNameLength));
        std::string oldShort = ShortName;
        PathParts parts = SplitPath(FileName);
        ShortName = parts.Name + parts.Extension;
        // ShortName was assigned from a temporary, which may hand over its own storage, so the
        // buffer's pointers are taken again once both strings have their new values.
        Buffer.FileNameRef = FileName.c_str();
        Buffer.SecondNameRef = ShortName.c_str();
        Title = FileName;
        if (Handle)
            SetWindowText(Handle, FileName.c_str());
        if (repaintIfChanged && ShortName != oldShort)
            RepaintAll();
    }
    if (updateStatus && ActiveChild)
        UpdateStatus(true);
    return name != nullptr;
}

bool EditorDocument::GetStatusData(DocumentStatusData& data)
{
    BusyPhase busy;
    // The name copy below is cut at FileNameLength - 1 characters and adds no terminator, so it
    // relies on the record being cleared here.
    data = DocumentStatusData{};
    const TextBuffer& b = Buffer;
    auto flag = [&data](int index, bool on) { data.Flags[static_cast<std::size_t>(index)] = on ? 1 : 0; };
    flag(StatusFlagModified, (Status & StatusModified) != 0);
    flag(StatusFlagReadonly, (Status & StatusReadOnly) != 0);
    flag(StatusFlagUpdate, WatchFile);
    flag(StatusFlagInputError, (Status & StatusInputError) != 0);
    flag(StatusFlagOutputError, (Status & StatusOutputError) != 0);
    flag(StatusFlagNew, (Status & StatusNew) != 0);
    flag(StatusFlagNoTranslation, NoTranslation);
    flag(StatusFlagKeepLineEnds, b.KeepOwnLineEnds);
    // Modes 0 to 3 have consecutive flags: mode 2 sets StatusFlagCrLf + 2. Another value leaves
    // all four off.
    if (b.LineEndMode < 4)
        flag(StatusFlagCrLf + b.LineEndMode, true);
    std::memcpy(data.FileName, FileName.data(), std::min<std::size_t>(FileName.size(), FileNameLength - 1));
    CharacterCounts counts = CountChars(Buffer);
    // The limit is raised to at least an eighth of the bytes in use, then to at least 1 so the
    // percentage never divides by zero. With 800 bytes used and a limit of 50, the limit becomes
    // 100 and the result is 800 percent.
    double limit = UndoMemoryLimit(static_cast<LONG>(Status));
    if (limit < b.UndoBytes / 8)
        limit = b.UndoBytes / 8;
    if (limit <= 0)
        limit = 1;
    data.Values = {static_cast<DWORD>(NulCharCount), static_cast<DWORD>(InputTabCount), static_cast<DWORD>(b.TabsPasted),
                   static_cast<DWORD>(counts.Total), static_cast<DWORD>(counts.Control),
                   static_cast<DWORD>(counts.Special), static_cast<DWORD>(b.UndoBytes),
                   static_cast<DWORD>(std::lround(b.UndoBytes * 100.0 / limit)), static_cast<DWORD>(b.TrimmedBytes)};
    UpdateStatus(false);
    return true;
}

bool EditorDocument::SetStatusData(const DocumentStatusData& data)
{
    auto flag = [&data](int index) { return data.Flags[static_cast<std::size_t>(index)] != 0; };
    NoTranslation = flag(StatusFlagNoTranslation);
    WatchFile = flag(StatusFlagUpdate);
    // The whole status word is replaced, so bits other than these five are cleared.
    Status = (flag(StatusFlagModified) ? StatusModified : 0) | (flag(StatusFlagReadonly) ? StatusReadOnly : 0)
        | (flag(StatusFlagNew) ? StatusNew : 0) | (flag(StatusFlagInputError) ? StatusInputError : 0)
        | (flag(StatusFlagOutputError) ? StatusOutputError : 0);
    Buffer.KeepOwnLineEnds = flag(StatusFlagKeepLineEnds);
    // The first flag set wins; with none set the buffer keeps its line-end mode.
    for (int i = 0; i < 4; ++i) {
        if (flag(StatusFlagCrLf + i)) {
            Buffer.LineEndMode = static_cast<WORD>(i);
            break;
        }
    }
    // GetStatusFlags rebuilds the modified bit from ChangeBits, so without this line the choice
    // made above would be lost in the status update that follows.
    Buffer.ChangeBits = flag(StatusFlagModified) ? 4 : 0;
    UpdateStatus(false);
    return true;
}
