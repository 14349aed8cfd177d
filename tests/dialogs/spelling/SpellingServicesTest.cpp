/*
 * Runs dictionary loading, word lookup, suggestion merging and dictionary saving against real
 * files. Each test starts from newly read shipped settings, where entry 0 is the shipped word list
 * and entry 1 a personal list whose file does not exist yet; some tests swap in small lists of
 * their own. An entry's Words stay null until a call that may load it, so checks of the unloaded
 * state have to come before that call. Read faults must be set before the load they are to break,
 * and are cleared before a dictionary is written.
 */
#include "dialogs/spelling/SpellingServices.h"

#include "core/services/PrivateMessages.h"
#include "core/words/DictionaryFile.h"
#include "tests/dialogs/spelling/SpellingFixture.h"
#include "tests/support/BoxAnswers.h"
#include "tests/support/RecordingWindow.h"
#include "tests/support/WindowsTest.h"
#include "winapi/user/MessageBox.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace {

class SpellingServicesTest : public WindowsTest {
protected:
    // The status bar handle is global and would still name a window of the finished test.
    // Resetting spelling here frees the settings records while the base fixture is still set up;
    // left to the destructor, that would happen after the base TearDown.
    void TearDown() override
    {
        StatusBarHandle = 0;
        spelling.reset();
        WindowsTest::TearDown();
    }
    // The reference is good only while its entry lives: UseDictionaries clears the list, and
    // resetting spelling frees the settings records.
    DictionaryEntry& Entry(std::size_t i) { return *spelling->Config().Dictionaries[i]; }
    std::unique_ptr<ShippedSpelling> spelling = std::make_unique<ShippedSpelling>();
};

TEST_F(SpellingServicesTest, ADictionaryIsLoadedOnFirstNeedAndAppliesByItsFilter)
{
    // A recording window takes the place of the status bar, so the messages sent around a load can
    // be checked.
    RecordingWindows windows;
    StatusBarHandle = windows.Create("status");
    DictionaryEntry& shipped = Entry(0);
    ASSERT_EQ("american.dic", shipped.FilePath);
    EXPECT_EQ(nullptr, shipped.Words);

    EXPECT_FALSE(DictionaryAppliesTo(nullptr, "paper.tex"));
    bool wanted = false;
    // False alone could also mean that the filter refused the file; the last argument tells the
    // caller that the answer was held back for want of loading.
    EXPECT_FALSE(DictionaryAppliesTo(&shipped, "paper.tex", DictionaryLoading::Never, &wanted));
    EXPECT_TRUE(wanted) << "a lookup that may not load says that it needed the dictionary";
    EXPECT_EQ(nullptr, shipped.Words);
    EXPECT_TRUE(windows.Messages({UM_SB_LOADING_DICTIONARY, UM_SB_CLEAR}).empty());

    // With the default loading mode the same call reads the file before it returns, announced by
    // one loading message and one clear message in that order.
    EXPECT_TRUE(DictionaryAppliesTo(&shipped, "paper.tex"));
    ASSERT_NE(nullptr, shipped.Words);
    EXPECT_EQ(104334, shipped.Words->Count()) << "the shipped list, beside the program";
    EXPECT_FALSE(shipped.IncompletelyRead);
    EXPECT_EQ((std::vector<UINT>{UM_SB_LOADING_DICTIONARY, UM_SB_CLEAR}),
              windows.Messages({UM_SB_LOADING_DICTIONARY, UM_SB_CLEAR}));

    struct Case {
        const char* filter;
        const char* file;
        bool applies;
    } cases[] = {
        {".tex", "paper.tex", true}, {".tex", "notes.txt", false}, {".tex;.ltx", "/a/b/book.ltx", true},
        {".tex", "Makefile", true},  // a name without a type passes every filter
        {"*", "notes.txt", true},    {".tex", nullptr, true},
    };
    // The words are in memory by now, so the results below depend on the filter alone. In
    // ".tex;.ltx" the second type is what lets book.ltx through, and a null file name passes like
    // one without a type.
    shipped.ApplyFileFilters = 1;
    for (const Case& c : cases) {
        shipped.FileFilter = c.filter;
        EXPECT_EQ(c.applies, DictionaryAppliesTo(&shipped, c.file)) << c.filter << " " << (c.file ? c.file : "(none)");
    }
    // FileFilter is still ".tex" from the last case, so notes.txt would be refused if the filter
    // were still consulted.
    shipped.ApplyFileFilters = 0;
    EXPECT_TRUE(DictionaryAppliesTo(&shipped, "notes.txt")) << "filters off";

    DictionaryEntry& personal = Entry(1);
    personal.UseOnlyIfLoaded = 1;
    EXPECT_FALSE(DictionaryAppliesTo(&personal, "paper.tex"));
    EXPECT_EQ(nullptr, personal.Words) << "\"Use Only if Loaded\" is never loaded by a lookup";
    // Clearing the switch is enough for the next call to load. A missing file gives an empty list,
    // not null, and stays unmarked, because the mark is what makes a later save ask first.
    personal.UseOnlyIfLoaded = 0;
    EXPECT_TRUE(DictionaryAppliesTo(&personal, "paper.tex"));
    ASSERT_NE(nullptr, personal.Words);
    EXPECT_EQ(0, personal.Words->Count()) << "a dictionary not yet made is empty";
    EXPECT_FALSE(personal.IncompletelyRead) << "a missing file is no partly read one";
}

