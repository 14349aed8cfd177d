// Executing one parsed command: messages to the frame and the active document, the shared
// output file, the string parameters, the find settings, help, prompts and the DDE requests.
#include "shell/macros/MacroCommands.h"

#include "core/menus/MenuBar.h"
#include "core/menus/MenuModel.h"
#include "core/services/Busy.h"
#include "core/services/CommandRequirements.h"
#include "core/services/DdeClientRequest.h"
#include "core/services/FrameWindows.h"
#include "core/services/MessageBoxes.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/FindSettings.h"
#include "core/settings/SettingsRecords.h"
#include "core/settings/StringParameterLists.h"
#include "core/startup/HelpTopics.h"
#include "core/text/CharacterClasses.h"
#include "core/text/PathUtils.h"
#include "dialogs/prompts/InputDialogs.h"
#include "editor/BufferSettings.h"
#include "editor/DocumentFile.h"
#include "editor/DocumentRequests.h"
#include "platform/ApiWrappers.h"
#include "winapi/kernel/GlobalMemory.h"
#include "winapi/kernel/TextFile.h"
#include "winapi/menu/Menu.h"
#include "winapi/user/Focus.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Messages.h"
#include "winapi/user/Queue.h"
#include "winapi/user/WindowScreen.h"

#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr UINT HelpContentsCommand = 3;
constexpr std::size_t FindTextLimit = 286;
// The newly set text comes on top of these, so a list holds at most 1 + 9 = 10 entries.
constexpr std::size_t ParameterEntriesKept = 9;

// Closed by CloseOutput, or when the program ends.
std::unique_ptr<TextFile> outputFile;

MacroHelpCall helpCall;

void CallHelp(const char* file, UINT command, const char* data)
{
    // An empty std::function tests false, so help goes to the platform until SetMacroHelpCall
    // installs a call, and again once it is given an empty one.
    if (helpCall) {
        helpCall(FrameHandle, file, command, data);
        return;
    }
    ApiWinHelp(static_cast<DWORD>(FrameHandle), file, command, reinterpret_cast<Arg32>(data));
}

// An empty text is passed as null, not as a pointer to "". The pointer borrows the string's own
// storage, so it holds only while that string is neither changed nor destroyed. SendMessage
// returns after the message is handled, so a string of run.Args lasts long enough.
LPARAM TextOrNull(const std::string& s) { return s.empty() ? 0 : reinterpret_cast<LPARAM>(s.c_str()); }

HWND Doc() { return ActiveDocumentHandle; }

// With no active document this gives 0 and the macro goes on without an error. The handle is read
// again at each call, so a command that changes the active document redirects the commands after
// it.
LRESULT SendDoc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return Doc() ? SendMessage(Doc(), message, wParam, lParam) : 0;
}

LRESULT SendFrame(UINT message, WPARAM wParam, LPARAM lParam)
{
    return FrameHandle ? SendMessage(FrameHandle, message, wParam, lParam) : 0;
}

// Compares byte by byte through the upper-case table, so letter case is ignored as far as that
// table folds it. The cast to unsigned char keeps bytes above 127 from becoming negative indexes.
bool TextEquals(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    const CharacterClasses& classes = CharClasses();
    for (std::size_t k = 0; k < a.size(); ++k)
        if (classes.UpperCase[static_cast<unsigned char>(a[k])] != classes.UpperCase[static_cast<unsigned char>(b[k])])
            return false;
    return true;
}

const char* DefaultLineEndText()
{
    switch (DefaultLineEndMode()) {
    case 1: return "\n\r";
    case 2: return "\r";
    case 3: return "\n";
    default: return "\r\n";
    }
}

// ---- Menu items ---------------------------------------------------------------------------

void RunMenuItem(MacroRun& run)
{
    const std::string& text = run.Args.Strings[0];
    if (text.empty()) {
        run.ReportError(12);
        return;
    }
    // With no menu model loaded the search is skipped and the macro fails with error 11, just as
    // for a text that no item has.
    if (Settings.MenuModel) {
        const MenuModel& model = *Settings.MenuModel;
        // Numbering starts at 1, and the second bound keeps the index inside the table even if
        // LastItemIndex is larger. Slots may be null. The first item with the text wins.
        for (int i = 1; i <= model.LastItemIndex && i < MenuItemTableSize; ++i) {
            const MenuItemDef* item = model.Items[static_cast<std::size_t>(i)];
            if (item && TextEquals(item->MenuText, text)) {
                // The command id is 0xA000 plus the item's index in the model: item 5 is sent as
                // 0xA005. The index must therefore stay the one the frame uses for its menu ids.
                SendFrame(WM_COMMAND, 0xA000 + static_cast<WPARAM>(i), 0);
                return;
            }
        }
    }
    run.ReportError(11);
}

