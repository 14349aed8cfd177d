/*
 * Edits the menu bar entries or the popup menus in a working model that the constructors fill from
 * the live one. The shared base runs the list, the name field and the buttons, and calls the
 * derived class for whatever depends on the kind of slot. List row and slot number are the same
 * throughout, so each change to the slots is matched by one to the list box. Fields reach the
 * working model through StoreEntry, which refuses an empty name and so blocks leaving the entry.
 * CanClose stores the last entry and then writes all slots to the live model.
 */
#include "dialogs/menus/MenuBarDialogs.h"

#include "core/services/MessageBoxes.h"
#include "core/startup/HelpTopics.h"
#include "dialogs/menus/MenuSetupDialog.h"
#include "dialogs/menus/ShortcutKeyEdit.h"
#include "winapi/controls/ControlStyles.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/menu/Menu.h"
#include "winapi/user/Focus.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Window.h"
#include "winapi/user/WindowScreen.h"

#include <utility>

namespace {
constexpr int ListId = 111, UpdateId = 112, DeleteId = 113, CopyId = 114, PasteId = 115, InsertId = 116, EditId = 117,
              NameId = 118, HelpId = 998, KeyId = 201;
constexpr int TextLimit = 287;
// A new popup starts with these three boxes ticked; it gets StoredPopupFlags only when StoreFields
// runs for it.
constexpr WORD NewPopupFlags = PopupEnabled | PopupVisible | PopupTitle;
constexpr WORD StoredPopupFlags = PopupInUse | PopupRecord;

struct PopupBox {
    int Id;
    WORD Bit;
    bool Area;  // a mouse-area bit, else an attribute flag
};
// StoreFields and ShowFields both walk this table, so a box and its bit are paired here alone. The
// Area column picks the word the bit goes to, MouseAreas or Flags.
constexpr PopupBox PopupBoxes[] = {
    {202, PopupEnabled, false}, {203, PopupVisible, false}, {204, PopupTitle, false},
    {205, AreaClient, true},    {206, AreaFrame, true},     {207, AreaEdit, true},
    {208, AreaSelected, true},  {209, AreaNotSelected, true},
};

void Enable(HWND dialog, int id, bool on) { EnableWindow(GetDlgItem(dialog, id), on ? TRUE : FALSE); }

PopupMenuDef NewPopup()
{
    // Shortcut -1 means no key, the same value EditEntry gives an item that loses its key.
    PopupMenuDef popup;
    popup.Flags = NewPopupFlags;
    popup.Shortcut = -1;
    return popup;
}
}  // namespace

void CopyMenuBarEntry(const MenuBarEntry& source, MenuBarEntry& destination)
{
    if (&source != &destination)
        destination = source;
}

void CopyPopupDef(const PopupMenuDef& source, PopupMenuDef& destination)
{
    // Without this test a copy onto itself would destroy the popup's own menu and clear its
    // handle.
    if (&source == &destination)
        return;
    // The assignment below overwrites the handle, so the old menu has to be destroyed first. The
    // copy's handle is then zeroed, which leaves the source as the menu's one owner.
    if (destination.MenuHandle)
        DestroyMenu(destination.MenuHandle);
    destination = source;
    destination.MenuHandle = 0;
}

bool RunMenuBarDialog(HWND parent, MenuModel& model)
{
    MenuBarDialog dialog(parent ? Window::FromHandle(parent) : nullptr, model);
    return dialog.Execute() == IDOK;
}

bool RunPopupMenusDialog(HWND parent, MenuModel& model)
{
    PopupMenusDialog dialog(parent ? Window::FromHandle(parent) : nullptr, model);
    return dialog.Execute() == IDOK;
}

// --- Shared ---

MenuListDialog::MenuListDialog(Window* parent, int resource, MenuModel& live)
    : Dialog(parent, resource), live_(live), working_(NewMenuModel())
{
    // No slots are filled here: last_ stays -1 until the derived constructor has copied its half
    // of the model and counted it.
    list_ = MakeChild<ListBoxControl>(ListId);
    name_ = MakeChild<EditControl>(NameId, TextLimit);
}

