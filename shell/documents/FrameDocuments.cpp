// Documents from the frame: opening with name completion and the already-open check, the
// remembered state of a file, the remembered-file list and the File menu's recent files,
// the file commands, dropped files and the two auto-save rules on the frame's timer.
#include "core/menus/MenuBar.h"
#include "core/services/Busy.h"
#include "core/services/CommandIds.h"
#include "core/services/FrameWindows.h"
#include "core/services/MessageBoxes.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/CommandLineBuffer.h"
#include "core/settings/SettingsRecords.h"
#include "editor/TextBuffer.h"
#include "platform/PathServices.h"
#include "shell/documents/ShellDocument.h"
#include "shell/frame/MainFrameWindow.h"
#include "shell/dde/FrameDde.h"
#include "shell/frame/ShellState.h"
#include "winapi/kernel/Clock.h"
#include "winapi/kernel/ProgramLaunch.h"
#include "winapi/menu/Menu.h"
#include "winapi/shell/DragDrop.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"
#include "winapi/user/WindowScreen.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {
// The first file type of "Error Src Files" ("*.tex;*.ltx" gives ".tex"), empty when none.
std::string DefaultExtension()
{
    // Without a ";" the whole setting is the first file type. The text is cut from its first dot,
    // so "*.tar.gz" gives ".tar.gz".
    std::string list = Settings.Preferences->ErrorSrcFiles;
    std::string first = list.substr(0, list.find(';'));
    std::size_t dot = first.find('.');
    return dot == std::string::npos ? std::string() : first.substr(dot);
}

// The trailing "/" stays, so a file name can be put straight behind the result: "/work/a.tex"
// gives "/work/". A name without a folder gives an empty string.
std::string FolderOf(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Only regular files count; a folder of that name does not. A link is followed to its target.
bool FileExists(const std::string& name)
{
    struct stat st{};
    return stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
}

// A name without a dot gets the default extension unless it is to stay as typed. A relative name
// is then put behind the main file's folder, else the active document's, else the current folder.
// With "*.tex" first in the settings and "/work/thesis.tex" as main file, "chap1" becomes
// "/work/chap1.tex".
std::string MainFrameWindow::ResolveDocumentFileName(const std::string& typed, bool keepAsTyped) const
{
    std::string name = typed;
    std::string file = std::string(PathFileName(name));
    if (!keepAsTyped && file.find('.') == std::string::npos && !name.empty() && name.back() != '.')
        name += DefaultExtension();
    if (!name.empty() && name[0] == '/')
        return name;
    std::string base;
    const ProjectSettings& project = *Settings.ProjectSettings;
    if (project.EnableMainFile && !project.MainFile.empty())
        base = FolderOf(project.MainFile);
    else if (DocumentWindow* active = GetActiveDocument(); active && !(active->Status & StatusNew))
        base = FolderOf(active->FileName);
    // A main file or document name without a folder also ends up here. If the current folder
    // cannot be read either, the name goes back relative.
    if (base.empty()) {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd))
            base = std::string(cwd) + "/";
    }
    if (!base.empty() && base.back() != '/')
        base += '/';
    return base + name;
}

// True means that the caller may go on opening. With doNotAsk and activate, a file already open is
// brought to the front and the answer is false; with doNotAsk alone the open copy is no obstacle.
// Otherwise the user decides, and anything but Yes refuses. A file that cannot be read is refused
// in each case.
bool MainFrameWindow::ConfirmOpenCopy(const std::string& name, bool readWording, bool doNotAsk, bool activate)
{
    if (DocumentWindow* open = FindDocumentByFileName(name)) {
        if (activate)
            ActivateDocument(open);
        if (doNotAsk) {
            if (activate)
                return false;
        } else {
            std::string text = name + " is already opened. " +
                               (readWording ? "READ another copy of it?!" : "OPEN another copy of it?!") + "  Are you sure?";
            if (MessageBox(Handle, text.c_str(), "Tarnel ", MB_YESNOCANCEL | MB_ICONQUESTION) != IDYES)
                return false;
        }
    }
    if (access(name.c_str(), R_OK) != 0) {
        std::string text = name + " cannot be opened.\r\n*** File not found.";
        ShowWarning(text.c_str());
        return false;
    }
    return true;
}

