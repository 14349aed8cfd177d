// Spelling suggestions from one dictionary: the score of the usual slips, the intended word
// among the first five for a table of misspellings against the shipped English dictionary,
// and what is never suggested.
#include "tests/core/words/WordListSupport.h"

#include "core/words/DictionaryFile.h"
#include "core/words/SpellingSuggestions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {
const std::string ShippedDictionary =
    (std::filesystem::path(TARNEL_PROGRAM).parent_path() / "american.dic").string();

int Score(const std::string& word, const std::string& candidate)
{
    return SpellingScore(word.c_str(), word.size(), candidate.c_str(), candidate.size(), 0x7fff);
}

std::vector<std::string> Suggested(const std::string& word, const WordList& list, bool full, int wanted = 15)
{
    SuggestionList s;
    s.Wanted = static_cast<WORD>(wanted);
    int kept = SuggestSpellings(word.c_str(), s, full, list);
    std::vector<std::string> words;
    for (int k = 0; k < wanted; ++k)
        if (s.Candidates[static_cast<std::size_t>(k)])
            words.emplace_back(s.Candidates[static_cast<std::size_t>(k)]);
    EXPECT_EQ(static_cast<int>(words.size()), kept);
    // Starting at words.size() also catches a gap: were an empty entry followed by a word, that
    // word would lie at or beyond this index and fail the check for null.
    for (std::size_t k = words.size(); k < 256; ++k)
        EXPECT_EQ(nullptr, s.Candidates[k]) << "entries after the kept ones are empty";
    return words;
}

// Loaded on first use and shared from then on, hence const. The result of the load is not looked
// at here; a dictionary that did not load shows in the count check of the test that uses it.
const WordList& English()
{
    static std::unique_ptr<WordList> list = [] {
        std::unique_ptr<WordList> l = WordList::Init();
        LoadDictionary(ShippedDictionary.c_str(), *l);
        return l;
    }();
    return *list;
}
}

TEST(SpellingSuggestionsTest, ScoresOfTheUsualSlips)
{
    // Two neighbouring letters swapped cost 3, whether at the end of a short word or inside a
    // longer one. Lower is closer, and equal words score 0.
    EXPECT_EQ(3, Score("teh", "the"));
    EXPECT_EQ(3, Score("recieve", "receive"));
    EXPECT_EQ(0, Score("same", "same"));
    // Only the ranking counts here: the intended word must score lower than another word that
    // looks much the same.
    EXPECT_LT(Score("recieve", "receive"), Score("recieve", "relieve"));
    EXPECT_LT(Score("speling", "spelling"), Score("speling", "sapling"));
}

TEST(SpellingSuggestionsTest, TheIntendedWordIsAmongTheFirstFive)
{
    // Stops the test when the dictionary is missing or cut short, since the cases below could then
    // fail without showing the reason.
    ASSERT_LT(100000, English().Count()) << ShippedDictionary;
    struct Case {
        const char* Kind;
        const char* Misspelt;
        const char* Intended;
        bool FullSearch;
    };
    const std::vector<Case> cases = {
        {"transposition", "recieve", "receive", false},
        {"transposition", "wierd", "weird", false},
        {"transposition", "freind", "friend", false},
        {"transposition", "thier", "their", false},
        {"omission", "speling", "spelling", false},
        {"omission", "enviroment", "environment", false},
        {"omission", "begining", "beginning", false},
        {"omission", "wich", "which", false},
        {"insertion", "occassion", "occasion", false},
        {"insertion", "untill", "until", false},
        {"insertion", "truely", "truly", false},
        {"substitution", "seperate", "separate", false},
        {"substitution", "grammer", "grammar", false},
        {"substitution", "definately", "definitely", true},
        {"substitution of the first letter, found by the full search", "gistory", "history", true},
        {"wrong case", "monday", "Monday", false},
        {"wrong case", "english", "English", false},
        {"wrong case", "paris", "Paris", false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words = Suggested(c.Misspelt, English(), c.FullSearch);
        // The length is held to what was found, since resize(5) alone would pad a shorter result
        // with empty strings.
        words.resize(std::min<std::size_t>(words.size(), 5));
        EXPECT_NE(words.end(), std::find(words.begin(), words.end(), c.Intended))
            << c.Kind << ": " << c.Misspelt << " -> " << ::testing::PrintToString(words);
    }
}

TEST(SpellingSuggestionsTest, WhatIsNeverSuggested)
{
    // The texts are given in dictionary order, comments first and then by length, because ListOf
    // only appends and the index is built on that order. %teh equals the misspelt word but for its
    // comment sign.
    std::unique_ptr<WordList> list = ListOf({"%teh", "%the", "a", "i", "to", "the", "then"});
    list->RebuildIndexes();
    std::vector<std::string> words = Suggested("teh", *list, true);
    EXPECT_EQ("the", words.at(0));
    EXPECT_EQ(words.end(), std::find(words.begin(), words.end(), "%the")) << "comments";
    // Without the two comments and the two one-letter words, three of the seven entries are left.
    EXPECT_LE(words.size(), 3u) << "fewer useful candidates than wanted leave the rest empty";
    for (const std::string& word : Suggested("tp", *list, true))
        EXPECT_LT(1u, word.size()) << "no word of one letter for a word of two";
    EXPECT_TRUE(Suggested("", *list, true).empty());
    // One character more than the longest word that AddSorted takes into a list.
    EXPECT_TRUE(Suggested(std::string(255, 't'), *list, true).empty());
    SuggestionList s;
    EXPECT_EQ(0, SuggestSpellings(nullptr, s, true, *list));
}
