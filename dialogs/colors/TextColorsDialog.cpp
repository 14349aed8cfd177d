/*
 * Lets the user change the colours of the text modes on a working copy, with a sample for each
 * mode and two rows of colour swatches. WMCommand sends clicks in the id ranges to the mode and
 * swatch handlers and leaves other commands to the ordinary dispatch. The handlers change the
 * current mode in Copy, set the check boxes from the stored values and invalidate the samples
 * concerned. A mode's brush has to follow its background, and a negative colour means the default
 * and has no brush. CommitTo passes the copy and its brushes on after OK; otherwise the destructor
 * deletes them.
 */
#include "dialogs/colors/TextColorsDialog.h"

#include "core/settings/MainConfiguration.h"
#include "core/settings/SettingsRecords.h"
#include "core/startup/HelpTopics.h"
#include "dialogs/controls/ColorSwatchButton.h"
#include "platform/CommonDialogApi.h"
#include "winapi/controls/ControlStyles.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"
#include "winapi/user/WindowPaint.h"

namespace {
constexpr int HelpId = 998;
constexpr int HelpTopic = 19;
constexpr int ChangeCustomColorsId = 111;
constexpr int DefaultTextId = 112;
constexpr int DefaultBackgroundId = 113;
constexpr int InvertId = 114;
// Each base starts a range of sixteen ids, with the index added: swatch 5 of the text row is 165.
// The bases lie 20 apart, so the ranges do not overlap, which WMCommand relies on.
constexpr int SampleBase = 120;
constexpr int ModeRadioBase = 140;
constexpr int TextSwatchBase = 160;
constexpr int BackgroundSwatchBase = 180;

// The caller owns the brush. The mask keeps the three colour bytes, as a COLORREF's high byte
// would select another kind of colour value.
HBRUSH BrushFor(std::int32_t color) { return color >= 0 ? CreateSolidBrush(static_cast<COLORREF>(color) & 0xFFFFFF) : 0; }

std::int32_t CustomColor(int index)
{
    // Without a configuration every swatch index yields 0, black. The index is not checked here,
    // so callers pass 0 to 15.
    return Settings.MainConfiguration ? Settings.MainConfiguration->CustomColors[static_cast<std::size_t>(index)] : 0;
}

// Which of sixteen consecutive ids sent the notification.
int IndexFrom(const Message& msg, int base) { return static_cast<int>(msg.WParam) - base; }
}  // namespace

// Copying the table also copies the brush handles, which still belong to the caller's table. The
// loop below therefore replaces them without deleting them.
TextColorsDialog::TextColorsDialog(Window* parent, const TextModeColorTable& table)
    : Dialog(parent, TextColorsDialogId), Copy(table)
{
    // The copy gets brushes of its own, and only for the colours that are colours: a default
    // background has none, so that its sample stands on mode 0's background.
    for (TextModeColor& mode : Copy.Modes)
        mode.Brush = BrushFor(mode.Background);
    for (int m = 0; m < TextModeCount; ++m)
        samples_[static_cast<std::size_t>(m)] = MakeChild<TextModeSample>(SampleBase + m, m, Copy);
    for (int i = 0; i < 16; ++i) {
        MakeChild<ColorSwatchButton>(TextSwatchBase, i);
        MakeChild<ColorSwatchButton>(BackgroundSwatchBase, i);
    }
}

// After CommitTo the copy's brush handles are 0, so the brushes handed to the live table are not
// deleted here.
TextColorsDialog::~TextColorsDialog() { DeleteTextModeBrushes(Copy); }

void TextColorsDialog::SetupWindow()
{
    Dialog::SetupWindow();
    SelectMode(0);
    RepaintSample(0);
}

void TextColorsDialog::ShowModeBoxes()
{
    // The boxes are set from the stored values, negative meaning default, so they are right
    // whichever handler changed the mode.
    const TextModeColor& m = Current();
    CheckDlgButton(Handle, InvertId, m.Invert ? 1 : 0);
    CheckDlgButton(Handle, DefaultTextId, m.TextColor < 0 ? 1 : 0);
    CheckDlgButton(Handle, DefaultBackgroundId, m.Background < 0 ? 1 : 0);
}

