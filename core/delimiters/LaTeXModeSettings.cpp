/*
 * Loads, saves and queries the record of TeX switches, file filters, break characters and word
 * lists. Section 14 is read into a fresh record that replaces the current one only if the reader
 * has not failed, while the other sections replace one list each. LaTeXOptionApplies joins a
 * switch with its filter, which FilterOf finds. The section functions do nothing while
 * Settings.LaTeXModeSettings is null.
 */
#include "core/delimiters/LaTeXModeSettings.h"

#include "core/delimiters/FileFilter.h"
#include "core/initfile/InitFileReader.h"
#include "core/initfile/InitFileWriter.h"
#include "core/settings/SettingsRecords.h"

namespace {
// The options 0..5 in the order of their filters.
constexpr std::array<int, LaTeXModeFilterCount> FilteredOptions = {
    TexCommandsOption, TexCommentsOption, DollarMathOption, LaTeXMathOption, SkipParametersOption, TexQuotesOption};

// The switches in the order section 14 holds them, before and after the filters.
constexpr std::array<int, 6> SwitchesBeforeFilters = {
    TexCommandsOption, DollarMathOption, LaTeXMathOption, SkipParametersOption, TexQuotesOption, TexCommentsOption};

void ReadList(InitFileReader& reader, std::vector<std::string> LaTeXModeSettings::*list)
{
    if (!Settings.LaTeXModeSettings)
        return;
    std::vector<std::string> entries;
    reader.StringList(entries);
    Settings.LaTeXModeSettings.get()->*list = std::move(entries);
}

void WriteList(InitFileWriter& writer, const std::vector<std::string>& list)
{
    writer.StringList(list);
    writer.Line();
}
}

std::unique_ptr<LaTeXModeSettings> NewLaTeXModeSettings() { return std::make_unique<LaTeXModeSettings>(); }

const std::string* FilterOf(const LaTeXModeSettings& settings, int option)
{
    // The position in FilteredOptions is the filter's slot, so option 5 finds slot 1. The result
    // points into the settings passed in and lives no longer than they do.
    for (std::size_t i = 0; i < FilteredOptions.size(); ++i)
        if (FilteredOptions[i] == option)
            return &settings.Filters[i];
    return nullptr;
}

bool LaTeXOptionApplies(const LaTeXModeSettings& settings, int option, LPCSTR fileName)
{
    // The range test comes before the indexing, so an unknown option simply counts as off.
    if (option < 0 || option >= LaTeXModeOptionCount || !settings.Options[static_cast<std::size_t>(option)])
        return false;
    const std::string* filter = FilterOf(settings, option);
    return !filter || FileFilterMatches(*filter, fileName);
}

void RebuildBreakCharSet(LaTeXModeSettings& settings)
{
    // Clearing first drops characters that are no longer in the text. Call this after each change
    // of BreakCharacters.
    settings.BreakCharSet.Clear();
    for (char c : settings.BreakCharacters)
        settings.BreakCharSet.Add(static_cast<unsigned char>(c));
}

void ReadLaTeXModeSection(InitFileReader& reader)
{
    if (!Settings.LaTeXModeSettings)
        return;
    // The section's fields start cleared: an older file that ends early leaves the rest off
    // and empty. The lists of the other sections stay.
    LaTeXModeSettings read;
    // The lists are copied, not moved, so a failed read leaves the current record whole.
    const LaTeXModeSettings& old = *Settings.LaTeXModeSettings;
    read.MathEnvironments = old.MathEnvironments;
    read.OpenDirectives = old.OpenDirectives;
    read.ParagraphBreaks = old.ParagraphBreaks;
    auto flag = [&](int option) { reader.Boolean(read.Options[static_cast<std::size_t>(option)]); };
    for (int option : SwitchesBeforeFilters)
        flag(option);
    // Filters follow FilteredOptions, not the order of the switches just read: the comment option
    // is sixth among the switches but second among the filters.
    for (std::string& filter : read.Filters)
        reader.String(filter);
    flag(MathEnvironmentsOption);
    flag(OpenDirectivesOption);
    if (!reader.NextLineIsEmpty()) {
        flag(BreakCharactersOption);
        // Files of format 26 or lower lack this switch, and those of format 11 or lower also lack
        // the comment one. Reading a missing line would shift every field after it. A format 20
        // file skips only this one.
        if (reader.Format() > 26)
            flag(ParagraphBreaksOption);
        flag(ParagraphExceptionsOption);
        if (reader.Format() > 11)
            flag(FormatCommentsOption);
        reader.String(read.BreakCharacters);
        reader.String(read.CommentString);
        reader.StringList(read.ParagraphExceptions);
    }
    if (reader.Failed())
        return;
    // The set is not stored in the section, so it is derived before the record goes into use.
    RebuildBreakCharSet(read);
    *Settings.LaTeXModeSettings = std::move(read);
}

void WriteLaTeXModeSection(InitFileWriter& writer)
{
    if (!Settings.LaTeXModeSettings)
        return;
    const LaTeXModeSettings& s = *Settings.LaTeXModeSettings;
    auto flag = [&](int option) { writer.Boolean(s.Options[static_cast<std::size_t>(option)]); };
    for (int option : SwitchesBeforeFilters)
        flag(option);
    for (const std::string& filter : s.Filters)
        writer.String(filter);
    // These are written without a format test, so they read back correctly only from a file whose
    // format is above 26.
    for (int option : {MathEnvironmentsOption, OpenDirectivesOption, BreakCharactersOption, ParagraphBreaksOption,
                       ParagraphExceptionsOption, FormatCommentsOption})
        flag(option);
    writer.String(s.BreakCharacters);
    writer.String(s.CommentString);
    WriteList(writer, s.ParagraphExceptions);
}

void ReadMathEnvironmentSection(InitFileReader& reader) { ReadList(reader, &LaTeXModeSettings::MathEnvironments); }
void ReadOpenDirectiveSection(InitFileReader& reader) { ReadList(reader, &LaTeXModeSettings::OpenDirectives); }
void ReadParagraphBreakSection(InitFileReader& reader) { ReadList(reader, &LaTeXModeSettings::ParagraphBreaks); }

void WriteMathEnvironmentSection(InitFileWriter& writer)
{
    if (Settings.LaTeXModeSettings)
        WriteList(writer, Settings.LaTeXModeSettings->MathEnvironments);
}

void WriteOpenDirectiveSection(InitFileWriter& writer)
{
    if (Settings.LaTeXModeSettings)
        WriteList(writer, Settings.LaTeXModeSettings->OpenDirectives);
}

void WriteParagraphBreakSection(InitFileWriter& writer)
{
    if (Settings.LaTeXModeSettings)
        WriteList(writer, Settings.LaTeXModeSettings->ParagraphBreaks);
}
