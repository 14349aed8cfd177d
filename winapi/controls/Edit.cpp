// The "Edit" class: single-line and multi-line edits over cp1252 text, multi-line text with
// CR LF line ends. As in Win16, EM_LIMITTEXT limits what the user types, never what the
// program sets (WM_SETTEXT, EM_REPLACESEL); WM_SETTEXT clears the modified flag and the
// user's changes set it. Lines are not wrapped: a line longer than the edit scrolls. Cut,
// copy and paste (WM_CUT/WM_COPY/WM_PASTE, Ctrl+X/C/V, Shift+Del, Ctrl+Ins, Shift+Ins) go
// through the clipboard as CF_TEXT; a paste is typing and obeys the limit.
#include "winapi/controls/ControlProcedures.h"
#include "winapi/base/Rect.h"
#include "winapi/base/ResourceId.h"
#include "winapi/controls/ControlStyles.h"
#include "winapi/controls/ControlSupport.h"
#include "winapi/gdi/Font.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/kernel/GlobalMemory.h"
#include "winapi/user/Caret.h"
#include "winapi/user/Clipboard.h"
#include "winapi/user/Focus.h"
#include "winapi/user/Keyboard.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Paint.h"
#include "winapi/user/Queue.h"
#include "winapi/user/ScrollBars.h"
#include "winapi/user/VirtualKeys.h"
#include "winapi/user/Window.h"
#include "winapi/user/WindowPaint.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace {
constexpr std::size_t kDefaultLimit = 30000;
constexpr std::size_t kLargestLimit = 65535;
constexpr int kMargin = 2;

// A line as byte offsets into the text. The line end characters lie between End and the Start of
// the next line.
struct Span {
    std::size_t Start = 0;
    std::size_t End = 0;  // before the line end
};

// What one edit remembers between messages. Caret and Anchor are byte offsets into Text and may
// stand in either order; the selection lies between them and is empty when they are equal. Lines
// is derived from Text, so a change of Text must be followed by SplitLines before a position is
// looked up. ScrollX counts pixels, FirstLine counts lines.
struct EditState {
    std::string Text;
    std::size_t Caret = 0;
    std::size_t Anchor = 0;
    std::size_t Limit = kDefaultLimit;
    bool Modified = false;
    bool Tracking = false;
    int ScrollX = 0;
    std::size_t FirstLine = 0;
    char PasswordChar = '*';
    std::vector<Span> Lines;
};

std::unordered_map<HWND, EditState>& States()
{
    static auto* table = new std::unordered_map<HWND, EditState>();
    return *table;
}

// Creates a default state on first use. References into the map survive the insertion of other
// windows, but not the erase in WM_NCDESTROY.
EditState& StateOf(HWND hwnd) { return States()[hwnd]; }
DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }
bool IsMulti(HWND hwnd) { return StyleOf(hwnd) & ES_MULTILINE; }

// Rebuilds Lines and leaves at least one entry, even for empty text, which LineOf and the index
// clamps rely on. "ab\r\nc" gives {0,2} and {4,5}; a text that ends in a line end gets an empty
// last line.
void SplitLines(EditState& s, bool multi)
{
    s.Lines.clear();
    if (!multi) {
        s.Lines.push_back({0, s.Text.size()});
        return;
    }
    std::size_t start = 0;
    for (std::size_t i = 0; i < s.Text.size(); ++i) {
        if (s.Text[i] == '\n') {
            // A bare LF ends a line too; a CR directly before it is left out of the line, provided
            // it belongs to this line.
            std::size_t end = (i > start && s.Text[i - 1] == '\r') ? i - 1 : i;
            s.Lines.push_back({start, end});
            start = i + 1;
        }
    }
    s.Lines.push_back({start, s.Text.size()});
}

// Compares with the start of the following line, so a position on the CR or LF still counts as the
// line it ends.
std::size_t LineOf(const EditState& s, std::size_t pos)
{
    for (std::size_t i = 0; i + 1 < s.Lines.size(); ++i) {
        if (pos < s.Lines[i + 1].Start)
            return i;
    }
    return s.Lines.size() - 1;
}