void MenuListDialog::WMInitDialogShowing(Message& msg)
{
    WMInitDialog(msg);
    // The entry shown has put the focus where it belongs.
    msg.Result = FALSE;
}

void MenuListDialog::SetupWindow()
{
    Dialog::SetupWindow();
    list_->ClearList();
    // Rows are added in slot order from 0, which makes the row index usable as the slot index
    // everywhere else.
    for (int slot = 0; slot <= last_; ++slot)
        list_->AddString(NameOf(slot));
    current_ = 0;
    list_->SetSelIndex(0);
    ShowEntry();
}

bool MenuListDialog::StoreEntry()
{
    // With an empty list there is nothing to check, and true lets the caller go on, for instance
    // to insert the first entry.
    if (!HasEntry())
        return true;
    std::string name = name_->GetText();
    // Refused before anything is written: the slot keeps its old name and fields, and the focus
    // returns to the field to be filled in.
    if (name.empty()) {
        RunMessageBox(Handle, NameMissingText(), CaptionPlain, MB_OK | MB_ICONEXCLAMATION);
        SetFocus(name_->Handle);
        return false;
    }
    std::string& stored = NameOf(current_);
    // A list box can't change the text of a row, so the row is deleted and inserted again at the
    // same index. That drops the selection, which is therefore set anew. An unchanged name leaves
    // the list alone.
    if (stored != name) {
        stored = name;
        list_->DeleteString(current_);
        list_->InsertString(name, current_);
        list_->SetSelIndex(current_);
    }
    StoreFields(current_);
    return true;
}

void MenuListDialog::ShowEntry()
{
    bool entry = HasEntry();
    name_->SetText(entry ? NameOf(current_) : std::string());
    // Called even when the list is empty; ShowFields then has to clear its controls. current_ is 0
    // in that case, still a valid slot to refer to.
    ShowFields(current_);
    Enable(Handle, UpdateId, entry);
    Enable(Handle, EditId, entry);
    Enable(Handle, DeleteId, entry && CanDelete());
    Enable(Handle, CopyId, entry && CanCopy());
    Enable(Handle, InsertId, CanInsert());
    // Pasting needs both a free slot and an earlier Copy in this dialog, since the clipboard is a
    // member and not the Windows one.
    Enable(Handle, PasteId, CanInsert() && clipboardFull_);
    // A freshly inserted entry has no name yet, so typing should go straight into the name field.
    SetFocus(entry && !NameOf(current_).empty() ? list_->Handle : name_->Handle);
}

bool MenuListDialog::CanClose()
{
    // The live model is first touched by CopyBack, so a refused name keeps the dialog open with
    // that model unchanged.
    if (!StoreEntry())
        return false;
    CopyBack();
    return true;
}

void MenuListDialog::WMCommand(Message& msg)
{
    // While the key field has the focus, commands are dropped, so that Enter or Esc, which the
    // dialog manager turns into IDOK or IDCANCEL, can't close the dialog. A mouse click on a
    // button moves the focus first, so its command still gets through.
    ShortcutKeyEdit* key = KeyEdit();
    if (key && key->Handle && GetFocus() == key->Handle)
        return;
    WMCommandFromControls(msg);
}

void MenuListDialog::WMSysCommand(Message& msg)
{
    // The same rule for system commands, such as the one Windows makes of Alt+F4 or Alt+Space.
    ShortcutKeyEdit* key = KeyEdit();
    if (key && key->Handle && GetFocus() == key->Handle)
        return;
    DefaultProcessing(msg);
}

void MenuListDialog::ListNotified(Message& msg)
{
    // The first click of the pair has already sent LBN_SELCHANGE, so the change of entry is dealt
    // with before this arrives.
    if (msg.LParamHi() == LBN_DBLCLK) {
        CmEdit(msg);
        return;
    }
    if (msg.LParamHi() != LBN_SELCHANGE)
        return;
    int row = list_->GetSelIndex();
    if (row < 0 || row == current_)
        return;
    // current_ still names the entry being left, and the fields on screen belong to it. If it
    // can't be stored, the highlight goes back to it.
    if (!StoreEntry()) {
        list_->SetSelIndex(current_);
        return;
    }
    // The store may have refreshed the row it left, selecting it again.
    list_->SetSelIndex(row);
    current_ = row;
    ShowEntry();
}

