// The Selected Text Colors dialog through the real loop: what OK hands to the live table and
// Cancel keeps from it, the mode boxes, the samples as painted (their backing images) and the
// custom colours edited through the colour dialog.
#include "tests/dialogs/DialogsTestSupport.h"

#include "core/settings/MainConfiguration.h"
#include "core/settings/SettingsRecords.h"
#include "dialogs/colors/TextColorsDialog.h"
#include "tests/support/Input.h"
#include "winapi/comdlg/CommonDialogs.h"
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

namespace {
using ::testing::ElementsAre;

// Colours in COLORREF order, with red in the low byte: 0x0000FF is red and 0x00FFFF, red plus
// green, is yellow. They are signed like the table's colour fields, where a negative value means
// no colour of its own, so comparisons with painted pixels need a cast.
constexpr std::int32_t Red = 0x0000FF, Green = 0x00FF00, Blue = 0xFF0000, Yellow = 0x00FFFF;

// The control ids follow from an index. The sample of mode m is 120 + m and its radio button 140 +
// m; custom colour n is offered for the text at 160 + n and for the background at 180 + n. So 183
// gives the chosen mode a yellow background.
class TextColorsDialogTest : public DialogsTest {
protected:
    void SetUp() override
    {
        // The four known colours go in after the base set-up and before a dialog runs, so the
        // first swatches of both rows have values the tests can name.
        DialogsTest::SetUp();
        auto& custom = Settings.MainConfiguration->CustomColors;
        custom[0] = Red;
        custom[1] = Green;
        custom[2] = Blue;
        custom[3] = Yellow;
    }
    static void Click(int id)
    {
        HWND control = OpenControl(id);
        // A failed ASSERT leaves Click but not the step that called it; the dialog's remaining
        // steps still run.
        ASSERT_NE(control, HWND(0)) << "control " << id;
        RECT r;
        GetClientRect(control, &r);
        // Six pixels from the left hits the box or circle of a wide check box or radio button. On
        // a narrow control the middle is taken instead: a width of 10 gives x = 5.
        ClickHost(control, std::min<int>(6, r.right / 2), r.bottom / 2);
    }
    // Pending paints of the samples and swatches done now.
    static void PaintNow(HWND dlg)
    {
        // UpdateWindow paints at once if something is invalid, so pixels read afterwards do not
        // depend on when the queue delivers WM_PAINT. Ids in the range without a control give null
        // and are skipped.
        for (int id = 120; id < 196; ++id)
            if (HWND control = GetDlgItem(dlg, id))
                UpdateWindow(control);
    }
    // Reads what has already been painted, so after a change PaintNow must come first.
    static COLORREF SamplePixel(int mode, int x, int y)
    {
        HWND sample = OpenControl(120 + mode);
        HDC dc = GetDC(sample);
        COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(sample, dc);
        return c;
    }
    // The sample's pixel inside the text band (left of the text) and outside it (right end).
    static std::pair<COLORREF, COLORREF> BandAndSurround(int mode)
    {
        HWND sample = OpenControl(120 + mode);
        RECT r;
        GetClientRect(sample, &r);
        // Both points lie at half height. x = 9 is in the band before the text begins, and three
        // pixels from the right end is past the band but still inside the frame.
        return {SamplePixel(mode, 9, r.bottom / 2), SamplePixel(mode, r.right - 3, r.bottom / 2)};
    }
};

TEST_F(TextColorsDialogTest, OkHandsTheTableOverAndCancelKeepsIt)
{
    // A reference to the table in the settings, so the checks after each run see exactly what the
    // dialog did or did not write.
    TextModeColorTable& live = *Settings.TextModeColorTable;
    // Mode 2 gets a background of its own and with it a brush, whose handle shows later whether a
    // cancelled run replaced it.
    SetTextModeColor(live, 2, false, Blue, Yellow);
    HBRUSH liveBrush = live.Modes[2].Brush;
    // Mode 3: a text colour from the first swatch; background from the fourth; mode 2 inverted.
    std::vector<DialogStep> edit = {
        WorkStep([](HWND) { Click(143); }),
        WorkStep([](HWND) { Click(160); }),
        WorkStep([](HWND) { Click(183); }),
        WorkStep([](HWND) { Click(142); }),
        WorkStep([](HWND) { InjectKey('I', kAlt); }),
        WorkStep([](HWND) { Click(140); }),
        WorkStep([](HWND) { Click(181); }),
    };
    // Copied before a closing step is added, so both runs make the same edits and differ just in
    // how they end.
    auto cancel = edit;
    cancel.push_back(ClosingStep([](HWND) { InjectKey(VK_ESCAPE); }));
    RunDialogSteps(cancel);
    EXPECT_FALSE(RunTextColorsDialog(0, live));
    EXPECT_EQ(live.Modes[3].TextColor, DefaultColor);
    EXPECT_EQ(live.Modes[2].Invert, 0);
    EXPECT_EQ(live.Modes[0].Background, DefaultColor);
    EXPECT_EQ(live.Modes[2].Brush, liveBrush) << "the live brushes are untouched";

    auto ok = edit;
    // Enter would press the focused swatch: OK by its letter.
    ok.push_back(ClosingStep([](HWND) { InjectKey('O', kAlt); }));
    RunDialogSteps(ok);
    EXPECT_TRUE(RunTextColorsDialog(0, live));
    EXPECT_EQ(live.Modes[3].TextColor, Red);
    EXPECT_EQ(live.Modes[3].Background, Yellow);
    EXPECT_NE(live.Modes[3].Brush, HBRUSH(0));
    EXPECT_EQ(live.Modes[2].Invert, 1);
    // Inverting sets a flag and leaves the stored colour alone.
    EXPECT_EQ(live.Modes[2].TextColor, Blue);
    EXPECT_EQ(live.Modes[0].Background, Green);
    EXPECT_EQ(live.NormalBackground, Green) << "the window background follows mode 0";
    for (int m = 0; m < TextModeCount; ++m) {
        SCOPED_TRACE(m);
        EXPECT_EQ(live.Modes[static_cast<std::size_t>(m)].Brush != 0, live.Modes[static_cast<std::size_t>(m)].Background >= 0)
            << "a brush only for a background colour of its own";
    }
    LOGBRUSH lb{};
    // GetObject returns 0 for a deleted handle. The dialog has closed by now, so a brush freed
    // along with its working copy would be caught here.
    ASSERT_GT(GetObject(live.Modes[3].Brush, sizeof lb, &lb), 0) << "the handed-over brush is alive";
    EXPECT_EQ(lb.lbColor, static_cast<COLORREF>(Yellow));
}

// The boxes follow the mode chosen; "Invert Background" is only for modes above 0.
TEST_F(TextColorsDialogTest, TheBoxesShowTheModeChosenAndModeZeroCannotBeInverted)
{
    TextModeColorTable& live = *Settings.TextModeColorTable;
    // Mode 4 differs from mode 0 in the boxes that matter: a text colour of its own clears
    // "default text", the default background keeps its box checked, and the invert flag is set.
    SetTextModeColor(live, 4, true, Red, DefaultColor);
    struct Seen {
        UINT Radio0, Radio4, DefaultText, DefaultBackground, Invert;
        bool InvertEnabled;
    };
    std::vector<Seen> seen;
    auto look = [&](int mode) {
        // Looked up afresh because the steps do not pass their window on to this helper.
        HWND dlg = InnermostDialog();
        seen.push_back({IsDlgButtonChecked(dlg, 140), IsDlgButtonChecked(dlg, 144), IsDlgButtonChecked(dlg, 112),
                        IsDlgButtonChecked(dlg, 113), IsDlgButtonChecked(dlg, 114),
                        IsWindowEnabled(GetDlgItem(dlg, 114)) != FALSE});
        (void)mode;
    };
    // Each look is a separate step after the click, so the dialog has handled the click before its
    // boxes are read.
    RunDialogSteps({
        WorkStep([&](HWND) { look(0); }),
        WorkStep([](HWND) { Click(144); }),
        WorkStep([&](HWND) { look(4); }),
        WorkStep([](HWND) { Click(140); }),
        WorkStep([&](HWND) { look(0); }),
        ClosingStep([](HWND) { InjectKey(VK_ESCAPE); }),
    });
    RunTextColorsDialog(0, live);
    // Fatal, because the checks below index the three entries.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].Radio0, 1u);
    EXPECT_EQ(seen[0].DefaultText, 1u);
    EXPECT_EQ(seen[0].DefaultBackground, 1u);
    EXPECT_FALSE(seen[0].InvertEnabled);
    EXPECT_EQ(seen[1].Radio4, 1u);
    EXPECT_EQ(seen[1].Radio0, 0u);
    EXPECT_EQ(seen[1].DefaultText, 0u);
    EXPECT_EQ(seen[1].DefaultBackground, 1u);
    EXPECT_EQ(seen[1].Invert, 1u);
    EXPECT_TRUE(seen[1].InvertEnabled);
    // Going back from mode 4 must disable the box again, not just find it disabled at the start.
    EXPECT_FALSE(seen[2].InvertEnabled);
}

// What the samples paint: a default background stands on mode 0's, a default text colour
// takes mode 0's, and an inverted mode shows its band inverted.
TEST_F(TextColorsDialogTest, SamplesOfDefaultColoursFallBackOnModeZero)
{
    TextModeColorTable& live = *Settings.TextModeColorTable;
    // Blue on green in mode 0 is what the other modes fall back on, so a borrowed colour can be
    // told from one of their own.
    SetTextModeColor(live, 0, false, Blue, Green);
    SetTextModeColor(live, 5, false, Red, DefaultColor);
    SetTextModeColor(live, 6, false, Red, Yellow);
    SetTextModeColor(live, 7, true, DefaultColor, DefaultColor);
    std::vector<std::pair<COLORREF, COLORREF>> painted;
    bool mode3Blue = false;
    // Searches the whole sample, since where the glyphs fall depends on the font. One pixel of
    // exactly the wanted colour is enough and ends both loops.
    auto anyPixel = [](int mode, COLORREF colour) {
        HWND sample = OpenControl(120 + mode);
        RECT r;
        GetClientRect(sample, &r);
        HDC dc = GetDC(sample);
        bool found = false;
        for (int y = 0; y < r.bottom && !found; ++y)
            for (int x = 0; x < r.right && !found; ++x)
                found = GetPixel(dc, x, y) == colour;
        ReleaseDC(sample, dc);
        return found;
    };
    std::vector<bool> textColours;
    RunDialogSteps({
        WorkStep([&](HWND dlg) {
            PaintNow(dlg);
            for (int mode : {0, 5, 6, 7})
                painted.push_back(BandAndSurround(mode));
            // Mode 3 was given no colours, so blue in its sample can come from mode 0's text
            // colour.
            textColours = {anyPixel(5, static_cast<COLORREF>(Red)), anyPixel(3, static_cast<COLORREF>(Blue))};
            Click(143);
        }),
        WorkStep([](HWND) { Click(160); }),
        WorkStep([&](HWND dlg) {
            PaintNow(dlg);
            // Read before the key is injected, while the sample still shows the swatch's colour.
            bool red = anyPixel(3, static_cast<COLORREF>(Red));
            InjectKey('T', kAlt);  // back to the default text colour
            // Holds the first half of the result for now: whether red was seen. The next step adds
            // that blue came back and no red is left.
            mode3Blue = red;
        }),
        WorkStep([&](HWND dlg) {
            PaintNow(dlg);
            mode3Blue = mode3Blue && anyPixel(3, static_cast<COLORREF>(Blue)) && !anyPixel(3, static_cast<COLORREF>(Red));
        }),
        ClosingStep([](HWND) { InjectKey(VK_ESCAPE); }),
    });
    RunTextColorsDialog(0, live);
    const auto green = static_cast<COLORREF>(Green), yellow = static_cast<COLORREF>(Yellow);
    ASSERT_EQ(painted.size(), 4u);
    EXPECT_EQ(painted[0], std::make_pair(green, green)) << "mode 0";
    EXPECT_EQ(painted[1], std::make_pair(green, green)) << "a default background stands on mode 0's";
    EXPECT_EQ(painted[2], std::make_pair(yellow, green)) << "a background of its own under the text only";
    // An inverted band is the background with its 24 colour bits flipped: 0x00FF00 becomes
    // 0xFF00FF. The right end stays mode 0's plain green.
    EXPECT_EQ(painted[3], std::make_pair((green ^ 0xFFFFFFu) & 0xFFFFFFu, green)) << "inverted band";
    EXPECT_THAT(textColours, ElementsAre(true, true)) << "mode 5 in its red, mode 3 in mode 0's blue";
    EXPECT_TRUE(mode3Blue) << "a swatch gives the text its colour, the default box takes it back";
}

// The colour dialog edits the custom colours: confirmed they stay (and the swatches show
// them), cancelled they are as before; the colour chosen goes to no mode.
TEST_F(TextColorsDialogTest, ChangeCustomColorsKeepsTheColoursOnlyWhenConfirmed)
{
    TextModeColorTable& live = *Settings.TextModeColorTable;
    auto& custom = Settings.MainConfiguration->CustomColors;
    // A copy, while custom refers to the live array, so comparing the two shows a change.
    const auto before = custom;
    COLORREF initial = 0;
    // The colour dialog is answered by the hook: the first custom colour set, then the answer.
    int answer = IDCANCEL;
    // The hook sees the text colours dialog too. The red edit field tells the colour dialog apart,
    // and 0 lets the other one run on to its steps.
    SetDialogHook([&](HWND dlg) {
        if (!GetDlgItem(dlg, kRedEdit))
            return 0;
        char red[16] = {};
        GetDlgItemText(dlg, kRedEdit, red, sizeof red);
        initial = static_cast<COLORREF>(std::atoi(red));
        SetDlgItemText(dlg, kRedEdit, "17");
        SetDlgItemText(dlg, kGreenEdit, "34");
        SetDlgItemText(dlg, kBlueEdit, "51");
        // BN_CLICKED is 0, so the bare id is a complete WPARAM. SendMessage returns after the
        // button's work is done, so the colour has been added before the hook gives its answer.
        SendMessage(dlg, WM_COMMAND, kAddCustomButton, MAKELPARAM(GetDlgItem(dlg, kAddCustomButton), BN_CLICKED));
        return answer;
    });
    RunStepsInModalLoop({[] { InjectKey('C', kAlt); }, [] { InjectKey(VK_ESCAPE); }});
    EXPECT_FALSE(RunTextColorsDialog(0, live));
    EXPECT_EQ(custom, before) << "cancelled: the custom colours are as they were";

    // The hook holds answer by reference, so the same hook now confirms the colour dialog.
    answer = IDOK;
    COLORREF swatch = 0;
    RunStepsInModalLoop({[] { InjectKey('C', kAlt); }, [&] {
                             HWND dlg = InnermostDialog();
                             PaintNow(dlg);
                             HWND s = GetDlgItem(dlg, 160);
                             HDC dc = GetDC(s);
                             swatch = GetPixel(dc, 2, 2);
                             ReleaseDC(s, dc);
                             InjectKey(VK_ESCAPE);
                         }});
    // Escape still closes the outer dialog and it returns false; the custom colours depend on the
    // colour dialog's answer alone.
    EXPECT_FALSE(RunTextColorsDialog(0, live));
    // Just the red part was read from the edit field, hence the mask on the system colour.
    EXPECT_EQ(initial, GetSysColor(COLOR_WINDOWTEXT) & 0xFF) << "starts from the mode's text colour";
    EXPECT_NE(custom, before);
    // The whole array is searched, as the colour dialog decides which slot it fills.
    auto changed = std::find(custom.begin(), custom.end(), static_cast<std::int32_t>(RGB(17, 34, 51)));
    ASSERT_NE(changed, custom.end()) << "the new custom colour stays";
    // Swatch 160 shows slot 0, so its pixel says something just when the new colour landed there.
    if (changed == custom.begin()) {
        EXPECT_EQ(swatch, RGB(17, 34, 51)) << "its swatch shows it";
    }
    for (const TextModeColor& m : live.Modes)
        EXPECT_EQ(m.TextColor, DefaultColor) << "the chosen colour goes to no mode";
}
}  // namespace
