// The road of a typed character: the Keyboard conversion table, the preparation of the
// character (tabs, control characters), the insertion in insert or overwrite mode, the
// abbreviations, the quick correction of two capitals, and what follows an insertion:
// active strings, automatic paragraph wrap or the simple line wrap at the right margin.
// The handler never pumps messages: every cancel poll inside it returns at once.
#include "editor/EditorDocument.h"

#include "core/delimiters/ActiveStrings.h"
#include "core/delimiters/DelimiterTable.h"
#include "core/delimiters/LaTeXModeSettings.h"
#include "core/delimiters/TexPredicates.h"
#include "core/menus/MenuKeyDispatch.h"
#include "core/services/Busy.h"
#include "core/services/CommandIds.h"
#include "core/services/FrameWindows.h"
#include "core/services/MousePointer.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/LayoutSettings.h"
#include "core/settings/SettingsRecords.h"
#include "core/settings/TabSettings.h"
#include "core/text/CharacterClasses.h"
#include "core/text/ConversionTables.h"
#include "core/words/SpellingConfig.h"
#include "editor/CaretMoves.h"
#include "winapi/base/Text.h"
#include "winapi/user/Focus.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Timer.h"
#include "winapi/user/WindowPaint.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

constexpr char TabCharacter = 9;
constexpr char EscapeCharacter = 27;

const ConversionTable* KeyboardConversion()
{
    if (!Settings.ConversionTableSet)
        return nullptr;
    const ConversionTable& table = Settings.ConversionTableSet->Tables[KeyboardTable];
    return table.Active ? &table : nullptr;
}

}  // namespace

PreparedInput EditorDocument::PrepareTypedChar(char c) const
{
    PreparedInput in;
    const TextBuffer& b = Buffer;
    auto one = [&](char ch) {
        in.Kind = InputKind::Char;
        in.Text[0] = ch;
        in.Length = 1;
    };
    BYTE code = static_cast<BYTE>(c);
    if (c != 0 && CharClasses().PrintableCharSet.Contains(code)) {
        one(c);
    } else if (c == TabCharacter) {
        const TabSettings* tabs = Settings.TabSettings.get();
        if (tabs && tabs->IgnoreTabs)
            return in;
        if (tabs && tabs->DisplayTabs) {
            one(c);
            return in;
        }
        LONG length = std::max<LONG>(1, tabs ? tabs->TabLength : 8);
        LONG n = tabs && tabs->AlignTabs ? length - b.CurCol % length : length;
        // The text buffer takes an insertion only while the line stays below the limit, and
        // an overwrite up to it.
        LONG room = InsertMode ? b.MaxLineLength - 1 - b.CurCol : b.MaxLineLength - b.CurCol;
        n = std::min({n, room, LONG(256)});
        if (n <= 0)
            return in;
        in.Kind = InputKind::Text;
        std::memset(in.Text, ' ', static_cast<std::size_t>(n));
        in.Length = n;
    } else if (c == EscapeCharacter) {
        return in;
    } else if (c != 0 && (code >= 32 || (Settings.ConversionTableSet && Settings.ConversionTableSet->TypedControlChars))) {
        one(c);
    } else {
        in.Kind = InputKind::Refused;
    }
    return in;
}

bool EditorDocument::ExpandAbbreviation(LPSTR line, LONG& advance, LONG col)
{
    advance = 1;
    const ConversionTable* table = KeyboardConversion();
    if (NoTranslation || !table || !table->StringPairsOn)
        return false;
    TextBuffer& b = Buffer;
    std::size_t candidate = static_cast<std::size_t>(col) + 1;
    for (const ConversionPair& pair : table->Pairs) {
        std::size_t n = pair.Source.size();
        if (n == 0 || n > candidate)
            continue;
        const char* tail = line + candidate - n;
        if (tail[0] != pair.Source[0] || std::memcmp(tail, pair.Source.data(), n) != 0)
            continue;
        LONG bLen = static_cast<LONG>(n), eLen = static_cast<LONG>(pair.Target.size());
        // A replacement that would pass the line limit is not made: the typed text stays.
        if (std::int64_t(b.CurLen) - bLen + eLen >= b.MaxLineLength)
            return false;
        LONG start = col + 1 - bLen;
        // The records see the caret where the user sees it: after the typed character when
        // the expansion begins, after the replacement when it ends. The typing handler
        // advances the caret itself.
        LONG caret = b.CurCol;
        b.CurCol = col + 1;
        b.CloseUndoRecord();
        if (eLen > 0)
            b.BeginUndoGroup();
        b.DeleteText(start, bLen);
        b.CurCol = start;
        if (eLen > 0) {
            b.InsertText(start, eLen, pair.Target.c_str());
            b.CurCol = start + eLen;
            b.NoteCaretAfterEdit();
            b.EndUndoGroup();
        }
        b.CurCol = caret;
        if (eLen > 0)
            UpdateStatus(false);
        advance = eLen - bLen + 1;
        return bLen != eLen;
    }
    return false;
}

// "THe" becomes "The" as the e is typed; "ABCd" stays. The change goes through the text
// buffer, so that undo takes it back with the typing.
void EditorDocument::CorrectCapitals(char typed)
{
    TextBuffer& b = Buffer;
    LONG col = b.CurCol;  // the typed character's column
    if (col <= 1 || !IsLower(typed) || !IsUpper(b.LineBuffer[col - 1]) || !IsUpper(b.LineBuffer[col - 2]))
        return;
    if (col == 2 || !IsUpper(b.LineBuffer[col - 3])) {
        char lower = static_cast<char>(CharClasses().LowerCase[static_cast<BYTE>(b.LineBuffer[col - 1])]);
        b.OverwriteChar(col - 1, lower);
    }
}

