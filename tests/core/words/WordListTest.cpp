// The word list: dictionary order kept by AddSorted and Delete with an index that stays
// the one rebuilt from the entries, lookups by exact text and by case variant, and the
// words the list refuses.
#include "tests/core/words/WordListSupport.h"

#include "core/words/WordList.h"
#include "winapi/kernel/Heap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {
// The words must come in dictionary order, comments first and then by length and text, because
// ListOf only appends them and the index is built on the order they have.
std::unique_ptr<WordList> Dictionary(const std::vector<std::string>& words)
{
    std::unique_ptr<WordList> list = ListOf(words);
    list->RebuildIndexes();
    return list;
}
}

TEST(WordListTest, AddSortedKeepsDictionaryOrderInAnyOrderOfAdding)
{
    std::vector<std::string> words = {"cat", "dog", "ant", "bird"};
    // next_permutation ends after the highest order, so starting from the sorted one makes the
    // loop run through all 24.
    std::sort(words.begin(), words.end());
    do {
        std::unique_ptr<WordList> list = WordList::Init();
        EXPECT_EQ(-1, list->Find("cat"));
        for (const std::string& word : words)
            EXPECT_LE(0, list->AddSorted(word.c_str()));
        EXPECT_EQ((std::vector<std::string>{"ant", "cat", "dog", "bird"}), Entries(*list));
        // A miss gives the negated place of insertion less 1: cow belongs at index 2, between cat
        // and dog, which gives -3. In the empty list above the place is 0 and the result -1.
        EXPECT_EQ(-2 - 1, list->Find("cow"));
        EXPECT_EQ(3, list->Find("bird"));
        EXPECT_EQ("", IndexDifference(*list));
        EXPECT_EQ(-1, list->AddSorted("dog")) << "a word already present";
        EXPECT_EQ(4, list->Count());
    } while (std::next_permutation(words.begin(), words.end()));
}

TEST(WordListTest, AddSortedTakesTheWordTrimmedAndRefusesWhatIsNoWord)
{
    // A comment, an empty text or one the per-length index cannot hold would corrupt the
    // index, so that later lookups miss words.
    std::unique_ptr<WordList> list = Dictionary({"% a comment", "b", "ab"});
    struct Case {
        std::string Text;
        bool Taken;
        std::string Stored;
    };
    // Blanks are cut off before the text is judged, so "  %x" is still a comment and a text of
    // blanks alone is empty. A word of 254 characters is the longest taken.
    const std::vector<Case> cases = {
        {" x", true, "x"},
        {"y\t\r\n", true, "y"},
        {"%x", false, ""},
        {"  %x", false, ""},
        {"", false, ""},
        {" \t ", false, ""},
        {std::string(255, 'q'), false, ""},
        {std::string(254, 'q'), true, std::string(254, 'q')},
    };
    for (const Case& c : cases) {
        LONG r = list->AddSorted(c.Text.c_str());
        EXPECT_EQ(c.Taken, r >= 0) << "'" << c.Text << "'";
        if (r >= 0) {
            EXPECT_EQ(c.Stored, list->Get(r));
        }
    }
    EXPECT_EQ(-1, list->AddSorted(nullptr));
    EXPECT_EQ("", IndexDifference(*list));
    // Words from before and from between the refusals must still be found, which a damaged index
    // could prevent.
    for (const char* word : {"b", "ab", "x", "y"})
        EXPECT_LE(0, list->Find(word)) << word;
    EXPECT_GT(0, list->Find("%x"));
    EXPECT_EQ(1, list->CommentCount);
}

TEST(WordListTest, CommentsStayAtTheFrontAndAreNeverFound)
{
    std::unique_ptr<WordList> list = Dictionary({"%first", "%second", "in", "on", "the"});
    EXPECT_EQ(2, list->CommentCount);
    EXPECT_EQ(2, list->Find("in"));
    EXPECT_EQ(4, list->Find("the"));
    EXPECT_GT(0, list->Find("%first"));
    EXPECT_GT(0, list->Find("%second"));
    // By order "an" would be the first word, but the two comments hold indexes 0 and 1, so it goes
    // in at 2 and moves "in" to 3.
    EXPECT_EQ(2, list->AddSorted("an"));
    EXPECT_EQ("%second", std::string(list->Get(1)));
}

