// Command routing of the frame: menu items, keys, popups and tool-bar buttons arrive as
// WM_COMMAND and go to the framework's dispatch, a recent file, a user item or the active
// document; and the condition mask that enables the user's items.
#include "core/menus/MenuBar.h"
#include "core/menus/MenuKeyDispatch.h"
#include "core/services/CommandIds.h"
#include "core/services/CommandRequirements.h"
#include "core/services/FrameWindows.h"
#include "core/services/MousePointer.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/SettingsRecords.h"
#include "platform/PathServices.h"
#include "shell/documents/ShellDocument.h"
#include "shell/frame/MainFrameWindow.h"
#include "shell/frame/ShellState.h"
#include "shell/log/LogScan.h"
#include "shell/tools/RunTool.h"
#include "winapi/mdi/Mdi.h"
#include "winapi/menu/Menu.h"
#include "winapi/user/Focus.h"
#include "winapi/user/Queue.h"

namespace {
// ConditionMask holds the conditions met at the moment, and RequirementMask states an item's needs
// in the same bits.
constexpr DWORD MaskDocument = 1, MaskSelection = 2, MaskSaved = 4, MaskClipboard = 8, MaskUndo = 16, MaskRedo = 32,
                MaskUndoOrRedo = 64, MaskTeXFile = 128, MaskMainFile = 256, MaskModified = 512;

// The documents of the Window menu have ids from the MDI client's first child id on.
constexpr int FirstWindowListCommand = static_cast<int>(kMdiFirstChildId) - 0xA000;

// A negative CurrentPopup means that no popup is waiting for a choice.
bool PopupArmed() { return Settings.MenuModel && Settings.MenuModel->CurrentPopup >= 0; }
}

void MainFrameWindow::WMCommand(Message& msg)
{
    if (!FrameAlive)
        return;
    WORD id = LOWORD(msg.WParam);
    // Ids up to this bound go straight to the framework's dispatch, without the menu state check
    // below.
    if (id <= 0x5FFE) {
        Window::WMCommand(msg);
        return;
    }
    HideMouseWhileTyping(true);
    bool armed = PopupArmed();
    // WM_COMMAND from a menu has an lParam of 0; a control passes its handle there. While a popup
    // is armed such messages are dropped.
    if (msg.LParam != 0) {
        if (!armed)
            Window::WMCommand(msg);
        return;
    }
    HMENU menu = GetMenu(Handle);
    // The state has to be read from the popup's own menu while one is armed, not from the menu
    // bar.
    if (armed) {
        const PopupMenuDef& popup = Settings.MenuModel->Popups[static_cast<std::size_t>(Settings.MenuModel->CurrentPopup)];
        menu = popup.MenuHandle;
    }
    // Tool-bar buttons and keys send ids without regard to the menu, so a grayed item is refused
    // here. 0xFFFFFFFF means the menu has no such id.
    UINT state = GetMenuState(menu, id, MF_BYCOMMAND);
    if (state == 0xFFFFFFFFu || (state & (MF_GRAYED | MF_DISABLED))) {
        ActivatePopupMenu(-1, false, false);
        return;
    }
    int n = static_cast<int>(id) - 0xA000;  // negative for ids below the user items
    if (armed) {
        // Looked up while the popup is still the current one; the next call ends that.
        const MenuItemDef* item = GetPopupItem(n);
        ActivatePopupMenu(-1, false, false);
        if (item)
            RouteUserItem(msg, *item);
        return;
    }
    const ConfigurationSettings& config = *Settings.ConfigurationSettings;
    if (n >= FirstRecentFileCommand && n < FirstRecentFileCommand + 10) {
        int i = n - FirstRecentFileCommand;
        if (i < config.FileHistoryCount && config.FileHistory[i] && !config.FileHistory[i]->Path.empty()) {
            // Works on a copy, so the values stay valid even if opening the document changes the
            // history.
            FileHistoryEntry e = *config.FileHistory[i];
            // With caret saving off the factor 0 turns caret and scroll positions into 0, and the
            // file opens at its start.
            int scale = Settings.ProjectSettings->EditSaveCaretPosition ? 1 : 0;
            OpenDocument(e.Path.substr(0, 299), true, false, Settings.Preferences->ResetFolderOnOpen,
                         (e.StateFlags & RememberReadOnly) != 0, e.CaretA * scale, e.CaretB * scale,
                         e.ScrollY * scale, e.ScrollX * scale, e.StateFlags);
        }
    } else if (n >= 0 && n <= LastMenuItemIndex) {
        // User items have the id 0xA000 plus their place in the item table, so 0xA005 is item 5.
        // Empty places are ignored.
        if (const MenuItemDef* item = Settings.MenuModel ? Settings.MenuModel->Items[static_cast<std::size_t>(n)] : nullptr)
            RouteUserItem(msg, *item);
    } else if (n > LastMenuItemIndex && n < FirstWindowListCommand) {
        // A fixed item carries its command's number above the user items: back to the command.
        msg.WParam = static_cast<WPARAM>(n);
        Window::WMCommand(msg);
    } else {
        // Takes the ids of the Window menu's document list, and those below the user items that
        // are not recent files.
        DefaultProcessing(msg);
    }
    ActivatePopupMenu(-1, false, false);
}