void TextColorsDialog::SelectMode(int mode)
{
    // CmMode passes its index on unchecked; the range is enforced here, because Current() indexes
    // the modes with CurrentMode.
    if (mode < 0 || mode >= TextModeCount)
        return;
    CurrentMode = mode;
    for (int m = 0; m < TextModeCount; ++m)
        CheckDlgButton(Handle, ModeRadioBase + m, m == mode ? 1 : 0);
    // Mode 0 is the ground the others stand on: it cannot be inverted.
    EnableWindow(GetDlgItem(Handle, InvertId), mode > 0);
    ShowModeBoxes();
}

void TextColorsDialog::RepaintSample(int mode)
{
    for (int m = 0; m < TextModeCount; ++m) {
        // Only 1 to 15 singles out one sample; 0 and values out of range repaint them all.
        if (mode >= 1 && mode < TextModeCount && m != mode)
            continue;
        TextModeSample* sample = samples_[static_cast<std::size_t>(m)];
        // A sample has no window handle until its window exists.
        if (sample && sample->Handle)
            InvalidateRect(sample->Handle, nullptr, TRUE);
    }
}

void TextColorsDialog::RepaintSwatches()
{
    for (int i = 0; i < 16; ++i) {
        for (int base : {TextSwatchBase, BackgroundSwatchBase})
            if (HWND swatch = GetDlgItem(Handle, base + i))
                InvalidateRect(swatch, nullptr, TRUE);
    }
}

void TextColorsDialog::CmHelp(Message&) { ShowHelpTopic(Handle, HelpTopic); }

void TextColorsDialog::CmMode(Message& msg) { SelectMode(IndexFrom(msg, ModeRadioBase)); }

void TextColorsDialog::CmDefaultText(Message&)
{
    TextModeColor& m = Current();
    // Leaving the default fixes the system colour of this moment as the mode's own; it no longer
    // follows later changes of the system colours.
    m.TextColor = m.TextColor < 0 ? static_cast<std::int32_t>(GetSysColor(COLOR_WINDOWTEXT)) : DefaultColor;
    CheckDlgButton(Handle, DefaultTextId, m.TextColor < 0 ? 1 : 0);
    RepaintSample(CurrentMode);
}

void TextColorsDialog::CmDefaultBackground(Message&)
{
    TextModeColor& m = Current();
    // The old brush goes first, whichever way the toggle turns. Clearing the handle leaves the
    // default case without a brush and keeps a deleted handle from being used or deleted again.
    if (m.Brush)
        DeleteObject(m.Brush);
    m.Brush = 0;
    if (m.Background < 0) {
        // GetSysColor returns a value of the form 0x00BBGGRR, so the cast never gives a negative
        // number that would read as default.
        m.Background = static_cast<std::int32_t>(GetSysColor(COLOR_WINDOW));
        m.Brush = BrushFor(m.Background);
    } else {
        m.Background = DefaultColor;
    }
    CheckDlgButton(Handle, DefaultBackgroundId, m.Background < 0 ? 1 : 0);
    RepaintSample(CurrentMode);
}

void TextColorsDialog::CmInvert(Message&)
{
    // Inversion needs no brush, since the sample flips its finished pixels.
    TextModeColor& m = Current();
    m.Invert = m.Invert ? 0 : 1;
    CheckDlgButton(Handle, InvertId, m.Invert);
    RepaintSample(CurrentMode);
}

void TextColorsDialog::CmTextSwatch(Message& msg)
{
    int i = IndexFrom(msg, TextSwatchBase);
    if (i < 0 || i >= 16)
        return;
    // The mode stores the colour's value and not the swatch's index, so a later change of the
    // custom colours leaves it alone.
    Current().TextColor = CustomColor(i);
    CheckDlgButton(Handle, DefaultTextId, Current().TextColor < 0 ? 1 : 0);
    RepaintSample(CurrentMode);
}

