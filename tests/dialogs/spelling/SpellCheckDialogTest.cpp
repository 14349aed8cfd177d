/*
 * Runs the spell check dialog on single words with a shipped dictionary setup and checks its
 * caption, suggestions, buttons and stored options. Each test hands a word and a list of steps to
 * a common runner, which queues the steps, opens the dialog on a character buffer and copies that
 * buffer back into the word. The steps act through injected keys or messages while the dialog is
 * open. What lasts beyond it, such as substitutions, changed dictionaries and options, is read
 * from the shared configuration, and that carries over from one run to the next within a test.
 */
#include "dialogs/spelling/SpellCheckDialog.h"
#include "dialogs/spelling/SpellingServices.h"

#include "core/text/CharacterClasses.h"
#include "tests/dialogs/spelling/SpellingFixture.h"
#include "tests/support/BoxAnswers.h"
#include "tests/support/Input.h"
#include "tests/support/Screenshot.h"
#include "tests/support/WindowsTest.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/VirtualKeys.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace {

constexpr int Combo = 111;

class SpellCheckDialogTest : public WindowsTest {
protected:
    void TearDown() override
    {
        // The spelling setup has to go before the base class tears down, which member destruction
        // would be too late for.
        spelling.reset();
        WindowsTest::TearDown();
    }
    // Runs the dialog over the word with the steps; the buffer afterwards in *word.
    bool Run(std::string& word, std::vector<DialogStep> steps, LPCSTR file = "paper.tex")
    {
        // The buffer is zeroed and one byte is held back from the copy, so it ends in a zero even
        // when the word is too long.
        char buffer[SpellingWordBufferSize] = {};
        std::strncpy(buffer, word.c_str(), sizeof buffer - 1);
        RunDialogSteps(std::move(steps));
        // An empty word is passed as a null pointer, which opens the dialog without a word. The
        // buffer then stays empty, and so does the word.
        bool ok = RunSpellCheckDialog(0, word.empty() ? nullptr : buffer, file);
        word = buffer;
        return ok;
    }
    // Replaces the combo's edit text by typing.
    static void Type(const char* text)
    {
        // End followed by Shift+Home selects the whole edit text, so the typing replaces it. The
        // keys go to the control with the focus, so the combo must have it.
        InjectKey(VK_END);
        InjectKey(VK_HOME, kShift);
        InjectText(text);
    }
    std::unique_ptr<ShippedSpelling> spelling = std::make_unique<ShippedSpelling>();
};

TEST_F(SpellCheckDialogTest, TheCaptionSaysOKWhenTheTopSuggestionIsTheWordInItsCapitals)
{
    // For "PARIS" the top suggestion is "Paris", yet the caption still says OK and keeps the
    // capitals as typed. "recieve" gets no OK because its top suggestion is a different word.
    struct Case {
        const char* word;
        const char* caption;
        const char* top;
    } cases[] = {
        {"Paris", "Check Spelling for  \"Paris\"  OK", "Paris"},
        {"PARIS", "Check Spelling for  \"PARIS\"  OK", "Paris"},
        {"house", "Check Spelling for  \"house\"  OK", "house"},
        {"recieve", "Check Spelling for  \"recieve\"", "receive"},
    };
    for (const Case& c : cases) {
        std::string word = c.word, caption;
        std::vector<std::string> rows;
        EXPECT_FALSE(Run(word, {ClosingStep([&](HWND dlg) {
                                    caption = WindowText(dlg);
                                    rows = ComboList(dlg, Combo);
                                    // One picture is enough, so only the misspelled word is
                                    // painted and saved.
                                    if (std::strcmp(c.word, "recieve") == 0) {
                                        PaintWithChildren(dlg);
                                        EXPECT_FALSE(SaveScreenshot(dlg, "spell-check-dialog", true).empty());
                                    }
                                    InjectKey(VK_ESCAPE);
                                })}));
        EXPECT_EQ(c.caption, caption);
        ASSERT_FALSE(rows.empty()) << c.word;
        EXPECT_EQ(c.top, rows[0]) << c.word;
        EXPECT_LE(rows.size(), 16u) << "candidates 0..15";
        EXPECT_EQ(c.word, word) << "Cancel leaves the buffer";
    }
}

