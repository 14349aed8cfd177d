// The Syntax Highlighting dialog over the shipped highlighting set, through the real loop.
#include "dialogs/highlight/SyntaxHighlightingDialog.h"
#include "dialogs/highlight/StyleEditing.h"

#include "core/highlight/DefaultHighlighting.h"
#include "core/highlight/SetDefinition.h"
#include "core/settings/SettingsRecords.h"
#include "core/startup/DataFile.h"
#include "tests/dialogs/DialogsTestSupport.h"
#include "tests/dialogs/spelling/SpellingFixture.h"
#include "tests/support/BoxAnswers.h"
#include "tests/support/Input.h"
#include "tests/support/Screenshot.h"
#include "winapi/controls/ControlStyles.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/user/Focus.h"
#include "winapi/user/Queue.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/VirtualKeys.h"
#include "winapi/user/Window.h"
#include "winapi/user/WindowPaint.h"

#include <gmock/gmock.h>

namespace {

// Control ids of the dialog, which must match its template. The steps use them to click, read and
// focus controls directly.
constexpr int Insert = 111, Enabled = 117, Delete = 112, Copy = 113, Paste = 114, DefaultColor = 120, FilterSetsRadio = 127,
              SwitchesRadio = 128, WordListsRadio = 129, Definition = 130, Name = 131, Words = 132, List = 133,
              DefaultFont = 142, Bold = 145, Help = 998;

// A null entry gets a placeholder instead of being skipped, so positions in the result equal
// positions in the list.
std::vector<std::string> Names(const std::vector<std::unique_ptr<ReservedWordList>>& lists)
{
    std::vector<std::string> names;
    for (const auto& l : lists)
        names.push_back(l ? l->Name : "(null)");
    return names;
}

// Selects the whole field first so that the injected text replaces the old content instead of
// joining it.
void TypeOver(HWND dlg, int id, const char* text)
{
    SetFocus(GetDlgItem(dlg, id));
    SendDlgItemMessage(dlg, id, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    InjectText(text);
}

// Selects a line of the list box by keys.
void SelectLine(HWND dlg, int line)
{
    // The line counts from 0: Home goes to the first line and each Down moves one further. Keys
    // are used because LB_SETCURSEL sends no selection notification, and the dialog would not
    // learn that another entry was chosen.
    SetFocus(GetDlgItem(dlg, List));
    InjectKey(VK_HOME);
    for (int i = 0; i < line; ++i)
        InjectKey(VK_DOWN);
}

// Holds a highlighting set of its own for each test, filled with the defaults, and runs the dialog
// on it. Tests change the set before Run and inspect it afterwards.
class SyntaxHighlightingDialogTest : public DialogsTest {
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        // The tables are built from the entries, so the set has to be filled first.
        FillDefaultHighlighting(set);
        BuildHighlightingTables(set);
    }
    // Queues the steps before the call that blocks on the dialog. The result is true when the
    // dialog was confirmed and false when it was cancelled.
    bool Run(std::vector<DialogStep> steps)
    {
        RunDialogSteps(std::move(steps));
        return RunSyntaxHighlightingDialog(0, set);
    }
    HighlightingSet set;
};

// A definition that does not compile is reported with the compiler's text, and the dialog
// stays on that entry with the focus in the definition: switching lists is refused, and so is
// OK. Cancel then leaves the set as it was.
TEST_F(SyntaxHighlightingDialogTest, ADefinitionWithAnErrorIsReportedAndKeepsTheFocus)
{
    // Compiled here directly as well, so that the message box can be compared with the compiler's
    // own report and the test does not depend on its wording.
    const std::string bad = "Text+[a..";
    CharacterSet scratch;
    std::string report;
    ASSERT_FALSE(CompileSetDefinition(bad.c_str(), scratch, &report));
    // A copy, not a reference, so that it stays unchanged whatever the dialog does to the set.
    const std::string oldDefinition = set.FilterSets[0]->Definition;

    BoxAnswers boxes;
    // Two refusals are expected, one for switching lists and one for OK, and each shows a box that
    // needs an answer.
    boxes.Answer(IDOK).Answer(IDOK);
    std::vector<int> focus;
    EXPECT_FALSE(Run({
        WorkStep([](HWND) { InjectKey('F', kAlt); }),
        WorkStep([](HWND dlg) { SelectLine(dlg, 0); }),
        WorkStep([&](HWND dlg) {
            // A filter set is described by its definition, so that field is open and the word
            // field is disabled. For a word list it is the other way round.
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, Definition)));
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, Words)));
            TypeOver(dlg, Definition, bad.c_str());
            // Asks for the line switches while the definition is faulty. The next step checks that
            // the radio buttons did not move.
            InjectKey('L', kAlt);
        }),
        WorkStep([&](HWND dlg) {
            focus.push_back(DialogsTest::FocusedControlId());
            EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(dlg, FilterSetsRadio)) << "the filter sets stay chosen";
            EXPECT_EQ(BST_UNCHECKED, IsDlgButtonChecked(dlg, SwitchesRadio));
            ClickDialogButton(dlg, IDOK);
        }),
        ClosingStep([&](HWND dlg) {
            focus.push_back(DialogsTest::FocusedControlId());
            char shown[300] = {};
            GetDlgItemText(dlg, Definition, shown, sizeof shown);
            // The refused text stays in the field as typed, so the user can correct it.
            EXPECT_EQ(bad, std::string(shown));
            InjectKey(VK_ESCAPE);
        }),
    }));
    ASSERT_EQ(2u, boxes.Boxes().size());
    EXPECT_EQ(report, boxes.Boxes()[0].Text);
    EXPECT_EQ("Tarnel ", boxes.Boxes()[0].Caption);
    EXPECT_EQ(report, boxes.Boxes()[1].Text) << "OK is refused the same way";
    EXPECT_EQ(std::vector<int>(2, Definition), focus);
    EXPECT_EQ(oldDefinition, set.FilterSets[0]->Definition);
}

