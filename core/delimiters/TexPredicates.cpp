/*
 * Answers, for a document's name, which TeX constructs are recognised, whether a line holds a
 * comment and whether it is paragraph text. The construct tests go through Applies, which needs a
 * settings record, the switch and a passing filter; without a record they are false and
 * HasNoTexComment is true. IsParagraphLine builds on these tests and adds the word lists and break
 * characters.
 */
#include "core/delimiters/TexPredicates.h"

#include "core/delimiters/LaTeXModeSettings.h"
#include "core/settings/SettingsRecords.h"

namespace {
bool Applies(int option, LPCSTR fileName)
{
    return Settings.LaTeXModeSettings && LaTeXOptionApplies(*Settings.LaTeXModeSettings, option, fileName);
}

// Comments are recognised for this document at all: without a comment string nothing is a
// comment, whatever the switch says.
bool CommentsApply(LPCSTR fileName)
{
    // The order matters: Applies proves that the record exists before CommentString is read.
    return Applies(TexCommentsOption, fileName) && !Settings.LaTeXModeSettings->CommentString.empty();
}

bool BeginsWith(std::string_view text, const std::string& start)
{
    return text.size() >= start.size() && text.compare(0, start.size(), start) == 0;
}
}

bool IsTexEscape(char c, LPCSTR fileName) { return c == TexEscapeCharacter && Applies(TexCommandsOption, fileName); }

bool IsTexComment(std::string_view text, LPCSTR fileName)
{
    return CommentsApply(fileName) && BeginsWith(text, Settings.LaTeXModeSettings->CommentString);
}

bool IsTexQuotesOn(LPCSTR fileName) { return Applies(TexQuotesOption, fileName); }
bool IsSkipParametersOn(LPCSTR fileName) { return Applies(SkipParametersOption, fileName); }
bool IsDollarMathOn(LPCSTR fileName) { return Applies(DollarMathOption, fileName); }
bool IsLaTeXMathOn(LPCSTR fileName) { return Applies(LaTeXMathOption, fileName); }

bool HasNoTexComment(std::string_view text, LPCSTR fileName)
{
    // The filters are tested once for the line, not at every character.
    if (text.empty() || !CommentsApply(fileName))
        return true;
    const std::string& comment = Settings.LaTeXModeSettings->CommentString;
    bool escapes = Applies(TexCommandsOption, fileName);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (escapes && text[i] == TexEscapeCharacter) {
            // With "%" as the comment string, "50\% off" has no comment, but in "a\\% b" the two
            // backslashes go together and the "%" starts one.
            ++i;  // the escaped character, if the text has one, is skipped with the escape
            continue;
        }
        if (BeginsWith(text.substr(i), comment))
            return false;
    }
    return true;
}

bool StartsWithListedWord(std::string_view text, const std::vector<std::string>& list)
{
    // Only blanks are skipped, not tabs. The word need not end where the entry does: "ab" also
    // matches "  abc".
    std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return false;
    std::string_view rest = text.substr(start);
    for (const std::string& word : list)
        if (!word.empty() && BeginsWith(rest, word))
            return true;
    return false;
}

bool IsParagraphLine(std::string_view line, LPCSTR fileName)
{
    if (line.empty() || !Settings.LaTeXModeSettings)
        return false;
    const LaTeXModeSettings& s = *Settings.LaTeXModeSettings;
    // Reads a switch without a filter test, which suits the options used here, as they have no
    // filter.
    auto on = [&](int option) { return s.Options[static_cast<std::size_t>(option)] != 0; };
    if (IsDollarMathOn(fileName) && (BeginsWith(line, "$$") || line == "$"))
        return false;
    bool formatIndented = Settings.LayoutSettings && Settings.LayoutSettings->FormatIndentedLines;
    if (line[0] == ' ' && !formatIndented)
        return false;
    if (!on(FormatCommentsOption) && !HasNoTexComment(line, fileName))
        return false;
    if (on(ParagraphBreaksOption) && StartsWithListedWord(line, s.ParagraphBreaks))
        return false;
    // A break character in the first column ends the paragraph unless the line starts with a
    // listed exception. With "\" as break character and "\emph" as exception, "\emph{a}" stays
    // paragraph text and "\section" does not. The "+" list was tested before, so it outranks an
    // exception.
    if (on(BreakCharactersOption) && s.BreakCharSet.Contains(line[0]))
        return on(ParagraphExceptionsOption) && StartsWithListedWord(line, s.ParagraphExceptions);
    return true;
}
