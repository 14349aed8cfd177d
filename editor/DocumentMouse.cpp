// The mouse in a document: a click places the caret, a drag (or Shift+click) selects a
// stream, a double-click selects a word and a drag after it extends the selection word by
// word, the view scrolls while the pointer stays just outside the window, a double-click on
// a file named in a TeX command opens that file, and the right button asks for the user's
// popup menus. Dragging the selection itself is in MouseDrag.cpp.
#include "editor/DocumentWindow.h"

#include "core/delimiters/ActiveStrings.h"
#include "core/delimiters/LaTeXModeSettings.h"
#include "core/delimiters/TexPredicates.h"
#include "core/menus/MenuKeyDispatch.h"
#include "core/menus/MenuModel.h"
#include "core/services/FrameWindows.h"
#include "core/services/MousePointer.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/MainConfiguration.h"
#include "core/settings/Preferences.h"
#include "core/settings/SettingsRecords.h"
#include "core/text/CharacterClasses.h"
#include "editor/CaretMoves.h"
#include "editor/SelectionSpan.h"
#include "winapi/base/Text.h"
#include "winapi/kernel/Clock.h"
#include "winapi/user/Cursor.h"
#include "winapi/user/Focus.h"
#include "winapi/user/Keyboard.h"
#include "winapi/user/Messages.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Timer.h"
#include "winapi/user/VirtualKeys.h"
#include "winapi/user/Window.h"
#include "winapi/user/WindowPaint.h"
#include "winapi/user/WindowScreen.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

constexpr DWORD ActivationClickMs = 100;  // a press this soon after the focus only activates
constexpr DWORD SelectDelayMs = 255;      // a press shorter than this never selects
constexpr LONG LongestOpenedName = 11366;

// With no preferences loaded, each option read through here counts as off.
bool Pref(Boolean16 Preferences::*field) { return Settings.Preferences && (*Settings.Preferences).*field; }

// The casts through a signed 16-bit type keep coordinates left of or above the window negative,
// which happen while the mouse is captured: a low word of 0xFFFB becomes -5, not 65531.
int PointX(const Message& msg) { return static_cast<std::int16_t>(LOWORD(msg.LParam)); }
int PointY(const Message& msg) { return static_cast<std::int16_t>(HIWORD(msg.LParam)); }

bool InSeparators(char c)
{
    const CharacterClasses& cc = CharClasses();
    return cc.LeftSeparatorSet.Contains(c) || cc.RightSeparatorSet.Contains(c) || cc.LeftExtraSet.Contains(c)
        || cc.RightExtraSet.Contains(c);
}
// The unsigned cast matters where char is signed: without it a byte of 128 or more would be
// negative, pass the test for 32 or less and break words at accented letters.
bool IsBreak(char c) { return InSeparators(c) || static_cast<unsigned char>(c) <= 32; }
bool IsLeftExtra(char c) { return CharClasses().LeftExtraSet.Contains(c); }
bool IsRightExtra(char c) { return CharClasses().RightExtraSet.Contains(c); }

// The start of the word before the column on this line, as the word moves find it with the
// word-break characters: a left-extra character before a word belongs to it.
LONG WordStartLeft(const char* text, LONG length, LONG col)
{
    const CharacterSet& breaks = CharClasses().WordBreakCharSet;
    // The scan begins at the character before col, so a caller that wants the character under
    // column c included passes c + 1. A column past the text starts at the last character.
    LONG c = (col > length ? length : col) - 1;
    while (c >= 0 && static_cast<unsigned char>(text[c]) <= 32)
        --c;
    if (c < 0)
        return 0;
    // The character found after skipping blanks decides what is walked over: a run of break
    // characters or a run of word characters, never a mix of both.
    if (breaks.Contains(text[c])) {
        while (c >= 0 && breaks.Contains(text[c]) && static_cast<unsigned char>(text[c]) > 32)
            --c;
    } else {
        while (c >= 0 && !breaks.Contains(text[c]))
            --c;
    }
    // Both loops stop one before the run, so one step forward is due, except on a left-extra
    // character, which stays part of the word. At -1 the run began the line and the result is
    // column 0.
    if (c >= 0 && !IsLeftExtra(text[c]))
        ++c;
    return std::max<LONG>(c, 0);
}

}  // namespace

