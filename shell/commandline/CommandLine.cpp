/*
 * Carries out a command line: switches change settings or the active document, and other words are
 * opened as files. ProcessCommandLine splits the text at blanks and takes the words in order, so a
 * switch acts on the files after it or on the document active at that moment. The position and
 * selection switches share ReadSwitchNumbers, which fills numbers left off the end from the caret.
 * Messages are dispatched between words, so the frame may close midway, and FrameAlive is tested
 * again for each word.
 */
#include "shell/commandline/CommandLine.h"

#include "core/services/Busy.h"
#include "core/services/CommandIds.h"
#include "core/services/FrameWindows.h"
#include "core/services/MessageBoxes.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/SettingsRecords.h"
#include "editor/DocumentWindow.h"
#include "editor/SelectionSpan.h"
#include "editor/TextBuffer.h"
#include "platform/PathServices.h"
#include "shell/frame/MainFrameWindow.h"
#include "shell/frame/ShellState.h"
#include "winapi/user/Cursor.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {
constexpr std::size_t NameLimit = 4095;

// Offsets rather than copies, so ReadFileName can join words with the blanks between them. The
// text "a  -R" gives {0, 1} and {3, 5}.
struct Word {
    std::size_t Begin;
    std::size_t End;  // one past the word
};

// Only the blank separates words.
std::vector<Word> SplitWords(const std::string& text)
{
    std::vector<Word> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ')
            ++i;
        if (i >= text.size())
            break;
        std::size_t end = text.find(' ', i);
        if (end == std::string::npos)
            end = text.size();
        words.push_back({i, end});
        i = end;
    }
    return words;
}

// The cast keeps characters above 127 from turning negative and passing as blanks.
bool BlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

// One number of a switch. `ended` when the text ended where it would begin.
enum class NumberRead { Done, Ended, Error };
// Takes blanks, a sign, digits, blanks and the separator, and leaves `at` behind it. No digits at
// all read as 0. Text that stops right after a number is an Error, while text that stops after a
// separator makes the next number Ended.
NumberRead ReadNumber(std::string_view text, std::size_t& at, char separator, LONG& value, char& sign)
{
    while (at < text.size() && BlankOrControl(text[at]))
        ++at;
    if (at >= text.size())
        return NumberRead::Ended;
    sign = 0;
    if (text[at] == '+' || text[at] == '-')
        sign = text[at++];
    value = 0;
    int digits = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        // Digits past the limit are read over and ignored, so the value stays in range.
        if (digits++ < MaxSwitchDigits)
            value = value * 10 + (text[at] - '0');
        ++at;
    }
    while (at < text.size() && BlankOrControl(text[at]))
        ++at;
    if (at >= text.size() || text[at] != separator)
        return NumberRead::Error;
    ++at;
    return NumberRead::Done;
}

void ShowSwitchError(const char* what, std::string_view word, const char* syntax)
{
    std::string text = std::string(what) + std::string(word) + "\nSyntax: " + syntax;
    ShowWarning(text.c_str());
}

// The name that begins at word k: a quoted name runs to the next quote; an unquoted one
// grows by the following words while no file of that name exists. `last` is the last word
// it used.
std::string ReadFileName(const std::string& text, const std::vector<Word>& words, std::size_t k, bool keepNames,
                         MainFrameWindow& frame, std::size_t& last)
{
    std::size_t begin = words[k].Begin;
    last = k;
    if (text[begin] == '"') {
        std::size_t close = text.find('"', begin + 1);
        // A missing closing quote lets the name run to the end of the text. For "my file.txt" in
        // quotes followed by -R, the closing quote is at 12: the word at 4 belongs to the name,
        // the one at 14 does not.
        std::size_t end = close == std::string::npos ? text.size() : close;
        while (last + 1 < words.size() && words[last + 1].Begin < end)
            ++last;
        return text.substr(begin + 1, end - begin - 1);
    }
    std::string single = text.substr(begin, words[k].End - begin);
    for (std::size_t j = k; j < words.size(); ++j) {
        std::size_t length = words[j].End - begin;
        // Candidates only grow, so once one is too long the rest would be too.
        if (length > NameLimit)
            break;
        std::string candidate = text.substr(begin, length);
        // The shortest existing name wins: with "my file.txt" unquoted, "my" is tried before "my
        // file.txt".
        if (IsExistingFile(frame.ResolveDocumentFileName(candidate, keepNames).c_str())) {
            last = j;
            return candidate;
        }
    }
    // No candidate exists, so the first word alone is the name; `last` is still k, and the caller
    // handles the following words separately.
    return single;
}

void SetMainFileMode(bool on)
{
    ProjectSettings& project = *Settings.ProjectSettings;
    project.EnableMainFile = on ? 1 : 0;
    // Turning the mode on forgets the old main file; turning it off keeps the name.
    if (on)
        project.MainFile.clear();
    if (StatusBarHandle)
        SendMessage(StatusBarHandle, UM_SB_FILE_NAME, 0, 0);
}
}

