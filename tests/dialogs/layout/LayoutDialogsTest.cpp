// Font Selection, Printed Page Layout and Page Headers on their records: what they show, what
// OK stores and Cancel keeps, the numbers they refuse, the font dialogs they run, and Print
// and Print Setup asking the frame only once the dialog has closed with its checks passed.
#include "tests/dialogs/DialogsTestSupport.h"

#include "core/services/FrameWindows.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/SettingsRecords.h"
#include "dialogs/layout/LayoutDialogs.h"
#include "tests/support/BoxAnswers.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/RecordingWindow.h"
#include "tests/support/Screenshot.h"
#include "winapi/comdlg/CommonDialogs.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/host/HostInput.h"
#include "winapi/controls/ControlStyles.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"

#include <gmock/gmock.h>

#include <cstring>

namespace {
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

// Gives each test real fonts in the four records the dialogs work on, and helpers that act on the
// innermost open dialog. When one dialog opens another, the same Click and Type calls thus reach
// the newer one until it closes.
class LayoutDialogsTest : public DialogsTest {
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        MakeFont(*Settings.EditorFont, "DejaVu Sans Mono", -13);
        MakeFont(Settings.StatusBarFont->Font, "DejaVu Sans", -11);
        MakeFont(Settings.LayoutSettings->PrintFont, "DejaVu Sans Mono", -12);
        MakeFont(Settings.PageHeaderSettings->HeaderFont, "DejaVu Serif", -12);
    }
    // The old font objects are deleted before the record is overwritten, because their handles
    // would be lost afterwards. The face name must fit lfFaceName with its terminator. A failed
    // assertion leaves only this function; SetUp goes on.
    static void MakeFont(FontRecord& record, const char* face, int height)
    {
        DeleteFontObjects(record);
        record.LogFont = LOGFONT{};
        std::strcpy(record.LogFont.lfFaceName, face);
        record.LogFont.lfHeight = height;
        ASSERT_TRUE(CreateFontRecord(record));
    }
    // A click in the middle of the open dialog's control, through the desktop's input.
    static void Click(int id)
    {
        HWND control = OpenControl(id);
        ASSERT_NE(control, HWND(0)) << id;
        RECT r{};
        GetClientRect(control, &r);
        // A client rectangle starts at 0,0, so half of right and bottom is the middle of the
        // control.
        ClickHost(control, r.right / 2, r.bottom / 2);
    }
    static void Type(int id, const char* text) { SetDlgItemText(InnermostDialog(), id, text); }
    static bool IsChecked(int id) { return IsDlgButtonChecked(InnermostDialog(), id) != 0; }
    // Lists the faces offered by an open font dialog. What is missing from the list is as telling
    // as what is in it, since the text font is limited to fixed pitch.
    static std::vector<std::string> FaceList(HWND fontDialog)
    {
        std::vector<std::string> faces;
        LRESULT n = SendDlgItemMessage(fontDialog, kFaceCombo, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < n; ++i) {
            char face[LF_FACESIZE + 1] = {};
            SendDlgItemMessage(fontDialog, kFaceCombo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(face));
            faces.push_back(face);
        }
        return faces;
    }
};

// ---- Printed Page Layout -------------------------------------------------------------------