bool DocumentWindow::InSelection(LONG col, LONG line) const
{
    const TextBuffer& b = Buffer;
    if (b.SelectionMode == 0)
        return false;
    // A column block over several lines is tested as a rectangle whose right column is exclusive:
    // with columns 3 and 7, column 6 is inside and 7 is not. A block on a single line is handled
    // like a stream below.
    if (b.SelectionMode == 1 && b.ColumnBlock && b.AnchorLine != b.CurLine) {
        return line >= std::min(b.CurLine, b.AnchorLine) && line <= std::max(b.CurLine, b.AnchorLine)
            && col >= std::min(b.CurCol, b.AnchorCol) && col < std::max(b.CurCol, b.AnchorCol);
    }
    LONG start = col, count = 1;
    return GetSelectedSpan(b, line, start, count);
}

// "Set Caret to EOLN" keeps the caret within the text outside column blocks; with 16-bit
// characters a column inside a double-byte character moves to its first byte.
void DocumentWindow::ClampToLineText(LONG& col, LONG line) const
{
    const TextBuffer& b = Buffer;
    // The caret line is read from LineBuffer, because its edits may not have been stored in the
    // buffer yet.
    const char* text = line == b.CurLine ? b.LineBuffer : b.GetLineText(line);
    LONG length = text ? static_cast<LONG>(std::strlen(text)) : 0;
    if (col > length && Pref(&Preferences::CaretToEoln) && !b.ColumnBlock)
        col = length;
    if (DoubleByteCharacters() && text && col > 0 && col < length) {
        // Whether a byte is the first or second of a character can only be told by walking from
        // the start of the line. With a two-byte character at columns 3 and 4, column 4 gives p at
        // 3 and next at 5, so col becomes 3.
        const char* p = text;
        while (p < text + col) {
            const char* next = AnsiNext(p);
            if (next > text + col) {
                col = static_cast<LONG>(p - text);
                break;
            }
            // AnsiNext does not move past the terminating null, so this keeps the loop from
            // running forever.
            if (next == p)
                break;
            p = next;
        }
    }
}

void DocumentWindow::PlaceCaretAt(int x, int y)
{
    TextBuffer& b = Buffer;
    LONG col = std::clamp<LONG>(XToColumn(x), 0, b.MaxLineLength);
    // LineCount itself is allowed: the caret may stand on the line just after the last one.
    LONG line = std::clamp<LONG>(YToLine(y), 0, b.LineCount);
    if (line != b.CurLine) {
        // The old line has to be stored while CurLine still names it and before LoadLine replaces
        // LineBuffer; in another order its edits would be lost or land on the wrong line.
        StoreCaretLine(b);
        b.CurLine = line;
        b.LoadLine(line);
    }
    ClampToLineText(col, line);
    b.CurCol = col;
}

void DocumentWindow::WMLButtonDown(Message& msg)
{
    HideMouseWhileTyping(true);
    if (!Live())
        return;
    if (DragTimerActive) {
        KillTimer(Handle, DragTimerId);
        DragTimerActive = false;
    }
    DWORD now = GetCurrentTime();
    // The signed difference survives the wrap of the millisecond counter. The result is kept in
    // ActivatingClick because a double-click that follows has to know that this press placed no
    // caret.
    ActivatingClick = static_cast<LONG>(now - FocusTime) < static_cast<LONG>(ActivationClickMs);
    if (ActivatingClick)
        return;
    int x = PointX(msg), y = PointY(msg);
    TextBuffer& b = Buffer;
    LONG col = XToColumn(x), line = YToLine(y);
    // Mode 2 means the press landed inside a stream selection and may become a drag of it. The
    // selection and caret are then left alone until WMLButtonUp, which carries out the plain click
    // if no drag came of it.
    MouseMode = Pref(&Preferences::DragAndDrop) && b.SelectionMode == 1 && InSelection(col, line) ? 2 : 0;
    // The capture keeps moves and the release coming to this window when the pointer leaves it;
    // WMLButtonUp gives it back.
    SetCapture(Handle);
    if (MouseMode == 0) {
        Selecting = true;
        ButtonDownTime = now;
        // The selection calls come before PlaceCaretAt, so they still see the caret where it was
        // before the click.
        if (msg.WParam & MK_SHIFT) {
            StartSelection();
            ClearSelection();
        } else {
            ClearSelection();
        }
        PlaceCaretAt(x, y);
        UpdateCaret();
    } else {
        DropTarget = {col, line};
        SetMouseMode(2);
    }
}

