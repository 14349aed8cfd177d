// Saving a document: to its own file, to the auto-save copy or to a copy under another name.
// The text goes to a new file beside the target that replaces it in one step once it is
// complete and on the disk, so a failure at any byte leaves the old file as it was.
#include "editor/CaretMoves.h"
#include "editor/DocumentFile.h"
#include "editor/EditorDocument.h"

#include "core/services/Busy.h"
#include "core/services/FrameWindows.h"
#include "core/services/MessageBoxes.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/SettingsRecords.h"
#include "core/text/ConversionTables.h"
#include "core/text/PathUtils.h"
#include "winapi/kernel/TextFile.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"

#include <cstring>

// Turns the buffer's lines into the bytes of a file and tells the user when that fails. SaveFile
// picks one of three targets, has LineTextForSaving shape each line and passes the result to
// TextFile. Only a save to the document's own file changes the modified and error state and the
// remembered file time. A failed attempt ends in a message box, and Retry runs the whole attempt
// again, with the target chosen anew. The flag below is what turns a save into an auto-save.
bool AutoSaveRunning = false;

// The result points into text or into scratch, so it must be used before either changes; SaveFile
// writes it out before it fetches the next line. Compression cannot lengthen a line: each tab
// stands for at least one blank and everything else is copied one to one.
std::string_view LineTextForSaving(const char* text, LONG length, const TabRules& rules,
                                   const ConversionTable* table, char* scratch)
{
    if (!text) {
        text = "";
        length = 0;
    }
    if (!rules.CompressOnSave()) {
        // With neither compression nor a table the text goes back uncopied. A table alone needs
        // the copy, because the conversion works in place and must not alter the buffer's own
        // line; it may also change the length, hence the new value.
        if (!table)
            return {text ? text : "", static_cast<std::size_t>(length)};
        if (length > 0)
            std::memcpy(scratch, text, static_cast<std::size_t>(length));
        length = ApplyConversionTable(scratch, length, LineBufferSize - 1, *table);
        return {scratch, static_cast<std::size_t>(length)};
    }
    const LONG tab = rules.Length;
    LONG out = 0, i = 0;
    // Assumes that the run starts at a tab stop: with a tab length of 8, 19 blanks become two tabs
    // and three blanks.
    auto fill = [&](LONG blanks) {
        for (LONG k = blanks / tab; k > 0; --k)
            scratch[out++] = '\t';
        for (LONG k = blanks % tab; k > 0; --k)
            scratch[out++] = ' ';
    };
    while (i < length && text[i] == ' ')
        ++i;
    // A single leading blank stays a blank. With a tab length of 4, six leading blanks become one
    // tab and two blanks; without the option they are copied as they are.
    if (rules.OptimizeLeading && i >= 2) {
        fill(i);
    } else {
        std::memset(scratch, ' ', static_cast<std::size_t>(i));
        out = i;
    }
    while (i < length) {
        // Needs two blanks in a row, so a lone blank between words stays a blank even where it
        // ends at a tab stop.
        if (text[i] == ' ' && rules.OptimizeNonLeading && i + 1 < length && text[i + 1] == ' ') {
            LONG start = i;
            while (i < length && text[i] == ' ')
                ++i;
            LONG n = i - start;
            // Align spends the first tab on reaching the next stop, after which fill starts at a
            // stop. With a tab length of 8, a run of 7 from column 5 is 3 short of the stop: one
            // tab, then four blanks, ending at column 12 as before.
            if (rules.Handling == TabHandling::Align) {
                LONG toStop = tab - start % tab;
                if (n >= toStop) {
                    scratch[out++] = '\t';
                    n -= toStop;
                }
            }
            fill(n);
        } else {
            scratch[out++] = text[i++];
        }
    }
    // Conversion comes last, so that the search for blanks sees the characters as they stand in
    // the buffer and not the table's output.
    if (table)
        out = ApplyConversionTable(scratch, out, LineBufferSize - 1, *table);
    return {scratch, static_cast<std::size_t>(out)};
}

bool AutoSaveGoesToCopy()
{
    bool noExtension = Settings.Preferences && Settings.Preferences->BackupExtension.empty();
    bool altChar = Settings.MainConfiguration && Settings.MainConfiguration->AltAutoSaveChar;
    return noExtension || altChar;
}

// Swaps the last character: with '$' chosen, notes.tex becomes notes.te$. An empty result means
// that there is no usable name, which SaveFile reports as a target that could not be opened. A
// name that already ends in the character is refused, since the copy would then overwrite the
// document itself.
std::string AutoSaveCopyName(std::string_view fileName)
{
    char replacement = DefaultAutoSaveChar;
    if (Settings.MainConfiguration) {
        const std::string& chosen = Settings.MainConfiguration->AutoSaveChar;
        // An empty setting gives 0, which the test below refuses; the default applies only when
        // there is no configuration record.
        replacement = chosen.empty() ? 0 : chosen[0];
    }
    if (fileName.empty() || replacement == 0 || replacement == '/' || fileName.back() == '/'
        || fileName.back() == replacement)
        return {};
    std::string name(fileName);
    name.back() = replacement;
    return name;
}

