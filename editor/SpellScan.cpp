/*
 * Splits a line into the words worth checking and decides whether a word is known. SpellRules::For
 * gathers the settings for one pass; NextWord then steps through a line with a position the caller
 * keeps, leaving out ignored environments and words next to certain characters. LookupSpelling
 * takes each word it returns and consults the dictionaries through KnownWord, then the ignored and
 * substituted words, then the parts around apostrophes. It may judge just the front of a word, and
 * the caller must then resume behind that part.
 */
#include "editor/SpellScan.h"

#include "core/delimiters/TexPredicates.h"
#include "core/settings/SettingsRecords.h"
#include "core/text/CharacterClasses.h"

#include <cstring>
#include <string>

namespace {

bool ApostropheOn() { return Settings.MainConfiguration && Settings.MainConfiguration->ApostropheInWords; }

bool WordCharWith(char c, bool apostrophe) { return IsLetter(c) || (apostrophe && c == '\''); }

// The environment whose start text begins at pos, in its chain's order.
const IgnoredEnvironment* EnvironmentAt(const SpellingConfig& c, const char* text, LONG length, LONG pos)
{
    // The chains are keyed by first character, so one step finds the few candidates. The first
    // match wins, even if a longer start text follows in the chain.
    for (const IgnoredEnvironment& e : c.EnvironmentChains[static_cast<unsigned char>(text[pos])]) {
        std::size_t n = e.StartText.size();
        if (n <= static_cast<std::size_t>(length - pos) && std::memcmp(text + pos, e.StartText.data(), n) == 0)
            return &e;
    }
    return nullptr;
}

bool InList(const WordList* list, std::string_view word) { return list && LookupWordCaseVariants(word, *list) >= 0; }

// Known, or (for spell-as-you-type and leading apostrophes) in the ignored words.
bool KnownOrIgnored(SpellRules& rules, std::string_view word)
{
    return KnownWord(rules, word) || InList(rules.Config->IgnoredWords.get(), word);
}

}  // namespace

bool IsWordChar(char c) { return WordCharWith(c, ApostropheOn()); }

int WordCapitalization(std::string_view text)
{
    int upper = 0, other = 0;
    for (char c : text)
        (IsUpper(c) ? upper : other) += 1;
    // The order decides the short cases: an empty text gives 0, and a single capital such as "A"
    // counts as all capitals, not as a capitalised word.
    if (upper == 0)
        return 0;
    if (other == 0)
        return 2;
    return upper == 1 && IsUpper(text[0]) ? 1 : 3;
}

// The result keeps plain pointers to the configuration and later to its word lists, and a table of
// word characters made from the present apostrophe option. It must be built anew after the
// settings change.
SpellRules SpellRules::For(LPCSTR fileName, DictionaryLoading loading)
{
    SpellRules r;
    r.Config = Settings.SpellingConfig.get();
    r.FileName = fileName;
    r.Apostrophe = ApostropheOn();
    r.Loading = loading;
    for (int c = 1; c < 256; ++c)
        r.WordChars[static_cast<std::size_t>(c)] = WordCharWith(static_cast<char>(c), r.Apostrophe);
    return r;
}

bool FindEnvironmentEnd(const IgnoredEnvironment& e, const char* text, LONG length, LONG& pos)
{
    std::string_view end = e.EndText;
    // A trailing '#' lets the end of the line close the environment as well. With the end text
    // "}#" the position goes behind the next "}", or to the line's end if there is none.
    bool atLineEnd = !end.empty() && end.back() == '#';
    if (atLineEnd)
        end.remove_suffix(1);
    std::string_view rest(text + pos, static_cast<std::size_t>(length - pos));
    std::size_t at = end.empty() ? std::string_view::npos : rest.find(end);
    if (at != std::string_view::npos) {
        pos += static_cast<LONG>(at + end.size());
        return true;
    }
    if (atLineEnd) {
        pos = length;
        return true;
    }
    return false;
}

