#include "dialogs/tex/TexSetupDialogs.h"

#include "core/settings/SettingsRecords.h"
#include "core/startup/DataFile.h"
#include "tests/dialogs/DialogsTestSupport.h"
#include "tests/support/DialogInput.h"
#include "tests/support/BoxAnswers.h"
#include "winapi/user/WindowStyles.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {
using namespace dialog_input;
using ::testing::ElementsAre;

constexpr int DelayEdit = 115, DelimiterList = 138, LeftEdit = 125, RightEdit = 126, FilesEdit = 130, LimitEdit = 127;
constexpr int EnabledBox = 131, UpdateButton = 110, InsertButton = 111, DeleteButton = 112, CopyButton = 113,
              PasteButton = 114;

class TexSetupDialogsTest : public DialogsTest {
protected:
    DelimiterTable& Table() { return *Settings.DelimiterTable; }

    // (  ), $ $ toggled, \begin \end and \[ \] as the dialog would store them.
    void FillTable()
    {
        DelimiterTable& t = Table();
        FreeDelimiterTable(t);
        t.SlowModeDelay = 250;
        t.Options = ApplyLineLimits | StrictLeftRightMatching;
        StoreDelimiterEntry(t, "(", ")", "*.tex", 3, DelimiterEnabled | DelimiterPlain);
        StoreDelimiterEntry(t, "$", "$", "", 0, DelimiterEnabled | DelimiterPlain | DelimiterIgnoreInMath);
        StoreDelimiterEntry(t, "\\begin", "\\end", ".*", 0, DelimiterEnabled | DelimiterControl);
        StoreDelimiterEntry(t, "\\[", "\\]", "*.tex;*.sty", 40, DelimiterEnabled | DelimiterControl);
        IndexDelimiterTable(t);
    }

    static std::vector<std::string> Rows(int id)
    {
        std::vector<std::string> rows;
        HWND list = Control(id);
        int n = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char row[300] = {};
            SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(row));
            rows.push_back(row);
        }
        return rows;
    }

    static std::vector<std::string> PairTexts(const DelimiterTable& t)
    {
        std::vector<std::string> out;
        for (const DelimiterPair& p : t.Pairs)
            out.push_back(p.Left + " " + p.Right + " " + p.FileFilter + " " + std::to_string(p.LineLimit));
        return out;
    }

    BoxAnswers boxes;
};

// The list shows the single characters in character order, then the string pairs; OK with
// nothing changed gives the same table back, slots, mirrors and index included.
TEST_F(TexSetupDialogsTest, DelimitersSetupShowsTheTableAndOkRebuildsItUnchanged)
{
    FillTable();
    std::vector<std::string> rows;
    std::string delay, files;
    bool fieldsEnabledAtFirst = true;
    RunStepsInModalLoop({
        [&] {
            rows = Rows(DelimiterList);
            delay = Text(DelayEdit);
            fieldsEnabledAtFirst = Enabled(LeftEdit) || Enabled(UpdateButton);
            ChooseRow(DelimiterList, 1);
        },
        [&] {
            files = Text(FilesEdit);
            InjectKey(VK_RETURN);
        },
    });
    ASSERT_TRUE(RunDelimitersSetupDialog(0, Table()));
    EXPECT_THAT(rows, ElementsAre("$ $", "( )", "\\begin \\end", "\\[ \\]"));
    EXPECT_EQ(delay, "250");
    EXPECT_FALSE(fieldsEnabledAtFirst) << "nothing is current when the dialog opens";
    EXPECT_EQ(files, "*.tex");
    EXPECT_TRUE(boxes.Boxes().empty());

    const DelimiterTable& t = Table();
    EXPECT_EQ(t.SlowModeDelay, 250);
    EXPECT_EQ(t.Options, DWORD{ApplyLineLimits | StrictLeftRightMatching});
    EXPECT_EQ(t.Entries['('].Flags, DelimiterEnabled | DelimiterPlain | DelimiterLeft);
    EXPECT_EQ(t.Entries[')'].Flags, DelimiterEnabled | DelimiterPlain | DelimiterRight);
    EXPECT_EQ(t.Entries[')'].Partner, '(');
    EXPECT_EQ(t.Entries['('].LineLimit, 3);
    EXPECT_EQ(t.Entries['$'].Flags, DelimiterEnabled | DelimiterPlain | DelimiterIgnoreInMath | DelimiterToggled);
    EXPECT_EQ(t.Entries['$'].FileFilter, "") << "an entry only looked at keeps its empty filter";
    EXPECT_THAT(PairTexts(t), ElementsAre("\\begin \\end .* 0", "\\[ \\] *.tex;*.sty 40"));
    EXPECT_EQ(t.Index['\\'].size(), 4u);
}

