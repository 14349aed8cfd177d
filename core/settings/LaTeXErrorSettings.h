// How the LaTeX log navigator recognises errors (LaTeX Error Messages dialog), section 19:
// the log's escape sequence, compiler-style messages and the patterns of the four error
// types. One process-wide record, reached through Settings.LaTeXErrorSettings; it owns its
// patterns.
#pragma once

#include "core/settings/SettingsFields.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class InitFileReader;
class InitFileWriter;

struct ErrorPattern {
    // 1..4 for types I..IV; negated while that type is not enabled.
    std::int16_t Type = 0;
    std::string Text;  // one line of that type's pattern box, at most ListEntryLength
};

struct LaTeXErrorSettings {
    char EscChar = 0;            // the log's escape sequence character; 0: none
    std::string CppStyleAfter;   // at most CppStyleAfterLength characters
    std::int16_t EscDelay = 0;   // milliseconds, 0..9999
    Boolean8 CppStyle = 0;       // compiler-style messages are recognised after CppStyleAfter
    Boolean8 QuickMode = 0;
    std::vector<ErrorPattern> ErrorPatterns;  // grouped by type in the order 1, 2, 3, 4
};

constexpr std::size_t CppStyleAfterLength = 46;

std::unique_ptr<LaTeXErrorSettings> NewLaTeXErrorSettings();

void FreeErrorPatterns(std::vector<ErrorPattern>& patterns);

// A type counts as enabled when at least one of its patterns has a positive type.
bool ErrorTypeEnabled(const LaTeXErrorSettings& settings, int type);

// Section 19.
void ReadLaTeXErrorSection(InitFileReader& reader);
void WriteLaTeXErrorSection(InitFileWriter& writer);
