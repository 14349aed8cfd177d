/*
 * Edits the spelling settings in place: the list box mirrors the vector of dictionaries line by
 * line, and current_ is the index both share. The controls show one entry; StoreCurrent writes
 * them back before the user moves to another line, adds an entry or closes with OK, and ShowEntry
 * fills them again. Load, merge, save and close work on the word list that the current entry owns,
 * and RefreshControls then enables what has become possible. SetupWindow copies the head options,
 * CanClose renews the copy and Finish writes it back, so Finish has to run after Execute for OK
 * and Cancel alike.
 */
#include "dialogs/spelling/DictionaryManagerDialog.h"

#include "core/services/FrameWindows.h"
#include "core/services/MessageBoxes.h"
#include "core/services/PrivateMessages.h"
#include "core/services/ProgressCount.h"
#include "core/startup/HelpTopics.h"
#include "core/words/DictionaryFile.h"
#include "core/words/SpellingConfig.h"
#include "dialogs/controls/Hourglass.h"
#include "dialogs/controls/SampleControls.h"
#include "dialogs/highlight/StyleEditing.h"
#include "dialogs/prompts/FileDialogs.h"
#include "dialogs/spelling/HighlightStyleDialog.h"
#include "dialogs/spelling/SpellOptionsDialog.h"
#include "framework/Controls.h"
#include "winapi/controls/ControlStyles.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/user/Focus.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"
#include "winapi/user/WindowPaint.h"

#include <filesystem>

namespace {
constexpr int PathId = 111, CountId = 112, AddId = 113, RemoveId = 114, LoadId = 115, SortId = 116, MergeId = 117,
              SaveAsId = 118, CloseId = 119, ResetIgnoredId = 120, ResetSubstitutionsId = 121, SpellOptionsId = 122,
              ErrorsId = 123, LoadOnStartId = 124, SaveOnExitId = 125, AddNewWordsId = 126, UseOnlyIfLoadedId = 127,
              ApplyFiltersId = 128, FilterId = 129, SampleId = 130, ListId = 131, HelpId = 998;
constexpr int HelpTopic = 3;
constexpr int EditLimit = 256;                // 255 characters
// Typed text, at most 255 characters, is never cut by this; a path of 300 characters from a file
// dialog keeps its first 286.
constexpr std::size_t StoredPathLength = 286;  // what the record keeps of the path and filter
constexpr char ErrorSample[] = "Errorr";

// Runs parallel to EntryFlags and checks_: index i means the same option in all three, so
// LoadOnStartId at 0 goes with DictionaryEntry::LoadOnStart. Reordering one of them alone would
// store a box into the wrong field.
constexpr int CheckIds[5] = {LoadOnStartId, SaveOnExitId, AddNewWordsId, UseOnlyIfLoadedId, ApplyFiltersId};
Boolean16 DictionaryEntry::*const EntryFlags[5] = {
    &DictionaryEntry::LoadOnStart, &DictionaryEntry::SaveOnExit, &DictionaryEntry::AddNewWords,
    &DictionaryEntry::UseOnlyIfLoaded, &DictionaryEntry::ApplyFileFilters,
};
// Of and RestoreInto walk this table with the same index, so Flags[i] returns to the field it came
// from. A ninth flag needs a line here, a larger SpellingOptionHead::Flags and a higher limit in
// both loops.
Boolean16 SpellingConfig::*const HeadFlags[8] = {
    &SpellingConfig::AutoCheckFiles,       &SpellingConfig::DontCheckFiles,   &SpellingConfig::IgnoreUncompletedWord,
    &SpellingConfig::QuickCorrectCapitals, &SpellingConfig::IgnorePrecededBy, &SpellingConfig::IgnoreFollowedBy,
    &SpellingConfig::IgnoreContaining,     &SpellingConfig::IgnoreEnvironments,
};

// UpdateWindow paints the text at once, because a load or merge keeps the message loop waiting and
// "Loading..." would otherwise appear only after the work. With ProgressLabel null, as after
// Finish, nothing happens.
void SetLabel(LPCSTR text)
{
    if (ProgressLabel) {
        SetWindowText(ProgressLabel, text);
        UpdateWindow(ProgressLabel);
    }
}

// Comment lines are entries of the list too: 120 entries with 20 comments show as 100 words.
LONG WordsOf(const WordList& list) { return list.Count() - list.CommentCount; }

// "one ignored word?" or the number and " ignored words?".
std::string DisposeQuestion(LONG n, LPCSTR one, LPCSTR many)
{
    // One is spelled out, other counts are numbers: 1 gives "Do you want to dispose one ignored
    // word?" and 5 gives "Do you want to dispose 5 ignored words?". The plural text has to bring
    // its own leading blank.
    return std::string("Do you want to dispose ") + (n == 1 ? std::string(one) : std::to_string(n) + many);
}
}  // namespace