// The Files edit shows each entry's own filter (empty for one that has none), and leaving an
// entry with an empty filter sets ".*" after saying so; a pair's row follows its new strings.
TEST_F(TexSetupDialogsTest, EachEntryShowsItsOwnFilterAndAnEmptyOneBecomesAnyType)
{
    FillTable();
    std::vector<std::string> shown;
    std::vector<std::string> rows;
    boxes.Answer(IDOK);
    RunStepsInModalLoop({
        [&] { ChooseRow(DelimiterList, 1); },  // ( ) with *.tex
        [&] {
            shown.push_back(Text(FilesEdit));
            ChooseRow(DelimiterList, 0);  // $ $ without a filter
        },
        [&] {
            shown.push_back(Text(FilesEdit));
            TypeInto(LeftEdit, "\\(");
            TypeInto(RightEdit, "\\)");
            ChooseRow(DelimiterList, 3);  // leaving it stores it
        },
        [&] {
            shown.push_back(Text(FilesEdit));
            rows = Rows(DelimiterList);
            InjectKey(VK_RETURN);
        },
    });
    ASSERT_TRUE(RunDelimitersSetupDialog(0, Table()));
    EXPECT_THAT(shown, ElementsAre("*.tex", "", "*.tex;*.sty"));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Text, "File-Type Filter set to \".*\"!");
    EXPECT_EQ(boxes.Boxes()[0].Caption, "Tarnel ");
    EXPECT_EQ(boxes.Boxes()[0].Style, UINT{MB_OK | MB_ICONEXCLAMATION});
    EXPECT_EQ(rows[0], "\\( \\)");
    EXPECT_EQ(Table().Entries['$'].Flags, 0) << "the toggled entry became a string pair";
    EXPECT_THAT(PairTexts(Table()), ElementsAre("\\( \\) .* 0", "\\begin \\end .* 0", "\\[ \\] *.tex;*.sty 40"));
}

// Two single-character pairs that share a character would overwrite each other's slot: the
// second is refused with a message and the dialog keeps it current; the table is unchanged.
TEST_F(TexSetupDialogsTest, ASingleCharacterPairSharingACharacterIsRefused)
{
    FillTable();
    struct Case {
        const char* Left;
        const char* Right;
        const char* Message;
    };
    const Case cases[] = {
        {"(", "]", "The Character \"(\" Belongs to the Pair \"( )\" already!  A Character can be Part of One Single-Character Pair only."},
        {"[", ")", "The Character \")\" Belongs to the Pair \"( )\" already!  A Character can be Part of One Single-Character Pair only."},
        {"$", "$", "The Character \"$\" Belongs to the Pair \"$ $\" already!  A Character can be Part of One Single-Character Pair only."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Left) + c.Right);
        BoxAnswers caught;
        caught.Answer(IDOK);
        int stillCurrent = -1;
        RunStepsInModalLoop({
            [&] { ChooseRow(DelimiterList, 3); },
            [&] { Press(InsertButton); },
            [&] {
                TypeInto(LeftEdit, c.Left);
                TypeInto(RightEdit, c.Right);
                TypeInto(FilesEdit, "*.tex");
                TypeInto(LimitEdit, "0");
                InjectKey(VK_RETURN);  // OK stores the new entry first
            },
            [&] {
                stillCurrent = static_cast<int>(SendMessage(Control(DelimiterList), LB_GETCURSEL, 0, 0));
                InjectKey(VK_ESCAPE);
            },
        });
        EXPECT_FALSE(RunDelimitersSetupDialog(0, Table()));
        ASSERT_EQ(caught.Boxes().size(), 1u);
        EXPECT_EQ(caught.Boxes()[0].Text, c.Message);
        EXPECT_EQ(stillCurrent, 4);
        EXPECT_EQ(Table().Entries['('].Partner, ')');
        EXPECT_EQ(Table().Entries[']'].Flags, 0);
    }
}

