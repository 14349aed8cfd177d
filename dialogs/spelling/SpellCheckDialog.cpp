/*
 * Looks up one word and acts on it. The constructor trims the caller's word into original_,
 * SetupWindow lists suggestions for it, and the buttons then work on the text in the combo box,
 * which the user may have changed. Replacing copies that text into the caller's buffer, while
 * ignoring, adding, deleting and global replacement change word lists in the shared Settings.
 * Opened with a word, the dialog closes after Replace, Ignore and Add; opened without one, it
 * stays open for further lookups.
 */
#include "dialogs/spelling/SpellCheckDialog.h"

#include "core/services/FrameWindows.h"
#include "core/services/MessageBoxes.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/SettingsRecords.h"
#include "core/startup/HelpTopics.h"
#include "core/text/CharacterClasses.h"
#include "dialogs/controls/Hourglass.h"
#include "dialogs/spelling/SpellingServices.h"
#include "winapi/controls/ControlStyles.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/user/Cursor.h"
#include "winapi/user/Focus.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"

#include <cstring>
#include <memory>

namespace {

constexpr int ComboId = 111, GlobalReplaceId = 112, ReplaceId = 113, IgnoreId = 114, AddId = 115,
              DeleteId = 116, SuggestionsId = 117, ListWordsId = 118, DoubleId = 119, ConfirmAddId = 120,
              ConfirmRemoveId = 121, HelpId = 998;
constexpr int HelpTopic = 4;
constexpr int EditLimit = 255;

std::string Trimmed(const std::string& text)
{
    std::size_t a = 0, z = text.size();
    // Control characters go as well as blanks, so a tab, "word" and a line end give "word". The
    // cast matters: as signed values, characters from 0x80 up would be negative and be trimmed
    // too.
    while (a < z && static_cast<unsigned char>(text[a]) <= ' ')
        ++a;
    while (z > a && static_cast<unsigned char>(text[z - 1]) <= ' ')
        --z;
    return text.substr(a, z - a);
}

std::string Upper(std::string text)
{
    AnsiUpperBuffUser(text.data(), static_cast<UINT>(text.size()));
    return text;
}

bool HasUpperAfterFirst(const std::string& text)
{
    // True for "McDonald", false for "Paris" and for a single letter.
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (IsUpper(text[i]))
            return true;
    }
    return false;
}

// A pattern with "?" matches position by position; one without it as a prefix.
bool MatchesPattern(LPCSTR word, const std::string& pattern)
{
    if (pattern.find('?') == std::string::npos)
        return SamePrefixIgnoreCase(word, pattern.c_str(), static_cast<UINT>(pattern.size()));
    // Reads word[i] for each position of the pattern other than "?", so the word must be at least
    // as long as the pattern; ListWordsBeginning sees to that by starting at the pattern's length.
    // Longer words match on their beginning: "c?t" accepts "cat" and also "cattle".
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '?')
            continue;
        char a[2] = {word[i], 0}, b[2] = {pattern[i], 0};
        if (!SamePrefixIgnoreCase(a, b, 1))
            return false;
    }
    return true;
}

// May be null, so the callers test it before use.
SpellingConfig* Config() { return Settings.SpellingConfig.get(); }

void PostRepaintToFrame()
{
    if (FrameHandle)
        PostMessage(FrameHandle, UM_REPAINT, 0, 0);
}

}  // namespace

bool RunSpellCheckDialog(HWND parent, LPSTR word, LPCSTR fileName)
{
    Window* owner = parent ? Window::FromHandle(parent) : nullptr;
    SpellCheckDialog dialog(owner, word, fileName);
    return dialog.Execute() == IDOK;
}

