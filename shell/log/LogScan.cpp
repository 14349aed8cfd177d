/*
 * Walks the log from its caret and stops at the first line that counts as an error. ScanLog hands
 * each line to ScanLogLine, which runs a marker, or tries the compiler-style form and then the
 * patterns whose type the log mode enables. Markers change the input stack on the way, so the top
 * entry at a hit names the file it is looked up in. The stopping place is kept only in the caret,
 * so moving the caret moves the next start.
 */
#include "shell/log/LogScan.h"

#include "core/services/Busy.h"

#include <cstring>

NavigationDocument* LogDocument = nullptr;

namespace {
constexpr int CompilerStyleLookahead = 9;
constexpr int CompilerStyleEmptyLimit = 3;
constexpr long CompilerStyleLineLimit = 99999998;

// A line shorter than the prefix fails at its terminator and is not read further; an empty prefix
// matches any line.
bool BeginsWith(const char* text, const std::string& prefix)
{
    return std::strncmp(text, prefix.data(), prefix.size()) == 0;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "name(line):" or "name(line) :" in one line: the line number, or 0 when the line holds none;
// `name` receives the text before the "(".
long CompilerStyleLineNumber(const char* text, std::string& name)
{
    // A bracket that does not fit is passed over: in "foo(x)(12) : bad" the second one gives 12
    // and the name "foo(x)".
    for (const char* open = std::strchr(text, '('); open; open = std::strchr(open + 1, '(')) {
        if (!IsDigit(open[1]))
            continue;
        long number = 0;
        const char* p = open + 1;
        // The limit is tested before the digit is added, so number cannot overflow. For 99999999
        // the loop stops at the last digit, which is not ")", and the bracket is rejected.
        while (IsDigit(*p) && number * 10 + (*p - '0') <= CompilerStyleLineLimit)
            number = number * 10 + (*p++ - '0');
        if (*p != ')')
            continue;
        ++p;
        if (*p == ' ')
            ++p;
        if (*p == ':') {
            name.assign(text, static_cast<std::size_t>(open - text));
            return number;
        }
    }
    return 0;
}

// The lines after a compiler-style introduction: at most nine, stopping after three empty or
// missing ones or at a line that is exactly "?".
bool FindCompilerStyleError(LogScanContext& context, LONG line, LogScanHit& hit)
{
    TextBuffer& log = context.Log.Buffer();
    int empty = 0;
    for (int i = 1; i <= CompilerStyleLookahead; ++i) {
        LONG n = line + i;
        const char* text = n < log.LineCount ? log.GetLineText(n) : nullptr;
        // Empty lines are counted over the whole stretch, not in a row: text between them does not
        // reset the count.
        if (!text || !*text) {
            if (++empty >= CompilerStyleEmptyLimit)
                return false;
            continue;
        }
        if (std::strcmp(text, "?") == 0)
            return false;
        std::string name;
        long number = CompilerStyleLineNumber(text, name);
        if (number > 0) {
            // Replaces the top of the input stack so that CheckSourceFile opens the file named
            // here. The hit stands even if the name is refused.
            SetInputFile(context.State, context.Host, name.c_str());
            hit.Kind = LogErrorKind::CompilerStyle;
            hit.CompilerLine = number;
            return true;
        }
    }
    return false;
}

void RunMarker(LogScanContext& context, LONG line, const std::string& text)
{
    const LaTeXErrorSettings& s = context.Settings;
    if (!CancelRequested && s.EscDelay > 0 && !s.QuickMode) {
        SelectLogLine(context.Log, line, LogEscapeMode);
        context.Log.Repaint();
        context.Host.DelayWithMessages(static_cast<WORD>(s.EscDelay));
    }
    // A cancel can also arrive during the delay; the marker is then not applied.
    if (CancelRequested)
        return;
    const char* command = text.c_str() + 1;
    if (command[0] == '?')
        SetLogModeMask(context.State, context.Host, command + 1);
    else if (command[0] == '<' && command[1] == '+')
        PushInputFile(context.State, context.Host, command + 2);
    else if (command[0] == '<' && command[1] == '-')
        PopInputFile(context.State, context.Host, command + 2);
    else if (command[0] == '<' && command[1] == '<')
        SetInputFile(context.State, context.Host, command + 2);
}
}

void SelectLogLine(NavigationDocument& log, LONG line, LONG mode)
{
    TextBuffer& buffer = log.Buffer();
    buffer.SelectionMode = 0;
    buffer.MoveTo(0, line + 1 <= buffer.LineCount ? line + 1 : line);
    buffer.AnchorLine = line;
    buffer.AnchorCol = 0;
    buffer.SelectionMode = mode;
    log.ScrollToLine(line > 2 ? line - 2 : 0);
}

bool ScanLogLine(LogScanContext& context, LONG line, LogScanHit& hit)
{
    const char* text = context.Log.Buffer().GetLineText(line);
    if (!text)
        text = "";
    char escape = context.Settings.EscChar;
    if (escape != '\0' && text[0] == escape) {
        RunMarker(context, line, std::string(text));  // showing it reloads the caret line
        return false;
    }
    hit = LogScanHit{};
    const LaTeXErrorSettings& s = context.Settings;
    // Does not depend on LogMode. When no numbered line follows, the same line can still match a
    // pattern.
    if (s.CppStyle && BeginsWith(text, s.CppStyleAfter) && FindCompilerStyleError(context, line, hit)) {
        hit.LogLine = line;
        return true;
    }
    for (const ErrorPattern& pattern : s.ErrorPatterns) {
        int type = pattern.Type;
        // Type n needs bit n - 1: type 3 tests 1 << 2 = 4, which mode 5 contains.
        if (type < 1 || type > 4 || !(context.State.LogMode & (1 << (type - 1))))
            continue;
        if (BeginsWith(text, pattern.Text)) {
            hit.Kind = static_cast<LogErrorKind>(type);
            hit.LogLine = line;
            return true;
        }
    }
    return false;
}

LogScanHit ScanLog(LogScanContext& context)
{
    LogScanHit hit;
    NavigationDocument* scanned = LogDocument;
    TextBuffer& log = context.Log.Buffer();
    log.SelectionMode = 0;
    log.MoveTo(log.CurCol, log.CurLine);  // stores the caret line
    if (log.CurCol != 0)
        log.MoveTo(0, log.CurLine + 1 <= log.LineCount ? log.CurLine + 1 : log.CurLine);
    for (LONG line = log.CurLine; line < log.LineCount; ++line) {
        if (ScanLogLine(context, line, hit))
            break;
        // The poll comes first because it can run messages that close the log; the comparison then
        // stops the loop before it reads another line.
        if (context.Host.PollCancel() || LogDocument != scanned)
            return LogScanHit{};
    }
    if (hit.Kind == LogErrorKind::None) {
        context.Log.Repaint();
        return hit;
    }
    // Copied before SelectLogLine moves the caret, since that can reload the line and leave the
    // pointer stale.
    const char* text = log.GetLineText(hit.LogLine);
    context.Host.LineBuffer() = text ? text : "";
    SelectLogLine(context.Log, hit.LogLine, LogErrorMode);
    context.Log.Repaint();
    return hit;
}
