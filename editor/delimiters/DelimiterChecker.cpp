/*
 * Checks that delimiters pair up over a stretch of the text buffer, reading it token by token: an
 * opening token is pushed on a stack, a closing one is judged against the top entry. The first
 * error stops the run, selects the offending place and warns; a run that reaches its end reports
 * or inserts the closings still owed, or shows a summary. Check drives everything and sets the
 * rules, flags, remembered caret and end position that the other methods rely on. Edits made on
 * the way shift those positions, so later steps still point at the same text.
 */
#include "editor/delimiters/DelimiterChecker.h"

#include "core/services/MessageBoxes.h"

#include <algorithm>
#include <cstring>

namespace {
// Right delimiters are never expected farther than this many lines.
constexpr std::int32_t UnlimitedLines = 16000000;
// Messages are built within the box's buffer of 1000 bytes.
constexpr std::size_t MessageLimit = 999;
}

void DelimiterCheckView::Warn(const std::string& text) { ShowWarning(text.c_str()); }
void DelimiterCheckView::Inform(const std::string& text) { ShowInfo(text.c_str()); }

WORD CheckFlagsOfCode(int code)
{
    switch (code) {
    case TraceCode:
        return CheckFollow;
    case TraceSlowCode:
        return CheckFollow | CheckSlow;
    case CloseCode:
        return CheckFollow | CheckInsertMissing;
    case CloseSlowCode:
        return CheckFollow | CheckSlow | CheckInsertMissing;
    default:
        return CheckPlain;
    }
}

// Without a stack from the caller the checker makes its own. Tokens may refer to *OwnStack, so
// OwnStack has to be declared before it in the class, and Stack and Depth after Tokens.
DelimiterChecker::DelimiterChecker(TextBuffer& buffer, DelimiterCheckView& view, DelimiterTokenStack* stack)
    : OwnStack(stack ? nullptr : std::make_unique<DelimiterTokenStack>()), Tokens(stack ? *stack : *OwnStack),
      Stack(Tokens.Entries), Depth(Tokens.Depth), buffer_(buffer), view_(view)
{
}

int DelimiterChecker::MessageDelay() const { return rules_.Table ? rules_.Table->SlowModeDelay : 0; }

std::string_view DelimiterChecker::LineText(LONG line) const
{
    // Line LineCount itself is readable; the one past it reads as empty, which a whole-text check
    // relies on.
    if (line < 0 || line > buffer_.LineCount)
        return {};
    const char* text = buffer_.GetLineText(line);
    return text ? std::string_view(text) : std::string_view();
}