// The text as shown: the password character for every byte of a password edit.
std::string Shown(HWND hwnd, const EditState& s, const Span& line)
{
    // The result has one byte for each byte of the line, so an index into it plus line.Start is a
    // position in Text.
    std::string text = s.Text.substr(line.Start, line.End - line.Start);
    if (StyleOf(hwnd) & ES_PASSWORD)
        std::fill(text.begin(), text.end(), s.PasswordChar);
    return text;
}

// Pixels from the start of the line, without margin or scrolling. A position inside the line end
// is measured as the end of the line.
int XOf(HWND hwnd, HDC dc, const EditState& s, std::size_t pos)
{
    const Span& line = s.Lines[LineOf(s, pos)];
    std::string text = Shown(hwnd, s, line);
    return TextWidth(dc, text.data(), static_cast<int>(std::min(pos, line.End) - line.Start));
}

// Finds the character boundary nearest to x by comparing with the middle of each character. With
// edges at 0, 8 and 14, x = 10 is below 8 + 3 and gives offset 1, while x = 11 gives offset 2.
// Beyond the last middle it is the line's end, before the line end characters.
std::size_t PosAtX(HWND hwnd, HDC dc, const EditState& s, std::size_t lineIndex, int x)
{
    const Span& line = s.Lines[lineIndex];
    std::string text = Shown(hwnd, s, line);
    int previous = 0;
    for (std::size_t i = 1; i <= text.size(); ++i) {
        int w = TextWidth(dc, text.data(), static_cast<int>(i));
        if (x < previous + (w - previous) / 2)
            return line.Start + i - 1;
        previous = w;
    }
    return line.End;
}

int TextTop(HWND hwnd, HDC dc)
{
    if (IsMulti(hwnd))
        return 0;
    RECT client;
    GetClientRect(hwnd, &client);
    // A single line is centred: a height of 24 with a line height of 16 puts it at 4. An edit
    // lower than its font starts at 0.
    return std::max(0, (client.bottom - LineHeight(dc)) / 2);
}

// Counts whole lines, so a line cut off at the bottom does not count. The result is at least 1,
// which keeps page moves from standing still.
int VisibleLines(HWND hwnd, HDC dc)
{
    RECT client;
    GetClientRect(hwnd, &client);
    return std::max(1, client.bottom / std::max(1, LineHeight(dc)));
}

void UpdateScrollBar(HWND hwnd, EditState& s, HDC dc)
{
    if (!(StyleOf(hwnd) & WS_VSCROLL))
        return;
    // The range ends where the last line reaches the bottom: 12 lines with 5 visible give 0 to 7.
    int last = std::max(0, static_cast<int>(s.Lines.size()) - VisibleLines(hwnd, dc));
    SetScrollRange(hwnd, SB_VERT, 0, last, FALSE);
    SetScrollPos(hwnd, SB_VERT, static_cast<int>(s.FirstLine), TRUE);
}

// Scrolls so that the caret is in view, and puts the caret there when the edit has the focus.
void ShowCaretPlace(HWND hwnd)
{
    EditState& s = StateOf(hwnd);
    ControlDC cdc(hwnd);
    RECT client;
    GetClientRect(hwnd, &client);
    int width = std::max(1, static_cast<int>(client.right) - 2 * kMargin);
    int x = XOf(hwnd, cdc.dc, s, s.Caret);
    // Scrolls a third of the width further than needed, so that typing at the edge does not scroll
    // at every character. With width 90, x = 100 sets ScrollX to 40 and the caret shows at 60;
    // going back to x = 20 then sets it to 0.
    if (x - s.ScrollX > width)
        s.ScrollX = x - width + width / 3;
    if (x < s.ScrollX)
        s.ScrollX = std::max(0, x - width / 3);
    if (IsMulti(hwnd)) {
        std::size_t line = LineOf(s, s.Caret);
        auto visible = static_cast<std::size_t>(VisibleLines(hwnd, cdc.dc));
        if (line < s.FirstLine)
            s.FirstLine = line;
        else if (line >= s.FirstLine + visible)
            s.FirstLine = line - visible + 1;
        UpdateScrollBar(hwnd, s, cdc.dc);
    }
    // The caret is shared by all windows, so an edit without the focus must not move it.
    if (GetFocus() == hwnd) {
        int h = LineHeight(cdc.dc);
        int y = TextTop(hwnd, cdc.dc) +
                static_cast<int>(LineOf(s, s.Caret) - (IsMulti(hwnd) ? s.FirstLine : 0)) * h;
        SetCaretPos(kMargin + x - s.ScrollX, y);
    }
}

