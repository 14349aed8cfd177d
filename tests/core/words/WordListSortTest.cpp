// Sorting word lists: the three orders with their treatment of empty entries and comments,
// key columns (also far beyond column 255), stability, duplicate removal within the sorted
// range, and a list of twelve million lines against the standard library's stable sort.
#include "tests/core/words/WordListSupport.h"

#include "core/words/WordList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

namespace {
// Entries are stored as given (an empty text gives an empty entry), as Sort Lines stores lines.
std::unique_ptr<WordList> Lines(const std::vector<std::string>& lines, WordList::SortMode mode)
{
    std::unique_ptr<WordList> list = WordList::Init();
    EXPECT_TRUE(list->InsertGap(0, static_cast<LONG>(lines.size())));
    for (std::size_t k = 0; k < lines.size(); ++k)
        EXPECT_TRUE(list->SetString(static_cast<LONG>(k), lines[k], false));
    list->Mode = mode;
    return list;
}

// Takes the list over, so that it is freed on return. Sort's range includes its last index, hence
// Count() - 1.
std::vector<std::string> Sorted(std::unique_ptr<WordList> list, bool keepDuplicates)
{
    EXPECT_TRUE(list->Sort(0, list->Count() - 1, keepDuplicates));
    return Entries(*list);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif
}

TEST(WordListSortTest, TheThreeOrders)
{
    struct Case {
        const char* Name;
        WordList::SortMode Mode;
        bool KeepDuplicates;
        std::vector<std::string> Lines;
        std::vector<std::string> Expected;
    };
    // Characters compare by unsigned value: Z (0x5A) comes before a (0x61), and \xe9 after both,
    // where a signed comparison would put it first. In dictionary order comments are neither
    // reordered nor thinned out: both %x stay although one of the two a goes.
    const std::vector<Case> cases = {
        {"ascending puts empty lines first", WordList::Ascending, true,
         {"pear", "", "apple", "Zebra", "", "\xe9t\xe9"}, {"", "", "Zebra", "apple", "pear", "\xe9t\xe9"}},
        {"descending puts them last", WordList::Descending, true,
         {"pear", "", "apple", "Zebra", "", "\xe9t\xe9"}, {"\xe9t\xe9", "pear", "apple", "Zebra", "", ""}},
        {"dictionary order keeps comments first and in their order", WordList::DictionaryOrder, false,
         {"a", "a", "%x", "%x", "b"}, {"%x", "%x", "a", "b"}},
        {"dictionary order sorts by length first", WordList::DictionaryOrder, true,
         {"ccc", "%2", "bb", "a", "%1", "aaa", "ab"}, {"%2", "%1", "a", "ab", "bb", "aaa", "ccc"}},
        {"duplicates go, ascending", WordList::Ascending, false,
         {"b", "a", "b", "", "a", ""}, {"", "a", "b"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.Expected, Sorted(Lines(c.Lines, c.Mode), c.KeepDuplicates)) << c.Name;
}

TEST(WordListSortTest, KeyColumnsAlsoBeyondColumn255)
{
    struct Case {
        const char* Name;
        LONG First, Last;
        WordList::SortMode Mode;
        std::vector<std::string> Lines;
        std::vector<std::string> Expected;
    };
    // Puts the key at column 300, which a column number held in one byte could not reach.
    const std::string pad(300, '.');
    // Columns count from 0 and the last one is not part of the key: columns 2 to 4 of zzb2 give
    // b2. So yya1 (a1) comes before aab1 (b1) and zzb2 (b2), and lines too short to have a key
    // keep their own order.
    const std::vector<Case> cases = {
        {"short lines go first ascending, equal keys keep their order", 2, 4, WordList::Ascending,
         {"zzb2", "x", "aab1", "yya1", ""}, {"x", "", "yya1", "aab1", "zzb2"}},
        {"and last descending", 2, 4, WordList::Descending,
         {"x", "zzb2", "aab1", "", "yya1"}, {"zzb2", "aab1", "yya1", "x", ""}},
        {"columns past 255", 300, 302, WordList::Ascending,
         {pad + "zz" + "a", pad + "aa" + "z", "short", pad + "mm"},
         {"short", pad + "aa" + "z", pad + "mm", pad + "zz" + "a"}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<WordList> list = Lines(c.Lines, c.Mode);
        list->ColumnSort = true;
        list->FirstColumn = c.First;
        list->LastColumn = c.Last;
        EXPECT_EQ(c.Expected, Sorted(std::move(list), true)) << c.Name;
    }
}

TEST(WordListSortTest, DuplicatesAreRemovedOnlyWithinTheSortedRange)
{
    std::unique_ptr<WordList> list = Lines({"b", "b", "a", "a", "c", "c"}, WordList::Ascending);
    // Only the first four entries are sorted and thinned to a and b; the two c lie outside the
    // range and both stay, moved up behind them.
    ASSERT_TRUE(list->Sort(0, 3, false));
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c", "c"}), Entries(*list));
}

TEST(WordListSortTest, TwelveMillionLinesAsTheStandardStableSortAndUnique)
{
    // Beyond about 11.2 million entries, borrowing the free slots after the last entry for
    // the merge would overwrite live entries.
    const std::size_t count = 12000000;
    if (Sanitized)
        GTEST_SKIP() << "twelve million heap strings under the address sanitizer take minutes; "
                        "the optimized test run sorts them";
    // The fixed seed gives the same lines in each run. Up to six letters out of five kinds make at
    // most 19,531 different lines, so nearly all of the twelve million are duplicates that the
    // sort has to remove.
    std::mt19937 random(12);
    std::vector<std::string> lines(count);
    for (std::string& line : lines) {
        line.resize(random() % 7);
        for (char& c : line)
            c = static_cast<char>('a' + random() % 5);
    }
    for (WordList::SortMode mode : {WordList::Ascending, WordList::Descending}) {
        std::unique_ptr<WordList> list = Lines(lines, mode);
        ASSERT_EQ(static_cast<LONG>(count), list->Count());
        ASSERT_TRUE(list->Sort(0, list->Count() - 1, false));
        std::vector<std::string> expected = lines;
        if (mode == WordList::Ascending)
            std::stable_sort(expected.begin(), expected.end());
        else
            std::stable_sort(expected.begin(), expected.end(), std::greater<>());
        // unique drops only neighbouring equals, so it has to follow the sort.
        expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
        EXPECT_EQ(expected, Entries(*list)) << (mode == WordList::Ascending ? "ascending" : "descending");
    }
}

TEST(WordListSortTest, ManyLinesWithKeysAsTheStandardStableSort)
{
    // The same comparison on fewer lines, keys and duplicates kept, in every build.
    std::mt19937 random(7);
    // Lines of up to eight letters from four kinds have at most 84 different keys of one to three
    // letters, so ties are common and a sort that is not stable would show.
    std::vector<std::string> lines(200000);
    for (std::string& line : lines) {
        line.resize(random() % 9);
        for (char& c : line)
            c = static_cast<char>('a' + random() % 4);
    }
    std::unique_ptr<WordList> list = Lines(lines, WordList::Ascending);
    list->ColumnSort = true;
    list->FirstColumn = 2;
    list->LastColumn = 5;
    // Columns 2 to 5 are the three characters from index 2, fewer when the line ends sooner. The
    // length is checked first because substr throws for a start beyond the end.
    auto key = [](const std::string& s) { return s.size() > 2 ? s.substr(2, 3) : std::string(); };
    std::vector<std::string> expected = lines;
    // Lines of two characters or fewer have no key: they go before all others and count as equal
    // among themselves, which keeps them in their given order.
    std::stable_sort(expected.begin(), expected.end(), [&](const std::string& a, const std::string& b) {
        bool ra = a.size() > 2, rb = b.size() > 2;
        if (!ra || !rb)
            return !ra && rb;
        return key(a) < key(b);
    });
    EXPECT_EQ(expected, Sorted(std::move(list), true));
}
