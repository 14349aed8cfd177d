/*
 * Drives the conversion tables dialog through its modal loop and checks the record it leaves
 * behind. A test prepares the live record, queues steps that press controls and type, runs the
 * dialog and then reads the record again. The dialog edits a copy: OK and Apply replace the
 * record, while Cancel leaves the same object in place. The text form of the string pairs is also
 * tested alone, without a window. Values seen inside the dialog are captured by the steps and
 * checked after it has closed.
 */
#include "dialogs/conversion/ConversionTablesDialog.h"

#include "core/settings/SettingsRecords.h"
#include "core/startup/DataFile.h"
#include "tests/dialogs/DialogsTestSupport.h"
#include "tests/support/DialogInput.h"

#include <gmock/gmock.h>

namespace {
using namespace dialog_input;

// These ids must agree with the dialog's template, as the steps reach the controls through them.
constexpr int CustomRadio = 111, ReadRadio = 112, WriteRadio = 113, ScreenRadio = 115;
constexpr int CharMapBox = 120, CharStringBox = 121, StringPairBox = 122;
constexpr int MapSource = 123, MapTarget = 124, StringSource = 125, StringEdit = 126, PairsEdit = 127;
constexpr int EraseStrings = 129, ApplyButton = 130, LfRadio = 137;

class ConversionTablesDialogTest : public DialogsTest {
protected:
    // Returns the owning pointer by reference, because the dialog replaces the record through it.
    // After a confirmed run, references and pointers into the former record are dead, so tests
    // call Record() again.
    std::unique_ptr<ConversionTableSet>& Record() { return Settings.ConversionTableSet; }
};

// A mapping made in one table is kept while another table is shown; OK hands over a new
// record (the old one is gone) whose tables are indexed.
TEST_F(ConversionTablesDialogTest, AMappingIsKeptAcrossTablesAndOkHandsOverANewRecord)
{
    std::string targetShownAgain;
    bool targetEnabledBeforeChoice = true;
    RunStepsInModalLoop({
        [] { Press(ReadRadio); },
        [&] {
            // Read before a source character is chosen: until then there is nothing to map, and
            // the target box is disabled.
            targetEnabledBeforeChoice = Enabled(MapTarget);
            Press(CharMapBox);
        },
        [] {
            SetFocus(Control(MapSource));
            InjectText("aaa");  // past "A+Ctr  1" and "A   65" to "a   97"
        },
        [] {
            SetFocus(Control(MapTarget));  // it shows "a   97", the map's target so far
            // One row down from "a   97" is "b   98", so 'a' now maps to 'b'.
            InjectKey(VK_DOWN);
        },
        [] { Press(WriteRadio); },
        [] { Press(ReadRadio); },
        [] {
            SetFocus(Control(MapSource));
            // Chooses 'a' again after the detour through the write table, so the target box has to
            // show the stored mapping.
            InjectText("aaa");
        },
        [&] {
            targetShownAgain = Text(MapTarget);
            Press(LfRadio);
        },
        [] { PressOk(); },
    });
    ASSERT_TRUE(RunConversionTablesDialog(0, Record()));
    EXPECT_FALSE(targetEnabledBeforeChoice);
    EXPECT_EQ(targetShownAgain, "b   98");
    ASSERT_NE(Record().get(), nullptr);
    // Fetched after the run, since OK has put a new record in place.
    const ConversionTable& read = Record()->Tables[ReadTable];
    EXPECT_EQ(read.CharMap['a'], 'b');
    // An unmapped character maps to itself.
    EXPECT_EQ(read.CharMap['b'], 'b');
    EXPECT_EQ(read.CharMapOn, 1);
    EXPECT_EQ(read.Active, 1);
    // The write table was shown but not edited, so it stays inactive.
    EXPECT_EQ(Record()->Tables[WriteTable].Active, 0);
    EXPECT_EQ(Record()->ChosenTable, ReadTable);
    EXPECT_EQ(Record()->DefaultLineEnd, LineEndLf);
    EXPECT_EQ(Record()->DocumentOpen, 0);
}

// The pairs' box: a "from" line and its "to" line, pairs apart by empty lines; the Screen
// table has no string translations, so their controls are disabled there.
TEST_F(ConversionTablesDialogTest, PairsAreReadFromTheBoxAndTheScreenTableHasNone)
{
    // Valid until OK replaces the record; the checks below take a new reference.
    ConversionTable& custom = Record()->Tables[CustomTable];
    custom.Pairs = {{"ss", "\\ss{}"}};
    std::string shown;
    std::vector<bool> onScreen, onCustom;
    RunStepsInModalLoop({
        [&] {
            shown = Text(PairsEdit);
            Press(ScreenRadio);
        },
        [&] {
            // The last id, the character map's box, is the control that stays enabled for the
            // Screen table.
            for (int id : {CharStringBox, StringPairBox, StringSource, PairsEdit, CharMapBox})
                onScreen.push_back(Enabled(id));
            Press(CustomRadio);
        },
        [&] {
            for (int id : {CharStringBox, StringPairBox, StringSource, PairsEdit})
                onCustom.push_back(Enabled(id));
            Press(StringPairBox);
        },
        [] { TypeInto(PairsEdit, "p\nq\n\n\nr\n"); },
        [] { PressOk(); },
    });
    ASSERT_TRUE(RunConversionTablesDialog(0, Record()));
    // Each pair is written as source, target and an empty line, with CR LF ends as a multi-line
    // edit control needs.
    EXPECT_EQ(shown, "ss\r\n\\ss{}\r\n\r\n");
    EXPECT_THAT(onScreen, ::testing::ElementsAre(false, false, false, false, true));
    EXPECT_THAT(onCustom, ::testing::ElementsAre(true, true, true, true));
    const ConversionTable& t = Record()->Tables[CustomTable];
    // From "p\nq\n\n\nr\n": the extra empty line between the pairs adds no pair, and "r", with no
    // line after it, gets an empty target.
    ASSERT_EQ(t.Pairs.size(), 2u);
    EXPECT_EQ(t.Pairs[0].Source, "p");
    EXPECT_EQ(t.Pairs[0].Target, "q");
    EXPECT_EQ(t.Pairs[1].Source, "r");
    EXPECT_EQ(t.Pairs[1].Target, "");
    // The index is keyed by the first character of the source, so "p" is found under 'p'.
    EXPECT_EQ(t.PairIndex['p'].size(), 1u);
}

// More pairs than the box's nominal 6666 characters: all are shown, and a pair typed at the
// end keeps every one of them.
TEST_F(ConversionTablesDialogTest, ThePairsBoxHoldsEveryPairHoweverLongItsText)
{
    ConversionTable& custom = Record()->Tables[CustomTable];
    // A pair with a d-digit number takes 12 + 2d characters with its line ends: 10 x 14 + 90 x 16
    // + 300 x 18 = 6980, which is over 6666.
    for (int i = 0; i < 400; ++i)
        custom.Pairs.push_back({"from" + std::to_string(i), "to" + std::to_string(i)});
    // Measured before the run, while the reference to the record still holds.
    const std::size_t whole = FormatConversionPairs(custom.Pairs).size();
    std::size_t shown = 0;
    RunStepsInModalLoop({
        [&] {
            shown = Text(PairsEdit).size();
            SetFocus(Control(PairsEdit));
            // Ctrl+End goes behind the empty line that closes the last pair, so "new" starts a
            // pair of its own instead of extending "to399".
            InjectKey(VK_END, kCtrl);
            InjectText("new");
            InjectKey(VK_RETURN);
            InjectText("pair");
        },
        [] { PressOk(); },
    });
    ASSERT_TRUE(RunConversionTablesDialog(0, Record()));
    EXPECT_GT(whole, 6666u);
    EXPECT_EQ(shown, whole);
    const std::vector<ConversionPair>& pairs = Record()->Tables[CustomTable].Pairs;
    // Fatal, as the last two pairs are indexed below; 400 old ones and the typed one make 401.
    ASSERT_EQ(pairs.size(), 401u);
    EXPECT_EQ(pairs[399].Target, "to399");
    EXPECT_EQ(pairs[400].Source, "new");
    EXPECT_EQ(pairs[400].Target, "pair");
}

// Needs no fixture: both functions work on plain text. The cases cover LF and CR LF ends, leading
// and repeated empty lines, a source without a target and empty text.
TEST(ConversionPairsText, ParsingAndFormatting)
{
    struct Case {
        const char* Text;
        std::vector<std::pair<std::string, std::string>> Pairs;
    };
    const Case cases[] = {
        {"p\r\nq\r\n\r\n\r\nr\r\n\r\n", {{"p", "q"}, {"r", ""}}},
        {"\r\n\r\nfrom\r\nto", {{"from", "to"}}},
        {"a\nb\n\nc\nd\n", {{"a", "b"}, {"c", "d"}}},
        {"last", {{"last", ""}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        std::vector<std::pair<std::string, std::string>> got;
        // Turned into std::pair, which compares with == and can be printed by the test framework.
        for (const ConversionPair& p : ParseConversionPairs(c.Text))
            got.emplace_back(p.Source, p.Target);
        EXPECT_EQ(got, c.Pairs);
    }
    std::vector<ConversionPair> pairs = {{"\"a", "\\\"a"}, {"x", ""}};
    // The empty target of "x" is an empty line of its own, followed by the one that ends the pair;
    // hence three line ends in a row.
    EXPECT_EQ(FormatConversionPairs(pairs), "\"a\r\n\\\"a\r\n\r\nx\r\n\r\n\r\n");
    std::vector<ConversionPair> back = ParseConversionPairs(FormatConversionPairs(pairs));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].Source, "x");
    EXPECT_EQ(back[1].Target, "");
    std::string longLine(300, 'z');
    // A line is cut to 255 characters, and the rest does not spill over into another field.
    EXPECT_EQ(ParseConversionPairs(longLine + "\r\n" + longLine)[0].Target.size(), 255u);
}

// "Erase Strings" works on the copy: Cancel leaves the live record and its strings as they
// were. A character's string is edited through its source character.
TEST_F(ConversionTablesDialogTest, EraseStringsThenCancelLeavesTheLiveRecord)
{
    ConversionTable& custom = Record()->Tables[CustomTable];
    custom.CharStrings['x'] = "ks";
    custom.CharStrings['~'] = "\\~{}";
    // The address is kept to show that Cancel leaves the very same object, not an equal copy.
    const ConversionTableSet* live = Record().get();
    std::string shownString;
    RunStepsInModalLoop({
        [] {
            SetFocus(Control(StringSource));
            InjectText("xxx");  // past "X+Ctr  24" and "X   88" to "x   120"
        },
        [&] {
            // The string is read before erasing, in a step after the one that chose 'x'.
            shownString = Text(StringEdit);
            Press(EraseStrings);
        },
        [] { InjectKey(VK_ESCAPE); },
    });
    EXPECT_FALSE(RunConversionTablesDialog(0, Record()));
    EXPECT_EQ(shownString, "ks");
    EXPECT_EQ(Record().get(), live);
    EXPECT_EQ(Record()->Tables[CustomTable].CharStrings['x'], "ks");

    // The second run is confirmed. It shows both ways an edit is stored: the string of '~' when
    // another character is chosen, that of 'x' by OK itself.
    RunStepsInModalLoop({
        [] {
            SetFocus(Control(StringSource));
            InjectText("~");
        },
        [] { TypeInto(StringEdit, "\\textasciitilde{}"); },
        [] {
            SetFocus(Control(StringSource));
            InjectText("xxx");  // choosing another character stores the edited string
        },
        [] { TypeInto(StringEdit, ""); },
        [] { PressOk(); },
    });
    ASSERT_TRUE(RunConversionTablesDialog(0, Record()));
    EXPECT_EQ(Record()->Tables[CustomTable].CharStrings['~'], "\\textasciitilde{}");
    EXPECT_EQ(Record()->Tables[CustomTable].CharStrings['x'], "") << "an empty text leaves no string";
}

// "Apply" is enabled only when the frame said a document is open; it confirms like OK and
// sets the flag in the record it hands over.
TEST_F(ConversionTablesDialogTest, ApplyNeedsAnOpenDocumentAndReturnsTheFlag)
{
    // Starts as true, so the false expected after the run must come from the step.
    bool enabled = true;
    Record()->DocumentOpen = 0;
    RunStepsInModalLoop({[&] {
        enabled = Enabled(ApplyButton);
        InjectKey(VK_ESCAPE);
    }});
    EXPECT_FALSE(RunConversionTablesDialog(0, Record()));
    EXPECT_FALSE(enabled);

    // The flag goes in with the record and enables the button, and it comes back out set because
    // Apply closed the dialog.
    Record()->DocumentOpen = 1;
    RunStepsInModalLoop({[&] {
        enabled = Enabled(ApplyButton);
        Press(ApplyButton);
    }});
    ASSERT_TRUE(RunConversionTablesDialog(0, Record()));
    EXPECT_TRUE(enabled);
    EXPECT_EQ(Record()->DocumentOpen, 1);

    // The flag is still 1 from the Apply run, so the 0 checked below was written by OK.
    RunStepsInModalLoop({[] { PressOk(); }});
    ASSERT_TRUE(RunConversionTablesDialog(0, Record()));
    EXPECT_EQ(Record()->DocumentOpen, 0) << "OK is no Apply";
}

TEST_F(ConversionTablesDialogTest, HelpShowsTopic23)
{
    Settings.DataFileTables = std::make_unique<DataFileTables>();
    // The help text is found by topic number, so a keyword under 23 shows which topic the dialog
    // asked for.
    Settings.DataFileTables->HelpKeywords[23] = "conversion-topic";
    RunStepsInModalLoop({[] { InjectKey('H', kAlt); }, [] { InjectKey(VK_ESCAPE); }});
    EXPECT_FALSE(RunConversionTablesDialog(0, Record()));
    // One box from Alt+H; the Escape that follows closes the dialog.
    ASSERT_EQ(StandardBoxes.size(), 1u);
    EXPECT_THAT(StandardBoxes[0], ::testing::HasSubstr("\"conversion-topic\""));
}
}  // namespace