// A letter typed at the margin carries its word to a new line; a blank typed there starts
// a new line with nothing carried over. The break is made in insert mode, whatever the mode.
void EditorDocument::WrapAtMargin()
{
    TextBuffer& b = Buffer;
    const LayoutSettings* layout = Settings.LayoutSettings.get();
    if (!layout || !layout->LineWrappingEnabled || b.CurCol < layout->RightMargin)
        return;
    std::string_view text(b.LineBuffer, static_cast<std::size_t>(b.CurLen));
    bool commentsAllowed = Settings.LaTeXModeSettings
                           && LaTeXOptionApplies(*Settings.LaTeXModeSettings, FormatCommentsOption, ShortName.c_str());
    if (!HasNoTexComment(text, ShortName.c_str()) && !commentsAllowed)
        return;
    LONG trimmed = b.TrimLineText(b.LineBuffer);
    if (b.CurCol < trimmed)
        return;
    LONG c = b.CurCol - 1;
    while (c > 0 && c < trimmed && b.LineBuffer[c] != ' ')
        --c;
    if (c + 1 <= 9)
        return;
    b.CloseUndoRecord();
    b.BeginUndoGroup();
    b.CurCol = c + 1;
    bool insert = InsertMode;
    InsertMode = true;
    Message enter{Handle, WM_COMMAND, CM_NEW_LINE, 0, 0};
    CallHandler(CommandKey(CM_NEW_LINE), enter);
    InsertMode = insert;
    LONG end = b.TrimLineText(b.LineBuffer);
    if (b.CurCol < end)
        b.CurCol = end;
    b.EndUndoGroup();
    UpdateStatus(false);
}

void EditorDocument::WMChar(Message& msg)
{
    if (!Live())
        return;
    ExtraYieldLevelZero noYield(ExtraYieldLevelZero::Switch::ForceOn);
    TextBuffer& b = Buffer;
    bool hadSelection = b.SelectionMode != 0;
    if (MatchesPendingKey(msg))
        return;
    HideMouseWhileTyping(false);
    if (ToolBarHandle)
        SendMessage(ToolBarHandle, UM_TB_HIDE_TIPS, 0, 0);

    PreparedInput in;
    WPARAM code = msg.WParam;
    if (code >= 256) {
        // A byte inserted as it is; the byte 0 would end the line's text and is refused.
        char byte = static_cast<char>(code & 0xFF);
        if (byte != 0) {
            in.Kind = InputKind::Char;
            in.Text[0] = byte;
            in.Length = 1;
        } else {
            in.Kind = InputKind::Refused;
        }
    } else {
        char converted[257] = {static_cast<char>(code)};
        int length = 1;
        if (!NoTranslation && KeyboardConversion())
            length = ApplyConversionTable(converted, 1, 256, KeyboardTable);
        if (length >= 2) {
            in.Kind = InputKind::Text;
            std::memcpy(in.Text, converted, static_cast<std::size_t>(length));
            in.Length = length;
        } else if (length == 1) {
            in = PrepareTypedChar(converted[0]);
        }
    }
    in.StartCol = b.CurCol;

    SnapshotLine();
    bool inserting = in.Kind == InputKind::Char || in.Kind == InputKind::Text;
    if (inserting) {
        DeleteSelectionForInput(false);
    } else if (MouseMode < 3) {
        ClearSelection();
    } else {
        MouseMode = 0;
        ReleaseCapture();
        Selecting = WordSelecting = false;
        KillTimer(Handle, DragTimerId);
        DragTimerActive = false;
        UpdateCaret();
    }
    UpdateCaret();

    bool inserted = false, expanded = false;
    LONG advance = in.Length;
    if (in.Kind == InputKind::Char) {
        inserted = InsertMode ? b.InsertChar(b.CurCol, in.Text[0]) : b.OverwriteChar(b.CurCol, in.Text[0]);
        if (inserted) {
            LONG before = b.CurLen;
            expanded = ExpandAbbreviation(b.LineBuffer, advance, b.CurCol) || b.CurLen != before;
        }
    } else if (in.Kind == InputKind::Text) {
        inserted = InsertMode ? b.InsertText(b.CurCol, in.Length, in.Text) : b.OverwriteText(b.CurCol, in.Length, in.Text);
    }

    if (inserting) {
        bool quickCorrect = Settings.SpellingConfig && Settings.SpellingConfig->QuickCorrectCapitals;
        if (inserted && in.Kind == InputKind::Char && quickCorrect && !expanded)
            CorrectCapitals(in.Text[0]);
        if (inserted)
            b.CurCol += advance;
        if (inserted && in.Kind == InputKind::Text)
            b.NoteCaretAfterEdit();
        RepaintChangedLine();
        std::string_view line(b.LineBuffer, static_cast<std::size_t>(b.CurLen));
        if (in.Kind == InputKind::Char && RunActiveString(ShortName.c_str(), line, b.CurCol, ActiveStringMode::Typed))
            UpdateCaret();
        else if (AutoWrapApplies())
            ReformatParagraph(0);
        else
            WrapAtMargin();
    }
    UpdateCaret();

    const DelimiterTable* delimiters = Settings.DelimiterTable.get();
    if (in.Kind == InputKind::Char && delimiters && (delimiters->Options & (AutoMatchLeftRight | AutoMatchToggled))
        && b.CurCol > 0)
        FlashMatchingDelimiter(b.CurCol - 1);
    if (!hadSelection && (!DoubleByteCharacters() || static_cast<BYTE>(in.Text[0]) < 128))
        UpdateWindow(Handle);
}
