// One run of a macro text: the position, the error state and the parse of one command at a
// time against the data file's keyword table. Private to the interpreter.
#pragma once

#include "shell/macros/MacroInterpreter.h"

#include <cstddef>
#include <string>

class MacroRun {
public:
    explicit MacroRun(const std::string& text) : text_(text) {}

    // The next command's code with its arguments in Args, or -1 at the end of the text or
    // after an error.
    int ParseCommand();
    // Builds and shows the error report for message `number` and marks the run failed.
    void ReportError(int number);
    bool Failed() const { return failed_; }
    void ClearArgs() { Args = MacroArgs(); }

    MacroArgs Args;

private:
    bool AtEnd() const { return pos_ >= text_.size(); }
    char Current() const { return text_[pos_]; }
    // Skips blanks (codes up to 32); false at the end of the text or after an error.
    bool SkipBlanks();
    // After a command: every ";" with the blanks between them.
    void SkipSeparators();
    bool ParseString(int i, int last);
    bool ParseNumber(int i, int last, std::int32_t minimum, std::int32_t maximum);

    const std::string& text_;
    std::size_t pos_ = 0;
    bool failed_ = false;
    std::string errorArgument_;
};
