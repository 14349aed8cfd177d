// Which TeX constructs are recognised for which file types, and which lines break
// paragraphs (LaTeX Mode dialog), sections 14, 15, 16 and 43. One process-wide record,
// reached through Settings.LaTeXModeSettings.
#pragma once

#include "core/settings/SettingsFields.h"
#include "core/text/CharacterSet.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class InitFileReader;
class InitFileWriter;

// The twelve switches, by their index in Options.
enum LaTeXModeOption : int {
    TexCommandsOption = 0,         // the TeX escape starts commands
    DollarMathOption = 1,          // $...$
    SkipParametersOption = 2,      // parameters of defining commands are skipped
    LaTeXMathOption = 3,           // \[...\]
    TexQuotesOption = 4,           // ``Quote''
    TexCommentsOption = 5,         // %Comment
    MathEnvironmentsOption = 6,
    OpenDirectivesOption = 7,
    ParagraphBreaksOption = 8,     // the "+Paragraph Breaks" list
    ParagraphExceptionsOption = 9, // the "-Paragraph Breaks" list
    BreakCharactersOption = 10,    // the paragraph-break characters
    FormatCommentsOption = 11,     // lines with comments may be formatted
};
constexpr int LaTeXModeOptionCount = 12;
constexpr int LaTeXModeFilterCount = 6;

constexpr char TexEscapeCharacter = '\\';

struct LaTeXModeSettings {
    std::array<Boolean16, LaTeXModeOptionCount> Options{};
    CharacterSet BreakCharSet;    // always the characters of BreakCharacters
    std::string BreakCharacters;
    std::string CommentString;    // a comment begins with it; empty: no comments
    // The filters of the options 0, 5, 1, 3, 2 and 4, in this order (FilterOf finds them).
    std::array<std::string, LaTeXModeFilterCount> Filters;
    std::vector<std::string> MathEnvironments;     // section 15
    std::vector<std::string> OpenDirectives;       // section 16
    std::vector<std::string> ParagraphBreaks;      // "+Paragraph Breaks", section 43
    std::vector<std::string> ParagraphExceptions;  // "-Paragraph Breaks", section 14
};

std::unique_ptr<LaTeXModeSettings> NewLaTeXModeSettings();

// The filter of one of the options 0..5; null for the others, which have none.
const std::string* FilterOf(const LaTeXModeSettings& settings, int option);
// The switch is on and its filter, if it has one, lets the document's name through.
bool LaTeXOptionApplies(const LaTeXModeSettings& settings, int option, LPCSTR fileName);
// BreakCharSet from BreakCharacters.
void RebuildBreakCharSet(LaTeXModeSettings& settings);

// Section 14: the switches, filters, the two texts and the "-Paragraph Breaks" list;
// sections 15, 16, 43: one list each.
void ReadLaTeXModeSection(InitFileReader& reader);
void WriteLaTeXModeSection(InitFileWriter& writer);
void ReadMathEnvironmentSection(InitFileReader& reader);
void WriteMathEnvironmentSection(InitFileWriter& writer);
void ReadOpenDirectiveSection(InitFileReader& reader);
void WriteOpenDirectiveSection(InitFileWriter& writer);
void ReadParagraphBreakSection(InitFileReader& reader);
void WriteParagraphBreakSection(InitFileWriter& writer);
