/*
 * Walks a scope of the document word by word and acts on each word that NextWord finds: looks it
 * up, replaces it, asks about it or passes over it. SpellCheckRun holds one such walk. Its
 * position is line_ and pos_, which the editing methods move along with the text, while the end of
 * the scope is kept in the buffer as SpellEndLine and SpellEndCol and shifts with edits on that
 * line. A single selected word takes a short path without the walk; otherwise Run opens an undo
 * group and the busy state, and Finish closes both. Each question leaves the busy state first and
 * enters it again if the walk goes on.
 */
#include "editor/SpellCheck.h"

#include "core/services/Busy.h"
#include "core/services/CommandIds.h"
#include "core/services/FrameWindows.h"
#include "core/services/MessageBoxes.h"
#include "core/settings/SettingsRecords.h"
#include "core/text/CharacterClasses.h"
#include "dialogs/spelling/SpellCheckDialog.h"
#include "editor/CaretMoves.h"
#include "editor/ParagraphCommands.h"
#include "editor/SpellScan.h"
#include "winapi/user/Focus.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Timer.h"
#include "winapi/user/WindowPaint.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char SpellCheckCaption[] = "Spell Check";
constexpr LONG StatusEveryLines = 100;
constexpr LONG PollEveryLines = 8;

// Converts in place with the Windows routine, so capitals beyond A to Z follow the system's rules
// for letters.
std::string Upper(std::string text)
{
    AnsiUpperBuffUser(text.data(), static_cast<UINT>(text.size()));
    return text;
}

std::string CapitalFirst(std::string text)
{
    if (!text.empty())
        AnsiUpperBuffUser(text.data(), 1);
    return text;
}

// The text without its leading and trailing characters at or below the blank.
std::string Trimmed(std::string_view text)
{
    // A text of blanks alone moves a up to z and gives an empty string.
    std::size_t a = 0, z = text.size();
    while (a < z && static_cast<unsigned char>(text[a]) <= ' ')
        ++a;
    while (z > a && static_cast<unsigned char>(text[z - 1]) <= ' ')
        --z;
    return std::string(text.substr(a, z - a));
}

// One run over one window. It keeps references to the window, its buffer and the caller's flag, so
// it must not outlive them; SpellCheckDocument uses it as a temporary.
class SpellCheckRun {
public:
    SpellCheckRun(EditorWindow& window, bool& actionRunning)
        : w_(window), b_(window.Buffer), actionRunning_(actionRunning),
          rules_(SpellRules::For(window.Buffer.SecondNameRef, DictionaryLoading::OnDemand))
    {
    }
    void Run();

private:
    bool CheckSelectedWord();
    void ComputeScopeCharacters(LONG line, LONG col);
    const char* LineText(LONG line, LONG& length) const;
    bool FollowEnvironment(const ScanHit& hit);
    void CheckWord(LONG start, LONG length);
    bool AskAboutRepeat(LONG start, LONG length);
    bool IsRepeated(const std::string& word, LONG after) const;
    void OfferUnknown(LONG start, const std::string& word);
    void ReplaceWord(LONG start, const std::string& oldWord, const std::string& newText);
    void SelectFound(LONG line, LONG start, LONG length);
    void CentreCaretLine();
    int AskBox(const std::string& text, UINT style);
    bool RunDialog(char* buffer);
    void Finish();

    EditorWindow& w_;
    TextBuffer& b_;
    // The caller's flag, set for as long as a box or the dialog is open.
    bool& actionRunning_;
    SpellRules rules_;
    SpellCheckCounts counts_;
    // Where the scan goes on. NextWord moves pos_ behind the word it returns; the methods that
    // edit or split a word set it again.
    LONG line_ = 0, pos_ = 0;
    LONG savedCol_ = 0, savedLine_ = 0;
    bool stopped_ = false;        // by Cancel in a question, by Esc: the statistics follow
    bool dialogStopped_ = false;  // by the dialog or an open environment: no statistics
    bool environmentReported_ = false;
};

