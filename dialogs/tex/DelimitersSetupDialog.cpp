/*
 * Edits a delimiter table through a list of pairs and one set of fields for the selected pair. The
 * constructor copies the pairs out of the table, and the handlers work on that copy. StoreCurrent
 * moves the fields into the current entry and ShowCurrent moves the entry back into the fields;
 * actions that leave an entry, except Delete, store it first and stop when it is refused. Only Ok
 * writes to the table, after every check has passed, by emptying and rebuilding it. List box rows
 * and entries_ must stay parallel, as one index serves both.
 */
#include "core/text/StringUtils.h"
#include "dialogs/tex/SetupDialog.h"
#include "dialogs/tex/TexSetupDialogs.h"
#include "winapi/controls/ControlStyles.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/user/Focus.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"

#include <string>
#include <vector>

namespace {
constexpr int DelayId = 115;
constexpr int ListId = 138;
constexpr int LeftId = 125, RightId = 126, FilesId = 130, LineLimitId = 127;
constexpr int UpdateId = 110, InsertId = 111, DeleteId = 112, CopyId = 113, PasteId = 114;

struct OptionBox {
    int Id;
    DWORD Bit;
};
// Each box stands for one bit of the table's Options; setup and Ok both walk this array, so a new
// option needs only a row here and a control in the template.
constexpr OptionBox OptionBoxes[] = {
    {128, AutoMatchLeftRight},     {129, AutoMatchToggled},           {116, ApplyLineLimits},
    {117, StrictLeftRightMatching}, {118, StrictControlPlainMatching}, {119, StrictDoubleSingleMatching},
    {120, TexIfFiDelimiters},      {121, TexLeftRightDelimiters},     {122, LaTeXEnvironmentDelimiters},
    {123, MatchEnvironmentNames},  {124, AutoInsertEndName},
};
struct FlagBox {
    int Id;
    WORD Bit;
};
constexpr FlagBox FlagBoxes[] = {
    {131, DelimiterEnabled}, {132, DelimiterPlain},        {133, DelimiterControl},       {134, DelimiterDouble},
    {135, DelimiterSingle},  {136, DelimiterIgnoreInMath}, {137, DelimiterCaseSensitive},
};

// One listed pair, in the same form whether it came from a character slot or from the table's pair
// list.
struct Entry {
    std::string Files;
    std::string Left;
    std::string Right;
    std::int32_t LineLimit = 0;
    WORD Flags = 0;

    // Such pairs occupy character slots, where a character has room for one pair only;
    // RefuseCollision therefore compares just these.
    bool SingleCharacters() const { return Left.size() == 1 && Right.size() == 1; }
};

std::string RowText(const Entry& e) { return e.Left + " " + e.Right; }

class DelimitersSetupDialog : public SetupDialog {
public:
    DelimitersSetupDialog(Window* parent, DelimiterTable& table)
        : SetupDialog(parent, DelimitersSetupDialogId, 20), table_(table)
    {
        // A pair is taken from its left or toggled slot only, so it is listed once although its
        // right character has a slot too. A '(' slot with partner ')' gives "(" and ")"; a '$'
        // slot with partner 0 gives "$" on both sides. The side flags are removed, since they
        // describe the slot and not the pair.
        for (int c = 1; c < 256; ++c) {
            const DelimiterCharEntry& slot = table.Entries[static_cast<std::size_t>(c)];
            if (!(slot.Flags & (DelimiterLeft | DelimiterToggled)))
                continue;
            entries_.push_back({slot.FileFilter, std::string(1, static_cast<char>(c)),
                                std::string(1, static_cast<char>(slot.Partner ? slot.Partner : c)), slot.LineLimit,
                                static_cast<WORD>(slot.Flags & ~DelimiterSideFlags)});
        }
        // The pairs the list has no room for stay in the table as they are.
        for (const DelimiterPair& p : table.Pairs) {
            if (entries_.size() < MaxListedDelimiters)
                entries_.push_back({p.FileFilter, p.Left, p.Right, p.LineLimit, p.Flags});
            else
                unlisted_.push_back(p);
        }
    }