SpellCheckDialog::SpellCheckDialog(Window* parent, LPSTR word, LPCSTR fileName)
    : Dialog(parent, SpellCheckDialogResource), word_(word), fileName_(fileName ? fileName : "")
{
    SetCursor(LoadCursor(0, IDC_WAIT));
    // A null word is allowed and counts as an empty one. Otherwise the buffer must have
    // SpellingWordBufferSize bytes: no more than one less is read here, even without a terminating
    // zero, and ReplaceWith may fill it to the end.
    if (word_)
        original_ = Trimmed(std::string(word_, strnlen(word_, SpellingWordBufferSize - 1)));
    words_ = MakeChild<ComboBoxControl>(ComboId);
    double_ = MakeChild<CheckBoxControl>(DoubleId);
    confirmAdd_ = MakeChild<CheckBoxControl>(ConfirmAddId);
    confirmRemove_ = MakeChild<CheckBoxControl>(ConfirmRemoveId);
}

const HandlerTable& SpellCheckDialog::ClassHandlers()
{
    static const HandlerTable table(Dialog::ClassHandlers(), {
        On(NotificationKey(GlobalReplaceId), &SpellCheckDialog::CmGlobalReplace, "replace here and in later runs"),
        On(NotificationKey(ReplaceId), &SpellCheckDialog::CmReplace, "replace the word"),
        On(NotificationKey(IgnoreId), &SpellCheckDialog::CmIgnore, "ignore the word from now on"),
        On(NotificationKey(AddId), &SpellCheckDialog::CmAdd, "add the word to the dictionaries"),
        On(NotificationKey(DeleteId), &SpellCheckDialog::CmDelete, "delete the word from the dictionaries"),
        On(NotificationKey(SuggestionsId), &SpellCheckDialog::CmSuggestions, "more suggestions"),
        On(NotificationKey(ListWordsId), &SpellCheckDialog::CmListWords, "list the words beginning so"),
        On(NotificationKey(HelpId), &SpellCheckDialog::CmHelp, "help"),
        On(NotificationKey(ComboId), &SpellCheckDialog::ComboNotified, "a double click replaces"),
    });
    return table;
}

void SpellCheckDialog::SetupWindow()
{
    Dialog::SetupWindow();
    SendDlgItemMessage(Handle, ComboId, CB_LIMITTEXT, EditLimit, 0);
    if (const SpellingConfig* config = Config()) {
        double_->SetCheck(config->Double ? 1 : 0);
        confirmAdd_->SetCheck(config->ConfirmAdd ? 1 : 0);
        confirmRemove_->SetCheck(config->ConfirmRemove ? 1 : 0);
    }
    EnableWindow(GetDlgItem(Handle, AddId), AnyDictionaryTakesNewWords(fileName_.c_str()));
    if (!original_.empty()) {
        // Has to precede TopSuggestionMatches, which judges the word by the first line of the
        // list.
        ShowSuggestions(original_, 15, false);
        std::string caption = "Check Spelling for  \"" + original_ + "\"";
        if (TopSuggestionMatches(original_))
            caption += "  OK";
        SetWindowText(Handle, caption.c_str());
    } else {
        // With no word given there is nothing to replace; the other buttons work on whatever is
        // typed.
        EnableWindow(GetDlgItem(Handle, GlobalReplaceId), FALSE);
        EnableWindow(GetDlgItem(Handle, ReplaceId), FALSE);
    }
    // Ends the wait cursor that the constructor set.
    SetCursor(LoadCursor(0, IDC_ARROW));
}

std::string SpellCheckDialog::EditedText() const { return Trimmed(words_->GetText()); }

// Tells whether the first suggestion is the text itself, allowing for capitals. "word" in the list
// accepts "word", "Word" and "WORD" but not "wOrd"; "Paris" accepts "Paris" and "PARIS" but not
// "paris"; "McDonald", with a capital inside, accepts only itself.
bool SpellCheckDialog::TopSuggestionMatches(const std::string& text) const
{
    if (words_->GetCount() <= 0)
        return false;
    std::string top = words_->GetString(0);
    if (top == text)
        return true;
    if (top.empty() || HasUpperAfterFirst(top))
        return false;
    if (!IsUpper(top[0])) {
        std::string capital = top;
        AnsiUpperBuffUser(capital.data(), 1);
        if (capital == text)
            return true;
    }
    return Upper(top) == text;
}