// Copies option values and no word list, so the snapshot stays valid whatever the dialog does to
// the dictionaries. A field added here must be added to RestoreInto as well, or Cancel would leave
// its change in place.
SpellingOptionHead SpellingOptionHead::Of(const SpellingConfig& config)
{
    SpellingOptionHead head;
    for (int i = 0; i < 8; ++i)
        head.Flags[i] = config.*HeadFlags[i];
    head.PrecededByChars = config.PrecededByChars;
    head.FollowedByChars = config.FollowedByChars;
    head.ContainingChars = config.ContainingChars;
    head.Environments = config.Environments;
    head.AutoCheckTypes = config.AutoCheckTypes;
    head.DontCheckTypes = config.DontCheckTypes;
    head.MinimalWordLengthText = config.MinimalWordLengthText;
    head.MinimalWordLength = config.MinimalWordLength;
    head.ErrorStyle = config.ErrorStyle;
    return head;
}

void SpellingOptionHead::RestoreInto(SpellingConfig& config) const
{
    for (int i = 0; i < 8; ++i)
        config.*HeadFlags[i] = Flags[i];
    config.PrecededByChars = PrecededByChars;
    config.FollowedByChars = FollowedByChars;
    config.ContainingChars = ContainingChars;
    config.Environments = Environments;
    config.AutoCheckTypes = AutoCheckTypes;
    config.DontCheckTypes = DontCheckTypes;
    config.MinimalWordLengthText = MinimalWordLengthText;
    config.MinimalWordLength = MinimalWordLength;
    config.ErrorStyle = ErrorStyle;
}

bool RunOpenDictionaryDialog(HWND owner, std::string& path)
{
    return RunFileDialogFromPath(owner, path, false, OFN_FILEMUSTEXIST);
}

bool RunSaveDictionaryDialog(HWND owner, std::string& path)
{
    // OFN_PATHMUSTEXIST turns down a folder that does not exist, and OFN_NOREADONLYRETURN a file
    // that is write-protected, so both are caught in the dialog and not first by the failing
    // write.
    return RunFileDialogFromPath(owner, path, true, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NOREADONLYRETURN);
}

void ShowWordCount(LONG n) { ShowProgressCount(n, "Words"); }

bool RunDictionaryManager(HWND parent, SpellingConfig& config)
{
    Window* owner = parent ? Window::FromHandle(parent) : nullptr;
    DictionaryManagerDialog dialog(owner, config);
    bool ok = dialog.Execute() == IDOK;
    // Runs whatever the answer was. A caller that gets false may still find other dictionaries and
    // word lists in config than before.
    dialog.Finish();
    return ok;
}

DictionaryManagerDialog::DictionaryManagerDialog(Window* parent, SpellingConfig& config)
    : Dialog(parent, DictionaryManagerResource), config_(config)
{
    list_ = MakeChild<ListBoxControl>(ListId);
    path_ = MakeChild<EditControl>(PathId, EditLimit);
    filter_ = MakeChild<EditControl>(FilterId, EditLimit);
    for (int i = 0; i < 5; ++i)
        checks_[i] = MakeChild<CheckBoxControl>(CheckIds[i]);
    count_ = MakeChild<StaticControl>(CountId, 64);
    sample_ = MakeChild<StyleSample>(EditorSampleFont(), SampleId, NormalTextColor(), NormalBackgroundColor());
}

