/*
 * Runs find and replace for one document window, keeping search options, direction and counters in
 * the shared find settings. CmFind and CmReplace take the options from a dialog, or reuse them
 * when the message carries SearchContinuation, then call FindNext, which performs a single search
 * step. On a hit FindNext shows the match and, in replace mode, hands it to ReplaceMatch; on a
 * miss it reports the end or asks the frame for the next document. Replace All is CmReplace
 * repeating FindNext with one message until nothing is found. The caret line must be stored before
 * a command moves the caret.
 */
#include "editor/FindReplace.h"

#include "core/services/Busy.h"
#include "core/services/CommandIds.h"
#include "core/services/FrameWindows.h"
#include "core/services/MessageBoxes.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/SettingsRecords.h"
#include "core/text/CharacterClasses.h"
#include "editor/CaretMoves.h"
#include "editor/ParagraphCommands.h"
#include "editor/TextSearch.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"

#include <algorithm>
#include <cstring>

namespace {

// Not owned, and null until SetSearchDialogs is called. While it is null, RunDialog returns false,
// so no new search starts, and a replace question counts as Cancel.
SearchDialogs* searchDialogs = nullptr;

// The same values as the Windows results IDYES, IDNO and IDCANCEL.
constexpr int AnswerYes = 6, AnswerNo = 7, AnswerCancel = 2;

// Dereferences without a check, so callers test Settings.FindSettings for null first.
FindSettings& Search() { return *Settings.FindSettings; }

bool HasLetter(const std::string& text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return IsLetter(c); });
}

void ClearUndoHint() { BusyUndoHint = false; }

}  // namespace

void SetSearchDialogs(SearchDialogs* dialogs) { searchDialogs = dialogs; }
SearchDialogs* GetSearchDialogs() { return searchDialogs; }

// Gives the replacement the capitalization of the match: for the replacement "tEXT", a match
// "Word" gives "Text", "WORD" gives "TEXT" and "word" gives "text". A mixed match such as "wORD"
// fits none of the patterns and leaves the replacement as typed.
std::string AdaptReplacementCase(const std::string& match, const std::string& replacement)
{
    if (match.empty())
        return replacement;
    std::string out = replacement;
    auto lowerAll = [&] { AnsiLowerBuffUser(out.data(), static_cast<UINT>(out.size())); };
    bool firstUpper = IsUpper(match[0]);
    // Both start true, so a match of one letter satisfies both; the order of the tests below then
    // decides.
    bool restUpper = true, restLower = true;
    for (std::size_t i = 1; i < match.size(); ++i) {
        restUpper = restUpper && IsUpper(match[i]);
        restLower = restLower && IsLower(match[i]);
    }
    // A one-letter capital is a capitalized word, not an all-capital one.
    if (firstUpper && (match.size() == 1 || restLower)) {
        lowerAll();
        // The capital goes to the first letter, not the first character: "(abc" becomes "(Abc".
        auto letter = std::find_if(out.begin(), out.end(), [](char c) { return IsLetter(c); });
        if (letter != out.end())
            AnsiUpperBuffUser(&*letter, 1);
    } else if (firstUpper && restUpper) {
        AnsiUpperBuffUser(out.data(), static_cast<UINT>(out.size()));
    } else if (!firstUpper && restLower) {
        lowerAll();
    }
    return out;
}

// Offers the selected text as the search text, provided the selection has mode 1, stays on one
// line and holds 1 to 286 characters; otherwise the seed is empty.
std::string SearchSeed(const TextBuffer& b)
{
    if (b.SelectionMode != 1 || b.CurLine != b.AnchorLine)
        return {};
    // The end is clamped to the line's length, since the caret may stand past it. With CurLen 8,
    // anchor 5 and caret 12 the seed is columns 5 to 7. If both ends lie past the text, the
    // difference is not positive and the seed is empty.
    LONG from = std::min(b.CurCol, b.AnchorCol), to = std::min(std::max(b.CurCol, b.AnchorCol), b.CurLen);
    if (to - from < 1 || to - from > 286)
        return {};
    return std::string(b.LineBuffer + from, static_cast<std::size_t>(to - from));
}