TEST_F(LayoutDialogsTest, PageLayoutShowsTheRecordAndOkStoresItCancelKeepsIt)
{
    LayoutSettings& l = *Settings.LayoutSettings;
    // Line spacing is kept in thousandths: 1000 is shown as "1.00", and "1.25" is stored as 1250.
    l.PrintLeft = 5, l.PrintTop = 3, l.PrintBottom = 2, l.PrintLineSpacing = 1000;
    l.SpacingCustom = 1, l.PrintLineNumbers = 1, l.PrintWrapLongLines = 0;
    // Kept to follow who owns the font: after Cancel the handle must still be valid, after OK it
    // must have been deleted.
    HFONT oldFont = l.PrintFont.Font;
    std::vector<std::string> shown;
    std::vector<bool> checks;
    RunDialogSteps({
        WorkStep([&](HWND) {
            shown = {ControlText(111), ControlText(112), ControlText(113), ControlText(114)};
            checks = {IsChecked(116), IsChecked(118), IsChecked(124), IsChecked(125)};
            Type(111, " 7");
            Type(114, "1.25");
            Click(125);
            Click(116);
        }),
        ClosingStep([](HWND) { Click(IDCANCEL); }),
    });
    EXPECT_FALSE(RunPageLayoutDialog(0, l));
    EXPECT_THAT(shown, ElementsAre("5", "3", "2", "1.00"));
    EXPECT_THAT(checks, ElementsAre(false, true, true, false));
    EXPECT_EQ(l.PrintLeft, 5);
    EXPECT_EQ(l.PrintLineSpacing, 1000);
    EXPECT_EQ(l.PrintFont.Font, oldFont) << "Cancel keeps the record's own font";
    EXPECT_NE(GetObjectType(oldFont), 0u);

    // Repeats the edits of the cancelled run and differs only in the button, so the new values are
    // owed to OK alone.
    RunDialogSteps({ClosingStep([](HWND) {
        Type(111, " 7");
        Type(114, "1.25");
        Click(125);
        Click(116);
        Click(IDOK);
    })});
    EXPECT_TRUE(RunPageLayoutDialog(0, l));
    EXPECT_EQ(l.PrintLeft, 7) << "a number after blanks";
    EXPECT_EQ(l.PrintLineSpacing, 1250);
    EXPECT_EQ(l.PrintWrapLongLines, 1);
    // Clicking 116 chooses single spacing and clears the custom choice, yet the custom number 1250
    // is stored as well.
    EXPECT_EQ(l.SpacingSingle, 1);
    EXPECT_EQ(l.SpacingCustom, 0);
    EXPECT_NE(l.PrintFont.Font, HFONT(0));
    // The dialog works with a font of its own, which replaces the record's on OK. Code that kept
    // the old handle must fetch it again from the record.
    EXPECT_NE(l.PrintFont.Font, oldFont) << "OK gives the record the dialog's font";
    EXPECT_EQ(GetObjectType(oldFont), 0u) << "and deletes the old one";
}

TEST_F(LayoutDialogsTest, PageLayoutAcceptsSpacingsFromHalfToFiveAndMarginsUpTo99)
{
    struct Row {
        int Field;
        const char* Text;
        bool Accepted;
        int Stored;  // the spacing per mille, or the margin
    };
    // Both limits of the spacing are included: 0.5 gives 500 and 5.0 gives 5000, while 0.49 and
    // 5.01 are refused. Blanks around a number are accepted; a decimal comma, an empty field, a
    // sign and trailing letters are not.
    const Row rows[] = {
        {114, "0.5", true, 500},  {114, "5.0", true, 5000}, {114, " 2.5 ", true, 2500},
        {114, "0.49", false, 0},  {114, "5.01", false, 0},  {114, "1,25", false, 0},
        {114, "", false, 0},      {111, "100", false, 0},   {111, "-1", false, 0},
        {111, "99", true, 99},    {112, "0", true, 0},      {113, "4x", false, 0},
    };
    for (const Row& row : rows) {
        LayoutSettings& l = *Settings.LayoutSettings;
        // Set again for each row, because an accepted row changes the record and the refused rows
        // compare with these values.
        l.PrintLeft = 1, l.PrintTop = 1, l.PrintBottom = 1, l.PrintLineSpacing = 1000;
        BoxAnswers boxes;
        if (!row.Accepted)
            boxes.Answer(IDOK);
        bool stayed = false;
        std::vector<DialogStep> steps = {WorkStep([&](HWND) {
            Type(row.Field, row.Text);
            Click(IDOK);
        })};
        // An accepted OK closes the dialog, so the first step is marked as the closing one. After
        // a refusal the dialog is still open and needs a second step that cancels it.
        if (row.Accepted)
            steps.back().Closes = true;
        else
            steps.push_back(ClosingStep([&](HWND) {
                stayed = true;
                Click(IDCANCEL);
            }));
        RunDialogSteps(std::move(steps));
        EXPECT_EQ(RunPageLayoutDialog(0, l), row.Accepted) << row.Text;
        if (row.Accepted) {
            // Only accepted rows get here, and none of them uses field 113, so whatever is neither
            // 114 nor 111 is the top margin.
            int stored = row.Field == 114 ? l.PrintLineSpacing : row.Field == 111 ? l.PrintLeft : l.PrintTop;
            EXPECT_EQ(stored, row.Stored) << row.Text;
            EXPECT_TRUE(boxes.Boxes().empty()) << row.Text;
        } else {
            EXPECT_TRUE(stayed) << row.Text;
            ASSERT_EQ(boxes.Boxes().size(), 1u) << row.Text;
            EXPECT_EQ(boxes.Boxes()[0].Text, "Enter Numeric Values in the Specified Range or Cancel the Input!");
            EXPECT_EQ(boxes.Boxes()[0].Caption, "Tarnel ");
            EXPECT_EQ(l.PrintLineSpacing, 1000) << row.Text;
            EXPECT_EQ(l.PrintLeft, 1) << row.Text;
        }
    }
}

