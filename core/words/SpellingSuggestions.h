// Spelling suggestions: the correctly spelled words of one dictionary closest to a
// misspelled word, best first, by an edit score that charges transpositions, omissions,
// insertions and substitutions, less near the end of a word. A SuggestionList belongs to
// its caller; its candidates point into the dictionaries' word lists and stay valid while
// those lists are neither changed nor freed.
#pragma once

#include "core/settings/SettingsFields.h"
#include "core/words/WordList.h"

#include <array>
#include <cstdint>

struct SuggestionList {
    static constexpr std::int16_t NoScore = 0x7fff;

    WORD Wanted = 15;              // N, the number of suggestions kept (15 or 31)
    std::int16_t Limit = NoScore;  // the score of entry N - 1; NoScore while fewer are kept
    Boolean8 FirstLetterOnly = 0;  // search every length only among the word's first letter
    std::array<LPCSTR, 256> Candidates{};
    std::array<std::int16_t, 256> Scores{};
};

// Fills the list from one dictionary: entries 0..N - 1 in ascending score, the rest empty;
// returns the number of suggestions kept. A null, empty or 255-character word gives none.
// Without fullSearch only the word's length and one more or one less are searched.
int SuggestSpellings(LPCSTR word, SuggestionList& suggestions, bool fullSearch, const WordList& list);

// The score of a candidate (lower is better) against the lower-case misspelled word; scoring
// stops once the cost reaches `limit`.
int SpellingScore(const char* lowerWord, std::size_t n, const char* lowerCandidate, std::size_t m, int limit);
