/*
 * Ranks the words of one dictionary against a misspelled word and keeps the N closest.
 * SuggestSpellings resets the caller's list and folds the word, then Search walks index ranges of
 * the same, longer and shorter lengths, scoring candidates with SpellingScore. The list's Limit
 * ties these together: an insertion can lower it, and the scoring of later candidates stops once
 * their cost reaches it. Filter must run last, since it needs the final scores.
 */
#include "core/words/SpellingSuggestions.h"

#include "core/text/CharacterClasses.h"

#include <algorithm>
#include <cstring>

namespace {
// The threshold above which a suggestion after the best ones is dropped, by word length.
int Threshold(std::size_t n)
{
    if (n <= 6)
        return static_cast<int>(n) + 1;
    if (n <= 8)
        return static_cast<int>(n) + 3;
    if (n <= 11)
        return static_cast<int>(n) + 7;
    return 25;
}

class Search {
public:
    Search(SuggestionList& s, const WordList& list, const char* lower, std::size_t n)
        : s_(s), list_(list), lower_(lower), n_(n), fold_(CharClasses().LowerCase)
    {
    }

    // Every word of the length, or only those beginning with lc and then uc.
    void Length(std::size_t length, bool all, unsigned char lc, unsigned char uc)
    {
        if (length == 0 || length >= WordList::IndexLengths || list_.LengthCount(length) == 0)
            return;
        if (all) {
            Range(list_.LengthStart(length), list_.LengthCount(length), length);
            return;
        }
        // Words of one length are sorted by byte value, so capitalised ones form a range apart
        // from the lower-case ones. Where lc equals uc, as for a digit, a second pass would enter
        // the same words twice.
        Range(list_.FirstCharStart(length, lc), list_.FirstCharCount(length, lc), length);
        if (uc != lc)
            Range(list_.FirstCharStart(length, uc), list_.FirstCharCount(length, uc), length);
    }

private:
    void Range(LONG first, LONG count, std::size_t length)
    {
        char candidate[WordList::IndexLengths];
        for (LONG i = first; i < first + count; ++i) {
            LPCSTR word = list_.Get(i);
            if (!word || word[0] == '%')
                continue;
            std::size_t m = std::min(std::strlen(word), length);
            for (std::size_t k = 0; k < m; ++k)
                candidate[k] = static_cast<char>(fold_[static_cast<unsigned char>(word[k])]);
            candidate[m] = '\0';
            int score = SpellingScore(lower_, n_, candidate, m, s_.Limit);
            if (score < s_.Limit)
                Insert(word, score);
        }
    }

    // Before the first kept entry with a higher score, dropping entry N - 1.
    void Insert(LPCSTR word, int score)
    {
        std::size_t last = s_.Wanted - 1u;
        std::size_t at = 0;
        // The caller has checked that score is below Limit, so the last entry can go. Equal scores
        // keep the order in which they were found: with N = 3, a 5 put into 3, 5, 8 gives 3, 5, 5.
        while (at < last && s_.Scores[at] <= score)
            ++at;
        for (std::size_t k = last; k > at; --k) {
            s_.Scores[k] = s_.Scores[k - 1];
            s_.Candidates[k] = s_.Candidates[k - 1];
        }
        s_.Scores[at] = static_cast<std::int16_t>(score);
        s_.Candidates[at] = word;
        s_.Limit = s_.Scores[last];
    }

    SuggestionList& s_;
    const WordList& list_;
    const char* lower_;
    std::size_t n_;
    const std::array<BYTE, 256>& fold_;
};

void Filter(SuggestionList& s, std::size_t n)
{
    std::size_t wanted = s.Wanted;
    int best = s.Scores[0];
    std::size_t k = 0;
    // Entries tied with a best score of up to 30 are exempt from the threshold: for 4 letters it
    // is 5, yet a best score of 8 stays. Above 30 nothing survives, as no threshold exceeds 25.
    if (best <= 30)
        while (k < wanted && s.Candidates[k] && s.Scores[k] == best)
            ++k;
    int threshold = Threshold(n);
    for (; k < wanted; ++k) {
        // In a full list the group sharing the last score may have been cut off at N, so it goes
        // as a whole unless it is within 1 of the best.
        bool worst = s.Scores[k] == s.Limit && s.Limit > best + 1;
        if (s.Scores[k] > threshold || worst) {
            s.Scores[k] = SuggestionList::NoScore;
            s.Candidates[k] = nullptr;
        }
    }
}
}

