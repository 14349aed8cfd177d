// The frame's font, page, help, main-document, Save Settings As and key-bindings commands
// through the real loop: Font Selection repaints the documents in the new font, Print Setup
// from Printed Page Layout runs after the dialog has closed, Help buttons and the Help menu
// open the viewer on their pages, the report lands beside the initialization file, and a
// saved settings file is what a start with -E= reads back.
#include "tests/shell/ShellFixture.h"

#include "core/initfile/InitFile.h"
#include "core/services/CommandIds.h"
#include "core/services/FrameWindows.h"
#include "core/settings/SettingsRecords.h"
#include "core/startup/DataFile.h"
#include "core/startup/HelpTopics.h"
#include "core/startup/StartUp.h"
#include "editor/DocumentWindow.h"
#include "tests/support/BoxAnswers.h"
#include "tests/support/DialogSteps.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/ScratchFolder.h"
#include "winapi/comdlg/CommonDialogs.h"
#include "winapi/controls/ControlStyles.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/help/HelpFile.h"
#include "winapi/help/HelpViewer.h"
#include "winapi/host/HostInput.h"
#include "winapi/kernel/FileFaults.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sstream>

namespace {
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

// The tests use the help and data files of the source tree, while the initialization file, and
// with it the report and saved settings, stays in the scratch folder.
class FrameDialogCommandsTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // Set after the base SetUp and valid for the whole test unless the test changes it, as the
        // one for a missing help file does.
        Settings.ProgramFiles->HelpPath = std::string(TARNEL_SOURCE_DIR) + "/data/tarnel.hlp";
        Settings.ConfigurationSettings->InitFilePath = folder / "tarnel.ini";
        // A failure here makes the test framework skip the test body, though TearDown still runs.
        ASSERT_TRUE(LoadDataFile(std::string(TARNEL_SOURCE_DIR) + "/data/tarnel.dat"));
    }
    void TearDown() override
    {
        // A failed ASSERT can leave a test early, so faults and viewer are cleared here too,
        // before the base class tears down and the next test starts.
        ClearFileFaults();
        CloseHelpViewer();
        ShellFixture::TearDown();
    }
    static HWND Innermost() { return OpenDialogCount() ? OpenDialog(OpenDialogCount() - 1) : 0; }
    // Takes the dialog as an argument, so it also reaches a modeless dialog such as the tool bar
    // setup. It clicks the centre of the control.
    static void Click(HWND dialog, int id)
    {
        HWND control = GetDlgItem(dialog, id);
        ASSERT_NE(control, HWND(0)) << id;
        RECT r{};
        GetClientRect(control, &r);
        ClickHost(control, r.right / 2, r.bottom / 2);
    }
    // The lowest row of the window's backing image with a pixel that is not the background
    // of its top left corner: where the text ends.
    static int LowestInkRow(HWND hwnd)
    {
        RECT r{};
        GetClientRect(hwnd, &r);
        HDC dc = GetDC(hwnd);
        // The paper colour is sampled 20 pixels in from the right edge and 2 above the bottom, so
        // no text may reach that spot.
        COLORREF paper = GetPixel(dc, r.right - 20, r.bottom - 2);
        int lowest = -1;
        // Each row with ink overwrites the result and the break leaves only the column loop, so
        // the last inked row wins: ink in rows 3 to 40 gives 40, none gives -1. Just the first 200
        // rows and every second column are looked at, so the answer never exceeds 199.
        for (int y = 0; y < std::min<int>(r.bottom, 200); ++y)
            for (int x = 0; x < std::min<int>(r.right - 20, 200); x += 2)
                if (GetPixel(dc, x, y) != paper) {
                    lowest = y;
                    break;
                }
        ReleaseDC(hwnd, dc);
        return lowest;
    }
    std::vector<std::string> ReportLines(const std::string& path)
    {
        std::vector<std::string> lines;
        std::istringstream in(ReadBack(path));
        for (std::string line; std::getline(in, line);) {
            // The carriage return of a CR LF ending is dropped, so tests can compare whole lines
            // with plain strings.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }
};

TEST_F(FrameDialogCommandsTest, ANewEditorFontRepaintsEveryOpenDocumentInIt)
{
    StartFrame({WriteTexFile("a.tex", "MMMM\nMMMM\nMMMM\n"), WriteTexFile("b.tex", "WWWW\nWWWW\nWWWW\n")});
    ASSERT_EQ(Documents().size(), 2u);
    // Kept in the order of Documents() and matched by index below, so the commands in between must
    // not reorder the documents.
    std::vector<int> before;
    for (DocumentWindow* d : Documents())
        before.push_back(LowestInkRow(d->Handle));
    LONG oldHeight = Settings.EditorFont->Metrics.tmHeight;
    int barHeight = Settings.StatusBarFont->BarHeight;
    // The steps are queued before Choose because the dialogs run inside it. A work step leaves its
    // dialog open and a closing step ends it: each of the two buttons opens a font dialog on top,
    // which closes before the next button is clicked.
    RunDialogSteps({
        WorkStep([](HWND dialog) { Click(dialog, 111); }),
        ClosingStep([](HWND font) {
            SetDlgItemText(font, kSizeCombo, "24");
            Click(font, IDOK);
        }),
        WorkStep([](HWND dialog) { Click(dialog, 112); }),
        ClosingStep([](HWND font) {
            SetDlgItemText(font, kSizeCombo, "16");
            Click(font, IDOK);
        }),
        ClosingStep([](HWND dialog) { Click(dialog, IDOK); }),
    });
    Choose(MenuIdOfCommand(CM_FONT_SELECTION));
    RunUntilIdle();
    EXPECT_GT(Settings.EditorFont->Metrics.tmHeight, oldHeight);
    EXPECT_GT(Settings.StatusBarFont->BarHeight, barHeight) << "the status bar is laid out for its new font";
    std::vector<DocumentWindow*> docs = Documents();
    // The last ink has to drop by more than 20 pixels, roughly 7 for each of the three rows. A
    // document that was not repainted would keep its old value.
    for (std::size_t i = 0; i < docs.size(); ++i)
        EXPECT_GT(LowestInkRow(docs[i]->Handle), before[i] + 20) << "document " << i << " shows three taller rows";
}

TEST_F(FrameDialogCommandsTest, PrintSetupFromPageLayoutRunsOnceTheLayoutIsStoredAndTheDialogClosed)
{
    StartFrame();
    // The -1 tells a setup dialog that never appeared from one that ran with some number of
    // dialogs open.
    int dialogsAtSetup = -1;
    std::string setupCaption;
    RunDialogSteps({
        ClosingStep([](HWND layout) {
            SetDlgItemText(layout, 111, "12");
            Click(layout, 128);
        }),
        ClosingStep([&](HWND setup) {
            // The count includes the setup dialog itself, so 1 means the layout dialog has gone;
            // nested inside it, the count would be 2.
            dialogsAtSetup = OpenDialogCount();
            char caption[80] = {};
            GetWindowText(setup, caption, sizeof caption);
            setupCaption = caption;
            Click(setup, IDCANCEL);
        }),
    });
    Choose(MenuIdOfCommand(CM_PAGE_LAYOUT));
    RunUntilIdle();
    EXPECT_EQ(Settings.LayoutSettings->PrintLeft, 12);
    EXPECT_EQ(dialogsAtSetup, 1) << "the printer setup (\"" << setupCaption << "\") runs alone";
    EXPECT_EQ(OpenDialogCount(), 0);
}

TEST_F(FrameDialogCommandsTest, PageLayoutAndPageHeadersRoundTripTheirRecordsThroughTheSettingsFile)
{
    StartFrame();
    // The record keeps the spacing in thousandths: 1500 is shown as "1.50", and the "2.25" typed
    // below comes back as 2250.
    Settings.LayoutSettings->PrintLineSpacing = 1500;
    Settings.PageHeaderSettings->PageLabel = "Page ";
    std::string spacingShown, labelShown;
    RunDialogSteps({
        WorkStep([&](HWND layout) {
            char text[16] = {};
            GetDlgItemText(layout, 114, text, sizeof text);
            spacingShown = text;
            SetDlgItemText(layout, 114, "2.25");
            SetDlgItemText(layout, 113, "4");
            // Opens the headers dialog on top of the layout dialog, which stays open with its
            // edits until the last step confirms it.
            Click(layout, 129);
        }),
        ClosingStep([&](HWND headers) {
            char text[40] = {};
            GetDlgItemText(headers, 115, text, sizeof text);
            labelShown = text;
            SetDlgItemText(headers, 115, "Blatt ");
            SetDlgItemText(headers, 117, "5");
            Click(headers, IDOK);
        }),
        ClosingStep([](HWND layout) { Click(layout, IDOK); }),
    });
    Choose(MenuIdOfCommand(CM_PAGE_LAYOUT));
    RunUntilIdle();
    EXPECT_EQ(spacingShown, "1.50");
    EXPECT_EQ(labelShown, "Page ");
    ASSERT_TRUE(SaveInitFile(Settings.ConfigurationSettings->InitFilePath, true));
    // The fields are wiped after saving, so the values checked below can only have come from the
    // file.
    Settings.LayoutSettings->PrintLineSpacing = 0;
    Settings.LayoutSettings->PrintBottom = 0;
    Settings.PageHeaderSettings->PageLabel.clear();
    Settings.PageHeaderSettings->LinesAfterHeader = 0;
    ASSERT_TRUE(ReadInitFileSection(Settings.ConfigurationSettings->InitFilePath, 23));
    ASSERT_TRUE(ReadInitFileSection(Settings.ConfigurationSettings->InitFilePath, 41));
    EXPECT_EQ(Settings.LayoutSettings->PrintLineSpacing, 2250);
    EXPECT_EQ(Settings.LayoutSettings->PrintBottom, 4);
    // The trailing blank has to survive both the dialog and the file, since it separates the label
    // from what follows.
    EXPECT_EQ(Settings.PageHeaderSettings->PageLabel, "Blatt ");
    EXPECT_EQ(Settings.PageHeaderSettings->LinesAfterHeader, 5);
}

TEST_F(FrameDialogCommandsTest, HelpButtonsOpenTheViewerOnTheirDialogsPage)
{
    StartFrame({WriteTexFile("a.tex", "text\n")});
    // This dialog is modeless: Choose returns while it is still open, so it is clicked directly
    // and not through queued steps.
    Choose(MenuIdOfCommand(CM_TOOL_BAR_SETUP));
    ASSERT_NE(frame->ToolBarDialog, nullptr);
    HWND toolBarDialog = frame->ToolBarDialog->Handle;
    Click(toolBarDialog, 998);
    RunUntilIdle();
    HelpViewerState s = GetHelpViewerState();
    EXPECT_TRUE(s.Open);
    EXPECT_EQ(s.Page, "tool-bar-appearance");
    EXPECT_EQ(s.Title, "Tarnel Help - Tool Bar Appearance");
    Click(toolBarDialog, IDCANCEL);
    RunUntilIdle();

    std::string page;
    // The Find dialog runs inside Choose, so one step clicks Help and the next reads the page
    // while the dialog is still up. The viewer last showed the tool bar page, so a button that did
    // nothing would be noticed.
    RunDialogSteps({
        WorkStep([](HWND find) { Click(find, 998); }),
        ClosingStep([&](HWND find) {
            page = GetHelpViewerState().Page;
            Click(find, IDCANCEL);
        }),
    });
    Choose(MenuIdOfCommand(CM_FIND));
    RunUntilIdle();
    EXPECT_EQ(page, "find-text");
}

TEST_F(FrameDialogCommandsTest, TheHelpMenuOpensContentsSearchHelpOnHelpAndGettingStarted)
{
    StartFrame();
    struct Row {
        int Command;
        const char* Page;
        bool Searching;
    };
    // The order matters for the last row: Search keeps the page shown by the row before it and
    // only moves the focus to the search field.
    const Row rows[] = {{CM_HELP_CONTENTS, "contents", false},
                        {CM_HELP_ON_HELP, "help-on-help", false},
                        {CM_HELP_TOPIC, "getting-started", false},
                        {CM_HELP_SEARCH, "getting-started", true}};
    for (const Row& row : rows) {
        PostMessage(frame->Handle, WM_COMMAND, static_cast<WPARAM>(row.Command), 0);
        RunUntilIdle();
        HelpViewerState s = GetHelpViewerState();
        EXPECT_TRUE(s.Open) << row.Command;
        EXPECT_EQ(s.Page, row.Page) << row.Command;
        EXPECT_EQ(s.SearchFocused, row.Searching) << row.Command;
    }
    // The help file is read a second time, independently of the viewer, to learn how many keywords
    // it has. With nothing typed, the search must match them all.
    HelpFile shipped;
    std::string error;
    ASSERT_TRUE(ReadHelpFile(Settings.ProgramFiles->HelpPath, shipped, error));
    EXPECT_EQ(GetHelpViewerState().Matches.size(), shipped.Index().size()) << "the search lists every keyword";
    CloseFrame();
    EXPECT_FALSE(GetHelpViewerState().Open) << "the viewer closes with the frame";
}

TEST_F(FrameDialogCommandsTest, AMissingHelpFileIsReported)
{
    StartFrame();
    // Changed after the frame has started, so the command must look up the path when it runs. The
    // scratch folder holds no file of this name.
    Settings.ProgramFiles->HelpPath = folder / "tarnel.hlp";
    BoxAnswers boxes;
    boxes.Answer(IDOK);
    PostMessage(frame->Handle, WM_COMMAND, CM_HELP_CONTENTS, 0);
    RunUntilIdle();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Text, "The help file \"" + (folder / "tarnel.hlp") + "\" cannot be read.");
    EXPECT_FALSE(GetHelpViewerState().Open);
}