DelimiterCheckResult DelimiterChecker::Check(WORD flags, TextPosition earlier, TextPosition later)
{
    result_ = {};
    flags_ = flags;
    rules_ = ReadDelimiterRules(buffer_.FileNameRef);
    buffer_.SelectionMode = 0;
    view_.RepaintAll();
    // Stores the line being edited first, because the scan reads lines through GetLineText and not
    // from LineBuffer.
    buffer_.PutLine(buffer_.CurLine, buffer_.LineBuffer);
    // Names and closings inserted during the check are undone together. Every way out of the loop
    // below leads to the matching EndUndoGroup.
    buffer_.BeginUndoGroup();
    caret_ = {buffer_.CurCol, buffer_.CurLine};
    // Kept in a member because InsertEndName moves it when the last line grows.
    later_ = later;
    Depth = 0;
    view_.Level(0);
    const bool shown = flags_ & (CheckFollow | CheckSlow);
    bool running = true, beyond = false;
    LONG line = earlier.Line;
    for (; running && line <= later_.Line; ++line) {
        if (view_.Cancelled()) {
            result_.Cancelled = true;
            break;
        }
        if (rules_.Has(ApplyLineLimits) && !LineLimitsHold(line)) {
            running = false;
            break;
        }
        beyond = beyond || line > buffer_.LineCount;
        std::string_view text = LineText(line);
        LONG end = static_cast<LONG>(text.size());
        // The last line is cut at the end position, so tokens beyond it are not seen.
        if (line == later_.Line)
            end = std::min(end, later_.Col);
        LONG scan = line == earlier.Line ? earlier.Col : 0;
        while (running && scan < end) {
            DelimiterToken token;
            std::string error;
            TokenScan r = NextDelimiterToken(rules_, text.substr(0, static_cast<std::size_t>(end)), line, scan,
                                             {Stack.data(), static_cast<int>(Depth)}, token, error);
            if (r == TokenScan::None)
                break;
            if (r == TokenScan::SyntaxError) {
                Fail("Delimiters Syntax Error: \n\r" + error, token, scan);
                running = false;
                break;
            }
            if (shown) {
                Select(token, TokenTextMode, token.Col + token.Length);
                view_.Repaint(token.Col, token.Line, token.Length, true);
            }
            // A closing token that was merely ignored leaves the depth as it was, so only a real
            // pop counts as a closed pair.
            LONG before = Depth;
            if (!ProcessToken(token, scan, end)) {
                running = false;
                break;
            }
            // InsertEndName may have changed the line, and the old view would then point at
            // outdated text.
            text = LineText(line);
            result_.MaxDepth = std::max(result_.MaxDepth, static_cast<int>(Depth));
            if (Depth < before)
                ++result_.ClosedPairs;
            buffer_.SelectionMode = 0;
            if (flags_ & CheckSlow)
                view_.Pause(1);
        }
    }
    // Errors and exceeded line limits clear running; only a full pass gets to the closing or the
    // report.
    result_.Completed = running && !result_.Cancelled;
    if (result_.Completed) {
        result_.StoppedAt = {later_.Col, later_.Line};
        result_.OpenAtEnd = static_cast<int>(Depth);
        // A whole-text check starts with the caret at 0,0. If it ends balanced the caret stays
        // there; with entries open it goes to line LineCount, so that CloseOpen inserts at the end
        // of the text.
        if (beyond && (Depth > 0 || caret_.Line != 0 || caret_.Col != 0))
            buffer_.MoveTo(0, buffer_.LineCount);
        else
            buffer_.MoveTo(caret_.Col, caret_.Line);
        if (Depth > 0 && (flags_ & CheckInsertMissing)) {
            CloseOpen();
        } else if (Depth > 0) {
            ReportOpen();
        } else if (flags_ & CheckSummary) {
            result_.Message = "No Delimiters Errors Detected.\r\n\nNumber of Delimiters: "
                + std::to_string(result_.ClosedPairs) + "\r\n\nMaximal Stack Depth:  " + std::to_string(result_.MaxDepth)
                + "\r\n";
            view_.Inform(result_.Message);
        }
    } else if (result_.Cancelled) {
        // After an error the caret is left at the place Select marked; only a cancelled run puts
        // it back here.
        buffer_.MoveTo(caret_.Col, caret_.Line);
    }
    // The stack may belong to the caller, so it is handed back empty.
    Depth = 0;
    view_.CaretChanged();
    view_.RepaintAll();
    buffer_.EndUndoGroup();
    view_.Level(0);
    return result_;
}

bool DelimiterChecker::ProcessToken(DelimiterToken& token, LONG& scan, LONG& end)
{
    return (token.Flags & TokenOpens) ? Push(token) : Match(token, scan, end);
}

bool DelimiterChecker::Push(const DelimiterToken& token)
{
    if (Depth >= DelimiterStackCapacity) {
        Fail("Delimiters Stack Capacity Exceeded: " + std::to_string(DelimiterStackCapacity - 1) + ".", token,
             token.Col + token.Length);
        return false;
    }
    // Depth is raised before the store, so entries occupy 1 to Depth and slot 0 stays unused. The
    // other loops count down to 1 for that reason.
    Stack[static_cast<std::size_t>(++Depth)] = token;
    view_.Level(static_cast<int>(Depth));
    if (!(flags_ & CheckPlain))
        view_.Repaint(token.Col, token.Line, token.Length, false);
    return true;
}

