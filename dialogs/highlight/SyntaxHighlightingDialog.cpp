/*
 * Edits the filter sets, line switches and reserved word lists of a highlighting set through one
 * group of controls. The work is done on copy_; the caller's set is replaced only in CanClose.
 * kind_ names the list shown and current_ the entry in it, -1 for none. StoreCurrent writes the
 * controls into the entry and must succeed before another is shown; ShowEntry then loads the new
 * one. The style has no field of its own to be read from, so it is held in working_ between the
 * two. A null slot is an inserted entry not stored yet.
 */
#include "dialogs/highlight/SyntaxHighlightingDialog.h"

#include "core/highlight/SetDefinition.h"
#include "core/services/MessageBoxes.h"
#include "core/startup/HelpTopics.h"
#include "dialogs/controls/ColorSwatchButton.h"
#include "dialogs/controls/SampleControls.h"
#include "dialogs/highlight/StyleEditing.h"
#include "framework/Controls.h"
#include "winapi/controls/ControlStyles.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/user/Focus.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"

namespace {
constexpr int UpdateId = 110, InsertId = 111, DeleteId = 112, CopyId = 113, PasteId = 114, SampleId = 116,
              EnabledId = 117, BeginningOfLineId = 118, EndOfLineId = 119, DefaultColorId = 120, CaseSensitiveId = 121,
              HighPriorityId = 122, IncludeOffId = 123, BeforeId = 124, AfterId = 125, NoListId = 126,
              WordListsId = 129, DefinitionId = 130, NameId = 131, WordsId = 132, ListId = 133, ListGroupId = 135,
              BeforeLabelId = 136, AfterLabelId = 137, FileFilterId = 140, ApplyFilterId = 141, DefaultFontId = 142,
              UnderlinedId = 143, ItalicId = 144, BoldId = 145, FirstSwatchId = 146, HelpId = 998;
constexpr int HelpTopic = 25;
constexpr int NameLimit = 64, DefinitionLimit = 256, FileFilterLimit = 287, NeighbourLimit = 64;
constexpr int WordsLimit = 10000;
constexpr char StyleSampleText[] = "* Color...";
constexpr StyleControlIds StyleIds{DefaultColorId, DefaultFontId, UnderlinedId, ItalicId, BoldId, FirstSwatchId};
// Unlike NoEntryStyle this also has the default colour flag, so a new entry starts with "Default
// Color" checked.
constexpr HighlightStyle NewEntryStyle = StyleDefaultColor | StyleDefaultFont | 0xFFFFFF;

// A null entry gives a null copy, so a slot that was never stored can be passed too.
template <class T>
std::unique_ptr<T> DeepCopy(const T* entry)
{
    return entry ? std::make_unique<T>(*entry) : nullptr;
}
}  // namespace

// Joins the words with line breaks and stops at the first that does not fit, leaving those before
// it in the text. With size 10, "ab" and "cd" make 6 characters, below the limit of 7; a further
// "e" would make 9, so the result is false and the text stays at the first two.
bool WordListToText(const std::vector<std::string>& words, std::string& text, std::size_t size)
{
    text.clear();
    for (const std::string& word : words) {
        std::size_t grown = text.size() + (text.empty() ? 0 : 2) + word.size();
        // The test for a size below 3 comes first because size - 3 would wrap to a huge number.
        if (size < 3 || grown >= size - 3)
            return false;
        if (!text.empty())
            text += "\r\n";
        text += word;
    }
    return true;
}

// Breaks the text at each CR or LF and drops empty pieces, so the pair CR LF counts as one break
// and blank lines vanish. Spaces are kept as part of a word.
void TextToWordList(std::vector<std::string>& words, const std::string& text)
{
    words.clear();
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t end = text.find_first_of("\r\n", i);
        // The last line needs no break after it.
        if (end == std::string::npos)
            end = text.size();
        if (end > i)
            words.emplace_back(text, i, end - i);
        // May step one past the end of the text, which the loop condition allows for.
        i = end + 1;
    }
}

bool RunSyntaxHighlightingDialog(HWND parent, HighlightingSet& set)
{
    // With no parent handle the dialog simply has no owner window.
    Window* owner = parent ? Window::FromHandle(parent) : nullptr;
    SyntaxHighlightingDialog dialog(owner, set);
    return dialog.Execute() == IDOK;
}

