// A command line of file names and switches: -G(scr,line,column) puts the caret, -S(mode,
// line,column) selects from the caret, -P/-p turn the main-file mode on/off, -R/-r open the
// later files read-only/writable, -X is ignored; anything else beginning with "-" is
// reported. It serves the program's own command line, a line handed over by a second
// instance, a Document tool and UM_RUN_COMMAND_LINE. The line is the caller's private copy,
// so messages that arrive while it runs cannot change it.
#pragma once

#include "winapi/base/Types.h"

#include <string>
#include <string_view>

class MainFrameWindow;
class EditorWindow;

void ProcessCommandLine(std::string text, bool keepNamesAsTyped, bool resetFolder, MainFrameWindow& frame);

// The three numbers of a -G or -S word, read against the caret; false on a syntax error.
// Each number has at most MaxSwitchDigits digits; further digits are ignored.
constexpr int MaxSwitchDigits = 9;
struct SwitchNumbers {
    LONG First = 0;   // scr, or the selection mode
    LONG Line = 0;    // a line index
    LONG Column = 0;  // a column index
};
bool ReadSwitchNumbers(std::string_view word, LONG caretLine, LONG caretCol, SwitchNumbers& numbers);

// -G and -S on the document; false (with the warning shown) on a syntax error.
bool SetTextPosition(EditorWindow& document, std::string_view word);
bool SetTextSelection(EditorWindow& document, std::string_view word);