bool ReadSwitchNumbers(std::string_view word, LONG caretLine, LONG caretCol, SwitchNumbers& numbers)
{
    // Skips the dash and the letter; an equals sign before the bracket is optional.
    std::size_t at = 2;
    if (at < word.size() && word[at] == '=')
        ++at;
    if (at >= word.size() || word[at] != '(')
        return false;
    ++at;
    // The defaults go in first, so "-G(1," succeeds with First 1 and the caret's own line and
    // column. After a false return the numbers may be half filled and must not be used.
    numbers = SwitchNumbers{0, caretLine, caretCol};
    const char separators[3] = {',', ',', ')'};
    for (int n = 0; n < 3; ++n) {
        LONG value = 0;
        char sign = 0;
        NumberRead read = ReadNumber(word, at, separators[n], value, sign);
        if (read == NumberRead::Ended)
            return true;
        if (read == NumberRead::Error)
            return false;
        if (n == 0) {
            numbers.First = sign == '-' ? -value : value;
        } else {
            LONG caret = n == 1 ? caretLine : caretCol;
            LONG absolute = n == 1 ? value - 1 : value;
            LONG result = sign == '+' ? caret + value : sign == '-' ? caret - value : absolute;
            (n == 1 ? numbers.Line : numbers.Column) = result;
        }
    }
    return true;
}

bool SetTextPosition(EditorWindow& document, std::string_view word)
{
    TextBuffer& b = document.Buffer;
    SwitchNumbers numbers;
    if (!ReadSwitchNumbers(word, b.CurLine, b.CurCol, numbers)) {
        ShowSwitchError("Error Setting Text Position: ", word, "-G(scr,line,column)");
        return false;
    }
    document.ClearSelection();
    b.MoveTo(numbers.Column, numbers.Line);
    document.UpdateCaret();
    if (numbers.First == 1 && b.CurLine > document.GetVisibleLines() / 2)
        SendMessage(document.Handle, WM_COMMAND, CM_LINE_TO_CENTER, 0);
    document.UpdateStatus(false);
    document.UpdateCaret();
    return true;
}

bool SetTextSelection(EditorWindow& document, std::string_view word)
{
    TextBuffer& b = document.Buffer;
    SwitchNumbers numbers;
    if (!ReadSwitchNumbers(word, b.CurLine, b.CurCol, numbers)) {
        ShowSwitchError("Error Setting Text Selection: ", word, "-S(mode,line,column)");
        return false;
    }
    document.ClearSelection();
    // The sign is dropped and the mode kept within 0 to 15: -18 gives 2.
    LONG mode = std::labs(numbers.First) % 16;
    SetSelectionMode(b, mode);
    // Another process may name any place: the anchor stays inside the document.
    b.AnchorLine = std::clamp<LONG>(numbers.Line, 0, b.LineCount);
    b.AnchorCol = std::clamp<LONG>(numbers.Column, 0, b.MaxLineLength);
    // The caret does not move: it is the selection's other end, so a -G before this switch sets
    // one end and -S the other.
    b.PaintedEndLine = b.CurLine;
    b.PaintedEndCol = b.CurCol;
    document.UpdateStatus(false);
    document.RepaintAll();
    document.UpdateCaret();
    return true;
}

namespace {
// The short pause between words: what is pending is dispatched (as a 1 ms delay would), without
// waiting on the clock, which tests may hold still.
void LetMessagesThrough() { PollCancel(); }
}

void ProcessCommandLine(std::string text, bool keepNamesAsTyped, bool resetFolder, MainFrameWindow& frame)
{
    HCURSOR arrow = LoadCursor(0, IDC_ARROW);
    SetCursor(arrow);
    SavedCursor = arrow;
    // Paired with EndBusy at the bottom, so the loop must not return early.
    BeginBusy();
    LetMessagesThrough();
    bool readOnly = false;
    bool goOn = true;
    StartUpPending = false;
    std::vector<Word> words = SplitWords(text);
    for (std::size_t k = 0; k < words.size(); ++k) {
        LetMessagesThrough();
        // After Cancel or the frame's end the remaining words are passed over, but messages are
        // still let through for each.
        if (!goOn || !FrameAlive)
            continue;
        std::string word = text.substr(words[k].Begin, words[k].End - words[k].Begin);
        // SplitWords yields no empty words, so word[0] exists.
        if (word[0] != '-') {
            std::size_t last = k;
            std::string name = ReadFileName(text, words, k, keepNamesAsTyped, frame, last);
            // Skips the words the name has used up; the loop's ++k then goes to the next one.
            k = last;
            frame.OpenDocument(name, keepNamesAsTyped, false, resetFolder, readOnly, 0, 0, 0, 0, -1);
            continue;
        }
        char letter = word.size() > 1 ? word[1] : 0;
        switch (letter) {
        case 'G': case 'g':
            // Without an active document the switch is silently ignored.
            if (DocumentWindow* d = frame.GetActiveDocument())
                SetTextPosition(*d, word);
            break;
        case 'S': case 's':
            if (DocumentWindow* d = frame.GetActiveDocument())
                SetTextSelection(*d, word);
            break;
        // Case matters for P and R, where the capital turns the mode on and the small letter off.
        // With "-R a.txt -r b.txt", a.txt is opened with readOnly true and b.txt with false.
        case 'P': SetMainFileMode(true); break;
        case 'p': SetMainFileMode(false); break;
        case 'R': readOnly = true; break;
        case 'r': readOnly = false; break;
        case 'X': case 'x': break;
        default: {
            std::string box = "Invalid Qualifier(s) Detected: \n\r" + word;
            if (RunMessageBox(FrameHandle, box.c_str(), CaptionPlain, MB_OKCANCEL | MB_ICONINFORMATION) == IDCANCEL)
                goOn = false;
            break;
        }
        }
    }
    LetMessagesThrough();
    EndBusy();
    if (FrameAlive)
        frame.UpdateCommandStates();
}