void SpellCheckDialog::SelectTopWhenItMatches(const std::string& text)
{
    if (TopSuggestionMatches(text))
        words_->SetSelIndex(0);
}

// The list shows candidates 0..wanted of the merged suggestions; the edit keeps the text.
void SpellCheckDialog::ShowSuggestions(const std::string& text, int wanted, bool fullSearch)
{
    Hourglass hourglass;
    words_->ClearList();
    // Set after ClearList, because resetting a Windows combo box empties its edit as well.
    words_->SetText(text);
    auto list = std::make_unique<SuggestionList>();
    list->Wanted = static_cast<WORD>(wanted);
    list->FirstLetterOnly = 0;
    CollectSuggestions(text.c_str(), fileName_.c_str(), *list, fullSearch);
    // The limit is inclusive: 15 shows up to 16 candidates and 31 up to 32. A null candidate ends
    // the list earlier.
    for (int i = 0; i <= wanted && list->Candidates[static_cast<std::size_t>(i)]; ++i)
        words_->AddString(list->Candidates[static_cast<std::size_t>(i)]);
    SelectTopWhenItMatches(text);
}

void SpellCheckDialog::ReplaceWith(const std::string& text)
{
    // Text that is too long is cut to leave room for the terminating zero. Without a buffer the
    // dialog only closes with OK.
    if (word_) {
        std::size_t n = std::min(text.size(), SpellingWordBufferSize - 1);
        std::memcpy(word_, text.data(), n);
        word_[n] = '\0';
    }
    CloseWindow(IDOK);
}

void SpellCheckDialog::CloseWhenOpenedWithWord()
{
    if (!original_.empty())
        CloseWindow(IDOK);
}

void SpellCheckDialog::CmReplace(Message&)
{
    std::string text = EditedText();
    if (!text.empty())
        ReplaceWith(text);
}

void SpellCheckDialog::ComboNotified(Message& msg)
{
    // Without an original word a double click does nothing, in keeping with the disabled Replace
    // button.
    if (msg.LParamHi() == CBN_DBLCLK && !original_.empty())
        CmReplace(msg);
}

