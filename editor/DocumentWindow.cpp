/*
 * Carries a document window from construction to destruction and routes its messages. The
 * constructor takes defaults from the settings, SetupWindow fits the window into the frame, and
 * the handler table leads messages and commands to methods, several of which pass them on to the
 * search and paragraph code. The focus, size and activation handlers keep the caret, the
 * active-document handle and the remembered rectangle in step and report to the frame and its
 * bars. Closing has two stages: CanClose asks and saves, and WMDestroy later gives up the
 * project's main file and sends the history entry, for which it still needs the window handle.
 */
#include "editor/DocumentWindow.h"

#include "core/services/Busy.h"
#include "core/services/CommandIds.h"
#include "core/services/CaretGeometry.h"
#include "core/services/CommandIds.h"
#include "core/services/FrameWindows.h"
#include "core/services/MessageBoxes.h"
#include "core/services/MousePointer.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/SettingsRecords.h"
#include "core/text/PathUtils.h"
#include "editor/BufferSettings.h"
#include "editor/ParagraphCommands.h"
#include "platform/PathServices.h"
#include "winapi/kernel/Clock.h"
#include "winapi/user/Caret.h"
#include "winapi/user/Cursor.h"
#include "winapi/user/Focus.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Timer.h"
#include "winapi/user/Window.h"
#include "winapi/user/WindowScreen.h"

#include <algorithm>
#include <string>

// Null while there is no log window, so users test it first. The destructor and WMDestroy both
// reset it when it points to the window that goes.
DocumentWindow* LogDocumentWindow = nullptr;