void Changed(HWND hwnd)
{
    InvalidateRect(hwnd, nullptr, TRUE);
    ShowCaretPlace(hwnd);
}

void SetText(HWND hwnd, const char* text)
{
    EditState& s = StateOf(hwnd);
    s.Text = text ? text : "";
    s.Caret = s.Anchor = 0;
    s.ScrollX = 0;
    s.FirstLine = 0;
    s.Modified = false;
    // Has to come before Changed, which looks the caret up in Lines.
    SplitLines(s, IsMulti(hwnd));
    Changed(hwnd);
}

std::size_t SelStart(const EditState& s) { return std::min(s.Caret, s.Anchor); }
std::size_t SelEnd(const EditState& s) { return std::max(s.Caret, s.Anchor); }

// Replaces the selection. Typing obeys the limit and read-only; the program's own
// replacement does not.
bool Replace(HWND hwnd, std::string insert, bool typing)
{
    EditState& s = StateOf(hwnd);
    if (typing && (StyleOf(hwnd) & ES_READONLY)) {
        MessageBeep(0);
        return false;
    }
    std::size_t start = SelStart(s);
    std::size_t end = SelEnd(s);
    if (typing) {
        // Room is what the limit leaves once the selection is gone: limit 10, 8 bytes of text and
        // 2 selected leave 4. The inner min keeps the subtraction from wrapping when the program
        // has set a text longer than the limit.
        std::size_t room = s.Limit - std::min(s.Limit, s.Text.size() - (end - start));
        if (insert.size() > room) {
            insert.resize(room);
            NotifyParent(hwnd, EN_MAXTEXT);
            // With a selection the replacement goes on even if nothing fits, and the selected text
            // is deleted.
            if (insert.empty() && start == end)
                return false;
        }
    }
    // A single-line edit drops line end characters, so pasted lines run together: "a\r\nb" becomes
    // "ab".
    if (!IsMulti(hwnd))
        insert.erase(std::remove_if(insert.begin(), insert.end(), [](char c) { return c == '\r' || c == '\n'; }),
                     insert.end());
    s.Text.replace(start, end - start, insert);
    s.Caret = s.Anchor = start + insert.size();
    s.Modified = true;
    SplitLines(s, IsMulti(hwnd));
    // EN_UPDATE goes out when text and lines are already new but the repaint is not yet requested,
    // EN_CHANGE after that. Both are sent, not posted, so the parent's handler runs inside this
    // call and can read the new text.
    NotifyParent(hwnd, EN_UPDATE);
    Changed(hwnd);
    NotifyParent(hwnd, EN_CHANGE);
    return true;
}

// One step to the left or right; the CR LF of a line end is one step.
std::size_t StepLeft(const EditState& s, std::size_t pos)
{
    if (pos == 0)
        return 0;
    // Stepping over both bytes keeps the caret from landing between CR and LF, where typing or
    // deleting would split the pair.
    if (pos >= 2 && s.Text[pos - 1] == '\n' && s.Text[pos - 2] == '\r')
        return pos - 2;
    return pos - 1;
}

std::size_t StepRight(const EditState& s, std::size_t pos)
{
    if (pos >= s.Text.size())
        return s.Text.size();
    if (s.Text[pos] == '\r' && pos + 1 < s.Text.size() && s.Text[pos + 1] == '\n')
        return pos + 2;
    return pos + 1;
}

bool IsWordChar(char c) { return c != ' ' && c != '\t' && c != '\r' && c != '\n'; }

// Skips the blanks to the left, then the word before them: in "foo bar" position 7 goes to 4, and
// 4 goes to 0. Line ends count as blanks, so the move crosses lines.
std::size_t WordLeft(const EditState& s, std::size_t pos)
{
    while (pos > 0 && !IsWordChar(s.Text[pos - 1]))
        pos = StepLeft(s, pos);
    while (pos > 0 && IsWordChar(s.Text[pos - 1]))
        --pos;
    return pos;
}