void MenuListDialog::CmUpdate(Message&)
{
    if (HasEntry() && StoreEntry())
        ShowEntry();
}

// No store first: the entry goes as it is.
void MenuListDialog::CmDelete(Message&)
{
    if (!HasEntry() || !CanDelete())
        return;
    // MoveUp reads last_ to find the slot to clear, so last_ is lowered only afterwards. Deleting
    // slot 4 when last_ is 4 leaves last_ at 3, and current_ follows to 3.
    MoveUp(current_);
    list_->DeleteString(current_);
    --last_;
    if (current_ > last_)
        current_ = last_ < 0 ? 0 : last_;
    list_->SetSelIndex(HasEntry() ? current_ : -1);
    ShowEntry();
}

void MenuListDialog::CmCopy(Message&)
{
    // Stored first, so that the copy has what the fields show and not the values from before the
    // edit.
    if (!HasEntry() || !CanCopy() || !StoreEntry())
        return;
    CopyToClipboard(current_);
    clipboardFull_ = true;
    ShowEntry();
}

void MenuListDialog::InsertEntry(bool paste)
{
    if (!CanInsert() || (paste && !clipboardFull_) || !StoreEntry())
        return;
    // The new entry goes after the current one, or into slot 0 of an empty list. With current_ 1
    // and last_ 3 it lands in slot 2, the old slots 2 and 3 become 3 and 4, and last_ becomes 4.
    int at = last_ < 0 ? 0 : current_ + 1;
    // Must run before last_ is raised, because MoveDown takes last_ as the last slot still in use.
    MoveDown(at);
    ++last_;
    if (paste)
        PasteInto(at);
    else
        MakeNew(at);
    list_->InsertString(NameOf(at), at);
    current_ = at;
    list_->SetSelIndex(current_);
    ShowEntry();
}

void MenuListDialog::CmPaste(Message&) { InsertEntry(true); }
void MenuListDialog::CmInsert(Message&) { InsertEntry(false); }

void MenuListDialog::CmEdit(Message&)
{
    // Storing first gives the item editor the name just typed, and keeps an unnamed entry from
    // being opened.
    if (!HasEntry() || !StoreEntry())
        return;
    EditEntry(current_);
    ShowEntry();
}

void MenuListDialog::CmHelp(Message&) { ShowHelpTopic(Handle, HelpTopic()); }

// The handlers are protected members of the base, and a derived class may take their addresses
// only through its own name; hence the class is a parameter.
#define MENU_LIST_HANDLERS(Class)                                                                              \
    On(WM_INITDIALOG, &Class::WMInitDialogShowing, "fill the list and show the first entry"),                 \
        On(WM_COMMAND, &Class::WMCommand, "nothing while a key is captured"),                                 \
        On(WM_SYSCOMMAND, &Class::WMSysCommand, "nothing while a key is captured"),                           \
        On(NotificationKey(ListId), &Class::ListNotified, "another entry; a double click edits"),             \
        On(NotificationKey(UpdateId), &Class::CmUpdate, "store the entry"),                                   \
        On(NotificationKey(DeleteId), &Class::CmDelete, "delete the entry"),                                  \
        On(NotificationKey(CopyId), &Class::CmCopy, "copy the entry"),                                        \
        On(NotificationKey(PasteId), &Class::CmPaste, "paste after the entry"),                               \
        On(NotificationKey(InsertId), &Class::CmInsert, "insert a new entry"),                                \
        On(NotificationKey(EditId), &Class::CmEdit, "edit the entry's items"),                                \
        On(NotificationKey(HelpId), &Class::CmHelp, "help")

// --- The menu bar ---