// Moves an entry out of the remembered list. It is copied before the later slots move down by one,
// because the first move overwrites its slot. UpdateRecentFiles puts a closing document's entry on
// top without looking for an older one, so an entry left here would appear twice.
bool MainFrameWindow::TakeFileHistoryEntry(const std::string& name, FileHistoryEntry& taken)
{
    ConfigurationSettings& config = *Settings.ConfigurationSettings;
    int i = FindFileHistoryEntry(config, name);
    if (i < 0)
        return false;
    taken = *config.FileHistory[i];
    for (int k = i; k + 1 < FileHistorySlots; ++k)
        config.FileHistory[k] = std::move(config.FileHistory[k + 1]);
    config.FileHistory[FileHistorySlots - 1].reset();
    --config.FileHistoryCount;
    UpdateRecentFiles(0, nullptr);
    return true;
}

// Negative flags mean that the caller brings no remembered state; a matching entry of the list
// then supplies the caret, the scroll position and the modes. With other flags the caller's values
// hold, and the entry gives only the window's place. Returns null when no window was made.
DocumentWindow* MainFrameWindow::OpenDocument(const std::string& typed, bool keepName, bool skipCopyCheck,
                                               bool resetFolder, bool readOnly, LONG caretLine, LONG caretCol,
                                               LONG scrollY, LONG scrollX, std::int32_t flags)
{
    if (!FrameAlive)
        return nullptr;
    std::string name = ResolveDocumentFileName(typed, keepName);
    if (!FileExists(name)) {
        std::string text = name + " not found.";
        ShowWarning(text.c_str());
        return nullptr;
    }
    if (!skipCopyCheck && !ConfirmOpenCopy(name, false, true, true))
        return nullptr;
    // The name was resolved before this change of folder, so a relative name was still taken
    // against the old one.
    if (resetFolder)
        ChangeFolder(FolderOf(name).c_str());
    // InitChild reads this pointer while CreateChild runs. It points into the local name, so it
    // must be cleared at once, or the next new document would be made with a dangling name.
    PendingFileName = name.c_str();
    auto* doc = static_cast<ShellDocument*>(CreateChild());
    PendingFileName = nullptr;
    if (!doc)
        return nullptr;
    // The remembered entry is taken once the window exists, so that a file that cannot be
    // opened keeps its state in the list.
    FileHistoryEntry entry;
    bool remembered = false;
    if (Settings.ConfigurationSettings->FileListLengthOn)
        remembered = TakeFileHistoryEntry(name, entry);
    if (remembered && flags < 0) {
        readOnly = readOnly || (entry.StateFlags & RememberReadOnly);
        caretLine = entry.CaretA;
        caretCol = entry.CaretB;
        scrollY = entry.ScrollY;
        scrollX = entry.ScrollX;
        flags = entry.StateFlags;
    }
    SendMessage(doc->Handle, UM_SYNC, 0, 0);
    doc->SetFileName(name.c_str(), true, true);
    // The modes are set before the read, so that they already hold when the text comes in.
    if (flags >= 0) {
        doc->NoTranslation = (flags & RememberNoTranslation) != 0;
        doc->WatchFile = (flags & RememberWatchFile) != 0;
        doc->Buffer.KeepOwnLineEnds = (flags & RememberKeepLineEnds) != 0;
        doc->InsertMode = (flags & RememberInsertMode) != 0;
        doc->WrapMode = (flags & RememberWrapMode) != 0;
        doc->Buffer.ColumnBlock = (flags & RememberColumnBlock) ? 1 : 0;
    }
    // After a failed read the user is warned, but the window stays and is returned like any other.
    LRESULT failed = SendMessage(doc->Handle, UM_READ_FILE, readOnly ? StatusReadOnly : 0, 0);
    if (failed) {
        std::string text = name + " cannot be opened.";
        ShowWarning(text.c_str());
    }
    if (flags >= 0) {
        // The caret and scroll position can be set only after the read, when the lines exist. The
        // column travels in 16 bits.
        SendMessage(doc->Handle, UM_SET_POSITION, static_cast<WPARAM>(caretCol & 0xFFFF), caretLine);
        doc->ScrollTo(static_cast<WORD>(scrollX), scrollY);
        doc->UpdateStatus(true);
        if ((flags & RememberMaximized) && !(flags & RememberIconic))
            ShowWindow(doc->Handle, SW_SHOWMAXIMIZED);
        // A window shown maximized keeps its size, and an entry without a width or height leaves
        // the window where it was created.
        if (remembered && Settings.ProjectSettings->EditSaveChildLayout && !(flags & RememberMaximized) &&
            entry.Width > 0 && entry.Height > 0)
            MoveWindow(doc->Handle, entry.Left, entry.Top, entry.Width, entry.Height, TRUE);
    }
    // The test for a positive value matters: -1 has every bit set, so it would pass the mask and
    // make each newly opened file the main file.
    if (flags > 0 && (flags & RememberMainFile)) {
        Settings.ProjectSettings->EnableMainFile = 1;
        Settings.ProjectSettings->MainFile = name;
    }
    UpdateCommandStates();
    return doc;
}