// On a word, pos is left right behind it; on an open environment, behind its start text; otherwise
// at length. A later call may start anywhere in the line, since the tests on preceding characters
// look back into the text.
ScanHit NextWord(const SpellRules& rules, const char* text, LONG length, LONG& pos)
{
    ScanHit hit;
    const SpellingConfig* c = rules.Config;
    if (!c) {
        pos = length;
        return hit;
    }
    auto word = [&](LONG i) { return i < length && rules.IsWordChar(text[i]); };
    auto skipWord = [&] {
        while (word(pos))
            ++pos;
    };
    while (pos < length) {
        if (!word(pos)) {
            // A loop, because one environment can follow another directly.
            while (c->IgnoreEnvironments && pos < length) {
                const IgnoredEnvironment* e = EnvironmentAt(*c, text, length, pos);
                if (!e)
                    break;
                LONG begin = pos;
                pos += static_cast<LONG>(e->StartText.size());
                if (e->EndText.empty()) {
                    pos = length;
                } else if (e->EndText == "#") {
                    // The end text "#" covers just the word characters that follow: with the start
                    // text "@", the scan of "@name rest" goes on at the blank.
                    skipWord();
                } else if (!FindEnvironmentEnd(*e, text, length, pos)) {
                    hit.Stop = ScanHit::OpenEnvironment;
                    hit.Environment = e;
                    hit.EnvironmentStart = begin;
                    return hit;
                }
            }
            if (pos >= length)
                break;
            char ch = text[pos];
            if (!word(pos)) {
                // An escape before a character that is no word character is passed together with
                // it, so that in "\$" the dollar sign is not tried as the start of an environment.
                if (c->IgnorePrecededBy && c->PrecededBySet.Contains(ch) && !word(pos + 1)
                    && IsTexEscape(ch, rules.FileName))
                    ++pos;
                if (!word(pos))
                    ++pos;
                continue;
            }
        }
        // A word character.
        bool preceded = pos > 0 && c->IgnorePrecededBy && c->PrecededBySet.Contains(text[pos - 1]);
        // With '_' in the set, neither half of "foo_bar" is returned: "bar" is dropped here, and
        // "foo" by the test on the following character below.
        bool joined = pos > 1 && c->IgnoreContaining && c->ContainingSet.Contains(text[pos - 1]) && word(pos - 2);
        LONG start = pos;
        skipWord();
        if (preceded || joined)
            continue;
        LONG n = pos - start;
        // Callers copy words into buffers of fixed size and rely on this limit.
        if (n > static_cast<LONG>(WordList::MaxWordLength))
            continue;
        if (pos < length) {
            char after = text[pos];
            if (c->IgnoreFollowedBy && c->FollowedBySet.Contains(after))
                continue;
            if (c->IgnoreContaining && c->ContainingSet.Contains(after) && word(pos + 1))
                continue;
        }
        hit.Stop = ScanHit::Word;
        hit.Start = start;
        hit.Length = n;
        return hit;
    }
    // Passing an escape at the end of the line can carry pos one beyond length.
    pos = length;
    return hit;
}

bool KnownWord(SpellRules& rules, std::string_view word)
{
    // Words too short to check pass as known.
    if (!rules.Config || static_cast<std::int64_t>(word.size()) < rules.Config->MinimalWordLength)
        return true;
    // The dictionaries are chosen at the first word that needs them and kept for the rest of the
    // pass.
    if (!rules.ListsFound) {
        for (const std::unique_ptr<DictionaryEntry>& entry : rules.Config->Dictionaries) {
            if (DictionaryAppliesTo(entry.get(), rules.FileName, rules.Loading, &rules.LoadWanted))
                rules.Lists.push_back(entry->Words.get());
        }
        rules.ListsFound = true;
    }
    for (const WordList* list : rules.Lists) {
        if (LookupWordCaseVariants(word, *list) >= 0)
            return true;
    }
    return false;
}

SpellLookup LookupSpelling(SpellRules& rules, const char* text, LONG length, LookupUse use)
{
    SpellLookup r;
    r.Length = length;
    std::string_view word(text, static_cast<std::size_t>(length));
    if (KnownWord(rules, word)) {
        r.Known = true;
        return r;
    }
    const SpellingConfig& c = *rules.Config;
    if (InList(c.IgnoredWords.get(), word)) {
        // A run gets ignored words back as unknown, so that it can count them.
        r.Known = use == LookupUse::AsYouType;
        r.Listed = use == LookupUse::Run;
        return r;
    }
    if (use == LookupUse::Run && InList(c.SubstitutionMisspellings.get(), word)) {
        r.Listed = true;
        return r;
    }
    if (!rules.Apostrophe)
        return r;
    // The search starts at 1, so a part is never empty and callers that resume behind it move
    // forward. "dog's" with "dog" known returns length 3, while an unknown front is cut off only
    // if a second apostrophe follows.
    std::size_t cut = word.find('\'', 1);
    if (cut != std::string_view::npos) {
        std::string_view part = word.substr(0, cut);
        bool partKnown = KnownWord(rules, part);
        if (partKnown || word.find('\'', cut + 1) != std::string_view::npos) {
            r.Length = static_cast<LONG>(cut);
            r.Known = partKnown;
            return r;
        }
    }
    if (word.front() == '\'') {
        std::size_t first = word.find_first_not_of('\'');
        if (first == std::string_view::npos) {
            r.Known = true;
            return r;
        }
        std::string_view bare = word.substr(first);
        if (KnownOrIgnored(rules, bare)) {
            r.Known = true;
            return r;
        }
        // Quoted words end here: "'word'" loses its leading apostrophe first, then the closing
        // one, and "word" is looked up.
        if (bare.back() == '\'') {
            std::size_t last = bare.find_last_not_of('\'');
            if (KnownOrIgnored(rules, bare.substr(0, last + 1)))
                r.Known = true;
        }
    }
    return r;
}