// Takes the working copy at once, so edits do not reach the caller's set while the dialog is open.
// No transfer buffer is set: ShowEntry and StoreCurrent move the values, since the meaning of the
// controls changes with the list.
SyntaxHighlightingDialog::SyntaxHighlightingDialog(Window* parent, HighlightingSet& set)
    : Dialog(parent, SyntaxHighlightingResource), set_(set), copy_(set), working_(NoEntryStyle)
{
    list_ = MakeChild<ListBoxControl>(ListId);
    name_ = MakeChild<EditControl>(NameId, NameLimit);
    definition_ = MakeChild<EditControl>(DefinitionId, DefinitionLimit);
    fileFilter_ = MakeChild<EditControl>(FileFilterId, FileFilterLimit);
    words_ = MakeChild<EditControl>(WordsId, WordsLimit);
    applyFilter_ = MakeChild<CheckBoxControl>(ApplyFilterId);
    enabled_ = MakeChild<CheckBoxControl>(EnabledId);
    beginningOfLine_ = MakeChild<CheckBoxControl>(BeginningOfLineId);
    endOfLine_ = MakeChild<CheckBoxControl>(EndOfLineId);
    caseSensitive_ = MakeChild<CheckBoxControl>(CaseSensitiveId);
    highPriority_ = MakeChild<CheckBoxControl>(HighPriorityId);
    includeOff_ = MakeChild<CheckBoxControl>(IncludeOffId);
    before_ = MakeChild<ComboBoxControl>(BeforeId);
    after_ = MakeChild<ComboBoxControl>(AfterId);
    sample_ = MakeChild<StyleSample>(set.SampleFont, SampleId, static_cast<std::int32_t>(set.SampleTextColor),
                                     static_cast<std::int32_t>(set.SampleBackgroundColor));
    // The sixteen swatches take the ids from 146 to 161, the run that WMCommand and
    // StyleAfterClick test for.
    for (int i = 0; i < 16; ++i)
        MakeChild<ColorSwatchButton>(FirstSwatchId, i);
}

const HandlerTable& SyntaxHighlightingDialog::ClassHandlers()
{
    static const HandlerTable table(Dialog::ClassHandlers(), {
        On(WM_COMMAND, &SyntaxHighlightingDialog::WMCommand, "lists, style controls, buttons"),
    });
    return table;
}

void SyntaxHighlightingDialog::SetupWindow()
{
    Dialog::SetupWindow();
    // The edit part of these combo boxes is limited by message, to 63 characters. This needs the
    // windows, so it follows the base class call.
    SendDlgItemMessage(Handle, BeforeId, CB_LIMITTEXT, NeighbourLimit - 1, 0);
    SendDlgItemMessage(Handle, AfterId, CB_LIMITTEXT, NeighbourLimit - 1, 0);
    CheckRadioButton(Handle, NoListId, WordListsId, NoListId);
    // Has to come after the controls exist, as it fills them; it also sets kind_ and current_ to
    // their starting values.
    ChooseList(NoList);
}

// Sorts the notifications of the controls: list choice, buttons, style controls and the entry list
// are handled here, and the rest, OK and Cancel among them, goes on to WMCommandFromControls. The
// low word of LParam is the control's window, zero for a command that comes from no control, and
// the high word is the notification code.
void SyntaxHighlightingDialog::WMCommand(Message& msg)
{
    int id = static_cast<int>(msg.WParam);
    WORD code = msg.LParamHi();
    if (msg.LParamLo()) {
        if (id >= NoListId && id <= WordListsId && code == BN_CLICKED) {
            // The radio button ids run in the order of the Kind values: 128 gives 128 - 126 = 2,
            // the line switches.
            Kind kind = static_cast<Kind>(id - NoListId);
            // A second click on the chosen list must not reach ChooseList, which would drop the
            // selection and the typed text.
            if (kind == kind_)
                return;
            if (!StoreCurrent()) {
                // The click has already moved the radio mark, so it is put back on the list that
                // stays.
                CheckRadioButton(Handle, NoListId, WordListsId, NoListId + kind_);
                return;
            }
            ChooseList(kind);
            return;
        }
        if (code == BN_CLICKED) {
            switch (id) {
            case UpdateId: return CmUpdate(msg);
            case InsertId: return CmInsert(msg);
            case DeleteId: return CmDelete(msg);
            case CopyId: return CmCopy(msg);
            case PasteId: return CmPaste(msg);
            case HelpId: return CmHelp(msg);
            default: break;
            }
            bool styleControl = id == DefaultColorId || id == DefaultFontId || id == UnderlinedId || id == ItalicId
                || id == BoldId || (id >= FirstSwatchId && id < FirstSwatchId + 16);
            if (styleControl) {
                // The click changes working_ only; the entry gets the style when StoreCurrent
                // runs. With no entry chosen the style is left alone and ShowStyle resets the
                // boxes.
                if (kind_ != NoList && current_ >= 0)
                    working_ = StyleAfterClick(StyleIds, working_, id, IsDlgButtonChecked(Handle, id) != 0);
                ShowStyle();
                return;
            }
        }
        if (id == ListId) {
            ListNotified(msg);
            return;
        }
    }
    WMCommandFromControls(msg);
}