    void SetupWindow() override
    {
        SetupDialog::SetupWindow();
        LimitEdit(DelayId, 4);
        LimitEdit(LeftId, 254);
        LimitEdit(RightId, 254);
        LimitEdit(FilesId, 254);
        LimitEdit(LineLimitId, 9);
        SetItemText(DelayId, std::to_string(table_.SlowModeDelay));
        for (const OptionBox& box : OptionBoxes)
            SetChecked(box.Id, (table_.Options & box.Bit) != 0);
        // Rows are added in the order of entries_, so that row i shows entry i.
        for (const Entry& e : entries_)
            SendDlgItemMessage(Handle, ListId, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(RowText(e).c_str()));
        // Nothing is selected at the start: the fields are empty and disabled until an entry is
        // chosen or inserted.
        current_ = -1;
        ShowCurrent();
    }

    static const HandlerTable& ClassHandlers()
    {
        static const HandlerTable table{
            SetupDialog::ClassHandlers(),
            {
                On(NotificationKey(ListId), &DelimitersSetupDialog::ListNotified, "another entry chosen"),
                On(NotificationKey(UpdateId), &DelimitersSetupDialog::CmUpdate, "Update"),
                On(NotificationKey(InsertId), &DelimitersSetupDialog::CmInsert, "Insert"),
                On(NotificationKey(DeleteId), &DelimitersSetupDialog::CmDelete, "Delete"),
                On(NotificationKey(CopyId), &DelimitersSetupDialog::CmCopy, "Copy"),
                On(NotificationKey(PasteId), &DelimitersSetupDialog::CmPaste, "Paste"),
            }};
        return table;
    }
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

protected:
    void Ok(Message&) override
    {
        // Everything that can refuse comes before the table is freed, so a refused Ok leaves the
        // table untouched and the dialog open.
        if (!StoreCurrent())
            return;
        LONG delay = 0;
        if (!ParseLongInRange(ItemText(DelayId).c_str(), 0, MaxSlowModeDelay, delay)) {
            Refuse("Enter Slow Mode Delay in the Specified Range  (0..9999  sec/1000)  or Cancel the Dialog!");
            return;
        }
        // A table read from a file may still hold pairs that share a character; none of
        // them may overwrite another when the table is rebuilt.
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (RefuseCollision(i)) {
                // The colliding entry is brought up for correction. Selecting without storing
                // loses nothing, because the fields were stored above.
                Select(static_cast<int>(i));
                return;
            }
        }
        // Starts from the present options so that bits without a check box survive.
        DWORD options = table_.Options;
        for (const OptionBox& box : OptionBoxes)
            options = Checked(box.Id) ? (options | box.Bit) : (options & ~box.Bit);
        // Moved out before the rebuild and appended after the listed pairs, which keeps them
        // behind those in the pair list.
        std::vector<DelimiterPair> unlisted = std::move(unlisted_);
        FreeDelimiterTable(table_);
        table_.SlowModeDelay = delay;
        table_.Options = options;
        for (const Entry& e : entries_)
            StoreDelimiterEntry(table_, e.Left, e.Right, e.Files, e.LineLimit, e.Flags);
        for (DelimiterPair& p : unlisted)
            table_.Pairs.push_back(std::move(p));
        // Must come last: the index has to cover the unlisted pairs as well.
        IndexDelimiterTable(table_);
        CloseWindow(IDOK);
    }

    void ListNotified(Message& msg)
    {
        if (msg.LParamHi() != LBN_SELCHANGE)
            return;
        // Read before StoreCurrent, which moves the selection back to the old row when it rewrites
        // a renamed one.
        int chosen = static_cast<int>(SendDlgItemMessage(Handle, ListId, LB_GETCURSEL, 0, 0));
        if (current_ < 0 || chosen == current_ || StoreCurrent()) {
            current_ = chosen;
            ShowCurrent();
        }
        // Needed in both outcomes: after a refusal it returns the highlight to the entry still
        // being edited, and after a store it restores the chosen row.
        SendDlgItemMessage(Handle, ListId, LB_SETCURSEL, static_cast<WPARAM>(current_), 0);
    }

    void CmUpdate(Message&)
    {
        if (StoreCurrent())
            ShowCurrent();
    }

