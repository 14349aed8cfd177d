// The spelling settings: the options of "Spell Checking Options", the error style of
// spell-as-you-type, the ignored words, the global substitutions, the ignored environments
// and the dictionaries, each with its file, filter, options and (once loaded) its words.
// One process-wide record, reached through Settings.SpellingConfig; it owns its word lists
// and dictionary entries. Section 39 of the initialization file.
#pragma once

#include "core/highlight/HighlightingSet.h"
#include "core/settings/SettingsFields.h"
#include "core/text/CharacterSet.h"
#include "core/words/WordList.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class InitFileReader;
class InitFileWriter;

constexpr std::size_t MaxDictionaries = 255;
constexpr std::size_t EnvironmentsTextLength = 9999;
constexpr std::size_t EnvironmentLineLength = 255;

struct DictionaryEntry {
    Boolean16 SaveOnExit = 0;  // kept and edited; every modified dictionary is saved
    Boolean16 LoadOnStart = 0;
    Boolean16 AddNewWords = 0;
    Boolean16 UseOnlyIfLoaded = 0;
    Boolean16 ApplyFileFilters = 0;
    std::string FilePath;    // may hold %-parameters; see DictionaryPaths.h
    std::string FileFilter;  // file types as MatchFileTypes takes them
    Boolean8 Modified = 0;   // the list differs from the file
    // The file exists but could not be read whole: the list holds only part of it, so it is
    // never written over the file without the user's consent.
    Boolean8 IncompletelyRead = 0;
    std::unique_ptr<WordList> Words;  // null while not loaded
};

// An ignored environment: the text from its start text up to its end text (none: to the
// end of the word) is not checked.
struct IgnoredEnvironment {
    std::string StartText;
    std::string EndText;  // empty: none
};

struct SpellingConfig {
    // The options of "Spell Checking Options", in the dialog's order.
    Boolean16 AutoCheckFiles = 0;
    Boolean16 DontCheckFiles = 0;
    Boolean16 IgnoreUncompletedWord = 0;
    Boolean16 QuickCorrectCapitals = 0;
    Boolean16 IgnorePrecededBy = 0;
    Boolean16 IgnoreFollowedBy = 0;
    Boolean16 IgnoreContaining = 0;
    Boolean16 IgnoreEnvironments = 0;
    std::string PrecededByChars;
    std::string FollowedByChars;
    std::string ContainingChars;
    std::string Environments;  // lines "start#end" separated by CR LF, at most 9,999 characters
    std::string AutoCheckTypes;
    std::string DontCheckTypes;
    std::string MinimalWordLengthText;  // the dialog's edit text
    std::int32_t MinimalWordLength = 0;  // 0..255
    HighlightStyle ErrorStyle = 0;

    std::unique_ptr<WordList> SubstitutionMisspellings;  // dictionary order, or null
    std::unique_ptr<WordList> SubstitutionReplacements;  // entry i replaces misspelling i
    std::unique_ptr<WordList> IgnoredWords;              // dictionary order, or null

    // Derived by BuildSpellIgnoreTables: the environments by the first character of their
    // start text, in line order, and the three character sets.
    std::array<std::vector<IgnoredEnvironment>, 256> EnvironmentChains;
    CharacterSet PrecededBySet;
    CharacterSet FollowedBySet;
    CharacterSet ContainingSet;

    // The check boxes of "Check Word Spelling".
    Boolean8 Double = 0;
    Boolean8 ConfirmAdd = 0;
    Boolean8 ConfirmRemove = 0;

    std::vector<std::unique_ptr<DictionaryEntry>> Dictionaries;  // at most MaxDictionaries
};

std::unique_ptr<SpellingConfig> NewSpellingConfig();
// Frees the record with its environment chains, dictionaries and word lists; null after.
void FreeSpellingConfig(std::unique_ptr<SpellingConfig>& config);

// Rebuilds the three character sets from their strings and, withEnvironments, the
// environment chains from the environments text: each line's start text runs to its first
// "#", its end text from there to the line's end; a line with an empty start text gives
// nothing.
void BuildSpellIgnoreTables(SpellingConfig& config, bool withEnvironments);

// Whether the entry's list may be written over its file: always, unless it was read only in
// part, when the user is asked (No is the default).
bool MayWriteDictionaryOver(const DictionaryEntry& entry);

// Writes every modified, loaded dictionary of Settings.SpellingConfig; an entry stays
// modified unless its file was written. One that was read incompletely is written only when
// the user agrees. False when one was not written.
bool WriteModifiedDictionaries();

// Section 39; the ignore tables are built after a faultless read.
void ReadSpellingSection(InitFileReader& reader);
void WriteSpellingSection(InitFileWriter& writer);