const HandlerTable& DictionaryManagerDialog::ClassHandlers()
{
    // The check boxes and the two edits have no handler of their own: their state is read when
    // StoreCurrent runs and, for the path, also when a file dialog is about to open.
    static const HandlerTable table(Dialog::ClassHandlers(), {
        On(NotificationKey(ListId), &DictionaryManagerDialog::ListNotified, "another dictionary"),
        On(NotificationKey(AddId), &DictionaryManagerDialog::CmAdd, "a new dictionary"),
        On(NotificationKey(RemoveId), &DictionaryManagerDialog::CmRemove, "the dictionary taken out"),
        On(NotificationKey(LoadId), &DictionaryManagerDialog::CmLoad, "a file read"),
        On(NotificationKey(SortId), &DictionaryManagerDialog::CmSort, "the words sorted"),
        On(NotificationKey(MergeId), &DictionaryManagerDialog::CmMerge, "a file merged in"),
        On(NotificationKey(SaveAsId), &DictionaryManagerDialog::CmSaveAs, "the words written"),
        On(NotificationKey(CloseId), &DictionaryManagerDialog::CmClose, "the words freed"),
        On(NotificationKey(ResetIgnoredId), &DictionaryManagerDialog::CmResetIgnored, "the ignored words dropped"),
        On(NotificationKey(ResetSubstitutionsId), &DictionaryManagerDialog::CmResetSubstitutions,
           "the global substitutions dropped"),
        On(NotificationKey(SpellOptionsId), &DictionaryManagerDialog::CmSpellOptions, "Spell Checking Options"),
        On(NotificationKey(ErrorsId), &DictionaryManagerDialog::CmErrors, "the style of unknown words"),
        On(NotificationKey(HelpId), &DictionaryManagerDialog::CmHelp, "help"),
    });
    return table;
}

void DictionaryManagerDialog::SetupWindow()
{
    Dialog::SetupWindow();
    // Has to be taken before a button can open one of the dialogs that change these options;
    // setUp_ tells Finish that the snapshot is a real one.
    backup_ = SpellingOptionHead::Of(config_);
    setUp_ = true;
    ProgressLabel = count_->Handle;
    sample_->SetStyle(ErrorSample, config_.ErrorStyle);
    // A null entry gets an empty line rather than none, so that list lines and vector indexes stay
    // equal.
    for (const std::unique_ptr<DictionaryEntry>& entry : config_.Dictionaries)
        list_->AddString(entry ? entry->FilePath : std::string());
    if (!config_.Dictionaries.empty()) {
        current_ = 0;
        SelectCurrent();
    }
    ShowEntry();
}

// Null has two causes: no line is current, or the current slot holds no entry yet. Callers that
// must tell them apart look at current_ as well, as ShowCount and RefreshControls do.
DictionaryEntry* DictionaryManagerDialog::Entry() const
{
    if (current_ < 0 || current_ >= static_cast<int>(config_.Dictionaries.size()))
        return nullptr;
    return config_.Dictionaries[static_cast<std::size_t>(current_)].get();
}

void DictionaryManagerDialog::SelectCurrent() { list_->SetSelIndex(current_); }

void DictionaryManagerDialog::ShowEntry()
{
    const DictionaryEntry* entry = Entry();
    for (int i = 0; i < 5; ++i)
        checks_[i]->SetCheck(entry && entry->*EntryFlags[i] ? 1 : 0);
    path_->SetText(entry ? entry->FilePath : std::string());
    filter_->SetText(entry ? entry->FileFilter : std::string());
    RefreshControls();
    ShowCount();
}