// A table read from a file may already hold two pairs on one character (here ")" opens
// ") ]" and closes "( )"): OK refuses to rebuild it until one of them is changed.
TEST_F(TexSetupDialogsTest, OkRefusesATableWhosePairsShareACharacter)
{
    FillTable();
    Table().Entries[')'] = DelimiterCharEntry{".*", ')', ']', 0, DelimiterEnabled | DelimiterPlain | DelimiterLeft};
    std::vector<std::string> rows;
    int selected = -1;
    boxes.Answer(IDOK);
    RunStepsInModalLoop({
        [&] {
            rows = Rows(DelimiterList);
            PressOk();
        },
        [&] {
            selected = static_cast<int>(SendMessage(Control(DelimiterList), LB_GETCURSEL, 0, 0));
            InjectKey(VK_ESCAPE);
        },
    });
    EXPECT_FALSE(RunDelimitersSetupDialog(0, Table()));
    EXPECT_THAT(rows, ElementsAre("$ $", "( )", ") ]", "\\begin \\end", "\\[ \\]"));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Text,
              "The Character \")\" Belongs to the Pair \") ]\" already!  A Character can be Part of One Single-Character Pair only.");
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(Table().Entries[')'].Partner, ']') << "Cancel leaves the table";
}

// More string pairs than the list has rows: those past the list are kept after OK, in their
// order, behind the listed ones.
TEST_F(TexSetupDialogsTest, PairsPastTheListAreKeptByOk)
{
    FillTable();
    for (int i = 0; i < 300; ++i)
        StoreDelimiterEntry(Table(), "\\b" + std::to_string(i), "\\e" + std::to_string(i), ".*", i, DelimiterEnabled | DelimiterControl);
    IndexDelimiterTable(Table());
    std::size_t rows = 0;
    RunStepsInModalLoop({[&] {
        rows = Rows(DelimiterList).size();
        ChooseRow(DelimiterList, 0);
    },
                         [] { Press(DeleteButton); }, [] { PressOk(); }});
    ASSERT_TRUE(RunDelimitersSetupDialog(0, Table()));
    EXPECT_EQ(rows, MaxListedDelimiters);
    std::vector<std::string> pairs = PairTexts(Table());
    ASSERT_EQ(pairs.size(), 302u);
    EXPECT_EQ(pairs[2], "\\b0 \\e0 .* 0");
    EXPECT_EQ(pairs[301], "\\b299 \\e299 .* 299");
    EXPECT_EQ(Table().Entries['$'].Flags, 0) << "the deleted entry is gone";
}