    void CmInsert(Message&)
    {
        // The current fields are stored first, since the new entry replaces them on screen. The
        // blank entry cannot be left or confirmed until both delimiters are filled in, but Delete
        // removes it without a check.
        if (entries_.size() < MaxListedDelimiters && StoreCurrent())
            InsertAfterCurrent(Entry{});
    }

    void CmPaste(Message&)
    {
        // A pasted single-character pair still shares its characters with the entry it was copied
        // from, so it is refused on storing until one of the two is changed or deleted.
        if (clipboardFull_ && entries_.size() < MaxListedDelimiters && StoreCurrent())
            InsertAfterCurrent(clipboard_);
    }

    void CmCopy(Message&)
    {
        // Storing first makes the copy hold what the fields show, not the last stored state.
        if (current_ < 0 || !StoreCurrent())
            return;
        clipboard_ = entries_[static_cast<std::size_t>(current_)];
        clipboardFull_ = true;
        // The first copy is what makes Paste available.
        EnableControls();
    }

    void CmDelete(Message&)
    {
        // No StoreCurrent here, so an entry with invalid fields can still be deleted.
        if (current_ < 0)
            return;
        entries_.erase(entries_.begin() + current_);
        SendDlgItemMessage(Handle, ListId, LB_DELETESTRING, static_cast<WPARAM>(current_), 0);
        // The following entry takes the place of the deleted one; past the end the last is chosen.
        // Deleting index 2 of three selects 1, and deleting the only entry gives -1, which clears
        // the selection.
        if (current_ >= static_cast<int>(entries_.size()))
            current_ = static_cast<int>(entries_.size()) - 1;
        Select(current_);
    }

private:
    void Select(int index)
    {
        current_ = index;
        SendDlgItemMessage(Handle, ListId, LB_SETCURSEL, static_cast<WPARAM>(current_), 0);
        ShowCurrent();
    }

    // The entry passed in must not be an element of entries_: the insertion can move the elements,
    // and it is read again afterwards for the row text.
    void InsertAfterCurrent(const Entry& entry)
    {
        // With nothing selected this is 0, the top of the list.
        int at = current_ + 1;
        entries_.insert(entries_.begin() + at, entry);
        std::string row = entry.Left.empty() && entry.Right.empty() ? std::string(" ") : RowText(entry);
        SendDlgItemMessage(Handle, ListId, LB_INSERTSTRING, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(row.c_str()));
        Select(at);
    }

    void ShowCurrent()
    {
        // Stands in when nothing is selected, so the same code clears the fields and boxes.
        const Entry none;
        const Entry& e = current_ >= 0 ? entries_[static_cast<std::size_t>(current_)] : none;
        for (const FlagBox& box : FlagBoxes)
            SetChecked(box.Id, (e.Flags & box.Bit) != 0);
        SetItemText(LeftId, e.Left);
        SetItemText(RightId, e.Right);
        // Each entry shows its own filter, so that browsing copies none into another entry.
        SetItemText(FilesId, e.Files);
        SetItemText(LineLimitId, current_ >= 0 ? std::to_string(e.LineLimit) : std::string());
        EnableControls();
    }

    void EnableControls()
    {
        bool any = current_ >= 0;
        for (const FlagBox& box : FlagBoxes)
            EnableItem(box.Id, any);
        for (int id : {LeftId, RightId, FilesId, LineLimitId, UpdateId, DeleteId, CopyId})
            EnableItem(id, any);
        // Insert and Paste depend on the room in the list, not on a selection, so an empty list
        // can be filled.
        EnableItem(InsertId, entries_.size() < MaxListedDelimiters);
        EnableItem(PasteId, entries_.size() < MaxListedDelimiters && clipboardFull_);
    }

