// Next LaTeX Error: the log of the source is opened read-only, scanned from where the last
// search stopped, and the place of each error or warning is shown in its source file, the
// log across the top of the frame and the source below it. A report with the counts ends the
// navigation; the next command starts again from the top. The frame provides the documents
// and windows (LogNavigationHost) and calls FindNextLogError for CM_NEXT_LOG_ERROR.
#pragma once

#include "shell/log/LogNavigationHost.h"
#include "shell/log/LogScan.h"

// The handler of CM_NEXT_LOG_ERROR. Does nothing while the frame is not alive or while a
// search runs (a second command pumped meanwhile).
void FindNextLogError(LogNavigationHost& host);

// The steps of one command, in the order FindNextLogError runs them.
bool PrepareLogDocument(LogNavigationHost& host);
void InitLogDocumentState(NavigationDocument& log, const std::string& sourceFile);
void ResetLogView(LogNavigationHost& host);
bool CheckSourceFile(LogNavigationHost& host);
void ArrangeLogAndSource(LogNavigationHost& host);
void ShowNextLogError(LogNavigationHost& host);

// The source document the last step located in; null when none.
NavigationDocument* LogSourceDocument();

// The frame calls this when a document closes, so that the navigation forgets it, and with
// null at exit to forget every document.
void ForgetLogDocument(NavigationDocument* document);