// The entry's checks: the line limit in 0..999999999 and both strings given; refusals keep
// the dialog open; Cancel after Delete leaves the table as it was.
TEST_F(TexSetupDialogsTest, TheEntryChecksRefuseAndCancelLeavesTheTable)
{
    FillTable();
    boxes.Answer(IDOK).Answer(IDOK).Answer(IDOK);
    std::vector<int> focus;
    RunStepsInModalLoop({
        [&] { ChooseRow(DelimiterList, 1); },
        [&] { TypeInto(LimitEdit, "-1"); },
        [&] { Press(UpdateButton); },
        [&] {
            focus.push_back(FocusedControlId());
            TypeInto(LimitEdit, "0");
            TypeInto(RightEdit, "");
            Press(UpdateButton);
        },
        [&] {
            focus.push_back(FocusedControlId());
            TypeInto(RightEdit, ")");
            TypeInto(DelayEdit, "-1");
            InjectKey(VK_RETURN);
        },
        [&] { Press(DeleteButton); },
        [&] { InjectKey(VK_ESCAPE); },
    });
    EXPECT_FALSE(RunDelimitersSetupDialog(0, Table()));
    std::vector<std::string> texts;
    for (const RecordedBox& b : boxes.Boxes())
        texts.push_back(b.Text);
    EXPECT_THAT(texts, ElementsAre("Enter Line Limit in the Specified Range  (0..999999999)!", "Enter Left and Right Delimiters!",
                                   "Enter Slow Mode Delay in the Specified Range  (0..9999  sec/1000)  or Cancel the Dialog!"));
    EXPECT_THAT(focus, ElementsAre(LimitEdit, RightEdit));
    EXPECT_EQ(Table().Entries['('].LineLimit, 3);
    EXPECT_EQ(Table().SlowModeDelay, 250);
    EXPECT_EQ(Table().Pairs.size(), 2u);
}

// Copy and Paste put a copy after the current entry; a pasted string pair may stay as it is.
TEST_F(TexSetupDialogsTest, CopyAndPasteInsertACopyAfterTheCurrentEntry)
{
    FillTable();
    bool pasteBefore = true, pasteAfter = false;
    RunStepsInModalLoop({
        [&] { ChooseRow(DelimiterList, 2); },
        [&] {
            pasteBefore = Enabled(PasteButton);
            Press(CopyButton);
        },
        [&] {
            pasteAfter = Enabled(PasteButton);
            Press(PasteButton);
        },
        [&] {
            TypeInto(FilesEdit, "*.ltx");
            InjectKey(VK_RETURN);
        },
    });
    ASSERT_TRUE(RunDelimitersSetupDialog(0, Table()));
    EXPECT_FALSE(pasteBefore);
    EXPECT_TRUE(pasteAfter);
    EXPECT_THAT(PairTexts(Table()), ElementsAre("\\begin \\end .* 0", "\\begin \\end *.ltx 0", "\\[ \\] *.tex;*.sty 40"));
}

// ---- LaTeX Error Messages --------------------------------------------------------------------

constexpr int EscCharEdit = 110, EscDelayEdit = 111, FirstTypeBox = 112, FirstPatternEdit = 116;

class LaTeXErrorsDialogTest : public DialogsTest {
protected:
    LaTeXErrorSettings& Errors() { return *Settings.LaTeXErrorSettings; }
    void Fill()
    {
        LaTeXErrorSettings& s = Errors();
        s.EscChar = '\x1b';
        s.EscDelay = 100;
        s.ErrorPatterns = {{1, "l."}, {2, "Overfull"}, {2, "Underfull"}, {3, "LaTeX Warning: Reference"},
                           {3, "LaTeX Warning: Citation"}, {-4, "! "}};
    }
    static std::vector<std::string> Texts(const std::vector<ErrorPattern>& patterns)
    {
        std::vector<std::string> out;
        for (const ErrorPattern& p : patterns)
            out.push_back(std::to_string(p.Type) + ":" + p.Text);
        return out;
    }
    BoxAnswers boxes;
};