// Opens the documents that were open at the last exit. The entries are copied first, because
// OpenDocument takes each one out of the live list while it runs. The loop starts at the highest
// slot, so the newest entry, in slot 0, is opened last.
void MainFrameWindow::ReopenLastSession()
{
    ConfigurationSettings& config = *Settings.ConfigurationSettings;
    std::vector<FileHistoryEntry> open;
    for (int i = config.FileHistoryCount - 1; i >= 0; --i)
        if (config.FileHistory[i] && (config.FileHistory[i]->StateFlags & 1))
            open.push_back(*config.FileHistory[i]);
    std::string activeName;
    // A factor of 0 turns each saved caret and scroll value into 0, so the documents open at their
    // start when positions are not to be kept.
    int scale = Settings.ProjectSettings->EditSaveCaretPosition ? 1 : 0;
    for (const FileHistoryEntry& e : open) {
        // Bit 0x200 marks the document that was active at exit, as set in UpdateRecentFiles. It is
        // activated after the loop, when no further opening can take the activation away.
        if ((e.StateFlags & 0x200) && activeName.empty())
            activeName = e.Path;
        OpenDocument(e.Path, true, false, Settings.Preferences->ResetFolderOnOpen, (e.StateFlags & RememberReadOnly) != 0,
                     e.CaretA * scale, e.CaretB * scale, e.ScrollY * scale, e.ScrollX * scale, e.StateFlags);
    }
    if (!activeName.empty())
        if (DocumentWindow* d = FindDocumentByFileName(activeName))
            ActivateDocument(d);
}

// A menu takes a single "&" as the mark of a shortcut letter, so each one is doubled: "R&D.tex"
// becomes "R&&D.tex" and shows as typed.
std::string MainFrameWindow::MenuTextOfPath(const std::string& path)
{
    std::string text;
    for (char c : path) {
        text += c;
        if (c == '&')
            text += '&';
    }
    return text;
}

// The lParam is a pointer to the sender's entry, so this message must be sent, not posted. The
// entry is copied before the call returns.
void MainFrameWindow::UMUpdateRecentFiles(Message& msg)
{
    UpdateRecentFiles(reinterpret_cast<HWND>(msg.WParam), reinterpret_cast<const FileHistoryEntry*>(msg.LParam));
    msg.Result = 0;
}