// Finds the popup by name, then the item by text within it, and sends the item's command to the
// frame. The three failures have their own numbers: 15 for a missing argument, 14 for an unknown
// popup, 13 for an unknown item.
void RunPopupItem(MacroRun& run)
{
    const std::string& popupName = run.Args.Strings[0];
    const std::string& itemText = run.Args.Strings[1];
    if (popupName.empty() || itemText.empty()) {
        run.ReportError(15);
        return;
    }
    MenuModel* model = Settings.MenuModel.get();
    int found = -1;
    // Popups count from 0, unlike the menu items. A null model fails the loop condition at once,
    // leaves found at -1 and ends in error 14, so the model is not dereferenced further down.
    for (int i = 0; model && i <= model->LastPopupIndex && i < PopupMenuLimit; ++i) {
        if (TextEquals(model->Popups[static_cast<std::size_t>(i)].Name, popupName)) {
            found = i;
            break;
        }
    }
    if (found < 0) {
        run.ReportError(14);
        return;
    }
    PopupMenuDef& popup = model->Popups[static_cast<std::size_t>(found)];
    int p = 0;
    for (const MenuItemDef& item : popup.Items) {
        // Entries that are not numbered are passed over without advancing p, as the id is built
        // from the position among numbered items only. If the second entry of three is unnumbered,
        // the third gets p = 2.
        if (!item.IsNumbered())
            continue;
        ++p;
        if (!TextEquals(item.MenuText, itemText))
            continue;
        // Set before the command is sent, because SendMessage has the frame handle the command
        // before it returns, and the frame must find the right popup current by then.
        model->CurrentPopup = static_cast<std::int16_t>(found);
        WORD id = MenuItemId(item, p);
        // The item's enabled state is brought up to date here from ConditionMask, since the macro
        // runs the item without the popup being opened. Fixed items, and popups that have no menu
        // handle yet, keep their state.
        if (!item.IsFixed() && popup.MenuHandle) {
            bool allowed = StateAllows(RequirementMask(item), ConditionMask);
            EnableMenuItem(popup.MenuHandle, id, MF_BYCOMMAND | (allowed ? MF_ENABLED : MF_GRAYED));
        }
        SendFrame(WM_COMMAND, id, 0);
        return;
    }
    run.ReportError(13);
}

// ---- DDE requests -------------------------------------------------------------------------

// The data of an execute or a poke: prefix + (the data argument, or the document's text
// block) + suffix, in a block the receiver owns; 0 when there is nothing to send.
HGLOBAL DdeData(const std::string& prefix, const std::string& suffix, const std::string& data)
{
    HGLOBAL documentBlock = 0;
    // The document is asked only when the data argument is empty; an explicit text takes
    // precedence. The block it returns belongs to this function, which must either hand it on or
    // free it.
    if (data.empty() && Doc())
        documentBlock = static_cast<HGLOBAL>(SendDoc(UM_GET_TEXT_BLOCK, 0, 0));
    // With nothing to add around it, the document's block is handed on as it is, and its ownership
    // with it, which saves a copy.
    if (prefix.empty() && suffix.empty() && documentBlock)
        return documentBlock;
    std::string middle = data;
    if (documentBlock) {
        DWORD size = GlobalSize(documentBlock);
        if (const char* p = static_cast<const char*>(GlobalLock(documentBlock))) {
            // A global block can be larger than the text in it, so the length is taken up to the
            // first NUL but never beyond the block's size.
            middle.assign(p, strnlen(p, size));
            GlobalUnlock(documentBlock);
        }
        GlobalFree(documentBlock);
    }
    // For example prefix "[", data "abc" and suffix "]" give "[abc]": five characters in a block
    // of six bytes, the last being the NUL.
    std::string whole = prefix + middle + suffix;
    if (whole.empty())
        return 0;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(whole.size() + 1));
    char* p = block ? static_cast<char*>(GlobalLock(block)) : nullptr;
    // Either the allocation or the lock may have failed. Only a block that exists is freed, and 0
    // tells the caller to send nothing.
    if (!p) {
        if (block)
            GlobalFree(block);
        return 0;
    }
    std::memcpy(p, whole.c_str(), whole.size() + 1);
    GlobalUnlock(block);
    return block;
}