// Insert, a name required, words typed, Copy, Paste and Delete: Cancel keeps the set as it
// was; the same work confirmed with OK puts the edited copy in place with its tables built.
TEST_F(SyntaxHighlightingDialogTest, EditsReachTheSetOnlyOnOkWithItsTablesBuilt)
{
    const std::vector<std::string> before = Names(set.ReservedWordLists);
    const HighlightingSet* const place = &set;
    // Both passes do the same work on the same set, Cancel first. If the cancelled pass leaked
    // into the set, the second would add another "Mine" and the list of names at the end would not
    // match.
    for (bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "OK" : "Cancel");
        BoxAnswers boxes;
        // The one expected box is the refusal of Copy while the new entry still has no name.
        boxes.Answer(IDOK);
        bool ok = Run({
            WorkStep([](HWND) { InjectKey('R', kAlt); }),
            WorkStep([](HWND dlg) { ClickDialogButton(dlg, Insert); }),
            WorkStep([](HWND dlg) {
                EXPECT_EQ(Name, DialogsTest::FocusedControlId());
                EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(dlg, DefaultColor)) << "a new entry: default colour";
                EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(dlg, DefaultFont)) << "and default font";
                EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, Definition)));
                ClickDialogButton(dlg, Copy);
            }),
            WorkStep([](HWND dlg) {
                EXPECT_EQ(Name, DialogsTest::FocusedControlId()) << "refused without a name";
                // Typed without choosing a field: the refusal has left the focus in Name, so the
                // text lands there.
                InjectText("Mine");
                ClickDialogButton(dlg, Enabled);
                ClickDialogButton(dlg, Bold);
                SetFocus(GetDlgItem(dlg, Words));
                InjectText("alpha");
                InjectKey(VK_RETURN);
                // The second Enter leaves an empty line between the two words, which must not
                // become a word.
                InjectKey(VK_RETURN);
                InjectText("beta");
                ClickDialogButton(dlg, Copy);
            }),
            WorkStep([](HWND dlg) { ClickDialogButton(dlg, Paste); }),
            WorkStep([](HWND dlg) {
                EXPECT_EQ(1, static_cast<int>(SendDlgItemMessage(dlg, List, LB_GETCURSEL, 0, 0))) << "after the copied one";
                char line[80] = {};
                SendDlgItemMessage(dlg, List, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(line));
                EXPECT_STREQ("Mine", line);
                ClickDialogButton(dlg, Delete);
            }),
            ClosingStep([confirm](HWND dlg) {
                if (confirm)
                    ClickDialogButton(dlg, IDOK);
                else
                    InjectKey(VK_ESCAPE);
            }),
        });
        EXPECT_EQ(confirm, ok);
        ASSERT_EQ(1u, boxes.Boxes().size());
        EXPECT_EQ("List Entry must have a Name!", boxes.Boxes()[0].Text);
    }
    std::vector<std::string> after = before;
    // Insert was pressed with the list as it opened, which puts the new entry before all the
    // others.
    after.insert(after.begin(), "Mine");
    EXPECT_EQ(after, Names(set.ReservedWordLists)) << "the pasted copy was deleted again";
    const ReservedWordList& mine = *set.ReservedWordLists[0];
    EXPECT_THAT(mine.Words, ::testing::ElementsAre("alpha", "beta")) << "the empty line is no word";
    // A new entry starts with both default flags and colour bits 0xFFFFFF; the click on Bold adds
    // its own bit and leaves the rest.
    EXPECT_EQ(StyleDefaultColor | StyleDefaultFont | StyleBold | 0xFFFFFF, mine.Style);
    EXPECT_EQ(place, &set);
    // The chains are indexed by a character, here the first one of "alpha". The word may stand
    // anywhere in its chain, so the whole chain is searched.
    bool chained = false;
    for (const ReservedWordNode& node : set.ReservedWordChains['a'])
        chained = chained || std::string(node.Word) == "alpha";
    EXPECT_TRUE(chained) << "the tables of the new set are built";
}

