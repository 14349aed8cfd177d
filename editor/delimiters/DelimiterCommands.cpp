/*
 * Runs a window's delimiter commands: the text to work on is chosen from the window's buffer, the
 * checker, matcher or active strings do the work, and caret, status or selection are refreshed
 * afterwards. Checks and jumps show their steps through one adapter that turns them into repaints,
 * caret updates and pauses. The message handlers at the end forward to the free functions.
 * ActionRunning is set by hand around a check or a jump, so a return added in between would leave
 * it set.
 */
#include "editor/delimiters/DelimiterCommands.h"

#include "core/delimiters/ActiveStrings.h"
#include "core/services/Busy.h"
#include "core/services/CommandIds.h"
#include "core/services/MessageBoxes.h"
#include "core/settings/SettingsRecords.h"
#include "editor/DocumentWindow.h"
#include "editor/delimiters/CheckScope.h"
#include "editor/delimiters/DelimiterChecker.h"
#include "editor/delimiters/MatchDelimiter.h"
#include "winapi/user/WindowPaint.h"

namespace {
// The checker's and the jump's steps in a document window.
class WindowCheckView : public DelimiterCheckView {
public:
    explicit WindowCheckView(EditorWindow& window) : w_(window) {}
    void Repaint(LONG col, LONG line, LONG length, bool now) override
    {
        // An empty range is widened to one column, so there is something to repaint; with now set,
        // UpdateWindow paints at once instead of waiting for the message loop.
        w_.InvalidateRange(false, col, line, col + std::max<LONG>(length, 1), line);
        if (now && w_.Handle)
            UpdateWindow(w_.Handle);
    }
    void RepaintAll() override { w_.RepaintAll(); }
    void CaretChanged() override { w_.UpdateCaret(); }
    void Pause(WORD ms) override
    {
        if (ms)
            DelayWithMessages(ms);
    }
    bool Cancelled() override { return PollCancel(); }
    void BringSelectionIntoView() override { w_.UpdateCaret(); }

private:
    EditorWindow& w_;
};

// Twice the configured delay, capped because the result is a WORD: 80000 would otherwise wrap to
// 14464. Without a table it is 0, and Pause skips the wait.
WORD SlowDelay()
{
    return Settings.DelimiterTable ? static_cast<WORD>(std::min(2 * Settings.DelimiterTable->SlowModeDelay, 65535)) : 0;
}
}

void CheckDelimitersInScope(DocumentWindow& window, int code)
{
    BusyPhase busy;
    BusyUndoHint = false;
    window.ActionRunning = true;
    TextBuffer& b = window.Buffer;
    WindowCheckView view(window);
    CheckStretch s = ChooseCheckStretch(b, code == 0 ? (CheckPlain | CheckSummary) : CheckFlagsOfCode(code),
                                        window.GetVisibleLines());
    if (s.Scope) {
        // MoveTo gets this caret position back once the scope has been shown as a selection
        // starting at column 0 of its first line. UpdateWindow paints that mark before the pause
        // begins.
        const LONG col = b.CurCol, line = b.CurLine;
        b.AnchorCol = 0;
        b.AnchorLine = s.Earlier.Line;
        b.SelectionMode = ScopeTextMode;
        window.InvalidateSelection(true);
        if (window.Handle)
            UpdateWindow(window.Handle);
        view.Pause(SlowDelay());
        b.SelectionMode = 0;
        b.MoveTo(col, line);
        window.RepaintAll();
    }
    DelimiterChecker(b, view, &window.DelimiterTokens).Check(s.Flags, s.Earlier, s.Later);
    window.UpdateCaret();
    window.UpdateStatus(true);
    window.ActionRunning = false;
}

void MatchDelimiter(DocumentWindow& window)
{
    BusyPhase busy;
    window.ActionRunning = true;
    WindowCheckView view(window);
    JumpToMatchingDelimiter(window.Buffer, view);
    window.UpdateStatus(true);
    window.ActionRunning = false;
}

void FlashMatchingDelimiter(EditorWindow& window, LONG col)
{
    TextBuffer& b = window.Buffer;
    FlashResult r = FindFlashPartner(b, b.CurLine, col, window.GetVisibleLines());
    if (!r.Counts)
        return;
    b.AnchorCol = r.TokenCol;
    b.AnchorLine = b.CurLine;
    // A partner that was found but does not fit still flashes below, while the typed token takes
    // the error mode.
    b.SelectionMode = r.Found && r.Fits ? ComparedTextMode : ErrorTextMode;
    if (r.Found) {
        window.FlashRange = FlashRange{r.PartnerCol, r.PartnerLength, r.PartnerLine};
        window.FlashPending = true;
        window.InvalidateRange(false, r.PartnerCol, r.PartnerLine, r.PartnerCol + r.PartnerLength, r.PartnerLine);
    }
    window.InvalidateSelection(true);
}

void ExecuteActiveStrings(EditorWindow& window)
{
    TextBuffer& b = window.Buffer;
    if (!RunActiveString(b.FileNameRef, b.LineBuffer, b.CurCol, ActiveStringMode::Request))
        return;
    window.UpdateCaret();
    const DWORD options = Settings.DelimiterTable ? Settings.DelimiterTable->Options : 0;
    // Either option is enough; at column 0 there is no character before the caret to match.
    if ((options & (AutoMatchLeftRight | AutoMatchToggled)) && b.CurCol > 0)
        FlashMatchingDelimiter(window, b.CurCol - 1);
}

// The leading :: reaches the free function; the plain name would find this member instead.
void EditorDocument::FlashMatchingDelimiter(LONG col) { ::FlashMatchingDelimiter(*this, col); }

void DocumentWindow::CheckDelimitersInScope() { ::CheckDelimitersInScope(*this, 0); }

void DocumentWindow::CMCheckDelimiters(Message& msg)
{
    int code = 0;
    switch (LOWORD(msg.WParam)) {
    case CM_TRACE_DELIMITERS:
        code = TraceCode;
        break;
    case CM_TRACE_DELIMITERS_SLOW:
        code = TraceSlowCode;
        break;
    case CM_CLOSE_DELIMITERS:
        code = CloseCode;
        break;
    case CM_CLOSE_DELIMITERS_SLOW:
        code = CloseSlowCode;
        break;
    default:
        break;
    }
    msg.WParam = static_cast<WPARAM>(code);
    ::CheckDelimitersInScope(*this, code);
}

void DocumentWindow::CMMatchDelimiter(Message&) { MatchDelimiter(*this); }

void DocumentWindow::CMExecuteActiveStrings(Message&) { ExecuteActiveStrings(*this); }