namespace {

const char* LineEndBytes(WORD mode)
{
    static const char* const ends[4] = {"\r\n", "\n\r", "\r", "\n"};
    return ends[mode < 4 ? mode : 0];
}

// The values index the text arrays in FailureText, so the order must be the same in both places.
enum class SaveKind { Own, AutoCopy, Copy };

// The outcome's text; `created` false when the target could not even be made.
std::string FailureText(SaveKind kind, const std::string& target, bool created)
{
    static const char* const openTexts[3] = {"Can not open the file for writing: \r\n   \"",
                                             "Can not open the file for auto-saving: \r\n   \"",
                                             "Can not open the output file for copying: \r\n   \""};
    static const char* const writeTexts[3] = {"Cannot save the file: \r\n   \"", "Cannot auto-save the file: \r\n   \"",
                                              "Cannot copy the file as: \r\n   \""};
    int k = static_cast<int>(kind);
    std::string text = (created ? writeTexts[k] : openTexts[k]) + target + "\"";
    if (created)
        text += "\r\nMake sure that there is enough space on your device.";
    return text;
}

}  // namespace

// Returns 1 only when the user chose Abort; success and Ignore both give 0. The copyTarget
// argument is read only while CopyAsActive is set.
LRESULT EditorDocument::SaveFile(LPCSTR copyTarget)
{
    ReadingOrSaving = true;
    TextBuffer& b = Buffer;
    LRESULT result = 0;
    for (;;) {
        SetFileName(FileName.c_str(), false, false);
        std::string failure;
        {
            BusyPhase busy;
            if (Parent)
                SendMessage(Parent->Handle, UM_SB_SAVING, GetStatusFlags(), 0);
            StoreCaretLine(b);
            // A copy takes precedence over an auto-save. An auto-save of a document with StatusNew
            // goes to the own name, never to a copy.
            SaveKind kind = CopyAsActive ? SaveKind::Copy
                          : AutoSaveRunning && !(Status & StatusNew) && AutoSaveGoesToCopy() ? SaveKind::AutoCopy
                                                                                              : SaveKind::Own;
            // The backup keeps the text as it was before the first save of this window, also
            // when that save is an auto-save of the file itself.
            if (kind == SaveKind::Own && BackupPending && Settings.Preferences && Settings.Preferences->BackupFiles
                && MakeDocumentBackup(FileName.c_str()))
                BackupPending = false;
            std::string target = kind == SaveKind::Copy ? std::string(copyTarget ? copyTarget : "")
                               : kind == SaveKind::AutoCopy ? AutoSaveCopyName(FileName)
                                                            : FileName;
            TextFile out;
            bool created = !target.empty() && out.CreateReplacing(target.c_str(), TextFile::LineEnd::Lf);
            bool written = created;
            if (created) {
                // A copy of the document's own file is as private as the file.
                if (kind == SaveKind::AutoCopy)
                    out.TakePermissionsOf(FileName.c_str());
                b.TrimEmptyTail();
                b.TableOnly = true;
                TabRules rules = CurrentTabRules();
                const ConversionTable* table = ActiveConversionTable(WriteTable, NoTranslation);
                std::string_view end = LineEndBytes(b.GetLineEndMode());
                for (LONG n = 0; n <= b.LineCount && written; ++n) {
                    const char* text = b.GetLineText(n);
                    LONG length = text ? static_cast<LONG>(std::strlen(text)) : 0;
                    std::string_view bytes = LineTextForSaving(text, length, rules, table, ScratchLine);
                    if (!bytes.empty())
                        written = out.Write(bytes);
                    if (written && (n < b.LineCount || b.LineCount == 0))
                        written = out.Write(end);
                }
                b.TableOnly = false;
                // Close stands first so that it also runs after a failed write; if Close itself
                // fails, the save counts as failed too.
                written = out.Close() && written;
            }
            // Read before the bits below are cleared, as SavedSinceLoad depends on the state
            // before the save.
            bool modified = (GetStatusFlags() & StatusModified) != 0;
            if (kind == SaveKind::Own) {
                if (written) {
                    if (modified)
                        b.SavedSinceLoad = true;
                    b.ChangeBits = 0;
                    Status = 0;
                } else {
                    b.ChangeBits |= 4;
                    Status = StatusModified | StatusOutputError;
                    b.SavedSinceLoad = true;
                }
            }
            // Only the document's own file sets what the change check compares with: a copy
            // must not hide a change that another program made to the file.
            if (written && kind == SaveKind::Own) {
                FileTime = GetFileDateTime(FileName.c_str());
                FileStampKnown = DosGetFileStamp(FileName.c_str());
            }
            if (!written)
                failure = FailureText(kind, target, created);
        }
        if (failure.empty())
            break;
        // Shown after the inner block, so the busy phase has ended before the user is asked.
        int answer = RunMessageBox(Handle, failure.c_str(), CaptionWarning, MB_ABORTRETRYIGNORE | MB_ICONEXCLAMATION);
        if (answer == IDRETRY)
            continue;
        result = answer == IDABORT ? 1 : 0;
        break;
    }
    if (ActiveChild)
        UpdateStatus(false);
    b.LoadLine(b.CurLine);
    FillMainFileName();
    if (ActiveChild)
        UpdateStatus(true);
    if (Parent)
        SendMessage(Parent->Handle, UM_SB_SAVING, GetStatusFlags(), 0);
    // This report comes after the busy phase, whose end cleared the activity: clear it again
    // so that "Saving" does not stay on the status bar.
    if (BusyNesting() == 0 && StatusBarHandle)
        SendMessage(StatusBarHandle, UM_SB_CLEAR, 0, 0);
    ReadingOrSaving = false;
    return result;
}

// LParam is taken as a pointer to the target name only while CopyAsActive is set; otherwise it is
// ignored.
void EditorDocument::UMSaveFile(Message& msg)
{
    msg.Result = SaveFile(CopyAsActive ? reinterpret_cast<LPCSTR>(msg.LParam) : nullptr);
}