// Word snapping while a double-click's selection grows: the column moves to the nearer end
// of the word (or separator run) under it.
LONG DocumentWindow::SnapToWord(LONG c) const
{
    const TextBuffer& b = Buffer;
    const char* text = b.LineBuffer;
    LONG length = b.CurLen;
    if (c >= length)
        return c;
    LONG start = c, end = c;
    // A left-extra character directly before a word belongs to that word, so the search starts
    // from the word's first character instead.
    if (IsLeftExtra(text[c]) && c + 1 < length && !IsBreak(text[c + 1]))
        start = end = c + 1;
    if (InSeparators(text[start]) && static_cast<unsigned char>(text[start]) > 32) {
        auto inRun = [&](LONG i) { return InSeparators(text[i]) && static_cast<unsigned char>(text[i]) > 32; };
        while (start > 0 && inRun(start))
            --start;
        // The loop ends either at column 0 inside the run or one column before it; only the second
        // case needs the step back in.
        if (!inRun(start))
            ++start;
        while (end < length && inRun(end))
            ++end;
    } else {
        while (start > 0 && !IsBreak(text[start]))
            --start;
        // As above, but a left-extra character in front of the word is kept as its start.
        if (IsBreak(text[start]) && !IsLeftExtra(text[start]))
            ++start;
        while (end < length && !IsBreak(text[end]))
            ++end;
        while (end < length && IsRightExtra(text[end]))
            ++end;
    }
    bool forward = b.CurLine > b.AnchorLine || (b.CurLine == b.AnchorLine && c > b.AnchorCol);
    // For a word from 4 to 9 (exclusive) the middle is 6: going forward, column 5 gives 4 and
    // column 6 gives 9; going backward, column 6 gives 4 and column 7 gives 9. On a blank at
    // column 5, start is 6 and end is 5, so forward stays at 5 and backward gives 6, just after
    // the blank.
    LONG middle = (start + end) / 2;
    if (forward)
        return c >= middle ? end : start;
    if (c <= middle)
        return start;
    // Going backward, right-extra characters after a word are left out of its end, except on the
    // double-clicked word, whose recorded range must stay whole.
    bool insideWord = b.CurLine == ClickedWord.Line && c >= ClickedWord.StartCol && c <= ClickedWord.EndCol;
    if (!insideWord)
        while (end > start && IsRightExtra(text[end - 1]))
            --end;
    return end;
}

