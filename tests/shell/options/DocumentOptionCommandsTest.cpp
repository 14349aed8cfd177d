// The frame's document option and information commands with the program's own dialogs,
// worked by keys and clicks: what each shows of the active document, what the frame does
// after OK, and the warning without a document.
#include "tests/shell/ShellFixture.h"

#include "core/services/CommandIds.h"
#include "core/services/FrameWindows.h"
#include "core/settings/ConfigurationSettings.h"
#include "core/settings/MainConfiguration.h"
#include "core/settings/SettingsRecords.h"
#include "dialogs/document/DocumentDialogs.h"
#include "editor/DocumentStatistics.h"
#include "editor/DocumentWindow.h"
#include "tests/support/BoxAnswers.h"
#include "tests/support/DialogSteps.h"
#include "tests/support/Input.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/Screenshot.h"
#include "winapi/controls/ControlStyles.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/host/HostInput.h"
#include "winapi/user/Focus.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"
#include "winapi/user/VirtualKeys.h"
#include "winapi/user/Window.h"
#include "winapi/user/WindowPaint.h"

#include <gmock/gmock.h>

#include <sstream>

namespace {
using ::testing::ElementsAre;

// The word count test copies this file and opens the copy, so TeX Live has to be installed under
// this path for it to run.
const char* const kSample = "/usr/share/texlive/texmf-dist/tex/latex/base/sample2e.tex";

// The helpers look up the innermost dialog afresh on every call. A control id therefore means a
// control of whichever dialog is on top at that moment, and the helpers belong inside the steps
// that run while a dialog is up.
class DocumentOptionCommandsTest : public ShellFixture {
protected:
    // The newest dialog has the highest index. The count is tested first because with no dialog
    // open the index would be -1.
    static HWND Innermost() { return OpenDialogCount() ? OpenDialog(OpenDialogCount() - 1) : 0; }
    static std::string Text(int id)
    {
        // The zeroed buffer yields an empty string if nothing is written to it; a text longer than
        // 511 characters is cut.
        char text[512] = {};
        GetDlgItemText(Innermost(), id, text, sizeof text);
        return text;
    }
    static void Click(int id)
    {
        HWND control = GetDlgItem(Innermost(), id);
        // A failed ASSERT returns from this helper only. The calling step goes on, so the test
        // still sends its closing key.
        ASSERT_NE(control, HWND(0)) << "control " << id;
        RECT r;
        GetClientRect(control, &r);
        // Clicks close to the left edge at mid height: a control 100 by 20 is hit at (6, 10), one
        // only 8 wide at x = 4, so the point stays inside narrow controls too.
        ClickHost(control, std::min<int>(6, r.right / 2), r.bottom / 2);
    }
    // The colour of the document's client area far from any text.
    static COLORREF EmptyAreaColor(HWND doc)
    {
        // The sample lies 4 pixels in from the right and bottom edges, so it shows the background
        // only while the document is short and its lines do not reach that corner.
        RECT r;
        GetClientRect(doc, &r);
        HDC dc = GetDC(doc);
        COLORREF c = GetPixel(dc, r.right - 4, r.bottom - 4);
        ReleaseDC(doc, dc);
        return c;
    }
};

TEST_F(DocumentOptionCommandsTest, WithoutADocumentWordCountAndStatusWarn)
{
    StartFrame();
    BoxAnswers boxes;
    // One answer for each command, queued before the messages are posted because the box appears
    // while the loop below is running.
    boxes.Answer(IDOK).Answer(IDOK);
    // The menu greys both without a document; the status bar's boxes still send them.
    for (int command : {CM_WORD_COUNT, CM_DOCUMENT_STATUS}) {
        // Each command is run to idle before the next is posted, so its box has been answered and
        // recorded by then.
        PostMessage(Frame().Handle, WM_COMMAND, static_cast<WPARAM>(command), 0);
        RunUntilIdle();
    }
    // The count comes first: with no boxes recorded, the loop over their texts would pass without
    // checking anything.
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    for (const RecordedBox& box : boxes.Boxes())
        EXPECT_EQ(box.Text, "Cannot establish communication with the active child!");
    EXPECT_EQ(OpenDialogCount(), 0);
}

// TeX Live's sample document: the dialog shows the counts the document computes, and its
// line and empty-line counts are those of the file.
TEST_F(DocumentOptionCommandsTest, WordCountShowsTheStatisticsOfTheActiveDocument)
{
    std::string path = WriteTexFile("sample2e.tex", ReadBack(kSample));
    std::istringstream in(ReadBack(path));
    DWORD lines = 0, empty = 0;
    // A final newline adds no line: "a\n\nb\n" gives three lines, one of them empty. Lines of
    // blanks and tabs alone count as empty.
    for (std::string line; std::getline(in, line); ++lines)
        if (line.find_first_not_of(" \t") == std::string::npos)
            ++empty;
    StartFrame({path});
    ASSERT_NE(Active(), nullptr);
    DocumentStatistics expected;
    // Computed from the same buffer the dialog reports on, so most checks below test what is
    // displayed, while lines and empty lines are compared with the independent count above.
    CountStatistics(Active()->Buffer, WholeTextStatisticsRange(Active()->Buffer), path.c_str(), expected);
    std::vector<std::string> shown;
    // The step is handed over before Choose, which returns only when the dialog has closed. The
    // locals it captures by reference are still alive then.
    RunStepsInModalLoop({[&] {
        // The order of the ids fixes the indexes used below: shown[0] is control 111, shown[5] is
        // 134 and shown[11] is 122. The texts must be read before Return closes the dialog.
        for (int id : {111, 112, 132, 113, 114, 134, 120, 140, 121, 118, 119, 122})
            shown.push_back(Text(id));
        InjectKey(VK_RETURN);
    }});
    Choose(MenuIdOfCommand(CM_WORD_COUNT));
    ASSERT_EQ(shown.size(), 12u);
    EXPECT_EQ(shown[0], path);
    // The leading blanks are part of the text: two before a count, one before a share or the empty
    // lines.
    EXPECT_EQ(shown[1], "  " + std::to_string(lines));
    EXPECT_EQ(shown[2], " " + std::to_string(empty) + " empty");
    // A lower bound, so that the comparisons cannot succeed on counts that are all zero.
    EXPECT_GT(expected.Words, 100u);
    EXPECT_EQ(shown[3], "  " + std::to_string(expected.Paragraphs));
    EXPECT_EQ(shown[4], "  " + std::to_string(expected.Words));
    EXPECT_EQ(shown[5], " " + std::to_string(expected.WordShare) + "%");
    EXPECT_EQ(shown[6], "  " + std::to_string(expected.Commands));
    EXPECT_EQ(shown[7], " " + std::to_string(expected.CommandShare) + "%");
    EXPECT_EQ(shown[8], "  " + std::to_string(expected.Comments));
    EXPECT_EQ(shown[9], "  " + std::to_string(expected.DisplayedMath));
    EXPECT_EQ(shown[10], "  " + std::to_string(expected.TextEquations));
    EXPECT_EQ(shown[11], "  " + std::to_string(expected.TextQuotes));
    EXPECT_GT(expected.Commands, 20u);
    EXPECT_GT(expected.TextEquations, 0u) << "the sample has inline math";
}

TEST_F(DocumentOptionCommandsTest, DocumentStatusOkAppliesTheFlagsToTheDocument)
{
    std::string path = WriteTexFile("a.tex", "\\section{A}\ntext\n");
    StartFrame({path});
    ASSERT_NE(Active(), nullptr);
    std::string name;
    // The first round ticks the box and cancels. A dialog that wrote to the document at once, not
    // on OK, would fail the check after it.
    RunStepsInModalLoop({[&] {
                             name = Text(132);
                             InjectKey('R', kAlt);
                         },
                         [] { InjectKey(VK_ESCAPE); }});
    Choose(MenuIdOfCommand(CM_DOCUMENT_STATUS));
    EXPECT_EQ(name, path);
    EXPECT_FALSE(Active()->Status & StatusReadOnly) << "cancelled";

    // The flag is still clear after the cancel, so a single Alt+R sets it.
    RunStepsInModalLoop({[] { InjectKey('R', kAlt); }, [] { InjectKey(VK_RETURN); }});
    Choose(MenuIdOfCommand(CM_DOCUMENT_STATUS));
    EXPECT_TRUE(Active()->Status & StatusReadOnly);
}

TEST_F(DocumentOptionCommandsTest, ScreenLayoutShowsTheActiveWindowsSize)
{
    std::string path = WriteTexFile("a.tex", "text\n");
    StartFrame({path});
    ASSERT_NE(Active(), nullptr);
    std::string size;
    RunStepsInModalLoop({[&] {
        size = Text(126);
        InjectKey(VK_ESCAPE);
    }});
    Choose(MenuIdOfCommand(CM_SCREEN_LAYOUT));
    // The expected text comes from the dialog's own formatting function; the check after it rules
    // out a window of zero columns.
    EXPECT_EQ(size, ScreenLayoutWindowSizeText(Active()->GetVisibleColumns(), Active()->GetVisibleLines()));
    EXPECT_GT(Active()->GetVisibleColumns(), 0);

    // With its only document closed the frame still opens the dialog, which then shows the
    // placeholder in place of a size.
    SendMessage(Active()->Handle, WM_CLOSE, 0, 0);
    RunUntilIdle();
    ASSERT_TRUE(Documents().empty());
    RunStepsInModalLoop({[&] {
        size = Text(126);
        InjectKey(VK_ESCAPE);
    }});
    Choose(MenuIdOfCommand(CM_SCREEN_LAYOUT));
    EXPECT_EQ(size, NotAvailableText);
}

// OK puts the instance title on the caption and a reset list leaves the File menu without
// recent files; Open Main File opens the path as a file, whatever its characters.
TEST_F(DocumentOptionCommandsTest, ProjectSetupRetitlesTheFrameResetsTheListAndOpensTheMainFile)
{
    std::string a = WriteTexFile("a.tex", "alpha\n");
    // A leading '-' could be taken for a switch, the blank for the end of the name and '%' for a
    // format character.
    std::string odd = WriteTexFile("-draft 100%.tex", "draft\n");
    Settings.ConfigurationSettings->FileListLengthOn = 1;
    Settings.ConfigurationSettings->FileListLength = 9;
    Settings.ConfigurationSettings->FileMenuLengthOn = 1;
    Settings.ConfigurationSettings->FileMenuLength = 4;
    StartFrame({a});
    SendMessage(Active()->Handle, WM_CLOSE, 0, 0);
    RunUntilIdle();
    // Counts the File menu items that contain "a.tex". The other file's name does not contain it,
    // so opening that file leaves the count alone.
    auto recent = [&] {
        int n = 0;
        for (const std::string& t : FileMenuTexts())
            n += t.find("a.tex") != std::string::npos;
        return n;
    };
    ASSERT_EQ(recent(), 1) << "the closed file is remembered";
    // Starts false, so the test also fails if the step that sets it never runs.
    bool dialogKeptFocus = false;

    RunStepsInModalLoop({
        [&] {
            HWND field = GetDlgItem(Innermost(), 115);
            SetWindowText(field, odd.c_str());
            InjectKey('O', kAlt);
        },
        [&] {
            // Checked one step after Alt+O, when the new document has had its chance to take the
            // focus. Alt+R then resets the list, which Escape must undo.
            dialogKeptFocus = IsChild(Innermost(), GetFocus()) != FALSE;
            InjectKey('R', kAlt);
        },
        [] { InjectKey(VK_ESCAPE); },
    });
    Choose(MenuIdOfCommand(CM_PROJECT_SETUP));
    EXPECT_TRUE(dialogKeptFocus) << "the dialog took the focus back from the new document";
    ASSERT_EQ(Documents().size(), 1u) << "the main file opened while the dialog was up";
    EXPECT_EQ(Active()->FileName, odd);
    EXPECT_EQ(recent(), 1) << "cancelled: the list is kept";

    RunStepsInModalLoop({
        [&] {
            HWND field = GetDlgItem(Innermost(), 114);
            SetFocus(field);
            // The 16-bit form of EM_SETSEL packs the start, 0, into the low word and the end,
            // 0xFFFF, into the high word. That selects everything, so the typed title replaces the
            // old one.
            SendMessage(field, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
            InjectText("Thesis");
        },
        [] { InjectKey('R', kAlt); },
        [] { InjectKey(VK_RETURN); },
    });
    Choose(MenuIdOfCommand(CM_PROJECT_SETUP));
    char caption[64] = {};
    GetWindowText(Frame().Handle, caption, sizeof caption);
    EXPECT_STREQ(caption, "Thesis");
    EXPECT_EQ(Settings.ProjectSettings->InstanceTitle, "Thesis");
    EXPECT_EQ(Settings.ConfigurationSettings->FileHistoryCount, 0);
    EXPECT_EQ(recent(), 0) << "the File menu lost its recent files";
}

// OK recolours the open document through the frame's broadcast; Cancel leaves it.
TEST_F(DocumentOptionCommandsTest, TextColorsOkRecoloursTheOpenDocument)
{
    std::string path = WriteTexFile("a.tex", "text\n");
    // A COLORREF holds blue, green and red from high byte to low, so this is red 0xFF, green 0xC0
    // and no blue.
    Settings.MainConfiguration->CustomColors[2] = 0x00C0FF;
    StartFrame({path});
    ASSERT_NE(Active(), nullptr);
    HWND doc = Active()->Handle;
    COLORREF before = EmptyAreaColor(doc);
    // If the document already had this colour, the final check would prove nothing.
    ASSERT_NE(before, 0x00C0FFu);

    RunStepsInModalLoop({[] { Click(182); }, [] { InjectKey(VK_ESCAPE); }});
    Choose(MenuIdOfCommand(CM_TEXT_COLORS));
    // The pixel is read only after pending paint messages are handled; otherwise it could still
    // show the old colour.
    RunUntilIdle();
    EXPECT_EQ(EmptyAreaColor(doc), before) << "cancelled";

    RunStepsInModalLoop({[] { Click(182); }, [] { InjectKey('O', kAlt); }});
    Choose(MenuIdOfCommand(CM_TEXT_COLORS));
    RunUntilIdle();
    EXPECT_EQ(Settings.TextModeColorTable->Modes[0].Background, 0x00C0FF);
    EXPECT_EQ(EmptyAreaColor(doc), 0x00C0FFu) << "the document took mode 0's new background";
}

TEST_F(DocumentOptionCommandsTest, AboutAndTabsSetupOpenFromTheFrame)
{
    StartFrame();
    std::string caption;
    RunStepsInModalLoop({[&] {
        char text[128] = {};
        GetWindowText(Innermost(), text, sizeof text);
        caption = text;
        InjectKey(VK_RETURN);
    }});
    Choose(MenuIdOfCommand(CM_ABOUT));
    EXPECT_EQ(caption, AboutCaption);

    // Differs from the 8 typed below, so the final check can only pass if OK stores the value.
    Settings.TabSettings->TabLength = 4;
    RunStepsInModalLoop({[] {
                             // The old text is selected first; without that the 8 would be added
                             // to the 4 and give 48 or 84.
                             SetFocus(GetDlgItem(Innermost(), 111));
                             SendMessage(GetDlgItem(Innermost(), 111), EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
                             InjectText("8");
                         },
                         [] { InjectKey(VK_RETURN); }});
    Choose(MenuIdOfCommand(CM_TABS_SETUP));
    EXPECT_EQ(Settings.TabSettings->TabLength, 8);
}
}  // namespace