// Goes to the start of the next word, not the end of this one: in "foo bar" position 0 goes to 4.
std::size_t WordRight(const EditState& s, std::size_t pos)
{
    while (pos < s.Text.size() && IsWordChar(s.Text[pos]))
        ++pos;
    while (pos < s.Text.size() && !IsWordChar(s.Text[pos]))
        pos = StepRight(s, pos);
    return pos;
}

// Keeps the pixel position rather than the character count, since widths differ. The column is
// taken from the present caret, so passing through a short line loses the old one. Moves beyond
// the first or last line stop there.
std::size_t VerticalMove(HWND hwnd, const EditState& s, int lines)
{
    ControlDC cdc(hwnd);
    std::size_t line = LineOf(s, s.Caret);
    long target = static_cast<long>(line) + lines;
    target = std::clamp(target, 0L, static_cast<long>(s.Lines.size()) - 1);
    return PosAtX(hwnd, cdc.dc, s, static_cast<std::size_t>(target), XOf(hwnd, cdc.dc, s, s.Caret));
}

void MoveCaret(HWND hwnd, std::size_t pos, bool extend)
{
    EditState& s = StateOf(hwnd);
    s.Caret = std::min(pos, s.Text.size());
    // With extend the anchor stays, which grows or shrinks the selection; otherwise the selection
    // collapses at the caret.
    if (!extend)
        s.Anchor = s.Caret;
    Changed(hwnd);
}

// The selection to the clipboard as CF_TEXT; a password edit keeps its text to itself.
bool CopySelection(HWND hwnd)
{
    // False tells the cut paths to leave the text alone. OpenClipboard is tested last, so an early
    // return does not leave the clipboard open.
    EditState& s = StateOf(hwnd);
    if (SelStart(s) == SelEnd(s) || (StyleOf(hwnd) & ES_PASSWORD) || !OpenClipboard(hwnd))
        return false;
    std::string text = s.Text.substr(SelStart(s), SelEnd(s) - SelStart(s));
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(text.size() + 1));
    if (auto* bytes = static_cast<char*>(GlobalLock(block))) {
        // Copies the terminating zero as well, which CF_TEXT requires.
        std::memcpy(bytes, text.c_str(), text.size() + 1);
        GlobalUnlock(block);
        EmptyClipboard();
        // From here on the block belongs to the clipboard and must not be freed.
        SetClipboardData(CF_TEXT, block);
    }
    CloseClipboard();
    return true;
}

void Paste(HWND hwnd)
{
    if (!OpenClipboard(hwnd))
        return;
    std::string text;
    if (HANDLE block = GetClipboardData(CF_TEXT)) {
        if (const auto* bytes = static_cast<const char*>(GlobalLock(block))) {
            // The block may come from another program, so the search for the zero is bounded by
            // the block's size. The bytes are copied because the handle stays the clipboard's.
            text.assign(bytes, strnlen(bytes, GlobalSize(block)));
            GlobalUnlock(block);
        }
    }
    CloseClipboard();
    // Runs after CloseClipboard, because Replace calls into the parent through its notifications
    // and the clipboard should be free by then.
    if (!text.empty())
        Replace(hwnd, text, true);
}

