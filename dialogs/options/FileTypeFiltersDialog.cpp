/*
 * Keeps a working copy of the filters, DefaultName, DefaultTypes and Custom, in step with a list
 * box and four edits. current_ is the index of the custom filter shown in the edits, and row i of
 * the list stands for Custom[i]. Store moves the edits into the copy and ShowCurrent moves the
 * current filter back out, so commands that leave a filter store it first and show the new one
 * afterwards; deleting skips the store. RunFileTypeFiltersDialog rewrites the caller's set from
 * the copy after OK.
 */
#include "dialogs/options/FileTypeFiltersDialog.h"

#include "winapi/controls/ControlStyles.h"
#include "winapi/user/Focus.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Window.h"

#include <algorithm>

namespace {
constexpr int UpdateId = 110, InsertId = 111, DeleteId = 112, CopyId = 113, PasteId = 114;
constexpr int DefaultNameId = 115, DefaultTypesId = 116, CustomNameId = 117, CustomTypesId = 118, ListId = 119;
constexpr int FilterTextLimit = 107;  // 106 characters
constexpr char EnterFilterText[] = "Enter Filter Name and Filter File Types!";

void Enable(HWND dialog, int id, bool on) { EnableWindow(GetDlgItem(dialog, id), on ? TRUE : FALSE); }
}  // namespace

FileTypeFiltersDialog::FileTypeFiltersDialog(Window* parent, const FileTypeFilterSet& set)
    : OptionDialog(parent, FileTypeFiltersDialogId, 32), DefaultName(set.DefaultName), DefaultTypes(set.DefaultTypes)
{
    // The first empty name ends the custom filters, so the set must hold them without gaps.
    for (int i = 0; i < CustomFilterCount && !set.CustomNames[static_cast<std::size_t>(i)].empty(); ++i)
        Custom.push_back({set.CustomNames[static_cast<std::size_t>(i)], set.CustomTypes[static_cast<std::size_t>(i)]});
    defaultName_ = MakeChild<EditControl>(DefaultNameId, FilterTextLimit);
    defaultTypes_ = MakeChild<EditControl>(DefaultTypesId, FilterTextLimit);
    customName_ = MakeChild<EditControl>(CustomNameId, FilterTextLimit);
    customTypes_ = MakeChild<EditControl>(CustomTypesId, FilterTextLimit);
    list_ = MakeChild<ListBoxControl>(ListId);
}

const HandlerTable& FileTypeFiltersDialog::ClassHandlers()
{
    static const HandlerTable table{
        OptionDialog::ClassHandlers(),
        {
            On(NotificationKey(UpdateId), &FileTypeFiltersDialog::CmUpdate, "store and show the filter again"),
            On(NotificationKey(InsertId), &FileTypeFiltersDialog::CmInsert, "an empty filter after the current one"),
            On(NotificationKey(DeleteId), &FileTypeFiltersDialog::CmDelete, "remove the current filter"),
            On(NotificationKey(CopyId), &FileTypeFiltersDialog::CmCopy, "the current filter to the clipboard"),
            On(NotificationKey(PasteId), &FileTypeFiltersDialog::CmPaste, "the clipboard after the current filter"),
            On(NotificationKey(ListId), &FileTypeFiltersDialog::ListNotified, "another filter chosen"),
        }};
    return table;
}

void FileTypeFiltersDialog::SetupWindow()
{
    OptionDialog::SetupWindow();
    for (const Filter& f : Custom)
        list_->AddString(f.Name);
    // With no custom filters the upper bound would be -1, so it is raised to 0; current_ is then 0
    // with nothing behind it, which Store and ShowCurrent detect by comparing it with the size.
    current_ = std::clamp(current_, 0, std::max(0, static_cast<int>(Custom.size()) - 1));
    list_->SetSelIndex(current_);
    defaultName_->SetText(DefaultName);
    defaultTypes_->SetText(DefaultTypes);
    ShowCurrent();
}

bool FileTypeFiltersDialog::Store()
{
    std::string name = defaultName_->GetText(), types = defaultTypes_->GetText();
    bool custom = current_ < static_cast<int>(Custom.size());
    std::string customName = custom ? customName_->GetText() : std::string();
    std::string customTypes = custom ? customTypes_->GetText() : std::string();
    // All texts are checked before any is taken, so a refusal leaves the copy as it was. A newly
    // inserted filter is empty, so until both its texts are filled in, choosing another row,
    // Update, Insert, Copy and OK are all refused.
    if (name.empty() || types.empty() || (custom && (customName.empty() || customTypes.empty()))) {
        Refuse(EnterFilterText);
        return false;
    }
    DefaultName = name;
    DefaultTypes = types;
    if (custom) {
        Custom[static_cast<std::size_t>(current_)] = {customName, customTypes};
        // A list box cannot change the text of a row, so a renamed filter's row is deleted and
        // inserted again at the same index. That loses the selection, which is set again below.
        if (list_->GetString(current_) != customName) {
            list_->DeleteString(current_);
            list_->InsertString(customName, current_);
        }
        list_->SetSelIndex(current_);
    }
    return true;
}