void DictionaryManagerDialog::ShowCount()
{
    const DictionaryEntry* entry = Entry();
    // The label is blank only when no line is current; a slot without an entry counts as not
    // loaded.
    if (current_ < 0)
        SetLabel("");
    else if (entry && entry->Words)
        ShowWordCount(WordsOf(*entry->Words));
    else
        SetLabel("Not Loaded");
}

void DictionaryManagerDialog::RefreshControls()
{
    const DictionaryEntry* entry = Entry();
    // An entry whose file has not been read can be edited, removed and loaded, but not merged
    // into, saved, sorted or closed; hence two separate conditions.
    bool current = current_ >= 0;
    bool loaded = entry && entry->Words;
    auto enable = [this](int id, bool on) { EnableWindow(GetDlgItem(Handle, id), on ? TRUE : FALSE); };
    for (int id : {PathId, FilterId, LoadOnStartId, SaveOnExitId, AddNewWordsId, UseOnlyIfLoadedId, ApplyFiltersId,
                   RemoveId, LoadId})
        enable(id, current);
    enable(ListId, !config_.Dictionaries.empty());
    enable(AddId, config_.Dictionaries.size() < MaxDictionaries);
    enable(MergeId, loaded);
    enable(SaveAsId, loaded);
    enable(CloseId, loaded);
    enable(SortId, loaded && entry->Words->Count() >= 2);
    enable(ResetIgnoredId, config_.IgnoredWords && config_.IgnoredWords->Count() > 0);
    enable(ResetSubstitutionsId, config_.SubstitutionMisspellings && config_.SubstitutionMisspellings->Count() > 0);
    // Comes last, because the calls above may have disabled the control that has the focus, and a
    // disabled window gets no keys.
    KeepFocusOnAnEnabledControl(Handle);
}

void DictionaryManagerDialog::Warn(LPCSTR text) { RunMessageBox(Handle, text, CaptionPlain, MB_OK | MB_ICONEXCLAMATION); }

void DictionaryManagerDialog::PostRepaint()
{
    // Posted rather than sent, so the frame repaints from the message loop and not inside this
    // call.
    if (FrameHandle)
        PostMessage(FrameHandle, UM_REPAINT, 0, 0);
}

// Writes the controls into the current entry. False means that an empty path was refused and the
// caller must stay on this entry; with no current line there is nothing to write, which counts as
// success. The path is tested before anything is changed, so a refusal leaves the record and the
// list box as they were.
bool DictionaryManagerDialog::StoreCurrent()
{
    if (current_ < 0)
        return true;
    std::string path = path_->GetText();
    if (path.empty()) {
        Warn("You must specify the Dictionary's Location!");
        SetFocus(path_->Handle);
        return false;
    }
    std::unique_ptr<DictionaryEntry>& slot = config_.Dictionaries[static_cast<std::size_t>(current_)];
    if (!slot)
        slot = std::make_unique<DictionaryEntry>();
    path = path.substr(0, StoredPathLength);
    // A list box line cannot be changed in place, so it is deleted and inserted again at the same
    // index. That loses the selection, which SelectCurrent sets anew.
    if (list_->GetString(current_) != path) {
        list_->DeleteString(current_);
        list_->InsertString(path, current_);
        SelectCurrent();
    }
    for (int i = 0; i < 5; ++i)
        (*slot).*EntryFlags[i] = checks_[i]->GetCheck() ? 1 : 0;
    slot->FilePath = path;
    slot->FileFilter = filter_->GetText().substr(0, StoredPathLength);
    return true;
}

void DictionaryManagerDialog::ListNotified(Message& msg)
{
    if (msg.LParamHi() != LBN_SELCHANGE)
        return;
    int line = list_->GetSelIndex();
    if (line < 0 || line == current_)
        return;
    if (!StoreCurrent()) {
        SelectCurrent();
        return;
    }
    current_ = line;
    ShowEntry();
}