void KeyDown(HWND hwnd, WPARAM key)
{
    EditState& s = StateOf(hwnd);
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    bool multi = IsMulti(hwnd);
    const Span& line = s.Lines[LineOf(s, s.Caret)];
    switch (key) {
    case VK_LEFT: MoveCaret(hwnd, ctrl ? WordLeft(s, s.Caret) : StepLeft(s, s.Caret), shift); break;
    case VK_RIGHT: MoveCaret(hwnd, ctrl ? WordRight(s, s.Caret) : StepRight(s, s.Caret), shift); break;
    // Home and End stay within the caret's line; with Ctrl they go to the ends of the whole text.
    case VK_HOME: MoveCaret(hwnd, ctrl ? 0 : line.Start, shift); break;
    case VK_END: MoveCaret(hwnd, ctrl ? s.Text.size() : line.End, shift); break;
    case VK_UP:
        MoveCaret(hwnd, multi ? VerticalMove(hwnd, s, -1) : StepLeft(s, s.Caret), shift);
        break;
    case VK_DOWN:
        MoveCaret(hwnd, multi ? VerticalMove(hwnd, s, 1) : StepRight(s, s.Caret), shift);
        break;
    case VK_PRIOR:
    case VK_NEXT:
        if (multi) {
            ControlDC cdc(hwnd);
            int page = VisibleLines(hwnd, cdc.dc);
            MoveCaret(hwnd, VerticalMove(hwnd, s, key == VK_PRIOR ? -page : page), shift);
        }
        break;
    case VK_INSERT:
        if (shift)
            Paste(hwnd);
        else if (ctrl)
            CopySelection(hwnd);
        break;
    case VK_DELETE:
        if (shift) {
            // Shift+Del cuts, and the text goes away only after CopySelection reports success.
            if (CopySelection(hwnd))
                Replace(hwnd, "", true);
            break;
        }
        if (s.Caret == s.Anchor) {
            if (s.Caret >= s.Text.size())
                break;
            // With no selection, the next character is selected first and Replace deletes it; a CR
            // LF goes as one.
            s.Anchor = StepRight(s, s.Caret);
        }
        Replace(hwnd, "", true);
        break;
    default: break;
    }
}

void Character(HWND hwnd, WPARAM code)
{
    EditState& s = StateOf(hwnd);
    auto c = static_cast<char>(code);
    DWORD style = StyleOf(hwnd);
    if (c == '\b') {
        if (s.Caret == s.Anchor) {
            if (s.Caret == 0)
                return;
            s.Anchor = StepLeft(s, s.Caret);
        }
        Replace(hwnd, "", true);
        return;
    }
    // Enter arrives as a single character and is stored as CR LF. A single-line edit ignores it.
    if (c == '\r' || c == '\n') {
        if (style & ES_MULTILINE)
            Replace(hwnd, "\r\n", true);
        return;
    }
    if (c == '\t') {
        if (style & ES_MULTILINE)
            Replace(hwnd, "\t", true);
        return;
    }
    if (c == 3 || c == 24) {  // Ctrl+C, Ctrl+X
        if (CopySelection(hwnd) && c == 24)
            Replace(hwnd, "", true);
        return;
    }
    if (c == 22) {  // Ctrl+V
        Paste(hwnd);
        return;
    }
    // Drops the remaining control characters. The cast matters: where char is signed, bytes from
    // 0x80 up are negative and accented letters would be dropped too.
    if (static_cast<unsigned char>(c) < 0x20)
        return;
    if (style & ES_UPPERCASE)
        c = UpperAnsi(c);
    else if ((style & ES_LOWERCASE) && c >= 'A' && c <= 'Z')
        c = static_cast<char>(c + 0x20);
    Replace(hwnd, std::string(1, c), true);
}

std::size_t PosAtPoint(HWND hwnd, LPARAM lParam)
{
    EditState& s = StateOf(hwnd);
    ControlDC cdc(hwnd);
    int h = std::max(1, LineHeight(cdc.dc));
    int y = GET_Y_LPARAM(lParam) - TextTop(hwnd, cdc.dc);
    long line = IsMulti(hwnd) ? static_cast<long>(s.FirstLine) + (y < 0 ? -1 : y / h) : 0;
    line = std::clamp(line, 0L, static_cast<long>(s.Lines.size()) - 1);
    // Undoes the margin and the scrolling to get the x within the line that PosAtX expects.
    return PosAtX(hwnd, cdc.dc, s, static_cast<std::size_t>(line), GET_X_LPARAM(lParam) - kMargin + s.ScrollX);
}

void DrawLine(HWND hwnd, HDC dc, const EditState& s, const Span& line, int y, bool showSelection)
{
    std::string text = Shown(hwnd, s, line);
    std::size_t a = std::clamp(SelStart(s), line.Start, line.End) - line.Start;
    std::size_t b = std::clamp(SelEnd(s), line.Start, line.End) - line.Start;
    if (!showSelection)
        a = b = 0;
    int x = kMargin - s.ScrollX;
    COLORREF text0 = GetTextColor(dc);
    COLORREF back0 = GetBkColor(dc);
    auto out = [&](std::size_t from, std::size_t to, bool selected) {
        if (to <= from)
            return;
        SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text0);
        SetBkColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHT) : back0);
        SetBkMode(dc, selected ? OPAQUE : TRANSPARENT);
        // Each piece starts at the measured width of all the text before it, so the three pieces
        // join up as one line.
        int left = x + TextWidth(dc, text.data(), static_cast<int>(from));
        TextOut(dc, left, y, text.data() + from, static_cast<int>(to - from));
    };
    out(0, a, false);
    out(a, b, true);
    out(b, text.size(), false);
    // Puts the colours back, because the next line takes its normal colours from the DC.
    SetTextColor(dc, text0);
    SetBkColor(dc, back0);
}