void DocumentWindow::MouseMoveSelecting(int x, int y)
{
    TextBuffer& b = Buffer;
    // Movement during the first moments of a press is ignored, so a slight shift of the hand in a
    // quick click selects nothing.
    if (static_cast<LONG>(GetCurrentTime() - ButtonDownTime) < static_cast<LONG>(SelectDelayMs))
        return;
    // No move messages come while the pointer rests outside the window. The timer calls this
    // method again through WMTimer with the current pointer position, which keeps the view
    // scrolling.
    if (!DragTimerActive) {
        SetTimer(Handle, DragTimerId, 1, nullptr);
        DragTimerActive = true;
    }
    StartSelection();
    ClearSelection();
    RECT client;
    GetClientRect(Handle, &client);
    int width = client.right, height = client.bottom;
    LONG col, line;
    if (x >= 0 && y >= 0 && x < width && y < height) {
        col = XToColumn(x);
        line = YToLine(y);
        // Mode -1 is set only while the pointer is far outside; coming back inside or near the
        // edge returns to 0.
        if (MouseMode != 0)
            SetMouseMode(0);
    } else if (x < -10 || y < -21 || x >= width + 11 || y >= height + 11) {
        // Far outside the window the selection stops growing and the caret stays where it is. The
        // near zone reaches 10 pixels beyond the left, right and bottom edges and 21 above the
        // top: in a window 600 wide, x = 605 still scrolls and x = 611 does not.
        col = b.CurCol;
        line = b.CurLine;
        if (MouseMode != -1)
            SetMouseMode(-1);
    } else {
        // Just outside, each call moves the caret by one column or line towards the pointer, or by
        // both at a corner, so the speed depends on how often the timer and mouse messages arrive.
        col = b.CurCol;
        line = b.CurLine;
        if (x <= 0)
            --col;
        if (y <= 0)
            --line;
        if (x >= width)
            ++col;
        if (y >= height)
            ++line;
        if (MouseMode != 0)
            SetMouseMode(0);
    }
    // The steps above can lead to -1 or beyond the last line, so the limits are applied after
    // them.
    col = std::clamp<LONG>(col, 0, b.MaxLineLength);
    line = std::clamp<LONG>(line, 0, b.LineCount);
    LONG oldLine = b.CurLine;
    if (line != b.CurLine) {
        StoreCaretLine(b);
        b.CurLine = line;
        b.LoadLine(line);
    }
    ClampToLineText(col, line);
    // SnapToWord reads LineBuffer, so it has to come after the new line is loaded, and after the
    // clamp so that it starts from a column the caret may take.
    if (WordSelecting)
        col = SnapToWord(col);
    // Timer ticks with the pointer at rest end here without touching the screen.
    if (col == b.CurCol && line == oldLine)
        return;
    b.CurCol = col;
    UpdateCaret();
    if (!WordSelecting)
        return;
    // The double-clicked word stays inside the selection.
    LONG anchor = b.AnchorCol;
    if (b.CurLine > ClickedWord.Line)
        anchor = ClickedWord.StartCol;
    else if (b.CurLine < ClickedWord.Line)
        anchor = ClickedWord.EndCol;
    else if (b.CurCol > ClickedWord.StartCol)
        anchor = ClickedWord.StartCol;
    else if (b.CurCol < ClickedWord.EndCol)
        anchor = ClickedWord.EndCol;
    // UpdateCaret has already run with the old anchor, so moving the anchor to the other end of
    // the word needs its own repaint.
    if (anchor != b.AnchorCol) {
        SnapshotLine();
        b.AnchorCol = anchor;
        b.AnchorLine = ClickedWord.Line;
        RepaintChangedLine();
        InvalidateSelection(true);
    }
    if (b.CurLine == ClickedWord.Line && b.CurCol != b.AnchorCol)
        b.SelectionMode = 1;
    UpdateStatus(false);
}

void DocumentWindow::WMMouseMove(Message& msg)
{
    HideMouseWhileTyping(true);
    if (!Live())
        return;
    int x = PointX(msg), y = PointY(msg);
    // Modes from 2 up belong to dragging the selection and take precedence; otherwise a move
    // matters only while a press or double-click is being followed.
    if (MouseMode >= 2) {
        MouseMoveDragging(x, y, (msg.WParam & MK_CONTROL) != 0);
        return;
    }
    if (Selecting || WordSelecting)
        MouseMoveSelecting(x, y);
}