// The line as the scan may see it. On the last line of the scope the length stops at SpellEndCol,
// so that words, repeats and environment ends beyond the scope are not found. The text itself goes
// on behind that length, so callers must use the length and not look for the terminator.
const char* SpellCheckRun::LineText(LONG line, LONG& length) const
{
    const char* text = b_.GetLineText(line);
    if (!text)
        text = "";
    length = static_cast<LONG>(strnlen(text, LineBufferSize - 1));
    if (line == b_.SpellEndLine)
        length = std::clamp<LONG>(b_.SpellEndCol, 0, length);
    return text;
}

// Counts from the given position to the end of the scope, so Run must have set SpellEndLine and
// SpellEndCol. The first line counts from col: a line of 40 characters started at column 15 adds
// 25. A column behind the line's end adds nothing.
void SpellCheckRun::ComputeScopeCharacters(LONG line, LONG col)
{
    for (LONG l = line; l <= b_.SpellEndLine && l <= b_.LineCount; ++l) {
        LONG length = 0;
        LineText(l, length);
        counts_.ScopeCharacters += std::max<LONG>(0, length - (l == line ? col : 0));
    }
}

// Leaves the caret behind the word and the anchor at its start. ReplaceWord relies on this order
// to find the word again after a paragraph was reformatted.
void SpellCheckRun::SelectFound(LONG line, LONG start, LONG length)
{
    b_.MoveTo(start + length, line);
    b_.AnchorCol = start;
    b_.AnchorLine = line;
    b_.SelectionMode = 2;
}

void SpellCheckRun::CentreCaretLine()
{
    w_.UpdateCaret();
    if (w_.Handle) {
        SendMessage(w_.Handle, WM_COMMAND, CM_LINE_TO_CENTER, 0);
        UpdateWindow(w_.Handle);
    }
}

// Boxes and the dialog run outside the busy state, so that they take input as usual.
int SpellCheckRun::AskBox(const std::string& text, UINT style)
{
    // The busy state is not entered again here; the caller does that once it knows whether the run
    // goes on.
    EndBusy();
    actionRunning_ = true;
    int answer = RunMessageBox(w_.Handle, text.c_str(), SpellCheckCaption, style);
    actionRunning_ = false;
    return answer;
}

// Unlike AskBox it does not end the busy state: OfferUnknown does so before the call, and
// CheckSelectedWord runs before the state has begun. The buffer holds the word on entry and the
// user's choice on return; false ends the run.
bool SpellCheckRun::RunDialog(char* buffer)
{
    actionRunning_ = true;
    bool ok = RunSpellCheckDialog(w_.Handle, buffer, b_.SecondNameRef);
    actionRunning_ = false;
    return ok;
}

// A selection of one word on one line goes straight to the dialog.
bool SpellCheckRun::CheckSelectedWord()
{
    if (b_.SelectionMode != 1 || b_.AnchorLine != b_.CurLine || b_.AnchorCol == b_.CurCol)
        return false;
    // The caret or the anchor can stand behind the end of the line, so the end is cut to the
    // line's length. A selection wholly behind it leaves z <= a.
    LONG a = std::min(b_.AnchorCol, b_.CurCol), z = std::min(std::max(b_.AnchorCol, b_.CurCol), b_.CurLen);
    if (z <= a)
        return false;
    std::string_view raw(b_.LineBuffer + a, static_cast<std::size_t>(z - a));
    std::string word = Trimmed(raw);
    // Anything but one plain word returns false, and Run then checks the selection as a scope.
    if (word.empty() || word.size() > WordList::MaxWordLength)
        return false;
    for (char c : word) {
        if (!IsWordChar(c))
            return false;
    }
    // The blanks that were selected with the word are left out. With " word " selected from column
    // 4 to 10, raw.find gives 1, so the word starts at 5 and the anchor goes to 9.
    LONG start = a + static_cast<LONG>(raw.find(word));
    b_.MoveTo(start, b_.CurLine);
    b_.AnchorCol = start + static_cast<LONG>(word.size());
    b_.AnchorLine = b_.CurLine;
    CentreCaretLine();
    char buffer[SpellingWordBufferSize] = {};
    std::memcpy(buffer, word.data(), word.size());
    if (RunDialog(buffer) && word != buffer) {
        // ReplaceWord works on line_, which Run has not set yet on this path.
        line_ = b_.CurLine;
        ReplaceWord(start, word, buffer);
    }
    w_.UpdateCaret();
    return true;
}