// The boxes show each type's patterns a line each and its check box whether any is enabled;
// an unchecked type keeps its patterns with negative types, an edited box is replaced by its
// non-empty lines, and the patterns stay in type order.
TEST_F(LaTeXErrorsDialogTest, TypesAreSwitchedByTheirBoxesAndAnEditedBoxReplacesItsPatterns)
{
    Fill();
    std::string typeII;
    std::vector<bool> checks;
    RunStepsInModalLoop({
        [&] {
            typeII = Text(FirstPatternEdit + 1);
            for (int t = 0; t < 4; ++t)
                checks.push_back(Checked(FirstTypeBox + t));
            Press(FirstTypeBox + 2);  // Type III off
        },
        [] { Press(FirstTypeBox + 3); },  // Type IV on
        [] { TypeInto(FirstPatternEdit + 3, "! \n\n!  ==> Fatal error"); },
        [] { TypeInto(EscDelayEdit, "0"); },
        [] { PressOk(); },
    });
    ASSERT_TRUE(RunLaTeXErrorsDialog(0, Errors()));
    EXPECT_EQ(typeII, "Overfull\r\nUnderfull");
    EXPECT_THAT(checks, ElementsAre(true, true, true, false));
    EXPECT_THAT(Texts(Errors().ErrorPatterns),
                ElementsAre("1:l.", "2:Overfull", "2:Underfull", "-3:LaTeX Warning: Reference", "-3:LaTeX Warning: Citation",
                            "4:! ", "4:!  ==> Fatal error"));
    EXPECT_EQ(Errors().EscDelay, 0);
    EXPECT_EQ(Errors().EscChar, '\x1b');
}

// A delay outside 0..9999 is refused and nothing is stored.
TEST_F(LaTeXErrorsDialogTest, ADelayOutsideItsRangeIsRefused)
{
    Fill();
    boxes.Answer(IDOK);
    RunStepsInModalLoop({[] { TypeInto(EscDelayEdit, "-5"); },
                         [] { TypeInto(EscCharEdit, "#"); },
                         [] { PressOk(); },
                         [] { InjectKey(VK_ESCAPE); }});
    EXPECT_FALSE(RunLaTeXErrorsDialog(0, Errors()));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Text, "Enter ESC Delay in the Specified Range  (0..9999  sec/1000)  or Cancel the Dialog!");
    EXPECT_EQ(Errors().EscChar, '\x1b');
    EXPECT_EQ(Errors().EscDelay, 100);
}

// Patterns whose joined text is longer than the box's nominal size are all shown, and a
// line typed into that box keeps every one of them.
TEST_F(LaTeXErrorsDialogTest, ABoxHoldsEveryPatternHoweverLongItsText)
{
    Fill();
    for (int i = 0; i < 300; ++i)
        Errors().ErrorPatterns.push_back({3, "Package warning number " + std::to_string(i)});
    std::size_t shownLines = 0;
    RunStepsInModalLoop({[&] {
                             std::string text = Text(FirstPatternEdit + 2);
                             shownLines = 1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
                             HWND edit = Control(FirstPatternEdit + 2);
                             SetFocus(edit);
                             InjectKey(VK_END, kCtrl);
                             InjectKey(VK_RETURN);
                             InjectText("Last one");
                         },
                         [] { PressOk(); }});
    ASSERT_TRUE(RunLaTeXErrorsDialog(0, Errors()));
    EXPECT_EQ(shownLines, 302u);
    std::vector<std::string> texts = Texts(Errors().ErrorPatterns);
    ASSERT_EQ(texts.size(), 6u + 300u + 1u);
    EXPECT_EQ(texts[5], "3:Package warning number 0");
    EXPECT_EQ(texts[304], "3:Package warning number 299");
    EXPECT_EQ(texts[305], "3:Last one");
    EXPECT_EQ(texts[306], "-4:! ");
}

// ---- LaTeX Mode ------------------------------------------------------------------------------

class LaTeXModeDialogTest : public DialogsTest {
protected:
    LaTeXModeSettings& Mode() { return *Settings.LaTeXModeSettings; }
};