// Gives a writable pointer into the argument itself, not a copy, or null for an empty text. The
// argument must stay unchanged until the request has been handled.
LPSTR Text(std::string& s) { return s.empty() ? nullptr : s.data(); }

// The request lives on the caller's stack. That works because SendMessage returns only after the
// frame has handled it; a posted message would leave the frame with a dangling pointer.
void SendDde(UINT message, DdeClientRequest& request)
{
    SendFrame(message, 0, reinterpret_cast<LPARAM>(&request));
}

// Fills a request from the parsed arguments and sends it to the frame. Numbers and Strings share
// one argument index, so after the three numbers of MacroDdeExecuteOnce the first text is
// Strings[3], not Strings[0]. These indexes must agree with the command's entry in
// CommandSignatures.
void DdeCommand(MacroRun& run)
{
    MacroArgs& a = run.Args;
    DdeClientRequest request;
    switch (a.Code) {
    case MacroDdeExecuteOnce:
        request.Wait = a.Numbers[0] > 0;
        // Timeouts are scaled by 1000 before they are stored, so an argument of 5 becomes 5000.
        request.ConnectTimeout = static_cast<DWORD>(a.Numbers[1]) * 1000;
        request.ResponseTimeout = static_cast<DWORD>(a.Numbers[2]) * 1000;
        request.Service = Text(a.Strings[3]);
        request.Topic = Text(a.Strings[4]);
        request.Operation = DdeOperationExecute;
        // Built last, when the rest of the request is ready. A zero block means there was nothing
        // to send or no memory, and the request is then dropped without an error.
        request.Data = DdeData(a.Strings[5], a.Strings[6], a.Strings[7]);
        if (request.Data)
            SendDde(UM_DDE_TRANSACT, request);
        break;
    case MacroDdeRequestOnce:
        request.Wait = a.Numbers[0] > 0;
        request.ConnectTimeout = static_cast<DWORD>(a.Numbers[1]) * 1000;
        request.ResponseTimeout = static_cast<DWORD>(a.Numbers[2]) * 1000;
        request.Service = Text(a.Strings[3]);
        request.Topic = Text(a.Strings[4]);
        request.Item = Text(a.Strings[5]);
        request.Operation = DdeOperationRequest;
        // A request for data is made only while a document is active; otherwise the command does
        // nothing.
        if (Doc())
            SendDde(UM_DDE_TRANSACT, request);
        break;
    case MacroDdeOpen:
        request.ConnectTimeout = static_cast<DWORD>(a.Numbers[0]) * 1000;
        request.Service = Text(a.Strings[1]);
        request.Topic = Text(a.Strings[2]);
        SendDde(UM_DDE_OPEN, request);
        break;
    case MacroDdeExecute:
        request.ConnectTimeout = static_cast<DWORD>(a.Numbers[0]) * 1000;
        request.Operation = DdeOperationExecute;
        request.Data = DdeData(a.Strings[1], a.Strings[2], a.Strings[3]);
        if (request.Data)
            SendDde(UM_DDE_EXECUTE, request);
        break;
    case MacroDdePoke:
        request.ConnectTimeout = static_cast<DWORD>(a.Numbers[0]) * 1000;
        request.Operation = DdeOperationExecute;
        request.Item = Text(a.Strings[1]);
        request.Data = DdeData(a.Strings[2], a.Strings[3], a.Strings[4]);
        if (request.Data)
            SendDde(UM_DDE_POKE, request);
        break;
    case MacroDdeRequest:
        request.ConnectTimeout = static_cast<DWORD>(a.Numbers[0]) * 1000;
        request.Item = Text(a.Strings[1]);
        request.Operation = DdeOperationRequest;
        if (Doc())
            SendDde(UM_DDE_REQUEST, request);
        break;
    default:
        break;
    }
}

// ---- Waiting, prompts, folders, find settings --------------------------------------------