namespace {

// Builds the placeholder name of a document without a file: number 3 gives "#3".
std::string UntitledName(WORD n)
{
    std::string name(1, '#');
    name.append(std::to_string(n));
    return name;
}

// Reads one switch of the preferences through a member pointer; while no preferences are loaded
// the answer is false.
bool Pref(Boolean16 Preferences::*field) { return Settings.Preferences && (*Settings.Preferences).*field; }

// The window's rectangle in the coordinates of its parent (the MDI client).
RECT RectInParent(HWND hwnd)
{
    RECT r;
    GetWindowRect(hwnd, &r);
    // GetWindowRect answers in screen coordinates, so both corners are mapped to the parent.
    // Without a parent they stay as they are.
    POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    HWND parent = GetParent(hwnd);
    if (parent)
        MapWindowPoints(0, parent, corners, 2);
    return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

// Keeps a flag cleared for a scope and puts the old value back.
class FlagCleared {
public:
    // The old value is copied in the initializer list, before the body clears the flag.
    explicit FlagCleared(bool& flag) : flag_(flag), saved_(flag) { flag = false; }
    // Runs on every way out of the scope, early returns included.
    ~FlagCleared() { flag_ = saved_; }
    // A copy would put the old value back a second time, at the end of its own scope.
    FlagCleared(const FlagCleared&) = delete;
    FlagCleared& operator=(const FlagCleared&) = delete;

private:
    // A reference, so the flag has to outlive this object.
    bool& flag_;
    bool saved_;
};

}  // namespace

// Starts the document under its "#n" name with the defaults of the settings. Settings records that
// are not loaded count as switched off. The real file name, when given, is set at the end through
// SetFileName.
DocumentWindow::DocumentWindow(Window* parent, WORD untitledNumber, LPCSTR fileName)
    : EditorDocument(parent, UntitledName(untitledNumber).c_str()), UntitledNumber(untitledNumber)
{
    LastSystemWindowColor = -1;
    Ready = true;
    FileName = UntitledName(untitledNumber);
    FirstPaint = PaintAfterFocus = true;
    CaretCreated = false;
    Buffer.LineEndMode = DefaultLineEndMode();
    Buffer.KeepOwnLineEnds = Settings.ConversionTableSet && Settings.ConversionTableSet->KeepOriginalEoln;
    LastFileCheckTick = GetTickCount();
    // While StatusNew is set, CanClose and WMSetFocus do not compare the document with a file on
    // disk.
    Status = StatusNew;
    WatchFile = Pref(&Preferences::UpdateFiles);
    InsertMode = Settings.LayoutSettings && Settings.LayoutSettings->InsertMode;
    WrapMode = Settings.LayoutSettings && Settings.LayoutSettings->WrapMode;
    CaretX = static_cast<std::int16_t>(GetLeftMargin());
    CaretY = CaretTopOffset();
    // The scroll bar flags come before Attr.Style, which is computed from them.
    Scroller->HasHScrollBar = Pref(&Preferences::HorizontalScrollBars);
    Scroller->HasVScrollBar = Pref(&Preferences::VerticalScrollBars);
    Scroller->AutoMode = Scroller->TrackMode = true;
    // An MDI child asks for little more than visibility, since the MDI client adds the child
    // styles itself. A window outside MDI has to name them.
    Attr.Style = (IsMdiChild() ? WS_VISIBLE : WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS)
        | (Scroller->HasHScrollBar ? WS_HSCROLL : 0) | (Scroller->HasVScrollBar ? WS_VSCROLL : 0);
    // A null fileName leaves the untitled name in place.
    std::string name = fileName ? std::string(fileName) : FileName;
    SetFileName(name.c_str(), false, false);
    // Spell as you type starts off; the spelling options switch it on by the file's type.
    Buffer.SpellAsYouType = false;
}

// Takes the flags down first, so that messages arriving during the teardown no longer find a ready
// or active document.
DocumentWindow::~DocumentWindow()
{
    Ready = WatchFile = HasFocus = ActiveChild = false;
    if (LogDocumentWindow == this)
        LogDocumentWindow = nullptr;
    // Sent and not posted, because the pointer is valid only until this destructor ends. The frame
    // may use it to find its own entry but must not keep it.
    if (FrameAlive && FrameHandle)
        SendMessage(FrameHandle, UM_DOCUMENT_CLOSED, 0, reinterpret_cast<LPARAM>(this));
}

// The name carries the frame's handle, so two running frames get different classes: a handle of
// 1234 gives "TarnelWnd-1234". It is built at the first call and reused after that.
LPCSTR DocumentWindow::GetClassName()
{
    if (DocumentClassName.empty())
        DocumentClassName = "TarnelWnd-" + std::to_string(static_cast<unsigned>(FrameHandle));
    // The returned pointer refers to this member, so it stays valid after the call.
    className_ = DocumentClassName;
    return className_.c_str();
}

// Lets the base fill the class and then overrides the icon, cursor and brush.
void DocumentWindow::GetWindowClass(WNDCLASS& wc)
{
    EditorDocument::GetWindowClass(wc);
    HICON icon = LoadIcon(wc.hInstance, "TRN_IconDoc");
    // If the icon resource cannot be loaded, the one the base chose stays.
    if (icon)
        wc.hIcon = icon;
    wc.hCursor = LoadCursor(0, IDC_IBEAM);
    // Without this style Windows sends no double-click messages to the window.
    wc.style |= CS_DBLCLKS;
    wc.hbrBackground = WindowBrush();
    // Posted, so that the frame repaints once control is back in the message loop and not in the
    // middle of the window's creation.
    if (FrameHandle)
        PostMessage(FrameHandle, UM_REPAINT, 0, 0);
}

// Calls the base first, then enlarges the window if the preferences ask for it, and announces it
// as the active document.
void DocumentWindow::SetupWindow()
{
    EditorDocument::SetupWindow();
    bool enlarge = Pref(&Preferences::EnlargeEditWindows);
    if (enlarge && FrameHandle) {
        RECT client, bar{};
        GetClientRect(FrameHandle, &client);
        // The height left for the document is the frame's client height less the bars: 600 with a
        // tool bar of 30 and a status bar of 20 leaves 550. A bar without a handle takes nothing.
        int height = client.bottom;
        for (HWND h : {ToolBarHandle, StatusBarHandle}) {
            if (h) {
                GetWindowRect(h, &bar);
                height -= bar.bottom - bar.top;
            }
        }
        MoveWindow(Handle, 0, 0, client.right + 1, height, TRUE);
    }
    if (FrameHandle)
        SendMessage(FrameHandle, UM_UPDATE_COMMANDS, 0, 0);
    ActiveDocumentHandle = Handle;
    // The brush given in GetWindowClass counts at registration only. This call replaces it for the
    // class, and so for the other windows of that class too.
    SetClassWord(Handle, GCW_HBRBACKGROUND, WindowBrush());
    // Comes after MoveWindow, whose WM_SIZE runs through WMSize and computes FullSize on its own.
    FullSize = enlarge;
}

// ---- Closing ------------------------------------------------------------------------------

int DocumentWindow::AskSaveChanges(const char* reason)
{
    // The document is brought to the front and restored if minimized, so that the user sees which
    // text the question is about.
    if (MdiClientHandle)
        SendMessage(MdiClientHandle, WM_MDIACTIVATE, Handle, 0);
    SetFocus(Handle);
    ActiveDocumentHandle = Handle;
    if (IsIconic(Handle))
        ShowWindow(Handle, SW_RESTORE);
    // Three lines: the file name, the reason passed in, and the question.
    std::string text = FileName + "\r\n" + reason + "\r\nSave file before closing?";
    return RunMessageBox(Handle, text.c_str(), CaptionPlain, MB_YESNOCANCEL | MB_ICONQUESTION);
}

// Answers 0 for a saved file and something else for a failure.
LRESULT DocumentWindow::SaveThroughHandler()
{
    // The last value is the result, preset to 1. A handler that does not set it to 0 therefore
    // counts as a failed save, just like a missing handler.
    Message msg{Handle, UM_SAVE_FILE, 0, 0, 1};
    if (!CallHandler(UM_SAVE_FILE, msg))
        return 1;
    return msg.Result;
}

// Yes saves (through Save As where asked for), No closes, Cancel keeps the window.
bool DocumentWindow::AnswerAllowsClose(int answer, bool saveAs)
{
    if (answer == IDNO)
        return true;
    // Cancel ends here, and so does a box that could not be shown and returned 0.
    if (answer != IDYES)
        return false;
    // Leaving the Save As dialog without a name keeps the window open.
    if (saveAs && !RunSaveFileDialog())
        return false;
    // A failed save also keeps the window open, so that the text is not lost.
    return SaveThroughHandler() == 0;
}

// Decides whether the window may close, asking at most one question. The decision starts as no, so
// a refusal by the base class or a running operation keeps the window without further code.
bool DocumentWindow::CanClose()
{
    if (ActiveChild)
        UpdateStatus(true);
    bool allowed = false;
    {
        // Moving the focus to a message box and back runs WMSetFocus, which would post a file
        // check if WatchFile were set. The inner block ends before the last status report, so the
        // flag has its old value again by then.
        FlagCleared watch(WatchFile);
        if (PollDepth >= 1) {
            // The running operation owns the window and the poll depth: leave both alone.
            if (MdiClientHandle)
                SendMessage(MdiClientHandle, WM_MDIACTIVATE, Handle, 0);
            if (IsIconic(Handle))
                ShowWindow(Handle, SW_RESTORE);
            ShowInfo("Cancel uncompleted action(s) before closing!");
        } else if (Window::CanClose()) {
            DWORD flags = GetStatusFlags();
            // Modified is tested first, so a changed document asks even when it is new, read-only
            // or has an error bit.
            if (flags & StatusModified) {
                // Every modified document asks; one without a name or that may not be written
                // over is saved under a new name.
                bool saveAs = (flags & (StatusNew | StatusReadOnly)) != 0;
                // New and Modified together lead through the Save As dialog; Modified alone saves
                // under the present name.
                allowed = AnswerAllowsClose(AskSaveChanges(ReasonChanged), saveAs);
            } else if ((flags & (StatusNew | StatusReadOnly | StatusInputError | StatusOutputError)) == 0) {
                FileStamp stamp = DosGetFileStamp(FileName.c_str());
                // The file is gone from the disk, so the text in memory may be the last copy and
                // the user is asked despite the lack of changes.
                if (!stamp.Exists)
                    allowed = AnswerAllowsClose(AskSaveChanges(ReasonCannotOpen), false);
                else if (Pref(&Preferences::UpdateFiles) && stamp != FileStampKnown)
                    allowed = AnswerAllowsClose(AskSaveChanges(ReasonModifiedElsewhere), false);
                else
                    allowed = true;
            } else {
                // Unchanged documents that are new, read-only or marked with an error close
                // without a question.
                allowed = true;
            }
        }
    }
    if (ActiveChild)
        UpdateStatus(true);
    return allowed;
}

// A closing main file stops being the project's main file unless the project keeps it.
void DocumentWindow::ReleaseMainFile(bool& wasMainFile)
{
    // Set at once, so that the caller has a defined answer on the early return too.
    wasMainFile = false;
    ProjectSettings* project = Settings.ProjectSettings.get();
    if (!project || project->KeepMainFile || project->MainFile.empty()
        || !SameFileName(FileName.c_str(), project->MainFile.c_str()))
        return;
    // Read before the switch is cleared. A main file that was named but not enabled is removed all
    // the same, yet it is not remembered as the main file.
    wasMainFile = project->EnableMainFile != 0;
    project->EnableMainFile = 0;
    project->MainFile.clear();
    // Lets the status bar renew its display after the main file has changed.
    if (StatusBarHandle)
        SendMessage(StatusBarHandle, UM_SB_FILE_NAME, 0, 0);
}

// Collects what is needed to reopen the document as it was: path, state flags, caret, scroll
// position and rectangle.
FileHistoryEntry DocumentWindow::RememberedEntry(bool wasMainFile)
{
    // A minimized or maximized window has no normal rectangle to measure, so the one WMSize stored
    // last is used.
    if (!Iconic && !Maximized && Handle) {
        RECT r = RectInParent(Handle);
        // The fields hold 16 bits, and the rectangle is stored as position and size, not as two
        // corners.
        NormalRect = NormalRectangle{static_cast<std::int16_t>(r.left), static_cast<std::int16_t>(r.top),
                                     static_cast<std::int16_t>(r.right - r.left), static_cast<std::int16_t>(r.bottom - r.top)};
    }
    FileHistoryEntry entry;
    entry.Path = FileName;
    // Packs the window and editing state into one word of bits; the caller passes wasMainFile
    // because the project has already let go of the file by then.
    entry.StateFlags = (FullSize ? RememberFullSize : 0) | (Iconic ? RememberIconic : 0)
        | (Maximized ? RememberMaximized : 0) | (InsertMode ? RememberInsertMode : 0) | (WrapMode ? RememberWrapMode : 0)
        | (Buffer.ColumnBlock ? RememberColumnBlock : 0) | (Buffer.SpellAsYouType ? RememberSpellAsYouType : 0)
        | ((Status & StatusReadOnly) ? RememberReadOnly : 0) | (wasMainFile ? RememberMainFile : 0)
        | (Buffer.KeepOwnLineEnds ? RememberKeepLineEnds : 0) | (WatchFile ? RememberWatchFile : 0)
        | (NoTranslation ? RememberNoTranslation : 0);
    // CaretA takes the line and CaretB the column.
    entry.CaretA = Buffer.CurLine;
    entry.CaretB = Buffer.CurCol;
    entry.ScrollY = Scroller->YPos;
    entry.ScrollX = Scroller->XPos;
    entry.Left = NormalRect.X;
    entry.Top = NormalRect.Y;
    entry.Width = NormalRect.Width;
    entry.Height = NormalRect.Height;
    return entry;
}

// ---- Message handlers ---------------------------------------------------------------------

const HandlerTable& DocumentWindow::ClassHandlers()
{
    // Built once, at the first call, on top of the base class's table. Window messages are entered
    // by their number and commands through CommandKey. Where several entries share a method, it
    // has to tell them apart by the message: CmSearch looks at the command in WParam,
    // UMSurroundSelection at the message number. A new command of such a group therefore needs an
    // entry here and a case in its method.
    static const HandlerTable table(EditorDocument::ClassHandlers(), {
        On(WM_SETFOCUS, &DocumentWindow::WMSetFocus, "caret, status and the file check on gaining the focus"),
        On(WM_KILLFOCUS, &DocumentWindow::WMKillFocus, "caret and mouse tracking end"),
        On(WM_SIZE, &DocumentWindow::WMSize, "caption, window state and the normal rectangle"),
        On(WM_MDIACTIVATE, &DocumentWindow::WMMdiActivate, "active child and its status"),
        On(WM_MENUSELECT, &DocumentWindow::WMMenuSelect, "menu hints in the status bar"),
        On(WM_DESTROY, &DocumentWindow::WMDestroy, "remembered file, main file and the text"),
        On(UM_REFRESH_STATUS, &DocumentWindow::UMRefreshStatus, "forced status report"),
        On(CommandKey(CM_FIND), &DocumentWindow::CmSearch, "Find Text dialog and the search"),
        On(CommandKey(CM_REPLACE), &DocumentWindow::CmSearch, "Replace Text dialog, the prompt and Replace All"),
        On(CommandKey(CM_FIND_NEXT), &DocumentWindow::CmSearch, "the next match without a dialog"),
        On(CommandKey(CM_FIND_REVERSE), &DocumentWindow::CmSearch, "the next match the other way"),
        On(CommandKey(CM_FIND_NEXT_FORWARD), &DocumentWindow::CmSearch, "the next match forward"),
        On(CommandKey(CM_FIND_NEXT_BACKWARD), &DocumentWindow::CmSearch, "the next match backward"),
        On(UM_SEARCH_NEXT_DOCUMENT, &DocumentWindow::UMSearchNextDocument, "a search across documents goes on here"),
        On(CommandKey(CM_FORMAT_PARAGRAPH), &DocumentWindow::CmReshapeText, "reflow the paragraph or the selected lines"),
        On(CommandKey(CM_SELECT_PARAGRAPH), &DocumentWindow::CmReshapeText, "select the paragraph"),
        On(CommandKey(CM_FORMAT_SELECTION), &DocumentWindow::CmReshapeText, "reflow every paragraph of the selection"),
        On(CommandKey(CM_ALIGN_LEFT), &DocumentWindow::CmReshapeText, "align the selected lines left"),
        On(CommandKey(CM_ALIGN_RIGHT), &DocumentWindow::CmReshapeText, "align the selected lines right"),
        On(CommandKey(CM_CENTER_LINES), &DocumentWindow::CmReshapeText, "centre the selected lines"),
        On(CommandKey(CM_JUSTIFY_LINES), &DocumentWindow::CmReshapeText, "justify the selected lines"),
        On(CommandKey(CM_COMPRESS_BLANKS), &DocumentWindow::CmReshapeText, "one blank between words"),
        On(CommandKey(CM_REMOVE_TRAILING_BLANKS), &DocumentWindow::CmReshapeText, "no blanks at line ends"),
        On(CommandKey(CM_APPEND_BLANK), &DocumentWindow::CmReshapeText, "a blank after each selected line"),
        On(CommandKey(CM_TOGGLE_CASE), &DocumentWindow::CmReshapeText, "toggle the case"),
        On(CommandKey(CM_CAPITALIZE), &DocumentWindow::CmReshapeText, "capitalize words"),
        On(CommandKey(CM_UPPER_CASE), &DocumentWindow::CmReshapeText, "upper case"),
        On(CommandKey(CM_LOWER_CASE), &DocumentWindow::CmReshapeText, "lower case"),
        On(CommandKey(CM_CHECK_DELIMITERS), &DocumentWindow::CMCheckDelimiters, "check the delimiters"),
        On(CommandKey(CM_TRACE_DELIMITERS), &DocumentWindow::CMCheckDelimiters, "trace the delimiters"),
        On(CommandKey(CM_TRACE_DELIMITERS_SLOW), &DocumentWindow::CMCheckDelimiters, "trace the delimiters slowly"),
        On(CommandKey(CM_CLOSE_DELIMITERS), &DocumentWindow::CMCheckDelimiters, "close the open delimiters"),
        On(CommandKey(CM_CLOSE_DELIMITERS_SLOW), &DocumentWindow::CMCheckDelimiters, "close the open delimiters slowly"),
        On(CommandKey(CM_MATCH_DELIMITER), &DocumentWindow::CMMatchDelimiter, "jump to the matching delimiter"),
        On(CommandKey(CM_EXECUTE_ACTIVE_STRINGS), &DocumentWindow::CMExecuteActiveStrings, "run the active strings at the caret"),
        On(CommandKey(CM_DOUBLE_SPACE), &DocumentWindow::CMLineCommand, "an empty line after every line"),
        On(CommandKey(CM_SINGLE_SPACE), &DocumentWindow::CMLineCommand, "one empty line less after every line"),
        On(CommandKey(CM_DOUBLE_EMPTY_LINES), &DocumentWindow::CMLineCommand, "double every empty line"),
        On(CommandKey(CM_SQUEEZE_EMPTY_LINES), &DocumentWindow::CMLineCommand, "halve every run of empty lines"),
        On(CommandKey(CM_REMOVE_EMPTY_LINES), &DocumentWindow::CMLineCommand, "remove every empty line"),
        On(CommandKey(CM_INDENT_BLOCK), &DocumentWindow::CMLineCommand, "shift the selected part right"),
        On(CommandKey(CM_UNINDENT_BLOCK), &DocumentWindow::CMLineCommand, "shift the selected part left"),
        On(CommandKey(CM_INSERT_STRING), &DocumentWindow::CMLineCommand, "Insert String dialog, then the string at the selected lines"),
        On(CommandKey(CM_REMOVE_STRING), &DocumentWindow::CMLineCommand, "remove the string from the selected lines"),
        On(CommandKey(CM_COMMENT_BLOCK), &DocumentWindow::CMLineCommand, "comment the selected lines"),
        On(CommandKey(CM_UNCOMMENT_BLOCK), &DocumentWindow::CMLineCommand, "uncomment the selected lines"),
        On(CommandKey(CM_ENUMERATE_LINES), &DocumentWindow::CMLineCommand, "Enumerate Lines dialog, then number the lines"),
        On(CommandKey(CM_DELETE_LINE), &DocumentWindow::CMLineCommand, "delete the caret line"),
        On(CommandKey(CM_DELETE_WORD), &DocumentWindow::CMLineCommand, "delete the word at the caret"),
        On(CommandKey(CM_DELETE_TO_LINE_END), &DocumentWindow::CMLineCommand, "delete to the end of the line"),
        On(CommandKey(CM_DELETE_TO_LINE_START), &DocumentWindow::CMLineCommand, "delete to the start of the line"),
        On(CommandKey(CM_CLEAR_LINE), &DocumentWindow::CMLineCommand, "delete the text of the caret line"),
        On(CommandKey(CM_SELECT_WORD), &DocumentWindow::CMLineCommand, "select the word at the caret"),
        On(CommandKey(CM_INSERT_CHAR_CODE), &DocumentWindow::CMLineCommand, "Insert Character dialog, then the character"),
        On(CommandKey(CM_SHOW_CHAR_CODE), &DocumentWindow::CMLineCommand, "show the code of the character at the caret"),
        On(CommandKey(CM_SORT_LINES), &DocumentWindow::CMLineCommand, "Sort Lines dialog, then the sorted lines"),
        On(UM_CONVERT_LINES, &DocumentWindow::UMConvertLines, "convert the lines with the chosen conversion table"),
        On(UM_MACRO_DIALOG_STATE, &DocumentWindow::UMMacroDialogState, "a macro dialog opened, closed or attached"),
        On(UM_INSERT_ITEM_TEXT, &DocumentWindow::UMInsertItemText, "a list item's text typed at the caret"),
        On(UM_FOLLOW_ITEM, &DocumentWindow::UMFollowItem, "select and centre a gathered item's line"),
        On(UM_GATHER_ITEMS, &DocumentWindow::UMGatherItems, "gather lines or delimited items for the macro dialog"),
        On(UM_GET_TEXT_BLOCK, &DocumentWindow::UMGetTextBlock, "the selection or the text as a block"),
        On(UM_INSERT_TEXT_BLOCK, &DocumentWindow::UMInsertTextBlock, "paste a block at the caret"),
        On(UM_GOTO_COLUMN, &DocumentWindow::UMGotoColumn, "caret to a column"),
        On(UM_GOTO_LINE, &DocumentWindow::UMGotoLine, "caret to a line"),
        On(UM_SELECT_LINE, &DocumentWindow::UMSelectLine, "select to the start of the next line"),
        On(UM_SET_SELECTION_MODE, &DocumentWindow::UMSetSelectionMode, "anchor a selection of a text mode"),
        On(UM_SET_BOOKMARK, &DocumentWindow::UMSetBookmark, "store a bookmark"),
        On(UM_GOTO_BOOKMARK, &DocumentWindow::UMGotoBookmark, "go to a bookmark"),
        On(UM_SET_EXTENSION, &DocumentWindow::UMSetExtension, "change the file name's extension"),
        On(UM_INSERT_FILE, &DocumentWindow::UMInsertFile, "insert a file between whole lines"),
        On(UM_INSERT_STRING, &DocumentWindow::UMInsertString, "insert a text at the caret"),
        On(UM_NEW_LINE, &DocumentWindow::UMNewLine, "split the line at the caret"),
        On(UM_NEW_LINE_IF_NOT_AT_START, &DocumentWindow::UMNewLine, "split the line unless at its start"),
        On(UM_SET_MODIFIED, &DocumentWindow::UMSetStatusBit, "set or clear Modified"),
        On(UM_SET_READ_ONLY, &DocumentWindow::UMSetStatusBit, "set or clear Read-only"),
        On(UM_SET_NEW_STATUS, &DocumentWindow::UMSetStatusBit, "set or clear New"),
        On(UM_SET_WATCH_FILE, &DocumentWindow::UMSetWatchFile, "watch the file on disk"),
        On(UM_BEGIN_UNDO_GROUP, &DocumentWindow::UMUndoGroup, "open an undo group"),
        On(UM_END_UNDO_GROUP, &DocumentWindow::UMUndoGroup, "close an undo group"),
        On(UM_SKIP_BLANKS, &DocumentWindow::UMSkipBlanks, "caret over blanks"),
        On(UM_SKIP_NONBLANKS, &DocumentWindow::UMSkipBlanks, "caret over non-blanks"),
        On(UM_SURROUND_SELECTION, &DocumentWindow::UMSurroundSelection, "replace and insert around the selection"),
        On(UM_SURROUND_SELECTION_END, &DocumentWindow::UMSurroundSelection, "insert around the selection"),
        On(UM_SELECT_WORD_AT_CARET, &DocumentWindow::UMSelectWordAtCaret, "select the word at the caret"),
        On(UM_POSITION_CARET_LINE, &DocumentWindow::UMPositionCaretLine, "caret line to the centre, bottom or top"),
        On(UM_SET_MARGIN_FROM_WIDTH, &DocumentWindow::UMSetMarginFromWidth, "right margin from the window's width"),
        On(UM_PRINT_BEGIN, &DocumentWindow::UMPrintBegin, "printing starts: the lines to print"),
        On(UM_PRINT_END, &DocumentWindow::UMPrintEnd, "printing ends"),
        On(UM_PRINT_NEXT_PAGE, &DocumentWindow::UMPrintNextPage, "whether more lines are to print"),
        On(WM_KEYDOWN, &DocumentWindow::WMKeyDown, "key bindings of the user's menus"),
        On(WM_KEYUP, &DocumentWindow::WMKeyUp, "key bindings of the user's menus"),
        On(WM_SYSKEYDOWN, &DocumentWindow::WMSysKeyDown, "key bindings with Alt"),
        On(WM_SYSKEYUP, &DocumentWindow::WMSysKeyUp, "key bindings with Alt; drags end"),
        On(WM_SYSCHAR, &DocumentWindow::WMSysChar, "characters of consumed keys are swallowed"),
        On(WM_SYSCOMMAND, &DocumentWindow::WMSysCommand, "an armed popup swallows system commands"),
        On(WM_COMMAND, &DocumentWindow::WMCommandFromKeys, "an armed popup swallows commands"),
        On(CommandKey(CM_TAB), &DocumentWindow::CMTab, "Tab: a TAB typed in insert mode"),
        On(CommandKey(CM_INSERT_BULLET), &DocumentWindow::CMInsertBullet, "type a bullet"),
        On(CommandKey(CM_NEXT_BULLET), &DocumentWindow::CMNextBullet, "select the next bullet"),
        On(CommandKey(CM_PREVIOUS_BULLET), &DocumentWindow::CMPreviousBullet, "select the previous bullet"),
        On(CommandKey(CM_MENU_BACKSPACE), &DocumentWindow::CMMenuAlias, "menu alias of an editing key"),
        On(CommandKey(CM_MENU_DOC_START), &DocumentWindow::CMMenuAlias, "menu alias of an editing key"),
        On(CommandKey(CM_MENU_DOC_END), &DocumentWindow::CMMenuAlias, "menu alias of an editing key"),
        On(CommandKey(CM_MENU_LINE_START), &DocumentWindow::CMMenuAlias, "menu alias of an editing key"),
        On(CommandKey(CM_MENU_LINE_END), &DocumentWindow::CMMenuAlias, "menu alias of an editing key"),
        On(CommandKey(CM_MENU_CHAR_LEFT), &DocumentWindow::CMMenuAlias, "menu alias of an editing key"),
        On(CommandKey(CM_MENU_CHAR_RIGHT), &DocumentWindow::CMMenuAlias, "menu alias of an editing key"),
        On(CommandKey(CM_MENU_LINE_UP), &DocumentWindow::CMMenuAlias, "menu alias of an editing key"),
        On(CommandKey(CM_MENU_LINE_DOWN), &DocumentWindow::CMMenuAlias, "menu alias of an editing key"),
        On(CommandKey(CM_MENU_WORD_RIGHT), &DocumentWindow::CMMenuAlias, "menu alias of an editing key"),
        On(CommandKey(CM_MENU_WORD_LEFT), &DocumentWindow::CMMenuAlias, "menu alias of an editing key"),
        On(CommandKey(CM_MENU_PARAGRAPH_UP), &DocumentWindow::CMMenuAlias, "menu alias of an editing key"),
        On(CommandKey(CM_MENU_PARAGRAPH_DOWN), &DocumentWindow::CMMenuAlias, "menu alias of an editing key"),
        On(CommandKey(CM_MENU_SELECT_DOC_START), &DocumentWindow::CMMenuAlias, "menu alias of an editing key"),
        On(CommandKey(CM_MENU_SELECT_DOC_END), &DocumentWindow::CMMenuAlias, "menu alias of an editing key"),
        On(CommandKey(CM_MENU_SELECT_LINE_START), &DocumentWindow::CMMenuAlias, "menu alias of an editing key"),
        On(CommandKey(CM_MENU_SELECT_LINE_END), &DocumentWindow::CMMenuAlias, "menu alias of an editing key"),
        On(CommandKey(CM_MENU_SELECT_CHAR_LEFT), &DocumentWindow::CMMenuAlias, "menu alias of an editing key"),
        On(CommandKey(CM_MENU_SELECT_CHAR_RIGHT), &DocumentWindow::CMMenuAlias, "menu alias of an editing key"),
        On(CommandKey(CM_MENU_SELECT_LINE_UP), &DocumentWindow::CMMenuAlias, "menu alias of an editing key"),
        On(CommandKey(CM_MENU_SELECT_LINE_DOWN), &DocumentWindow::CMMenuAlias, "menu alias of an editing key"),
        On(CommandKey(CM_UPDATE_CARET), &DocumentWindow::CMUpdateCaret, "caret update"),
        On(CommandKey(CM_REPAINT), &DocumentWindow::CMRepaint, "repaint"),
        On(CommandKey(CM_CLEAR_SELECTION), &DocumentWindow::CMClearSelection, "clear the selection"),
        On(CommandKey(CM_COLUMN_BLOCK_ON), &DocumentWindow::CMColumnBlock, "column block on"),
        On(CommandKey(CM_COLUMN_BLOCK_OFF), &DocumentWindow::CMColumnBlock, "column block off"),
        On(CommandKey(CM_COLUMN_BLOCK_TOGGLE), &DocumentWindow::CMColumnBlock, "column block toggle"),
        On(CommandKey(CM_WRAP_ON), &DocumentWindow::CMWrap, "wrap on"),
        On(CommandKey(CM_WRAP_OFF), &DocumentWindow::CMWrap, "wrap off"),
        On(CommandKey(CM_WRAP_TOGGLE), &DocumentWindow::CMWrap, "wrap toggle"),
        On(CommandKey(CM_INSERT_MODE), &DocumentWindow::CMInsertModeSwitch, "insert mode"),
        On(CommandKey(CM_OVERWRITE_MODE), &DocumentWindow::CMInsertModeSwitch, "overwrite mode"),
        On(CommandKey(CM_INSERT_MODE_TOGGLE), &DocumentWindow::CMInsertModeSwitch, "insert mode toggle"),
        On(CommandKey(CM_SPELL_AS_YOU_TYPE_ON), &DocumentWindow::CMSpellAsYouType, "spell as you type on"),
        On(CommandKey(CM_SPELL_AS_YOU_TYPE_OFF), &DocumentWindow::CMSpellAsYouType, "spell as you type off"),
        On(CommandKey(CM_SPELL_AS_YOU_TYPE_TOGGLE), &DocumentWindow::CMSpellAsYouType, "spell as you type toggle"),
    });
    return table;
}

// Passes a search command on to SearchCommands by the identifier in the low word of WParam.
void DocumentWindow::CmSearch(Message& msg)
{
    switch (LOWORD(msg.WParam)) {
    case CM_FIND: SearchCommands.CmFind(msg); break;
    case CM_REPLACE: SearchCommands.CmReplace(msg); break;
    // The one case that hands a result back to the sender.
    case CM_FIND_NEXT: msg.Result = static_cast<LRESULT>(SearchCommands.FindNext(msg)); break;
    case CM_FIND_REVERSE: SearchCommands.FindReverse(msg); break;
    case CM_FIND_NEXT_FORWARD: SearchCommands.FindNextForward(msg); break;
    case CM_FIND_NEXT_BACKWARD: SearchCommands.FindNextBackward(msg); break;
    default: break;
    }
}

// The command's identifier is enough, as RunParagraphCommand picks the operation from it.
void DocumentWindow::CmReshapeText(Message& msg) { RunParagraphCommand(*this, LOWORD(msg.WParam)); }

void DocumentWindow::UMSearchNextDocument(Message& msg) { SearchCommands.SearchFromDocumentStart(msg); }

// The leading :: is needed, since inside the class the member's name hides the free function.
void DocumentWindow::TransformSelectedLines(int mode) { ::TransformSelectedLines(*this, mode); }

// Ends a drag, whatever its state. It may be called with none under way: KillTimer on a timer that
// does not run merely fails. The focus handlers call it on gaining and on losing the focus, so no
// drag outlives a change of focus.
void DocumentWindow::EndMouseTracking()
{
    // Either sign is enough, because the mode may be set without the capture and the capture held
    // without a mode.
    if (MouseMode != 0 || GetCapture() == Handle)
        ReleaseCapture();
    KillTimer(Handle, DragTimerId);
    DragTimerActive = false;
    MouseMode = 0;
}

// Makes this window the active document: ends old drags, creates the caret, asks for a file check
// and reports the status. A window that is no longer live gets the default processing and nothing
// else.
void DocumentWindow::WMSetFocus(Message& msg)
{
    DefaultProcessing(msg);
    if (!Live())
        return;
    ActiveDocumentHandle = Handle;
    HideMouseWhileTyping(true);
    EndMouseTracking();
    PaintAfterFocus = true;
    LogLayoutActive = false;
    // The log window's flag is cleared too, as that may be another window than this one.
    if (LogDocumentWindow)
        LogDocumentWindow->LogLayoutActive = false;
    HasFocus = true;
    // A new caret starts hidden, so it is first put in its place and then shown. That way it does
    // not flash at an old position.
    CreateCaret(Handle, 0, CaretWidth(), CaretHeight());
    SetCaretPos(ColumnToX(Buffer.CurCol), LineToY(Buffer.CurLine) + CaretTopOffset());
    ShowCaret(Handle);
    // WMKillFocus destroys the caret only when this is set.
    CaretCreated = true;
    FocusTime = GetCurrentTime();
    // The check is posted and so runs after the change of focus is complete. It is left out during
    // closing, while a check is under way, when watching is off, and for documents that are new or
    // had an input or output error.
    if (!Buffer.Closing && !CheckingFile && Pref(&Preferences::UpdateFiles) && WatchFile
        && (Status & (StatusNew | StatusInputError | StatusOutputError)) == 0)
        PostMessage(Handle, UM_CHECK_FILE_CHANGED, 0, 0);
    UpdateStatus(true);
}

// The counterpart of WMSetFocus. The caret goes even when the document is no longer live, as that
// part stands outside the test.
void DocumentWindow::WMKillFocus(Message& msg)
{
    HideMouseWhileTyping(true);
    if (Live()) {
        EndMouseTracking();
        HasFocus = false;
        LogLayoutActive = false;
        if (LogDocumentWindow)
            LogDocumentWindow->LogLayoutActive = false;
    }
    // During a running action or a message box the caret stays and the status is not reported.
    if (!ActionRunning && !MessageBoxShowing()) {
        if (CaretCreated)
            DestroyCaret();
        CaretCreated = false;
        UpdateStatus(false);
    }
    // The window taking the focus may be the dialog of the running operation, which is then moved
    // off the caret line.
    if (ActionRunning || SpellCheckRunning)
        KeepDialogClearOfCaret();
    DefaultProcessing(msg);
}

// The dialog of a running operation moves above or below the caret line, centred over the
// document, so that it never hides the line it works on.
void DocumentWindow::KeepDialogClearOfCaret()
{
    // GetActiveWindow gives the dialog when it belongs to this thread. Windows without a parent or
    // owner are left where they are.
    HWND dialog = GetActiveWindow();
    if (!dialog || dialog == Handle || !GetParent(dialog))
        return;
    RECT client, box;
    GetClientRect(Handle, &client);
    GetWindowRect(dialog, &box);
    int boxWidth = box.right - box.left, boxHeight = box.bottom - box.top;
    // A dialog as wide as the document or wider is not moved; the centring below thus works with a
    // positive difference.
    if (boxWidth >= client.right)
        return;
    int lineHeight = GetLineHeight();
    // Both points are converted to the screen because MoveWindow places an owned dialog in screen
    // coordinates. Their difference is the caret line's distance from the top of the document.
    POINT caretLine{0, LineToY(Buffer.CurLine)};
    POINT origin{0, 0};
    ClientToScreen(Handle, &caretLine);
    ClientToScreen(Handle, &origin);
    int y;
    // With a client height of 400 and lines of 16 the limit is 200 + 16 + 9 = 225: a caret line at
    // 240 puts the dialog above it, one at 100 below.
    if (caretLine.y - origin.y > client.bottom / 2 + lineHeight + 9) {
        // With the caret line at 340 on the screen and a dialog 120 high, y is 340 - 16 - 120 =
        // 204, and the gap of 15 makes it 189. Near the top of the screen the gap is dropped and y
        // is held at 0.
        y = caretLine.y - lineHeight - boxHeight;
        if (y - 15 >= 0)
            y -= 15;
        y = std::max(0, y);
    } else {
        // Two line heights down leave the caret line and the one after it visible.
        y = caretLine.y + 2 * lineHeight;
    }
    int x = origin.x + (client.right - boxWidth) / 2;
    MoveWindow(dialog, x, y, boxWidth, boxHeight, TRUE);
}

// Keeps Iconic, Maximized, FullSize and NormalRect in step with the window, which RememberedEntry
// later stores for the next opening.
void DocumentWindow::WMSize(Message& msg)
{
    if (msg.WParam == SIZE_MINIMIZED) {
        Iconic = true;
        // Names of more than 16 characters give way to the short name in the caption of a
        // minimized window; the full name returns when it is restored.
        if (FileName.size() > 16)
            SetWindowText(Handle, ShortName.c_str());
    } else {
        // Not touched while minimizing, so a window minimized from the maximized state still
        // counts as maximized.
        Maximized = msg.WParam == SIZE_MAXIMIZED;
        if (Iconic) {
            Iconic = false;
            SetWindowText(Handle, FileName.c_str());
        }
    }
    EditorDocument::WMSize(msg);
    if (!Maximized) {
        // FullSize holds when the window covers the parent's client area exactly on all four
        // sides, or when it was requested.
        bool fills = false;
        if (Pref(&Preferences::EnlargeEditWindows) && GetParent(Handle)) {
            RECT mine = RectInParent(Handle), client;
            GetClientRect(GetParent(Handle), &client);
            fills = mine.left == client.left && mine.top == client.top && mine.right == client.right
                && mine.bottom == client.bottom;
        }
        FullSize = fills || FullSizeRequested;
    }
    // Only a normal window updates the rectangle, so minimizing or maximizing leaves the last
    // normal one for the history entry.
    if (!Iconic && !Maximized) {
        RECT r = RectInParent(Handle);
        NormalRect = NormalRectangle{static_cast<std::int16_t>(r.left), static_cast<std::int16_t>(r.top),
                                     static_cast<std::int16_t>(r.right - r.left), static_cast<std::int16_t>(r.bottom - r.top)};
    }
    // The request counts for one size message and is used up here.
    FullSizeRequested = false;
    LogLayoutActive = false;
    if (LogDocumentWindow)
        LogDocumentWindow->LogLayoutActive = false;
}

// A WParam other than 0 means that this window is being activated.
void DocumentWindow::WMMdiActivate(Message& msg)
{
    DefaultProcessing(msg);
    ActiveChild = msg.WParam != 0;
    if (ActiveChild) {
        bool hadFocus = HasFocus;
        // The focus may not have arrived yet, so the flag is raised for the length of the report,
        // which is then made as for a focused document. The true value is put back afterwards.
        HasFocus = true;
        UpdateStatus(true);
        HasFocus = hadFocus;
        ActiveDocumentHandle = Handle;
    }
}

void DocumentWindow::WMMenuSelect(Message& msg)
{
    DefaultProcessing(msg);
    if (ToolBarHandle)
        SendMessage(ToolBarHandle, UM_TB_HIDE_TIPS, 0, 0);
    // The high word is 0 when the menu has closed. The hint message then carries 0 and 0, and
    // while the user browses 1 and -1.
    bool browsing = HIWORD(msg.LParam) != 0;
    if (StatusBarHandle)
        SendMessage(StatusBarHandle, UM_SB_MENU_HINT, browsing ? 1 : 0, browsing ? -1 : 0);
    MenuActive = browsing;
}

// The window goes only after every document agreed to close, so the project's main file and
// the remembered-file list change here, not in CanClose.
void DocumentWindow::WMDestroy(Message& msg)
{
    // When the whole frame is already going, or the document never became ready, the project and
    // the history are left alone.
    if (FrameAlive && Ready) {
        bool wasMainFile = false;
        // Comes before the entry is built, because its answer becomes one of the entry's flags.
        ReleaseMainFile(wasMainFile);
        // A document that is still new has no file on disk to remember.
        if (!(Status & StatusNew) && FrameHandle) {
            FileHistoryEntry entry = RememberedEntry(wasMainFile);
            // The entry is a local variable, so it has to be sent, not posted. The receiver must
            // copy what it wants to keep.
            SendMessage(FrameHandle, UM_UPDATE_RECENT_FILES, Handle, reinterpret_cast<LPARAM>(&entry));
        }
    }
    ReleaseMacroDialog();
    // With these down, later focus and status handling no longer treats the window as a watched or
    // active document.
    WatchFile = HasFocus = ActiveChild = false;
    if (LogDocumentWindow == this)
        LogDocumentWindow = nullptr;
    // Another window may have become active in the meantime, and its handle must stay.
    if (ActiveDocumentHandle == Handle)
        ActiveDocumentHandle = 0;
    // WMSetFocus tests this flag and posts no more file checks once it is set.
    Buffer.Closing = true;
    Window::WMDestroy(msg);
}

void DocumentWindow::UMRefreshStatus(Message& msg)
{
    UpdateStatus(true);
    msg.Result = 0;
}
