// Reading a LaTeX log held in a document, line by line from its caret, for the next line that
// the patterns of LaTeXErrorSettings recognise. Marker lines (the escape character first)
// keep the stack of input files and the log mode of the log's LogScanState.
#pragma once

#include "core/settings/LaTeXErrorSettings.h"
#include "shell/log/LogNavigationHost.h"
#include "shell/log/LogScanState.h"

// The log document being navigated; null while no navigation runs. The frame forgets it when
// the document closes (ForgetLogDocument) and at exit.
extern NavigationDocument* LogDocument;

// Error kinds: the four pattern types, and a compiler-style message.
enum class LogErrorKind { None = 0, LineError = 1, LineRangeError = 2, StringError = 3, Message = 4, CompilerStyle = 5 };

// The text modes of the log's selections.
constexpr LONG LogEscapeMode = 8;
constexpr LONG LogErrorMode = 9;

struct LogScanContext {
    NavigationDocument& Log;
    LogScanState& State;
    LogNavigationHost& Host;
    const LaTeXErrorSettings& Settings;
};

struct LogScanHit {
    LogErrorKind Kind = LogErrorKind::None;
    LONG LogLine = -1;          // the log line found
    long CompilerLine = 0;      // for a compiler-style message: the line it names (1-based)
};

// One line of the log: true when it is an error of an enabled type (hit filled in). A marker
// line runs its command and is never an error.
bool ScanLogLine(LogScanContext& context, LONG line, LogScanHit& hit);

// From the caret line down (the line after it when the caret is not in column 0) to the next
// error: the log line is selected in the log-error mode, scrolled to the third visible line
// and copied into the frame's line buffer. Stops without a hit on a cancel or when the log
// document changed.
LogScanHit ScanLog(LogScanContext& context);

// Selects from the start of a log line to the start of the next and shows it as the third
// visible line.
void SelectLogLine(NavigationDocument& log, LONG line, LONG mode);
