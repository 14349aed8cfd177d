/*
 * Keeps a log's stack of input files, its counts and its mode in step with the markers in the log.
 * Marker names are first trimmed, completed and checked, and one that cannot be opened brings a
 * warning and is not stored. Entry 0 holds the source the navigation began with and entry 1 the
 * bottom of the working stack, so InitLogScanState must run before the other operations.
 */
#include "shell/log/LogScanState.h"

#include "platform/PathServices.h"
#include "shell/log/LogNavigationHost.h"

namespace {
// The name of a marker line: leading blanks and control characters skipped, up to "(" or the
// end; blanks and control characters at its end (a line end kept by the reader) dropped.
std::string MarkerFileName(const char* text)
{
    // Compared unsigned, or bytes above 127 could count as negative and be dropped as control
    // characters.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : "");
    while (*p && *p <= ' ')
        ++p;
    const unsigned char* end = p;
    while (*end && *end != '(')
        ++end;
    while (end > p && end[-1] <= ' ')
        --end;
    return std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(end - p));
}

// The name completed as a document takes it; accepted when the file can be opened (the
// frame warns when it cannot).
bool AcceptName(LogNavigationHost& host, const char* text, std::string& resolved)
{
    std::string name = MarkerFileName(text);
    if (name.empty()) {
        resolved.clear();
        return false;
    }
    resolved = host.ResolveDocumentFileName(name);
    return host.ConfirmOpenCopy(resolved);
}

// An entry marked unusable ("?" first) or empty is not offered to the file check again.
void CheckCurrentEntry(LogScanState& state, LogNavigationHost& host)
{
    const std::string& current = state.CurrentFile();
    if (!current.empty() && current[0] != '?')
        host.ConfirmOpenCopy(current);
}

bool SameName(const std::string& a, const std::string& b) { return SameFileName(a.c_str(), b.c_str()); }
}

const std::string& InitLogScanState(LogScanState& state, const std::string& sourceFile)
{
    state.LogMode = 15;
    state.ErrorCount = 0;
    state.WarningCount = 0;
    state.InputChanged[0] = 1;
    state.InputChanged[1] = 1;
    // Only an unused state takes sourceFile; a later reset keeps entry 0, so it returns to the
    // first source even from inside an included file.
    if (state.StackPointer == 0)
        state.InputFiles[0] = sourceFile;
    state.StackPointer = 1;
    state.InputFiles[1] = state.InputFiles[0];
    return state.InputFiles[0];
}

void PushInputFile(LogScanState& state, LogNavigationHost& host, const char* text)
{
    std::string name;
    bool accepted = AcceptName(host, text, name);
    // StackPointer may reach InputStackDepth itself, so both arrays need an entry at that index.
    if (accepted && state.StackPointer < InputStackDepth) {
        if (!SameName(name, state.CurrentFile())) {
            ++state.StackPointer;
            state.CurrentFile() = name;
            state.InputChanged[static_cast<std::size_t>(state.StackPointer)] = 1;
        }
    } else {
        std::string message = accepted
            ? "Input Stack is full: SP=" + std::to_string(InputStackDepth) + ".\n\r"
            : std::string("Error Setting INPUT file name.\n\r");
        host.ShowWarning(message + "Supposed/Actual Stack Input: \n\r" + name + "\n\r" + state.CurrentFile());
    }
    CheckCurrentEntry(state, host);
}

void PopInputFile(LogScanState& state, LogNavigationHost& host, const char* text)
{
    // At the bottom nothing is popped; entry 1 goes back to the first source, since SetInputFile
    // may have replaced it.
    if (state.StackPointer > 1)
        --state.StackPointer;
    else
        state.InputFiles[1] = state.InputFiles[0];
    std::string name;
    // The marker names the file returned to, hence the comparison after the pop. A mismatch warns
    // without changing the stack.
    if (AcceptName(host, text, name) && !SameName(name, state.CurrentFile()))
        host.ShowWarning("File Stack does not match.\n\rSupposed/Actual Input: \n\r" + name + "\n\r" + state.CurrentFile());
    CheckCurrentEntry(state, host);
}

void SetInputFile(LogScanState& state, LogNavigationHost& host, const char* text)
{
    std::string name;
    if (AcceptName(host, text, name)) {
        if (!SameName(name, state.CurrentFile())) {
            state.CurrentFile() = name;
            state.InputChanged[static_cast<std::size_t>(state.StackPointer)] = 1;
        }
    } else {
        host.ShowWarning("Error Setting INPUT file name.\n\rSupposed/Actual Input: \n\r" + name + "\n\r" + state.CurrentFile());
    }
    CheckCurrentEntry(state, host);
}

void SetLogModeMask(LogScanState& state, LogNavigationHost& host, const char* text)
{
    std::int32_t mode = 0;
    // Character i sets bit i: 1010 gives 1 + 4 = 5, enabling types 1 and 3. LogMode is stored only
    // after four valid characters, so a short or bad mask leaves it alone.
    for (int i = 0; i < 4; ++i) {
        char c = text ? text[i] : '\0';
        if (c != '0' && c != '1') {
            host.ShowWarning(std::string("Error Setting LOG MODE mask: >?") + (text ? text : ""));
            return;
        }
        if (c == '1')
            mode |= 1 << i;
    }
    state.LogMode = mode;
}

// Lowest bit first, as SetLogModeMask reads it: 5 gives 1010.
std::string LogModeText(std::int32_t mode)
{
    std::string text;
    for (int i = 0; i < 4; ++i)
        text += (mode & (1 << i)) ? '1' : '0';
    return text;
}