SearchCommands::ViewState SearchCommands::Remember() const
{
    ViewState v{};
    if (w_.Scroller) {
        v.X = static_cast<WORD>(w_.Scroller->XPos);
        v.Y = w_.Scroller->YPos;
    }
    v.Col = w_.Buffer.CurCol;
    v.Line = w_.Buffer.CurLine;
    return v;
}

// Puts caret and scroll position back and drops the selection by setting the anchor to the caret.
// The callers finish with UpdateCaret.
void SearchCommands::Restore(const ViewState& v)
{
    TextBuffer& b = w_.Buffer;
    b.MoveTo(v.Col, v.Line);
    b.AnchorCol = b.CurCol;
    b.AnchorLine = b.CurLine;
    if (w_.Scroller)
        w_.Scroller->ScrollTo(v.X, v.Y);
}

void SearchCommands::MoveToSearchStart(const FindSettings& s)
{
    TextBuffer& b = w_.Buffer;
    if (s.Forward)
        b.MoveTo(0, 0);
    else
        b.MoveTo(0, b.LineCount);
    b.AnchorCol = b.CurCol;
    b.AnchorLine = b.CurLine;
}

// Tells whether a whole-document search left the caret at a place that means nothing was found.
// The positions must match those set by MoveToSearchStart. Selection mode 2 counts as moved, even
// if the caret is at the start position.
bool SearchCommands::StayedAtStart(const FindSettings& s, const ViewState&) const
{
    const TextBuffer& b = w_.Buffer;
    if (b.SelectionMode == 2)
        return false;
    return s.Forward ? (b.CurCol == 0 && b.CurLine == 0) || b.CurLine >= b.LineCount
                     : b.CurCol == 0 && b.CurLine == b.LineCount;
}

void SearchCommands::Prepare()
{
    StoreCaretLine(w_.Buffer);
}

// Returns false on cancel or without dialogs, and the caller then gives up before moving the
// caret.
bool SearchCommands::RunDialog(bool replace, FindSettings& s)
{
    s.SeedString = SearchSeed(w_.Buffer);
    if (!searchDialogs)
        return false;
    bool ok = replace ? searchDialogs->RunReplaceDialog(w_.Handle, s) : searchDialogs->RunFindDialog(w_.Handle, s);
    // A replacement without letters, such as "123", has no case to adapt.
    if (ok)
        s.CapitalizationApplies = s.RespectCapitalization && HasLetter(s.ReplaceText);
    return ok;
}

void SearchCommands::CmFind(Message& msg)
{
    if (!FrameAlive || !w_.Ready || !Settings.FindSettings)
        return;
    Prepare();
    FindSettings& s = Search();
    ViewState start = Remember();
    // Forgets the return position of an earlier Replace All; otherwise a miss in FindNext would
    // move the caret there.
    ReplaceStartCol = ReplaceStartLine = -1;
    bool whole = false;
    // A continuation skips the dialog and keeps StartWindow and FoundCount, so a search across
    // documents still knows where it began.
    if (msg.WParam != SearchContinuation) {
        if (!RunDialog(false, s))
            return;
        s.StartWindow = 0;
        s.FoundCount = 0;
        if (s.WholeDocument) {
            whole = true;
            MoveToSearchStart(s);
        }
    }
    // Must be set before FindNext, which opens the find dialog again when no search is ready and
    // the text is empty.
    s.SearchReady = 1;
    s.ReplaceMode = 0;
    Message call{msg.Receiver, msg.Msg, 0, 0, 0};
    w_.UpdateStatus(false);
    FindNext(call);
    // Nothing was found, so the user gets the earlier caret and view back.
    if (whole && StayedAtStart(s, start))
        Restore(start);
    w_.UpdateCaret();
}