void DictionaryManagerDialog::CmAdd(Message&)
{
    // Storing first also prevents a second blank entry while the current one still has no path.
    if (config_.Dictionaries.size() >= MaxDictionaries || !StoreCurrent())
        return;
    // The new entry goes right behind the current one: current_ 1 inserts at 2, and -1, with
    // nothing current, inserts at 0.
    int at = current_ + 1;
    config_.Dictionaries.insert(config_.Dictionaries.begin() + at, std::make_unique<DictionaryEntry>());
    list_->InsertString("", at);
    current_ = at;
    SelectCurrent();
    ShowEntry();
    SetFocus(path_->Handle);
}

// Taking a dictionary out asks, like Close, before the words of a modified list are lost.
void DictionaryManagerDialog::CmRemove(Message&)
{
    // The controls are not stored first, so an entry with an empty path can be removed without the
    // warning.
    if (current_ < 0 || !CloseList())
        return;
    config_.Dictionaries.erase(config_.Dictionaries.begin() + current_);
    list_->DeleteString(current_);
    int n = static_cast<int>(config_.Dictionaries.size());
    // The next entry moves up into the freed index, so current_ changes only when the last one
    // went: from 2 of three entries to 1, and from a sole entry to -1, which stands for none.
    if (current_ >= n)
        current_ = n - 1;
    SelectCurrent();
    ShowEntry();
    // The Remove button may just have been disabled; the keys go on to the list.
    SetFocus(n > 0 ? list_->Handle : GetDlgItem(Handle, AddId));
    PostRepaint();
}

bool DictionaryManagerDialog::LoadInto()
{
    if (current_ < 0)
        return false;
    // Starts from the text in the edit, which may be newer than the stored FilePath.
    std::string path = DictionaryFileToRead(path_->GetText().c_str());
    // The file is picked first, so cancelling there leaves the old list loaded; only then does
    // CloseList ask about unsaved words.
    if (!RunOpenDictionaryDialog(Handle, path) || !CloseList())
        return false;
    std::unique_ptr<DictionaryEntry>& slot = config_.Dictionaries[static_cast<std::size_t>(current_)];
    if (!slot)
        slot = std::make_unique<DictionaryEntry>();
    path_->SetText(path);
    SetLabel("Loading...");
    // The list box still shows the old path after this; StoreCurrent brings its line into step
    // later.
    slot->FilePath = path.substr(0, StoredPathLength);
    slot->Words = WordList::Init();
    slot->Modified = 0;
    slot->IncompletelyRead = 0;
    if (!slot->Words) {
        SetLabel("Error");
        Warn("Error Creating a Dictionary.");
        return false;
    }
    bool whole;
    {
        Hourglass hourglass;
        whole = LoadDictionary(slot->FilePath.c_str(), *slot->Words);
    }
    ShowWordCount(WordsOf(*slot->Words));
    if (whole) {
        PostRepaint();
    } else {
        std::error_code error;
        // Only a file that exists can have been read in part, so a missing one leaves the mark at
        // 0. SaveListAs consults MayWriteDictionaryOver before such a list replaces its own file.
        // The error_code makes exists answer false on an error instead of throwing.
        if (std::filesystem::exists(DictionaryFileToRead(slot->FilePath.c_str()), error))
            slot->IncompletelyRead = 1;
        Warn("Error Reading a Dictionary.");
    }
    // True also after an incomplete read: what did arrive stays in the entry.
    return true;
}

void DictionaryManagerDialog::CmLoad(Message&)
{
    LoadInto();
    RefreshControls();
}

// Yes lets the words go only after a successful SaveListAs, No drops them unsaved, Cancel keeps
// them. An entry without a list counts as closed, so Remove and Load can call this without testing
// first.
bool DictionaryManagerDialog::CloseList()
{
    DictionaryEntry* entry = Entry();
    if (!entry || !entry->Words)
        return true;
    if (entry->Modified) {
        int answer = RunMessageBox(Handle, "Dictionary has been modified.\r\nDo you want to save the changes?",
                                   CaptionPlain, MB_YESNOCANCEL | MB_ICONQUESTION);
        // A save that did not happen keeps the list, rather than dropping unsaved words.
        if (answer == IDCANCEL || (answer == IDYES && !SaveListAs()))
            return false;
    }
    entry->Words.reset();
    entry->Modified = 0;
    entry->IncompletelyRead = 0;
    SetLabel("Closed");
    PostRepaint();
    // The refresh that follows disables the Close button, so the focus leaves it here; CmRemove
    // sets its own focus afterwards.
    SetFocus(GetDlgItem(Handle, IDOK));
    return true;
}

