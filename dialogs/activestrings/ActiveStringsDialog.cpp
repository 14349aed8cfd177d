/*
 * Edits a table of active strings in a modal dialog and keeps three things in step: the vector of
 * entries, the rows of the list box and the index of the entry on screen. The fields are only a
 * view: SaveCurrent carries them into the current entry, ShowCurrent fills them from it and sets
 * which controls are enabled. OK, Update, Insert, Paste, Copy and a move to another row save first
 * and stop if the name is empty; Delete skips the save. The caller's table is read in the
 * constructor and written only on OK.
 */
#include "dialogs/activestrings/ActiveStringsDialog.h"

#include "dialogs/tex/SetupDialog.h"
#include "winapi/controls/ControlStyles.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/user/Focus.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"

#include <memory>
#include <string>
#include <vector>

namespace {
constexpr int ListId = 101, PatternId = 102, ActionId = 103, DoubleClickActionId = 104, FileTypesId = 105;
constexpr int OnTypingId = 106, OnDoubleClickId = 107, UseFileTypesId = 108;
constexpr int UpdateId = 109, InsertId = 110, DeleteId = 111, CopyId = 112, PasteId = 113;
constexpr std::size_t FieldLength = 255;

class ActiveStringsDialog : public SetupDialog {
public:
    ActiveStringsDialog(Window* parent, ActiveStringTable& table) : SetupDialog(parent, ActiveStringsDialogId, 45), table_(table)
    {
        for (const std::unique_ptr<ActiveString>& e : table.Entries) {
            // Null slots are passed over, so that an index into entries_ can serve as the list box
            // row as well.
            if (!e || entries_.size() >= MaxActiveStrings)
                continue;
            std::unique_ptr<ActiveString> copy;
            CopyActiveString(e.get(), copy);
            entries_.push_back(std::move(copy));
        }
    }

    void SetupWindow() override
    {
        SetupDialog::SetupWindow();
        for (int id : {PatternId, ActionId, DoubleClickActionId, FileTypesId})
            LimitEdit(id, FieldLength);
        // Row n has to stand for entries_[n], since current_ is used for both. This needs a list
        // box without LBS_SORT, because LB_ADDSTRING would put the lines of a sorted one
        // elsewhere.
        for (const std::unique_ptr<ActiveString>& e : entries_)
            SendDlgItemMessage(Handle, ListId, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(e->Pattern.c_str()));
        current_ = entries_.empty() ? -1 : 0;
        SendDlgItemMessage(Handle, ListId, LB_SETCURSEL, static_cast<WPARAM>(current_), 0);
        ShowCurrent();
    }

    static const HandlerTable& ClassHandlers()
    {
        static const HandlerTable table{
            SetupDialog::ClassHandlers(),
            {
                On(NotificationKey(ListId), &ActiveStringsDialog::ListNotified, "another entry chosen"),
                On(NotificationKey(UpdateId), &ActiveStringsDialog::CmUpdate, "Update"),
                On(NotificationKey(InsertId), &ActiveStringsDialog::CmInsert, "Insert"),
                On(NotificationKey(DeleteId), &ActiveStringsDialog::CmDelete, "Delete"),
                On(NotificationKey(CopyId), &ActiveStringsDialog::CmCopy, "Copy"),
                On(NotificationKey(PasteId), &ActiveStringsDialog::CmPaste, "Paste"),
            }};
        return table;
    }
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

protected:
    void Ok(Message&) override
    {
        // What the fields show reaches entries_ only through this save. A refused save keeps the
        // dialog open and the table untouched.
        if (!SaveCurrent())
            return;
        table_.Entries = std::move(entries_);
        PrepareActiveStrings(table_);
        CloseWindow(IDOK);
    }

    void ListNotified(Message& msg)
    {
        if (msg.LParamHi() != LBN_SELCHANGE)
            return;
        int chosen = static_cast<int>(SendDlgItemMessage(Handle, ListId, LB_GETCURSEL, 0, 0));
        // A save is needed only when one entry is left for another. Choosing the current row again
        // skips it, and ShowCurrent then refills the fields from the entry.
        if (current_ < 0 || chosen == current_ || SaveCurrent()) {
            current_ = chosen;
            ShowCurrent();
        }
        // After a refused save this puts the highlight back: with row 1 unnamed, a click on row 4
        // ends on row 1. LB_SETCURSEL sends no LBN_SELCHANGE, so the handler is not entered again.
        SendDlgItemMessage(Handle, ListId, LB_SETCURSEL, static_cast<WPARAM>(current_), 0);
    }

    void CmUpdate(Message&)
    {
        if (SaveCurrent())
            ShowCurrent();
    }

    // The new entry starts with an empty name, so SaveCurrent refuses to leave it until it gets
    // one; Delete can still remove it.
    void CmInsert(Message&)
    {
        if (entries_.size() < MaxActiveStrings && SaveCurrent())
            InsertAfterCurrent(std::make_unique<ActiveString>());
    }

    void CmPaste(Message&)
    {
        if (!clipboard_ || entries_.size() >= MaxActiveStrings || !SaveCurrent())
            return;
        // A copy goes into the list and clipboard_ keeps its own entry, so the same one can be
        // pasted repeatedly.
        std::unique_ptr<ActiveString> copy;
        CopyActiveString(clipboard_.get(), copy);
        InsertAfterCurrent(std::move(copy));
    }