TEST_F(SpellingServicesTest, LookupsWalkTheDictionariesInOrder)
{
    // "apple" is in two lists and "plum" only in the second, so finding "plum" needs a walk past
    // the first.
    spelling->UseDictionaries({{"apple", "pear"}, {"plum", "apple"}, {"fig"}});
    spelling->Config().Dictionaries[2]->ApplyFileFilters = 1;
    spelling->Config().Dictionaries[2]->FileFilter = ".bib";
    LONG inFirst = LookupWordInDictionaries("pear", "a.tex");
    EXPECT_GE(inFirst, 0);
    EXPECT_EQ(Entry(1).Words->Find("plum"), LookupWordInDictionaries("plum", "a.tex"));
    EXPECT_EQ(Entry(1).Words->Find("plum"), LookupWordInDictionaries("Plum", "a.tex")) << "case variants";
    EXPECT_LT(LookupWordInDictionaries("fig", "a.tex"), 0) << "the third does not apply to .tex";
    EXPECT_GE(LookupWordInDictionaries("fig", "refs.bib"), 0);
    // The third list is filtered out for a.tex, so entry 1 is the last one searched and its result
    // is passed on. A miss is therefore recognised by being below zero; -1 is what an empty list
    // of dictionaries gives.
    EXPECT_EQ(Entry(1).Words->Find("kiwi"), LookupWordInDictionaries("kiwi", "a.tex"))
        << "a miss gives the last dictionary's negative answer";
    spelling->Config().Dictionaries.clear();
    EXPECT_EQ(-1, LookupWordInDictionaries("apple", "a.tex"));
}

// Copies the candidates with their scores up to the first null, which ends the used part of the
// list.
std::vector<std::pair<std::string, int>> Listed(const SuggestionList& s)
{
    std::vector<std::pair<std::string, int>> rows;
    for (std::size_t i = 0; i < s.Candidates.size() && s.Candidates[i]; ++i)
        rows.emplace_back(s.Candidates[i], s.Scores[i]);
    return rows;
}

TEST_F(SpellingServicesTest, MergedSuggestionsAreInScoreOrderWithTheEarlierDictionaryFirst)
{
    spelling->UseDictionaries({{"there", "three", "where"}, {"there", "these", "thee"}});
    auto s = std::make_unique<SuggestionList>();
    s->Wanted = 15;
    CollectSuggestions("thera", "a.tex", *s, false);
    auto rows = Listed(*s);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ("there", rows[0].first);
    int theres = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        theres += rows[i].first == "there";
        if (i > 0) {
            EXPECT_LE(rows[i - 1].second, rows[i].second) << "ascending scores at " << i;
        }
    }
    EXPECT_EQ(1, theres) << "the same text at the same score is listed once";
    for (const char* w : {"these", "thee"})
        EXPECT_THAT(rows, testing::Contains(testing::Key(std::string(w)))) << "the second dictionary's";
    // This compares pointers, not text: both lists hold "there", and only the address shows whose
    // word was kept. Candidates thus point into a dictionary's own words and must not be used
    // after it is freed.
    EXPECT_EQ(Entry(0).Words->Get(Entry(0).Words->Find("there")), s->Candidates[0])
        << "the entry kept is the earlier dictionary's";

    // Against the real dictionary: the intended word leads, and a list of one applies.
    spelling.reset();
    // The old object has to be gone before this one is built. A plain assignment would load the
    // new records first and then run the old destructor, which frees the records in force.
    spelling = std::make_unique<ShippedSpelling>();
    s = std::make_unique<SuggestionList>();
    s->Wanted = 15;
    CollectSuggestions("recieve", "a.tex", *s, false);
    ASSERT_NE(nullptr, s->Candidates[0]);
    EXPECT_STREQ("receive", s->Candidates[0]);
}