// ---- the entries of the chosen list ---------------------------------------------------------

int SyntaxHighlightingDialog::EntryCount() const
{
    switch (kind_) {
    case FilterSets: return static_cast<int>(copy_.FilterSets.size());
    case LineSwitches: return static_cast<int>(copy_.LineSwitches.size());
    case ReservedWords: return static_cast<int>(copy_.ReservedWordLists.size());
    default: return 0;
    }
}

// Tells a stored entry from an inserted one whose slot is still null. A false answer also covers
// an index outside the list, so callers may dereference the slot after a true one.
bool SyntaxHighlightingDialog::EntryExists() const
{
    if (current_ < 0 || current_ >= EntryCount())
        return false;
    auto i = static_cast<std::size_t>(current_);
    switch (kind_) {
    case FilterSets: return copy_.FilterSets[i] != nullptr;
    case LineSwitches: return copy_.LineSwitches[i] != nullptr;
    case ReservedWords: return copy_.ReservedWordLists[i] != nullptr;
    default: return false;
    }
}

// The index is not checked and must lie within the list. A null slot has the empty name, which is
// also what its row in the list box shows.
std::string SyntaxHighlightingDialog::EntryName(int at) const
{
    auto i = static_cast<std::size_t>(at);
    switch (kind_) {
    case FilterSets: return copy_.FilterSets[i] ? copy_.FilterSets[i]->Name : std::string();
    case LineSwitches: return copy_.LineSwitches[i] ? copy_.LineSwitches[i]->Name : std::string();
    case ReservedWords: return copy_.ReservedWordLists[i] ? copy_.ReservedWordLists[i]->Name : std::string();
    default: return {};
    }
}

// Accepts any position from 0 to EntryCount(), the last one appending. A plain insert leaves a
// null slot that StoreCurrent fills later. A paste copies the held entry again, so the same one
// can be pasted repeatedly.
void SyntaxHighlightingDialog::InsertEntry(int at, bool paste)
{
    switch (kind_) {
    case FilterSets:
        copy_.FilterSets.insert(copy_.FilterSets.begin() + at, paste ? DeepCopy(pastedFilterSet_.get()) : nullptr);
        break;
    case LineSwitches:
        copy_.LineSwitches.insert(copy_.LineSwitches.begin() + at, paste ? DeepCopy(pastedLineSwitch_.get()) : nullptr);
        break;
    case ReservedWords:
        copy_.ReservedWordLists.insert(copy_.ReservedWordLists.begin() + at,
                                       paste ? DeepCopy(pastedWordList_.get()) : nullptr);
        break;
    default: break;
    }
}

// The caller must pass the index of an existing entry and remove the list box row itself.
void SyntaxHighlightingDialog::EraseEntry(int at)
{
    switch (kind_) {
    case FilterSets: copy_.FilterSets.erase(copy_.FilterSets.begin() + at); break;
    case LineSwitches: copy_.LineSwitches.erase(copy_.LineSwitches.begin() + at); break;
    case ReservedWords: copy_.ReservedWordLists.erase(copy_.ReservedWordLists.begin() + at); break;
    default: break;
    }
}

// Each kind has its own held entry, so copying a line switch does not disturb a held filter set.
// The copy is independent of later edits to the original. current_ must be a valid index.
void SyntaxHighlightingDialog::CopyEntry()
{
    auto i = static_cast<std::size_t>(current_);
    switch (kind_) {
    case FilterSets: pastedFilterSet_ = DeepCopy(copy_.FilterSets[i].get()); break;
    case LineSwitches: pastedLineSwitch_ = DeepCopy(copy_.LineSwitches[i].get()); break;
    case ReservedWords: pastedWordList_ = DeepCopy(copy_.ReservedWordLists[i].get()); break;
    default: break;
    }
}

