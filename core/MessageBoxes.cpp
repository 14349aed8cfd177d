#include "core/MessageBoxes.h"

#include <cstdio>

bool FatalShown = false;

namespace {
constexpr unsigned IconExclamation = 48;
constexpr unsigned IconInformation = 64;

StandardBoxSink& Sink()
{
    static StandardBoxSink sink;
    return sink;
}

// Every box of this module is shown here.
void ShowStandardBox(const char* caption, const char* text, unsigned style, int beepsBefore, int beepsAfter)
{
    if (Sink())
        Sink()(caption, text, style, beepsBefore, beepsAfter);
    else
        std::fprintf(stderr, "%s: %s\n", caption, text);
}
}

void SetStandardBoxSink(StandardBoxSink sink) { Sink() = std::move(sink); }

void ShowInfo(const char* text) { ShowStandardBox("Tarnel ", text, IconInformation, 0, 0); }

void ShowWarning(const char* text) { ShowStandardBox("Tarnel ", text, IconExclamation, 1, 0); }

void ShowLineTooLong()
{
    ShowStandardBox("Tarnel - Error", "Text Line Buffer Length is Exceeded.", IconExclamation, 1, 0);
}

void ShowTooManyLines()
{
    ShowStandardBox("Tarnel - Error", "Maximal Number of Lines is Exceeded.", IconExclamation, 1, 0);
}

void ShowFatalError(const char* text)
{
    if (FatalShown)
        return;
    FatalShown = true;
    ShowStandardBox("Tarnel - Fatal Error", text, IconExclamation, 2, 2);
}

// The check compares the largest free heap block with the "Minimal Memory" preference, which
// is off (0) by default here: Linux has no such block size to compare.
void CheckLowMemory() {}
