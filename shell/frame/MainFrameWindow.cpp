/*
 * Runs the main frame: it creates the bars, the MDI client and the document windows, shares out
 * the space between them and routes messages through handler tables. The first WM_SIZE builds the
 * menu, shows the frame and completes start-up. Documents are looked up afresh through
 * Documents(), while FrameAlive, MainFrame and the shared window handles tell other code whether
 * the frame can be used. Closing first asks every document through CanClose, with the remembered
 * files backed up, and WMDestroy then takes the parts down in a fixed order.
 */
#include "shell/frame/MainFrameWindow.h"

#include "core/initfile/InitFile.h"
#include "core/menus/MenuBar.h"
#include "core/menus/MenuKeyDispatch.h"
#include "core/services/Busy.h"
#include "core/services/CommandIds.h"
#include "core/services/FrameWindows.h"
#include "core/services/MessageBoxes.h"
#include "core/services/MousePointer.h"
#include "core/services/PrivateMessages.h"
#include "core/startup/InstanceHandOver.h"
#include "core/settings/SettingsRecords.h"
#include "dialogs/prompts/FileDialogs.h"
#include "dialogs/spelling/SpellCheckDialog.h"
#include "dialogs/spelling/SpellingServices.h"
#include "platform/ApiWrappers.h"
#include "platform/PlatformFlags.h"
#include "shell/bars/StatusBarWindow.h"
#include "shell/bars/ToolBarAppearanceDialog.h"
#include "shell/bars/ToolBarWindow.h"
#include "shell/dde/FrameDde.h"
#include "shell/documents/ShellDocument.h"
#include "shell/frame/ShellState.h"
#include "shell/log/LogNavigation.h"
#include "shell/printing/PrintCommand.h"
#include "shell/printing/PrintDocument.h"
#include "winapi/help/WinHelp.h"
#include "winapi/kernel/Clock.h"
#include "winapi/mdi/Mdi.h"
#include "winapi/menu/Menu.h"
#include "winapi/shell/DragDrop.h"
#include "winapi/transport/LocalTransport.h"
#include "platform/PathServices.h"
#include "winapi/user/Cursor.h"
#include "winapi/user/Focus.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/SystemMetrics.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Timer.h"
#include "winapi/user/Window.h"
#include "winapi/user/WindowScreen.h"

#include <cstdio>
#include <cstdlib>

bool FilePrompts::AskOpenName(std::string& name, bool& readOnly) { return RunOpenFileDialog(FrameHandle, name, readOnly); }
bool FilePrompts::AskSaveName(std::string& name) { return RunSaveFileDialog(FrameHandle, name); }

// Null before the frame is constructed and again once WMDestroy has run, so callers must test the
// result.
MainFrameWindow* TheFrame() { return FrameAlive ? MainFrame : nullptr; }

// ---- MDI client ------------------------------------------------------------------------------

MdiClientWindow::MdiClientWindow(Window* parent) : MdiClient(parent) {}

// The table is built once, on first use, on top of the handlers of the base class. The keys
// pressed and released, plain or with Alt, share one handler that tells them apart by message
// number.
const HandlerTable& MdiClientWindow::ClassHandlers()
{
    static const HandlerTable table(MdiClient::ClassHandlers(), {
        On(WM_KEYDOWN, &MdiClientWindow::WMKey, "menu keys"),
        On(WM_SYSKEYDOWN, &MdiClientWindow::WMKey, "menu keys"),
        On(WM_KEYUP, &MdiClientWindow::WMKey, "menu keys"),
        On(WM_SYSKEYUP, &MdiClientWindow::WMKey, "menu keys"),
        On(WM_SYSCHAR, &MdiClientWindow::WMSysChar, "characters of consumed keys"),
        On(WM_RBUTTONUP, &MdiClientWindow::WMRButtonUp, "popup of the client area"),
        On(UM_SYNC, &MdiClientWindow::UMSync, "on to the frame"),
        On(UM_SB_READING, &MdiClientWindow::UMToFrame, "documents' activity on to the frame"),
        On(UM_SB_SAVING, &MdiClientWindow::UMToFrame, "documents' activity on to the frame"),
    });
    return table;
}

void MdiClientWindow::WMKey(Message& msg)
{
    if (!FrameAlive)
        return;
    if (ToolBarHandle)
        SendMessage(ToolBarHandle, UM_TB_HIDE_TIPS, 0, 0);
    bool down = msg.Msg == WM_KEYDOWN || msg.Msg == WM_SYSKEYDOWN;
    // The dispatcher works on a copy, so a key it does not take reaches the default processing
    // unchanged.
    Message copy = msg;
    if (DispatchMenuKey(copy, false, down)) {
        msg.Result = 0;
        return;
    }
    DefaultProcessing(msg);
}

void MdiClientWindow::WMSysChar(Message& msg)
{
    if (!FrameAlive)
        return;
    // The key press was already used as a menu key. Its character must be swallowed too, or the
    // default processing would look for a menu letter and beep.
    if (MatchesPendingKey(msg)) {
        msg.Result = 0;
        return;
    }
    DefaultProcessing(msg);
}

