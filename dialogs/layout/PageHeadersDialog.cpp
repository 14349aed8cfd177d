// Page Headers: the style of printed line numbers and the page header, on a working copy of
// the whole record with its header font.
#include "dialogs/layout/LayoutDialogs.h"

#include "core/settings/SettingsRecords.h"
#include "dialogs/controls/ColorSwatchButton.h"
#include "dialogs/controls/SampleControls.h"
#include "dialogs/layout/LayoutDialogSupport.h"
#include "dialogs/layout/WorkingFont.h"
#include "platform/CommonDialogApi.h"
#include "winapi/controls/ControlStyles.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Window.h"

#include <algorithm>
#include <array>

namespace {
// The swatches take a run of ids from FirstSwatchId up: with 16 of them, 118 to 133. No other
// control may use an id in that run.
enum : int {
    LeadingZerosId = 101, DefaultColorId = 102, DefaultFontId = 103, UnderlinedId = 104, ItalicId = 105, BoldId = 106,
    FileNameId = 107, DateTimeId = 108, PageNumbersId = 109, CustomFontId = 110,
    ChangeFontId = 111, ChangeBackgroundId = 112, HeaderSampleId = 113, NumberSampleId = 114,
    PageLabelId = 115, TopMarginId = 116, LinesAfterId = 117, FirstSwatchId = 118,
};
constexpr int SwatchCount = 16;
constexpr int PageHeadersTopic = 43;

// The highlighting style's flag bits (top byte) of the line-number check boxes.
constexpr std::int32_t DefaultColorStyle = 0x02000000, DefaultFontStyle = 0x04000000,
                       UnderlineStyle = 0x08000000, ItalicStyle = 0x10000000, BoldStyle = 0x20000000;

// Edits gather in copy_ and font_. The line-number boxes and swatches update copy_ at once,
// because the number sample is drawn from it, while the header boxes and text fields are read only
// in Ok.
class PageHeadersDialog : public LayoutDialog {
public:
    PageHeadersDialog(Window* parent, PageHeaderSettings& headers)
        : LayoutDialog(parent, PageHeadersDialogId, PageHeadersTopic), headers_(headers), copy_(headers),
          font_(headers.HeaderFont)
    {
        copy_.HeaderFont = FontRecord{};  // the working font holds the copy's fonts
        headerSample_ = MakeChild<FontSample>(HeaderSampleId);
        // The editor font record may be absent; the sample then gets a null font handle.
        const FontRecord* editor = Settings.EditorFont.get();
        numberSample_ = MakeChild<StyleSample>(editor ? editor->Font : HFONT(0), NumberSampleId, -1, -1);
        // Each button gets its index, which is also its place among the configuration's custom
        // colours, as CmSwatch uses it.
        for (int i = 0; i < SwatchCount; ++i)
            MakeChild<ColorSwatchButton>(FirstSwatchId, i);
    }

    void SetupWindow() override
    {
        LayoutDialog::SetupWindow();
        const PageHeaderSettings& h = copy_;
        Check(LeadingZerosId, h.LeadingZeros);
        Check(DefaultColorId, h.NumberDefaultColor);
        Check(DefaultFontId, h.NumberDefaultFont);
        Check(UnderlinedId, h.NumberUnderlined);
        Check(ItalicId, h.NumberItalic);
        Check(BoldId, h.NumberBold);
        Check(FileNameId, h.HeaderFileName);
        Check(DateTimeId, h.HeaderDateTime);
        Check(PageNumbersId, h.HeaderPageNumbers);
        Check(CustomFontId, h.HeaderCustomFont);
        // The limits match what Ok accepts: one character holds every margin from 0 to 9.
        SendDlgItemMessage(Handle, PageLabelId, EM_LIMITTEXT, PageLabelLength, 0);
        SendDlgItemMessage(Handle, TopMarginId, EM_LIMITTEXT, 1, 0);
        SendDlgItemMessage(Handle, LinesAfterId, EM_LIMITTEXT, 1, 0);
        // EM_LIMITTEXT restrains only typing, not text set by the program, so a longer stored
        // label is cut here.
        SetField(PageLabelId, h.PageLabel.substr(0, PageLabelLength));
        SetField(TopMarginId, h.TopMargin);
        SetField(LinesAfterId, h.LinesAfterHeader);
        RefreshNumberSample();
        RefreshHeaderSample();
    }

