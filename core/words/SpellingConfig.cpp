/*
 * Carries the spelling settings between their record and the initialization file, and saves
 * changed word lists. Reading walks the section strictly in file order, with the format number
 * deciding which items are present, and ends by deriving the lookup sets and environment chains
 * from the text fields. Writing emits the layout the reader expects from format 30 on, so a change
 * to one must be matched in the other. Reading, writing and saving all work on
 * Settings.SpellingConfig and do nothing while it is null.
 */
#include "core/words/SpellingConfig.h"

#include "core/initfile/InitFileReader.h"
#include "core/initfile/InitFileWriter.h"
#include "core/services/FrameWindows.h"
#include "core/services/MessageBoxes.h"
#include "core/settings/SettingsRecords.h"
#include "core/words/DictionaryFile.h"
#include "winapi/user/MessageBox.h"

#include <algorithm>
#include <limits>

namespace {
// Before format 25 the file types were fixed, and before 8 there were no dialog flags.
constexpr int FirstFormatWithConfirm = 29;
constexpr int FirstFormatWithDouble = 8;
constexpr int FirstFormatWithFileTypes = 25;
constexpr int FirstFormatWithUncompleted = 2;
constexpr int FirstFormatWithQuickCorrect = 30;

// The cast keeps characters above 127 from turning negative where char is signed and passing as
// line ends.
bool EndsLine(char c) { return static_cast<unsigned char>(c) < 14; }

// Steps over a line that older formats hold but the settings no longer use; a missing line fails
// the reader.
void SkipLine(InitFileReader& reader)
{
    std::string ignored;
    if (!reader.ReadLine(ignored))
        reader.Fail();
}

bool ReadDictionaryEntry(InitFileReader& reader, DictionaryEntry& entry)
{
    reader.Path(entry.FilePath);
    reader.String(entry.FileFilter);
    reader.Booleans({&entry.SaveOnExit, &entry.LoadOnStart, &entry.AddNewWords, &entry.UseOnlyIfLoaded,
                     &entry.ApplyFileFilters});
    return !reader.Failed();
}

// Lines up to an empty one; what would take the text past its limit is read and dropped.
void ReadEnvironments(InitFileReader& reader, std::string& text)
{
    std::string read, line;
    while (reader.ListEntry(line, EnvironmentLineLength)) {
        // The 2 is for the "\r\n" between lines: 10 characters held and a line of 5 make 17. A
        // line that does not fit is skipped, yet a shorter one after it may still be taken.
        std::size_t grown = read.size() + (read.empty() ? 0 : 2) + line.size();
        if (grown > EnvironmentsTextLength)
            continue;
        if (!read.empty())
            read += "\r\n";
        read += line;
    }
    // After a failure the caller's text stays as it was.
    if (!reader.Failed())
        text = read;
}

// Every run of characters above code 13 is one line, cut to the longest line.
void WriteEnvironments(InitFileWriter& writer, const std::string& text)
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Skipping whole runs of line ends keeps empty lines out of the file, where one would end
        // the list on reading.
        while (pos < text.size() && static_cast<unsigned char>(text[pos]) <= 13)
            ++pos;
        std::size_t start = pos;
        while (pos < text.size() && static_cast<unsigned char>(text[pos]) > 13)
            ++pos;
        if (pos > start)
            writer.Line(std::string_view(text).substr(start, std::min(pos - start, EnvironmentLineLength)));
    }
}
}

std::unique_ptr<SpellingConfig> NewSpellingConfig() { return std::make_unique<SpellingConfig>(); }

void FreeSpellingConfig(std::unique_ptr<SpellingConfig>& config) { config.reset(); }