TEST_F(SpellCheckDialogTest, ReplaceAndGlobalReplaceGiveTheTextAndGlobalReplaceRemembersIt)
{
    std::string word = "teh";
    EXPECT_TRUE(Run(word, {ClosingStep([](HWND) {
                               // Alt+R replaces this one occurrence: the text comes back in the
                               // buffer, but no substitution list is created.
                               Type("tea");
                               InjectKey('R', kAlt);
                           })}));
    EXPECT_EQ("tea", word);
    EXPECT_EQ(nullptr, spelling->Config().SubstitutionMisspellings) << "Replace is once only";

    // The same misspelling is replaced globally twice. The second text must overwrite the first
    // rather than add a second pair, so one entry with "the" remains.
    for (const char* text : {"then", "the"}) {
        word = "teh";
        EXPECT_TRUE(Run(word, {ClosingStep([text](HWND) {
                                   Type(text);
                                   InjectKey('G', kAlt);
                               })}));
        EXPECT_EQ(text, word);
    }
    const SpellingConfig& c = spelling->Config();
    ASSERT_NE(nullptr, c.SubstitutionMisspellings);
    ASSERT_EQ(1, c.SubstitutionMisspellings->Count()) << "one substitution, the later text";
    // A misspelling and its replacement share the same index in the two lists.
    EXPECT_STREQ("teh", c.SubstitutionMisspellings->Get(0));
    EXPECT_STREQ("the", c.SubstitutionReplacements->Get(0));

    word = "";  // opened without a word, as the frame does: no replacing
    EXPECT_FALSE(Run(word, {ClosingStep([](HWND dlg) {
                                // Controls 112 and 113 are the two replace buttons, which have
                                // nothing to act on without a word.
                                EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, 112)));
                                EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, 113)));
                                EXPECT_EQ("Check Word Spelling", WindowText(dlg));
                                InjectKey(VK_ESCAPE);
                            })},
                     nullptr));
}

TEST_F(SpellCheckDialogTest, AddAsksWithConfirmAndACancelAddsNothingButCloses)
{
    spelling->Config().ConfirmAdd = 1;
    std::string word = "Tarnelish";
    {
        BoxAnswers boxes;
        // Escape cancels the question, yet the run still returns true: the dialog closes as if
        // done and only the adding is skipped.
        boxes.OpenAndPress(VK_ESCAPE);
        EXPECT_TRUE(Run(word, {ClosingStep([](HWND dlg) {
                                   EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, 115)));
                                   InjectKey('A', kAlt);
                               })}));
        ASSERT_EQ(1u, boxes.Boxes().size());
        EXPECT_EQ("Do you want to add the word \"Tarnelish\" to the dictionary \"personal.dic\"?",
                  boxes.Boxes()[0].Text) << "only the dictionary that takes new words";
        EXPECT_EQ("Tarnel ", boxes.Boxes()[0].Caption);
    }
    // A negative result means that no dictionary used for this file holds the word.
    EXPECT_LT(LookupWordInDictionaries("Tarnelish", "paper.tex"), 0);
    {
        BoxAnswers boxes;
        boxes.OpenAndPress('Y');
        EXPECT_TRUE(Run(word, {ClosingStep([](HWND) { InjectKey('A', kAlt); })}));
    }
    EXPECT_GE(LookupWordInDictionaries("Tarnelish", "paper.tex"), 0);
    // The word went to the second dictionary, the one named in the question, and the first stays
    // unmodified.
    EXPECT_TRUE(spelling->Config().Dictionaries[1]->Modified);
    EXPECT_FALSE(spelling->Config().Dictionaries[0]->Modified);
    // With no dictionary that takes new words for the file, Add is off.
    word = "Tarnelish";
    // The same word with another file name: which dictionaries apply depends on the file, and for
    // this one none accepts new words.
    EXPECT_FALSE(Run(word, {ClosingStep([](HWND dlg) {
                                EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, 115)));
                                InjectKey(VK_ESCAPE);
                            })},
                     "notes.bib"));
}