TEST_F(FrameDialogCommandsTest, SetAndClearMainDocument)
{
    std::string paper = WriteTexFile("paper.tex", "x\n");
    StartFrame({paper});
    ProjectSettings& p = *Settings.ProjectSettings;
    // Cleared first, so the 1 found below comes from the command, which takes the name of the
    // active document.
    p.EnableMainFile = 0;
    PostMessage(frame->Handle, WM_COMMAND, CM_SET_MAIN_DOCUMENT, 0);
    RunUntilIdle();
    EXPECT_EQ(p.MainFile, paper);
    EXPECT_EQ(p.EnableMainFile, 1);
    PostMessage(frame->Handle, WM_COMMAND, CM_CLEAR_MAIN_DOCUMENT, 0);
    RunUntilIdle();
    EXPECT_EQ(p.EnableMainFile, 0);
    EXPECT_EQ(p.MainFile, paper) << "the name is kept for the next Set";
}
TEST_F(FrameDialogCommandsTest, TheReportListsTheShippedKeysWithTheirMenuPathsBesideTheInitializationFile)
{
    StartFrame();
    BoxAnswers boxes;
    boxes.Answer(IDOK);
    PostMessage(frame->Handle, WM_COMMAND, CM_LIST_KEY_BINDINGS, 0);
    RunUntilIdle();
    std::string report = folder / "tarnel.log";
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Text, "Key Bindings written in \"" + report + "\".");
    std::vector<std::string> lines = ReportLines(report);
    // Stops the test before the first lines are indexed if the report is empty or very short.
    ASSERT_GT(lines.size(), 10u);
    EXPECT_EQ(lines[0], "Tarnel Key Bindings");
    // The underline is as long as its heading: 19 characters here, 33 for the double stroke
    // heading further down.
    EXPECT_EQ(lines[1], std::string(19, '='));
    EXPECT_EQ(lines[2], "");
    // Looks for the whole line, padding included, so a shifted menu path column fails as well as a
    // missing key. The index it returns lets the checks below compare positions.
    auto at = [&](const std::string& line) {
        auto it = std::find(lines.begin(), lines.end(), line);
        EXPECT_NE(it, lines.end()) << "missing: \"" << line << "\"";
        return it - lines.begin();
    };
    // Letters with their modifiers first, then the function keys, then the other keys.
    long ctrlO = at("O-Ctrl                   File/Open...");
    long ctrlShiftS = at("S-Ctrl+Shift             File/Save All");
    long bullet = at("J-Ctrl                   Edit/Insert/Next Bullet");
    long f1 = at("F1                       Help/Contents");
    long shiftF3 = at("F3-Shift                 Search/Find Previous");
    long f9 = at("F9                       TeX/Next LaTeX Error");
    long ins = at("Ins                      Edit/Insert/Overwrite");
    long altRight = at("Right-Alt                Format/Indent Block");
    // The chain fixes the order inside the groups as well: J before O before S, and F1 before F3
    // before F9.
    EXPECT_LT(bullet, ctrlO);
    EXPECT_LT(ctrlO, ctrlShiftS);
    EXPECT_LT(ctrlShiftS, f1);
    EXPECT_LT(f1, shiftF3);
    EXPECT_LT(shiftF3, f9);
    EXPECT_LT(f9, ins);
    EXPECT_LT(ins, altRight);
    long doubles = at("Tarnel Double Stroke Key Bindings");
    EXPECT_EQ(lines[static_cast<std::size_t>(doubles) - 1], "");
    EXPECT_EQ(lines[static_cast<std::size_t>(doubles) + 1], std::string(33, '='));
    // A double stroke group has the first key as its heading, set off by a blank line, with the
    // second keys indented by four blanks under it.
    long popup = at("K-Ctrl                   Ctrl+K Block");
    EXPECT_EQ(lines[static_cast<std::size_t>(popup) - 1], "");
    EXPECT_EQ(lines[static_cast<std::size_t>(popup) + 1], "    C                        Comment Out Lines");
    EXPECT_GT(popup, altRight);
}