MenuBarDialog::MenuBarDialog(Window* parent, MenuModel& live) : MenuListDialog(parent, MenuBarResource, live)
{
    for (int slot = 0; slot < MenuEntryLimit; ++slot)
        CopyMenuBarEntry(live.Entries[static_cast<std::size_t>(slot)], Slot(slot));
    // The indexes are computed from the copied slots, so this has to follow the loop.
    UpdateLastIndexes(*working_);
    last_ = working_->LastEntryIndex;
}

const HandlerTable& MenuBarDialog::ClassHandlers()
{
    static const HandlerTable table(Dialog::ClassHandlers(), {MENU_LIST_HANDLERS(MenuBarDialog)});
    return table;
}

std::string& MenuBarDialog::NameOf(int slot) { return Slot(slot).Caption; }
// The bits are added to those present, so the anchor and contents bits that CanDelete and
// CanInsert test survive a store.
void MenuBarDialog::StoreFields(int slot) { Slot(slot).Flags |= MenuEntryInUse | MenuEntryShown; }
void MenuBarDialog::ShowFields(int) {}

bool MenuBarDialog::CanDelete() const
{
    return !(working_->Entries[static_cast<std::size_t>(current_)].Flags & MenuEntryAnchorBits);
}
bool MenuBarDialog::CanCopy() const { return CanDelete(); }
bool MenuBarDialog::CanInsert() const
{
    // Nothing may be inserted behind an entry with this flag, so it keeps its place after the
    // others.
    bool help = HasEntry() && (working_->Entries[static_cast<std::size_t>(current_)].Flags & MenuEntryHoldsContents);
    // One slot must be free: the highest last_ allowed here is two below the limit, and the
    // insertion raises it to the final slot.
    return last_ <= MenuEntryLimit - 2 && !help;
}

void MenuBarDialog::MakeNew(int slot) { Slot(slot) = MenuBarEntry{}; }
void MenuBarDialog::CopyToClipboard(int slot) { CopyMenuBarEntry(Slot(slot), clipboard_); }
void MenuBarDialog::PasteInto(int slot) { CopyMenuBarEntry(clipboard_, Slot(slot)); }

void MenuBarDialog::MoveDown(int from)
{
    // Runs from the top down so that each slot is read before it is overwritten: from 1 with last_
    // 3 it moves 3 to 4, 2 to 3 and 1 to 2. The minimum keeps the target inside the array.
    for (int slot = std::min(last_ + 1, MenuEntryLimit - 1); slot > from; --slot)
        Slot(slot) = std::move(Slot(slot - 1));
    Slot(from) = MenuBarEntry{};
}

void MenuBarDialog::MoveUp(int from)
{
    for (int slot = from; slot < last_; ++slot)
        Slot(slot) = std::move(Slot(slot + 1));
    // The slot was moved from, or is the one deleted, so it is reset to leave no remains behind
    // last_.
    Slot(last_) = MenuBarEntry{};
}

// The entry edited keeps its keys and icons: every other entry's item loses them.
bool MenuBarDialog::EditEntry(int slot)
{
    MenuBarEntry& entry = Slot(slot);
    if (!RunMenuSetupDialog(Handle, entry.Caption, entry.Items, &entry, *working_, false))
        return false;
    // Reached only after the item editor was confirmed. The pass covers the menu bar entries of
    // the working model; the popups aren't changed.
    for (const MenuItemDef& kept : entry.Items) {
        for (MenuBarEntry& other : working_->Entries) {
            if (&other == &entry)
                continue;
            for (MenuItemDef& item : other.Items) {
                // Items without a real key are passed over, or every keyless item would match. The
                // icon test below does the same with negative numbers.
                if (IsShortcutKey(kept.Shortcut) && item.Shortcut == kept.Shortcut)
                    item.Shortcut = -1;
                if (kept.Icon >= 0 && item.Icon == kept.Icon)
                    item.Icon = -1;
            }
        }
    }
    return true;
}

void MenuBarDialog::CopyBack()
{
    ClearMenuItemIndex(live_);
    // All slots are copied, not just those up to last_, so that entries deleted here vanish from
    // the live model too.
    for (int slot = 0; slot < MenuEntryLimit; ++slot)
        CopyMenuBarEntry(Slot(slot), live_.Entries[static_cast<std::size_t>(slot)]);
}