void MdiClientWindow::WMRButtonUp(Message& msg)
{
    if (!FrameAlive)
        return;
    // The default processing runs only when no popup menu was opened for the client area.
    if (!ActivatePopupMenu(AreaClient, true, false))
        DefaultProcessing(msg);
}

void MdiClientWindow::UMSync(Message& msg)
{
    if (FrameHandle)
        SendMessage(FrameHandle, UM_SYNC, 0, 0);
    msg.Result = 0;
}

// The frame's answer is handed back to the document that sent the message. Without a frame handle
// the result is left as it was.
void MdiClientWindow::UMToFrame(Message& msg)
{
    if (FrameHandle)
        msg.Result = SendMessage(FrameHandle, msg.Msg, msg.WParam, msg.LParam);
}

// ---- Frame -----------------------------------------------------------------------------------

MainFrameWindow::MainFrameWindow(LPCSTR title, LPCSTR menuName) : MdiFrame(title, menuName, 1)
{
    ActiveAtExit = 0;
    DocumentCount = 0;
    MainFrame = this;
    Prompts = &defaultPrompts_;
    // The value -1 stands for an item not graded yet. WMSize fills the array again after it has
    // built the menu, because the new items have no state from before.
    graded_.fill(-1);
    const Preferences& prefs = *Settings.Preferences;
    // Full screen size wins over the custom position and size. With neither, the values of the
    // base class stay.
    if (prefs.UseDeviceDimensions) {
        Attr.X = Attr.Y = 0;
        Attr.W = GetSystemMetrics(SM_CXSCREEN);
        Attr.H = GetSystemMetrics(SM_CYSCREEN);
    } else if (prefs.UseCustomDimensions) {
        Attr.X = prefs.CustomX;
        Attr.Y = prefs.CustomY;
        Attr.W = prefs.CustomDX;
        Attr.H = prefs.CustomDY;
    }
    // Set before the bars are made, so that code running during their creation already finds the
    // frame through TheFrame().
    FrameAlive = true;
    MakeChild<StatusBarWindow>();
    MakeChild<ToolBarWindow>();
}

MainFrameWindow::~MainFrameWindow()
{
    // WMDestroy normally did this already; here it covers a frame whose window was never created
    // or destroyed. The pointer is cleared only if it still means this frame.
    FrameAlive = false;
    if (MainFrame == this)
        MainFrame = nullptr;
}

LPCSTR MainFrameWindow::GetClassName() { return "TarnelMDI"; }

void MainFrameWindow::GetWindowClass(WNDCLASS& wc)
{
    MdiFrame::GetWindowClass(wc);
    wc.hIcon = LoadIcon(wc.hInstance, "TRN_Icon");
}

MdiClient* MainFrameWindow::InitClientWindow()
{
    MdiClient* client = MakeChild<MdiClientWindow>();
    return client;
}

// Makes the window object for CreateChild. The untitled number and PendingFileName are read here,
// so both must be set before the creation starts. The client window owns the new document, and the
// pointer returned is only borrowed.
MdiChild* MainFrameWindow::InitChild()
{
    if (!ClientWindow)
        return nullptr;
    return static_cast<MdiChild*>(
        ClientWindow->AddChild(std::make_unique<ShellDocument>(ClientWindow, NextUntitledNumber, PendingFileName)));
}

void MainFrameWindow::SetupWindow()
{
    MdiFrame::SetupWindow();
    // The window handle makes the class name particular to this frame: handle 66 gives
    // "TarnelWnd-66".
    DocumentClassName = "TarnelWnd-" + std::to_string(static_cast<unsigned>(Handle));
    FrameHandle = Handle;
    FrameFocusWindow = Handle;
    MdiClientHandle = ClientWindow ? ClientWindow->Handle : 0;
    DragAcceptFiles(Handle, TRUE);
    SetTimer(Handle, FrameTimerId, FrameTimerMs, nullptr);
    // The first auto-save interval counts from here and not from the start of the clock.
    LastAutoSaveTime = MillisecondsSinceStart();
    // A second instance finds this one under its title from now on.
    RegisterHandOverMessages();
    PublishInstance(Settings.ProjectSettings->InstanceTitle.c_str(), Handle);
}

// A bar that does not exist takes no height, so the layout can subtract the result without a test.
// The tool bar counts as absent also when it has no rows.
int MainFrameWindow::StatusBarHeight() const { return StatusBarHandle ? Settings.StatusBarFont->BarHeight : 0; }
int MainFrameWindow::ToolBarHeight() const
{
    return ToolBarHandle && Settings.ToolBarSettings->Rows > 0 ? Settings.ToolBarSettings->BarHeight : 0;
}