// Must run again after the character texts or Environments change, since the sets and chains are
// derived from them. Without withEnvironments the chains are left as they are.
void BuildSpellIgnoreTables(SpellingConfig& config, bool withEnvironments)
{
    config.PrecededBySet.Clear();
    IncludeChars(config.PrecededBySet, config.PrecededByChars.c_str());
    config.FollowedBySet.Clear();
    IncludeChars(config.FollowedBySet, config.FollowedByChars.c_str());
    config.ContainingSet.Clear();
    IncludeChars(config.ContainingSet, config.ContainingChars.c_str());
    if (!withEnvironments)
        return;
    for (std::vector<IgnoredEnvironment>& chain : config.EnvironmentChains)
        chain.clear();
    const std::string& text = config.Environments;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = pos;
        while (end < text.size() && !EndsLine(text[end]))
            ++end;
        std::string_view line = std::string_view(text).substr(pos, end - pos);
        // The first "#" divides the start text from the finish text.
        // "\begin{verbatim}#\end{verbatim}" goes into chain 92, the code of the backslash, with
        // "\end{verbatim}" as its finish. Without "#" the whole line is the start and the finish
        // is empty; a line beginning with "#" has no start and is dropped.
        std::size_t hash = line.find('#');
        std::string_view start = line.substr(0, hash);
        if (!start.empty()) {
            std::string_view finish = hash == std::string_view::npos ? std::string_view() : line.substr(hash + 1);
            config.EnvironmentChains[static_cast<unsigned char>(start[0])].push_back(
                IgnoredEnvironment{std::string(start), std::string(finish)});
        }
        // Steps over one line end only, so "\r\n" produces an empty line in between, which the
        // test on start discards.
        pos = end + 1;
    }
}