TEST_F(FrameDialogCommandsTest, AFailedWriteOrCloseIsReportedAndKeepsTheEarlierReport)
{
    StartFrame();
    std::string report = folder / "tarnel.log";
    BoxAnswers boxes;
    // One answer for the report that succeeds and one for each of the two that fail.
    boxes.Answer(IDOK).Answer(IDOK).Answer(IDOK);
    PostMessage(frame->Handle, WM_COMMAND, CM_LIST_KEY_BINDINGS, 0);
    RunUntilIdle();
    std::string earlier = ReadBack(report);
    ASSERT_THAT(earlier, HasSubstr("Tarnel Double Stroke Key Bindings"));
    // A changed menu caption makes any new report differ from the first. Without it, a report that
    // was overwritten in spite of the failure could look the same as the earlier one.
    Settings.MenuModel->Entries[0].Caption = "Changed";
    InjectWriteFailure(300);
    PostMessage(frame->Handle, WM_COMMAND, CM_LIST_KEY_BINDINGS, 0);
    RunUntilIdle();
    // The write fault is removed before the close fault is set, so the third command can fail only
    // at the close.
    ClearFileFaults();
    InjectCloseFailure();
    PostMessage(frame->Handle, WM_COMMAND, CM_LIST_KEY_BINDINGS, 0);
    RunUntilIdle();
    ClearFileFaults();
    ASSERT_EQ(boxes.Boxes().size(), 3u);
    EXPECT_EQ(boxes.Boxes()[1].Text, "Error writing on \"" + report + "\".") << "a write after the heading failed";
    EXPECT_EQ(boxes.Boxes()[2].Text, "Error writing on \"" + report + "\".") << "the close failed";
    EXPECT_EQ(ReadBack(report), earlier);
    // A leftover would have something after "tarnel.log."; the report itself has no dot at its end
    // and is not matched.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        EXPECT_THAT(entry.path().filename().string(), Not(HasSubstr("tarnel.log."))) << "no temporary file is left";
}