// Returns true when the scan may go on: the pair matched and was popped, or the token may be
// ignored. On a mismatch of an ignorable token the opening entry stays on the stack for a later
// closing. scan and end are passed on because inserting a name changes the line under the scan.
bool DelimiterChecker::Match(DelimiterToken& token, LONG& scan, LONG& end)
{
    if (Depth == 0) {
        if (token.Flags & TokenIgnoreUnmatched)
            return true;
        Fail("Extra \"" + RightTokenText(rules_, token) + "\" or forgotten \"" + OpeningTextFor(rules_, token) + "\".",
             token, scan);
        return false;
    }
    DelimiterToken& top = Stack[static_cast<std::size_t>(Depth)];
    top.Flags |= TokenCompared;
    if (flags_ & (CheckFollow | CheckSlow)) {
        view_.Repaint(top.Col, top.Line, top.Length, true);
        view_.Pause(1);
        if (flags_ & CheckSlow)
            view_.Pause(static_cast<WORD>(MessageDelay()));
    }
    int judged = MatchDelimiterTokens(rules_, token, top);
    // The sign is tested first, since a negative result would have high bits set and could pass
    // the flag test by accident.
    if (judged > 0 && (judged & NameToInsert)) {
        // An insertion the line cannot take is judged as if names were never inserted.
        if (InsertEndName(token, top, scan, end)) {
            judged = 1 | MatchNameInserted;
        } else {
            DelimiterRules strict = rules_;
            strict.Options &= ~static_cast<DWORD>(AutoInsertEndName);
            judged = MatchDelimiterTokens(strict, token, top);
        }
    }
    top.Flags &= static_cast<WORD>(~TokenCompared);
    // Compared as whole values: a 1 combined with another bit, such as MatchControlDiffers, is
    // still a mismatch.
    if (judged == 1 || judged == (1 | MatchNameInserted)) {
        // top still refers to the popped slot, which keeps its contents until the next push, so it
        // can be repainted below.
        --Depth;
        view_.Level(static_cast<int>(Depth));
        if (flags_ & (CheckFollow | CheckSlow)) {
            view_.Pause(9);
            view_.Repaint(top.Col, top.Line, top.Length, false);
            buffer_.SelectionMode = 0;
            view_.RepaintAll();
            view_.Pause(1);
            view_.Pause(9);
        }
        return true;
    }
    if (token.Flags & TokenIgnoreUnmatched)
        return true;
    std::string message = "Right Delimiter \"" + RightTokenText(rules_, token) + "\" does not match \"" + EntryText(top)
        + "\".";
    if (judged == (1 | MatchControlDiffers))
        message += "\r\n\nForgotten \"\\\"?";
    // Flash puts caret and selection back, so it has to come before Fail, whose selection is to
    // remain.
    Flash(top);
    Fail(message, token, scan);
    return false;
}

// Gives an "\end" the name of the open entry and returns false, with nothing else touched, if the
// buffer refuses the text. For "\end{}" at column 0 and the name "abc", "{abc}" goes in at column
// 4, the old "{}" now at column 9 is deleted, delta is 5 - 2 = 3, scanning resumes at 9 and end
// grows from 6 to 9.
bool DelimiterChecker::InsertEndName(const DelimiterToken& token, const DelimiterToken& top, LONG& scan, LONG& end)
{
    const LONG col = token.Col + 4;  // just after the "d" of "\end"
    const std::string name = "{" + std::string(TokenName(top)) + "}";
    std::string_view text = LineText(token.Line);
    // The length test comes first because substr throws when its start lies past the end.
    bool emptyBraces = text.size() >= static_cast<std::size_t>(col) + 2 && text.substr(static_cast<std::size_t>(col), 2) == "{}";
    buffer_.MoveTo(col, token.Line);
    if (!buffer_.InsertText(col, static_cast<LONG>(name.size()), name.c_str()))
        return false;
    LONG delta = static_cast<LONG>(name.size());
    if (emptyBraces) {
        buffer_.DeleteText(col + delta, 2);
        delta -= 2;
    }
    scan = col + static_cast<LONG>(name.size());
    end += delta;
    // Positions at or after the insertion move along: a caret at column 5, between the old braces,
    // lands on 8, just before the new closing brace.
    if (caret_.Line == token.Line && caret_.Col >= col)
        caret_.Col += delta;
    if (later_.Line == token.Line && later_.Col >= col)
        later_.Col += delta;
    view_.CaretChanged();
    view_.RepaintAll();
    if (!(flags_ & CheckSlow))
        view_.Pause(9);
    return true;
}

bool DelimiterChecker::LineLimitsHold(LONG line)
{
    for (LONG i = Depth; i >= 1; --i) {
        const DelimiterToken& e = Stack[static_cast<std::size_t>(i)];
        if (e.Kind != TokenSingle)
            continue;
        std::int32_t limit = rules_.Entry(static_cast<char>(e.Character)).LineLimit;
        if (limit >= UnlimitedLines || line - e.Line <= limit)
            continue;
        result_.Message = "Right Delimiter \"" + ClosingText(rules_, e) + "\" Expected within " + std::to_string(limit)
            + " lines: assumed missing?\r\n\nRun Setup to change the limit!";
        result_.Error = true;
        result_.StoppedAt = {0, line};
        Select(e, ErrorTextMode, e.Col + e.Length);
        view_.RepaintAll();
        view_.Warn(result_.Message);
        return false;
    }
    return true;
}

void DelimiterChecker::Fail(const std::string& message, const DelimiterToken& token, LONG caretCol)
{
    result_.Error = true;
    result_.Message = message.substr(0, MessageLimit);
    result_.StoppedAt = {caretCol, token.Line};
    // Marks from the token's start to caretCol and repaints before the warning, so the place is
    // visible when the message appears.
    Select(token, ErrorTextMode, caretCol);
    view_.RepaintAll();
    view_.Warn(result_.Message);
}

