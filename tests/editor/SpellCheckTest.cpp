// The spell check of a document through its window and the real Check Word Spelling dialog:
// the order of the offered words, what each of the dialog's actions does to the text and
// the dictionaries, what the shipped settings skip, the repeated words and the statistics.
#include "editor/SpellCheck.h"

#include "core/services/CommandIds.h"
#include "core/services/MessageBoxes.h"
#include "dialogs/spelling/SpellingServices.h"
#include "tests/dialogs/spelling/SpellingFixture.h"
#include "tests/editor/DocumentTestSupport.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/support/BoxAnswers.h"
#include "tests/support/Input.h"
#include "tests/support/MessageLoop.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/VirtualKeys.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <numeric>

namespace {

class SpellCheckTest : public DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        spelling = std::make_unique<ShippedSpelling>(ShippedSpelling::Records::InForce);
    }
    void TearDown() override
    {
        spelling.reset();
        DocumentFixture::TearDown();
    }
    DocumentWindow* Open(const std::string& text)
    {
        DocumentWindow* doc = OpenDocument("paper.tex", text, 60, 12);
        doc->Buffer.MoveTo(0, 0);
        return doc;
    }
    static void Type(const char* text)
    {
        InjectKey(VK_END);
        InjectKey(VK_HOME, kShift);
        InjectText(text);
    }
    // A step that notes the word the dialog was opened for (from its edit), then acts.
    DialogStep Offered(std::function<void(HWND)> act, bool closes = true)
    {
        return {[this, act](HWND dlg) {
                    offered.push_back(WindowText(GetDlgItem(dlg, 111)));
                    act(dlg);
                },
                closes};
    }
    std::unique_ptr<ShippedSpelling> spelling;
    std::vector<std::string> offered;
};

const char Paper[] =
    "\\section{Introduction}\n"
    "Tihs is a smal exampel with the house.\n"
    "We cite \\cite{knuthh} and \\ref{secc:intro} in $x = betta$.\n"
    "\\begin{verbatim}\n"
    "verbatimm textt\n"
    "\\end{verbatim}\n"
    "A smal exampel of Zork, the the end.\n"
    "Zork and the house.\n";

TEST_F(SpellCheckTest, TheRunOffersEachUnknownWordInOrderAndActsOnTheAnswers)
{
    const std::string shippedBefore = ScratchFolder::Read(ShippedSpelling::ShippedDictionary());
    DocumentWindow* doc = Open(Paper);
    BoxAnswers boxes;
    boxes.OpenAndPress('Y')          // remove "house" from the dictionary?
        .OpenAndPress('Y')           // add "Zork"?
        .OpenAndPress('Y')           // remove the repeated "the"?
        .OpenAndPress(VK_RETURN);    // the statistics
    RunDialogSteps({
        Offered([](HWND) { Type("this"); InjectKey('R', kAlt); }),   // replaced once
        Offered([](HWND) { Type("small"); InjectKey('G', kAlt); }),  // and everywhere after
        Offered([](HWND) { Type("house"); InjectKey('D', kAlt); }, false),
        ClosingStep([](HWND) { Type("exampel"); InjectKey('I', kAlt); }),
        Offered([](HWND) { InjectKey(VK_RETURN); }),  // the deleted "house": OK goes on
        Offered([](HWND) { InjectKey('A', kAlt); }),
        Offered([](HWND) { InjectKey(VK_RETURN); }),  // "house" once more
    });
    SendMessage(doc->Handle, WM_COMMAND, CM_SPELL_CHECK, 0);
    RunUntilIdle();

    EXPECT_EQ((std::vector<std::string>{"Tihs", "smal", "exampel", "house", "Zork", "house"}), offered)
        << "nothing inside \\cite{...}, \\ref{...}, math or verbatim, nor a control word, is offered";
    EXPECT_EQ("\\section{Introduction}\n"
              "This is a small exampel with the house.\n"
              "We cite \\cite{knuthh} and \\ref{secc:intro} in $x = betta$.\n"
              "\\begin{verbatim}\n"
              "verbatimm textt\n"
              "\\end{verbatim}\n"
              "A small exampel of Zork, the end.\n"
              "Zork and the house.\n",
              DocumentText(doc->Buffer));
    ASSERT_EQ(4u, boxes.Boxes().size());
    EXPECT_EQ("Do you want to remove the word \"house\" from the dictionary \"american.dic\"?", boxes.Boxes()[0].Text);
    EXPECT_EQ("Do you want to add the word \"Zork\" to the dictionary \"personal.dic\"?", boxes.Boxes()[1].Text);
    EXPECT_EQ("Remove this instance of the repeated word 'the'?", boxes.Boxes()[2].Text);
    EXPECT_EQ("Spell Check", boxes.Boxes()[2].Caption);
    // 25 words of 95 letters in 218 characters; both words of the repeat are counted.
    std::string text = Paper;
    LONG scope = static_cast<LONG>(text.size() - std::count(text.begin(), text.end(), '\n'));
    ASSERT_EQ(218, scope);
    EXPECT_EQ("Misspelled Words: 8\r\nTotal Words: 25\r\nSubstitutions: 1\r\nIgnored: 1\r\nNon-Text: 56%\r\n",
              boxes.Boxes()[3].Text);
    EXPECT_EQ(0, doc->Buffer.CurLine) << "the caret is back where the run began";
    EXPECT_EQ(0, doc->Buffer.CurCol);

    // One undo step takes every change back.
    if (doc->Buffer.Undo() == 1)
        doc->Buffer.Undo();
    EXPECT_EQ(Paper, DocumentText(doc->Buffer));

    // Added and deleted words go to the user's copies; the shipped list stays as it was.
    EXPECT_GE(LookupWordInDictionaries("Zork", "paper.tex"), 0);
    EXPECT_TRUE(WriteModifiedDictionaries());
    EXPECT_EQ("Zork\n", ScratchFolder::Read(spelling->UserFile("personal.dic")));
    std::string userCopy = ScratchFolder::Read(spelling->UserFile("american.dic"));
    EXPECT_EQ(shippedBefore.size() - 6, userCopy.size()) << "the copy without \"house\"";
    EXPECT_EQ(shippedBefore, ScratchFolder::Read(ShippedSpelling::ShippedDictionary()));
}