// Runs a tool item directly, or turns a command item into its command number and dispatches that.
// Items of other kinds, and commands of 0 or less, do nothing.
void MainFrameWindow::RouteUserItem(Message& msg, const MenuItemDef& item)
{
    if (item.Kind() == MenuItemKind::Document || item.Kind() == MenuItemKind::Utility ||
        item.Kind() == MenuItemKind::Macro) {
        RunTool(item.Definition, item.WindowTitle, item.Flags, *this);
        return;
    }
    if (item.Kind() != MenuItemKind::Command)
        return;
    if (item.Command <= 0)
        return;  // help topic 0 comes with the help viewer
    // Replaces the item's id by its command number, which is what the dispatch below goes by.
    msg.WParam = static_cast<WPARAM>(item.Command);
    // Items with this flag are sent to the active document when the focus is elsewhere, say in the
    // tool bar. If the document has the focus already, or there is none, the framework's dispatch
    // takes the command.
    if ((item.Flags & 0x100) && DocumentCount > 0) {
        DocumentWindow* d = GetActiveDocument();
        ActiveDocumentHandle = d ? d->Handle : 0;
        if (d && GetFocus() != d->Handle) {
            SendMessage(d->Handle, WM_COMMAND, static_cast<WPARAM>(item.Command), 0);
            return;
        }
    }
    msg.LParam = 0;
    Window::WMCommand(msg);
}

void MainFrameWindow::UMTbButton(Message& msg)
{
    // The button number indexes a table of 64 places, hence the bound of 63.
    if (!FrameAlive || msg.WParam > 63 || !Settings.ToolBarSettings || !Settings.MenuModel)
        return;
    int k = Settings.ToolBarSettings->ButtonStates[msg.WParam].ItemIndex;
    if (k < 0 || k > LastMenuItemIndex)
        return;
    const MenuItemDef* item = Settings.MenuModel->Items[static_cast<std::size_t>(k)];
    if (!item)
        return;
    // Builds the id that WMCommand takes apart again: a fixed item by its command number, a user
    // item by its place, so place 12 gives 0xA00C. Sent as WM_COMMAND, the click passes the same
    // check for grayed items as a menu choice.
    WPARAM id = item->IsFixed() ? 0xA000 + static_cast<WPARAM>(item->Command) : 0xA000 + static_cast<WPARAM>(k);
    SendMessage(Handle, WM_COMMAND, id, 0);
}

// ---- Conditions ----------------------------------------------------------------------------

void MainFrameWindow::SetMaskBits(DWORD bits, bool on)
{
    DWORD wanted = on ? (ConditionMask | bits) : (ConditionMask & ~bits);
    // Only bits that really change are passed on: with a mask of 5, setting bits 6 gives 7, so
    // just bit 2 is graded and unchanged states cost no menu work.
    DWORD changed = wanted ^ ConditionMask;
    if (changed)
        SetCommandConditions(changed, on);
}

// Only the items whose requirement meets the changed bits are graded, and of those only the
// ones whose state differs from the last grading touch the menu.
void MainFrameWindow::SetCommandConditions(DWORD bits, bool on)
{
    if (!FrameAlive)
        return;
    // Stored before grading, because GradeItems tests the items against ConditionMask.
    ConditionMask = on ? (ConditionMask | bits) : (ConditionMask & ~bits);
    GradeItems(bits);
}

void MainFrameWindow::GradeItems(DWORD bits)
{
    if (!FrameAlive || !Settings.MenuModel)
        return;
    HMENU bar = GetMenu(Handle);
    const MenuModel& model = *Settings.MenuModel;
    int last = std::min<int>(model.LastItemIndex, MenuItemTableSize - 1);
    for (int i = 0; i <= last; ++i) {
        const MenuItemDef* item = model.Items[static_cast<std::size_t>(i)];
        if (!item || item->IsFixed())
            continue;
        DWORD required = RequirementMask(*item);
        // Also passes over items without any requirement, even when GradeAllItems asks for all
        // bits, so their menu state is not touched here.
        if (!(required & bits))
            continue;
        signed char allowed = StateAllows(required, ConditionMask) ? 1 : 0;
        // graded_ holds 1 for enabled, 0 for grayed and -1 for not graded yet.
        if (graded_[static_cast<std::size_t>(i)] == allowed)
            continue;
        graded_[static_cast<std::size_t>(i)] = allowed;
        ++GradeChanges;
        if (item->Icon >= 0 && item->Icon < 64 && ToolBarHandle)
            SendMessage(ToolBarHandle, UM_TB_ENABLE_BUTTON, static_cast<WPARAM>(item->Icon), allowed);
        EnableMenuItem(bar, 0xA000 + static_cast<UINT>(i), MF_BYCOMMAND | (allowed ? MF_ENABLED : MF_GRAYED));
    }
}

