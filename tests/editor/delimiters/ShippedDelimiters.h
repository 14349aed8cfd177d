// The delimiter and LaTeX-mode settings of the shipped initialization file, for the tests
// of the delimiter commands, and a check of a whole text as the check command runs it.
#pragma once

#include "editor/TextBuffer.h"
#include "editor/delimiters/DelimiterChecker.h"

#include <string>
#include <string_view>

// Frees the settings and reads them from data/tarnel.ini; false when that fails.
bool LoadShippedSettings();
void FreeShippedSettings();

// The text of a file, or "" when it cannot be read.
std::string ReadWholeFile(const std::string& path);

// Loads the text into the buffer (as a document named `fileName`) and checks it the way the
// check command does with the caret at the start: the whole text, with the summary.
DelimiterCheckResult CheckWholeText(TextBuffer& buffer, std::string_view text, WORD flags = CheckPlain,
                                    const char* fileName = "a.tex");
