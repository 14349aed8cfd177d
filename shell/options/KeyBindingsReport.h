// The key-bindings report: every shortcut of the menu bar with its menu path, then the
// double strokes of the popup menus, written beside the initialization file.
#pragma once

#include "core/menus/MenuModel.h"

#include <string>
#include <vector>

// The report's name: the initialization file's path with the extension of its last
// component replaced by ".log", or ".log" appended when that component has none.
std::string KeyBindingsReportPath(const std::string& initFilePath);

// A key's name with the key first: "A-Ctrl+Shift " for Ctrl+Shift+A; a key without
// modifiers keeps its name.
std::string ReportKeyName(int key);

// Whether line a of the shortcut list comes before line b: one-character keys first, by
// that character; then function keys, shorter names first; then the rest; ties by the line.
bool KeyBindingLineBefore(const std::string& a, const std::string& b);

// The report's lines: the heading, the sorted shortcut lines, the double-stroke part.
std::vector<std::string> KeyBindingsReportLines(const MenuModel& model);

// Writes the report for the initialization file's path (through a file beside it that takes
// its place when complete) and tells the user where, or that writing failed. An existing file
// of the report's name that is no earlier report is replaced only when the user agrees.
// True when the report was written.
bool WriteKeyBindingsReport(const MenuModel& model, const std::string& initFilePath);
// The same for the program's menus and initialization file.
bool WriteKeyBindingsReport();
