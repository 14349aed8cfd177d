// What a word is for the spell check of documents and for spell-as-you-type, which words are
// skipped (after the ignore characters, inside the ignored environments, too short), and how
// a word is looked up in the dictionaries, the ignored words and the substitutions. Both
// users scan with the same rules; the rules only observe Settings.SpellingConfig.
#pragma once

#include "core/words/SpellingConfig.h"
#include "dialogs/spelling/SpellingServices.h"

#include <array>
#include <string_view>
#include <vector>

// A letter, or the apostrophe when "' is a Part of Words" is on.
bool IsWordChar(char c);
// 0 no upper-case letter; 2 only upper-case letters; 1 exactly one, the first character;
// 3 any other mix.
int WordCapitalization(std::string_view text);

// The spelling rules in force for one document, for one run or one painted line: the
// dictionaries that apply are found once, at the first lookup, and the word characters are
// a table. The lists are the settings' and must outlive the rules.
struct SpellRules {
    const SpellingConfig* Config = nullptr;  // null: no spelling settings, every word known
    LPCSTR FileName = nullptr;               // decides the dictionaries and the TeX escape
    bool Apostrophe = false;
    DictionaryLoading Loading = DictionaryLoading::OnDemand;
    bool LoadWanted = false;                 // set by a lookup that needed a dictionary loaded
    std::array<bool, 256> WordChars{};
    std::vector<const WordList*> Lists;      // the applicable dictionaries, in order
    bool ListsFound = false;

    bool IsWordChar(char c) const { return WordChars[static_cast<unsigned char>(c)]; }
    static SpellRules For(LPCSTR fileName, DictionaryLoading loading);
};

// Where the scan of a line stopped.
struct ScanHit {
    enum Kind { Word, LineEnd, OpenEnvironment } Stop = LineEnd;
    LONG Start = 0, Length = 0;                  // the word
    const IgnoredEnvironment* Environment = nullptr;  // an environment whose end is not on the line
    LONG EnvironmentStart = 0;                   // where its start text began
};

// The next candidate word of text[0..length) from pos, which moves past it (or to the line's
// end); words after an ignore character, joined by a containing character, longer than 254
// characters or inside an ignored environment are passed over.
ScanHit NextWord(const SpellRules& rules, const char* text, LONG length, LONG& pos);
// Looks for the end text of an open environment from pos; true with pos after it. An end
// text that ends with "#" also ends at the line's end.
bool FindEnvironmentEnd(const IgnoredEnvironment& environment, const char* text, LONG length, LONG& pos);

// A word shorter than the minimal length, or one a dictionary that applies holds.
bool KnownWord(SpellRules& rules, std::string_view word);

// The outcome of looking a candidate word up. Length may be shorter than the word: the part
// before an inner apostrophe, after which the scan goes on.
struct SpellLookup {
    bool Known = false;
    LONG Length = 0;
    bool Listed = false;  // the run: the ignored words or the substitutions hold it
};
enum class LookupUse { Run, AsYouType };
SpellLookup LookupSpelling(SpellRules& rules, const char* word, LONG length, LookupUse use);
