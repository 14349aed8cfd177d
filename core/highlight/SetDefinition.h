// The set-definition compiler: the small expression language in which highlighting filter
// sets are defined ("Text-Numeric+[_@]", "~[#{1}..#{31}]" ...). The standard set names take
// the character classes in force at the moment of compiling.
#pragma once

#include "core/text/CharacterSet.h"
#include "winapi/base/Types.h"

#include <string>

enum class SetDefinitionError {
    None = -1,
    Syntax = 0,
    CodeOutOfRange = 1,
    BraceExpected = 2,
    RangeEndMissing = 3,
    BracketExpected = 4,
    SetNameExpected = 5,
    DefinitionMissing = 6,
    ParenthesisExpected = 7,
    OperatorExpected = 8,
    ExtraParenthesis = 9,
};

struct SetDefinitionResult {
    SetDefinitionError Error = SetDefinitionError::None;  // the error reported: the last one found
    size_t Position = 0;       // where it was found; the definition's length for its end
    std::string ExpectedName;  // for SetNameExpected: the name wanted, or " "
    int ErrorsFound = 0;       // one beep each
    bool Compiled() const { return Error == SetDefinitionError::None; }
};

// Compiles into set (which keeps what was built up to the first error) and says what went
// wrong and where. A null definition is an empty one.
SetDefinitionResult CompileSetDefinition(LPCSTR definition, CharacterSet& set);

// The same; on failure beeps for every error found and, when errorText is not null, fills
// it with the report shown to the user.
bool CompileSetDefinition(LPCSTR definition, CharacterSet& set, std::string* errorText);

// "Syntax Error in Set Definition...", the definition with "*****" after the character
// where the error was found, and the error's message.
std::string SetDefinitionErrorReport(LPCSTR definition, const SetDefinitionResult& result);
std::string SetDefinitionErrorMessage(const SetDefinitionResult& result);