bool SyntaxHighlightingDialog::PasteHeld() const
{
    switch (kind_) {
    case FilterSets: return pastedFilterSet_ != nullptr;
    case LineSwitches: return pastedLineSwitch_ != nullptr;
    case ReservedWords: return pastedWordList_ != nullptr;
    default: return false;
    }
}

// ---- showing --------------------------------------------------------------------------------

void SyntaxHighlightingDialog::ClearFields()
{
    // Empties the controls only; working_ and the stored entry are not touched, so callers set the
    // style themselves.
    for (EditControl* edit : {name_, definition_, fileFilter_, words_})
        edit->SetText("");
    for (CheckBoxControl* check :
         {applyFilter_, enabled_, beginningOfLine_, endOfLine_, caseSensitive_, highPriority_, includeOff_})
        check->SetCheck(0);
    before_->SetText("");
    after_->SetText("");
    before_->SetSelIndex(-1);
    after_->SetSelIndex(-1);
}

// Switches to another list with no entry selected. It clears the fields without storing them, so a
// caller with an entry open must have called StoreCurrent before.
void SyntaxHighlightingDialog::ChooseList(Kind kind)
{
    kind_ = kind;
    current_ = -1;
    ClearFields();
    before_->ClearList();
    after_->ClearList();
    before_->AddString("None");
    after_->AddString("None");
    // The neighbours are filter sets whichever list is shown. A set not stored yet still adds an
    // empty row, so that each set has a row here.
    for (const std::unique_ptr<FilterSet>& f : copy_.FilterSets) {
        before_->AddString(f ? f->Name : std::string());
        after_->AddString(f ? f->Name : std::string());
    }
    bool switches = kind == LineSwitches;
    SetDlgItemText(Handle, BeforeLabelId, switches ? "Begin:" : "Before:");
    SetDlgItemText(Handle, AfterLabelId, switches ? "End:" : "After:");
    // Indexed by kind, so the titles must stay in the order of the Kind values.
    static const char* const groups[] = {"List of Items:", "List of Filter Sets:", "List of Line Switches:",
                                         "List of Reserved Words:"};
    SetDlgItemText(Handle, ListGroupId, groups[kind]);
    list_->ClearList();
    for (int i = 0; i < EntryCount(); ++i)
        list_->AddString(EntryName(i));
    // Set before the three calls below, as ShowStyle draws from it.
    working_ = NoEntryStyle;
    EnableEntryControls();
    EnableButtons();
    ShowStyle();
}

// Shows a neighbour by name: no name selects the first row, "None", and a name found in no filter
// set is shown as plain text, so that it is not lost when the entry is stored again.
void SyntaxHighlightingDialog::ShowNeighbour(ComboBoxControl* combo, const std::string& name)
{
    if (name.empty()) {
        combo->SetSelIndex(0);
        return;
    }
    std::int16_t index = FindFilterSetByName(copy_, name);
    if (index >= 0) {
        combo->SetSelIndex(index + 1);
    } else {
        combo->SetSelIndex(-1);
        combo->SetText(name);
    }
}