void FileTypeFiltersDialog::ShowCurrent()
{
    // Goes first because it may move current_ back into range before the filter is read.
    UpdateEnabling();
    bool custom = current_ < static_cast<int>(Custom.size());
    customName_->SetText(custom ? Custom[static_cast<std::size_t>(current_)].Name : std::string());
    customTypes_->SetText(custom ? Custom[static_cast<std::size_t>(current_)].Types : std::string());
}

void FileTypeFiltersDialog::UpdateEnabling()
{
    int count = static_cast<int>(Custom.size());
    // After the last of three filters is deleted, current_ is 2 with a count of 2 and becomes 1.
    // Deleting an earlier one leaves current_ in place, now on the filter that followed.
    if (current_ >= count)
        current_ = std::max(0, count - 1);
    bool any = count > 0, full = count >= CustomFilterCount;
    Enable(Handle, CustomNameId, any);
    Enable(Handle, CustomTypesId, any);
    Enable(Handle, ListId, any);
    Enable(Handle, UpdateId, any);
    Enable(Handle, DeleteId, any);
    Enable(Handle, CopyId, any);
    Enable(Handle, InsertId, !full);
    Enable(Handle, PasteId, !full && clipboardFull_);
    // A button that was just disabled under the focus (Insert at the tenth filter, Delete of
    // the last one) hands the focus on, so the keyboard keeps working.
    HWND focus = GetFocus();
    // With no focus window at all, the focus counts as lost only if this dialog is the active
    // window, so it is not pulled away from another one.
    bool lost = focus ? IsChild(Handle, focus) && !IsWindowEnabled(focus) : GetActiveWindow() == Handle;
    // The custom edits are disabled when no custom filter is left, so the focus then goes to the
    // default name.
    if (lost)
        SetFocus(GetDlgItem(Handle, any ? CustomNameId : DefaultNameId));
}

void FileTypeFiltersDialog::ListNotified(Message& msg)
{
    if (msg.LParamHi() != LBN_SELCHANGE)
        return;
    // Read before Store, which puts the selection back on current_. Store must also run while
    // current_ is still the old index, as that is the filter the edits belong to.
    int chosen = list_->GetSelIndex();
    if (chosen >= 0 && chosen != current_ && chosen < static_cast<int>(Custom.size()) && Store()) {
        current_ = chosen;
        ShowCurrent();
    }
    // Selects the new row after a successful change, or returns to the old one when Store refused.
    list_->SetSelIndex(current_);
}

void FileTypeFiltersDialog::CmUpdate(Message&)
{
    if (Store())
        ShowCurrent();
}

void FileTypeFiltersDialog::InsertFilter(const Filter& filter)
{
    // Store comes first because ShowCurrent below overwrites the custom edits.
    if (!Store() || static_cast<int>(Custom.size()) >= CustomFilterCount) {
        MessageBeep(0);
        return;
    }
    // In an empty list current_ is 0, and current_ + 1 would lie past the end.
    int at = Custom.empty() ? 0 : current_ + 1;
    Custom.insert(Custom.begin() + at, filter);
    list_->InsertString(filter.Name, at);
    current_ = at;
    list_->SetSelIndex(current_);
    ShowCurrent();
}

void FileTypeFiltersDialog::CmInsert(Message&) { InsertFilter({}); }

void FileTypeFiltersDialog::CmPaste(Message&)
{
    if (!clipboardFull_) {
        MessageBeep(0);
        return;
    }
    InsertFilter(clipboard_);
}

void FileTypeFiltersDialog::CmCopy(Message&)
{
    // Storing first makes the copy hold what the edits show, not the last stored texts.
    if (Custom.empty() || !Store())
        return;
    clipboard_ = Custom[static_cast<std::size_t>(current_)];
    clipboardFull_ = true;
    UpdateEnabling();
}

void FileTypeFiltersDialog::CmDelete(Message&)
{
    if (Custom.empty())
        return;
    // No Store here, so a filter with empty texts can still be removed. The default filter's edits
    // are not touched and keep what was typed.
    Custom.erase(Custom.begin() + current_);
    list_->DeleteString(current_);
    UpdateEnabling();
    // Only now, since UpdateEnabling has just brought current_ back into range.
    list_->SetSelIndex(current_);
    ShowCurrent();
}

void FileTypeFiltersDialog::Ok(Message&)
{
    if (Store())
        CloseWindow(IDOK);
}

bool RunFileTypeFiltersDialog(HWND parent, FileTypeFilterSet& set)
{
    FileTypeFiltersDialog dialog(Window::FromHandle(parent), set);
    if (dialog.Execute() != IDOK)
        return false;
    // Starting from an empty set clears the slots after the last filter, so that the next dialog
    // finds the end of the list there.
    set = FileTypeFilterSet{};
    set.DefaultName = dialog.DefaultName;
    set.DefaultTypes = dialog.DefaultTypes;
    for (std::size_t i = 0; i < dialog.Custom.size() && i < CustomFilterCount; ++i) {
        set.CustomNames[i] = dialog.Custom[i].Name;
        set.CustomTypes[i] = dialog.Custom[i].Types;
    }
    // Comes last, as it works from the names and types just stored.
    BuildOpenFileFilter(set);
    return true;
}