void DictionaryManagerDialog::CmClose(Message&)
{
    CloseList();
    RefreshControls();
}

void DictionaryManagerDialog::CmSort(Message&)
{
    DictionaryEntry* entry = Entry();
    if (!entry || !entry->Words || entry->Words->Count() < 2)
        return;
    {
        Hourglass hourglass;
        WordList& words = *entry->Words;
        words.Mode = WordList::DictionaryOrder;
        if (!words.Sort(0, words.Count() - 1, false)) {
            Warn("There is not enough memory to sort the Dictionary.");
            return;
        }
        // Sorting moves the words, while the indexes say where each length and first character
        // starts. The spell check dialog's ListWordsBeginning reads its ranges from them.
        words.RebuildIndexes();
    }
    // Counts as a change even when the words were in order already, so closing the list asks about
    // saving.
    entry->Modified = 1;
    ShowWordCount(WordsOf(*entry->Words));
    RefreshControls();
}

void DictionaryManagerDialog::CmMerge(Message&)
{
    DictionaryEntry* entry = Entry();
    if (!entry || !entry->Words)
        return;
    // With the list moved out, LoadInto meets an unloaded entry: CloseList neither asks nor frees
    // anything, and the second file is read into the same entry. Path and marks are kept aside
    // because LoadInto overwrites them.
    std::unique_ptr<WordList> first = std::move(entry->Words);
    const std::string path = entry->FilePath;
    const Boolean8 modified = entry->Modified, partial = entry->IncompletelyRead;
    LoadInto();
    entry = Entry();
    std::unique_ptr<WordList> second = std::move(entry->Words);
    // second is null when the file dialog was cancelled; then, as with an empty file, the first
    // list stays as it was and gets its old Modified mark back.
    if (second && second->Count() > 0) {
        Hourglass hourglass;
        bool firstHadWords = first->Count() > 0;
        // Everything is appended first: two words and two more show as four on the label until the
        // duplicates are dealt with.
        for (LONG i = 0; i < second->Count(); ++i)
            if (LPCSTR word = second->Get(i))
                first->Append(word);
        second.reset();
        ShowWordCount(WordsOf(*first));
        first->Mode = WordList::DictionaryOrder;
        // An empty first list takes the words in the order of the second file and is not sorted.
        if (firstHadWords)
            first->Sort(0, first->Count() - 1, true);
        SetLabel("Removing...");
        first->RemoveDuplicates(0, first->Count() - 1);
        first->RebuildIndexes();
        entry->Modified = 1;
    } else {
        second.reset();
        entry->Modified = modified;
    }
    // The merged list still belongs to the first file, so that file's path and partial mark
    // return, whichever file was read in between.
    entry->Words = std::move(first);
    entry->IncompletelyRead = partial;
    entry->FilePath = path;
    path_->SetText(path);
    ShowWordCount(WordsOf(*entry->Words));
    RefreshControls();
    PostRepaint();
}