void SearchCommands::CmReplace(Message& msg)
{
    if (!FrameAlive || !w_.Ready || !Settings.FindSettings)
        return;
    Prepare();
    FindSettings& s = Search();
    TextBuffer& b = w_.Buffer;
    ViewState start = Remember();
    const bool continuation = msg.WParam == SearchContinuation;
    // A continuation keeps the return position that SearchFromDocumentStart may have set.
    if (!continuation) {
        ReplaceStartCol = ReplaceStartLine = -1;
        if (!RunDialog(true, s))
            return;
        s.StartWindow = 0;
        s.FoundCount = 0;
        if (s.WholeDocument)
            MoveToSearchStart(s);
    }
    s.SearchReady = 1;
    s.ReplaceMode = 1;
    // A copy for this run: the question dialog can switch further questions off without changing
    // the saved option.
    s.PromptThisRun = s.PromptOnReplace;
    w_.UpdateStatus(false);
    SkippedTooLong = 0;

    // The group opened here is the one closed below, whichever way the run ends.
    enum class Group { None, Plain, WholeLine } group = Group::None;
    int busyDepth = 0;
    if (s.ReplaceAll) {
        if (s.PromptOnReplace) {
            b.BeginUndoGroup();
            group = Group::Plain;
        } else {
            BeginBusy();
            ++busyDepth;
            b.BeginLineUndo();
            group = Group::WholeLine;
        }
        // A position already set comes from SearchFromDocumentStart, where start would only be the
        // document's beginning. Otherwise start is the user's place, taken before
        // MoveToSearchStart.
        if (ReplaceStartLine < 0) {
            ReplaceStartCol = start.Col;
            ReplaceStartLine = start.Line;
        }
    }
    // The same message goes through the whole loop because ReplaceMatch counts the replacements in
    // its LParam, which ReportEnd reads.
    Message call{msg.Receiver, msg.Msg, static_cast<WPARAM>(s.ReplaceAll ? SearchContinuation : 0), 0, 0};
    for (;;) {
        bool prompted = s.PromptThisRun != 0;
        DWORD result = FindNext(call);
        if (!s.ReplaceAll || LOWORD(result) == FindNothing)
            break;
        // When the user turns the questions off midway, the rest of the run becomes one busy
        // phase. The depth test keeps it from being opened twice.
        if (prompted && !s.PromptThisRun && busyDepth == 0) {
            BeginBusy();
            ++busyDepth;
        }
    }
    while (busyDepth-- > 0)
        EndBusy();
    if (group == Group::Plain) {
        b.EndUndoGroup();
    } else if (group == Group::WholeLine) {
        StoreCaretLine(b);
        b.LoadLine(b.CurLine);
        b.EndLineUndo();
    }
    // Replace All is left out here, as FindNext returns the caret when the search runs out.
    if (!s.ReplaceAll && s.WholeDocument && !continuation && StayedAtStart(s, start))
        Restore(start);
    // This run showed no matches on the way, so the whole window is repainted once.
    if (group == Group::WholeLine)
        w_.RepaintAll();
    w_.UpdateCaret();
}

std::string SearchCommands::Caption(const FindSettings& s) const
{
    std::string caption = std::string("Tarnel - ") + (s.ReplaceMode ? "Replace" : "Find");
    caption += s.Forward ? " Forward" : s.Backward ? " Backward" : " ?";
    return caption;
}

// Brings the match into view. oldLine is the caret line before the search, so that its old
// appearance can be repainted too.
void SearchCommands::ShowMatch(LONG oldLine, bool question)
{
    if (!w_.Scroller || !w_.Handle)
        return;
    TextBuffer& b = w_.Buffer;
    ::Scroller& sc = *w_.Scroller;
    LONG first = std::min(b.AnchorCol, b.CurCol);
    // A match starting left of the view scrolls back to column 0.
    if (first < sc.XPos)
        sc.ScrollTo(0, sc.YPos);
    LONG lines = w_.GetVisibleLines();
    bool offScreen = b.CurLine < sc.YPos || b.CurLine >= sc.YPos + std::max<LONG>(lines, 1) ||
                     std::max(b.AnchorCol, b.CurCol) > sc.XPos + w_.GetVisibleColumns();
    if (offScreen || question)
        SendMessage(w_.Handle, WM_COMMAND, CM_LINE_TO_CENTER, 0);
    LONG a = std::min(oldLine, b.CurLine), z = std::max(oldLine, b.CurLine);
    // A longer span does not fit in the view, so it is not repainted line by line.
    if (z - a <= lines + 2)
        w_.InvalidateLines(a, 0, z, 0);
}