const HandlerTable& MainFrameWindow::ClassHandlers()
{
    // The table is built once, on top of the base class handlers. Several messages may share a
    // handler, as the DDE messages do, which then goes by the message number. A new command needs
    // its line here to reach its method.
    static const HandlerTable table(MdiFrame::ClassHandlers(), {
        On(WM_SIZE, &MainFrameWindow::WMSize, "bars, client and the completion of start-up"),
        On(WM_COMMAND, &MainFrameWindow::WMCommand, "menus, popups, keys and tool bar"),
        On(WM_TIMER, &MainFrameWindow::WMTimer, "auto-save"),
        On(WM_DROPFILES, &MainFrameWindow::WMDropFiles, "dropped files open"),
        On(WM_DESTROY, &MainFrameWindow::WMDestroy, "timer stopped, the frame gone"),
        On(WM_MENUSELECT, &MainFrameWindow::WMMenuSelect, "menu browsing state"),
        On(UM_REPAINT, &MainFrameWindow::UMRepaint, "every document repainted"),
        On(UM_SYNC, &MainFrameWindow::UMSync, "answers 0"),
        On(UM_DLG32_DONE, &MainFrameWindow::UMDlg32Done, "the companion's answer"),
        On(UM_STATUS_POSITION, &MainFrameWindow::UMStatusForward, "to the status bar"),
        On(UM_STATUS_COUNT, &MainFrameWindow::UMStatusForward, "to the status bar"),
        On(UM_SB_READING, &MainFrameWindow::UMStatusForward, "to the status bar"),
        On(UM_SB_SAVING, &MainFrameWindow::UMStatusForward, "to the status bar"),
        On(UM_STATUS_MODES, &MainFrameWindow::UMStatusModes, "modified and saved bits"),
        On(UM_STATUS_CLIPBOARD, &MainFrameWindow::UMStatusClipboard, "selection and clipboard bits"),
        On(UM_STATUS_UNDO, &MainFrameWindow::UMStatusUndo, "undo and redo bits"),
        On(UM_UPDATE_COMMANDS, &MainFrameWindow::UMUpdateCommands, "command states"),
        On(UM_DOCUMENT_CLOSED, &MainFrameWindow::UMDocumentClosed, "document count"),
        On(UM_UPDATE_RECENT_FILES, &MainFrameWindow::UMUpdateRecentFiles, "remembered files and File menu"),
        On(UM_TB_BUTTON, &MainFrameWindow::UMTbButton, "tool-bar button"),
        On(UM_EXPAND_PARAMETERS, &MainFrameWindow::UMExpandParameters, "%-parameters expanded"),
        On(UM_RUN_COMMAND_LINE, &MainFrameWindow::UMRunCommandLine, "a command line run as a Document tool"),
        On(UM_RUN_ACTIVE_STRING, &MainFrameWindow::UMRunActiveString, "an active string's macro"),
        On(CommandKey(CM_RUN_PARAM9_MACRO), &MainFrameWindow::CmRunParameterMacro, "string parameter 9 as a macro"),
        On(CommandKey(CM_RUN_PARAM8_MACRO), &MainFrameWindow::CmRunParameterMacro, "string parameter 8 as a macro"),
        On(CommandKey(CM_RUN_PARAM7_MACRO), &MainFrameWindow::CmRunParameterMacro, "string parameter 7 as a macro"),
        On(UM_PASS_COMMAND_LINE, &MainFrameWindow::UMPassCommandLine, "a second instance's command line"),
        On(UM_COMMAND_LINE_CHUNK, &MainFrameWindow::UMCommandLineChunk, "a piece of a command line"),
        On(UM_COMMAND_LINE_END, &MainFrameWindow::UMCommandLineEnd, "the pieces processed"),
        On(UM_OPEN_NAMED_FILE, &MainFrameWindow::UMOpenNamedFile, "a file name a document names"),
        On(WM_LBUTTONDOWN, &MainFrameWindow::WMLButtonDown, "clicks on the bars"),
        On(WM_RBUTTONUP, &MainFrameWindow::WMRButtonUp, "right clicks on the bars"),
        On(WM_SETFOCUS, &MainFrameWindow::WMFocusChange, "tips hidden"),
        On(WM_KILLFOCUS, &MainFrameWindow::WMFocusChange, "tips hidden"),
        On(CommandKey(CM_TOOL_BAR_SETUP), &MainFrameWindow::CmToolBarSetup, "Tool Bar Appearance dialog"),
        On(CommandKey(CM_PREFERENCES), &MainFrameWindow::CmPreferences, "Preferences dialog"),
        On(CommandKey(CM_CONFIGURATION), &MainFrameWindow::CmConfiguration, "Configuration dialog"),
        On(CommandKey(CM_STRING_PARAMETERS), &MainFrameWindow::CmStringParameters, "String Parameters dialog"),
        On(CommandKey(CM_FILETYPE_FILTERS), &MainFrameWindow::CmFileTypeFilters, "Filetype Filters dialog"),
        On(UM_MOVE_FRAME, &MainFrameWindow::UMMoveFrame, "the frame shown normal and moved"),
        On(UM_SIZE_FRAME, &MainFrameWindow::UMSizeFrame, "the frame shown normal and resized"),
        On(CommandKey(CM_MENU_SETUP), &MainFrameWindow::CmMenuSetup, "Menu Bar dialog"),
        On(CommandKey(CM_POPUP_MENUS), &MainFrameWindow::CmPopupMenus, "Popup Menus dialog"),
        On(CommandKey(CM_ARRANGE_ICONS), &MainFrameWindow::CmArrangeIcons, "Arrange Icons"),
        On(CommandKey(CM_TILE), &MainFrameWindow::CmTile, "Tile"),
        On(CommandKey(CM_CASCADE), &MainFrameWindow::CmCascade, "Cascade"),
        On(CommandKey(CM_CLOSE_ALL), &MainFrameWindow::CmCloseAll, "Close All"),
        On(CommandKey(CM_FIT_ALL), &MainFrameWindow::CmFitAll, "Fit All"),
        On(CommandKey(CM_TILE_HORIZONTALLY), &MainFrameWindow::CmTileHorizontally, "Tile Horizontally"),
        On(CommandKey(CM_NEW), &MainFrameWindow::CmNew, "New"),
        On(CommandKey(CM_OPEN), &MainFrameWindow::CmOpen, "Open"),
        On(CommandKey(CM_REVERT), &MainFrameWindow::CmRevert, "Revert"),
        On(CommandKey(CM_SAVE), &MainFrameWindow::CmSave, "Save"),
        On(CommandKey(CM_SAVE_AS), &MainFrameWindow::CmSaveAs, "Save As"),
        On(CommandKey(CM_SAVE_ALL), &MainFrameWindow::CmSaveAll, "Save All"),
        On(CommandKey(CM_CLOSE), &MainFrameWindow::CmClose, "Close"),
        On(CommandKey(CM_EXIT), &MainFrameWindow::CmExit, "Exit"),
        On(CommandKey(CM_SHOW_DIRECTORY), &MainFrameWindow::CmShowDirectory, "Show Directory"),
        On(CommandKey(CM_SET_DIRECTORY), &MainFrameWindow::CmSetDirectory, "Set Directory"),
        On(CommandKey(CM_NEXT_LOG_ERROR), &MainFrameWindow::CmNextLogError, "Next LaTeX Error"),
        On(UM_SEARCH_NEXT_DOCUMENT, &MainFrameWindow::UMSearchNextDocument, "a search goes on in the next document"),
        On(CommandKey(CM_SPELL_CHECK), &MainFrameWindow::CmSpellCheck, "Check Word Spelling"),
        On(CommandKey(CM_PRINT), &MainFrameWindow::CmPrint, "Print"),
        On(UM_PRINT, &MainFrameWindow::CmPrint, "print or printer setup, from the page layout dialog"),
        On(WM_DDE_INITIATE, &MainFrameWindow::WMDde, "DDE: a client asks for the instance"),
        On(WM_DDE_EXECUTE, &MainFrameWindow::WMDde, "DDE: the partner's macro runs"),
        On(WM_DDE_REQUEST, &MainFrameWindow::WMDde, "DDE: the active document's text to the partner"),
        On(WM_DDE_POKE, &MainFrameWindow::WMDde, "DDE: the partner's text at the caret"),
        On(WM_DDE_ADVISE, &MainFrameWindow::WMDde, "DDE: no advise links"),
        On(WM_DDE_UNADVISE, &MainFrameWindow::WMDde, "DDE: no advise links"),
        On(WM_DDE_DATA, &MainFrameWindow::WMDde, "DDE: our server's text at the caret"),
        On(WM_DDE_ACK, &MainFrameWindow::WMDde, "DDE: answers, by their sender"),
        On(WM_DDE_TERMINATE, &MainFrameWindow::WMDde, "DDE: a conversation ends"),
        On(UM_DDE_TRANSACT, &MainFrameWindow::UMDdeClient, "DDE client: a one-shot transaction"),
        On(UM_DDE_OPEN, &MainFrameWindow::UMDdeClient, "DDE client: a conversation opened"),
        On(UM_DDE_EXECUTE, &MainFrameWindow::UMDdeClient, "DDE client: an execute on the open conversation"),
        On(UM_DDE_POKE, &MainFrameWindow::UMDdeClient, "DDE client: a poke on the open conversation"),
        On(UM_DDE_REQUEST, &MainFrameWindow::UMDdeClient, "DDE client: a request on the open conversation"),
        On(UM_DDE_CLOSE, &MainFrameWindow::UMDdeClient, "DDE client: the open conversation closed"),
        On(CommandKey(CM_DELIMITERS_SETUP), &MainFrameWindow::CmDelimitersSetup, "Delimiters Setup dialog"),
        On(CommandKey(CM_LATEX_MODE), &MainFrameWindow::CmLaTeXMode, "LaTeX Mode dialog"),
        On(CommandKey(CM_LATEX_ERRORS_SETUP), &MainFrameWindow::CmLaTeXErrorsSetup, "LaTeX Error Messages dialog"),
        On(CommandKey(CM_CONVERSION_TABLES), &MainFrameWindow::CmConversionTables, "Character Conversion Tables dialog"),
        On(CommandKey(CM_ACTIVE_STRINGS), &MainFrameWindow::CmActiveStrings, "Active Strings dialog"),
        On(CommandKey(CM_FONT_SELECTION), &MainFrameWindow::CmFontSelection, "Font Selection dialog"),
        On(CommandKey(CM_PAGE_LAYOUT), &MainFrameWindow::CmPageLayout, "Printed Page Layout dialog"),
        On(CommandKey(CM_SET_MAIN_DOCUMENT), &MainFrameWindow::CmSetMainDocument, "the active document is the main file"),
        On(CommandKey(CM_CLEAR_MAIN_DOCUMENT), &MainFrameWindow::CmClearMainDocument, "no main file"),
        On(CommandKey(CM_HELP_CONTENTS), &MainFrameWindow::CmHelpContents, "help contents"),
        On(CommandKey(CM_HELP_SEARCH), &MainFrameWindow::CmHelpSearch, "help search"),
        On(CommandKey(CM_HELP_ON_HELP), &MainFrameWindow::CmHelpOnHelp, "help on help"),
        On(CommandKey(CM_HELP_TOPIC), &MainFrameWindow::CmHelpTopic, "help topic 1"),
        On(CommandKey(CM_SAVE_INIT_FILE_AS), &MainFrameWindow::CmSaveInitFileAs, "Save Settings As"),
        On(CommandKey(CM_LIST_KEY_BINDINGS), &MainFrameWindow::CmListKeyBindings, "key-bindings report"),
        On(CommandKey(CM_DICTIONARY_MANAGER), &MainFrameWindow::CmDictionaryManager, "Dictionary Manager"),
        On(CommandKey(CM_SYNTAX_HIGHLIGHTING), &MainFrameWindow::CmSyntaxHighlighting, "Syntax Highlighting"),
    });
    return table;
}