void DocumentWindow::WMTimer(Message& msg)
{
    if (msg.WParam != DragTimerId) {
        DefaultProcessing(msg);
        return;
    }
    if (!Live())
        return;
    // GetKeyState is negative while a key is down. A release that never reached this window is
    // noticed here, and the selecting ends.
    if (GetKeyState(VK_LBUTTON) >= 0) {
        Selecting = false;
        WordSelecting = false;
    }
    // Once nothing is being followed the timer stops itself; mode 2 alone is only a press on the
    // selection, not yet a drag that needs scrolling.
    if (!Selecting && !WordSelecting && MouseMode <= 2) {
        KillTimer(Handle, DragTimerId);
        DragTimerActive = false;
        if (MouseMode == 0)
            ReleaseCapture();
        return;
    }
    if (Selecting || WordSelecting || MouseMode > 2) {
        // A timer message carries no pointer position, so it is asked for and converted to client
        // coordinates, which can be negative or beyond the window size.
        POINT at{};
        GetCursorPos(&at);
        ScreenToClient(Handle, &at);
        bool ctrl = GetKeyState(VK_CONTROL) < 0;
        if (MouseMode >= 2)
            MouseMoveDragging(at.x, at.y, ctrl);
        else
            MouseMoveSelecting(at.x, at.y);
    }
}

void DocumentWindow::WMLButtonUp(Message& msg)
{
    HideMouseWhileTyping(true);
    if (!Live())
        return;
    TextBuffer& b = Buffer;
    int x = PointX(msg), y = PointY(msg);
    // Still mode 2 at release means the selection was pressed but not dragged, so the click that
    // WMLButtonDown put off happens now.
    if (MouseMode == 2) {
        if (msg.WParam & MK_SHIFT) {
            StartSelection();
            ClearSelection();
        } else {
            ClearSelection();
        }
        PlaceCaretAt(x, y);
        UpdateCaret();
    } else if (MouseMode >= 3) {
        // The drop is sent, not posted, so it is finished before the mode is reset and its handler
        // can still read the mode. Other modes from 3 up end the drag without a drop.
        if (MouseMode == 3 || MouseMode == 4)
            SendMessage(Handle, UM_DROP_BLOCK, 0, 0);
        SetMouseMode(0);
        UpdateCaret();
    } else {
        // A selection whose anchor and caret coincide covers nothing and is switched off, so
        // commands do not take it for a real one.
        if (b.SelectionMode != 0 && b.AnchorCol == b.CurCol && b.AnchorLine == b.CurLine)
            b.SelectionMode = 0;
        UpdateStatus(false);
        if (Selecting)
            UpdateCaret();
        UpdateStatus(true);
    }
    if (DragTimerActive) {
        KillTimer(Handle, DragTimerId);
        DragTimerActive = false;
    }
    Selecting = false;
    WordSelecting = false;
    SetMouseMode(0);
    ReleaseCapture();
}

// Step 2 of the double-click: the text at the caret begins with an open directive, and the
// file named after it is opened. The name is taken as a file name, never as command-line
// switches.
bool DocumentWindow::OpenDirectiveAtCaret()
{
    const LaTeXModeSettings* latex = Settings.LaTeXModeSettings.get();
    if (!latex || !latex->Options[OpenDirectivesOption])
        return false;
    TextBuffer& b = Buffer;
    std::string_view line(b.LineBuffer, static_cast<std::size_t>(b.CurLen));
    LONG c = b.CurCol;
    for (const std::string& directive : latex->OpenDirectives) {
        // At least one character must follow the directive: with 10 characters left on the line, a
        // directive of 10 is skipped. This also rules out a caret beyond the text, for which
        // compare would throw.
        if (directive.empty() || static_cast<LONG>(directive.size()) >= b.CurLen - c)
            continue;
        if (line.compare(static_cast<std::size_t>(c), directive.size(), directive) != 0)
            continue;
        std::size_t p = static_cast<std::size_t>(c) + directive.size();
        if (p < line.size() && line[p] == '{')
            ++p;
        while (p < line.size() && line[p] == ' ')
            ++p;
        std::size_t q = p;
        // The name ends at a blank, a closing brace, the start of a TeX comment or the length
        // limit. With the directive "\input" and the line "\input{chap1} x", p is 7 and q is 12,
        // which gives "chap1".
        while (q < line.size() && line[q] != ' ' && line[q] != '}' && !IsTexComment(line.substr(q), ShortName.c_str())
               && static_cast<LONG>(q - p) < LongestOpenedName)
            ++q;
        // A directive that matches but names nothing ends the search; later directives in the list
        // are not tried.
        if (q == p)
            return false;
        std::string name(line.substr(p, q - p));
        LONG after = static_cast<LONG>(q < line.size() && line[q] == '}' ? q + 1 : q);
        // The selection covers the whole command with its closing brace: columns 0 to 13 in the
        // example above.
        b.AnchorCol = c;
        b.AnchorLine = b.CurLine;
        b.CurCol = after;
        b.SelectionMode = 1;
        b.PaintedEndCol = b.CurCol;
        b.PaintedEndLine = b.CurLine;
        RepaintAll();
        UpdateCaret();
        // The message carries no parameters; the name travels in the shared command line buffer
        // and so must be there before the message is sent.
        if (Settings.CommandLineBuffer)
            Settings.CommandLineBuffer->Text = name;
        if (FrameHandle)
            SendMessage(FrameHandle, UM_OPEN_NAMED_FILE, 0, 0);
        WordSelecting = false;
        return true;
    }
    return false;
}