void SpellCheckRun::Run()
{
    StoreCaretLine(b_);
    // A caret inside a word starts the run at that word's first letter: in "the world" with the
    // caret at column 7 the start becomes 4. The column is first cut to the line's length, so that
    // no character behind the text is read.
    LONG startCol = std::min(b_.CurCol, b_.CurLen);
    while (startCol > 0 && IsLetter(b_.LineBuffer[startCol - 1]))
        --startCol;
    if (CheckSelectedWord())
        return;
    b_.BeginUndoGroup();
    // Finish returns the caret here unless the dialog or an open environment stopped the run.
    savedCol_ = b_.CurCol;
    savedLine_ = b_.CurLine;
    line_ = b_.CurLine;
    pos_ = startCol;
    // Without a selection the scope reaches to column 0 of line LineCount.
    b_.SpellEndCol = 0;
    b_.SpellEndLine = b_.LineCount;
    if (b_.SelectionMode == 1) {
        // The caret may stand before or after the anchor; the scope runs from the earlier to the
        // later of the two.
        bool anchorFirst = b_.AnchorLine < b_.CurLine || (b_.AnchorLine == b_.CurLine && b_.AnchorCol < b_.CurCol);
        line_ = anchorFirst ? b_.AnchorLine : b_.CurLine;
        pos_ = anchorFirst ? b_.AnchorCol : b_.CurCol;
        b_.SpellEndLine = anchorFirst ? b_.CurLine : b_.AnchorLine;
        b_.SpellEndCol = anchorFirst ? b_.CurCol : b_.AnchorCol;
    }
    // Counted before the first replacement, so the statistics refer to the text as it was.
    ComputeScopeCharacters(line_, pos_);
    b_.MoveTo(pos_, line_);
    b_.AnchorCol = b_.CurCol;
    b_.AnchorLine = b_.CurLine;
    // The scope is now held in SpellEndLine and SpellEndCol, so the selection is free to mark the
    // words found.
    b_.SelectionMode = 0;
    BeginBusy();
    LONG linesDone = 0;
    while (!stopped_ && !dialogStopped_) {
        LONG length = 0;
        // Fetched anew on each pass, because the word handled before may have changed the line or
        // moved the scan to another one.
        const char* text = LineText(line_, length);
        ScanHit hit = NextWord(rules_, text, length, pos_);
        if (hit.Stop == ScanHit::Word) {
            CheckWord(hit.Start, hit.Length);
            continue;
        }
        if (hit.Stop == ScanHit::OpenEnvironment) {
            if (!FollowEnvironment(hit))
                break;
            continue;
        }
        // Neither a word nor an open environment: the line is used up, and the run ends here if it
        // was the last of the scope.
        if (line_ >= b_.SpellEndLine || line_ >= b_.LineCount)
            break;
        ++line_;
        pos_ = 0;
        if (++linesDone % StatusEveryLines == 0) {
            b_.MoveTo(0, line_);  // the status bar shows how far the run is
            w_.UpdateStatus(false);
        }
        // Esc is looked for every few lines: a poll pumps the queue, which costs more than
        // checking a line.
        if (linesDone % PollEveryLines == 0 && PollCancel())
            stopped_ = true;
    }
    Finish();
}