// Each box edits its own switch and filter; the paragraph-break set holds exactly the typed
// characters; an edited list keeps its non-empty lines, an unedited one stays as it was.
TEST_F(LaTeXModeDialogTest, SwitchesFiltersAndListsGoToTheirFields)
{
    LaTeXModeSettings& m = Mode();
    m.Options = {};
    m.MathEnvironments = {"equation"};
    m.OpenDirectives = {"\\item"};
    m.BreakCharacters = "%";
    RebuildBreakCharSet(m);
    std::string shownList;
    RunStepsInModalLoop({
        [&] {
            shownList = Text(118);
            Press(113);  // Skip Parameters: switch 3
        },
        [] { Press(112); },  // LaTeX Math Mode: switch 4
        [] { Press(126); },  // Format Comments: switch 12
        [] { TypeInto(122, "{}"); },
        [] { TypeInto(131, "*.tex;*.ltx"); },  // the filter of Skip Parameters
        [] { TypeInto(118, "align\n\ngather"); },
        [] { PressOk(); },
    });
    ASSERT_TRUE(RunLaTeXModeDialog(0, m));
    EXPECT_EQ(shownList, "equation");
    std::vector<int> on;
    for (int i = 0; i < LaTeXModeOptionCount; ++i)
        if (m.Options[static_cast<std::size_t>(i)])
            on.push_back(i);
    EXPECT_THAT(on, ElementsAre(SkipParametersOption, LaTeXMathOption, FormatCommentsOption));
    EXPECT_EQ(*FilterOf(m, SkipParametersOption), "*.tex;*.ltx");
    EXPECT_EQ(m.BreakCharacters, "{}");
    std::string set;
    for (int c = 0; c < 256; ++c)
        if (m.BreakCharSet.Contains(static_cast<char>(c)))
            set += static_cast<char>(c);
    EXPECT_EQ(set, "{}");
    EXPECT_THAT(m.MathEnvironments, ElementsAre("align", "gather"));
    EXPECT_THAT(m.OpenDirectives, ElementsAre("\\item"));
}

// A list too long for any edit is shown read-only with a warning, and OK keeps it whole.
TEST_F(LaTeXModeDialogTest, AListTooLongForAnEditIsReadOnlyAndKept)
{
    BoxAnswers boxes;
    boxes.Answer(IDOK);
    LaTeXModeSettings& m = Mode();
    m.OpenDirectives.clear();
    for (int i = 0; i < 5000; ++i)
        m.OpenDirectives.push_back("\\directive" + std::to_string(i));
    bool readOnly = false;
    RunStepsInModalLoop({
        [&] {
            readOnly = (GetWindowLong(Control(119), GWL_STYLE) & ES_READONLY) != 0;
            SetFocus(Control(119));
            InjectText("typed");
        },
        [] { PressOk(); },
    });
    ASSERT_TRUE(RunLaTeXModeDialog(0, m));
    EXPECT_TRUE(readOnly);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Text, "This List is too Long to be Edited in the Dialog:  it is Shown Read-Only and Kept as it is.");
    ASSERT_EQ(m.OpenDirectives.size(), 5000u);
    EXPECT_EQ(m.OpenDirectives[4999], "\\directive4999");
}

// ---- Help ------------------------------------------------------------------------------------

class TexDialogsHelpTest : public DialogsTest {};

TEST_F(TexDialogsHelpTest, EachHelpButtonShowsItsTopic)
{
    Settings.DataFileTables = std::make_unique<DataFileTables>();
    for (int topic = 0; topic < 50; ++topic)
        Settings.DataFileTables->HelpKeywords[static_cast<std::size_t>(topic)] = "topic-" + std::to_string(topic);
    struct Case {
        int Topic;
        std::function<void()> Run;
    };
    const Case cases[] = {
        {20, [] { RunDelimitersSetupDialog(0, *Settings.DelimiterTable); }},
        {21, [] { RunLaTeXErrorsDialog(0, *Settings.LaTeXErrorSettings); }},
        {22, [] { RunLaTeXModeDialog(0, *Settings.LaTeXModeSettings); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Topic);
        StandardBoxes.clear();
        RunStepsInModalLoop({[] { InjectKey('H', kAlt); }, [] { InjectKey(VK_ESCAPE); }});
        c.Run();
        ASSERT_EQ(StandardBoxes.size(), 1u);
        EXPECT_THAT(StandardBoxes[0], ::testing::HasSubstr("\"topic-" + std::to_string(c.Topic) + "\""));
    }
}
}  // namespace
