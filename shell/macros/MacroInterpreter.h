// The macro interpreter: a macro is a short text of commands separated by ";" (for example
// Open("paper.tex"); GOTOLine(12); Center) that drives the frame and the active document.
// Each command is parsed against the keyword table of the data file and executed at once,
// through private messages to the frame and the active document, the shared output file, the
// string parameters, the find settings, help and the frame's DDE client. A run stops at the
// end of the text, at the stop command, at the first error (reported in a box that shows where
// the text went wrong) or when the user cancels with Esc. Runs may nest; everything global is
// shared by all runs. One thread: runs pump messages between commands.
#pragma once

#include "winapi/base/Types.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

struct DataFileTables;

// What one parsed command carries: its code and, per argument index, a text (empty when
// absent) or a number, according to the keyword's kind for that index.
struct MacroArgs {
    std::int16_t Code = 0;
    std::array<std::string, 8> Strings;
    std::array<std::int32_t, 8> Numbers{};
};

// The keyword codes of the commands (their positions in the data file's keyword section).
enum MacroCode : int {
    MacroMenuItem = 0, MacroPopupItem = 1, MacroActivateFrame = 2, MacroOpen = 3,
    MacroCreateOutput = 4, MacroCloseOutput = 5, MacroWrite = 6, MacroWriteLine = 7,
    MacroWriteSelection = 8, MacroGotoColumn = 9, MacroGotoLine = 10, MacroSelectLine = 11,
    MacroSelectionMode = 12, MacroSetBookmark = 13, MacroGotoBookmark = 14, MacroSetExtension = 15,
    MacroInsertFile = 16, MacroInsertText = 17, MacroNewLine = 18, MacroNewLineIfNotAtStart = 19,
    MacroSetModified = 20, MacroSetReadOnly = 21, MacroSetNew = 22, MacroWatchFile = 23,
    MacroBeginUndoGroup = 24, MacroEndUndoGroup = 25, MacroSkipBlanks = 26, MacroSkipNonBlanks = 27,
    MacroSurround = 28, MacroReplaceSurround = 29, MacroChangeSurround = 30, MacroHelpContents = 31,
    MacroHelpKey = 32, MacroSetParameter = 33, MacroSelectWord = 34, MacroCenter = 35,
    MacroBottom = 36, MacroTop = 37, MacroMarginFromWidth = 38, MacroWriteDocument = 39,
    MacroDdeExecuteOnce = 40, MacroDdeRequestOnce = 41, MacroDdeClose = 42, MacroDdeOpen = 43,
    MacroDdeExecute = 44, MacroDdePoke = 45, MacroDdeRequest = 46, MacroWaitForFrame = 47,
    MacroDelay = 48, MacroMessageBox = 49, MacroInputParameter = 50, MacroChangeFolder = 51,
    MacroFind = 52, MacroReplaceWith = 53, MacroSync = 54, MacroStop = 55,
    MacroCodeCount = 56
};

// Drops a leading "[" or "{" and blanks a trailing "]" or "}" (the two independently), then
// runs the rest. False for an empty text or when an error was reported.
bool ExecuteMacro(const std::string& text);
// Expands the %-parameters of the text through the frame first (a 2,555-byte result), then
// runs it as ExecuteMacro does; false when the expansion was refused.
bool ExpandAndExecuteMacro(const std::string& text);
// Runs the commands of the text; true when no error was reported (a cancel or the stop
// command is no error).
bool RunMacro(const std::string& text);

// Whether the keyword's argument kinds are those the command of its code takes: the same
// number of arguments, a number where the command takes a number and a text where it takes a
// text. The interpreter refuses (treats as unknown) a keyword that does not fit.
bool KeywordFitsCommand(int code, std::int16_t lastArgument, const std::array<bool, 8>& numeric);

// Sets string parameter %n (0..9) to the text: it becomes the head of the parameter's list,
// equal and empty entries go, at most nine older entries stay. Other numbers do nothing.
void SetStringParameter(int n, const std::string& text);

// The shared output file of the macro commands: open between OutputFile and CloseOutput, or
// until the program ends.
bool MacroOutputOpen();
void CloseMacroOutput();

// The help call of HelpContents and HelpKey (owner, help file, command, data); by default
// the platform's help. Tests install their own; an empty function restores the default.
using MacroHelpCall = std::function<void(HWND, const char*, UINT, const char*)>;
void SetMacroHelpCall(MacroHelpCall call);
