/*
 * Edits a private copy of the conversion tables, one table at a time, and hands the copy over only
 * when the user confirms. The controls show the table named by ChosenTable; switching tables first
 * stores the controls into the old table and then loads the new one. Within a table, the two
 * character lists work likewise: the entry being left is stored before the next is shown. OK
 * stores the visible table and rebuilds the pair index of every table. Cancelling leaves the
 * caller's record untouched.
 */
#include "dialogs/conversion/ConversionTablesDialog.h"

#include "dialogs/controls/CharComboBox.h"
#include "dialogs/tex/SetupDialog.h"
#include "winapi/controls/ControlStyles.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"

#include <algorithm>
#include <array>

namespace {
// The ids in each radio group are consecutive, so an id less the group's first id is the stored
// number: 113 - 111 = 2 is the Write table.
constexpr int FirstTableId = 111;  // 111..115: Custom, Read, Write, Keyboard, Screen
constexpr std::array<int, 7> SwitchIds = {116, 117, 118, 119, 120, 121, 122};
constexpr int CharStringSwitchId = 121, StringPairSwitchId = 122;
constexpr int MapSourceId = 123, MapTargetId = 124, StringSourceId = 125, StringEditId = 126, PairsEditId = 127;
constexpr int ResetCharsId = 128, EraseStringsId = 129, ApplyId = 130;
constexpr int StrictEolnId = 131, KeepEolnId = 132, TypedControlId = 133;
constexpr int FirstLineEndId = 134;  // 134..137: CR+LF, LF+CR, CR, LF
constexpr std::size_t CharStringLength = 255;
constexpr std::size_t PairsBoxSize = 6666;
constexpr std::size_t PairLineLength = 255;

// The order must match SwitchIds, as the two arrays are walked with one index; a swap in one alone
// would tie check boxes to the wrong fields.
std::array<Boolean16*, 7> Switches(ConversionTable& t)
{
    return {&t.AnsiToOemBefore, &t.OemToAnsiBefore, &t.AnsiToOemAfter, &t.OemToAnsiAfter,
            &t.CharMapOn,       &t.CharStringOn,    &t.StringPairsOn};
}

class ConversionTablesDialog : public SetupDialog {
public:
    ConversionTablesDialog(Window* parent, const ConversionTableSet& live)
        : SetupDialog(parent, ConversionTablesDialogId, 23), copy_(std::make_unique<ConversionTableSet>(live))
    {
        // The copy owns its own strings and pairs; its chains are made anew on OK.
        for (ConversionTable& t : copy_->Tables)
            for (auto& chain : t.PairIndex)
                chain.clear();
        mapSource_ = MakeChild<CharComboBox>(MapSourceId);
        mapTarget_ = MakeChild<CharComboBox>(MapTargetId);
        stringSource_ = MakeChild<CharComboBox>(StringSourceId);
    }

    // Leaves the dialog without a record, so it is called once, after the dialog has ended.
    std::unique_ptr<ConversionTableSet> TakeRecord() { return std::move(copy_); }

    void SetupWindow() override
    {
        SetupDialog::SetupWindow();
        // A stored number out of range falls back to the nearest table. ShowTable writes the
        // clamped number into the copy, so Table() indexes within bounds from then on.
        int table = std::clamp<int>(copy_->ChosenTable, 0, ConversionTableCount - 1);
        CheckRadioButton(Handle, FirstTableId, FirstTableId + ConversionTableCount - 1, FirstTableId + table);
        SetChecked(TypedControlId, copy_->TypedControlChars != 0);
        SetChecked(StrictEolnId, copy_->StrictEolnMatching != 0);
        SetChecked(KeepEolnId, copy_->KeepOriginalEoln != 0);
        int lineEnd = std::clamp<int>(copy_->DefaultLineEnd, 0, 3);
        CheckRadioButton(Handle, FirstLineEndId, FirstLineEndId + 3, FirstLineEndId + lineEnd);
        // DocumentOpen carries news both ways: on entry it tells whether Apply is possible, and on
        // return whether Apply was chosen. It is cleared once read, so plain OK returns 0.
        EnableItem(ApplyId, copy_->DocumentOpen != 0);
        copy_->DocumentOpen = 0;
        LimitEdit(StringEditId, CharStringLength);
        ShowTable(table);
    }