void DelimiterChecker::Select(const DelimiterToken& token, LONG textMode, LONG caretCol)
{
    buffer_.MoveTo(caretCol, token.Line);
    buffer_.AnchorCol = token.Col;
    buffer_.AnchorLine = token.Line;
    buffer_.SelectionMode = textMode;
    view_.CaretChanged();
}

// Shows an open entry for a while, then restores caret, mode and anchor, so callers keep their own
// selection.
void DelimiterChecker::Flash(const DelimiterToken& entry)
{
    const LONG mode = buffer_.SelectionMode, anchorCol = buffer_.AnchorCol, anchorLine = buffer_.AnchorLine;
    const TextPosition caret{buffer_.CurCol, buffer_.CurLine};
    Select(entry, ErrorTextMode, entry.Col + entry.Length);
    view_.Repaint(entry.Col, entry.Line, entry.Length, true);
    // Pause takes a WORD: a delay of 40000 doubles to 80000, which would wrap to 14464 without the
    // cap.
    view_.Pause(static_cast<WORD>(std::min(2 * MessageDelay(), 65535)));
    buffer_.MoveTo(caret.Col, caret.Line);
    buffer_.SelectionMode = mode;
    buffer_.AnchorCol = anchorCol;
    buffer_.AnchorLine = anchorLine;
    view_.CaretChanged();
    view_.Repaint(entry.Col, entry.Line, entry.Length, false);
}

void DelimiterChecker::ReportOpen()
{
    std::string message = Depth == 1 ? "One Right Delimiter Missing:\r\n"
                                     : std::to_string(Depth) + " Right Delimiters Missing: \r\n";
    // Innermost first, the order in which the closings are due. Three characters are held back for
    // the dots: at 990 characters a piece of 8 would make 998, over 996, so "..." is added
    // instead.
    for (LONG i = Depth; i >= 1; --i) {
        std::string piece = ClosingText(rules_, Stack[static_cast<std::size_t>(i)]) + " ";
        if (message.size() + piece.size() > MessageLimit - 3) {
            message += "...";
            break;
        }
        message += piece;
    }
    result_.Message = message;
    Flash(Stack[static_cast<std::size_t>(Depth)]);
    view_.Warn(message);
}

void DelimiterChecker::InsertAtCaret(const std::string& text)
{
    // The caret is advanced by hand, and only if the text went in; after a refusal it stays where
    // it was.
    if (buffer_.InsertText(buffer_.CurCol, static_cast<LONG>(text.size()), text.c_str()))
        buffer_.CurCol += static_cast<LONG>(text.size());
}

// Inserts the closings of all open entries at the caret, innermost first, and leaves them
// selected. If a line cannot be split the loop ends early, and what was inserted so far stays.
void DelimiterChecker::CloseOpen()
{
    // On a line of blanks the blanks are dropped, so the closings start from column 0 and get
    // their own indent.
    if (buffer_.CurCol > 0 && IsBlankText(buffer_.LineBuffer)) {
        buffer_.DeleteText(0, buffer_.CurLen);
        buffer_.CurCol = 0;
    }
    const TextPosition start{buffer_.CurCol, buffer_.CurLine};
    for (LONG i = Depth; i >= 1; --i) {
        const DelimiterToken& e = Stack[static_cast<std::size_t>(i)];
        std::string text = ClosingText(rules_, e);
        if (e.Kind == TokenBegin || e.Kind == TokenIf || e.Kind == TokenPair) {
            // These kinds get a line of their own, indented to the opener's column. With the caret
            // between "ab" and "cd", the first split puts "cd" on the next line, the second leaves
            // an empty line above it, and MoveTo steps back up to that line.
            if (buffer_.CurCol > 0 && !buffer_.SplitLine())
                break;
            if (buffer_.CurLen > 0) {
                if (!buffer_.SplitLine())
                    break;
                buffer_.MoveTo(0, buffer_.CurLine - 1);
            }
            InsertAtCaret(std::string(static_cast<std::size_t>(e.Col), ' ') + text);
        } else {
            // Other closings follow one another on the same line, those of control entries after a
            // space.
            InsertAtCaret(((e.Flags & TokenControl) ? " " : "") + text);
        }
    }
    buffer_.AnchorCol = start.Col;
    buffer_.AnchorLine = start.Line;
    buffer_.SelectionMode = 1;
    view_.CaretChanged();
    view_.BringSelectionIntoView();
}