TEST_F(LayoutDialogsTest, PrintAndPrintSetupAskTheFrameOnlyAfterTheChecksPassAndTheDialogClosed)
{
    RecordingWindows windows;
    // The dialog sends its print requests to the window in FrameHandle, so a recording window
    // takes the place of the frame.
    FrameHandle = windows.Create("frame");
    LayoutSettings& l = *Settings.LayoutSettings;
    l.PrintTop = 4;
    BoxAnswers boxes;
    boxes.Answer(IDOK);
    // A start value that cannot be a real count here, so the 0 expected below shows that the
    // second step ran.
    std::size_t printsWhileOpen = 99;
    RunDialogSteps({
        WorkStep([](HWND) {
            Type(112, "100");
            Click(127);
        }),
        ClosingStep([&](HWND) {
            // Counted while the dialog is still open, after the margin of 100 was refused and
            // before the valid one is entered.
            printsWhileOpen = windows.Messages({UM_PRINT}).size();
            Type(112, "6");
            Click(127);
        }),
    });
    EXPECT_TRUE(RunPageLayoutDialog(0, l));
    EXPECT_EQ(boxes.Boxes().size(), 1u) << "the refused margin";
    EXPECT_EQ(printsWhileOpen, 0u) << "a refused Print asks for nothing";
    EXPECT_EQ(l.PrintTop, 6) << "stored before the print";
    EXPECT_TRUE(windows.Messages({UM_PRINT}).empty()) << "posted, not sent";
    // Delivers the posted message. Before this the log is empty although the dialog has returned,
    // so the print starts only after the dialog is gone.
    RunUntilIdle();
    ASSERT_EQ(windows.Messages({UM_PRINT}).size(), 1u);
    EXPECT_EQ(windows.Log().back().LParam, 0);

    // Print Setup uses the same message and is told apart by its LParam. The log still holds the
    // first request, hence the count of 2.
    RunDialogSteps({ClosingStep([](HWND) { Click(128); })});
    EXPECT_TRUE(RunPageLayoutDialog(0, l));
    RunUntilIdle();
    ASSERT_EQ(windows.Messages({UM_PRINT}).size(), 2u);
    EXPECT_EQ(windows.Log().back().LParam, PrinterSetupRequest);
    // The recording window belongs to this test, so the global handle must not outlive it.
    FrameHandle = 0;
}