void TextColorsDialog::CmBackgroundSwatch(Message& msg)
{
    int i = IndexFrom(msg, BackgroundSwatchBase);
    if (i < 0 || i >= 16)
        return;
    TextModeColor& m = Current();
    // Brush and background change together here, as the samples fill with the brush and not with
    // the number.
    if (m.Brush)
        DeleteObject(m.Brush);
    m.Background = CustomColor(i);
    m.Brush = BrushFor(m.Background);
    CheckDlgButton(Handle, DefaultBackgroundId, m.Background < 0 ? 1 : 0);
    RepaintSample(CurrentMode);
}

// The colour dialog edits the custom colours; its chosen colour is applied to no mode.
void TextColorsDialog::CmChangeCustomColors(Message&)
{
    // The custom colours live in the configuration, so without one there is nothing to edit.
    if (!Settings.MainConfiguration)
        return;
    auto& custom = Settings.MainConfiguration->CustomColors;
    // The dialog box writes into this array even while the user is trying colours, so the settings
    // are touched only after it is confirmed.
    COLORREF colors[16];
    for (int i = 0; i < 16; ++i)
        colors[i] = static_cast<COLORREF>(custom[static_cast<std::size_t>(i)]) & 0xFFFFFF;
    CHOOSECOLOR cc;
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = Handle;
    cc.lpCustColors = colors;
    cc.rgbResult = TextModeTextColor(Copy, CurrentMode);
    cc.Flags = CC_RGBINIT;
    if (!ApiChooseColor(&cc))
        return;
    // These go straight into the settings and not into Copy, so cancelling the text colours
    // afterwards does not take them back.
    for (int i = 0; i < 16; ++i)
        custom[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(colors[i] & 0xFFFFFF);
    RepaintSwatches();
}

void TextColorsDialog::CommitTo(TextModeColorTable& table)
{
    // The live brushes must be deleted before the assignment overwrites their handles, or they
    // would leak.
    DeleteTextModeBrushes(table);
    table.Modes = Copy.Modes;
    table.NormalBackground = table.Modes[0].Background;
    // The brushes belong to the live table now.
    for (TextModeColor& mode : Copy.Modes)
        mode.Brush = 0;
}

// The sixteen modes and the two rows of swatches are id ranges; everything else goes the
// dialog's usual way.
void TextColorsDialog::WMCommand(Message& msg)
{
    int id = static_cast<int>(msg.WParam);
    // A nonzero low word means that a control sent the command, not a menu or an accelerator; the
    // high word is the notification code.
    if (msg.LParamLo() && msg.LParamHi() == BN_CLICKED) {
        if (id >= ModeRadioBase && id < ModeRadioBase + TextModeCount)
            return CmMode(msg);
        if (id >= TextSwatchBase && id < TextSwatchBase + 16)
            return CmTextSwatch(msg);
        if (id >= BackgroundSwatchBase && id < BackgroundSwatchBase + 16)
            return CmBackgroundSwatch(msg);
    }
    WMCommandFromControls(msg);
}

const HandlerTable& TextColorsDialog::ClassHandlers()
{
    static const HandlerTable table{
        Dialog::ClassHandlers(),
        {
            On(WM_COMMAND, &TextColorsDialog::WMCommand, "modes, swatches, then the dialog's controls"),
            On(NotificationKey(HelpId), &TextColorsDialog::CmHelp, "help topic"),
            On(NotificationKey(DefaultTextId), &TextColorsDialog::CmDefaultText, "default text colour"),
            On(NotificationKey(DefaultBackgroundId), &TextColorsDialog::CmDefaultBackground, "default background"),
            On(NotificationKey(InvertId), &TextColorsDialog::CmInvert, "invert background"),
            On(NotificationKey(ChangeCustomColorsId), &TextColorsDialog::CmChangeCustomColors, "custom colours"),
        }};
    return table;
}

bool RunTextColorsDialog(HWND parent, TextModeColorTable& table)
{
    TextColorsDialog dialog(Window::FromHandle(parent), table);
    // On cancel the table is untouched, and the dialog's destructor deletes the copy's brushes.
    if (dialog.Execute() != IDOK)
        return false;
    dialog.CommitTo(table);
    return true;
}