// The end text of an environment is looked for on the following lines of the scope; when
// the scope ends first the run stops at the environment's start, with one message a run.
bool SpellCheckRun::FollowEnvironment(const ScanHit& hit)
{
    // NextWord has already searched the rest of the starting line, so the search begins one line
    // further down. On success the scan resumes right behind the end text.
    for (LONG l = line_ + 1; l <= b_.SpellEndLine && l <= b_.LineCount; ++l) {
        LONG length = 0, p = 0;
        const char* text = LineText(l, length);
        if (FindEnvironmentEnd(*hit.Environment, text, length, p)) {
            line_ = l;
            pos_ = p;
            return true;
        }
    }
    // Counts as a stop by the dialog, so that Finish leaves the caret at the environment's start.
    dialogStopped_ = true;
    b_.MoveTo(hit.EnvironmentStart, line_);
    b_.AnchorCol = b_.CurCol;
    b_.AnchorLine = b_.CurLine;
    b_.SelectionMode = 0;
    if (!environmentReported_) {
        environmentReported_ = true;
        std::string text = "End of scope detected while skipping the environment: \"" + hit.Environment->StartText
            + " ... " + hit.Environment->EndText + "\".";
        EndBusy();
        actionRunning_ = true;
        ShowInfo(text.c_str());
        actionRunning_ = false;
        BeginBusy();
    }
    return false;
}

void SpellCheckRun::CheckWord(LONG start, LONG length)
{
    ++counts_.Words;
    counts_.WordCharacters += length;
    LONG lineLength = 0;
    const char* text = LineText(line_, lineLength);
    SpellLookup look = LookupSpelling(rules_, text + start, length, LookupUse::Run);
    // Only the part before an apostrophe was judged. For "dog'cat" with "dog" known, pos_ goes
    // back to the apostrophe and "'cat" is the next word.
    if (look.Length < length)
        pos_ = start + look.Length;
    // A copy, since the line's text changes under the replacements below.
    std::string word(text + start, static_cast<std::size_t>(look.Length));
    if (look.Known) {
        const SpellingConfig* c = rules_.Config;
        // A lone apostrophe is never taken for a repeated word.
        if (c && c->Double && (word.size() > 1 || word[0] != '\'') && IsRepeated(word, start + look.Length)
            && !AskAboutRepeat(start, look.Length))
            stopped_ = true;
        return;
    }
    // Ignored and substituted words count as misspelled too; their own counters tell how many of
    // them there were.
    ++counts_.Misspelled;
    const SpellingConfig& c = *rules_.Config;
    if (c.IgnoredWords && LookupWordCaseVariants(word, *c.IgnoredWords) >= 0) {
        ++counts_.Ignored;
        return;
    }
    LONG at = c.SubstitutionMisspellings ? LookupWordCaseVariants(word, *c.SubstitutionMisspellings) : -1;
    // A misspelling without a replacement entry is no substitution; an empty replacement is
    // the user's choice and removes the word.
    if (at >= 0 && c.SubstitutionReplacements && at < c.SubstitutionReplacements->Count()) {
        ++counts_.Substitutions;
        LPCSTR replacement = c.SubstitutionReplacements->Get(at);
        ReplaceWord(start, word, replacement ? replacement : "");
        return;
    }
    OfferUnknown(start, word);
}

// The next word after the column (over blanks and line ends within the scope) begins with
// the same letters, ignoring case, and ends there.
bool SpellCheckRun::IsRepeated(const std::string& word, LONG after) const
{
    LONG line = line_, p = after;
    for (;;) {
        LONG length = 0;
        const char* text = LineText(line, length);
        while (p < length && static_cast<unsigned char>(text[p]) <= ' ' && text[p] != '\0')
            ++p;
        // The first character that is no blank must begin the repeat. After "the", the text " The"
        // is one, while ", the" is not because of the comma, and " them" is not because a letter
        // follows.
        if (p < length) {
            LONG n = static_cast<LONG>(word.size());
            return p + n <= length && SamePrefixIgnoreCase(text + p, word.c_str(), static_cast<UINT>(n))
                && (p + n >= length || !IsLetter(text[p + n]));
        }
        if (line >= b_.SpellEndLine || line >= b_.LineCount)
            return false;
        ++line;
        p = 0;
    }
}