TEST_F(FrameDialogCommandsTest, AFileOfTheReportsNameThatIsNoReportIsReplacedOnlyWhenTheUserAgrees)
{
    StartFrame();
    std::string own = folder.Write("tarnel.log", "my notes\n");
    BoxAnswers boxes;
    // Two commands use three answers: No ends the first, while the second needs Yes for the
    // question and OK for the message that the report was written.
    boxes.Answer(IDNO).Answer(IDYES).Answer(IDOK);
    PostMessage(frame->Handle, WM_COMMAND, CM_LIST_KEY_BINDINGS, 0);
    RunUntilIdle();
    EXPECT_EQ(ReadBack(own), "my notes\n");
    PostMessage(frame->Handle, WM_COMMAND, CM_LIST_KEY_BINDINGS, 0);
    RunUntilIdle();
    ASSERT_EQ(boxes.Boxes().size(), 3u);
    EXPECT_EQ(boxes.Boxes()[0].Text, "The file \"" + own + "\" exists and is no key bindings report.\r\nReplace it?");
    EXPECT_EQ(boxes.Boxes()[1].Text, boxes.Boxes()[0].Text);
    EXPECT_THAT(boxes.Boxes()[2].Text, HasSubstr("Key Bindings written in"));
    EXPECT_THAT(ReadBack(own), HasSubstr("Tarnel Key Bindings"));
}

