// Font Selection: the editor font (fixed-pitch only), the status-bar font, the caret's shape
// and size and the extra line spacing, on working copies of both font records.
#include "dialogs/layout/LayoutDialogs.h"

#include "dialogs/controls/SampleControls.h"
#include "dialogs/layout/LayoutDialogSupport.h"
#include "dialogs/layout/WorkingFont.h"
#include "winapi/controls/ControlStyles.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Window.h"

namespace {
// These ids tie the code to the controls of template 2013, so a value changed here must change in
// the template too.
enum : int {
    IBarId = 101, UnderlineId = 102, BlockId = 103, CustomId = 104,
    FontHeightCheckId = 105, FontWidthCheckId = 106,
    CaretHeightId = 107, CaretWidthId = 108, FontHeightShownId = 109, FontWidthShownId = 110,
    TextFontId = 111, StatusFontId = 112, LineSpacingId = 113,
    TextSampleId = 114, StatusSampleId = 115,
};
constexpr int FontSelectionTopic = 18;

// The two font buttons change only the working fonts editor_ and status_. The caret boxes and
// number fields have no handler here: their state stays in the controls until Ok reads it.
class FontSelectionDialog : public LayoutDialog {
public:
    // The three records are held by reference and must outlive the dialog, since Ok writes through
    // them.
    FontSelectionDialog(Window* parent, FontRecord& editorFont, FontRecord& statusFont, Preferences& preferences)
        : LayoutDialog(parent, FontSelectionDialogId, FontSelectionTopic), editorFont_(editorFont),
          statusFont_(statusFont), preferences_(preferences), editor_(editorFont), status_(statusFont)
    {
        textSample_ = MakeChild<FontSample>(TextSampleId);
        statusSample_ = MakeChild<FontSample>(StatusSampleId);
    }

    void SetupWindow() override
    {
        LayoutDialog::SetupWindow();
        const Preferences& p = preferences_;
        Check(IBarId, p.CaretIBar);
        Check(UnderlineId, p.CaretUnderline);
        Check(BlockId, p.CaretBlock);
        Check(CustomId, p.CaretCustom);
        Check(FontHeightCheckId, p.CaretFontHeight);
        Check(FontWidthCheckId, p.CaretFontWidth);
        // Two characters are enough for both ends of every range Ok accepts: "99" at the top and
        // "-9" for the line spacing.
        for (int id : {CaretHeightId, CaretWidthId, FontHeightShownId, FontWidthShownId, LineSpacingId})
            SendDlgItemMessage(Handle, id, EM_LIMITTEXT, 2, 0);
        SetField(CaretHeightId, p.CaretHeightCustom);
        SetField(CaretWidthId, p.CaretWidthCustom);
        // The extra spacing belongs to the editor's font record, not to the preferences, so it is
        // read from the working font and stored back there by Ok.
        SetField(LineSpacingId, editor_.Copy.ExtraLineSpacing);
        Refresh();
    }

    static const HandlerTable& ClassHandlers()
    {
        // Built once, on first use. Starting from the base table keeps the Help button working
        // beside the two font buttons.
        static const HandlerTable table{LayoutDialog::ClassHandlers(), {
            On(NotificationKey(TextFontId), &FontSelectionDialog::CmTextFont, "editor font"),
            On(NotificationKey(StatusFontId), &FontSelectionDialog::CmStatusFont, "status-bar font"),
        }};
        return table;
    }
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

protected:
    void Ok(Message&) override
    {
        // All three numbers are checked before anything is stored, so a refused entry leaves the
        // records untouched and the dialog open. The caret sizes must be valid even when the
        // custom caret is not ticked.
        long height = 0, width = 0, spacing = 0;
        if (!FieldNumber(CaretHeightId, 0, 99, height) || !FieldNumber(CaretWidthId, 0, 99, width)) {
            Refuse("Enter the Caret Width and Height in the Specified Range [0..99] or Cancel the Input!");
            return;
        }
        if (!FieldNumber(LineSpacingId, -9, 99, spacing)) {
            Refuse("Enter the Extra Line Spacing in the Specified Range [-9..99] or Cancel the Input!");
            return;
        }
        Preferences& p = preferences_;
        p.CaretIBar = Checked(IBarId);
        p.CaretUnderline = Checked(UnderlineId);
        p.CaretBlock = Checked(BlockId);
        p.CaretCustom = Checked(CustomId);
        p.CaretFontHeight = Checked(FontHeightCheckId);
        p.CaretFontWidth = Checked(FontWidthCheckId);
        // The narrowing loses nothing, because the checks above have limited the values to -9..99.
        p.CaretHeightCustom = static_cast<std::int16_t>(height);
        p.CaretWidthCustom = static_cast<std::int16_t>(width);
        // Put into the working copy before TakeInto passes that font on, so that the spacing goes
        // with it.
        editor_.Copy.ExtraLineSpacing = static_cast<std::int16_t>(spacing);
        editor_.TakeInto(editorFont_);
        status_.TakeInto(statusFont_);
        CloseWindow(IDOK);
    }

private:
    void CmTextFont(Message&)
    {
        // When Choose answers false, the sizes and samples shown stay as they are.
        if (editor_.Choose(Handle, TextFontDialogFlags))
            Refresh();
    }
    void CmStatusFont(Message&)
    {
        if (status_.Choose(Handle, StatusFontDialogFlags))
            Refresh();
    }
    // The two displays of the editor font's cell and both samples.
    void Refresh()
    {
        // Height and width come from the working font's text metrics. In a fixed-pitch font the
        // average character width is the width of every cell.
        SetField(FontHeightShownId, editor_.Copy.Metrics.tmHeight);
        SetField(FontWidthShownId, editor_.Copy.Metrics.tmAveCharWidth);
        textSample_->SetFont(editor_.Copy);
        statusSample_->SetFont(status_.Copy);
    }

    FontRecord& editorFont_;
    FontRecord& statusFont_;
    Preferences& preferences_;
    WorkingFont editor_, status_;
    FontSample* textSample_;
    FontSample* statusSample_;
};
}  // namespace

// Any result of Execute other than IDOK counts as not confirmed and gives false.
bool RunFontSelectionDialog(HWND parent, FontRecord& editorFont, FontRecord& statusFont, Preferences& preferences)
{
    FontSelectionDialog dialog(Window::FromHandle(parent), editorFont, statusFont, preferences);
    return dialog.Execute() == IDOK;
}