TEST_F(LayoutDialogsTest, TheCustomPrintFontMayBeProportionalAndHeaderSetupOpensPageHeaders)
{
    std::vector<std::string> faces;
    int headerTopic = 0;
    // The steps follow the nesting: 126 opens the font dialog, which the next step closes; 129
    // then opens Page Headers, closed by the step after it. The last step is back in the page
    // layout and confirms it.
    RunDialogSteps({
        WorkStep([](HWND) { Click(126); }),
        ClosingStep([&](HWND font) {
            faces = FaceList(font);
            SetDlgItemText(font, kFaceCombo, "DejaVu Sans");
            Click(IDOK);
        }),
        WorkStep([&](HWND) { Click(129); }),
        ClosingStep([&](HWND headers) {
            char caption[64] = {};
            GetWindowText(headers, caption, sizeof caption);
            // Stays 0 unless the caption matches, so the check at the end fails if another dialog,
            // or none, was opened.
            headerTopic = std::string(caption) == "Page Headers" ? 43 : 0;
            Click(IDCANCEL);
        }),
        ClosingStep([](HWND) { Click(IDOK); }),
    });
    EXPECT_TRUE(RunPageLayoutDialog(0, *Settings.LayoutSettings));
    EXPECT_THAT(faces, Contains("DejaVu Sans"));
    EXPECT_STREQ(Settings.LayoutSettings->PrintFont.LogFont.lfFaceName, "DejaVu Sans");
    EXPECT_EQ(headerTopic, 43);
}

// ---- Page Headers --------------------------------------------------------------------------

TEST_F(LayoutDialogsTest, PageHeadersRoundTripTheWholeRecord)
{
    PageHeaderSettings& h = *Settings.PageHeaderSettings;
    h.LeadingZeros = 1, h.NumberDefaultColor = 1, h.NumberBold = 1, h.HeaderFileName = 1, h.HeaderPageNumbers = 1;
    // A header background of -1 means that there is none. It is not touched here and has to come
    // through OK unchanged.
    h.PageLabel = "Page ", h.TopMargin = 3, h.LinesAfterHeader = 2, h.NumberColor = 0x112233, h.HeaderBackground = -1;
    Settings.MainConfiguration->CustomColors[4] = 0x0000C0;
    std::vector<std::string> shown;
    // Starts as true, so the false expected later must have been read from the dialog.
    bool defaultAfterSwatch = true;
    RunDialogSteps({WorkStep([&](HWND) {
        shown = {ControlText(115), ControlText(116), ControlText(117)};
        Click(101);  // leading zeros off
        Click(105);  // italic on
        Click(108);  // date and time on
        // Colour buttons count up from 118, so this one takes CustomColors[4], set above. The
        // effect on Default Color is read in the next step, before OK.
        Click(118 + 4);
    }), ClosingStep([&](HWND) {
        defaultAfterSwatch = IsChecked(102);
        Type(115, "Seite ");
        Type(116, "0");
        Type(117, "9");
        Click(IDOK);
    })});
    EXPECT_TRUE(RunPageHeadersDialog(0, h));
    EXPECT_THAT(shown, ElementsAre("Page ", "3", "2"));
    EXPECT_FALSE(defaultAfterSwatch) << "a colour button unchecks Default Color";
    EXPECT_EQ(h.LeadingZeros, 0);
    EXPECT_EQ(h.NumberItalic, 1);
    EXPECT_EQ(h.NumberBold, 1);
    EXPECT_EQ(h.NumberDefaultColor, 0);
    EXPECT_EQ(h.NumberColor, 0x0000C0);
    EXPECT_EQ(h.HeaderDateTime, 1);
    EXPECT_EQ(h.HeaderFileName, 1);
    EXPECT_EQ(h.PageLabel, "Seite ");
    // The typed 0 and 9 are the two ends of the allowed range, and both are accepted.
    EXPECT_EQ(h.TopMargin, 0);
    EXPECT_EQ(h.LinesAfterHeader, 9);
    EXPECT_EQ(h.HeaderBackground, -1);
    EXPECT_STREQ(h.HeaderFont.LogFont.lfFaceName, "DejaVu Serif");
    EXPECT_NE(h.HeaderFont.Font, HFONT(0));
}