void MainFrameWindow::GradeAllItems()
{
    // -1 equals neither result, so each user item that has a requirement is sent to the menu
    // again, for instance after the menu was rebuilt.
    graded_.fill(-1);
    GradeItems(0xFFFFFFFFu);
}

void MainFrameWindow::UpdateCommandStates()
{
    if (!FrameAlive)
        return;
    const ProjectSettings& project = *Settings.ProjectSettings;
    SetMaskBits(MaskMainFile, project.EnableMainFile && !project.MainFile.empty());
    // Only the counts 1 and 0 set or clear the bit; with more documents open it stays as it was.
    if (DocumentCount == 1)
        SetMaskBits(MaskDocument, true);
    else if (DocumentCount == 0)
        SetMaskBits(MaskDocument, false);
    SetTeXFileCondition();
    if (StatusBarHandle)
        SendMessage(StatusBarHandle, UM_SB_FILE_NAME, 0, 0);
}

// The first case that applies decides: an open log document counts as TeX, then an enabled main
// file is judged by its extension whatever document is active, and last the active document,
// unless it is new and has no saved file yet.
bool MainFrameWindow::SetTeXFileCondition()
{
    if (!FrameAlive || !MainFrame)
        return true;
    const ProjectSettings& project = *Settings.ProjectSettings;
    const char* types = Settings.Preferences->ErrorSrcFiles.c_str();
    bool tex = false;
    if (LogDocument) {
        tex = true;
    } else if (project.EnableMainFile && !project.MainFile.empty()) {
        tex = MatchFileTypes(types, std::string(PathExtension(project.MainFile)).c_str());
    } else if (DocumentWindow* d = GetActiveDocument(); d && !(d->Status & StatusNew)) {
        tex = MatchFileTypes(types, std::string(PathExtension(d->FileName)).c_str());
    }
    SetMaskBits(MaskTeXFile, tex);
    return tex;
}

void MainFrameWindow::UMStatusForward(Message& msg)
{
    if (!FrameAlive)
        return;
    if (StatusBarHandle)
        SendMessage(StatusBarHandle, msg.Msg, msg.WParam, msg.LParam);
    // Reading or saving can give the document another file name, so the conditions that depend on
    // it are worked out again.
    if (msg.Msg == UM_SB_READING || msg.Msg == UM_SB_SAVING)
        UpdateCommandStates();
}

void MainFrameWindow::UMStatusModes(Message& msg)
{
    if (!FrameAlive)
        return;
    if (StatusBarHandle)
        SendMessage(StatusBarHandle, msg.Msg, msg.WParam, msg.LParam);
    // A wParam of 0 carries no status, so it reaches the status bar but leaves the mask alone.
    if (msg.WParam) {
        WORD status = msg.LParamLo();
        SetMaskBits(MaskModified, (status & StatusModified) && DocumentCount > 0);
        // Without the count test, a status of 0 with no document open would count as saved.
        SetMaskBits(MaskSaved, !(status & StatusNew) && DocumentCount > 0);
        SetTeXFileCondition();
    }
}

void MainFrameWindow::UMStatusClipboard(Message& msg)
{
    if (!FrameAlive || DocumentCount <= 0)
        return;
    // The high word reports the clipboard and the low word the selection; only the value 1 counts
    // as present.
    SetMaskBits(MaskClipboard, msg.LParamHi() == 1);
    SetMaskBits(MaskSelection, msg.LParamLo() == 1);
}

void MainFrameWindow::UMStatusUndo(Message& msg)
{
    if (!FrameAlive || DocumentCount <= 0)
        return;
    // The low word stands for undo and the high word for redo; the combined bit is on when either
    // is 1.
    SetMaskBits(MaskUndoOrRedo, msg.LParamLo() == 1 || msg.LParamHi() == 1);
    SetMaskBits(MaskUndo, msg.LParamLo() == 1);
    SetMaskBits(MaskRedo, msg.LParamHi() == 1);
}

void MainFrameWindow::UMUpdateCommands(Message&) { UpdateCommandStates(); }

void MainFrameWindow::UMDocumentClosed(Message&)
{
    if (!FrameAlive)
        return;
    // Lowered before UpdateCommandStates, which reads the count to decide whether document
    // commands stay enabled. It is kept from going below 0.
    --DocumentCount;
    if (DocumentCount <= 0)
        DocumentCount = 0;
    UpdateCommandStates();
    // Goes to the status bar directly and not through UMStatusModes, so the condition mask is not
    // changed by it.
    if (StatusBarHandle) {
        if (DocumentCount == 0)
            SendMessage(StatusBarHandle, UM_STATUS_MODES, 13131, 134134134);
        else
            SendMessage(StatusBarHandle, UM_STATUS_MODES, 0, 0);
    }
}