// --- The popup menus ---

PopupMenusDialog::PopupMenusDialog(Window* parent, MenuModel& live) : MenuListDialog(parent, PopupMenusResource, live)
{
    for (int slot = 0; slot < PopupMenuLimit; ++slot)
        CopyPopupDef(live.Popups[static_cast<std::size_t>(slot)], Slot(slot));
    UpdateLastIndexes(*working_);
    last_ = working_->LastPopupIndex;
    key_ = MakeChild<ShortcutKeyEdit>(KeyId);
}

const HandlerTable& PopupMenusDialog::ClassHandlers()
{
    static const HandlerTable table(Dialog::ClassHandlers(), {MENU_LIST_HANDLERS(PopupMenusDialog)});
    return table;
}

void PopupMenusDialog::SetupWindow()
{
    // Set before the base fills the dialog, since its ShowEntry loads the first popup's key and
    // would otherwise be undone.
    key_->SetKey(0);
    MenuListDialog::SetupWindow();
}

std::string& PopupMenusDialog::NameOf(int slot) { return Slot(slot).Name; }

void PopupMenusDialog::StoreFields(int slot)
{
    PopupMenuDef& popup = Slot(slot);
    // Both words are built from nothing, so a bit with no box in PopupBoxes is lost unless
    // StoredPopupFlags has it.
    WORD flags = StoredPopupFlags, areas = 0;
    for (const PopupBox& box : PopupBoxes)
        if (IsDlgButtonChecked(Handle, box.Id))
            (box.Area ? areas : flags) |= box.Bit;
    popup.Flags = flags;
    popup.MouseAreas = areas;
    popup.Shortcut = key_->GetKey();
}

void PopupMenusDialog::ShowFields(int slot)
{
    const PopupMenuDef& popup = Slot(slot);
    bool entry = HasEntry();
    for (const PopupBox& box : PopupBoxes) {
        WORD bits = box.Area ? popup.MouseAreas : popup.Flags;
        CheckDlgButton(Handle, box.Id, entry && (bits & box.Bit) ? 1 : 0);
    }
    key_->SetKey(entry ? popup.Shortcut : 0);
}

// The first popup can't be deleted, though it can be copied and edited.
bool PopupMenusDialog::CanDelete() const { return current_ > 0; }
bool PopupMenusDialog::CanCopy() const { return true; }
bool PopupMenusDialog::CanInsert() const { return last_ < PopupMenuLimit - 1; }

void PopupMenusDialog::MakeNew(int slot) { Slot(slot) = NewPopup(); }
void PopupMenusDialog::CopyToClipboard(int slot) { CopyPopupDef(Slot(slot), clipboard_); }
void PopupMenusDialog::PasteInto(int slot) { CopyPopupDef(clipboard_, Slot(slot)); }

void PopupMenusDialog::MoveDown(int from)
{
    // Top down for the same reason as in the menu bar's version; the slots hold no menu handles,
    // as CopyPopupDef never passes one on.
    for (int slot = std::min(last_ + 1, PopupMenuLimit - 1); slot > from; --slot)
        Slot(slot) = std::move(Slot(slot - 1));
    Slot(from) = NewPopup();
}

void PopupMenusDialog::MoveUp(int from)
{
    for (int slot = from; slot < last_; ++slot)
        Slot(slot) = std::move(Slot(slot + 1));
    Slot(last_) = NewPopup();
}

bool PopupMenusDialog::EditEntry(int slot)
{
    PopupMenuDef& popup = Slot(slot);
    return RunMenuSetupDialog(Handle, popup.Name, popup.Items, nullptr, *working_, true);
}

void PopupMenusDialog::CopyBack()
{
    ClearMenuItemIndex(live_);
    // Each copy destroys the live popup's menu and leaves its handle 0, so the menus have to be
    // built again before use.
    for (int slot = 0; slot < PopupMenuLimit; ++slot)
        CopyPopupDef(Slot(slot), live_.Popups[static_cast<std::size_t>(slot)]);
}
