// The commands of the interpreter, executed by code on a parsed run. Private to the
// interpreter.
#pragma once

#include "shell/macros/MacroParser.h"
#include "winapi/base/Types.h"

class TextFile;

// Executes the command parsed into run.Args; run-time errors are reported on the run.
void ExecuteMacroCommand(MacroRun& run);

// Tells the documents where the shared output file is (null: none open), so that they can
// write their selection and lines to it.
void PublishMacroOutput(TextFile* file);