void Paint(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC paintDc = BeginPaint(hwnd, &ps);
    {
        // The inner block ends before EndPaint, so the font is restored while the paint DC is
        // still valid.
        ControlDC cdc(hwnd, paintDc);
        HDC dc = cdc.dc;
        EditState& s = StateOf(hwnd);
        RECT client;
        GetClientRect(hwnd, &client);
        bool owned = false;
        HBRUSH brush = ControlBrush(hwnd, dc, CTLCOLOR_EDIT, &owned);
        FillRect(dc, &client, brush);
        if (owned)
            DeleteObject(brush);
        // Comes after ControlBrush, which sets the normal window text colour for an edit even when
        // it is disabled.
        if (!IsWindowEnabled(hwnd))
            SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        bool showSelection = GetFocus() == hwnd || (StyleOf(hwnd) & ES_NOHIDESEL);
        int h = std::max(1, LineHeight(dc));
        int y = TextTop(hwnd, dc);
        IntersectClipRect(dc, client.left, client.top, client.right, client.bottom);
        // Draws on until y passes the bottom, so a partly visible last line appears too; the clip
        // rectangle cuts it.
        for (std::size_t i = IsMulti(hwnd) ? s.FirstLine : 0; i < s.Lines.size() && y < client.bottom; ++i, y += h)
            DrawLine(hwnd, dc, s, s.Lines[i], y, showSelection);
    }
    EndPaint(hwnd, &ps);
}

void FocusGained(HWND hwnd)
{
    ControlDC cdc(hwnd);
    // The caret must exist before ShowCaretPlace can position it, and it is created hidden, so
    // ShowCaret comes last.
    CreateCaret(hwnd, 0, 1, LineHeight(cdc.dc));
    ShowCaretPlace(hwnd);
    ShowCaret(hwnd);
    InvalidateRect(hwnd, nullptr, TRUE);
    NotifyParent(hwnd, EN_SETFOCUS);
}

void FocusLost(HWND hwnd)
{
    DestroyCaret();
    InvalidateRect(hwnd, nullptr, TRUE);
    NotifyParent(hwnd, EN_KILLFOCUS);
}

LRESULT DialogCode(HWND hwnd, LPARAM lParam)
{
    LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    const auto* msg = reinterpret_cast<const MSG*>(lParam);
    // The dialog passes the message it is about to handle in lParam, or 0 when it asks in general.
    // Claiming Return here keeps it from pressing the default button and lets it make a new line.
    if (msg && IsMulti(hwnd) && (StyleOf(hwnd) & ES_WANTRETURN) && msg->wParam == VK_RETURN &&
        (msg->message == WM_KEYDOWN || msg->message == WM_CHAR))
        code |= DLGC_WANTMESSAGE;
    return code;
}

void Scroll(HWND hwnd, WPARAM code, int thumb)
{
    EditState& s = StateOf(hwnd);
    ControlDC cdc(hwnd);
    long page = VisibleLines(hwnd, cdc.dc);
    long last = std::max(0L, static_cast<long>(s.Lines.size()) - page);
    long first = static_cast<long>(s.FirstLine);
    switch (code) {
    case SB_LINEUP: --first; break;
    case SB_LINEDOWN: ++first; break;
    case SB_PAGEUP: first -= page; break;
    case SB_PAGEDOWN: first += page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: first = thumb; break;
    case SB_TOP: first = 0; break;
    case SB_BOTTOM: first = last; break;
    default: return;
    }
    // The cases above may leave first out of range, as a line up from 0 does with -1; it is
    // clamped before the conversion to unsigned.
    s.FirstLine = static_cast<std::size_t>(std::clamp(first, 0L, last));
    UpdateScrollBar(hwnd, s, cdc.dc);
    InvalidateRect(hwnd, nullptr, TRUE);
}