// With a document and an entry, the entry goes on top of the remembered list. In every call on a
// living frame the recent files in the File menu are then rebuilt, so (0, nullptr) refreshes the
// menu alone.
void MainFrameWindow::UpdateRecentFiles(HWND document, const FileHistoryEntry* entry)
{
    if (!FrameAlive)
        return;
    ConfigurationSettings& config = *Settings.ConfigurationSettings;
    if (document && entry && config.FileListLengthOn) {
        for (int i = std::max<int>(config.FileHistoryCount, 0); i < FileHistorySlots; ++i)
            config.FileHistory[i].reset();
        if (config.FileListLength > 0 && (config.IncludeReadonlyFiles || !(entry->StateFlags & RememberReadOnly))) {
            auto copy = std::make_unique<FileHistoryEntry>(*entry);
            // CanClose notes the active document in ActiveAtExit before the documents are asked.
            // Bit 0x200 carries that to the next start, and bit 1 says that the file was open;
            // ReopenLastSession reads both.
            if (document == ActiveAtExit)
                copy->StateFlags |= 0x200;
            copy->StateFlags |= 1;
            int count = config.FileHistoryCount;
            // The last slot that receives an entry. With a list length of 10 and 10 entries it is
            // 9, and the oldest entry is overwritten; with 4 entries it is 4, and the list grows
            // to 5.
            int last = count >= config.FileListLength ? config.FileListLength - 1 : count;
            for (int k = last; k > 0; --k)
                config.FileHistory[k] = std::move(config.FileHistory[k - 1]);
            config.FileHistory[0] = std::move(copy);
            if (count < config.FileListLength)
                ++config.FileHistoryCount;
        }
    }
    HMENU bar = GetMenu(Handle);
    // The File menu is found by its Exit command and not by a fixed position, because a maximized
    // MDI child puts its system menu in front of the others.
    int position = FindMenuBarPosition(bar, CM_EXIT);
    HMENU file = position >= 0 ? GetSubMenu(bar, position) : 0;
    if (!file || !Settings.MenuModel)
        return;
    // The recent files follow the items of the user's File menu definition.
    int keep = -1;
    for (const MenuBarEntry& e : Settings.MenuModel->Entries)
        if ((e.Flags & MenuEntryInUse) && (e.Flags & MenuEntryHoldsExit))
            keep = e.Count;
    if (keep < 0)
        keep = GetMenuItemCount(file);
    // Each deletion moves the following items up, so the position stays the same until only the
    // defined items are left.
    while (GetMenuItemCount(file) > keep)
        DeleteMenu(file, static_cast<UINT>(keep), MF_BYPOSITION);
    if (!config.FileMenuLengthOn)
        return;
    int shown = std::min<int>(config.FileMenuLength, config.FileHistoryCount);
    for (int i = 0; i < shown; ++i) {
        if (!config.FileHistory[i])
            continue;
        // The separator goes in with the first file shown, so an empty list leaves none behind.
        if (GetMenuItemCount(file) == keep)
            AppendMenu(file, MF_SEPARATOR, 0, nullptr);
        // The first entry reads "&1 /work/a.tex". The command number rises with the slot, so a
        // skipped empty slot also leaves its number out.
        std::string text = "&" + std::to_string(i + 1) + " " + MenuTextOfPath(config.FileHistory[i]->Path);
        AppendMenu(file, MF_STRING, 0xA000 + FirstRecentFileCommand + i, text.c_str());
    }
}

// ---- File commands -------------------------------------------------------------------------