// A partly read list written over its file would lose the words that were not read.
bool MayWriteDictionaryOver(const DictionaryEntry& entry)
{
    if (!entry.IncompletelyRead)
        return true;
    std::string text = "The Dictionary was not read completely:\r\n   \"" + DictionaryFileToWrite(entry.FilePath.c_str())
        + "\"\r\nSaving it replaces the file by the words that were read; the others are lost.\r\nSave it anyway?";
    HWND owner = FrameAlive ? FrameHandle : 0;
    // No is the default button, and any answer but Yes refuses.
    return RunMessageBox(owner, text.c_str(), CaptionWarning, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDYES;
}

// True only when each modified list was written. A list the user declines to overwrite or whose
// failure is ignored makes the result false, but the remaining ones are still tried; Abort ends
// the loop at once.
bool WriteModifiedDictionaries()
{
    if (!Settings.SpellingConfig)
        return true;
    bool allWritten = true;
    for (const std::unique_ptr<DictionaryEntry>& entry : Settings.SpellingConfig->Dictionaries) {
        if (!entry || !entry->Modified || !entry->Words)
            continue;
        if (!MayWriteDictionaryOver(*entry)) {
            allWritten = false;
            continue;
        }
        bool written = false;
        bool goOn = WriteDictionary(entry->FilePath.c_str(), *entry->Words, &written);
        // The file now holds exactly this list, so it is neither modified nor incomplete any more.
        // Without a complete write both flags stay, and the next save asks or tries again.
        if (written)
            entry->Modified = entry->IncompletelyRead = 0;
        allWritten = allWritten && written;
        if (!goOn)
            return false;
    }
    return allWritten;
}

void ReadSpellingSection(InitFileReader& reader)
{
    if (!Settings.SpellingConfig)
        return;
    SpellingConfig& s = *Settings.SpellingConfig;
    int format = reader.Format();
    // Items are read by position, so each format test must consume exactly what that format
    // contains; one item too many or too few would shift the ones after it.
    if (format >= FirstFormatWithConfirm) {
        reader.Boolean(s.ConfirmAdd);
        reader.Boolean(s.ConfirmRemove);
    }
    if (format >= FirstFormatWithDouble)
        reader.Boolean(s.Double);
    if (format >= FirstFormatWithFileTypes) {
        reader.Booleans({&s.AutoCheckFiles, &s.DontCheckFiles});
        reader.String(s.AutoCheckTypes);
        reader.String(s.DontCheckTypes);
    } else {
        // Before format 25 two lines are passed over here and a third after the ignore flags. The
        // type lists get fixed values instead, and the dictionaries already in the record are
        // kept.
        SkipLine(reader);
        SkipLine(reader);
        reader.Boolean(s.AutoCheckFiles);
        s.DontCheckFiles = 0;
        s.AutoCheckTypes = ".*";
        s.DontCheckTypes = ".log";
    }
    reader.Booleans({&s.IgnorePrecededBy, &s.IgnoreFollowedBy, &s.IgnoreContaining, &s.IgnoreEnvironments});
    if (format >= FirstFormatWithUncompleted)
        reader.Boolean(s.IgnoreUncompletedWord);
    if (format >= FirstFormatWithQuickCorrect)
        reader.Boolean(s.QuickCorrectCapitals);
    if (format < FirstFormatWithFileTypes)
        SkipLine(reader);
    reader.String(s.PrecededByChars);
    reader.String(s.FollowedByChars);
    reader.String(s.ContainingChars);
    // The text form follows the number only when the number was accepted, so the two stay in step.
    if (reader.Number(s.MinimalWordLength, 0, 255))
        s.MinimalWordLengthText = std::to_string(s.MinimalWordLength);
    reader.Style(s.ErrorStyle);

    if (format >= FirstFormatWithFileTypes) {
        long long count = 0;
        // The count has no practical upper limit here; with a huge one the loop ends as soon as
        // the reader fails.
        reader.Number(count, 0, std::numeric_limits<long long>::max());
        std::vector<std::unique_ptr<DictionaryEntry>> dictionaries;
        // Entries beyond the table's size are read and dropped.
        for (long long k = 0; k < count && !reader.Failed(); ++k) {
            auto entry = std::make_unique<DictionaryEntry>();
            // The entry is read before the size is tested. Swapping the operands would leave
            // surplus entries unread and their lines would be taken for environments.
            if (ReadDictionaryEntry(reader, *entry) && dictionaries.size() < MaxDictionaries)
                dictionaries.push_back(std::move(entry));
        }
        // Entries are gathered in a local list first, so a failure midway leaves the previous
        // dictionaries in place.
        if (!reader.Failed())
            s.Dictionaries = std::move(dictionaries);
    }
    ReadEnvironments(reader, s.Environments);
    if (!reader.Failed())
        BuildSpellIgnoreTables(s, true);
}

void WriteSpellingSection(InitFileWriter& writer)
{
    if (!Settings.SpellingConfig)
        return;
    const SpellingConfig& s = *Settings.SpellingConfig;
    writer.Boolean(s.ConfirmAdd);
    writer.Boolean(s.ConfirmRemove);
    writer.Boolean(s.Double);
    writer.Boolean(s.AutoCheckFiles);
    writer.Boolean(s.DontCheckFiles);
    writer.String(s.AutoCheckTypes);
    writer.String(s.DontCheckTypes);
    for (Boolean16 flag : {s.IgnorePrecededBy, s.IgnoreFollowedBy, s.IgnoreContaining, s.IgnoreEnvironments})
        writer.Boolean(flag);
    writer.Boolean(s.IgnoreUncompletedWord);
    writer.Boolean(s.QuickCorrectCapitals);
    writer.String(s.PrecededByChars);
    writer.String(s.FollowedByChars);
    writer.String(s.ContainingChars);
    writer.Number(s.MinimalWordLength);
    writer.Number(s.ErrorStyle);
    // The count written must equal the number of entries that follow, because the reader relies on
    // it to find the environments.
    std::size_t count = std::min(s.Dictionaries.size(), MaxDictionaries);
    writer.Number(static_cast<long long>(count));
    static const DictionaryEntry none;
    for (std::size_t k = 0; k < count; ++k) {
        // An empty slot is written as a default entry; leaving it out would make the count wrong.
        const DictionaryEntry* entry = s.Dictionaries[k] ? s.Dictionaries[k].get() : &none;
        writer.String(entry->FilePath);
        writer.String(entry->FileFilter);
        for (Boolean16 flag : {entry->SaveOnExit, entry->LoadOnStart, entry->AddNewWords, entry->UseOnlyIfLoaded,
                               entry->ApplyFileFilters})
            writer.Boolean(flag);
    }
    WriteEnvironments(writer, s.Environments);
}