// The tool bar lies at the top, the status bar at the bottom, and the client gets the rest. At a
// height of 600 with bars of 30 and 20, the client starts at 30 and is 550 high, and the status
// bar starts at 580. Call it after any change of a bar's height.
void MainFrameWindow::LayOutBars()
{
    RECT rc{};
    GetClientRect(Handle, &rc);
    int w = rc.right - rc.left, h = rc.bottom - rc.top;
    int s = StatusBarHeight(), t = ToolBarHeight();
    if (StatusBarHandle)
        MoveWindow(StatusBarHandle, 0, h - s, w + 1, s, TRUE);
    if (ToolBarHandle) {
        // A bar of no rows is hidden; its buttons stay in the layout.
        if (t > 0) {
            MoveWindow(ToolBarHandle, 0, 0, w + 1, t, TRUE);
            ShowWindow(ToolBarHandle, SW_SHOWNA);
        } else {
            ShowWindow(ToolBarHandle, SW_HIDE);
        }
    }
    if (ClientWindow && ClientWindow->Handle)
        MoveWindow(ClientWindow->Handle, 0, t, w + 1, h - t - s, TRUE);
}

// Besides laying out the parts, this carries the start-up: the menu is built once, the frame is
// shown once, and then the start-up is completed. Later sizes may enlarge the documents to the new
// area.
void MainFrameWindow::WMSize(Message& msg)
{
    HideMouseWhileTyping(true);
    // Taken before the default processing, which can change the bar. With File as the first menu,
    // 0 means that no maximized document has its system menu in the bar, and 1 means that one has.
    int exitPosition = -1;
    if (!StartUpPending && Attr.Menu)
        exitPosition = FindMenuBarPosition(GetMenu(Handle), CM_EXIT);
    DefaultProcessing(msg);
    // The default processing runs other handlers, so the frame is tested again before its members
    // are used.
    if (!FrameAlive || !Handle)
        return;
    if (StartUpPending && !MenuBuilt) {
        // The flag is set before the menu is built, so that a size message caused by the new menu
        // does not build it a second time.
        MenuBuilt = true;
        if (Settings.MenuModel)
            RebuildMenuBar(Handle, *Settings.MenuModel);
        graded_.fill(-1);
        GradeAllItems();
    }
    if (!FrameShown && msg.WParam != SIZE_MINIMIZED) {
        // ShowWindow sends WM_SIZE itself and so enters this handler again; the flag must be set
        // first, or the calls would not end.
        FrameShown = true;
        ShowWindow(Handle, Settings.Preferences->MaximizeMainWindow ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    }
    LayOutBars();
    // Documents are enlarged only after start-up, when the frame is not minimized and no maximized
    // document has its menu in the bar. The client already fits a maximized one by itself.
    if (StartUpPending)
        CompleteStartUp();
    else if (Settings.Preferences->EnlargeEditWindows && msg.WParam != SIZE_MINIMIZED && exitPosition == 0)
        EnlargeDocuments(false);
}

void MainFrameWindow::CompleteStartUp()
{
    // The order matters: the dictionaries are loaded before the first document opens, and the last
    // session comes back only when the command line opened no document.
    LoadStartUpDictionaries();
    ProcessStartUpCommandLine();
    if (DocumentCount == 0 && Settings.ProjectSettings->EditRestoreOpenedDocuments)
        ReopenLastSession();
    UpdateCommandStates();
    // For scripted runs: the frame closes once start-up is complete and the documents have
    // painted their first screen. A timer message comes only when no paint is pending.
    if (const char* close = std::getenv("TARNEL_CLOSE_AFTER_START"); close && *close == '1')
        SetTimer(Handle, CloseAfterStartTimerId, 1, nullptr);
}

// Waits until each visible document that is not minimized has painted once. The timer keeps
// ticking meanwhile, and at the 500th waiting tick the frame closes even if a document has still
// not painted.
void MainFrameWindow::CloseAfterStart()
{
    static int ticks = 0;
    bool painted = true;
    for (DocumentWindow* d : Documents())
        if (d->FirstPaint && IsWindowVisible(d->Handle) && !IsIconic(d->Handle))
            painted = false;
    if (!painted && ++ticks < 500)
        return;
    KillTimer(Handle, CloseAfterStartTimerId);
    std::fprintf(stderr, "Tarnel: started, painted and idle after %llu ms\n",
                 static_cast<unsigned long long>(MillisecondsSinceStart()));
    // The close is posted and takes the normal way, so CanClose still asks its questions.
    PostMessage(Handle, WM_CLOSE, 0, 0);
}

void MainFrameWindow::CmPrint(Message& msg)
{
    // The command's lParam is its menu handle; only UM_PRINT passes a setup request.
    RunPrintCommand(GetActiveDocument(), msg.Msg == UM_PRINT ? msg.LParam : 0);
}

void MainFrameWindow::CmSpellCheck(Message&)
{
    if (Settings.SpellingConfig)
        RunSpellCheckDialog(Handle, nullptr, nullptr);
}

// Gives documents the whole area between the bars. Fit All passes true and reaches every document
// that is not an icon; a resize passes false and reaches only those that asked for full size.
void MainFrameWindow::EnlargeDocuments(bool all)
{
    RECT rc{};
    GetClientRect(Handle, &rc);
    int height = rc.bottom - StatusBarHeight() - ToolBarHeight();
    for (DocumentWindow* doc : Documents()) {
        if (IsIconic(doc->Handle) || (!all && !doc->FullSizeRequested))
            continue;
        doc->FullSize = true;
        ShowWindow(doc->Handle, SW_SHOWNORMAL);
        MoveWindow(doc->Handle, 0, 0, rc.right + 1, height, TRUE);
    }
}

MdiChild* MainFrameWindow::CreateChild()
{
    NextUntitledNumber = 1;
    // Counted before the window exists, so that code running during its creation sees the new
    // total. A failed creation takes it back below.
    ++DocumentCount;
    // Noted before the new child is made, because its creation can change the menu bar.
    int exitPosition = Attr.Menu ? FindMenuBarPosition(GetMenu(Handle), CM_EXIT) : -1;
    std::vector<DocumentWindow*> docs = Documents();
    // Finds the lowest free untitled number. The documents are in no order of number, so each hit
    // starts the scan again: with documents numbered 2 and 1, the number 1 is taken, then 2, and 3
    // is free. The search stops at 999.
    for (bool taken = true; taken && NextUntitledNumber < 999;) {
        taken = false;
        for (DocumentWindow* d : docs)
            if (d->UntitledNumber == NextUntitledNumber) {
                ++NextUntitledNumber;
                taken = true;
                break;
            }
    }
    MdiChild* child = MdiFrame::CreateChild();
    if (!child) {
        --DocumentCount;
        return nullptr;
    }
    const Preferences& prefs = *Settings.Preferences;
    // Position 1 means that a maximized document had its system menu in the bar, so with enlarging
    // on the new document is maximized as well.
    if (prefs.MaximizeEditWindows || (exitPosition == 1 && prefs.EnlargeEditWindows))
        ShowWindow(child->Handle, SW_SHOWMAXIMIZED);
    static_cast<DocumentWindow*>(child)->FullSizeRequested = prefs.EnlargeEditWindows != 0;
    return child;
}

// Returns a fresh list, so a caller may close or create documents while it goes through its own
// copy. The client owns the windows, and a pointer is good only as long as its window lives, so
// the list must not be kept. It is empty once the frame is gone.
std::vector<DocumentWindow*> MainFrameWindow::Documents() const
{
    std::vector<DocumentWindow*> docs;
    if (!FrameAlive || !ClientWindow)
        return docs;
    ClientWindow->ForEach([&docs](Window& w) {
        if (w.Handle && IsDocumentWindow(w.Handle))
            docs.push_back(static_cast<DocumentWindow*>(&w));
    });
    return docs;
}

// The document with the focus comes first. When the focus is elsewhere, as in a dialog, the last
// document noted as active is taken, provided it is still in the list. The result can be null even
// with documents open.
DocumentWindow* MainFrameWindow::GetActiveDocument() const
{
    if (!FrameAlive)
        return nullptr;
    HWND focus = GetFocus();
    std::vector<DocumentWindow*> docs = Documents();
    for (DocumentWindow* d : docs)
        if (d->Handle == focus)
            return d;
    if (DocumentCount > 0 && ActiveDocumentHandle)
        for (DocumentWindow* d : docs)
            if (d->Handle == ActiveDocumentHandle)
                return d;
    return nullptr;
}

DocumentWindow* MainFrameWindow::FindDocumentByFileName(const std::string& name) const
{
    // New documents are passed over, because their name does not yet stand for a file. With
    // several copies open, the first one found is returned.
    for (DocumentWindow* d : Documents())
        if (!(d->Status & StatusNew) && SameFileName(d->FileName.c_str(), name.c_str()))
            return d;
    return nullptr;
}

// The messages are sent one after another, so all documents have handled this one when the call
// returns.
void MainFrameWindow::BroadcastToDocuments(UINT message, WPARAM wParam, LPARAM lParam)
{
    for (DocumentWindow* d : Documents())
        SendMessage(d->Handle, message, wParam, lParam);
}

void MainFrameWindow::ActivateDocument(DocumentWindow* doc)
{
    if (!doc || !ClientWindow)
        return;
    HWND hwnd = doc->Handle;
    SendMessage(ClientWindow->Handle, WM_MDIACTIVATE, hwnd, 0);
    SetFocus(hwnd);
    // The activation and the focus change run other handlers, which may close the window. From
    // here on only the handle is used, and only after this test.
    if (IsWindow(hwnd)) {
        ActiveDocumentHandle = hwnd;
        if (IsIconic(hwnd))
            ShowWindow(hwnd, SW_RESTORE);
        SendMessage(hwnd, UM_SYNC, 0, 0);
    }
}

void MainFrameWindow::RefreshActiveDocumentStatus()
{
    if (DocumentWindow* d = GetActiveDocument())
        SendMessage(d->Handle, UM_REFRESH_STATUS, 0, 0);
}

void MainFrameWindow::WMDestroy(Message& msg)
{
    // The documents go first, while the frame still takes their remembered-file entries.
    for (DocumentWindow* d : Documents())
        d->Destroy();
    // The timer stops before the parts its handler works with are taken down.
    KillTimer(Handle, FrameTimerId);
    ForgetLogDocument(nullptr);
    FreeKeptPrintDialog();
    WithdrawInstance();
    TheFrameDde().FrameEnding();
    // The help viewer goes with the frame.
    ApiWinHelp(Handle, Settings.ProgramFiles ? Settings.ProgramFiles->HelpPath.c_str() : "", HELP_QUIT, 0);
    // From here TheFrame() gives null and the handlers that test FrameAlive do nothing. This must
    // stay behind the closing of the documents, because UpdateRecentFiles ignores entries once the
    // flag is false.
    FrameAlive = false;
    MainFrame = nullptr;
    MdiFrame::WMDestroy(msg);
}

void MainFrameWindow::WMMenuSelect(Message& msg)
{
    HideMouseWhileTyping(true);
    DefaultProcessing(msg);
    if (!FrameAlive)
        return;
    if (ToolBarHandle)
        PostMessage(ToolBarHandle, UM_TB_HIDE_TIPS, 0, 0);
    // A menu that closes reports a zero handle together with 0xFFFF; any other pair means that the
    // user is still in a menu.
    MenuActive = msg.LParamHi() != 0 || msg.LParamLo() != 0xFFFF;
    if (StatusBarHandle)
        SendMessage(StatusBarHandle, UM_SB_MENU_HINT, MenuActive ? 1 : 0, MenuActive ? -1 : 0);
}

void MainFrameWindow::UMRepaint(Message& msg)
{
    if (!FrameAlive)
        return;
    BroadcastToDocuments(UM_SYNC, 0, 0);
    BroadcastToDocuments(UM_REPAINT, 0, 0);
    BroadcastToDocuments(UM_SYNC, 0, 0);
    msg.Result = 0;
}

void MainFrameWindow::UMSync(Message& msg) { msg.Result = 0; }

void MainFrameWindow::UMDlg32Done(Message& msg)
{
    // Turns the answer into the two values kept for the companion: 1 for any nonzero wParam,
    // 0xFFFF for zero.
    Platform().CompanionReply = msg.WParam ? 1 : static_cast<WORD>(-1);
    msg.Result = 0;
}

void MainFrameWindow::CmArrangeIcons(Message&) { ArrangeIcons(); }
void MainFrameWindow::CmTile(Message&) { TileChildren(0); }
void MainFrameWindow::CmCascade(Message&) { CascadeChildren(); }
void MainFrameWindow::CmFitAll(Message&) { EnlargeDocuments(true); }

void MainFrameWindow::CmTileHorizontally(Message&)
{
    // The icons are arranged first, because their height is kept free at the bottom and is
    // measured right after this.
    ArrangeIcons();
    int n = 0, icon = 0;
    std::vector<DocumentWindow*> docs = Documents();
    for (DocumentWindow* d : docs) {
        if (IsIconic(d->Handle)) {
            RECT r{};
            GetWindowRect(d->Handle, &r);
            icon = r.bottom - r.top;
        } else {
            ++n;
        }
    }
    if (n == 0)
        return;
    RECT rc{};
    GetClientRect(Handle, &rc);
    // The height left after icons and bars is shared equally. With 600 in all, icons of 40 and
    // bars of 20 and 30, 510 remain, so three documents get 170 each and start at 0, 170 and 340.
    int strip = rc.bottom - icon - StatusBarHeight() - ToolBarHeight();
    if (n > 1)
        strip /= n;
    int y = 0;
    for (DocumentWindow* d : docs) {
        if (IsIconic(d->Handle))
            continue;
        ShowWindow(d->Handle, SW_SHOWNORMAL);
        MoveWindow(d->Handle, 0, y, rc.right + 1, strip, TRUE);
        y += strip;
    }
}

// ---- Closing ---------------------------------------------------------------------------------

MainFrameWindow::HistoryBackup MainFrameWindow::BackUpHistory()
{
    // Takes full copies of the entries, since the slots own theirs and are moved and freed while
    // documents close. With the file list switched off Taken is not set, and RestoreHistory then
    // changes nothing.
    HistoryBackup backup;
    ConfigurationSettings& config = *Settings.ConfigurationSettings;
    if (!config.FileListLengthOn)
        return backup;
    backup.Taken = true;
    backup.Count = config.FileHistoryCount;
    backup.Entries.resize(FileHistorySlots);
    backup.Present.resize(FileHistorySlots);
    for (int i = 0; i < FileHistorySlots; ++i)
        if (config.FileHistory[i]) {
            backup.Entries[i] = *config.FileHistory[i];
            backup.Present[i] = true;
        }
    return backup;
}

void MainFrameWindow::RestoreHistory(const HistoryBackup& backup)
{
    if (!backup.Taken)
        return;
    ConfigurationSettings& config = *Settings.ConfigurationSettings;
    config.FileHistoryCount = backup.Count;
    for (int i = 0; i < FileHistorySlots; ++i) {
        // Slots filled since the backup are emptied again, so that the list is the same as before
        // slot by slot. The menu is rebuilt at the end because it may show entries that are gone.
        if (backup.Present[i])
            config.FileHistory[i] = std::make_unique<FileHistoryEntry>(backup.Entries[i]);
        else
            config.FileHistory[i].reset();
    }
    UpdateRecentFiles(0, nullptr);
}

// Every document is asked first; only when none refuses are they closed. A refusal leaves
// the remembered list as it was before the question.
bool MainFrameWindow::CloseAllDocuments(bool restoreOnRefusal)
{
    // Without a wish to restore, the backup stays empty and RestoreHistory returns at once.
    HistoryBackup backup = restoreOnRefusal ? BackUpHistory() : HistoryBackup{};
    bool all = true;
    for (DocumentWindow* d : Documents())
        if (!d->CanClose()) {
            all = false;
            break;
        }
    if (!all) {
        RestoreHistory(backup);
        BroadcastToDocuments(UM_REPAINT, 0, 0);
        return false;
    }
    // The list is fetched anew, because the questions before may have changed which documents
    // exist. By now each one has agreed, so they are shut down without being asked again.
    for (DocumentWindow* d : Documents())
        d->ShutDownWindow();
    return true;
}

void MainFrameWindow::CmCloseAll(Message&)
{
    if (FrameAlive)
        CloseAllDocuments(true);
}

bool MainFrameWindow::CanClose()
{
    // Another window in FrameFocusWindow means that the tool bar dialog is open. It gets the focus
    // back and must be closed first.
    if (FrameFocusWindow != Handle) {
        ShowInfo("Close the Tool Bar Dialog before exiting!");
        SetFocus(FrameFocusWindow);
        return false;
    }
    if (PollDepth >= 1) {
        // The running operation owns the poll depth; the exit waits until it has ended.
        ShowInfo("Cancel uncompleted action(s) before exiting!");
        return false;
    }
    // The backup is taken before the marks are cleared below, so a refused exit also brings back
    // the marks of the last session.
    HistoryBackup backup = BackUpHistory();
    ConfigurationSettings& config = *Settings.ConfigurationSettings;
    if (backup.Taken) {
        // The marks for open and active are wiped from all entries first. The documents closing
        // now set them again through UpdateRecentFiles, so the next start reopens just those.
        for (FileHistoryRef& e : config.FileHistory)
            if (e)
                e->StateFlags &= ~(1 | 0x200);
        DocumentWindow* active = GetActiveDocument();
        ActiveAtExit = active ? active->Handle : 0;
    }
    Preferences& prefs = *Settings.Preferences;
    // The setting is off only while the documents are asked. It is put back before the settings
    // are saved, or the file would keep the 0.
    Boolean16 update = prefs.UpdateFiles;
    prefs.UpdateFiles = 0;
    bool agreed = MdiFrame::CanClose();
    prefs.UpdateFiles = update;
    bool result = agreed;
    if (agreed && config.SaveSettingsOnExit) {
        // Retry writes again, Ignore exits without the saved settings, and Abort keeps the program
        // open.
        for (;;) {
            if (SaveInitFile(true))
                break;
            std::string text = "Error saving the initialization file: \r\n\"" + config.InitFilePath +
                               "\"\r\nMake sure that there is enough space on your device.";
            int answer = MessageBox(Handle, text.c_str(), "Tarnel - Warning", MB_ABORTRETRYIGNORE | MB_ICONEXCLAMATION);
            if (answer == IDRETRY)
                continue;
            result = answer == IDIGNORE;
            break;
        }
    }
    // A refusal by a document or an abort of the saving undoes the preparations: no active
    // document is noted, the list is as before, and the documents are painted anew.
    if (!result) {
        ActiveAtExit = 0;
        RestoreHistory(backup);
        BroadcastToDocuments(UM_REPAINT, 0, 0);
    }
    return result;
}

// Posted, so that the command handler has returned before the window can be destroyed. The close
// then goes through CanClose.
void MainFrameWindow::CmExit(Message&) { PostMessage(Handle, WM_CLOSE, 0, 0); }

void MainFrameWindow::CmClose(Message&)
{
    // The document gets the same message as from its own system menu, so it can ask about changes
    // before it goes.
    if (DocumentWindow* d = GetActiveDocument())
        SendMessage(d->Handle, WM_CLOSE, 0, 0);
}