// Loads the controls from the current entry in one of three ways: blank when none is chosen, the
// new entry defaults when the slot is null, or the stored values. It overwrites what was typed, so
// StoreCurrent comes first wherever the text is to be kept.
void SyntaxHighlightingDialog::ShowEntry()
{
    ClearFields();
    if (current_ < 0) {
        working_ = NoEntryStyle;
    } else if (!EntryExists()) {
        working_ = NewEntryStyle;
        ShowNeighbour(before_, {});
        ShowNeighbour(after_, {});
    } else {
        auto i = static_cast<std::size_t>(current_);
        if (kind_ == FilterSets) {
            const FilterSet& f = *copy_.FilterSets[i];
            name_->SetText(f.Name);
            definition_->SetText(f.Definition);
            fileFilter_->SetText(f.FileFilter);
            applyFilter_->SetCheck(f.ApplyFileFilter);
            enabled_->SetCheck(f.Enabled);
            beginningOfLine_->SetCheck(f.BeginningOfLine);
            endOfLine_->SetCheck(f.EndOfLine);
            ShowNeighbour(before_, f.BeforeName);
            ShowNeighbour(after_, f.AfterName);
            working_ = f.Style;
        } else if (kind_ == LineSwitches) {
            const LineSwitch& s = *copy_.LineSwitches[i];
            name_->SetText(s.Name);
            definition_->SetText(s.SwitchString);
            fileFilter_->SetText(s.FileFilter);
            applyFilter_->SetCheck(s.ApplyFileFilter);
            enabled_->SetCheck(s.Enabled);
            caseSensitive_->SetCheck(s.CaseSensitive);
            highPriority_->SetCheck(s.HighPriority);
            includeOff_->SetCheck(s.IncludeOff);
            ShowNeighbour(before_, s.BeginName);
            ShowNeighbour(after_, s.EndName);
            working_ = s.Style;
        } else {
            const ReservedWordList& r = *copy_.ReservedWordLists[i];
            name_->SetText(r.Name);
            fileFilter_->SetText(r.FileFilter);
            applyFilter_->SetCheck(r.ApplyFileFilter);
            enabled_->SetCheck(r.Enabled);
            beginningOfLine_->SetCheck(r.BeginningOfLine);
            endOfLine_->SetCheck(r.EndOfLine);
            caseSensitive_->SetCheck(r.CaseSensitive);
            ShowNeighbour(before_, r.BeforeName);
            ShowNeighbour(after_, r.AfterName);
            // The edit holds the whole list, however long, so that storing it loses no word;
            // typing may add as much again as the field's own limit.
            std::string text;
            // The largest size_t as size means the length test does not cut the list short.
            WordListToText(r.Words, text, static_cast<std::size_t>(-1));
            // For a list of 12000 characters the limit becomes 21999.
            SendMessage(words_->Handle, EM_LIMITTEXT, static_cast<WPARAM>(text.size() + WordsLimit - 1), 0);
            words_->SetText(text);
            working_ = r.Style;
        }
    }
    // From here on the modified mark stands for the user's typing. StoreCurrent relies on it to
    // decide whether the words have to be split again.
    for (EditControl* edit : {name_, definition_, fileFilter_, words_})
        edit->ClearModify();
    EnableEntryControls();
    EnableButtons();
    ShowStyle();
}

// Enables just the controls that the chosen kind of entry stores. Name, file filter, neighbours
// and style belong to all three kinds, the word edit to reserved words alone, and the definition
// to filter sets and line switches.
void SyntaxHighlightingDialog::EnableEntryControls()
{
    bool entry = kind_ != NoList && current_ >= 0;
    bool filters = entry && kind_ == FilterSets, switches = entry && kind_ == LineSwitches,
         wordLists = entry && kind_ == ReservedWords;
    auto enable = [this](int id, bool on) { EnableWindow(GetDlgItem(Handle, id), on ? TRUE : FALSE); };
    for (int id : {NameId, FileFilterId, ApplyFilterId, EnabledId, BeforeId, AfterId, BeforeLabelId, AfterLabelId,
                   DefaultColorId, DefaultFontId, UnderlinedId, ItalicId, BoldId})
        enable(id, entry);
    for (int i = 0; i < 16; ++i)
        enable(FirstSwatchId + i, entry);
    enable(DefinitionId, filters || switches);
    enable(BeginningOfLineId, filters || wordLists);
    enable(EndOfLineId, filters || wordLists);
    enable(CaseSensitiveId, switches || wordLists);
    enable(HighPriorityId, switches);
    enable(IncludeOffId, switches);
    enable(WordsId, wordLists);
    // Depends on the list alone, since an entry must be selectable while none is current.
    enable(ListId, kind_ != NoList);
}

void SyntaxHighlightingDialog::EnableButtons()
{
    bool listed = kind_ != NoList, entry = listed && current_ >= 0;
    // The same limit is tested again in CmInsert and CmPaste. Copy and Delete need an entry;
    // Insert and Paste need only room, so they also work on an empty list.
    bool room = listed && EntryCount() < MaxHighlightEntries;
    EnableWindow(GetDlgItem(Handle, UpdateId), entry);
    EnableWindow(GetDlgItem(Handle, DeleteId), entry);
    EnableWindow(GetDlgItem(Handle, CopyId), entry);
    EnableWindow(GetDlgItem(Handle, InsertId), room);
    EnableWindow(GetDlgItem(Handle, PasteId), room && PasteHeld());
    // Comes last because the calls above may have disabled the focused button, as when Delete
    // removes the only entry.
    KeepFocusOnAnEnabledControl(Handle);
}

