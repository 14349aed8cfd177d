// The standard message boxes (information, warning, limit errors, fatal error, low memory)
// and the rule for their owner window. Every box of the program is counted while it is open,
// so that other windows can tell (MessageBoxShowing); boxes that ask a question are shown by
// the Part that asks, through RunMessageBox.
#pragma once

#include "winapi/base/Types.h"

#include <cstdint>
#include <functional>

// Captions of the standard boxes; the plain one keeps its trailing blank.
inline constexpr char CaptionPlain[] = "Tarnel ";
inline constexpr char CaptionWarning[] = "Tarnel - Warning";
inline constexpr char CaptionError[] = "Tarnel - Error";
inline constexpr char CaptionFatalError[] = "Tarnel - Fatal Error";

void ShowInfo(const char* text);
void ShowWarning(const char* text);
void ShowLineTooLong();                 // "Text Line Buffer Length is Exceeded."
void ShowTooManyLines();                // "Maximal Number of Lines is Exceeded."
// Shown at most once per run for each text: a second, different fatal error (one that loses
// text) must not go unseen because an earlier one was shown.
void ShowFatalError(const char* text);
// Warns once per run when the memory still available falls below the "Minimal Memory"
// preference; called whenever line storage is allocated.
void CheckLowMemory();

// The open macro dialog, else the frame, else 0 (an ownerless box, before the frame exists).
HWND GetMessageOwnerWindow();

// Shows a modal box counted in MessageBoxShowing and gives the button chosen.
int RunMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style);

// True while any box of the program is open. Nested boxes are counted, so the inner one
// closing does not make the outer one look closed.
bool MessageBoxShowing();

// Counts a box that is shown by other means (a dialog's own box) for its lifetime.
class MessageBoxScope {
public:
    MessageBoxScope();
    ~MessageBoxScope();
    MessageBoxScope(const MessageBoxScope&) = delete;
    MessageBoxScope& operator=(const MessageBoxScope&) = delete;
};

// A fatal error box has been shown in this run. Clearing it forgets the texts already shown.
extern bool FatalShown;
// The low-memory warning has been shown in this run.
extern bool LowMemoryWarned;

// Back to the start values, for the program's global reset.
void ResetMessageBoxState();

// Test hook: while set, the standard boxes go here instead of the screen (caption, text,
// style, beeps before, beeps after). An empty function restores the real boxes.
using StandardBoxSink = std::function<void(const char*, const char*, unsigned, int, int)>;
void SetStandardBoxSink(StandardBoxSink sink);

// Test hook: while set, the low-memory check reads the available memory here (false: not
// known). An empty function restores the system's figure.
void SetAvailableMemorySource(std::function<bool(std::uint64_t&)> source);