// Until the frame is the active window again, waiting on the queue between messages; Esc
// cancels.
void WaitForFrame()
{
    // If the frame is still active, messages are pumped for a moment first, so that a switch to
    // another window already under way can happen. Without this the loop would see the frame
    // active and return at once.
    if (GetActiveWindow() == FrameHandle)
        DelayWithMessages(99);
    while (FrameAlive && !CancelRequested) {
        if (GetActiveWindow() == FrameHandle)
            return;
        MSG msg;
        // An empty queue leads to a wait of limited length rather than an endless one, so the
        // active window, FrameAlive and CancelRequested are tested again even when no message
        // comes.
        if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            WaitMessageTimeout(50);
            continue;
        }
        TranslateMessage(&msg);
        // TranslateMessage posts the WM_CHAR for a key press, so Esc shows up here on a later
        // pass. It is kept from the window that has the focus, which would otherwise act on it
        // too.
        if (msg.message == WM_CHAR && msg.wParam == 27)
            CancelRequested = true;
        else
            DispatchMessage(&msg);
    }
}

void Delay(std::int32_t ms)
{
    // The delay pumps in pieces that its 16-bit count can hold.
    while (ms > 0 && !CancelRequested) {
        // A delay of 150000 runs as 60000, 60000 and 30000, and a cancel is noticed between the
        // pieces. Zero or a negative value does not wait at all.
        WORD piece = static_cast<WORD>(ms > 60000 ? 60000 : ms);
        DelayWithMessages(piece);
        ms -= piece;
    }
}

void PromptBox(const std::string& message)
{
    // Cancel only raises CancelRequested; no error is reported on the run, so the macro does not
    // count as failed.
    int answer = RunMessageBox(GetMessageOwnerWindow(), message.c_str(), "Tarnel - Prompt", MB_OKCANCEL | MB_ICONEXCLAMATION);
    if (answer == IDCANCEL)
        CancelRequested = true;
}

void InputParameter(int n, const std::string& prompt)
{
    // A number outside the parameter range is dropped before the dialog opens, so the user is not
    // asked for a text that could not be stored.
    if (n < 0 || n >= StringParameterCount)
        return;
    char buffer[300] = {};
    if (RunInputDialog(FrameHandle, 256, "Tarnel ", prompt, buffer, 2002))
        SetStringParameter(n, buffer);
    else
        CancelRequested = true;
}

void ChangeFolder(const std::string& folder)
{
    if (folder.empty()) {
        char current[4096] = {};
        // If the folder cannot be read, the box still appears, with nothing after the heading.
        if (!getcwd(current, sizeof current))
            current[0] = 0;
        std::string text = std::string("Current Directory is: \n\r\n\r") + current;
        ShowInfo(text.c_str());
        return;
    }
    std::string path = folder;
    // One trailing separator is removed, so "docs/" becomes "docs". The size test keeps a lone
    // "/", which would otherwise turn into an empty path.
    if (path.size() > 1 && (path.back() == '/' || path.back() == '\\'))
        path.pop_back();
    if (!path.empty())
        ChangeDirectoryTo(path, false);
}

void SetFindText(const std::string& text, bool replace)
{
    if (!FrameAlive || !Settings.FindSettings)
        return;
    FindSettings& find = *Settings.FindSettings;
    find.ReplaceMode = replace ? 1 : 0;
    // The counters of an earlier search are cleared with the new text, so nothing left over from
    // the old one is carried into the next search.
    find.FoundCount = 0;
    find.SearchReady = 0;
    find.PromptThisRun = 0;
    // Only one of the two texts is replaced. Setting the search text leaves the replacement in
    // place, but also turns ReplaceMode off, so a macro that replaces must give MacroFind first
    // and MacroReplaceWith after it.
    std::string& target = replace ? find.ReplaceText : find.SearchText;
    target = text.substr(0, FindTextLimit);
}

// ---- The output file ------------------------------------------------------------------------

void OpenOutput(const std::string& path)
{
    // The previous file is closed before anything else, so an empty path or a failed creation
    // leaves no output open, and later writes are dropped instead of landing in the old file.
    CloseMacroOutput();
    if (path.empty())
        return;
    auto file = std::make_unique<TextFile>();
    if (!file->Create(path.c_str())) {
        std::string text = "The macro output file " + path + " cannot be created.\r\nNothing will be written to it.";
        ShowWarning(text.c_str());
        return;
    }
    // Ownership moves to the global only after the file was created. The documents then get a
    // plain pointer to it, which stays good until CloseMacroOutput withdraws it.
    outputFile = std::move(file);
    PublishMacroOutput(outputFile.get());
}