    // The single-character pair at index shares a character with another single-character
    // pair: refused with a message, since storing both would overwrite one with the other.
    bool RefuseCollision(std::size_t index, const std::string& left, const std::string& right)
    {
        // Pairs with a longer side take no character slot and cannot collide.
        if (left.size() != 1 || right.size() != 1)
            return false;
        for (std::size_t j = 0; j < entries_.size(); ++j) {
            const Entry& other = entries_[j];
            if (j == index || !other.SingleCharacters())
                continue;
            // Both characters are compared with both sides of the other pair: beside "( )" a pair
            // ") x" is refused because of the ")". Equal characters within one pair, such as "$
            // $", are allowed, as an entry is not compared with itself.
            for (char c : {left[0], right[0]}) {
                if (c == other.Left[0] || c == other.Right[0]) {
                    std::string text = "The Character \"" + std::string(1, c) + "\" Belongs to the Pair \"" + RowText(other)
                                       + "\" already!  A Character can be Part of One Single-Character Pair only.";
                    Refuse(text.c_str());
                    return true;
                }
            }
        }
        return false;
    }
    bool RefuseCollision(std::size_t index)
    {
        const Entry& e = entries_[index];
        return RefuseCollision(index, e.Left, e.Right);
    }

    // Checks the fields and moves them into the current entry. False means a message was shown and
    // the entry is unchanged, so the caller must not move on; without a selection there is nothing
    // to store and the result is true.
    bool StoreCurrent()
    {
        if (current_ < 0)
            return true;
        LONG limit = 0;
        if (!ParseLongInRange(ItemText(LineLimitId).c_str(), 0, MaxDelimiterLineLimit, limit)) {
            Refuse("Enter Line Limit in the Specified Range  (0..999999999)!");
            SetFocus(GetDlgItem(Handle, LineLimitId));
            return false;
        }
        std::string left = ItemText(LeftId), right = ItemText(RightId);
        if (left.empty() || right.empty()) {
            Refuse("Enter Left and Right Delimiters!");
            SetFocus(GetDlgItem(Handle, left.empty() ? LeftId : RightId));
            return false;
        }
        if (RefuseCollision(static_cast<std::size_t>(current_), left, right)) {
            SetFocus(GetDlgItem(Handle, LeftId));
            return false;
        }
        std::string files = ItemText(FilesId);
        // An empty filter is no refusal: the user is told, the field is filled with ".*" and
        // storing goes on.
        if (files.empty()) {
            Refuse("File-Type Filter set to \".*\"!");
            files = ".*";
            SetItemText(FilesId, files);
        }
        Entry& e = entries_[static_cast<std::size_t>(current_)];
        // Compared before the assignments below, which would make both sides equal.
        bool renamed = e.Left != left || e.Right != right;
        e.Left = left;
        e.Right = right;
        e.Files = files;
        e.LineLimit = limit;
        // Cleared so that an unchecked box takes its bit out.
        e.Flags = 0;
        for (const FlagBox& box : FlagBoxes)
            if (Checked(box.Id))
                e.Flags |= box.Bit;
        // A list box cannot change a row's text in place, so the row is deleted and inserted again
        // at the same index, then selected again because the deletion dropped the selection.
        // LB_SETCURSEL sends no LBN_SELCHANGE, so this does not re-enter ListNotified.
        if (renamed) {
            WPARAM at = static_cast<WPARAM>(current_);
            SendDlgItemMessage(Handle, ListId, LB_DELETESTRING, at, 0);
            SendDlgItemMessage(Handle, ListId, LB_INSERTSTRING, at, reinterpret_cast<LPARAM>(RowText(e).c_str()));
            SendDlgItemMessage(Handle, ListId, LB_SETCURSEL, at, 0);
        }
        return true;
    }

    // The caller's table, which must outlive the dialog.
    DelimiterTable& table_;
    std::vector<Entry> entries_;
    std::vector<DelimiterPair> unlisted_;
    // Private to this dialog object, so a copied entry is gone when the dialog ends.
    Entry clipboard_;
    bool clipboardFull_ = false;
    // Index into entries_ and the list box alike, or -1 for none; code that indexes with it has to
    // test for -1 first.
    int current_ = -1;
};
}  // namespace

// True only after Ok has rebuilt the table; on Cancel the edits vanish with the dialog's copy.
bool RunDelimitersSetupDialog(HWND parent, DelimiterTable& table)
{
    DelimitersSetupDialog dialog(Window::FromHandle(parent), table);
    return dialog.Execute() == IDOK;
}