// False when the user cancelled the run.
bool SpellCheckRun::AskAboutRepeat(LONG start, LONG length)
{
    LONG lineLength = 0;
    // Copied before the selection and the edit touch the line.
    std::string word(LineText(line_, lineLength) + start, static_cast<std::size_t>(length));
    SelectFound(line_, start, static_cast<LONG>(word.size()));
    CentreCaretLine();
    int answer = AskBox("Remove this instance of the repeated word '" + word + "'?", MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDYES) {
        b_.MoveTo(start, line_);
        // The first of the two instances goes, together with the blanks behind it on this line:
        // "the the cat" at column 0 loses columns 0 to 3 and becomes "the cat".
        LONG end = start + static_cast<LONG>(word.size());
        while (end < b_.CurLen && b_.LineBuffer[end] >= 1 && static_cast<unsigned char>(b_.LineBuffer[end]) <= ' ')
            ++end;
        b_.DeleteText(start, end - start);
        // The end of the scope moves left with the text, or the run would go on into characters
        // behind the selection.
        if (line_ == b_.SpellEndLine)
            b_.SpellEndCol = std::max<LONG>(0, b_.SpellEndCol - (end - start));
        b_.AnchorCol = b_.CurCol = start;
        b_.SelectionMode = 0;
        // The second instance now stands at start and is checked again, so a third one is asked
        // about as well.
        pos_ = start;
        w_.InvalidateLines(line_, 0, line_, 0);
    }
    w_.UpdateCaret();
    if (answer != IDCANCEL && !CancelRequested)
        BeginBusy();
    return answer != IDCANCEL;
}

void SpellCheckRun::OfferUnknown(LONG start, const std::string& word)
{
    SelectFound(line_, start, static_cast<LONG>(word.size()));
    CentreCaretLine();
    EndBusy();
    char buffer[SpellingWordBufferSize] = {};
    // The buffer was cleared, so the copy is terminated as long as it is longer than the word;
    // NextWord returns none over MaxWordLength.
    std::memcpy(buffer, word.data(), word.size());
    if (!RunDialog(buffer)) {
        dialogStopped_ = true;
        w_.UpdateCaret();
        return;
    }
    // An unchanged word is left as it is, and the scan goes on behind it.
    if (word != buffer)
        ReplaceWord(start, word, buffer);
    w_.UpdateCaret();
    if (!CancelRequested)
        BeginBusy();
}

// Puts the new text, with its capitals fitted to the old word, in place of the old word at start
// on line_, and keeps the scan position and the end of the scope in step. It leaves the result
// selected, unless the line would grow too long, in which case the text stays unchanged and the
// scan passes the word.
void SpellCheckRun::ReplaceWord(LONG start, const std::string& oldWord, const std::string& newText)
{
    std::string text = FollowCapitals(oldWord, newText);
    LONG oldLength = static_cast<LONG>(oldWord.size()), newLength = static_cast<LONG>(text.size());
    // Fitting the capitals can give back the old word even if another text was entered: for
    // "Word", the entry "word" becomes "Word" again. There is then nothing to edit.
    if (text == oldWord && !text.empty()) {
        SelectFound(line_, start, oldLength);
        CentreCaretLine();
        return;
    }
    // CurLen is the length of the caret's line, so the caret must be on the word's line before the
    // test.
    b_.MoveTo(start, line_);
    if (std::int64_t(b_.CurLen) - oldLength + newLength >= b_.MaxLineLength) {
        ShowLineTooLong();
        pos_ = start + oldLength;
        return;
    }
    LONG change = newLength - oldLength;
    // Only a word that lies wholly inside the scope shifts its end: with the end at column 30, a
    // word growing from 3 to 5 letters moves it to 32.
    if (line_ == b_.SpellEndLine && b_.SpellEndCol >= start + oldLength)
        b_.SpellEndCol = std::max<LONG>(0, b_.SpellEndCol + change);
    b_.DeleteText(start, oldLength);
    b_.InsertText(start, newLength, text.c_str());
    SelectFound(line_, start, newLength);
    // The scan goes on behind the new text, which is therefore not checked itself.
    pos_ = start + newLength;
    // Reformatting may move the word to another line. The caret stood behind the word, so the scan
    // and the selection are taken from where it is now.
    if (w_.AutoWrapApplies()) {
        ReformatParagraph(w_, false);
        line_ = b_.CurLine;
        pos_ = b_.CurCol;
        b_.AnchorLine = b_.CurLine;
        b_.AnchorCol = std::max<LONG>(0, b_.CurCol - newLength);
        b_.SelectionMode = 2;
    }
    w_.InvalidateLines(line_, 0, line_, 0);
    w_.UpdateCaret();
}