// A filter set renamed in the dialog is no longer found by the switches that name it.
TEST_F(SyntaxHighlightingDialogTest, ARenamedFilterSetLeavesTheNamesThatReferToIt)
{
    // The index serves twice: as the position in the set and as the line to select in the list
    // box.
    std::int16_t percent = FindFilterSetByName(set, "Percent");
    ASSERT_GE(percent, 0);
    LineSwitch* comment = nullptr;
    for (auto& s : set.LineSwitches)
        if (s && s->Name == "Comment")
            comment = s.get();
    ASSERT_TRUE(comment);
    // Confirms the starting point: the switch has its name resolved to this filter set, so the -1
    // at the end is a result of the rename.
    ASSERT_EQ(percent, comment->BeginIndex);
    EXPECT_TRUE(Run({
        WorkStep([](HWND) { InjectKey('F', kAlt); }),
        WorkStep([percent](HWND dlg) { SelectLine(dlg, percent); }),
        WorkStep([](HWND dlg) { TypeOver(dlg, Name, "Percent Sign"); }),
        ClosingStep([](HWND dlg) { ClickDialogButton(dlg, IDOK); }),
    }));
    // Searched again because OK puts an edited copy in place, and the pointer found before the
    // dialog may no longer be valid.
    comment = nullptr;
    for (auto& s : set.LineSwitches)
        if (s && s->Name == "Comment")
            comment = s.get();
    ASSERT_TRUE(comment);
    EXPECT_EQ("Percent Sign", set.FilterSets[static_cast<std::size_t>(percent)]->Name);
    EXPECT_EQ("Percent", comment->BeginName);
    // The switch keeps the old name as text, but resolving it again finds no filter set of that
    // name, which gives -1.
    EXPECT_EQ(-1, comment->BeginIndex);
}

// A word list longer than the field's nominal 9,999 characters is shown whole, so an edit
// of its end keeps every word.
TEST_F(SyntaxHighlightingDialogTest, ALongWordListIsEditedWhole)
{
    auto list = std::make_unique<ReservedWordList>();
    list->Name = "Long";
    // Starting at 10000 gives every word nine characters. With a line break of two between them
    // the text has 2500 * 9 + 2499 * 2 = 27498 characters, well above the nominal limit.
    for (int i = 0; i < 2500; ++i)
        list->Words.push_back("word" + std::to_string(10000 + i));
    set.ReservedWordLists.insert(set.ReservedWordLists.begin(), std::move(list));
    EXPECT_TRUE(Run({
        WorkStep([](HWND) { InjectKey('R', kAlt); }),
        WorkStep([](HWND dlg) { SelectLine(dlg, 0); }),
        WorkStep([](HWND dlg) {
            EXPECT_GT(GetWindowTextLength(GetDlgItem(dlg, Words)), 9999);
            SetFocus(GetDlgItem(dlg, Words));
            // Goes to the very end and opens a new line, so "zzz" becomes a word of its own and is
            // not joined to word12499.
            InjectKey(VK_END, kCtrl);
            InjectKey(VK_RETURN);
            InjectText("zzz");
        }),
        ClosingStep([](HWND dlg) { ClickDialogButton(dlg, IDOK); }),
    }));
    const std::vector<std::string>& words = set.ReservedWordLists[0]->Words;
    // 2500 words plus the typed one. Had the field shown only part of the list, OK would have
    // stored that part and lost the rest.
    ASSERT_EQ(2501u, words.size());
    EXPECT_EQ("word10000", words.front());
    EXPECT_EQ("word12499", words[2499]);
    EXPECT_EQ("zzz", words.back());
}