LRESULT GetLine(const EditState& s, WPARAM index, LPARAM lParam)
{
    auto* buffer = reinterpret_cast<char*>(lParam);
    if (!buffer || index >= s.Lines.size())
        return 0;
    WORD room;
    // The caller puts the buffer's size into its first two bytes. It is read before the text
    // overwrites it, and no terminating zero is added.
    std::memcpy(&room, buffer, sizeof room);
    const Span& line = s.Lines[index];
    std::size_t n = std::min<std::size_t>(room, line.End - line.Start);
    std::memcpy(buffer, s.Text.data() + line.Start, n);
    return static_cast<LRESULT>(n);
}

LRESULT EditMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    EditState& s = StateOf(hwnd);
    switch (message) {
    case EM_GETSEL: return MAKELONG(static_cast<WORD>(SelStart(s)), static_cast<WORD>(SelEnd(s)));
    case EM_SETSEL: {
        std::size_t start = LOWORD(lParam);
        std::size_t end = HIWORD(lParam);
        // 0xFFFF is -1 in 16 bits: as the end it means the end of the text, so 0 and -1 select
        // everything. As the start it drops the selection at the caret.
        if (end == 0xFFFF)
            end = s.Text.size();
        if (start == 0xFFFF)
            start = end = s.Caret;
        s.Anchor = std::min(start, s.Text.size());
        s.Caret = std::min(end, s.Text.size());
        Changed(hwnd);
        return TRUE;
    }
    case EM_REPLACESEL: Replace(hwnd, lParam ? reinterpret_cast<const char*>(lParam) : "", false); return 0;
    case EM_GETMODIFY: return s.Modified ? TRUE : FALSE;
    case EM_SETMODIFY: s.Modified = wParam != 0; return 0;
    // A limit of 0 asks for the largest one.
    case EM_LIMITTEXT: s.Limit = wParam ? wParam : kLargestLimit; return 0;
    case EM_GETLINECOUNT: return static_cast<LRESULT>(s.Lines.size());
    case EM_LINEINDEX: {
        std::size_t line = wParam == 0xFFFF ? LineOf(s, s.Caret) : wParam;
        return line < s.Lines.size() ? static_cast<LRESULT>(s.Lines[line].Start) : -1;
    }
    case EM_LINELENGTH: {
        std::size_t pos = wParam == 0xFFFF ? s.Caret : std::min<std::size_t>(wParam, s.Text.size());
        const Span& line = s.Lines[LineOf(s, pos)];
        return static_cast<LRESULT>(line.End - line.Start);
    }
    case EM_LINEFROMCHAR:
        return static_cast<LRESULT>(LineOf(s, wParam == 0xFFFF ? s.Caret : std::min<std::size_t>(wParam, s.Text.size())));
    case EM_GETLINE: return GetLine(s, wParam, lParam);
    case EM_GETFIRSTVISIBLELINE: return static_cast<LRESULT>(s.FirstLine);
    case EM_LINESCROLL: Scroll(hwnd, SB_THUMBPOSITION, static_cast<int>(s.FirstLine) + static_cast<short>(LOWORD(lParam))); return TRUE;
    case EM_SETREADONLY: {
        DWORD style = StyleOf(hwnd);
        // Read-only lives in the window style, where Replace looks it up at each typed change.
        SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(wParam ? style | ES_READONLY : style & ~ES_READONLY));
        return TRUE;
    }
    case EM_SETPASSWORDCHAR: s.PasswordChar = static_cast<char>(wParam ? wParam : '*'); InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case EM_CANUNDO:
    // No undo text is kept, so undo is refused.
    case EM_UNDO: return FALSE;
    case EM_EMPTYUNDOBUFFER: return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}
}