    static const HandlerTable& ClassHandlers()
    {
        // Each swatch needs an entry of its own, since the table is keyed by single control ids.
        // If SwatchCount grows, entries must be added here, or the new buttons will do nothing.
        static const HandlerTable table{LayoutDialog::ClassHandlers(), {
            On(NotificationKey(ChangeFontId), &PageHeadersDialog::CmChangeFont, "header font"),
            On(NotificationKey(ChangeBackgroundId), &PageHeadersDialog::CmChangeBackground, "header background"),
            On(NotificationKey(LeadingZerosId), &PageHeadersDialog::CmNumberStyle, "line-number sample"),
            On(NotificationKey(DefaultColorId), &PageHeadersDialog::CmNumberStyle, "line-number sample"),
            On(NotificationKey(DefaultFontId), &PageHeadersDialog::CmNumberStyle, "line-number sample"),
            On(NotificationKey(UnderlinedId), &PageHeadersDialog::CmNumberStyle, "line-number sample"),
            On(NotificationKey(ItalicId), &PageHeadersDialog::CmNumberStyle, "line-number sample"),
            On(NotificationKey(BoldId), &PageHeadersDialog::CmNumberStyle, "line-number sample"),
            On(NotificationKey(FirstSwatchId + 0), &PageHeadersDialog::CmSwatch, "line-number colour"),
            On(NotificationKey(FirstSwatchId + 1), &PageHeadersDialog::CmSwatch, "line-number colour"),
            On(NotificationKey(FirstSwatchId + 2), &PageHeadersDialog::CmSwatch, "line-number colour"),
            On(NotificationKey(FirstSwatchId + 3), &PageHeadersDialog::CmSwatch, "line-number colour"),
            On(NotificationKey(FirstSwatchId + 4), &PageHeadersDialog::CmSwatch, "line-number colour"),
            On(NotificationKey(FirstSwatchId + 5), &PageHeadersDialog::CmSwatch, "line-number colour"),
            On(NotificationKey(FirstSwatchId + 6), &PageHeadersDialog::CmSwatch, "line-number colour"),
            On(NotificationKey(FirstSwatchId + 7), &PageHeadersDialog::CmSwatch, "line-number colour"),
            On(NotificationKey(FirstSwatchId + 8), &PageHeadersDialog::CmSwatch, "line-number colour"),
            On(NotificationKey(FirstSwatchId + 9), &PageHeadersDialog::CmSwatch, "line-number colour"),
            On(NotificationKey(FirstSwatchId + 10), &PageHeadersDialog::CmSwatch, "line-number colour"),
            On(NotificationKey(FirstSwatchId + 11), &PageHeadersDialog::CmSwatch, "line-number colour"),
            On(NotificationKey(FirstSwatchId + 12), &PageHeadersDialog::CmSwatch, "line-number colour"),
            On(NotificationKey(FirstSwatchId + 13), &PageHeadersDialog::CmSwatch, "line-number colour"),
            On(NotificationKey(FirstSwatchId + 14), &PageHeadersDialog::CmSwatch, "line-number colour"),
            On(NotificationKey(FirstSwatchId + 15), &PageHeadersDialog::CmSwatch, "line-number colour"),
        }};
        return table;
    }
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

protected:
    void Ok(Message&) override
    {
        // Both numbers are checked before copy_ or the record is touched; a refusal returns to the
        // faulty field with the dialog still open.
        long top = 0, after = 0;
        if (!FieldNumber(TopMarginId, 0, 9, top)) {
            RefuseField("Enter the number of empty lines before the header in the range [0..9]", TopMarginId);
            return;
        }
        if (!FieldNumber(LinesAfterId, 0, 9, after)) {
            RefuseField("Enter the number of empty lines after the header in the range [0..9]", LinesAfterId);
            return;
        }
        // The number colour and the header background need no reading here: their handlers have
        // already put them in copy_.
        ReadChecks();
        copy_.HeaderFileName = Checked(FileNameId);
        copy_.HeaderDateTime = Checked(DateTimeId);
        copy_.HeaderPageNumbers = Checked(PageNumbersId);
        copy_.HeaderCustomFont = Checked(CustomFontId);
        copy_.PageLabel = FieldText(PageLabelId).substr(0, PageLabelLength);
        copy_.TopMargin = static_cast<std::int16_t>(top);
        copy_.LinesAfterHeader = static_cast<std::int16_t>(after);
        // The whole copy becomes the record, its header font with the working font's objects.
        FontRecord old = headers_.HeaderFont;
        // This assignment also overwrites HeaderFont with the blank record left in copy_ by the
        // constructor. The record's own font is therefore saved before it and put back after it,
        // so that TakeInto meets the real old font and not an empty one.
        headers_ = copy_;
        headers_.HeaderFont = old;
        font_.TakeInto(headers_.HeaderFont);
        CloseWindow(IDOK);
    }

private:
    void ReadChecks()
    {
        // All six line-number boxes are read together, so one handler can serve whichever of them
        // was clicked.
        copy_.LeadingZeros = Checked(LeadingZerosId);
        copy_.NumberDefaultColor = Checked(DefaultColorId);
        copy_.NumberDefaultFont = Checked(DefaultFontId);
        copy_.NumberUnderlined = Checked(UnderlinedId);
        copy_.NumberItalic = Checked(ItalicId);
        copy_.NumberBold = Checked(BoldId);
    }