void SyntaxHighlightingDialog::ShowStyle()
{
    // Keeps a style from an earlier entry from showing when none is chosen.
    if (kind_ == NoList || current_ < 0)
        working_ = NoEntryStyle;
    ShowStyleChecks(Handle, StyleIds, working_);
    // With no list chosen the sample gets no text at all; with a list but no entry it shows the
    // text in the neutral style.
    if (kind_ == NoList)
        sample_->SetStyle(nullptr, -1);
    else
        sample_->SetStyle(StyleSampleText, working_);
}

// ---- storing --------------------------------------------------------------------------------

void SyntaxHighlightingDialog::Warn(const std::string& text, HWND focus)
{
    RunMessageBox(Handle, text.c_str(), CaptionPlain, MB_OK | MB_ICONEXCLAMATION);
    // The focus is set after the box has closed, since closing it gives the focus back to the
    // dialog.
    SetFocus(focus);
}

// Checks the controls and writes them into the current entry. False means the user was warned and
// nothing was written to copy_, so the caller must stay on this entry. With no entry open there is
// nothing to store and the answer is true.
bool SyntaxHighlightingDialog::StoreCurrent()
{
    if (kind_ == NoList || current_ < 0)
        return true;
    std::string name = name_->GetText();
    if (name.empty()) {
        Warn("List Entry must have a Name!", name_->Handle);
        return false;
    }
    auto i = static_cast<std::size_t>(current_);
    std::string definition = definition_->GetText();
    CharacterSet compiled;
    // Only a filter set's definition is compiled. A line switch uses the same edit for its switch
    // string, which is taken as typed.
    if (kind_ == FilterSets) {
        std::string error;
        if (!CompileSetDefinition(definition.c_str(), compiled, &error)) {
            Warn(error, definition_->Handle);
            SendMessage(definition_->Handle, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
            return false;
        }
    }
    // The old name is read from copy_, so this must run before the slot gets the new one. The row
    // is replaced by deleting and inserting it, which loses the selection, hence the last call.
    if (EntryName(current_) != name) {
        list_->DeleteString(current_);
        list_->InsertString(name, current_);
        list_->SetSelIndex(current_);
    }
    std::string before = before_->GetText(), after = after_->GetText();
    if (kind_ == FilterSets) {
        std::unique_ptr<FilterSet>& slot = copy_.FilterSets[i];
        bool fresh = !slot;
        if (fresh)
            slot = std::make_unique<FilterSet>();
        // The compiled set is replaced together with its text, and only when the text changed or
        // the slot is new.
        if (fresh || slot->Definition != definition) {
            slot->Definition = definition;
            slot->Set = compiled;
        }
        slot->Name = name;
        slot->FileFilter = fileFilter_->GetText();
        slot->ApplyFileFilter = applyFilter_->GetCheck() != 0;
        slot->Enabled = enabled_->GetCheck() != 0;
        slot->BeginningOfLine = beginningOfLine_->GetCheck() != 0;
        slot->EndOfLine = endOfLine_->GetCheck() != 0;
        slot->BeforeName = before;
        slot->AfterName = after;
        slot->Style = working_;
    } else if (kind_ == LineSwitches) {
        std::unique_ptr<LineSwitch>& slot = copy_.LineSwitches[i];
        // The first store of an inserted entry creates its record here.
        if (!slot)
            slot = std::make_unique<LineSwitch>();
        slot->Name = name;
        slot->SwitchString = definition;
        slot->FileFilter = fileFilter_->GetText();
        slot->ApplyFileFilter = applyFilter_->GetCheck() != 0;
        slot->Enabled = enabled_->GetCheck() != 0;
        slot->CaseSensitive = caseSensitive_->GetCheck() != 0;
        slot->HighPriority = highPriority_->GetCheck() != 0;
        slot->IncludeOff = includeOff_->GetCheck() != 0;
        slot->BeginName = before;
        slot->EndName = after;
        slot->Style = working_;
    } else {
        std::unique_ptr<ReservedWordList>& slot = copy_.ReservedWordLists[i];
        if (!slot)
            slot = std::make_unique<ReservedWordList>();
        slot->Name = name;
        slot->FileFilter = fileFilter_->GetText();
        slot->ApplyFileFilter = applyFilter_->GetCheck() != 0;
        slot->Enabled = enabled_->GetCheck() != 0;
        slot->BeginningOfLine = beginningOfLine_->GetCheck() != 0;
        slot->EndOfLine = endOfLine_->GetCheck() != 0;
        slot->CaseSensitive = caseSensitive_->GetCheck() != 0;
        slot->BeforeName = before;
        slot->AfterName = after;
        slot->Style = working_;
        // Words not edited are left as they are rather than split again from the text. Clearing
        // the mark keeps the next store from repeating the work.
        if (words_->IsModified()) {
            TextToWordList(slot->Words, words_->GetText());
            words_->ClearModify();
        }
    }
    return true;
}

// ---- the buttons ----------------------------------------------------------------------------

void SyntaxHighlightingDialog::ListNotified(Message& msg)
{
    if (msg.LParamHi() != LBN_SELCHANGE)
        return;
    int line = list_->GetSelIndex();
    // Choosing the current row again must not reload it, as that would discard unstored typing.
    if (line < 0 || line == current_)
        return;
    if (!StoreCurrent()) {
        // The list box has already moved its selection, so it is set back to the entry that was
        // refused.
        list_->SetSelIndex(current_);
        return;
    }
    current_ = line;
    ShowEntry();
}

void SyntaxHighlightingDialog::CmUpdate(Message&)
{
    // Showing the entry again displays it as stored: blank lines typed between the words, for
    // example, are gone.
    if (current_ >= 0 && StoreCurrent())
        ShowEntry();
}

void SyntaxHighlightingDialog::CmInsert(Message&)
{
    // StoreCurrent stands last so that it warns or writes only when an insert is otherwise
    // possible.
    if (kind_ == NoList || EntryCount() >= MaxHighlightEntries || !StoreCurrent())
        return;
    // The new entry goes below the current one; with none chosen, -1 + 1 puts it at the top.
    int at = current_ + 1;
    // copy_ and the list box get their new row at the same index, which keeps current_ valid for
    // both.
    InsertEntry(at, false);
    list_->InsertString("", at);
    current_ = at;
    list_->SetSelIndex(at);
    ShowEntry();
    SetFocus(name_->Handle);
}

void SyntaxHighlightingDialog::CmPaste(Message&)
{
    // Storing first saves the open entry before current_ moves to the pasted one.
    if (kind_ == NoList || EntryCount() >= MaxHighlightEntries || !PasteHeld() || !StoreCurrent())
        return;
    int at = current_ + 1;
    InsertEntry(at, true);
    // The name is read back from the copy just inserted, so this must follow InsertEntry.
    list_->InsertString(EntryName(at), at);
    current_ = at;
    list_->SetSelIndex(at);
    ShowEntry();
}

void SyntaxHighlightingDialog::CmCopy(Message&)
{
    // Storing first lets the copy include what was just typed, and makes sure the slot is no
    // longer null.
    if (current_ < 0 || !StoreCurrent())
        return;
    CopyEntry();
    // Paste may have become possible with this copy.
    EnableButtons();
}

void SyntaxHighlightingDialog::CmDelete(Message&)
{
    if (current_ < 0)
        return;
    // Nothing is stored before deleting, so an entry without a name can be removed without a
    // warning.
    EraseEntry(current_);
    list_->DeleteString(current_);
    // Deleting the last row moves up by one: of three entries with index 2 deleted, two remain and
    // index 1 is chosen. Deleting the only one gives -1, no entry.
    if (current_ >= EntryCount())
        current_ = EntryCount() - 1;
    list_->SetSelIndex(current_);
    ShowEntry();
}

void SyntaxHighlightingDialog::CmHelp(Message&) { ShowHelpTopic(Handle, HelpTopic); }

// Stores the open entry and hands the result to the caller's set; a refused entry keeps the dialog
// open.
bool SyntaxHighlightingDialog::CanClose()
{
    if (!StoreCurrent())
        return false;
    // The old contents are released before they are replaced. The tables are built in copy_ before
    // the move, so the caller's set arrives complete. After the move copy_ must not be used as a
    // set any more, which is why nothing follows.
    FreeHighlightingSet(set_);
    BuildHighlightingTables(copy_);
    set_ = std::move(copy_);
    return true;
}
