/*
 * Puts one control of each custom kind into a small dialog built from a text template, then drives
 * them directly and checks their state, the notifications they send and the pixels they paint. The
 * fixture creates the editor fonts and shows the dialog before a test starts, and closes it before
 * the fonts are deleted. Changes to a control are followed by RunUntilIdle, so that pending paints
 * are done before pixels are read. The colour tables and fonts come from the shared Settings,
 * which the controls consult when they set a style or paint.
 */
#include "tests/dialogs/DialogsTestSupport.h"

#include "core/settings/SettingsRecords.h"
#include "dialogs/controls/CharComboBox.h"
#include "dialogs/controls/ColorSwatchButton.h"
#include "dialogs/controls/HistoryComboBox.h"
#include "dialogs/controls/SampleControls.h"
#include "dialogs/controls/ToolBarButton.h"
#include "framework/Dialog.h"
#include "tests/support/MessageLoop.h"
#include "winapi/base/ResourceId.h"
#include "winapi/controls/ControlStyles.h"
#include "winapi/gdi/Bitmap.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/host/HostInput.h"
#include "winapi/resources/ResourceTable.h"
#include "winapi/user/Focus.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"
#include "winapi/user/WindowPaint.h"
#include "winapi/user/Window.h"

#include <gmock/gmock.h>

#include <vector>

namespace {
using ::testing::ElementsAre;

// One control of each kind, with room for a tool-bar face and samples of two heights.
void RegisterControlsDialog()
{
    // The name must match the 9301 given to the dialog's constructor, and the ids those given to
    // MakeChild. Statics 130 and 131 differ in height, 24 units against 8, so that one sample has
    // room for the editor font and the other does not.
    RegisterResource(ResourceKind::Dialog, "9301", R"(
DIALOG 0 0 220 120
CAPTION "Controls"
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
FONT 8 "MS Sans Serif"
CONTROL 110 ComboBox "" CBS_DROPDOWN|CBS_AUTOHSCROLL|WS_VSCROLL|WS_TABSTOP 4 4 120 60
CONTROL 111 ComboBox "" CBS_DROPDOWNLIST|WS_VSCROLL|WS_TABSTOP 130 4 80 60
CONTROL 120 Button "" BS_OWNERDRAW|WS_TABSTOP 4 24 30 20
CONTROL 130 Static "" SS_LEFT 50 24 100 24
CONTROL 131 Static "" SS_LEFT 50 52 100 8
CONTROL 132 Static "" SS_LEFT 50 64 100 24
CONTROL 145 Button "" BS_OWNERDRAW 160 24 20 14
CONTROL 1 Button "OK" BS_DEFPUSHBUTTON|WS_TABSTOP 160 100 50 14
)");
}

// The host dialog: it ties the control objects to the template's ids and records what the tool-bar
// button notifies.
class ControlsDialog : public Dialog {
public:
    ControlsDialog() : Dialog(nullptr, 9301)
    {
        History = MakeChild<HistoryComboBox>(110, 255);
        Chars = MakeChild<CharComboBox>(111);
        Button = MakeChild<ToolBarButton>(120, 0, -1);
        Tall = MakeChild<StyleSample>(0, 130, -1, RGB(255, 255, 255));
        Short = MakeChild<StyleSample>(0, 131, -1, -1);
        Font = MakeChild<FontSample>(132);
        // The control id is the sum of the base and the colour's index: 140 + 5 is the template's
        // 145, and the swatch paints custom colour 5.
        Swatch = MakeChild<ColorSwatchButton>(140, 5);
    }
    HistoryComboBox* History;
    CharComboBox* Chars;
    ToolBarButton* Button;
    StyleSample* Tall;
    StyleSample* Short;
    FontSample* Font;
    ColorSwatchButton* Swatch;
    // Notification codes of button 120 in the order they came; tests clear it between gestures.
    std::vector<int> ButtonCodes;

