// The TeX setup dialogs: Delimiters Setup on the delimiter table, LaTeX Error Messages on
// the log navigator's patterns and LaTeX Mode on the TeX-mode settings. Each edits its
// record in place only when confirmed and returns true then; Cancel leaves it as it was.
#pragma once

#include "core/delimiters/DelimiterTable.h"
#include "core/delimiters/LaTeXModeSettings.h"
#include "core/settings/LaTeXErrorSettings.h"
#include "winapi/base/Types.h"

constexpr int DelimitersSetupDialogId = 2016;
constexpr int LaTeXErrorsDialogId = 2017;
constexpr int LaTeXModeDialogId = 2018;

// The list holds up to this many entries; string pairs beyond them are kept as they are.
constexpr std::size_t MaxListedDelimiters = 256;

// The table is rebuilt from the list on OK and its first-character index made anew, so the
// checker and the matcher use the new pairs at once.
bool RunDelimitersSetupDialog(HWND parent, DelimiterTable& table);
bool RunLaTeXErrorsDialog(HWND parent, LaTeXErrorSettings& settings);
bool RunLaTeXModeDialog(HWND parent, LaTeXModeSettings& settings);