LRESULT EditWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE: {
        LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        EditState& s = StateOf(hwnd);
        s.Text = (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) ? cs->lpszName : "";
        // Gives Lines its first entry; the other handlers index it without a check. The text is
        // set directly, so creation sends no EN_CHANGE.
        SplitLines(s, IsMulti(hwnd));
        return r;
    }
    case WM_GETDLGCODE: return DialogCode(hwnd, lParam);
    case WM_SETTEXT: SetText(hwnd, reinterpret_cast<const char*>(lParam)); NotifyParent(hwnd, EN_CHANGE); return TRUE;
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<char*>(lParam);
        if (!buffer || wParam == 0)
            return 0;
        const std::string& text = StateOf(hwnd).Text;
        // wParam counts the terminating zero: a size of 5 for "abcdef" copies 4 bytes and returns
        // 4.
        std::size_t n = std::min<std::size_t>(wParam - 1, text.size());
        std::memcpy(buffer, text.data(), n);
        buffer[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(StateOf(hwnd).Text.size());
    case WM_PAINT: Paint(hwnd); return 0;
    // Paint fills the whole client area itself, so nothing is erased beforehand.
    case WM_ERASEBKGND: return TRUE;
    case WM_SETFONT:
        SetControlFont(hwnd, static_cast<HFONT>(wParam));
        // The caret's height comes from the font, so an edit with the focus creates its caret
        // anew.
        if (GetFocus() == hwnd)
            FocusGained(hwnd);
        if (lParam)
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return ControlFont(hwnd);
    case WM_SIZE: ShowCaretPlace(hwnd); return 0;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_SETFOCUS: FocusGained(hwnd); return 0;
    case WM_KILLFOCUS: FocusLost(hwnd); return 0;
    case WM_KEYDOWN: KeyDown(hwnd, wParam); return 0;
    case WM_CHAR: Character(hwnd, wParam); return 0;
    case WM_LBUTTONDOWN:
        // The focus comes first, because ShowCaretPlace positions the caret just for the focus
        // window.
        if (GetFocus() != hwnd)
            SetFocus(hwnd);
        MoveCaret(hwnd, PosAtPoint(hwnd, lParam), (wParam & MK_SHIFT) != 0);
        StateOf(hwnd).Tracking = true;
        // Capture keeps the mouse messages coming when the drag leaves the edit.
        SetCapture(hwnd);
        return 0;
    case WM_MOUSEMOVE:
        if (StateOf(hwnd).Tracking && GetCapture() == hwnd)
            MoveCaret(hwnd, PosAtPoint(hwnd, lParam), true);
        return 0;
    case WM_LBUTTONUP:
    case WM_CANCELMODE:
        if (StateOf(hwnd).Tracking) {
            StateOf(hwnd).Tracking = false;
            // Another window may have taken the capture meanwhile, and it must keep it.
            if (GetCapture() == hwnd)
                ReleaseCapture();
        }
        return 0;
    case WM_LBUTTONDBLCLK: {
        EditState& s = StateOf(hwnd);
        std::size_t pos = PosAtPoint(hwnd, lParam);
        std::size_t start = pos;
        // Grows both ways from the click: position 5 in "foo bar" selects 4 to 7. Between two
        // blanks nothing is selected.
        while (start > 0 && IsWordChar(s.Text[start - 1]))
            --start;
        std::size_t end = pos;
        while (end < s.Text.size() && IsWordChar(s.Text[end]))
            ++end;
        s.Anchor = start;
        s.Caret = end;
        Changed(hwnd);
        return 0;
    }
    case WM_VSCROLL: Scroll(hwnd, wParam, static_cast<short>(LOWORD(lParam))); return 0;
    case WM_COPY: CopySelection(hwnd); return 0;
    case WM_CUT:
        if (CopySelection(hwnd))
            Replace(hwnd, "", true);
        return 0;
    case WM_PASTE: Paste(hwnd); return 0;
    case WM_CLEAR:
        // Without a selection Replace would still set the modified flag and send EN_CHANGE.
        if (SelStart(StateOf(hwnd)) != SelEnd(StateOf(hwnd)))
            Replace(hwnd, "", true);
        return 0;
    case WM_NCDESTROY:
        // Both tables are cleared here, so a later window that gets the same handle starts without
        // the old text and font.
        States().erase(hwnd);
        ForgetControl(hwnd);
        return DefWindowProc(hwnd, message, wParam, lParam);
    default:
        if (message >= WM_USER && message < WM_USER + 0x40)
            return EditMessage(hwnd, message, wParam, lParam);
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}