void WriteOutput(const std::string& text, bool lineEnd)
{
    // Writing with no file open is no error; the text is simply discarded.
    if (!outputFile)
        return;
    outputFile->Write(text);
    if (lineEnd)
        outputFile->Write(DefaultLineEndText());
}

}  // namespace

bool MacroOutputOpen() { return outputFile != nullptr; }

void CloseMacroOutput()
{
    if (!outputFile)
        return;
    // The pointer is withdrawn before the file is closed and destroyed, so that no document can
    // reach a closed or freed file through it.
    PublishMacroOutput(nullptr);
    outputFile->Close();
    outputFile.reset();
}

void SetMacroHelpCall(MacroHelpCall call) { helpCall = std::move(call); }

void SetStringParameter(int n, const std::string& text)
{
    if (n < 0 || n >= StringParameterCount || !Settings.StringParameterLists)
        return;
    std::vector<std::string>& list = Settings.StringParameterLists->Lists[static_cast<std::size_t>(n)];
    // The new list is built aside and moved in at the end, so text may itself be an entry of the
    // old list. Setting "a" on {b, a, c} gives {a, b, c}. The comparison is exact, so "A" and "a"
    // are separate entries.
    std::vector<std::string> next;
    next.push_back(text);
    for (const std::string& old : list) {
        if (old.empty() || old == text)
            continue;
        if (next.size() > ParameterEntriesKept)
            break;
        next.push_back(old);
    }
    // An empty text with no older entries leaves an empty list. With older entries it stays at the
    // head, so the parameter reads as empty while its history is kept: "" on {a, b} gives {"", a,
    // b}.
    if (next.size() == 1 && next[0].empty())
        next.clear();
    list = std::move(next);
}

