// Running a user item that is not a built-in command, or a text handed to the frame: its
// definition is expanded, its launch options apply in their fixed order (save, copy to the
// clipboard, confirm, change folder, one instance, start, background job, force focus) and
// then, by its kind, documents are opened, a macro runs, or a program starts. Programs start
// with an argument vector split from the line by the Windows quoting rules, never through a
// shell; a started program that ends is collected by the frame's timer.
#pragma once

#include "winapi/base/Types.h"

#include <string>

class MainFrameWindow;

constexpr std::size_t ToolLineSize = 11367;  // the expanded command line, its NUL included

void RunTool(const std::string& definition, const std::string& windowTitle, DWORD flags, MainFrameWindow& frame);
// A macro text from an active string or a conversation: run as a Macro item titled "Tarnel".
void RunMacroText(const char* text, MainFrameWindow& frame);

// Whether the program (or, with `macroFile`, the macro file) the line names can be found;
// warns when not. An absolute program name may hold blanks: the words are taken in one by
// one until a file of that name exists, and the name is then quoted in `line`, so that it
// stays one argument.
bool LocateToolFile(std::string& line, bool macroFile);

// The first top-level window whose caption begins with `title`: this process's windows, then
// a running instance published under exactly that title; 0 when none.
HWND FindWindowByTitlePrefix(const std::string& title);