int MainFrameWindow::SaveDocument(int saveAs, int force, DocumentWindow* doc)
{
    // A null document means the active one. The answer is 2 when no new name was given, which ends
    // the loops of Save All and auto-save; otherwise it is 1, also when there was nothing to save.
    if (!doc)
        doc = GetActiveDocument();
    if (!doc) {
        UpdateCommandStates();
        return 1;
    }
    int result = 1;
    if (saveAs || force > 0 || (doc->GetStatusFlags() & StatusModified)) {
        // New and read-only documents are not written under their present name, so they ask for
        // one. The added 2 tells this from a chosen Save As: 0 becomes 2 and 1 becomes 3, and the
        // value goes on with UM_SAVE_FILE.
        if (doc->Status & (StatusNew | StatusReadOnly))
            saveAs += 2;
        if (saveAs) {
            std::string name = doc->FileName;
            if (Prompts && Prompts->AskSaveName(name)) {
                ProjectSettings& project = *Settings.ProjectSettings;
                // This is compared before SetFileName, while the document still has its old name.
                // The main file follows the document to its new name unless it is to be kept.
                bool wasMain = SameFileName(project.MainFile.c_str(), doc->FileName.c_str());
                if (wasMain && !project.KeepMainFile)
                    project.MainFile = name;
                doc->SetFileName(name.c_str(), true, true);
                SendMessage(doc->Handle, UM_SAVE_FILE, static_cast<WPARAM>(saveAs), 0);
                SendMessage(doc->Handle, UM_REPAINT, 0, 0);
            } else {
                result = 2;
            }
        } else {
            SendMessage(doc->Handle, UM_SAVE_FILE, 0, 0);
        }
    }
    UpdateCommandStates();
    return result;
}

void MainFrameWindow::CmNew(Message&)
{
    // InitChild passes this name on, and null makes an untitled document.
    PendingFileName = nullptr;
    CreateChild();
    UpdateCommandStates();
}

void MainFrameWindow::CmOpen(Message&)
{
    std::string name;
    bool readOnly = false;
    // The question about a second copy is asked here, with its own wording for reading, so
    // OpenDocument is told to skip it.
    if (Prompts && Prompts->AskOpenName(name, readOnly) && ConfirmOpenCopy(name, readOnly, false, true))
        OpenDocument(name, true, true, Settings.Preferences->ResetFolderOnOpen, readOnly, 0, 0, 0, 0, -1);
    UpdateCommandStates();
}

void MainFrameWindow::CmRevert(Message&)
{
    DocumentWindow* doc = GetActiveDocument();
    if (!doc) {
        ShowWarning("Currently there is no active window to be updated.");
        return;
    }
    if (doc->Status & StatusNew) {
        ShowWarning("The active window is a NEW file and cannot be updated.");
        return;
    }
    if (access(doc->FileName.c_str(), R_OK) != 0) {
        std::string text = doc->FileName + " cannot be opened.";
        ShowWarning(text.c_str());
        return;
    }
    DWORD status = doc->GetStatusFlags();
    // Only changes that could have been saved are worth a question; a read-only document is read
    // again at once.
    if ((status & StatusModified) && !(status & StatusReadOnly)) {
        std::string text = "The file in the active window has been modified. Do you want to update the window from " +
                           doc->FileName + " and suppress the changes?";
        if (MessageBox(Handle, text.c_str(), "Tarnel ", MB_YESNOCANCEL | MB_ICONQUESTION) != IDYES)
            return;
    }
    // Only the read-only bit is handed on, so the document stays read-only after the read if it
    // was so before.
    SendMessage(doc->Handle, UM_READ_FILE, status & StatusReadOnly, 0);
}

// Force 1 writes the file even when the document is not modified.
void MainFrameWindow::CmSave(Message&) { SaveDocument(0, 1, nullptr); }
void MainFrameWindow::CmSaveAs(Message&) { SaveDocument(1, 1, nullptr); }

// Only modified documents are saved, and a name prompt that is cancelled stops the whole round.
void MainFrameWindow::CmSaveAll(Message&)
{
    for (DocumentWindow* d : Documents())
        if ((d->GetStatusFlags() & StatusModified) && SaveDocument(0, 0, d) == 2)
            break;
    RefreshActiveDocumentStatus();
}