// Relies on the parser having checked the number and kinds of the arguments. Only the two menu
// commands report run-time errors here; the others do nothing when their target is absent.
void ExecuteMacroCommand(MacroRun& run)
{
    MacroArgs& a = run.Args;
    // Both arrays use the argument's position: for MacroSetParameter the number is n[0] and the
    // text s[1].
    const std::string* s = a.Strings.data();
    const std::int32_t* n = a.Numbers.data();
    switch (a.Code) {
    case MacroMenuItem: RunMenuItem(run); break;
    case MacroPopupItem: RunPopupItem(run); break;
    case MacroActivateFrame:
        if (FrameHandle) {
            SetActiveWindow(FrameHandle);
            SetFocus(FrameHandle);
        }
        break;
    case MacroOpen: SendFrame(UM_RUN_COMMAND_LINE, 0, TextOrNull(s[0])); break;
    case MacroCreateOutput: OpenOutput(s[0]); break;
    case MacroCloseOutput: CloseMacroOutput(); break;
    case MacroWrite: WriteOutput(s[0], false); break;
    case MacroWriteLine: WriteOutput(s[0], true); break;
    case MacroWriteSelection: SendDoc(UM_WRITE_BLOCK, 0, 0); break;
    case MacroGotoColumn: SendDoc(UM_GOTO_COLUMN, 0, n[0]); break;
    case MacroGotoLine: SendDoc(UM_GOTO_LINE, 0, n[0]); break;
    case MacroSelectLine: SendDoc(UM_SELECT_LINE, 0, n[0]); break;
    case MacroSelectionMode: SendDoc(UM_SET_SELECTION_MODE, 0, n[0]); break;
    case MacroSetBookmark:
    case MacroGotoBookmark:
        // Bookmarks are 0..9 whatever range the data file gives.
        if (n[0] >= 0 && n[0] <= 9)
            SendDoc(a.Code == MacroSetBookmark ? UM_SET_BOOKMARK : UM_GOTO_BOOKMARK, 0, n[0]);
        break;
    case MacroSetExtension: SendDoc(UM_SET_EXTENSION, 0, TextOrNull(s[0])); break;
    case MacroInsertFile: SendDoc(UM_INSERT_FILE, 0, TextOrNull(s[0])); break;
    case MacroInsertText: SendDoc(UM_INSERT_STRING, 0, TextOrNull(s[0])); break;
    case MacroNewLine: SendDoc(UM_NEW_LINE, 0, 0); break;
    case MacroNewLineIfNotAtStart: SendDoc(UM_NEW_LINE_IF_NOT_AT_START, 0, 0); break;
    case MacroSetModified: SendDoc(UM_SET_MODIFIED, 0, n[0]); break;
    case MacroSetReadOnly: SendDoc(UM_SET_READ_ONLY, 0, n[0]); break;
    case MacroSetNew: SendDoc(UM_SET_NEW_STATUS, 0, n[0]); break;
    case MacroWatchFile: SendDoc(UM_SET_WATCH_FILE, 0, n[0]); break;
    case MacroBeginUndoGroup: SendDoc(UM_BEGIN_UNDO_GROUP, 0, n[0]); break;
    case MacroEndUndoGroup: SendDoc(UM_END_UNDO_GROUP, 0, n[0]); break;
    case MacroSkipBlanks: SendDoc(UM_SKIP_BLANKS, 0, n[0]); break;
    case MacroSkipNonBlanks: SendDoc(UM_SKIP_NONBLANKS, 0, n[0]); break;
    case MacroSurround: {
        // The record and the texts it points to need to last only for the SendDoc call. Three
        // parts are filled here; the commands below fill six. An empty argument becomes null.
        SurroundStrings record;
        for (int i = 0; i < 3; ++i)
            record.Parts[i] = s[i].empty() ? nullptr : s[i].c_str();
        SendDoc(UM_SURROUND_SELECTION_END, 0, reinterpret_cast<LPARAM>(&record));
        break;
    }
    case MacroReplaceSurround:
    case MacroChangeSurround: {
        SurroundStrings record;
        for (int i = 0; i < 6; ++i)
            record.Parts[i] = s[i].empty() ? nullptr : s[i].c_str();
        SendDoc(UM_SURROUND_SELECTION, 0, reinterpret_cast<LPARAM>(&record));
        break;
    }
    case MacroHelpContents: CallHelp(s[0].c_str(), HelpContentsCommand, nullptr); break;
    // A missing key is replaced by one blank, so help gets a text that is not empty.
    case MacroHelpKey: CallHelp(s[0].c_str(), HELP_KEY, s[1].empty() ? " " : s[1].c_str()); break;
    case MacroSetParameter: SetStringParameter(n[0], s[1]); break;
    // Where a command carries both a number and a text, the number travels in wParam and the text
    // in lParam; most commands with a number alone put it in lParam.
    case MacroSelectWord: SendDoc(UM_SELECT_WORD_AT_CARET, static_cast<WPARAM>(n[0]), TextOrNull(s[1])); break;
    // The wParam chooses where the caret line goes: 0 the centre, 1 the bottom, 2 the top.
    case MacroCenter: SendDoc(UM_POSITION_CARET_LINE, 0, 0); break;
    case MacroBottom: SendDoc(UM_POSITION_CARET_LINE, 1, 0); break;
    case MacroTop: SendDoc(UM_POSITION_CARET_LINE, 2, 0); break;
    case MacroMarginFromWidth: SendDoc(UM_SET_MARGIN_FROM_WIDTH, static_cast<WPARAM>(n[0]), 0); break;
    case MacroWriteDocument: SendDoc(UM_WRITE_TO_OUTPUT, static_cast<WPARAM>(n[0]), TextOrNull(s[1])); break;
    case MacroDdeExecuteOnce:
    case MacroDdeRequestOnce:
    case MacroDdeOpen:
    case MacroDdeExecute:
    case MacroDdePoke:
    case MacroDdeRequest: DdeCommand(run); break;
    case MacroDdeClose: SendFrame(UM_DDE_CLOSE, 0, 0); break;
    case MacroWaitForFrame: WaitForFrame(); break;
    case MacroDelay: Delay(n[0]); break;
    case MacroMessageBox: PromptBox(s[0]); break;
    case MacroInputParameter: InputParameter(n[0], s[1]); break;
    case MacroChangeFolder: ChangeFolder(s[0]); break;
    case MacroFind: SetFindText(s[0], false); break;
    case MacroReplaceWith: SetFindText(s[0], true); break;
    case MacroSync:
        if (FrameAlive)
            SendFrame(UM_SYNC, 0, 0);
        break;
    // MacroStop has no case, because RunMacro ends the run before it would get here.
    default: break;
    }
}

// Stores a borrowed pointer; the file stays owned by outputFile.
void PublishMacroOutput(TextFile* file) { MacroOutputFile = file; }