    void RefreshNumberSample()
    {
        const PageHeaderSettings& h = copy_;
        // The colour fills the low three bytes and the flags the top one. The mask keeps stray top
        // bits, such as those of a negative colour, from turning into flags. For example, colour
        // 0x0000FF with underline and bold gives 0x280000FF.
        std::int32_t style = h.NumberColor & 0xFFFFFF;
        if (h.NumberDefaultColor) style |= DefaultColorStyle;
        if (h.NumberDefaultFont) style |= DefaultFontStyle;
        if (h.NumberUnderlined) style |= UnderlineStyle;
        if (h.NumberItalic) style |= ItalicStyle;
        if (h.NumberBold) style |= BoldStyle;
        // The sample number shows the effect of leading zeros by its text alone, "0141" against
        // "141".
        numberSample_->SetStyle(h.LeadingZeros ? "0141" : "141", style);
    }

    void RefreshHeaderSample()
    {
        // Takes the font from font_, not from copy_, whose HeaderFont is blank while the dialog
        // runs.
        headerSample_->SetFont(font_.Copy);
        headerSample_->SetBackground(copy_.HeaderBackground);
    }

    void CmNumberStyle(Message&)
    {
        // The boxes must be read first, as the sample is built from copy_ and not from the
        // controls.
        ReadChecks();
        RefreshNumberSample();
    }

    void CmSwatch(Message& msg)
    {
        // The control id gives the swatch's index: id 121 less 118 is 3, the fourth custom colour.
        int index = static_cast<int>(msg.WParam) - FirstSwatchId;
        // The colours live in the main configuration, so without one a click changes nothing.
        if (index < 0 || index >= SwatchCount || !Settings.MainConfiguration)
            return;
        copy_.NumberColor = Settings.MainConfiguration->CustomColors[static_cast<std::size_t>(index)];
        // Choosing a colour switches the default colour off. CheckDlgButton sends no click
        // notification, so the boxes are read and the sample redrawn here by hand.
        Check(DefaultColorId, false);
        ReadChecks();
        RefreshNumberSample();
    }

    void CmChangeFont(Message&)
    {
        // The chosen font stays in the working font until Ok; the record is not touched here.
        if (font_.Choose(Handle, PrintFontDialogFlags))
            RefreshHeaderSample();
    }

    // The colour dialog from the background, or else the normal text colour; the custom
    // colours it changes are kept only when it is confirmed.
    void CmChangeBackground(Message&)
    {
        if (!Settings.MainConfiguration)
            return;
        std::array<std::int32_t, 16>& kept = Settings.MainConfiguration->CustomColors;
        COLORREF custom[16];
        // The colour dialog edits this local array of 16, so the configuration's colours stay as
        // they were if it is cancelled. The mask leaves plain RGB values.
        for (int i = 0; i < 16; ++i)
            custom[i] = static_cast<COLORREF>(kept[static_cast<std::size_t>(i)]) & 0xFFFFFF;
        CHOOSECOLOR cc;
        cc.lStructSize = sizeof cc;
        cc.hwndOwner = Handle;
        cc.rgbResult = StartColor();
        cc.lpCustColors = custom;
        // Without CC_RGBINIT the dialog would ignore rgbResult and not open on the start colour.
        cc.Flags = CC_RGBINIT;
        if (!ApiChooseColor(&cc))
            return;
        // These go straight into the shared configuration, not into copy_, so cancelling Page
        // Headers afterwards does not take them back.
        for (int i = 0; i < 16; ++i)
            kept[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(custom[i] & 0xFFFFFF);
        copy_.HeaderBackground = static_cast<std::int32_t>(cc.rgbResult & 0xFFFFFF);
        RefreshHeaderSample();
        RefreshNumberSample();
    }

    COLORREF StartColor() const
    {
        // A negative value means no colour is set. Zero is black and a real choice, hence >= 0.
        if (copy_.HeaderBackground >= 0)
            return static_cast<COLORREF>(copy_.HeaderBackground);
        if (Settings.TextModeColorTable && Settings.TextModeColorTable->Modes[0].TextColor >= 0)
            return static_cast<COLORREF>(Settings.TextModeColorTable->Modes[0].TextColor);
        // Last resort, when the colour table is absent or its first mode has no text colour: the
        // system's window text colour.
        return GetSysColor(COLOR_WINDOWTEXT);
    }

    // Written only in Ok; the caller's record must outlive the dialog.
    PageHeaderSettings& headers_;
    PageHeaderSettings copy_;
    WorkingFont font_;
    FontSample* headerSample_;
    StyleSample* numberSample_;
};
}  // namespace

// The record has been updated by the time this returns true; after any other result it is as it
// was.
bool RunPageHeadersDialog(HWND parent, PageHeaderSettings& headers)
{
    PageHeadersDialog dialog(Window::FromHandle(parent), headers);
    return dialog.Execute() == IDOK;
}