    static const HandlerTable& ClassHandlers()
    {
        static const HandlerTable table{
            SetupDialog::ClassHandlers(),
            {
                On(NotificationKey(FirstTableId), &ConversionTablesDialog::TableChosen, "Custom table"),
                On(NotificationKey(FirstTableId + 1), &ConversionTablesDialog::TableChosen, "Read table"),
                On(NotificationKey(FirstTableId + 2), &ConversionTablesDialog::TableChosen, "Write table"),
                On(NotificationKey(FirstTableId + 3), &ConversionTablesDialog::TableChosen, "Keyboard table"),
                On(NotificationKey(FirstTableId + 4), &ConversionTablesDialog::TableChosen, "Screen table"),
                On(NotificationKey(MapSourceId), &ConversionTablesDialog::MapSourceChosen, "character to map"),
                On(NotificationKey(StringSourceId), &ConversionTablesDialog::StringSourceChosen, "character to translate"),
                On(NotificationKey(FirstLineEndId), &ConversionTablesDialog::LineEndChosen, "CR+LF"),
                On(NotificationKey(FirstLineEndId + 1), &ConversionTablesDialog::LineEndChosen, "LF+CR"),
                On(NotificationKey(FirstLineEndId + 2), &ConversionTablesDialog::LineEndChosen, "CR"),
                On(NotificationKey(FirstLineEndId + 3), &ConversionTablesDialog::LineEndChosen, "LF"),
                On(NotificationKey(ResetCharsId), &ConversionTablesDialog::CmResetChars, "Reset Chars"),
                On(NotificationKey(EraseStringsId), &ConversionTablesDialog::CmEraseStrings, "Erase Strings"),
                On(NotificationKey(ApplyId), &ConversionTablesDialog::CmApply, "Apply"),
            }};
        return table;
    }
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

protected:
    void Ok(Message&) override
    {
        // The controls hold the visible table's latest edits; the other tables were stored when
        // the user left them.
        StoreTable();
        copy_->TypedControlChars = Checked(TypedControlId) ? 1 : 0;
        copy_->StrictEolnMatching = Checked(StrictEolnId) ? 1 : 0;
        copy_->KeepOriginalEoln = Checked(KeepEolnId) ? 1 : 0;
        // The constructor emptied these chains and the pairs may have changed, so they are built
        // after the last store.
        for (ConversionTable& t : copy_->Tables)
            IndexConversionTable(t);
        CloseWindow(IDOK);
    }

    void TableChosen(Message& msg)
    {
        if (msg.LParamHi() != BN_CLICKED)
            return;
        int table = static_cast<int>(msg.WParam) - FirstTableId;
        // A click on the table already shown does nothing, so the current character choices stay.
        if (table == copy_->ChosenTable)
            return;
        // StoreTable writes to the table in ChosenTable, which ShowTable changes, so it has to
        // come first.
        StoreTable();
        ShowTable(table);
    }

    void MapSourceChosen(Message& msg)
    {
        if (msg.LParamHi() != CBN_SELCHANGE)
            return;
        // Runs while mapChoice_ still names the old row; after the next line the old target would
        // be written to the new character.
        StoreMapEntry();
        mapChoice_ = mapSource_->GetSelIndex();
        if (mapChoice_ >= 0) {
            EnableItem(MapTargetId, true);
            // Row and code differ by one: row 64 is code 65, and if CharMap[65] is 66 the target
            // list shows row 65. A mapped value of 0 has no row and gives -1, no selection, which
            // StoreMapEntry later leaves unchanged.
            mapTarget_->SetSelIndex(static_cast<int>(Table().CharMap[static_cast<std::size_t>(mapChoice_ + 1)]) - 1);
        } else {
            mapTarget_->SetSelIndex(-1);
            EnableItem(MapTargetId, false);
        }
    }

    void StringSourceChosen(Message& msg)
    {
        if (msg.LParamHi() != CBN_SELCHANGE)
            return;
        // Stores the edited text under the old choice before that choice is replaced.
        StoreCharString();
        stringChoice_ = stringSource_->GetSelIndex();
        SetItemText(StringEditId, stringChoice_ >= 0 ? Table().CharStrings[static_cast<std::size_t>(stringChoice_ + 1)] : "");
        EnableItem(StringEditId, stringChoice_ >= 0);
        // Clears the mark after the text is set by code, so that only later typing counts as a
        // change.
        ClearModified(StringEditId);
    }

    void LineEndChosen(Message& msg)
    {
        if (msg.LParamHi() == BN_CLICKED)
            copy_->DefaultLineEnd = static_cast<std::int16_t>(static_cast<int>(msg.WParam) - FirstLineEndId);
    }

    void CmResetChars(Message&)
    {
        // Maps each character of the current table to itself, 0 included, although the lists offer
        // only 1..255. The other tables keep their maps.
        for (int c = 0; c < 256; ++c)
            Table().CharMap[static_cast<std::size_t>(c)] = static_cast<BYTE>(c);
        // Without this, the next StoreMapEntry could write the old choice back over the reset map.
        mapChoice_ = -1;
        mapSource_->SetSelIndex(-1);
        mapTarget_->SetSelIndex(-1);
        EnableItem(MapTargetId, false);
    }

    void CmEraseStrings(Message&)
    {
        // Swapping with a new empty string also gives up the old string's memory, which clear()
        // need not do.
        for (std::string& s : Table().CharStrings)
            std::string().swap(s);
        stringChoice_ = -1;
        stringSource_->SetSelIndex(-1);
        SetItemText(StringEditId, "");
        ClearModified(StringEditId);
        EnableItem(StringEditId, false);
    }

    // Confirms as OK does; the flag asks the caller to convert the active document's lines.
    void CmApply(Message& msg)
    {
        // Set before Ok, which closes the dialog with the copy as its result.
        copy_->DocumentOpen = 1;
        Ok(msg);
    }

private:
    ConversionTable& Table() { return copy_->Tables[static_cast<std::size_t>(copy_->ChosenTable)]; }