// Step 4 of the double-click: the word (or separator run) from step 1 becomes the
// selection, with the caret at the end nearer to where the click was.
void DocumentWindow::SelectClickedWord(LONG clickCol, bool caretMoved)
{
    TextBuffer& b = Buffer;
    const char* text = b.LineBuffer;
    LONG length = b.CurLen;
    LONG s = std::min(b.CurCol, b.AnchorCol), e = std::max(b.CurCol, b.AnchorCol);
    // Beyond the text there is no word to widen. The ends are only swapped if the caret was moved
    // back to look for a word.
    if (s >= length) {
        if (caretMoved)
            std::swap(b.CurCol, b.AnchorCol);
        return;
    }
    // The last character of the range decides whether the range grows over separators or over word
    // characters.
    bool separatorRun = e > 0 && e <= length && InSeparators(text[e - 1]) && static_cast<unsigned char>(text[e - 1]) > 32
                     && !IsLeftExtra(text[e - 1]);
    if (s > 0 && !InSeparators(text[s]) && IsLeftExtra(text[s - 1]))
        --s;
    if (static_cast<unsigned char>(text[s]) < 33)
        ++s;
    // A left-extra character with a word right behind it is stepped over, so that the loop below
    // can take in that word.
    if (e < length && IsLeftExtra(text[e]) && e + 1 < length && !InSeparators(text[e + 1]))
        ++e;
    if (separatorRun) {
        while (e < length && IsBreak(text[e]) && static_cast<unsigned char>(text[e]) > 32)
            ++e;
    } else {
        while (e < length && !IsBreak(text[e]))
            ++e;
    }
    // Blanks after the word are included, so cutting "bar " from "foo bar baz" leaves a single
    // blank between the other words.
    while (e < length && (static_cast<unsigned char>(text[e]) < 33 || IsRightExtra(text[e])))
        ++e;
    // With s = 4 and e = 10 the middle is 7: a click at column 8 puts the caret at 10, a click at
    // 7 puts it at 4.
    if ((s + e) / 2 < clickCol) {
        b.CurCol = e;
        b.AnchorCol = s;
    } else {
        b.CurCol = s;
        b.AnchorCol = e;
    }
    b.AnchorLine = b.CurLine;
}

