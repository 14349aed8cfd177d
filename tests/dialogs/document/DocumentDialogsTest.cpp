// The document option and information dialogs worked by keys and clicks through the real
// message loop: what each shows of its record, what OK stores and Cancel keeps, the refused
// numbers and the Project Setup buttons.
#include "tests/dialogs/DialogsTestSupport.h"

#include "core/services/FrameWindows.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/ConfigurationSettings.h"
#include "core/settings/SettingsRecords.h"
#include "dialogs/document/DocumentDialogs.h"
#include "dialogs/prompts/FileDialogs.h"
#include "tests/support/BoxAnswers.h"
#include "tests/support/Input.h"
#include "tests/support/RecordingWindow.h"
#include "tests/support/ScratchFolder.h"
#include "winapi/comdlg/CommonDialogs.h"
#include "winapi/controls/ControlStyles.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/host/HostInput.h"
#include "winapi/user/Focus.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"
#include "winapi/user/VirtualKeys.h"
#include "winapi/user/Window.h"

#include <gmock/gmock.h>

#include <cstring>
#include <unistd.h>

namespace {
using ::testing::ElementsAre;

// The tests hand their steps to RunStepsInModalLoop first and then call the dialog function, which
// does not return until the dialog closes; the steps run meanwhile from its message loop. The last
// step therefore has to close the dialog. The helpers look up controls in the dialog that is open
// at that moment, so they belong inside steps, and the variables a step captures by reference must
// outlive the dialog call.
class DocumentDialogsTest : public DialogsTest {
protected:
    // A click in the middle of the innermost dialog's control.
    static void Click(int id)
    {
        HWND control = OpenControl(id);
        // A failed assertion leaves this helper but not the step that called it, so the later
        // steps can still run and close the dialog.
        ASSERT_NE(control, HWND(0)) << "control " << id;
        RECT r;
        GetClientRect(control, &r);
        // The point is at most 6 from the left edge, or half the width in a narrow control: 6 for
        // a width of 200, 4 for a width of 8.
        ClickHost(control, std::min<int>(6, r.right / 2), r.bottom / 2);
    }
    // The field's text replaced by typing.
    static void TypeInto(int id, const char* text)
    {
        HWND field = OpenControl(id);
        SetFocus(field);
        // Selects the whole text, from 0 to 0xFFFF, so that what is typed next replaces it.
        SendMessage(field, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
        // Typing nothing would leave the old text in place, so an empty string is entered by
        // deleting the selection.
        if (*text)
            InjectText(text);
        else
            InjectKey(VK_DELETE);
    }
    static UINT Checked(int id) { return IsDlgButtonChecked(InnermostDialog(), id); }
};

// A refused tab length keeps the dialog open with the box and the focus in the field; the
// record changes only on an accepted OK.
TEST_F(DocumentDialogsTest, TabsSetupStoresOnOkAndRefusesALengthOutsideOneToNinetyNine)
{
    TabSettings s;
    s.TabLength = 8;
    s.ExpandTabs = 1;
    s.OptimizeLeadingSpaces = 1;
    std::string shown;
    std::vector<UINT> states;
    // The first session changes two options and leaves by Escape. The states are read before the
    // first key, so they show the record as it was passed in.
    RunStepsInModalLoop({
        [&] {
            shown = ControlText(111);
            for (int id : {112, 113, 115, 114, 116, 117})
                states.push_back(Checked(id));
            InjectKey('D', kAlt);
        },
        [] { Click(117); },
        [] { InjectKey(VK_ESCAPE); },
    });
    EXPECT_FALSE(RunTabsSetupDialog(0, s));
    EXPECT_EQ(shown, "8");
    EXPECT_THAT(states, ElementsAre(0u, 1u, 0u, 0u, 1u, 0u));
    EXPECT_EQ(s.ExpandTabs, 1);
    EXPECT_EQ(s.DisplayTabs, 0);
    EXPECT_EQ(s.OptimizeNonLeadingSpaces, 0);

    struct Case {
        const char* Text;
        bool Accepted;
    };
    // 0 and 100 lie just outside the range and 1 and 99 on its ends; "x" and the empty field are
    // no numbers at all.
    const Case cases[] = {{"0", false}, {"100", false}, {"x", false}, {"", false}, {"1", true}, {"99", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        BoxAnswers boxes;
        if (!c.Accepted)
            boxes.Answer(IDOK);
        bool stayed = false;
        int focus = 0;
        std::vector<std::function<void()>> steps = {
            [&] { TypeInto(111, c.Text); },
            [] { InjectKey('D', kAlt); },
            [] { Click(117); },
            [] { InjectKey(VK_RETURN); },
        };
        // A refused Return leaves the dialog open, so these cases need one more step: it notes the
        // state after the box and closes with Escape, without which RunTabsSetupDialog would not
        // return.
        if (!c.Accepted)
            steps.push_back([&] {
                stayed = OpenDialogCount() == 1;
                focus = FocusedControlId();
                InjectKey(VK_ESCAPE);
            });
        RunStepsInModalLoop(steps);
        // Kept to undo an accepted case, so that every case starts from length 8 with tabs
        // expanded: after "1" is stored, "99" again begins with 8.
        TabSettings before = s;
        bool ok = RunTabsSetupDialog(0, s);
        EXPECT_EQ(ok, c.Accepted);
        if (c.Accepted) {
            EXPECT_EQ(s.TabLength, std::atoi(c.Text));
            EXPECT_EQ(s.DisplayTabs, 1);
            // Alt+D chose to display tabs, which also ends expanding them: the two are
            // alternatives.
            EXPECT_EQ(s.ExpandTabs, 0);
            EXPECT_EQ(s.OptimizeNonLeadingSpaces, 1);
            EXPECT_EQ(s.OptimizeLeadingSpaces, 1);
            s = before;
        } else {
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            EXPECT_EQ(boxes.Boxes()[0].Text, TabLengthRangeMessage);
            EXPECT_EQ(boxes.Boxes()[0].Caption, "Tarnel ");
            EXPECT_EQ(boxes.Boxes()[0].Style, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
            EXPECT_TRUE(stayed);
            EXPECT_EQ(focus, 111);
            EXPECT_EQ(s.TabLength, 8) << "nothing stored";
            // The options changed before the refusal are not stored either.
            EXPECT_EQ(s.DisplayTabs, 0);
        }
    }
}

// One session covers both sides of the upper limit: 1000 is refused with a box, then 999 is typed
// into the same open dialog and accepted together with the four options changed after it.
TEST_F(DocumentDialogsTest, ScreenLayoutShowsTheWindowSizeAndStoresEveryOptionOnOk)
{
    LayoutSettings& s = *Settings.LayoutSettings;
    s.RightMargin = 72;
    s.WrapMode = 1;
    s.StatusNoToggleOnClicks = 1;
    s.PrintLeft = 7;
    s.WindowColumns = 80;
    s.WindowLines = 24;
    std::string size, margin;
    std::vector<UINT> states;
    BoxAnswers boxes;
    boxes.Answer(IDOK);
    int focus = 0;
    RunStepsInModalLoop({
        [&] {
            size = ControlText(126);
            margin = ControlText(111);
            for (int id : {112, 113, 123})
                states.push_back(Checked(id));
            TypeInto(111, "1000");
        },
        [] { InjectKey(VK_RETURN); },
        [&] {
            // Read after the refused Return and before TypeInto, which sets the focus itself.
            focus = FocusedControlId();
            TypeInto(111, "999");
        },
        [] { InjectKey('I', kAlt); },
        [] { InjectKey('W', kAlt); },
        [] { Click(123); },
        [] { Click(128); },
        [] { InjectKey(VK_RETURN); },
    });
    EXPECT_TRUE(RunScreenLayoutDialog(0, s));
    // The stored 24 lines appear as 25, one more than the record says, while the 80 columns appear
    // as stored.
    EXPECT_EQ(size, "    80  Columns;     25  Lines.");
    EXPECT_EQ(margin, "72");
    EXPECT_THAT(states, ElementsAre(0u, 1u, 0u)) << "Toggle on Mouse Clicks is the inverse of the stored word";
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Text, RightMarginRangeMessage);
    EXPECT_EQ(focus, 111);
    EXPECT_EQ(s.RightMargin, 999);
    EXPECT_EQ(s.InsertMode, 1);
    EXPECT_EQ(s.WrapMode, 0);
    EXPECT_EQ(s.StatusNoToggleOnClicks, 0);
    EXPECT_EQ(s.StatusMainFile, 1);
    EXPECT_EQ(s.PrintLeft, 7) << "fields the dialog does not show pass through";

    // With -1 columns the dialog shows NotAvailableText in place of both numbers. This session
    // ends with Escape, so the margin 5 and the switched insert mode are dropped and the values of
    // the first session remain.
    s.WindowColumns = -1;
    RunStepsInModalLoop({[&] {
                             size = ControlText(126);
                             InjectKey('I', kAlt);
                         },
                         [] { TypeInto(111, "5"); }, [] { InjectKey(VK_ESCAPE); }});
    EXPECT_FALSE(RunScreenLayoutDialog(0, s));
    EXPECT_EQ(size, NotAvailableText);
    EXPECT_EQ(s.RightMargin, 999);
    EXPECT_EQ(s.InsertMode, 1);
}

TEST_F(DocumentDialogsTest, DocumentStatusShowsTheCountsAndOkHandsBackTheFlags)
{
    DocumentStatusData d;
    d.Flags[StatusFlagModified] = 1;
    // This flag and the one at StatusFlagCrLf belong to one choice: the click on 128 sets the
    // other and clears this one.
    d.Flags[StatusFlagCrLf + 3] = 1;
    std::strcpy(d.FileName, "/home/ann/paper.tex");
    d.Values = {3, 12, 4, 5210, 7, 9, 880, 41, 0};
    std::vector<std::string> texts;
    std::string name;
    RunStepsInModalLoop({
        [&] {
            name = ControlText(132);
            // In the order of Values, not of the ids: the fifth value, 7, is in 138 and the sixth,
            // 9, in 137.
            for (int id : {133, 134, 135, 136, 138, 137, 139, 140})
                texts.push_back(ControlText(id));
            InjectKey('R', kAlt);
        },
        [] { InjectKey('M', kAlt); },
        [] { Click(128); },
        [] { InjectKey(VK_RETURN); },
    });
    EXPECT_TRUE(RunDocumentStatusDialog(0, d));
    EXPECT_EQ(name, "/home/ann/paper.tex");
    EXPECT_THAT(texts, ElementsAre("3", "12", "4", "5210", "7", "9", "880", "41%"));
    EXPECT_EQ(d.Flags[StatusFlagReadonly], 1);
    EXPECT_EQ(d.Flags[StatusFlagModified], 0);
    EXPECT_EQ(d.Flags[StatusFlagCrLf], 1);
    EXPECT_EQ(d.Flags[StatusFlagCrLf + 3], 0);

    // Undo information already discarded marks the size; Cancel hands nothing back.
    d.Values[8] = 2048;
    RunStepsInModalLoop({[&] {
                             texts = {ControlText(140)};
                             InjectKey('N', kAlt);
                         },
                         [] { InjectKey(VK_ESCAPE); }});
    EXPECT_FALSE(RunDocumentStatusDialog(0, d));
    EXPECT_THAT(texts, ElementsAre("41% (*)"));
    EXPECT_EQ(d.Flags[StatusFlagNew], 0);
}

// Each row's two fields, in the order of the record; unclosed items and a line count too
// large to trust are marked with "?".
TEST_F(DocumentDialogsTest, WordCountShowsEachRowOfTheRecord)
{
    DocumentStatistics s;
    std::strcpy(s.FileName, "/tmp/a.tex");
    s.Lines = 120, s.BlankLines = 14;
    s.Paragraphs = 9, s.TextShare = 71;
    s.Words = 700, s.WordShare = 60;
    s.Numbers = 12, s.NumberShare = 1;
    s.Punctuation = 80, s.PunctuationShare = 2;
    s.Symbols = 33, s.SymbolShare = 3;
    s.Commands = 150, s.CommandShare = 20;
    s.Comments = 4, s.CommentShare = 5;
    s.DisplayedMath = 2, s.DisplayedMathShare = 6, s.DisplayedMathErrors = 1;
    s.TextEquations = 17, s.TextEquationShare = 4;
    s.TextQuotes = 3, s.QuoteShare = 0, s.OpenQuotes = 1;
    std::vector<std::pair<std::string, std::string>> rows;
    std::string name;
    auto read = [&] {
        rows.clear();
        name = ControlText(111);
        // The right field's id is the left one's plus 20. The pairs follow the order of the
        // record, which is not the order of the ids: 115 comes after 117.
        for (auto [l, r] : {std::pair{112, 132}, {113, 133}, {114, 134}, {116, 136}, {117, 137}, {115, 135}, {120, 140},
                            {121, 141}, {118, 138}, {119, 139}, {122, 142}})
            rows.emplace_back(ControlText(l), ControlText(r));
        InjectKey(VK_RETURN);
    };
    RunStepsInModalLoop({read});
    EXPECT_TRUE(RunWordCountDialog(0, s));
    EXPECT_EQ(name, "/tmp/a.tex");
    using P = std::pair<std::string, std::string>;
    EXPECT_THAT(rows, ElementsAre(P{"  120", " 14 empty"}, P{"  9", " 71%"}, P{"  700", " 60%"}, P{"  12", " 1%"},
                                  P{"  80", " 2%"}, P{"  33", " 3%"}, P{"  150", " 20%"}, P{"  4", " 5%"},
                                  P{"  2", " 6%   ?"}, P{"  17", " 4%"}, P{"  3", " 0%   ?"}));

    // At 120 lines the first row had no mark. At sixteen million the mark is added, and the count
    // of empty lines still shows.
    s.Lines = 16000000;
    RunStepsInModalLoop({read});
    RunWordCountDialog(0, s);
    EXPECT_EQ(rows[0].second, " 14 empty   ?");
}

TEST_F(DocumentDialogsTest, AboutShowsTheProgramAndTheMemoryFreeForIt)
{
    ProgramFiles files;
    files.ProgramPath = "/opt/tarnel/tarnel";
    char caption[128] = {};
    std::string available, largest, path;
    RunStepsInModalLoop({[&] {
        GetWindowText(InnermostDialog(), caption, sizeof caption);
        available = ControlText(110);
        largest = ControlText(111);
        path = ControlText(102);
        InjectKey(VK_RETURN);
    }});
    EXPECT_TRUE(RunAboutDialog(0, files));
    EXPECT_STREQ(caption, "About  Tarnel   [Version: 1.41-e]");
    EXPECT_THAT(available, ::testing::MatchesRegex(" *[0-9]+ bytes "));
    // Eight characters for the padded number and seven for " bytes ", blanks included.
    EXPECT_GE(available.size(), 8u + 7u);
    EXPECT_EQ(largest, NotAvailableText);
    EXPECT_EQ(path, "/opt/tarnel/tarnel");
    // Short numbers are padded on the left to eight characters, so 4096 gets four blanks; a longer
    // number is written in full and widens the text. The free memory differs from run to run,
    // which is why the dialog's own text is matched by a pattern and the exact form is checked
    // here.
    EXPECT_EQ(AboutMemoryText(true, 4096), "    4096 bytes ");
    EXPECT_EQ(AboutMemoryText(true, 123456789012ull), "123456789012 bytes ");
    EXPECT_EQ(AboutMemoryText(false, 0), NotAvailableText);
}

// Starts each test with three files in the history, a main file, and the save-all and caret
// options on, so that a stored change and a kept value can be told apart.
class ProjectSetupTest : public DocumentDialogsTest {
protected:
    void SetUp() override
    {
        DocumentDialogsTest::SetUp();
        ConfigurationSettings& c = *Settings.ConfigurationSettings;
        for (const char* path : {"/w/a.tex", "/w/b.tex", "/w/c.tex"}) {
            // The entry has to exist before its path is set. The count is the next free slot and
            // moves on with the line below: the first path goes to slot 0, and after the third the
            // count is 3.
            c.FileHistory[static_cast<std::size_t>(c.FileHistoryCount)] = std::make_unique<FileHistoryEntry>();
            c.FileHistory[static_cast<std::size_t>(c.FileHistoryCount++)]->Path = path;
        }
        c.SaveCaretPosition = 1;
        ProjectSettings& p = *Settings.ProjectSettings;
        p.InstanceTitle = "Tarnel";
        p.MainFile = "/w/thesis.tex";
        p.SaveAll = 1;
    }
};

TEST_F(ProjectSetupTest, OkStoresTheProjectAndTheListOptionsAndCancelNothing)
{
    ProjectSettings& p = *Settings.ProjectSettings;
    ConfigurationSettings& c = *Settings.ConfigurationSettings;
    std::string title, main, length;
    std::vector<UINT> states;
    // Both sessions make the same changes, and the last key alone decides: Escape must leave both
    // records as they were, Return must store the changes.
    RunStepsInModalLoop({
        [&] {
            title = ControlText(114);
            main = ControlText(115);
            length = ControlText(116);
            for (int id : {111, 112, 113, 117, 118, 119, 120})
                states.push_back(Checked(id));
            TypeInto(114, "Thesis");
        },
        [] { TypeInto(115, "/w/main.tex"); },
        [] { InjectKey('K', kAlt); },
        [] { Click(120); },
        [] { Click(118); },
        [] { InjectKey(VK_ESCAPE); },
    });
    EXPECT_FALSE(RunProjectSetupDialog(0, p));
    EXPECT_EQ(title, "Tarnel");
    EXPECT_EQ(main, "/w/thesis.tex");
    EXPECT_EQ(length, "3");
    // 113 and 118 are checked, for SaveAll and SaveCaretPosition; the click on 118 turns the
    // second one off.
    EXPECT_THAT(states, ElementsAre(0u, 0u, 1u, 0u, 1u, 0u, 0u));
    EXPECT_EQ(p.InstanceTitle, "Tarnel");
    EXPECT_EQ(p.MainFile, "/w/thesis.tex");
    EXPECT_EQ(c.RestoreOpenedDocuments, 0);
    EXPECT_EQ(c.FileHistoryCount, 3);

    RunStepsInModalLoop({
        [] { TypeInto(114, "Thesis"); },
        [] { TypeInto(115, "/w/main.tex"); },
        [] { InjectKey('K', kAlt); },
        [] { Click(120); },
        [] { Click(118); },
        [] { InjectKey(VK_RETURN); },
    });
    EXPECT_TRUE(RunProjectSetupDialog(0, p));
    EXPECT_EQ(p.InstanceTitle, "Thesis");
    EXPECT_EQ(p.MainFile, "/w/main.tex");
    EXPECT_EQ(p.KeepMainFile, 1);
    EXPECT_EQ(p.SaveAll, 1);
    EXPECT_EQ(c.RestoreOpenedDocuments, 1);
    EXPECT_EQ(c.SaveCaretPosition, 0);
    EXPECT_EQ(c.FileHistoryCount, 3) << "the list is kept without a reset";
}

// Reset File List shows 0 at once; Cancel then keeps the list, OK empties it (no entry left
// behind); the frame is told to regrade its commands whenever the dialog closes.
TEST_F(ProjectSetupTest, ResetFileListEmptiesTheListOnlyOnOk)
{
    RecordingWindows windows;
    HWND frame = windows.Create("frame");
    // The dialog finds the frame through this global, so a recording window takes its place here.
    // It is set back to 0 at the end, as the window belongs to this test.
    FrameHandle = frame;
    ConfigurationSettings& c = *Settings.ConfigurationSettings;
    std::string shown;
    RunStepsInModalLoop({[] { InjectKey('R', kAlt); }, [&] {
                             shown = ControlText(116);
                             InjectKey(VK_ESCAPE);
                         }});
    EXPECT_FALSE(RunProjectSetupDialog(0, *Settings.ProjectSettings));
    EXPECT_EQ(shown, "0");
    EXPECT_EQ(c.FileHistoryCount, 3);
    ASSERT_TRUE(c.FileHistory[2]);
    EXPECT_EQ(windows.Received(UM_UPDATE_COMMANDS).size(), 1u);

    RunStepsInModalLoop({[] { InjectKey('R', kAlt); }, [] { InjectKey(VK_RETURN); }});
    EXPECT_TRUE(RunProjectSetupDialog(0, *Settings.ProjectSettings));
    EXPECT_EQ(c.FileHistoryCount, 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(c.FileHistory[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(windows.Received(UM_UPDATE_COMMANDS).size(), 2u);
    FrameHandle = 0;
}

// Open Main File hands the field's path on as a path, however it is spelt; with the field
// empty it browses first, in the current folder under its own title.
TEST_F(ProjectSetupTest, OpenMainFileOpensThePathAndBrowsesFirstWhenTheFieldIsEmpty)
{
    ScratchFolder folder;
    // A leading dash, a blank and a percent sign would each spoil a path that was taken for an
    // option, split into words or used as a format.
    std::string odd = folder.Write("-draft 100%.tex", "x\n");
    char cwd[4096] = {};
    // The browse dialog starts in the current folder, which belongs to the whole process, so the
    // old one is remembered here and restored as soon as the dialog has closed.
    ASSERT_TRUE(getcwd(cwd, sizeof cwd));
    ASSERT_EQ(chdir(folder.Path().c_str()), 0);
    std::vector<std::string> opened;
    auto open = [&](const std::string& path) { opened.push_back(path); };
    std::string browseTitle, browseFolder;
    bool stillOpen = false;
    // Alt+O is pressed twice. With the path in the field it goes straight to open and the dialog
    // stays; with the field empty a browse dialog appears first, and the name entered there is
    // passed on when Return accepts it. The final Escape closes Project Setup itself.
    RunDialogSteps({
        WorkStep([&](HWND) { TypeInto(115, odd.c_str()); }),
        WorkStep([&](HWND) { InjectKey('O', kAlt); }),
        WorkStep([&](HWND) {
            stillOpen = OpenDialogCount() == 1;
            TypeInto(115, "");
        }),
        ClosingStep([](HWND) { InjectKey('O', kAlt); }),
        WorkStep([&](HWND dlg) {
            char text[256] = {};
            GetWindowText(dlg, text, sizeof text);
            browseTitle = text;
            GetDlgItemText(dlg, kFolderText, text, sizeof text);
            browseFolder = text;
            // The name is entered without a folder, and open still has to receive the same string
            // as in the first pass.
            SetDlgItemText(dlg, kFileNameEdit, "-draft 100%.tex");
        }),
        ClosingStep([](HWND) { InjectKey(VK_RETURN); }),
        ClosingStep([](HWND) { InjectKey(VK_ESCAPE); }),
    });
    EXPECT_FALSE(RunProjectSetupDialog(0, *Settings.ProjectSettings, open));
    (void)chdir(cwd);
    EXPECT_TRUE(stillOpen) << "the dialog stays while the file opens";
    EXPECT_EQ(browseTitle, MainFileBrowseTitle);
    EXPECT_EQ(browseFolder, folder.Path());
    EXPECT_THAT(opened, ElementsAre(odd, odd));
    EXPECT_EQ(Settings.ProjectSettings->MainFile, "/w/thesis.tex") << "cancelled: the browsed name is not kept";
}
}  // namespace