    void StoreMapEntry()
    {
        int target = mapTarget_->GetSelIndex();
        // Nothing is written unless both lists have a choice, so a character without a chosen
        // target keeps its old mapping.
        if (mapChoice_ >= 0 && target >= 0)
            Table().CharMap[static_cast<std::size_t>(mapChoice_ + 1)] = static_cast<BYTE>(target + 1);
    }

    void StoreCharString()
    {
        // An untouched string is not read back, so it keeps its stored form; an edited one is cut
        // to 255 characters.
        if (stringChoice_ >= 0 && ItemModified(StringEditId))
            Table().CharStrings[static_cast<std::size_t>(stringChoice_ + 1)] = ItemText(StringEditId).substr(0, CharStringLength);
    }

    void ShowTable(int table)
    {
        // Must come before Table(), which looks up the table by this number.
        copy_->ChosenTable = static_cast<std::int16_t>(table);
        ConversionTable& t = Table();
        auto switches = Switches(t);
        for (std::size_t i = 0; i < SwitchIds.size(); ++i)
            SetChecked(SwitchIds[i], *switches[i] != 0);
        // No character is chosen in a freshly shown table, so the target list and the string field
        // stay disabled until a source is picked. Callers must have stored earlier edits, as the
        // old choices are lost here.
        mapChoice_ = stringChoice_ = -1;
        mapSource_->SetSelIndex(-1);
        stringSource_->SetSelIndex(-1);
        mapTarget_->SetSelIndex(-1);
        EnableItem(MapTargetId, false);
        SetItemText(StringEditId, "");
        EnableItem(StringEditId, false);
        // The screen table translates no strings.
        bool strings = table != ScreenTable;
        for (int id : {CharStringSwitchId, StringPairSwitchId, StringSourceId, PairsEditId})
            EnableItem(id, strings);
        // Every pair is shown, however long the box's text grows, so that editing the box
        // can lose none of them.
        FillEdit(PairsEditId, FormatConversionPairs(t.Pairs), PairsBoxSize);
        ClearModified(StringEditId);
    }

    void StoreTable()
    {
        ConversionTable& t = Table();
        auto switches = Switches(t);
        for (std::size_t i = 0; i < SwitchIds.size(); ++i)
            *switches[i] = Checked(SwitchIds[i]) ? 1 : 0;
        // Both calls write through Table() and the current choices, so they belong before any
        // change of table or choice.
        StoreMapEntry();
        StoreCharString();
        // Pairs are parsed only after an edit; otherwise the stored ones stay exactly as they are,
        // without the cut to 255 characters a line.
        if (ItemModified(PairsEditId))
            t.Pairs = ParseConversionPairs(ItemText(PairsEditId));
    }

    std::unique_ptr<ConversionTableSet> copy_;
    CharComboBox* mapSource_;
    CharComboBox* mapTarget_;
    CharComboBox* stringSource_;
    int mapChoice_ = -1;     // the row chosen in the map's source combo
    int stringChoice_ = -1;  // the row chosen in the string's source combo
};
}  // namespace

std::string FormatConversionPairs(const std::vector<ConversionPair>& pairs)
{
    std::string text;
    // A pair "a" to "b" becomes the lines "a", "b" and a blank one, the form that
    // ParseConversionPairs reads back.
    for (const ConversionPair& p : pairs)
        text += p.Source + "\r\n" + p.Target + "\r\n\r\n";
    return text;
}

// Works in two passes: the text is cut into lines, then the lines are taken in twos as source and
// target.
std::vector<ConversionPair> ParseConversionPairs(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        std::size_t next = end == std::string::npos ? text.size() : end + 1;
        if (end == std::string::npos)
            end = text.size();
        // Drops the CR of a CR+LF pair; lines ending in a bare LF are accepted too.
        if (end > start && text[end - 1] == '\r')
            --end;
        lines.push_back(text.substr(start, end - start).substr(0, PairLineLength));
        start = next;
    }
    std::vector<ConversionPair> pairs;
    std::size_t i = 0;
    while (i < lines.size()) {
        // Blank lines are skipped only where a source is expected, so any number of them may
        // separate pairs.
        if (lines[i].empty()) {
            ++i;
            continue;
        }
        // The line after a source is its target even when blank: "a", "" gives a pair with an
        // empty target, which replaces "a" by nothing. A source on the last line also gets an
        // empty target.
        ConversionPair pair{lines[i], i + 1 < lines.size() ? lines[i + 1] : std::string()};
        pairs.push_back(std::move(pair));
        i += 2;
    }
    return pairs;
}

bool RunConversionTablesDialog(HWND parent, std::unique_ptr<ConversionTableSet>& record)
{
    if (!record)
        return false;
    ConversionTablesDialog dialog(Window::FromHandle(parent), *record);
    if (dialog.Execute() != IDOK)
        return false;
    // The old set is released only after OK and before the edited copy takes its place. On cancel
    // or without a record, the function returns false and the caller's pointer is unchanged.
    FreeConversionTables(record);
    record = dialog.TakeRecord();
    return true;
}