TEST(WordListTest, AddingAndDeletingLeaveTheIndexThatRebuildingGives)
{
    std::mt19937 random(24);
    // The plain record of which words should be in the list after each step; AddSorted, Find and
    // Delete are checked against it.
    std::vector<std::string> present;
    std::unique_ptr<WordList> list = Dictionary({"% comment"});
    const std::string letters = "abcAB\xe9\xc9";
    for (int step = 0; step < 3000; ++step) {
        if (!present.empty() && random() % 3 == 0) {
            std::size_t k = random() % present.size();
            LONG at = list->Find(present[k]);
            ASSERT_LE(0, at) << present[k];
            EXPECT_EQ(at, list->Delete(at));
            present.erase(present.begin() + static_cast<std::ptrdiff_t>(k));
            continue;
        }
        // One to five letters out of seven make repeats likely, so AddSorted also meets words that
        // are already there and must refuse them.
        std::string word(1 + random() % 5, 'a');
        for (char& c : word)
            c = letters[random() % letters.size()];
        bool absent = std::find(present.begin(), present.end(), word) == present.end();
        EXPECT_EQ(absent, list->AddSorted(word.c_str()) >= 0) << word;
        if (absent)
            present.push_back(word);
    }
    EXPECT_EQ("", IndexDifference(*list));
    EXPECT_EQ(static_cast<LONG>(present.size()) + 1, list->Count());
    for (const std::string& word : present)
        EXPECT_STREQ(word.c_str(), list->Get(list->Find(word)));
    EXPECT_EQ(-1, list->Delete(list->Count()));
    EXPECT_EQ(-1, list->Delete(-1));
}

TEST(WordListTest, CaseVariantsOfCapitalisedAndAllCapitalWords)
{
    struct Case {
        std::vector<std::string> Stored;
        std::string Word;
        bool Found;
    };
    // A variant is tried only for a word with just its first letter capital or with all letters
    // capital. PARIS can match paris or Paris, and Paris can match paris, but a word that begins
    // in lower case matches only as it stands.
    const std::vector<Case> cases = {
        {{"paris"}, "PARIS", true},
        {{"paris"}, "Paris", true},
        {{"paris"}, "pARIS", false},
        {{"paris"}, "PaRIS", false},
        {{"Paris"}, "PARIS", true},  // lower case first, then Capitalised
        {{"Paris"}, "Paris", true},
        {{"Paris"}, "paris", false},
        {{"Paris"}, "pARIS", false},
        {{"a"}, "A", true},          // one capital counts as all capitals
        {{"\xe9t\xe9"}, "\xc9T\xc9", true},  // cp1252 capitals
        {{"don't"}, "Don't", false},  // a mix of letters and others gives no variant
        {{"jean-luc"}, "JEAN-LUC", false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<WordList> list = Dictionary(c.Stored);
        EXPECT_EQ(c.Found, LookupWordCaseVariants(c.Word.c_str(), *list) >= 0) << c.Word << " in " << c.Stored[0];
    }
    std::unique_ptr<WordList> list = Dictionary({"ab", "cd"});
    EXPECT_EQ(list->Find("Xy"), LookupWordCaseVariants("Xy", *list)) << "a miss gives the first lookup's result";
}

TEST(WordListTest, RefusalsLeaveTheListAsItWas)
{
    std::unique_ptr<WordList> list = Dictionary({"one", "two"});
    // Two entries are already there, so a gap as large as the whole capacity cannot fit.
    EXPECT_FALSE(list->InsertGap(0, WordList::Capacity));
    EXPECT_FALSE(list->InsertGap(3, 1)) << "past the end";
    EXPECT_FALSE(list->RemoveRange(2, 1));
    EXPECT_FALSE(list->RemoveRange(0, 0));
    EXPECT_EQ(nullptr, list->Get(WordList::Capacity + 1000000));
    // Makes heap allocation fail for the call below. It has to be switched off again before the
    // checks, because IndexDifference builds a list of its own.
    InjectHeapFailure(0);
    EXPECT_EQ(-1, list->AddSorted("three"));
    InjectHeapFailure(-1);
    EXPECT_EQ((std::vector<std::string>{"one", "two"}), Entries(*list));
    EXPECT_EQ("", IndexDifference(*list));
    // From index 1 there is one entry left, so the five asked for become one.
    EXPECT_TRUE(list->RemoveRange(1, 5)) << "the count is cut";
    EXPECT_EQ(1, list->Count());
}
