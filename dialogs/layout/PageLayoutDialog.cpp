// Printed Page Layout: the margins, line spacing and print options of the layout settings
// with a working copy of the custom print font; Print and Print Setup keep the settings,
// close the dialog and then ask the frame to print or to set the printer up.
#include "dialogs/layout/LayoutDialogs.h"

#include "core/services/FrameWindows.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/SettingsRecords.h"
#include "dialogs/controls/SampleControls.h"
#include "dialogs/layout/LayoutDialogSupport.h"
#include "dialogs/layout/WorkingFont.h"
#include "winapi/controls/ControlStyles.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/user/Queue.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Window.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {
enum : int {
    LeftId = 111, TopId = 112, BottomId = 113, SpacingId = 114,
    DefaultPrinterId = 115, SingleId = 116, DoubleId = 117, CustomId = 118,
    CustomFontId = 119, HighlightingId = 120, ColorsId = 121, SampleId = 122,
    HeadersId = 123, LineNumbersId = 124, WrapId = 125,
    ChangeFontId = 126, PrintId = 127, PrintSetupId = 128, HeaderSetupId = 129,
};
constexpr int PageLayoutTopic = 16;

// The decimal number of the whole field (blanks around it allowed), in thousandths; false
// for anything else, such as a decimal comma.
bool ParseSpacing(const std::string& text, long& perMille)
{
    std::size_t first = text.find_first_not_of(' ');
    std::size_t last = text.find_last_not_of(' ');
    if (first == std::string::npos)
        return false;
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    double value = 0;
    auto [stop, error] = std::from_chars(begin, end, value, std::chars_format::fixed);
    if (error != std::errc() || stop != end || !(value >= 0.5 && value <= 5.0))
        return false;
    perMille = std::lround(value * 1000);
    return true;
}

class PageLayoutDialog : public LayoutDialog {
public:
    PageLayoutDialog(Window* parent, LayoutSettings& layout)
        : LayoutDialog(parent, PageLayoutDialogId, PageLayoutTopic), layout_(layout), font_(layout.PrintFont)
    {
        sample_ = MakeChild<FontSample>(SampleId);
    }

    // 0 after OK; UM_PRINT's lParam to post when Print or Print Setup closed the dialog.
    bool PrintRequested = false;
    LPARAM PrintRequest = 0;

    void SetupWindow() override
    {
        LayoutDialog::SetupWindow();
        const LayoutSettings& l = layout_;
        for (int id : {LeftId, TopId, BottomId})
            SendDlgItemMessage(Handle, id, EM_LIMITTEXT, 2, 0);
        SendDlgItemMessage(Handle, SpacingId, EM_LIMITTEXT, 4, 0);
        SetField(LeftId, l.PrintLeft);
        SetField(TopId, l.PrintTop);
        SetField(BottomId, l.PrintBottom);
        char spacing[32];
        std::snprintf(spacing, sizeof spacing, "%4.2f", l.PrintLineSpacing / 1000.0);
        SetField(SpacingId, spacing);
        Check(DefaultPrinterId, l.UseDefaultPrinter);
        Check(SingleId, l.SpacingSingle);
        Check(DoubleId, l.SpacingDouble);
        Check(CustomId, l.SpacingCustom);
        Check(CustomFontId, l.PrintUseCustomFont);
        Check(HighlightingId, l.PrintHighlighting);
        Check(ColorsId, l.PrintInColors);
        Check(HeadersId, l.PrintPageHeaders);
        Check(LineNumbersId, l.PrintLineNumbers);
        Check(WrapId, l.PrintWrapLongLines);
        sample_->SetFont(font_.Copy);
    }

    static const HandlerTable& ClassHandlers()
    {
        static const HandlerTable table{LayoutDialog::ClassHandlers(), {
            On(NotificationKey(ChangeFontId), &PageLayoutDialog::CmChangeFont, "custom print font"),
            On(NotificationKey(PrintId), &PageLayoutDialog::CmPrint, "print after closing"),
            On(NotificationKey(PrintSetupId), &PageLayoutDialog::CmPrintSetup, "printer setup after closing"),
            On(NotificationKey(HeaderSetupId), &PageLayoutDialog::CmHeaderSetup, "Page Headers"),
        }};
        return table;
    }
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

protected:
    void Ok(Message&) override
    {
        if (Store())
            CloseWindow(IDOK);
    }

private:
    // Checks every number; when all pass, stores the dialog into the settings and answers
    // true; else shows the box and keeps the settings as they were.
    bool Store()
    {
        long left = 0, top = 0, bottom = 0, spacing = 0;
        if (!FieldNumber(LeftId, 0, 99, left) || !FieldNumber(TopId, 0, 99, top) ||
            !FieldNumber(BottomId, 0, 99, bottom) || !ParseSpacing(FieldText(SpacingId), spacing)) {
            Refuse("Enter Numeric Values in the Specified Range or Cancel the Input!");
            return false;
        }
        LayoutSettings& l = layout_;
        font_.TakeInto(l.PrintFont);
        l.UseDefaultPrinter = Checked(DefaultPrinterId);
        l.SpacingSingle = Checked(SingleId);
        l.SpacingDouble = Checked(DoubleId);
        l.SpacingCustom = Checked(CustomId);
        l.PrintUseCustomFont = Checked(CustomFontId);
        l.PrintHighlighting = Checked(HighlightingId);
        l.PrintInColors = Checked(ColorsId);
        l.PrintPageHeaders = Checked(HeadersId);
        l.PrintLineNumbers = Checked(LineNumbersId);
        l.PrintWrapLongLines = Checked(WrapId);
        l.PrintLeft = static_cast<std::int16_t>(left);
        l.PrintTop = static_cast<std::int16_t>(top);
        l.PrintBottom = static_cast<std::int16_t>(bottom);
        l.PrintLineSpacing = static_cast<std::int16_t>(spacing);
        return true;
    }

    void CloseToPrint(LPARAM request)
    {
        if (!Store())
            return;
        PrintRequested = true;
        PrintRequest = request;
        CloseWindow(IDOK);
    }

    void CmChangeFont(Message&)
    {
        if (font_.Choose(Handle, PrintFontDialogFlags))
            sample_->SetFont(font_.Copy);
    }
    void CmPrint(Message&) { CloseToPrint(0); }
    void CmPrintSetup(Message&) { CloseToPrint(PrinterSetupRequest); }
    void CmHeaderSetup(Message&)
    {
        if (Settings.PageHeaderSettings)
            RunPageHeadersDialog(Handle, *Settings.PageHeaderSettings);
    }

    LayoutSettings& layout_;
    WorkingFont font_;
    FontSample* sample_;
};
}  // namespace

bool RunPageLayoutDialog(HWND parent, LayoutSettings& layout)
{
    PageLayoutDialog dialog(Window::FromHandle(parent), layout);
    if (dialog.Execute() != IDOK)
        return false;
    // Posted only now, so that the print runs after the dialog has closed with the settings
    // it stored.
    if (dialog.PrintRequested && FrameHandle)
        PostMessage(FrameHandle, UM_PRINT, 0, dialog.PrintRequest);
    return true;
}