// Replaces the match at the caret, after a question if this run asks. Returns Yes when replaced,
// No when left alone, and Cancel for other answers; FindNext passes the result on to CmReplace.
int SearchCommands::ReplaceMatch(Message& msg, FindSettings& s, bool replaceAll)
{
    TextBuffer& b = w_.Buffer;
    // An empty search text stands for a control character, a match of one column.
    const LONG length = std::max<LONG>(static_cast<LONG>(s.SearchText.size()), 1);
    // A forward search leaves the caret behind the match, a backward one before it: with length 3
    // and the caret at 10, the match starts at 7 or at 10.
    const LONG start = s.Forward ? b.CurCol - length : b.CurCol;
    std::string match(b.LineBuffer + start, static_cast<std::size_t>(length));
    std::string replacement = s.CapitalizationApplies ? AdaptReplacementCase(match, s.ReplaceText) : s.ReplaceText;
    int answer = AnswerYes;
    if (s.PromptThisRun) {
        w_.ActionRunning = true;
        answer = searchDialogs ? searchDialogs->AskReplace(w_.Handle, Caption(s), match, replacement, s) : AnswerCancel;
        w_.ActionRunning = false;
    }
    if (answer != AnswerYes) {
        w_.InvalidateSelection(false);
        return answer == AnswerNo ? AnswerNo : AnswerCancel;
    }
    // The resulting length must stay below MaxLineLength; reaching it is already refused. The sum
    // is formed in 64 bits so that it cannot overflow.
    const LONG newLength = static_cast<LONG>(replacement.size());
    // A replacement that would pass the line limit leaves the match as it is.
    if (std::int64_t(b.CurLen) - length + newLength >= b.MaxLineLength) {
        if (replaceAll)
            ++SkippedTooLong;
        else
            ShowLineTooLong();
        if (!s.Forward)
            b.CurCol = start;
        // Drops the selection but returns No, so Replace All carries on with the next match.
        b.AnchorCol = b.CurCol;
        b.SelectionMode = 0;
        return AnswerNo;
    }
    // Counted only after the length test, so skipped matches do not enter the reported total.
    msg.LParam += 1;
    // Makes the deletion and insertion one undo step. During Replace All, CmReplace already holds
    // the enclosing undo.
    if (!replaceAll)
        b.BeginUndoGroup();
    b.DeleteText(start, length);
    b.InsertText(start, newLength, replacement.c_str());
    // Going forward, the caret lands behind the new text, so replacing "a" by "aa" does not find
    // its own result again. With start 7 and 5 new characters it is at 12.
    b.CurCol = s.Forward ? start + newLength : start;
    b.AnchorCol = b.CurCol;
    b.SelectionMode = 0;
    if (!replaceAll) {
        b.EndUndoGroup();
        w_.UpdateStatus(false);
    }
    if (w_.AutoWrapApplies())
        ReformatParagraph(w_, false);
    return AnswerYes;
}

DWORD SearchCommands::FindNext(Message& msg)
{
    if (!FrameAlive || !w_.Ready || !Settings.FindSettings)
        return FindNothing;
    FindSettings& s = Search();
    // With nothing to search for yet, the find dialog takes over and runs the search itself, so no
    // result is passed on.
    if (!s.SearchReady && s.SearchText.empty()) {
        Message find{msg.Receiver, msg.Msg, 0, 0, 0};
        CmFind(find);
        return FindNothing;
    }
    TextBuffer& b = w_.Buffer;
    Prepare();
    // Only the call that began the busy phase ends it; within a phase opened by CmReplace it is
    // left alone.
    const bool entered = !BusyActive;
    if (entered)
        BeginBusy();
    DWORD result = FindNothing;
    // ReplaceAll stays set in the settings after a run, so the continuation mark is needed to tell
    // CmReplace's loop from a later single repeat.
    const bool replaceAll = msg.WParam == SearchContinuation && s.ReplaceMode && s.ReplaceAll;
    // A Replace All without questions moves the view once, at its end.
    const bool quiet = s.ReplaceMode && s.ReplaceAll && !s.PromptThisRun;
    LONG oldLine = b.CurLine;
    SearchServices services{&PollCancel, &ClearUndoHint};
    if (FindText(b, s, services)) {
        ++s.FoundCount;
        if (!quiet)
            ShowMatch(oldLine, s.PromptThisRun || !s.ReplaceMode);
        result = s.ReplaceMode ? static_cast<DWORD>(ReplaceMatch(msg, s, replaceAll)) : AnswerYes;
    } else {
        StoreCaretLine(b);
        b.LoadLine(b.CurLine);
        // A canceled single search ends without a message, while a canceled Replace All still
        // reports how many replacements were made.
        if (!CancelRequested || msg.WParam == SearchContinuation) {
            if (s.AllDocuments && !CancelRequested) {
                // The first window is kept while the search passes through the others; a new
                // dialog search clears it.
                if (!s.StartWindow)
                    s.StartWindow = w_.Handle;
                PostMessage(FrameHandle, UM_SEARCH_NEXT_DOCUMENT, 0, 0);
            } else if (!CancelRequested || replaceAll) {
                // The busy phase is suspended while the message box is open, then resumed so that
                // the EndBusy below stays paired.
                if (entered)
                    EndBusy();
                ReportEnd(msg, s);
                if (entered)
                    BeginBusy();
            }
        }
        // The return position is used once, then cleared so that later searches do not jump back
        // to it.
        if (ReplaceStartLine >= 0) {
            b.MoveTo(ReplaceStartCol, ReplaceStartLine);
            b.AnchorCol = b.CurCol;
            b.AnchorLine = b.CurLine;
            ReplaceStartCol = ReplaceStartLine = -1;
        }
    }
    if (entered)
        EndBusy();
    if (!quiet)
        w_.UpdateCaret();
    w_.ActionRunning = false;
    return result;
}