void DocumentWindow::WMLButtonDblClk(Message& msg)
{
    HideMouseWhileTyping(true);
    if (!Live())
        return;
    TextBuffer& b = Buffer;
    // An existing stream selection or a drag in progress is left as it is.
    if (MouseMode != 0 || b.SelectionMode == 1)
        return;
    Selecting = true;
    WordSelecting = true;
    // The position in the message is not used: unless the first press only activated the window,
    // it has already placed the caret.
    LONG clickCol = b.CurCol;
    bool caretMoved = false;
    // The double click of the click that activated the window only selects.
    if (!ActivatingClick) {
        const char* text = b.LineBuffer;
        LONG length = b.CurLen, c = b.CurCol;
        const CharacterSet& breaks = CharClasses().WordBreakCharSet;
        bool onEscape = c < length && IsTexEscape(text[c], ShortName.c_str());
        // True when the caret is not on the first character of a word: past the text, on a break
        // character, or with a word character before it.
        bool needsStart = c >= length || breaks.Contains(text[c]) || (c > 0 && !breaks.Contains(text[c - 1]));
        if (needsStart && !onEscape && (c > 0 || (length > 0 && static_cast<unsigned char>(text[0]) < 33))) {
            // Passing c + 1 includes the character under the caret. In "see figure" with the caret
            // at 6, the scan runs back to the blank at 3 and returns 4.
            c = WordStartLeft(text, length, c + 1);
            caretMoved = true;
        }
        // An escape character before the word is taken in, because the directive and active string
        // checks below match from the caret and would otherwise miss the start of a command.
        if (c > 0 && c <= length && IsTexEscape(text[c - 1], ShortName.c_str()))
            --c;
        b.CurCol = c;
        b.AnchorCol = c;
        b.AnchorLine = b.CurLine;
        b.SelectionMode = 1;
        b.PaintedEndCol = c;
        b.PaintedEndLine = b.CurLine;
        // The character at c is included untested, since an escape character may itself be a
        // word-break character and would end the word at once.
        LONG a = c + 1;
        while (a < length && !breaks.Contains(text[a]))
            ++a;
        b.AnchorCol = a;
        if (OpenDirectiveAtCaret())
            return;
        // Mouse moves that arrive while the active string runs must not extend a selection. The
        // flags come back only if no string took the double-click.
        Selecting = false;
        WordSelecting = false;
        std::string_view line(b.LineBuffer, static_cast<std::size_t>(b.CurLen));
        if (RunActiveString(ShortName.c_str(), line, b.CurCol, ActiveStringMode::DoubleClick))
            return;
        Selecting = true;
        WordSelecting = true;
    } else {
        b.AnchorCol = b.CurCol;
        b.AnchorLine = b.CurLine;
        b.SelectionMode = 1;
    }
    SelectClickedWord(clickCol, caretMoved);
    if (b.AnchorCol == b.CurCol && b.AnchorLine == b.CurLine)
        b.SelectionMode = 0;
    b.PaintedEndCol = b.CurCol;
    b.PaintedEndLine = b.CurLine;
    InvalidateLines(-1, -1, -1, -1);
    UpdateCaret();
    // Recorded after the final ends are known and in ascending order, since SnapToWord and
    // MouseMoveSelecting compare against the start and end of this range during a drag.
    ClickedWord = {b.CurLine, std::min(b.CurCol, b.AnchorCol), std::max(b.CurCol, b.AnchorCol)};
    SetCapture(Handle);
}

void DocumentWindow::WMRButtonUp(Message&)
{
    HideMouseWhileTyping(true);
    if (!Live())
        return;
    // Only mode 1, the stream selection, counts as selected when the menu area is chosen.
    ActivatePopupMenu(Buffer.SelectionMode == 1 ? AreaEdit | AreaSelected : AreaEdit | AreaNotSelected, true, false);
}

void DocumentWindow::WMNCRButtonUp(Message& msg)
{
    HideMouseWhileTyping(true);
    // When the document is live its popup menu replaces the default handling of a right click on
    // the frame.
    if (!Live()) {
        DefaultProcessing(msg);
        return;
    }
    ActivatePopupMenu(Buffer.SelectionMode == 1 ? AreaFrame | AreaSelected : AreaFrame | AreaNotSelected, true, false);
}

void DocumentWindow::WMMButtonDown(Message&)
{
    HideMouseWhileTyping(true);
    if (!Live())
        return;
    // InvalidateRect only marks the window for painting; UpdateWindow has it painted before this
    // handler returns.
    InvalidateRect(Handle, nullptr, TRUE);
    UpdateWindow(Handle);
}

void DocumentWindow::WMNCMouseMove(Message& msg)
{
    DefaultProcessing(msg);
    HideMouseWhileTyping(true);
}