TEST_F(LayoutDialogsTest, PageHeadersRefuseEmptyLinesOutOfRangeAndFocusTheField)
{
    PageHeaderSettings& h = *Settings.PageHeaderSettings;
    h.TopMargin = 3, h.LinesAfterHeader = 2;
    BoxAnswers boxes;
    boxes.Answer(IDOK).Answer(IDOK);
    std::vector<int> focused;
    RunDialogSteps({
        WorkStep([](HWND) {
            Type(116, "x");
            // A valid number, so the refusal concerns only field 116. In the next step the roles
            // change: 116 is valid and 117 is refused.
            Type(117, "7");
            Click(IDOK);
        }),
        WorkStep([&](HWND) {
            focused.push_back(FocusedControlId());
            Type(116, "1");
            Type(117, "-");
            Click(IDOK);
        }),
        ClosingStep([&](HWND) {
            focused.push_back(FocusedControlId());
            Click(IDCANCEL);
        }),
    });
    EXPECT_FALSE(RunPageHeadersDialog(0, h));
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].Text, "Enter the number of empty lines before the header in the range [0..9]");
    EXPECT_EQ(boxes.Boxes()[1].Text, "Enter the number of empty lines after the header in the range [0..9]");
    EXPECT_THAT(focused, ElementsAre(116, 117));
    // The 1 passed its check in the second attempt, but that OK was refused because of the other
    // field and the dialog was then cancelled, so the record keeps 3.
    EXPECT_EQ(h.TopMargin, 3);
    EXPECT_EQ(h.LinesAfterHeader, 2);
}

TEST_F(LayoutDialogsTest, TheHeaderBackgroundKeepsNewCustomColoursOnlyWhenConfirmed)
{
    PageHeaderSettings& h = *Settings.PageHeaderSettings;
    h.HeaderBackground = -1;
    // With no background set, the colour dialog takes this colour as its start. Its green part is
    // 0xAA, which the edit field shows as 170.
    Settings.TextModeColorTable->Modes[0].TextColor = 0x00AA00;
    Settings.MainConfiguration->CustomColors[0] = 0x010101;
    COLORREF startedAt = 0;
    RunDialogSteps({
        WorkStep([](HWND) { Click(112); }),
        ClosingStep([&](HWND color) {
            char green[8] = {};
            GetDlgItemText(color, kGreenEdit, green, sizeof green);
            startedAt = static_cast<COLORREF>(std::atoi(green));
            // Presses the button that adds a custom colour, so the colour dialog has a changed
            // palette to give up when it is cancelled.
            SendMessage(color, WM_COMMAND, kAddCustomButton, MAKELPARAM(GetDlgItem(color, kAddCustomButton), BN_CLICKED));
            Click(IDCANCEL);
        }),
        WorkStep([](HWND) { Click(112); }),
        ClosingStep([](HWND color) {
            SetDlgItemText(color, kRedEdit, "200");
            SetDlgItemText(color, kGreenEdit, "0");
            SetDlgItemText(color, kBlueEdit, "0");
            Click(IDOK);
        }),
        ClosingStep([](HWND) { Click(IDOK); }),
    });
    EXPECT_TRUE(RunPageHeadersDialog(0, h));
    EXPECT_EQ(startedAt, 0xAAu) << "without a background the dialog starts from the normal text colour";
    EXPECT_EQ(Settings.MainConfiguration->CustomColors[0], 0x010101) << "a cancelled dialog keeps the custom colours";
    // A COLORREF has red in its lowest byte, so 200, 0, 0 becomes 0x0000C8.
    EXPECT_EQ(h.HeaderBackground, 0x0000C8);
}

// ---- Font Selection ------------------------------------------------------------------------