void MainFrameWindow::WMDropFiles(Message& msg)
{
    auto drop = reinterpret_cast<HDROP>(msg.WParam);
    UINT count = DragQueryFile(drop, 0xFFFF, nullptr, 0);
    std::vector<std::string> names;
    for (UINT i = 0; i < count; ++i) {
        char name[501] = {};
        DragQueryFile(drop, i, name, sizeof name);
        names.emplace_back(name);
    }
    // The names are copied out before this call releases the drop data. The files are opened
    // afterwards, since that can put up warnings and take a while.
    DragFinish(drop);
    for (const std::string& name : names)
        OpenDocument(name, true, false, Settings.Preferences->ResetFolderOnOpen, false, 0, 0, 0, 0, -1);
    msg.Result = 0;
}

// ---- Auto-save -----------------------------------------------------------------------------

void MainFrameWindow::AutoSaveDocuments()
{
    // New and read-only documents are left out because SaveDocument would ask for a name, and a
    // timer must not put up a prompt.
    for (DocumentWindow* d : Documents()) {
        DWORD status = d->GetStatusFlags();
        if ((status & StatusModified) && !(status & (StatusReadOnly | StatusNew)) && SaveDocument(0, 0, d) == 2)
            break;
    }
    RefreshActiveDocumentStatus();
}

namespace {
// The change time seen at the last tick that got this far; a different LastTextChangeTime means
// that text was edited since.
DWORD lastSeenTextChange = 0;
}

void MainFrameWindow::WMTimer(Message& msg)
{
    if (msg.WParam == FrameTimerId)
        RunFrameTimer();
    else if (msg.WParam == CloseAfterStartTimerId)
        CloseAfterStart();
    msg.Result = 0;
}

// Auto Save runs every so many minutes, Idle Save after so many minutes without a change;
// either only once the text changed since the last auto-save.
void MainFrameWindow::RunFrameTimer()
{
    CollectEndedPrograms();  // started tools that have ended leave no zombie
    if (FrameAlive)
        TheFrameDde().TimerCheck();
    // During a running operation the saving is put off. No time is noted, so a later tick catches
    // up.
    if (!FrameAlive || BusyActive)
        return;
    if (LastTextChangeTime != lastSeenTextChange) {
        lastSeenTextChange = LastTextChangeTime;
        TextChangedSinceAutoSave = true;
    }
    const ConfigurationSettings& config = *Settings.ConfigurationSettings;
    std::uint64_t now = MillisecondsSinceStart();
    // Both clocks count milliseconds, so 10 minutes are 600000. The minutes are widened first, so
    // that the product is formed in 64 bits.
    bool autoSave = config.AutoSaveOn && now - LastAutoSaveTime > std::uint64_t(config.AutoSaveMinutes) * 60000;
    // The 32-bit difference stays right when the tick count wraps: from 0xFFFFFF00 to 0x100 it
    // gives 0x200, which is 512 ms.
    bool idleSave = !autoSave && config.IdleSaveOn && TextChangedSinceAutoSave &&
                    DWORD(GetCurrentTime() - LastTextChangeTime) > DWORD(config.IdleSaveMinutes) * 60000;
    if (!autoSave && !idleSave)
        return;
    // Both backup settings are off during the automatic save and get the user's values back after
    // it. The values in between must not be taken for the user's choice.
    AutoSaving = true;
    Preferences& prefs = *Settings.Preferences;
    ConfigurationSettings& writable = *Settings.ConfigurationSettings;
    Boolean16 backupFiles = prefs.BackupFiles;
    Boolean16 backupSettings = writable.BackupSettings;
    prefs.BackupFiles = 0;
    writable.BackupSettings = 0;
    if (TextChangedSinceAutoSave)
        AutoSaveDocuments();
    prefs.BackupFiles = backupFiles;
    writable.BackupSettings = backupSettings;
    AutoSaving = false;
    // The time is noted even when no text had changed and nothing was saved, so the next interval
    // starts here.
    LastAutoSaveTime = now;
    TextChangedSinceAutoSave = false;
}