    // The notification code arrives in the high half of LParam.
    void ButtonNotified(Message& msg) { ButtonCodes.push_back(msg.LParamHi()); }
    static const HandlerTable& ClassHandlers()
    {
        // Built once, on first use, and linked to the base table, so messages not listed here
        // still reach the base dialog's handlers.
        static const HandlerTable table{Dialog::ClassHandlers(),
                                        {On(NotificationKey(120), &ControlsDialog::ButtonNotified, "record")}};
        return table;
    }
    // Without this override the dialog would dispatch through its base's table and ButtonNotified
    // would not be reached.
    const HandlerTable& Handlers() const override { return ClassHandlers(); }
};

class DialogControlsTest : public DialogsTest {
protected:
    // The order matters: the template must be registered and the editor's fonts made before Create
    // builds the controls. A failed ASSERT here makes googletest skip the test's body.
    void SetUp() override
    {
        DialogsTest::SetUp();
        RegisterControlsDialog();
        ASSERT_TRUE(CreateFontRecord(*Settings.EditorFont));
        ASSERT_TRUE(dialog.Create());
        dialog.Show();
        // Lets the first paint finish, so later checks see the effect of their own changes.
        RunUntilIdle();
    }
    void TearDown() override
    {
        // The window goes first, because its samples draw with the editor's fonts deleted next.
        dialog.CloseWindow(IDCANCEL);
        DeleteFontObjects(*Settings.EditorFont);
        DialogsTest::TearDown();
    }
    static COLORREF Pixel(HWND hwnd, int x, int y)
    {
        HDC dc = GetDC(hwnd);
        COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(hwnd, dc);
        return c;
    }
    ControlsDialog dialog;
};

// Numbered(3) is "text 1", "text 2", "text 3", newest first as in a history; 0 gives an empty one.
TextHistory Numbered(int n)
{
    TextHistory h;
    for (int i = 1; i <= n; ++i)
        h.push_back("text " + std::to_string(i));
    return h;
}

// RememberText: the field first, then older entries without empties and without the
// field's text, cut to the limit; an empty field over an empty history is the empty history.
TEST_F(DialogControlsTest, RememberTextPutsTheFieldFirstAndKeepsTheLimit)
{
    struct Row {
        const char* Name;
        TextHistory Old;
        std::string Field;
        int Limit;
        TextHistory Expected;
    };
    TextHistory tenWithFourth = Numbered(10);
    TextHistory nineOthers = tenWithFourth;
    // Index 3 is "text 4". Moved to the front it gives 4, 1, 2, 3, 5 and so on to 10: ten entries
    // under a limit of 9, since the limit counts the older entries and not the field.
    nineOthers.erase(nineOthers.begin() + 3);
    nineOthers.insert(nineOthers.begin(), "text 4");
    TextHistory fifteen = Numbered(15);
    TextHistory newestTen{"new"};
    // "new" and nine older ones, "text 1" to "text 9"; "text 10" to "text 15" are cut.
    newestTen.insert(newestTen.end(), fifteen.begin(), fifteen.begin() + 9);
    const Row rows[] = {
        {"fourth of ten equals the field", tenWithFourth, "text 4", 9, nineOthers},
        {"empty field, empty history", {}, "", 9, {}},
        {"empty field keeps an empty first entry before older ones", {"a"}, "", 9, {"", "a"}},
        {"empty entries are dropped", {"", "a", "", "b"}, "c", 9, {"c", "a", "b"}},
        {"older entries past the limit are dropped", fifteen, "new", 9, newestTen},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        dialog.History->SetHistory(row.Old, 0);
        // Set after the history, so the field holds the row's text and not the entry selected by
        // SetHistory.
        dialog.History->SetText(row.Field);
        EXPECT_EQ(dialog.History->RememberText(row.Limit), row.Expected);
    }
}

TEST_F(DialogControlsTest, DeleteSelectedRemovesEveryCopyAndClearsTheSelection)
{
    TextHistory old{"x", "y", "x", "z"};
    // Selects the second "x", at index 2; the copy at index 0 must go with it.
    dialog.History->SetHistory(old, 2);
    EXPECT_THAT(dialog.History->DeleteSelected(), ElementsAre("y", "z"));
    // One row more than the two entries returned: the list in the box and the history are not the
    // same length.
    EXPECT_EQ(dialog.History->GetCount(), 3);
    EXPECT_EQ(dialog.History->GetSelIndex(), -1);
    TextHistory lone{"", "x"};
    // Removing "x" leaves just the empty entry, which is returned as no history at all.
    dialog.History->SetHistory(lone, 1);
    EXPECT_TRUE(dialog.History->DeleteSelected().empty()) << "a lone empty entry is no history";
    TextHistory none{"a"};
    dialog.History->SetHistory(none, -1);
    EXPECT_THAT(dialog.History->DeleteSelected(), ElementsAre("a")) << "nothing selected, nothing removed";
}

TEST_F(DialogControlsTest, CharComboRowsNameEveryCodeFromOneTo255)
{
    // Row i stands for code i + 1, so there is no row for code 0, and code 255 is row 254.
    ASSERT_EQ(dialog.Chars->GetCount(), 255);
    // Codes 1 to 31 are named by the character 64 above them: 1 + 64 is 'A', 27 + 64 is '[', 31 +
    // 64 is '_'. From 32 on the character itself is shown.
    EXPECT_EQ(dialog.Chars->GetString(0), "A+Ctr  1");
    EXPECT_EQ(dialog.Chars->GetString(25), "Z+Ctr  26");
    EXPECT_EQ(dialog.Chars->GetString(26), "[+Ctr  27");
    EXPECT_EQ(dialog.Chars->GetString(27), "\\+Ctr  28");
    EXPECT_EQ(dialog.Chars->GetString(30), "_+Ctr  31");
    EXPECT_EQ(dialog.Chars->GetString(31), "    32");
    EXPECT_EQ(dialog.Chars->GetString(64), "A   65");
    EXPECT_EQ(dialog.Chars->GetString(254), "\xFF   255");
}

// Blue with the bold bit draws blue in the bold variant; the default-font flag keeps the
// base font; the unset style is the base font in the default text colour.
TEST_F(DialogControlsTest, AStyleSampleTakesItsStylesColourAndVariant)
{
    const FontRecord& font = *Settings.EditorFont;
    HFONT bold = font.Variants[VariantBold];
    constexpr std::int32_t blueBold = 0x20000000 | 0x00FF0000;  // RGB blue is 0x00bbggrr
    dialog.Tall->SetStyle("\\section", blueBold);
    EXPECT_EQ(dialog.Tall->TextColor, RGB(0, 0, 255));
    // The bold variant may be missing, in which case the base font is expected.
    EXPECT_EQ(dialog.Tall->Font, bold ? bold : font.Font);
    // The default-font flag wins although the bold bit is still set.
    dialog.Tall->SetStyle("\\section", blueBold | 0x04000000);
    EXPECT_EQ(dialog.Tall->Font, font.Font);
    // Mode 0's text colour is what a style without a colour of its own falls back on; green tells
    // it from the blue used before.
    Settings.TextModeColorTable->Modes[0].TextColor = RGB(0, 128, 0);
    // A null name gives an empty text, and -1 is the unset style.
    dialog.Tall->SetStyle(nullptr, -1);
    EXPECT_EQ(dialog.Tall->Font, font.Font);
    EXPECT_EQ(dialog.Tall->TextColor, RGB(0, 128, 0));
    EXPECT_EQ(dialog.Tall->Text, "");
    dialog.Tall->SetStyle(std::string(60, 'x').c_str(), 0x02000000);
    // The name is cut: 46 of the 60 characters remain.
    EXPECT_EQ(dialog.Tall->Text.size(), 46u);
    // The colour bits of this style are 0, which would be black, so green proves that the flag
    // decided.
    EXPECT_EQ(dialog.Tall->TextColor, RGB(0, 128, 0)) << "the default-colour flag";

    // A sample only a little taller than the text font draws in its own font at offset 2.
    RECT shortRect;
    GetWindowRect(dialog.Short->Handle, &shortRect);
    // A precondition of the checks below: the sample may be at most 3 pixels taller than the font.
    // A change to the template or the font that breaks it stops the test here.
    ASSERT_LE(shortRect.bottom - shortRect.top - font.Metrics.tmHeight, 3);
    EXPECT_FALSE(dialog.Short->UseFont);
    EXPECT_EQ(dialog.Short->TextOffset, 2);
    EXPECT_TRUE(dialog.Tall->UseFont);

    // Painted: the background fills the frame, a black outline runs round it.
    RunUntilIdle();
    RECT r;
    GetClientRect(dialog.Tall->Handle, &r);
    EXPECT_EQ(Pixel(dialog.Tall->Handle, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(Pixel(dialog.Tall->Handle, r.right - 1, r.bottom - 1), RGB(0, 0, 0));
    // White is the background given to the sample when it was made, seen just inside the frame.
    EXPECT_EQ(Pixel(dialog.Tall->Handle, r.right - 3, 2), RGB(255, 255, 255));
}

TEST_F(DialogControlsTest, AFontSampleShowsTheFaceInItsColourOverItsBackground)
{
    // The copy takes the values, and CreateFontRecord then makes font objects of its own. They are
    // deleted at the end of this test, apart from the editor's, which TearDown deletes.
    FontRecord record = CopyFontValues(*Settings.EditorFont);
    record.Color = RGB(200, 0, 0);
    ASSERT_TRUE(CreateFontRecord(record));
    dialog.Font->SetFont(record);
    EXPECT_EQ(dialog.Font->Text, std::string(record.LogFont.lfFaceName));
    EXPECT_EQ(dialog.Font->TextColor, RGB(200, 0, 0));
    EXPECT_TRUE(dialog.Font->UseFont);
    dialog.Font->SetBackground(RGB(0, 0, 160));
    RunUntilIdle();
    EXPECT_EQ(Pixel(dialog.Font->Handle, 0, 0), RGB(0, 0, 0)) << "outline";
    EXPECT_EQ(Pixel(dialog.Font->Handle, 1, 1), RGB(0, 0, 160)) << "background inside the outline";
    // -1 stands for no background colour, and the sample then paints white.
    dialog.Font->SetBackground(-1);
    RunUntilIdle();
    EXPECT_EQ(Pixel(dialog.Font->Handle, 1, 1), RGB(255, 255, 255)) << "no background: white";
    DeleteFontObjects(record);
}

TEST_F(DialogControlsTest, AColourSwatchShowsItsCustomColourWithItsRightAndBottomEdge)
{
    Settings.MainConfiguration->CustomColors[5] = RGB(10, 200, 30);
    // Writing to the settings does not tell the swatch, so it is invalidated by hand.
    InvalidateRect(dialog.Swatch->Handle, nullptr, TRUE);
    RunUntilIdle();
    RECT r;
    GetClientRect(dialog.Swatch->Handle, &r);
    EXPECT_EQ(dialog.Swatch->ControlId(), 145);
    EXPECT_EQ(Pixel(dialog.Swatch->Handle, 0, 0), RGB(10, 200, 30)) << "the outline's left and top lie outside";
    EXPECT_EQ(Pixel(dialog.Swatch->Handle, r.right / 2, r.bottom / 2), RGB(10, 200, 30));
    // The black right edge covers this column, three pixels in from the client's end; the bottom
    // edge below is checked the same way.
    EXPECT_EQ(Pixel(dialog.Swatch->Handle, r.right - 3, r.bottom / 2), RGB(0, 0, 0));
    EXPECT_EQ(Pixel(dialog.Swatch->Handle, r.right / 2, r.bottom - 3), RGB(0, 0, 0));
}

// The face: black outline, light bevel top-left when raised, dark when pressed, the icon at
// (5, 4), the dimming mask over it when disabled, and the focus outline.
TEST_F(DialogControlsTest, AToolBarButtonDrawsItsFaceInEachState)
{
    HWND h = dialog.Button->Handle;
    HBITMAP icon = CreateBitmap(21, 16, 1, 24, nullptr);  // black
    dialog.Button->SetImage(icon, -1);
    RunUntilIdle();
    EXPECT_EQ(Pixel(h, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(Pixel(h, 31, 23), RGB(0, 0, 0));
    EXPECT_EQ(Pixel(h, 1, 5), RGB(0xE0, 0xE0, 0xE0)) << "raised: light left columns";
    // x = 29 tells the two states apart: dark when raised, where the bevel is two columns wide,
    // and plain face grey when pressed, where just x = 30 is shaded.
    EXPECT_EQ(Pixel(h, 29, 10), RGB(0x60, 0x60, 0x60)) << "raised: dark right columns";
    EXPECT_EQ(Pixel(h, 4, 10), RGB(0xC0, 0xC0, 0xC0)) << "light grey face";
    EXPECT_EQ(Pixel(h, 5, 4), RGB(0, 0, 0)) << "the icon's corner";
    dialog.Button->SetState(ToolBarButton::Pressed);
    RunUntilIdle();
    EXPECT_EQ(Pixel(h, 1, 5), RGB(0x60, 0x60, 0x60)) << "pressed: dark left columns";
    EXPECT_EQ(Pixel(h, 29, 10), RGB(0xC0, 0xC0, 0xC0)) << "pressed: only x = 30 on the right";

    // Disabled over a white icon: what shows is the mask itself (white AND mask).
    HBITMAP white = CreateBitmap(21, 16, 1, 24, nullptr);
    {
        HDC screen = GetDC(0);
        HDC memory = CreateCompatibleDC(screen);
        HGDIOBJ old = SelectObject(memory, white);
        PatBlt(memory, 0, 0, 21, 16, WHITENESS);
        // The bitmap must leave this DC before the button draws it, because a bitmap can be
        // selected into one DC at a time.
        SelectObject(memory, old);
        DeleteDC(memory);
        ReleaseDC(0, screen);
    }
    dialog.Button->SetImage(white, -1);
    dialog.Button->SetState(ToolBarButton::Disabled);
    RunUntilIdle();
    HBITMAP mask = DimmingBitmap();
    ASSERT_TRUE(mask);
    HDC screen = GetDC(0);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(memory, mask);
    int same = 0;
    // White AND a mask pixel is that mask pixel, so each of the 21 x 16 = 336 icon pixels must
    // equal the mask's. Counting matches gives one failure instead of hundreds.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 21; ++x)
            same += Pixel(h, 5 + x, 4 + y) == GetPixel(memory, x, y);
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(0, screen);
    EXPECT_EQ(same, 21 * 16);

    SetFocus(h);
    RunUntilIdle();
    EXPECT_TRUE(dialog.Button->HasFocus);
    EXPECT_EQ(Pixel(h, 15, 1), RGB(0, 0, 0)) << "focus outline";
    // The button has shown the white bitmap since SetImage, so the black one is no longer in use.
    DeleteObject(icon);
    // Takes the image away from the button before the bitmap is deleted, so a later paint does not
    // use a dead handle.
    dialog.Button->SetImage(0, -1);
    DeleteObject(white);
}

// Pressed and dragged off it shows raised and sends nothing; dragged back and released it
// clicks; a double click still notifies.
TEST_F(DialogControlsTest, AToolBarButtonTracksTheMouseAndStillSendsItsClicks)
{
    HBITMAP icon = CreateBitmap(21, 16, 1, 24, nullptr);
    dialog.Button->SetImage(icon, -1);
    RunUntilIdle();
    HWND h = dialog.Button->Handle;
    SendHostMouse(h, HostMouse::Press, 10, 10);
    RunUntilIdle();
    EXPECT_TRUE(dialog.Button->State & ToolBarButton::Pressed);
    // x = 60 is well past the face, whose last column is 31; the move reports the left button as
    // still held.
    SendHostMouse(h, HostMouse::Move, 60, 10, kHostLeftButton, 0);
    RunUntilIdle();
    EXPECT_FALSE(dialog.Button->State & ToolBarButton::Pressed) << "dragged off: raised";
    SendHostMouse(h, HostMouse::Release, 60, 10);
    RunUntilIdle();
    EXPECT_TRUE(dialog.ButtonCodes.empty()) << "released outside: no click";

    SendHostMouse(h, HostMouse::Press, 10, 10);
    // Off and back on before the queue is run, so the final state has to come from the last
    // position.
    SendHostMouse(h, HostMouse::Move, 60, 10);
    SendHostMouse(h, HostMouse::Move, 12, 12);
    RunUntilIdle();
    EXPECT_TRUE(dialog.Button->State & ToolBarButton::Pressed) << "back on: pressed again";
    SendHostMouse(h, HostMouse::Release, 12, 12);
    RunUntilIdle();
    EXPECT_FALSE(dialog.Button->State & ToolBarButton::Pressed);
    // Exactly one click from both gestures together: the first, released outside, left nothing
    // behind.
    EXPECT_THAT(dialog.ButtonCodes, ElementsAre(BN_CLICKED));

    dialog.ButtonCodes.clear();
    ClickHost(h, 10, 10, kHostLeftButton, 0, true);
    RunUntilIdle();
    // Contains, because a double click may bring other codes along with BN_DOUBLECLICKED.
    EXPECT_THAT(dialog.ButtonCodes, ::testing::Contains(BN_DOUBLECLICKED));
    dialog.Button->SetImage(0, -1);
    DeleteObject(icon);
}
}  // namespace
