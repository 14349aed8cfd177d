// Spell-as-you-type: the unknown words of a painted line in the error style, read from the
// window's backing image, and the dictionary that painting needed loaded after the paint.
#include "core/highlight/DefaultHighlighting.h"
#include "core/services/PrivateMessages.h"
#include "editor/SpellCheck.h"
#include "tests/dialogs/spelling/SpellingFixture.h"
#include "tests/editor/DocumentTestSupport.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/Screenshot.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr COLORREF Red = RGB(255, 0, 0);

// Runs the shipped spelling rules with highlighting turned on, since the marks are read from the
// styles that ScanStyles fills in. The spelling object is made after the base fixture is set up
// and released before that is torn down.
class SpellAsYouTypeTest : public DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        spelling = std::make_unique<ShippedSpelling>(ShippedSpelling::Records::InForce);
        Settings.Preferences->Highlighting = 1;
        FillDefaultHighlighting(*Settings.HighlightingSet);
    }
    void TearDown() override
    {
        spelling.reset();
        DocumentFixture::TearDown();
    }
    // The columns of the line that have the error style.
    std::string Marks(DocumentWindow& doc, LPCSTR text)
    {
        LONG n = static_cast<LONG>(std::strlen(text));
        std::vector<HighlightStyle> styles(static_cast<std::size_t>(n));
        doc.ScanStyles(text, 0, n, styles.data());
        std::string marks;
        for (HighlightStyle s : styles)
            marks += s == spelling->Config().ErrorStyle ? '^' : ' ';
        // Trailing blanks are dropped so that an expected string can end at its last mark, and a
        // line without marks gives the empty string.
        while (!marks.empty() && marks.back() == ' ')
            marks.pop_back();
        return marks;
    }
    std::unique_ptr<ShippedSpelling> spelling;
};

// Counted from 0, "Tihs" stands at column 18, "smal" at 28 and "exampel" at 33. "knuthh" and
// "betta" are misspelled too, but they stand in a \cite argument and in math, where nothing is
// marked even while no dictionary is loaded.
const char Line[] = "\\section{Results} Tihs is a smal exampel, see \\cite{knuthh} and $x + betta$.";

TEST_F(SpellAsYouTypeTest, UnknownWordsOfAPaintedLineAreMarkedOnceTheirDictionaryIsLoaded)
{
    DocumentWindow* doc = OpenDocument("paper.tex", std::string(Line) + "\nThe end.\n", 80, 4);
    ASSERT_TRUE(doc->Buffer.SpellAsYouType) << "on for the shipped auto-check types";
    // Moves the caret off the line under test, as a word at the caret would be left unmarked.
    doc->Buffer.MoveTo(0, 1);
    RunUntilIdle();
    ASSERT_NE(nullptr, spelling->Config().Dictionaries[0]->Words) << "loaded after the first paint";

    // Painting needs the dictionaries again: it marks every word, loads nothing and queues
    // the load.
    for (auto& entry : spelling->Config().Dictionaries)
        entry->Words.reset();
    // No load is pending from here on, so the message found below must come from the scan in
    // Marks.
    doc->Buffer.DictionaryLoadQueued = false;
    EXPECT_EQ("         ^^^^^^^  ^^^^ ^^   ^^^^ ^^^^^^^  ^^^               ^^^", Marks(*doc, Line));
    EXPECT_EQ(nullptr, spelling->Config().Dictionaries[0]->Words);
    MSG queued{};
    // PM_NOREMOVE leaves the message in the queue; the next RunUntilIdle has to dispatch it for
    // the words to be loaded.
    EXPECT_TRUE(PeekMessage(&queued, doc->Handle, UM_LOAD_DICTIONARIES, UM_LOAD_DICTIONARIES, PM_NOREMOVE));
    RunUntilIdle();
    ASSERT_NE(nullptr, spelling->Config().Dictionaries[0]->Words);
    EXPECT_FALSE(doc->Buffer.DictionaryLoadQueued);

    // The repaint after the load shows exactly the unknown words in red.
    std::string expected = "                  ^^^^      ^^^^ ^^^^^^^";
    EXPECT_EQ(expected, Marks(*doc, Line));
    const LONG length = static_cast<LONG>(std::strlen(Line));
    for (LONG col = 0; col < length; ++col) {
        // The expected string ends at column 40, so the size test must come before the index;
        // later columns count as unmarked.
        bool marked = col < static_cast<LONG>(expected.size()) && expected[static_cast<std::size_t>(col)] == '^';
        int red = CountColour(ReadCells(*doc, col, 0, 1), Red);
        if (marked)
            EXPECT_GT(red, 0) << "column " << col << " '" << Line[col] << "'";
        else
            EXPECT_EQ(0, red) << "column " << col << " '" << Line[col] << "'";
    }
    EXPECT_FALSE(SaveScreenshot(doc->Handle, "document-misspelled-words", true).empty());
}

TEST_F(SpellAsYouTypeTest, WhatIsNotMarked)
{
    DocumentWindow* doc = OpenDocument("paper.tex", "Teh wordd\n", 40, 3);
    RunUntilIdle();
    TextBuffer& b = doc->Buffer;
    b.MoveTo(9, 0);  // at the end of "wordd", being typed
    // The text is the same as in the next check. Only the pointer differs: passing LineBuffer
    // itself is what makes this the caret's line, so a copy of the text would not do here.
    EXPECT_EQ("^^^", Marks(*doc, b.LineBuffer)) << "the word at the caret is not marked yet";
    EXPECT_EQ("^^^ ^^^^^", Marks(*doc, "Teh wordd")) << "another line's words are";
    spelling->Config().IgnoreUncompletedWord = 0;
    EXPECT_EQ("^^^ ^^^^^", Marks(*doc, b.LineBuffer));

    spelling->Config().IgnoredWords = WordList::Init();
    spelling->Config().IgnoredWords->AddSorted("wordd");
    // Passed as a literal, so the word is unmarked because of the ignored list and not because of
    // the caret.
    EXPECT_EQ("^^^", Marks(*doc, "Teh wordd")) << "an ignored word";
    EXPECT_EQ("", Marks(*doc, "x9 a_b Q")) << "short and joined words";
    b.SpellAsYouType = false;
    EXPECT_EQ("", Marks(*doc, "Teh wordd"));

    DocumentWindow* notes = OpenDocument("notes.log", "Teh\n", 40, 3);
    EXPECT_FALSE(notes->Buffer.SpellAsYouType) << "a type that is not auto-checked";
}

}  // namespace