TEST_F(LayoutDialogsTest, FontSelectionShowsTheCaretAndTheFontCellAndOkStoresThem)
{
    Preferences& p = *Settings.Preferences;
    p.CaretIBar = 0, p.CaretBlock = 1, p.CaretFontHeight = 1, p.CaretFontWidth = 0;
    p.CaretHeightCustom = 12, p.CaretWidthCustom = 3;
    Settings.EditorFont->ExtraLineSpacing = 2;
    std::vector<std::string> shown;
    std::vector<bool> checks;
    RunDialogSteps({ClosingStep([&](HWND) {
        // 107 and 108 show the custom caret size, 109 and 110 the height and average width of the
        // font cell, and 113 the extra line spacing.
        shown = {ControlText(107), ControlText(108), ControlText(109), ControlText(110), ControlText(113)};
        checks = {IsChecked(101), IsChecked(103), IsChecked(105), IsChecked(106)};
        // Choosing the custom caret clears the block caret, as only one shape can be set. The
        // click on 106 turns on a size option that is independent of it.
        Click(104);
        Click(106);
        Type(107, "99");
        Type(108, "0");
        Type(113, "-9");
        Click(IDOK);
    })});
    // A reference, so after OK it reads the metrics of the record's new font. They equal the
    // values shown before because neither face nor size was changed.
    const TEXTMETRIC& tm = Settings.EditorFont->Metrics;
    // Copied before the call, since the record holds another handle after OK.
    HFONT before = Settings.EditorFont->Font;
    EXPECT_TRUE(RunFontSelectionDialog(0, *Settings.EditorFont, Settings.StatusBarFont->Font, p));
    EXPECT_EQ(shown[0], "12");
    EXPECT_EQ(shown[1], "3");
    EXPECT_EQ(shown[2], std::to_string(tm.tmHeight));
    EXPECT_EQ(shown[3], std::to_string(tm.tmAveCharWidth));
    EXPECT_EQ(shown[4], "2");
    EXPECT_THAT(checks, ElementsAre(false, true, true, false));
    EXPECT_EQ(p.CaretCustom, 1);
    EXPECT_EQ(p.CaretBlock, 0);
    EXPECT_EQ(p.CaretFontWidth, 1);
    EXPECT_EQ(p.CaretHeightCustom, 99);
    // The caret sizes 99 and 0 and the spacing -9 are limits of their ranges, so this run also
    // shows that those limits are accepted.
    EXPECT_EQ(p.CaretWidthCustom, 0);
    EXPECT_EQ(Settings.EditorFont->ExtraLineSpacing, -9);
    EXPECT_NE(Settings.EditorFont->Font, before) << "the record takes the dialog's fonts";
    EXPECT_EQ(GetObjectType(before), 0u);
}

TEST_F(LayoutDialogsTest, FontSelectionRefusesCaretSizesAndSpacingsOutOfRange)
{
    struct Row {
        int Field;
        const char* Text;
        const char* Message;
    };
    const char* caret = "Enter the Caret Width and Height in the Specified Range [0..99] or Cancel the Input!";
    const char* spacing = "Enter the Extra Line Spacing in the Specified Range [-9..99] or Cancel the Input!";
    // The two kinds of field have messages of their own. The rows cover a value one below each
    // lower limit, an empty field and a number that is not whole.
    const Row rows[] = {{107, "-1", caret}, {108, "", caret}, {113, "-10", spacing}, {113, "1.5", spacing}};
    for (const Row& row : rows) {
        Preferences& p = *Settings.Preferences;
        p.CaretHeightCustom = 5, p.CaretWidthCustom = 5;
        Settings.EditorFont->ExtraLineSpacing = 1;
        BoxAnswers boxes;
        boxes.Answer(IDOK);
        RunDialogSteps({
            WorkStep([&](HWND) {
                Type(row.Field, row.Text);
                Click(IDOK);
            }),
            ClosingStep([](HWND) { Click(IDCANCEL); }),
        });
        EXPECT_FALSE(RunFontSelectionDialog(0, *Settings.EditorFont, Settings.StatusBarFont->Font, p)) << row.Text;
        ASSERT_EQ(boxes.Boxes().size(), 1u) << row.Text;
        EXPECT_EQ(boxes.Boxes()[0].Text, row.Message);
        EXPECT_EQ(p.CaretHeightCustom, 5);
        EXPECT_EQ(Settings.EditorFont->ExtraLineSpacing, 1);
    }
}