TEST_F(SpellCheckTest, SmallScopesASelectedWordAndSubstitutions)
{
    DocumentWindow* doc = Open("Teh cat sat.\n\nqxw xyzzy\n");
    TextBuffer& b = doc->Buffer;
    auto select = [&](LONG a, LONG al, LONG c, LONG cl) {
        b.MoveTo(a, al);
        b.AnchorCol = a;
        b.AnchorLine = al;
        b.MoveTo(c, cl);
        b.SelectionMode = 1;
    };
    {
        BoxAnswers boxes;
        boxes.Answer(IDOK);
        select(0, 1, 0, 2);  // the empty line only
        SendMessage(doc->Handle, WM_COMMAND, CM_SPELL_CHECK, 0);
        ASSERT_EQ(1u, boxes.Boxes().size());
        EXPECT_EQ("The Scope contains no text.", boxes.Boxes()[0].Text);
    }
    {
        BoxAnswers boxes;  // a scope of one known word ("sat."): no statistics
        select(8, 0, 12, 0);
        SendMessage(doc->Handle, WM_COMMAND, CM_SPELL_CHECK, 0);
        EXPECT_TRUE(boxes.Boxes().empty());
    }
    // A selected word (blanks around it allowed) goes to the dialog without statistics, and
    // the replacement takes its capitals.
    select(0, 0, 4, 0);
    RunDialogSteps({Offered([](HWND) {
        Type("the");
        InjectKey('R', kAlt);
    })});
    SendMessage(doc->Handle, WM_COMMAND, CM_SPELL_CHECK, 0);
    EXPECT_EQ((std::vector<std::string>{"Teh"}), offered);
    EXPECT_EQ("The cat sat.", std::string(b.GetLineText(0)));

    // A misspelling without a replacement entry is offered as any unknown word; an empty
    // replacement is the user's and removes it.
    SpellingConfig& c = spelling->Config();
    c.SubstitutionMisspellings = WordList::Init();
    c.SubstitutionReplacements = WordList::Init();
    c.SubstitutionMisspellings->AddSorted("qxw");
    c.SubstitutionMisspellings->AddSorted("xyzzy");
    c.SubstitutionReplacements->InsertGap(0, 1);  // "qxw" has an (empty) entry, "xyzzy" none
    offered.clear();
    BoxAnswers boxes;
    boxes.Answer(IDOK);
    b.SelectionMode = 0;
    b.MoveTo(0, 2);
    RunDialogSteps({Offered([](HWND) { InjectKey(VK_RETURN); })});
    SendMessage(doc->Handle, WM_COMMAND, CM_SPELL_CHECK, 0);
    EXPECT_EQ((std::vector<std::string>{"xyzzy"}), offered);
    EXPECT_EQ(" xyzzy", std::string(b.GetLineText(2)));
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_THAT(boxes.Boxes()[0].Text, testing::StartsWith("Misspelled Words: 2\r\nTotal Words: 2\r\nSubstitutions: 1\r\n"));
}

TEST_F(SpellCheckTest, AnEnvironmentLeftOpenStopsTheRunAtItsStart)
{
    DocumentWindow* doc = Open("Good text.\nSee $x + y\nand more.\n");
    BoxAnswers boxes;
    boxes.Answer(IDOK);
    doc->Buffer.MoveTo(0, 0);
    SendMessage(doc->Handle, WM_COMMAND, CM_SPELL_CHECK, 0);
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ("End of scope detected while skipping the environment: \"$ ... $\".", boxes.Boxes()[0].Text);
    EXPECT_EQ(1, doc->Buffer.CurLine);
    EXPECT_EQ(4, doc->Buffer.CurCol);
}

TEST(SpellCheckWordsTest, ReplacementsFollowTheCapitalsOfTheOldWord)
{
    struct Case {
        const char *from, *to, *result;
    } cases[] = {
        {"Teh", "the", "The"}, {"TEH", "the", "THE"},     {"teh", "the", "the"},   {"TEH", "The", "THE"},
        {"tEH", "the", "THE"}, {"TeH", "the", "The"},     {"tEh", "the", "the"},   {"Teh", "tHe", "tHe"},
        {"Teh", "", ""},       {"McDonalds", "mcdonald's", "Mcdonald's"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, FollowCapitals(c.from, c.to)) << c.from << " -> " << c.to;
}

TEST(SpellCheckWordsTest, TheReportsShareOfNonTextHoldsForHugeScopes)
{
    SpellCheckCounts c;
    c.Words = 5000000;
    c.WordCharacters = 30000000;
    c.ScopeCharacters = 40000000;  // x 100 passes 32 bits
    c.Misspelled = 7;
    EXPECT_EQ("Misspelled Words: 7\r\nTotal Words: 5000000\r\nSubstitutions: 0\r\nIgnored: 0\r\nNon-Text: 25%\r\n",
              SpellCheckReport(c));
    c.WordCharacters = 39999999;
    EXPECT_THAT(SpellCheckReport(c), testing::HasSubstr("Non-Text: 0%"));
}

}  // namespace