void SpellCheckRun::Finish()
{
    EndBusy();
    if (w_.Handle && GetCapture() == FrameHandle)
        ReleaseCapture();
    // A mouse drag that was under way when the run began must not go on extending the selection.
    if (w_.Handle) {
        KillTimer(w_.Handle, DragTimerId);
        w_.DragTimerActive = false;
    }
    if (!dialogStopped_) {
        // The replacements may have left fewer lines than before, so the saved position is kept
        // within the document.
        b_.MoveTo(std::min(savedCol_, b_.MaxLineLength), std::min(savedLine_, b_.LineCount));
        b_.AnchorCol = b_.CurCol;
        b_.AnchorLine = b_.CurLine;
        b_.SelectionMode = 0;
        w_.UpdateCaret();
        actionRunning_ = true;
        // A run that met a single word, or none in a scope with text, ends without a box.
        if (counts_.ScopeCharacters == 0)
            ShowInfo("The Scope contains no text.");
        else if (counts_.Words > 1)
            ShowInfo(SpellCheckReport(counts_).c_str());
        actionRunning_ = false;
    }
    // Closes the group that Run opened; each way out of its loop leads here.
    b_.EndUndoGroup();
    w_.InvalidateRange(true, 0, 0, 0, b_.LineCount);
    w_.UpdateStatus(false);
}

}  // namespace

std::string SpellCheckReport(const SpellCheckCounts& c)
{
    std::int64_t share = 0;
    // Rounds to the nearest percent in whole numbers by working in half percents. With 1000
    // characters, 845 of them in words, 155 * 200 / 1000 gives 31, and (31 + 1) / 2 gives 16 for
    // 15.5%. An empty scope would divide by zero and reports 0.
    if (c.ScopeCharacters > 0)
        share = ((c.ScopeCharacters - c.WordCharacters) * 200 / c.ScopeCharacters + 1) / 2;
    return "Misspelled Words: " + std::to_string(c.Misspelled) + "\r\nTotal Words: " + std::to_string(c.Words)
        + "\r\nSubstitutions: " + std::to_string(c.Substitutions) + "\r\nIgnored: " + std::to_string(c.Ignored)
        + "\r\nNon-Text: " + std::to_string(share) + "%\r\n";
}

// The codes are those of WordCapitalization: 0 no capitals, 1 first letter only, 2 all capitals, 3
// mixed. A new text with mixed or full capitals is kept as it was entered.
std::string FollowCapitals(const std::string& oldWord, const std::string& newText)
{
    int from = WordCapitalization(oldWord), to = WordCapitalization(newText);
    if (to == 0) {
        if (from == 1)
            return CapitalFirst(newText);
        if (from == 2)
            return Upper(newText);
        // A mixed word is judged by its majority, leaving out a leading capital. "DON'T" has 3
        // capitals against 1 other character and gives all capitals; "McDonald" has 1 against 6
        // and gives a capital first letter; "iPhone" leaves the new text alone.
        if (from == 3) {
            std::int64_t upper = 0, other = 0;
            for (std::size_t i = 0; i < oldWord.size(); ++i) {
                if (!IsUpper(oldWord[i]))
                    ++other;
                else if (i > 0)
                    ++upper;
            }
            if (upper > other)
                return Upper(newText);
            if (IsUpper(oldWord[0]))
                return CapitalFirst(newText);
        }
    } else if (to == 1 && from == 2) {
        return Upper(newText);
    }
    return newText;
}

void SpellCheckDocument(EditorWindow& window, bool& actionRunning)
{
    if (!FrameAlive || !window.Ready || !window.Handle)
        return;
    SpellCheckRun(window, actionRunning).Run();
}