int SpellingScore(const char* w, std::size_t n, const char* c, std::size_t m, int limit)
{
    std::size_t i = 0, j = 0;
    int cost = 0;
    bool late = false;
    while (i < n && j < m && cost < limit) {
        if (w[i] == c[j]) {
            ++i;
            ++j;
            continue;
        }
        // Decided at the first difference only, because every step adds at least 1 to the cost.
        // "helo" against "hello" first differs at index 3, past both middles, so the missing
        // letter costs 2 - 1 = 1.
        if (cost == 0)
            late = i > n / 2 && j > m / 2;
        int step = (late ? 2 : 4) + (i == 0 ? 2 : 0);
        // Both texts end with a NUL, so looking one character ahead stays inside them.
        if (c[j + 1] == w[i] && c[j] == w[i + 1]) {
            i += 2;
            j += 2;
            cost += step - 1;
        } else if (c[j + 1] == w[i]) {
            ++j;
            cost += step - 1;
        } else if (c[j] == w[i + 1]) {
            ++i;
            cost += step - 1;
        } else {
            ++i;
            ++j;
            cost += step;
        }
    }
    long long left = static_cast<long long>(n) - static_cast<long long>(std::min(i, n));
    long long right = static_cast<long long>(m) - static_cast<long long>(std::min(j, m));
    int r = static_cast<int>(std::max(left, right));
    int nn = static_cast<int>(n), mm = static_cast<int>(m);
    if (r > 0) {
        // Leftover characters at the end: "work" against "works" has r = 1 and costs 2, while
        // "wor" against "word" is too short for the cheap rate and costs 4.
        if (late || (cost <= 4 && nn > 3 && nn - mm <= 1))
            cost += r + 1;
        else
            cost += 3 * r + 1;
        if (r > 3)
            cost += r + 4;
    }
    if (mm - nn > 3 && !late)
        cost += 3 * (mm - nn);
    else if (nn - mm > 1)
        cost += 2 * (nn - mm);
    return cost;
}

int SuggestSpellings(LPCSTR word, SuggestionList& s, bool fullSearch, const WordList& list)
{
    std::size_t n = word ? std::strlen(word) : 0;
    if (n == 0 || n >= 255)
        return 0;
    std::size_t wanted = std::clamp<std::size_t>(s.Wanted, 1, s.Candidates.size() - 1);
    s.Wanted = static_cast<WORD>(wanted);
    s.Candidates.fill(nullptr);
    std::fill(s.Scores.begin(), s.Scores.begin() + static_cast<std::ptrdiff_t>(wanted + 1), SuggestionList::NoScore);
    s.Limit = SuggestionList::NoScore;

    char lower[WordList::IndexLengths];
    std::memcpy(lower, word, n + 1);
    AnsiLowerUser(lower);
    char first = word[0];
    AnsiUpperBuffUser(&first, 1);
    unsigned char lc = static_cast<unsigned char>(lower[0]);
    unsigned char uc = static_cast<unsigned char>(first);

    Search search(s, list, lower, n);
    bool near = fullSearch && !s.FirstLetterOnly;  // the lengths next to the word's, all words
    search.Length(n, near, lc, uc);
    std::size_t longer = fullSearch ? 3 : 1;
    for (std::size_t l = n + 1; l <= n + longer && l < 255; ++l)
        search.Length(l, l == n + 1 && near, lc, uc);
    std::size_t shorter = fullSearch ? 2 : 1;
    // Stopping above 2 also keeps the unsigned l from wrapping below zero. A full search for 7
    // letters visits the lengths 7, 8, 9, 10, 6, 5, and equal scores rank in that order.
    for (std::size_t l = n - 1; l + shorter >= n && l > 2; --l)
        search.Length(l, l == n - 1 && near, lc, uc);

    Filter(s, n);
    int kept = 0;
    for (std::size_t k = 0; k < wanted; ++k)
        kept += s.Candidates[k] != nullptr;
    return kept;
}