// For Replace All, LParam holds the number of replacements and SkippedTooLong the matches left
// alone; both are spelled out when they are 1.
void SearchCommands::ReportEnd(const Message& msg, const FindSettings& s)
{
    std::string text;
    if (msg.WParam == SearchContinuation && s.ReplaceMode && s.ReplaceAll) {
        LONG count = static_cast<LONG>(msg.LParam);
        if (CancelRequested)
            text = "Replacing has been Canceled!\n\r";
        text += count == 0 ? std::string("No instance") : count == 1 ? std::string("One instance") : std::to_string(count) + " instances";
        text += " of the string '" + s.SearchText + "' replaced by '" + s.ReplaceText + "'.";
        if (SkippedTooLong > 0)
            text += "\n\r" + (SkippedTooLong == 1 ? std::string("One instance") : std::to_string(SkippedTooLong) + " instances") +
                    " left alone: the replacement would make the line too long.";
    } else {
        text = s.SearchText.empty() ? "Control Character not found." : "String '" + s.SearchText + "' not found.";
    }
    RunMessageBox(w_.Handle, text.c_str(), Caption(s).c_str(), MB_OK | MB_ICONINFORMATION);
}

// The reversed direction is stored in the settings, so it also holds for later searches, and a
// second call turns it back.
void SearchCommands::FindReverse(Message& msg)
{
    if (!Settings.FindSettings)
        return;
    FindSettings& s = Search();
    s.Forward = !s.Forward;
    s.Backward = !s.Forward;
    FindNext(msg);
}

void SearchCommands::FindNextForward(Message& msg)
{
    if (!Settings.FindSettings)
        return;
    Search().Forward = 1;
    Search().Backward = 0;
    FindNext(msg);
}

void SearchCommands::FindNextBackward(Message& msg)
{
    if (!Settings.FindSettings)
        return;
    Search().Forward = 0;
    Search().Backward = 1;
    FindNext(msg);
}

// Repeats the last search from the document's beginning, or from its last line when searching
// backward, without showing the dialog.
void SearchCommands::SearchFromDocumentStart(Message& msg)
{
    if (!FrameAlive || !w_.Ready || !Settings.FindSettings)
        return;
    FindSettings& s = Search();
    Prepare();
    ViewState start = Remember();
    const bool replaceAll = s.ReplaceMode && s.ReplaceAll;
    MoveToSearchStart(s);
    if (replaceAll) {
        // Must be set before CmReplace runs, since the caret has already moved and CmReplace would
        // record the wrong place.
        ReplaceStartCol = start.Col;
        ReplaceStartLine = start.Line;
    } else {
        ReplaceStartCol = ReplaceStartLine = -1;
    }
    Message call{msg.Receiver, msg.Msg, SearchContinuation, 0, 0};
    if (s.ReplaceMode)
        CmReplace(call);
    else
        CmFind(call);
    // CmFind and CmReplace do not restore the view on a continuation, so a miss is undone here.
    if (!replaceAll && StayedAtStart(s, start))
        Restore(start);
    w_.UpdateCaret();
}
