/*
 * Shows the standard boxes and remembers which one-time warnings have already appeared. The
 * information, warning, limit, fatal and low-memory functions all pass through ShowStandardBox,
 * which hands the box to a sink if one is set and otherwise to RunMessageBox. Both paths raise the
 * same open-box count, which MessageBoxShowing reads.
 */
#include "core/services/MessageBoxes.h"

#include "core/services/FrameWindows.h"
#include "core/settings/SettingsRecords.h"
#include "winapi/user/MessageBox.h"
#include "winapi/kernel/Process.h"

#include <cstdint>
#include <set>
#include <string>

bool FatalShown = false;
bool LowMemoryWarned = false;

namespace {
// Raised and lowered only by MessageBoxScope, apart from the reset to 0.
int boxesOpen = 0;
std::set<std::string> fatalTextsShown;

StandardBoxSink& Sink()
{
    // Constructed on first use, so a sink can be set even before this file's own globals are
    // initialised.
    static StandardBoxSink sink;
    return sink;
}

void Beep(int times)
{
    for (int i = 0; i < times; ++i)
        MessageBeep(0);
}

// Every standard box is an OK box shown here.
void ShowStandardBox(const char* caption, const char* text, UINT style, int beepsBefore, int beepsAfter)
{
    if (Sink()) {
        MessageBoxScope open;
        Sink()(caption, text ? text : "", style, beepsBefore, beepsAfter);
        return;
    }
    Beep(beepsBefore);
    // RunMessageBox does the counting here, so the beeps fall outside the counted time.
    RunMessageBox(GetMessageOwnerWindow(), text ? text : "", caption, MB_OK | style);
    Beep(beepsAfter);
}

std::function<bool(std::uint64_t&)>& MemorySource()
{
    static std::function<bool(std::uint64_t&)> source;
    return source;
}

bool AvailableMemory(std::uint64_t& bytes) { return MemorySource() ? MemorySource()(bytes) : QueryAvailableMemory(bytes); }

// The preference "Minimal Memory (bytes)"; 0 or less switches the warning off.
LONG MinimalMemory() { return Settings.Preferences ? Settings.Preferences->MinimalMemory : 0; }
}

MessageBoxScope::MessageBoxScope() { ++boxesOpen; }
MessageBoxScope::~MessageBoxScope() { --boxesOpen; }

bool MessageBoxShowing() { return boxesOpen > 0; }

HWND GetMessageOwnerWindow()
{
    if (MacroDialogWindow)
        return MacroDialogWindow;
    return FrameHandle;
}

int RunMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style)
{
    MessageBoxScope open;
    return MessageBox(owner, text, caption, style);
}

void ShowInfo(const char* text) { ShowStandardBox(CaptionPlain, text, MB_ICONINFORMATION, 0, 0); }

void ShowWarning(const char* text) { ShowStandardBox(CaptionPlain, text, MB_ICONEXCLAMATION, 1, 0); }

void ShowLineTooLong()
{
    ShowStandardBox(CaptionError, "Text Line Buffer Length is Exceeded.", MB_ICONEXCLAMATION, 1, 0);
}

void ShowTooManyLines()
{
    ShowStandardBox(CaptionError, "Maximal Number of Lines is Exceeded.", MB_ICONEXCLAMATION, 1, 0);
}

void ShowFatalError(const char* text)
{
    // Clearing FatalShown elsewhere takes effect here, at the next fatal error.
    if (!FatalShown)
        fatalTextsShown.clear();
    // insert reports false for a text already in the set; null and an empty text count as the same
    // one.
    if (!fatalTextsShown.insert(text ? text : "").second)
        return;
    // Set before the box opens: a fatal error raised while it is showing would otherwise find the
    // flag false, empty the set and could repeat this text.
    FatalShown = true;
    ShowStandardBox(CaptionFatalError, text, MB_ICONEXCLAMATION, 2, 2);
}

// Linux has no "largest free block of the heap"; the memory the system still has available
// for the program takes its place. An unknown figure never warns.
void CheckLowMemory()
{
    LONG minimal = MinimalMemory();
    if (LowMemoryWarned || minimal <= 0)
        return;
    std::uint64_t available = 0;
    if (!AvailableMemory(available))
        return;
    // With a minimum of 1000, 999 available bytes warn and 1000 do not. The flag is set before the
    // box, so a nested check returns early.
    LowMemoryWarned = available < static_cast<std::uint64_t>(minimal);
    if (LowMemoryWarned)
        ShowStandardBox(CaptionWarning,
                        "The system is running out of memory. Save your work and restart the Windows.",
                        MB_ICONHAND, 2, 0);
}

void ResetMessageBoxState()
{
    FatalShown = false;
    LowMemoryWarned = false;
    fatalTextsShown.clear();
    boxesOpen = 0;
}

void SetStandardBoxSink(StandardBoxSink sink) { Sink() = std::move(sink); }

void SetAvailableMemorySource(std::function<bool(std::uint64_t&)> source) { MemorySource() = std::move(source); }
