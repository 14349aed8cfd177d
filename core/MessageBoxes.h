// The standard message boxes: limit errors, the fatal error and the low-memory warning,
// and the plain information and warning boxes. Each shows a modal box with an OK button.
#pragma once

#include <functional>

void ShowInfo(const char* text);
void ShowWarning(const char* text);
void ShowLineTooLong();             // "Text Line Buffer Length is Exceeded."
void ShowTooManyLines();            // "Maximal Number of Lines is Exceeded."
void ShowFatalError(const char* text);  // at most one fatal box per run
void CheckLowMemory();

// A fatal error box has been shown in this run.
extern bool FatalShown;

// Where the boxes go until the system layer shows them: a test may watch them here
// (caption, text, style, beeps before, beeps after); without a watcher they go to stderr.
using StandardBoxSink = std::function<void(const char*, const char*, unsigned, int, int)>;
void SetStandardBoxSink(StandardBoxSink sink);