TEST_F(FrameDialogCommandsTest, SaveSettingsAsWritesAFileThatAStartWithItReadsBack)
{
    StartFrame();
    Settings.TabSettings->TabLength = 7;
    Settings.LayoutSettings->PrintLeft = 13;
    Settings.PageHeaderSettings->PageLabel = "Seite ";
    std::string saved = folder / "saved.ini";
    std::string title;
    RunDialogSteps({ClosingStep([&](HWND dialog) {
        char caption[64] = {};
        GetWindowText(dialog, caption, sizeof caption);
        title = caption;
        SetDlgItemText(dialog, kFileNameEdit, saved.c_str());
        Click(dialog, IDOK);
    })});
    PostMessage(frame->Handle, WM_COMMAND, CM_SAVE_INIT_FILE_AS, 0);
    RunUntilIdle();
    EXPECT_EQ(title, "Save Settings As");
    ASSERT_TRUE(IsGoodInitFile(saved));
    EXPECT_EQ(Settings.ConfigurationSettings->InitFilePath, saved) << "the settings file is the new one now";
    // Read before the frame closes, so it holds what the command wrote and nothing a shutdown
    // might add.
    std::string written = ReadBack(saved);
    CloseFrame();

    // The hooks are copied before the second start and put back after loading, so that start
    // cannot leave its own in force.
    InitFileHooks hooks = InitFileHooksInForce();
    // Starts the settings again as the program would with this switch; the values checked below
    // must then come from the saved file.
    ASSERT_EQ(StartUpSettings({TARNEL_PROGRAM, {"tarnel", "-E=" + saved}}), StartUpResult::Continue);
    ASSERT_TRUE(LoadInitFile());
    InitFileHooksInForce() = hooks;
    EXPECT_EQ(Settings.ConfigurationSettings->InitFilePath, saved);
    EXPECT_EQ(Settings.TabSettings->TabLength, 7);
    EXPECT_EQ(Settings.LayoutSettings->PrintLeft, 13);
    EXPECT_EQ(Settings.PageHeaderSettings->PageLabel, "Seite ");
    std::string again = folder / "again.ini";
    // Saving once more and comparing the two files covers all that is written, not just the three
    // values above: a setting lost or altered on reading would change the text.
    ASSERT_TRUE(SaveInitFile(again, true));
    EXPECT_EQ(ReadBack(again), written) << "every setting read back as it was written";
    // The records now hold the second start's values. They are freed and allocated anew, first
    // records before the remaining ones, so the teardown that follows finds a complete set.
    FreeAllSettings();
    AllocateFirstSettingsRecords();
    AllocateRemainingSettingsRecords();
}
TEST_F(FrameDialogCommandsTest, TheViewerAsShownOnTwoPages)
{
    StartFrame();
    PostMessage(frame->Handle, WM_COMMAND, CM_HELP_CONTENTS, 0);
    RunUntilIdle();
    std::string out = TARNEL_TEST_OUTPUT;
    // The pictures are not compared with anything; the test only requires that they can be
    // written.
    EXPECT_TRUE(SaveHelpViewerImage((out + "/help-viewer-contents.png").c_str()));
    ShowHelpTopic(frame->Handle, 18);
    // Typing in the search field moves the viewer to the page of the matching keyword, so "fo"
    // must lead to font-selection before the second picture is taken.
    ASSERT_TRUE(TypeInHelpSearch("fo"));
    EXPECT_EQ(GetHelpViewerState().Page, "font-selection");
    EXPECT_TRUE(SaveHelpViewerImage((out + "/help-viewer-font-selection.png").c_str()));
}
}  // namespace