TEST_F(SpellCheckDialogTest, DeleteKeepsTheDialogOpenAndOptionsAreKeptOnlyByOK)
{
    // Without the confirmation no box comes between the steps, so Delete acts at once.
    spelling->Config().ConfirmRemove = 0;
    spelling->Config().Double = 1;
    std::string word = "zebra";
    EXPECT_TRUE(Run(word, {WorkStep([](HWND) { InjectKey('D', kAlt); }),
                           WorkStep([](HWND dlg) {
                               EXPECT_TRUE(IsWindow(dlg)) << "Delete leaves the dialog open";
                               // The check box is cleared by message rather than by key; the
                               // setting itself must not change until OK.
                               SendMessage(GetDlgItem(dlg, 119), BM_SETCHECK, 0, 0);  // "Double" off
                           }),
                           ClosingStep([](HWND) { InjectKey(VK_RETURN); })}));
    EXPECT_EQ("zebra", word) << "OK keeps the word";
    EXPECT_LT(LookupWordInDictionaries("zebra", "paper.tex"), 0);
    // Delete takes the word out of the first dictionary and marks that one as modified.
    EXPECT_TRUE(spelling->Config().Dictionaries[0]->Modified);
    EXPECT_FALSE(spelling->Config().Double) << "stored by OK";
    EXPECT_FALSE(Run(word, {ClosingStep([](HWND dlg) {
                                // The opposite change, left with Escape, has to be lost.
                                SendMessage(GetDlgItem(dlg, 119), BM_SETCHECK, 1, 0);
                                InjectKey(VK_ESCAPE);
                            })}));
    EXPECT_FALSE(spelling->Config().Double) << "not by Cancel";
}

TEST_F(SpellCheckDialogTest, SuggestionsWidenTheListAndListWordsFollowsThePattern)
{
    std::string word = "bat";
    std::vector<std::string> narrow, wide, listed;
    Run(word, {WorkStep([&](HWND dlg) {
                   narrow = ComboList(dlg, Combo);
                   // Alt+S asks for more suggestions, and the next step compares the longer list
                   // with the one noted here.
                   InjectKey('S', kAlt);
               }),
               WorkStep([&](HWND dlg) {
                   wide = ComboList(dlg, Combo);
                   // The pattern is typed over the word, and Alt+L then fills the combo with the
                   // matching dictionary words.
                   Type("th?");
                   InjectKey('L', kAlt);
               }),
               ClosingStep([&](HWND dlg) {
                   listed = ComboList(dlg, Combo);
                   PaintWithChildren(dlg);
                   EXPECT_FALSE(SaveScreenshot(dlg, "spell-check-dialog-list-words", true).empty());
                   InjectKey(VK_ESCAPE);
               })});
    // The first list holds at most 16 rows and the widened one at most 32, and it must really have
    // grown.
    EXPECT_LE(narrow.size(), 16u);
    EXPECT_GT(wide.size(), narrow.size());
    EXPECT_LE(wide.size(), 32u);
    // All three words are expected for "th?", so the question mark covers one letter as in "the"
    // and also two as in "this".
    for (const char* w : {"the", "this", "that"})
        EXPECT_THAT(listed, testing::Contains(std::string(w)));
    // The first row with a small t divides the list: rows before it must start with T, and it and
    // the rows after it with t.
    auto firstLower = std::find_if(listed.begin(), listed.end(), [](const std::string& s) { return !s.empty() && s[0] == 't'; });
    ASSERT_NE(listed.end(), firstLower);
    for (auto it = listed.begin(); it != listed.end(); ++it) {
        // Empty rows are separators and are counted on their own below.
        if (it->empty())
            continue;
        EXPECT_EQ(it < firstLower ? 'T' : 't', (*it)[0]) << *it << ": first the capitals, then the small letters";
        // The two fixed letters and at least one for the question mark make three.
        EXPECT_GE(it->size(), 3u);
        EXPECT_TRUE(SamePrefixIgnoreCase(it->c_str(), "th", 2)) << *it;
    }
    // One empty row follows the words with T and another those with t, which makes two.
    EXPECT_EQ(std::count(listed.begin(), listed.end(), std::string()), 2)
        << "an empty line after the one dictionary's words of each first letter";
}

}  // namespace