// A list that holds only part of its file must not replace the file unasked.
TEST_F(SpellingServicesTest, APartlyReadDictionaryIsNeverWrittenOverItsFileUnasked)
{
    // SaveInitFile reaches the dictionaries through this hook, so a refusal there can make the
    // whole save return false.
    InitFileHooksInForce().WriteModifiedDictionaries = [] { return WriteModifiedDictionaries(); };
    // The copy has the same name as entry 0, and the user's folder is searched before the
    // program's, so the faults and writes below hit the copy and not the shipped file.
    std::string copy = spelling->UserFile("american.dic");
    std::filesystem::create_directories(std::filesystem::path(copy).parent_path());
    std::filesystem::copy_file(ShippedSpelling::ShippedDictionary(), copy);
    const std::string before = ScratchFolder::Read(copy);
    DictionaryEntry& dict = Entry(0);

    InjectReadFailure(0, copy);  // the file is there and cannot be read at all
    EXPECT_LT(LookupWordInDictionaries("house", "paper.tex"), 0);
    ASSERT_NE(nullptr, dict.Words);
    EXPECT_EQ(0, dict.Words->Count()) << "searched as empty";
    EXPECT_TRUE(dict.IncompletelyRead);
    ClearFileFaults();
    // With one word in memory, an unasked save would cut the whole file down to "Tarnel".
    dict.Words->AddSorted("Tarnel");
    dict.Modified = 1;
    const std::string ini = spelling->Scratch() / "saved.ini";
    {
        BoxAnswers boxes;
        boxes.Answer(IDNO);
        EXPECT_FALSE(SaveInitFile(ini, true));
        ASSERT_EQ(1u, boxes.Boxes().size());
        EXPECT_EQ("The Dictionary was not read completely:\r\n   \"" + copy
                      + "\"\r\nSaving it replaces the file by the words that were read; the others are lost.\r\n"
                        "Save it anyway?",
                  boxes.Boxes()[0].Text);
        EXPECT_EQ("Tarnel - Warning", boxes.Boxes()[0].Caption);
    }
    EXPECT_EQ(before, ScratchFolder::Read(copy)) << "No leaves the file as it was";
    EXPECT_TRUE(dict.Modified);

    // A read that fails part-way keeps what was read, and Yes writes it.
    dict.Words.reset();
    // Words was dropped so that the next lookup reads again, this time failing after an early
    // part. Shorter words come first in the file, so "cat" is read and "zygote" is not.
    InjectReadFailure(64000, copy);
    EXPECT_GE(LookupWordInDictionaries("cat", "paper.tex"), 0) << "early words were read, in order";
    EXPECT_LT(LookupWordInDictionaries("zygote", "paper.tex"), 0);
    EXPECT_TRUE(dict.IncompletelyRead);
    ClearFileFaults();
    dict.Modified = 1;
    {
        BoxAnswers boxes;
        boxes.Answer(IDYES);
        EXPECT_TRUE(WriteModifiedDictionaries());
    }
    // A successful write clears both marks, since file and memory now agree; the shorter file
    // shows that the unread words are really gone.
    EXPECT_FALSE(dict.Modified);
    EXPECT_FALSE(dict.IncompletelyRead);
    EXPECT_LT(ScratchFolder::Read(copy).size(), before.size());
    InitFileHooksInForce().WriteModifiedDictionaries = {};
}

}  // namespace