// One run opens both font dialogs in turn and changes only the size in the first and only the face
// in the second, so each effect can be checked separately in its own record.
TEST_F(LayoutDialogsTest, OnlyFixedPitchFacesCanBecomeTheTextFontAndAnyTheStatusFont)
{
    std::vector<std::string> textFaces, statusFaces;
    RunDialogSteps({
        WorkStep([](HWND) { Click(111); }),
        ClosingStep([&](HWND font) {
            textFaces = FaceList(font);
            SetDlgItemText(font, kSizeCombo, "16");
            Click(IDOK);
        }),
        WorkStep([](HWND) { Click(112); }),
        ClosingStep([&](HWND font) {
            statusFaces = FaceList(font);
            SetDlgItemText(font, kFaceCombo, "DejaVu Serif");
            Click(IDOK);
        }),
        ClosingStep([&](HWND) { Click(IDOK); }),
    });
    // Copied by value before the run, because OK overwrites the metrics in the record.
    LONG heightBefore = Settings.EditorFont->Metrics.tmHeight;
    EXPECT_TRUE(RunFontSelectionDialog(0, *Settings.EditorFont, Settings.StatusBarFont->Font, *Settings.Preferences));
    EXPECT_THAT(textFaces, Contains("DejaVu Sans Mono"));
    // The matcher compares whole names, so "DejaVu Sans Mono" in the list does not count as
    // "DejaVu Sans".
    EXPECT_THAT(textFaces, Not(Contains("DejaVu Sans")));
    EXPECT_THAT(statusFaces, Contains("DejaVu Sans"));
    EXPECT_STREQ(Settings.StatusBarFont->Font.LogFont.lfFaceName, "DejaVu Serif");
    EXPECT_GT(Settings.EditorFont->Metrics.tmHeight, heightBefore) << "16 points are taller than 13 pixels";
}
// ---- Pictures ------------------------------------------------------------------------------

TEST_F(LayoutDialogsTest, TheThreeDialogsAsShown)
{
    Settings.PageHeaderSettings->NumberColor = 0x2020C0;
    Settings.PageHeaderSettings->LeadingZeros = 1;
    Settings.PageHeaderSettings->NumberBold = 1;
    Settings.PageHeaderSettings->HeaderBackground = 0xE0F0F0;
    Settings.PageHeaderSettings->PageLabel = "Page ";
    for (int i = 0; i < 16; ++i)
        Settings.MainConfiguration->CustomColors[static_cast<std::size_t>(i)] = (i * 0x101010 + 0x3040) & 0xFFFFFF;
    // Makes a step that saves a picture of the open dialog and cancels it. Waiting messages are
    // handled first, so that the painting is done before the picture is taken.
    auto shoot = [](const char* name) {
        return ClosingStep([name](HWND dialog) {
            RunUntilIdle();
            EXPECT_FALSE(SaveScreenshot(dialog, name, true).empty()) << name;
            Click(IDCANCEL);
        });
    };
    RunDialogSteps({shoot("dialog-2013-font-selection")});
    // The result is not checked: the step always cancels, and this test is about the saved
    // pictures.
    RunFontSelectionDialog(0, *Settings.EditorFont, Settings.StatusBarFont->Font, *Settings.Preferences);
    RunDialogSteps({shoot("dialog-2030-printed-page-layout")});
    RunPageLayoutDialog(0, *Settings.LayoutSettings);
    RunDialogSteps({shoot("dialog-2043-page-headers")});
    RunPageHeadersDialog(0, *Settings.PageHeaderSettings);
}
}  // namespace