// The word the dialog was opened with becomes a misspelling replaced by the text; a pair of
// lists that no longer line up is dropped whole rather than pairing wrong replacements.
bool SpellCheckDialog::AddSubstitution(const std::string& text)
{
    SpellingConfig* config = Config();
    if (!config || original_.empty())
        return false;
    if (!config->SubstitutionMisspellings)
        config->SubstitutionMisspellings = WordList::Init();
    if (!config->SubstitutionReplacements)
        config->SubstitutionReplacements = WordList::Init();
    WordList* wrong = config->SubstitutionMisspellings.get();
    WordList* right = config->SubstitutionReplacements.get();
    if (!wrong || !right)
        return false;
    // The lists are parallel: entry i of right replaces entry i of wrong. A known misspelling only
    // gets a new replacement, so no second pair arises.
    LONG at = wrong->Find(original_);
    if (at >= 0) {
        right->SetString(at, text, true);
    } else {
        at = wrong->AddSorted(original_.c_str());
        // The gap opens at the index where the misspelling went in: inserted at 1, it moves the
        // old replacements from 1 on up by one, and each keeps its partner. The two min calls keep
        // the index within right when that list is shorter.
        if (at >= 0 && right->InsertGap(std::min(at, right->Count()), 1))
            right->SetString(std::min(at, right->Count() - 1), text, true);
    }
    // Also finds lists that differed beforehand: 5 and 3 entries become 6 and 4 above and are
    // still unequal. A gap that could not be made shows up here too.
    if (wrong->Count() != right->Count()) {
        config->SubstitutionMisspellings.reset();
        config->SubstitutionReplacements.reset();
        RunMessageBox(Handle,
                      "An unexpected Error has occurred while inserting a substitution...\r\n"
                      "All global substitutions are discarded.",
                      CaptionPlain, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

void SpellCheckDialog::CmGlobalReplace(Message&)
{
    std::string text = EditedText();
    if (text.empty() || original_.empty())
        return;
    // Comes before ReplaceWith, which closes the window that a message box would need as its
    // owner. The word is replaced here even if no substitution could be stored.
    AddSubstitution(text);
    ReplaceWith(text);
}

void SpellCheckDialog::CmIgnore(Message&)
{
    std::string text = EditedText();
    SpellingConfig* config = Config();
    if (text.empty() || !config)
        return;
    if (!config->IgnoredWords)
        config->IgnoredWords = WordList::Init();
    // It is the edited text that gets ignored, which need not be the word the dialog was opened
    // with.
    if (config->IgnoredWords)
        config->IgnoredWords->AddSorted(text.c_str());
    PostRepaintToFrame();
    CloseWhenOpenedWithWord();
}

void SpellCheckDialog::CmAdd(Message&)
{
    std::string text = EditedText();
    SpellingConfig* config = Config();
    if (text.empty() || !config)
        return;
    bool added = false;
    for (const std::unique_ptr<DictionaryEntry>& entry : config->Dictionaries) {
        // Words is used below without a test, so this relies on DictionaryAppliesTo refusing null
        // entries and those with no list loaded. CmDelete and ListWordsBeginning rely on it too.
        if (!DictionaryAppliesTo(entry.get(), fileName_.c_str()) || !entry->AddNewWords)
            continue;
        if (entry->Words->Find(text) >= 0)
            continue;
        if (confirmAdd_->GetCheck()) {
            std::string question = "Do you want to add the word \"" + text + "\" to the dictionary \""
                + entry->FilePath + "\"?";
            // No skips this dictionary alone, while Cancel ends the whole round. With three
            // dictionaries, Yes and then Cancel leaves the word in the first only; what was added
            // before stays.
            int answer = RunMessageBox(Handle, question.c_str(), CaptionPlain, MB_YESNOCANCEL | MB_ICONQUESTION);
            if (answer == IDCANCEL)
                break;
            if (answer != IDYES)
                continue;
        }
        if (entry->Words->AddSorted(text.c_str()) >= 0) {
            // This mark makes the Dictionary Manager ask before it closes the list.
            entry->Modified = 1;
            added = true;
        }
    }
    if (added)
        PostRepaintToFrame();
    CloseWhenOpenedWithWord();
}

void SpellCheckDialog::CmDelete(Message&)
{
    std::string text = EditedText();
    SpellingConfig* config = Config();
    if (text.empty() || !config)
        return;
    bool deleted = false;
    for (const std::unique_ptr<DictionaryEntry>& entry : config->Dictionaries) {
        // AddNewWords is not asked for here: a dictionary that takes no new words can still lose
        // one.
        if (!DictionaryAppliesTo(entry.get(), fileName_.c_str()))
            continue;
        LONG at = entry->Words->Find(text);
        if (at < 0)
            continue;
        if (confirmRemove_->GetCheck()) {
            std::string question = "Do you want to remove the word \"" + text + "\" from the dictionary \""
                + entry->FilePath + "\"?";
            int answer = RunMessageBox(Handle, question.c_str(), CaptionPlain, MB_YESNOCANCEL | MB_ICONQUESTION);
            if (answer == IDCANCEL)
                break;
            if (answer != IDYES)
                continue;
        }
        if (entry->Words->Delete(at) >= 0) {
            entry->Modified = 1;
            deleted = true;
        }
    }
    if (deleted)
        PostRepaintToFrame();
    // The dialog stays open: the keys go to the word again, also after a question.
    SetFocus(words_->Handle);
}

void SpellCheckDialog::CmSuggestions(Message&)
{
    std::string text = EditedText();
    if (text.empty())
        return;
    // Searches for the text as edited, with a higher limit and the full search that SetupWindow
    // leaves out.
    ShowSuggestions(text, 31, true);
    SetFocus(words_->Handle);
}

void SpellCheckDialog::CmListWords(Message&)
{
    std::string text = EditedText();
    if (text.empty())
        return;
    Hourglass hourglass;
    words_->ClearList();
    char upper = text[0], lower = text[0];
    AnsiUpperBuffUser(&upper, 1);
    AnsiLowerBuffUser(&lower, 1);
    // The first-character index keeps capitals and small letters apart, so "cat" needs one pass
    // for "C" and one for "c". For "?" or a digit both forms are equal, and a second pass would
    // list the same words twice.
    ListWordsBeginning(upper, text);
    if (lower != upper)
        ListWordsBeginning(lower, text);
    words_->SetText(text);
    SelectTopWhenItMatches(text);
    SetFocus(words_->Handle);
}

// The words of every applicable dictionary, of the pattern's length and longer, that begin
// with `first` ("?": any) and match the pattern, each only from the first dictionary that
// holds it; an empty line follows each dictionary that listed words.
void SpellCheckDialog::ListWordsBeginning(char first, const std::string& pattern)
{
    SpellingConfig* config = Config();
    if (!config)
        return;
    // Lists already gone through. A list joins only after its own scan, since otherwise it would
    // find, and so hide, its own words.
    std::vector<const WordList*> earlier;
    for (const std::unique_ptr<DictionaryEntry>& entry : config->Dictionaries) {
        if (!DictionaryAppliesTo(entry.get(), fileName_.c_str()))
            continue;
        const WordList& list = *entry->Words;
        bool listed = false;
        // "cat" visits the words of 3, 4 and more characters, up to IndexLengths - 1. The pattern
        // is not empty, as CmListWords has returned in that case.
        for (std::size_t length = pattern.size(); length < WordList::IndexLengths; ++length) {
            if (list.LengthCount(length) <= 0)
                continue;
            // The index gives one unbroken run of words, from `from` to from + count - 1, so the
            // rest of the list is not searched. The cast to unsigned char keeps characters from
            // 0x80 up from becoming negative indexes.
            LONG from = first == '?' ? list.LengthStart(length) : list.FirstCharStart(length, static_cast<unsigned char>(first));
            LONG count = first == '?' ? list.LengthCount(length) : list.FirstCharCount(length, static_cast<unsigned char>(first));
            for (LONG i = from; i < from + count; ++i) {
                LPCSTR word = list.Get(i);
                // The index has settled only the length and the first character; the rest of the
                // pattern is compared here, without regard to case.
                if (!word || !MatchesPattern(word, pattern))
                    continue;
                bool held = false;
                for (const WordList* before : earlier)
                    held = held || before->Find(word) >= 0;
                if (held)
                    continue;
                words_->AddString(word);
                listed = true;
            }
        }
        if (listed)
            words_->AddString("");
        earlier.push_back(&list);
    }
}

void SpellCheckDialog::CmHelp(Message&) { ShowHelpTopic(Handle, HelpTopic); }

// Every close with OK (also after Replace, Ignore and Add) keeps the three options.
bool SpellCheckDialog::CanClose()
{
    // With no configuration there is nowhere to keep the options, and the dialog closes all the
    // same.
    if (SpellingConfig* config = Config()) {
        config->Double = double_->GetCheck() ? 1 : 0;
        config->ConfirmAdd = confirmAdd_->GetCheck() ? 1 : 0;
        config->ConfirmRemove = confirmRemove_->GetCheck() ? 1 : 0;
    }
    return true;
}