    // Saves first so that the copy holds what the fields show. ShowCurrent then enables Paste, as
    // clipboard_ is now filled.
    void CmCopy(Message&)
    {
        if (current_ >= 0 && SaveCurrent()) {
            CopyActiveString(entries_[static_cast<std::size_t>(current_)].get(), clipboard_);
            ShowCurrent();
        }
    }

    void CmDelete(Message&)
    {
        if (current_ < 0)
            return;
        entries_.erase(entries_.begin() + current_);
        SendDlgItemMessage(Handle, ListId, LB_DELETESTRING, static_cast<WPARAM>(current_), 0);
        // The index now names the entry that followed; past the end it steps back. With three
        // entries and current_ 2, the size becomes 2 and current_ 1. Deleting the only entry gives
        // 0 - 1 = -1, no selection.
        if (current_ >= static_cast<int>(entries_.size()))
            current_ = static_cast<int>(entries_.size()) - 1;
        SendDlgItemMessage(Handle, ListId, LB_SETCURSEL, static_cast<WPARAM>(current_), 0);
        ShowCurrent();
    }

private:
    // Callers must have saved the fields and checked the limit, since ShowCurrent overwrites the
    // fields at the end. With nothing selected, -1 + 1 puts the entry in row 0.
    void InsertAfterCurrent(std::unique_ptr<ActiveString> entry)
    {
        current_ += 1;
        // Taken before the move below leaves entry null.
        std::string line = entry->Pattern;
        entries_.insert(entries_.begin() + current_, std::move(entry));
        SendDlgItemMessage(Handle, ListId, LB_INSERTSTRING, static_cast<WPARAM>(current_), reinterpret_cast<LPARAM>(line.c_str()));
        SendDlgItemMessage(Handle, ListId, LB_SETCURSEL, static_cast<WPARAM>(current_), 0);
        ShowCurrent();
    }

    void ShowCurrent()
    {
        const ActiveString none;
        const ActiveString* e = current_ >= 0 && entries_[static_cast<std::size_t>(current_)]
                                    ? entries_[static_cast<std::size_t>(current_)].get()
                                    : &none;
        SetChecked(OnTypingId, e->OnTyping != 0);
        SetChecked(OnDoubleClickId, e->OnDoubleClick != 0);
        SetChecked(UseFileTypesId, e->UseFileTypes != 0);
        SetItemText(PatternId, e->Pattern);
        SetItemText(ActionId, e->Action);
        SetItemText(DoubleClickActionId, e->DoubleClickAction);
        SetItemText(FileTypesId, e->FileTypes);
        bool any = current_ >= 0;
        EnableItem(ListId, !entries_.empty());
        for (int id : {OnTypingId, OnDoubleClickId, UseFileTypesId, PatternId, ActionId, DoubleClickActionId, FileTypesId,
                       UpdateId, DeleteId, CopyId})
            EnableItem(id, any);
        EnableItem(InsertId, entries_.size() < MaxActiveStrings);
        EnableItem(PasteId, clipboard_ && entries_.size() < MaxActiveStrings);
    }

    // Carries the fields into the current entry and its row. False means the name was empty; that
    // test comes before the first write, so list and entry are then unchanged.
    bool SaveCurrent()
    {
        // Nothing to save counts as success, so that Insert, Paste and OK work on an empty list.
        if (current_ < 0)
            return true;
        std::string pattern = ItemText(PatternId).substr(0, 286);
        if (pattern.empty()) {
            SetFocus(GetDlgItem(Handle, PatternId));
            Refuse("List Entry must have a Name!");
            return false;
        }
        WPARAM at = static_cast<WPARAM>(current_);
        // A list box has no message for changing a row's text, so the row is deleted and inserted
        // again at the same index. The deletion loses the selection, which is then set anew.
        SendDlgItemMessage(Handle, ListId, LB_DELETESTRING, at, 0);
        SendDlgItemMessage(Handle, ListId, LB_INSERTSTRING, at, reinterpret_cast<LPARAM>(pattern.c_str()));
        SendDlgItemMessage(Handle, ListId, LB_SETCURSEL, at, 0);
        std::unique_ptr<ActiveString>& e = entries_[static_cast<std::size_t>(current_)];
        if (!e)
            e = std::make_unique<ActiveString>();
        e->Pattern = pattern;
        e->Action = ItemText(ActionId);
        e->DoubleClickAction = ItemText(DoubleClickActionId);
        e->FileTypes = ItemText(FileTypesId);
        e->OnTyping = Checked(OnTypingId) ? 1 : 0;
        e->OnDoubleClick = Checked(OnDoubleClickId) ? 1 : 0;
        e->UseFileTypes = Checked(UseFileTypesId) ? 1 : 0;
        return true;
    }

    ActiveStringTable& table_;
    std::vector<std::unique_ptr<ActiveString>> entries_;
    // Lives only as long as the dialog and is separate from the Windows clipboard.
    std::unique_ptr<ActiveString> clipboard_;
    // Index into entries_ and list box row at once; -1 means no entry, and LB_SETCURSEL with -1
    // clears the highlight.
    int current_ = -1;
};
}  // namespace

bool RunActiveStringsDialog(HWND owner, ActiveStringTable& table)
{
    ActiveStringsDialog dialog(Window::FromHandle(owner), table);
    return dialog.Execute() == IDOK;
}