bool DictionaryManagerDialog::SaveListAs()
{
    DictionaryEntry* entry = Entry();
    if (!entry || !entry->Words)
        return false;
    std::string path = DictionaryFileToWrite(path_->GetText().c_str());
    if (!RunSaveDictionaryDialog(Handle, path))
        return false;
    // A list read only in part goes over its own file only with the user's consent.
    if (DictionaryFileToWrite(path.c_str()) == DictionaryFileToWrite(entry->FilePath.c_str())
        && !MayWriteDictionaryOver(*entry))
        return false;
    // The entry takes the new name before the write and keeps it if the write fails.
    entry->FilePath = path.substr(0, StoredPathLength);
    path_->SetText(entry->FilePath);
    if (list_->GetString(current_) != entry->FilePath) {
        list_->DeleteString(current_);
        list_->InsertString(entry->FilePath, current_);
        SelectCurrent();
    }
    bool written = false;
    {
        Hourglass hourglass;
        WriteDictionary(entry->FilePath.c_str(), *entry->Words, &written);
    }
    // After a failure the list counts as modified even if it was not before, so CloseList asks
    // again before dropping it; the partial mark stays as it was.
    if (written) {
        entry->Modified = 0;
        entry->IncompletelyRead = 0;
    } else {
        entry->Modified = 1;
        Warn("Error Writing a Dictionary.");
    }
    return written;
}

void DictionaryManagerDialog::CmSaveAs(Message&)
{
    SaveListAs();
    RefreshControls();
}

void DictionaryManagerDialog::CmResetSubstitutions(Message&)
{
    LONG n = config_.SubstitutionMisspellings ? config_.SubstitutionMisspellings->Count() : 0;
    std::string question = DisposeQuestion(n, "one global substitution?", " global substitutions?");
    if (RunMessageBox(Handle, question.c_str(), CaptionPlain, MB_YESNOCANCEL | MB_ICONQUESTION) != IDYES)
        return;
    // The two lists are paired by index, so they go together; one left alone would have no
    // partners.
    config_.SubstitutionMisspellings.reset();
    config_.SubstitutionReplacements.reset();
    RefreshControls();
    PostRepaint();
}

void DictionaryManagerDialog::CmResetIgnored(Message&)
{
    LONG n = config_.IgnoredWords ? config_.IgnoredWords->Count() : 0;
    std::string question = DisposeQuestion(n, "one ignored word?", " ignored words?");
    if (RunMessageBox(Handle, question.c_str(), CaptionPlain, MB_YESNOCANCEL | MB_ICONQUESTION) != IDYES)
        return;
    config_.IgnoredWords.reset();
    RefreshControls();
    PostRepaint();
}

void DictionaryManagerDialog::CmSpellOptions(Message&)
{
    // Works on the live settings, but changes to the head options last only if the manager itself
    // ends with OK, because Finish writes the snapshot back. The same holds for ErrorStyle in
    // CmErrors.
    if (RunSpellOptionsDialog(Handle, config_))
        PostRepaint();
}

void DictionaryManagerDialog::CmErrors(Message&)
{
    if (RunHighlightStyleDialog(Handle, config_.ErrorStyle, ErrorSample)) {
        sample_->SetStyle(ErrorSample, config_.ErrorStyle);
        PostRepaint();
    }
}

void DictionaryManagerDialog::CmHelp(Message&) { ShowHelpTopic(Handle, HelpTopic); }

bool DictionaryManagerDialog::CanClose()
{
    if (!StoreCurrent())
        return false;
    // Makes the edited options the ones that Finish writes back. Without this step the snapshot
    // from SetupWindow would undo them.
    backup_ = SpellingOptionHead::Of(config_);
    return true;
}

void DictionaryManagerDialog::Finish()
{
    // The label's window no longer exists, so SetLabel must not find its handle any more.
    ProgressLabel = 0;
    // Without SetupWindow backup_ holds nothing but defaults, and restoring it would clear the
    // head options.
    if (!setUp_)
        return;  // the dialog never opened: nothing was taken, nothing is put back
    if (current_ >= 0 && current_ < static_cast<int>(config_.Dictionaries.size())) {
        // An entry just added and then cancelled still has an empty FilePath and is dropped here.
        // After OK, StoreCurrent has already insisted on a path.
        const DictionaryEntry* entry = Entry();
        if (!entry || entry->FilePath.empty())
            config_.Dictionaries.erase(config_.Dictionaries.begin() + current_);
    }
    current_ = -1;
    backup_.RestoreInto(config_);
    // Follows the restore, so that the tables are built from the options that finally hold.
    BuildSpellIgnoreTables(config_, true);
}