TEST_F(SyntaxHighlightingDialogTest, WordsToTextAndBack)
{
    std::string text;
    EXPECT_TRUE(WordListToText({"ab", "cd"}, text, 100));
    EXPECT_EQ("ab\r\ncd", text);
    // "ab\r\ncd" is 6 characters: it fits a size of 10 (below 10 - 3), not of 9.
    EXPECT_TRUE(WordListToText({"ab", "cd"}, text, 10));
    EXPECT_FALSE(WordListToText({"ab", "cd"}, text, 9));
    EXPECT_EQ("ab", text) << "the joining stops before the word that does not fit";
    // Starts with a word in it to show that the result replaces the old list. The text mixes all
    // three kinds of line end and has empty lines at the start, in the middle and at the end, none
    // of which yields a word.
    std::vector<std::string> words{"old"};
    TextToWordList(words, "\r\none\r\n\r\ntwo\nthree\rfour\r\n");
    EXPECT_THAT(words, ::testing::ElementsAre("one", "two", "three", "four"));
}

// What each style control makes of a style: the font boxes set and clear their bits, a
// colour takes the custom colour and clears "Default Color", which gives the colour bits
// 0xFFFFFF when checked and the normal text colour when cleared.
TEST_F(SyntaxHighlightingDialogTest, TheStyleControlsChangeTheirBitsOnly)
{
    Settings.MainConfiguration->CustomColors[3] = 0x123456;
    Settings.TextModeColorTable->Modes[0].TextColor = 0x00AA00;
    // In order: default colour, default font, underline, italic, bold and the first of the custom
    // colour buttons. Button 146 + 3 therefore stands for CustomColors[3].
    const StyleControlIds ids{120, 142, 143, 144, 145, 146};
    const HighlightStyle red = 0x0000FF | StyleUnderline;
    // The checked member is the state after the click. In the colour row it is false and the
    // colour is still taken, so a colour button does not depend on it. The last row uses an id
    // that is no style control, and the style comes back unchanged.
    struct Case {
        HighlightStyle style;
        int id;
        bool checked;
        HighlightStyle expected;
    } cases[] = {
        {red, 144, true, red | StyleItalic},
        {red | StyleBold, 145, false, red},
        {red, 142, true, red | StyleDefaultFont},
        {red, 143, false, 0x0000FF},
        {red | StyleDefaultColor, 146 + 3, false, StyleUnderline | 0x123456},
        {red, 120, true, StyleUnderline | StyleDefaultColor | 0xFFFFFF},
        {StyleDefaultColor | StyleBold | 0xFFFFFF, 120, false, StyleBold | 0x00AA00},
        {red, 1, false, red},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, StyleAfterClick(ids, c.style, c.id, c.checked)) << "control " << c.id;
}

// The dialog as a user sees it, with a filter set shown, and its Help topic.
TEST_F(SyntaxHighlightingDialogTest, PictureAndHelp)
{
    // The test supplies its own keyword table, so the topic that Help asks for is known: entry 25.
    Settings.DataFileTables = std::make_unique<DataFileTables>();
    Settings.DataFileTables->HelpKeywords[25] = "topic-25";
    // As the frame leaves them: the system's colours of normal text, and a palette.
    set.SampleTextColor = static_cast<COLORREF>(-1);
    set.SampleBackgroundColor = static_cast<COLORREF>(-1);
    const std::int32_t palette[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0x808080,
                                      0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    // Copies 16 colours, so CustomColors must have room for at least that many.
    std::copy(std::begin(palette), std::end(palette), Settings.MainConfiguration->CustomColors.begin());
    EXPECT_FALSE(Run({
        WorkStep([](HWND) { InjectKey('F', kAlt); }),
        WorkStep([&](HWND dlg) { SelectLine(dlg, FindFilterSetByName(set, "Braces")); }),
        WorkStep([](HWND dlg) {
            // Paints the dialog and its controls before the picture is taken, since nothing
            // guarantees that their pending paint messages have been handled by then.
            PaintWithChildren(dlg);
            EXPECT_FALSE(SaveScreenshot(dlg, "syntax-highlighting", true).empty());
            // Help leaves the dialog open, so a further step is needed to close it.
            ClickDialogButton(dlg, Help);
        }),
        ClosingStep([](HWND) { InjectKey(VK_ESCAPE); }),
    }));
    ASSERT_EQ(1u, StandardBoxes.size());
    EXPECT_THAT(StandardBoxes[0], ::testing::HasSubstr("\"topic-25\""));
}

}  // namespace
