// Tabs Setup and Screen Layout: a number field checked on OK and check boxes and radio buttons
// of the record's words, exchanged through the dialogs' transfer records.
#include "dialogs/document/DocumentDialogs.h"

#include "core/text/StringUtils.h"
#include "framework/Controls.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"

#include <cstring>
#include <string>

namespace {
// Writes the decimal text into a fixed field and keeps at least one zero at its end. A text too
// long for the field is cut: in a field of 4, 1234 would become "123".
template <std::size_t N>
void PutNumber(char (&field)[N], long value)
{
    std::string text = std::to_string(value);
    std::memset(field, 0, N);
    text.copy(field, std::min(text.size(), N - 1));
}

WORD Word(Boolean16 on) { return on ? 1 : 0; }
// Together with Word this reduces a nonzero value to exactly 1, so the settings hold only 0 or 1
// after OK, whatever nonzero state a control reports.
Boolean16 Flag(WORD on) { return on ? 1 : 0; }

// ---- Tabs Setup -----------------------------------------------------------------------------

class TabsSetupDialog : public DocumentOptionDialog {
public:
    // Controls and Fields are matched by position, so the children are made in field order. The
    // radio buttons 112, 113, 115 and 114 stand for Align, Expand, Display and Ignore, and the
    // boxes 116 and 117 for the two Optimize words.
    explicit TabsSetupDialog(Window* parent, const TabSettings& s) : DocumentOptionDialog(parent, TabsSetupDialogId, 11)
    {
        // The size equals that of Fields.TabLength: three characters and the terminating zero. A
        // different size would shift the words behind it in the transfer.
        MakeChild<EditControl>(111, 4);
        for (int id : {112, 113, 115, 114})
            MakeChild<RadioButtonControl>(id);
        MakeChild<CheckBoxControl>(116);
        MakeChild<CheckBoxControl>(117);
        PutNumber(Fields.TabLength, s.TabLength);
        Fields.Align = Word(s.AlignTabs);
        Fields.Expand = Word(s.ExpandTabs);
        Fields.Display = Word(s.DisplayTabs);
        Fields.Ignore = Word(s.IgnoreTabs);
        Fields.OptimizeLeading = Word(s.OptimizeLeadingSpaces);
        Fields.OptimizeNonLeading = Word(s.OptimizeNonLeadingSpaces);
        TransferBuffer = &Fields;
    }

    // The controls are read into Fields here because the check works on the typed text; without
    // this the text from the constructor would be checked. With limits 1 and 99, "8" passes, while
    // "0" and "100" are refused and keep the dialog open.
    bool CanClose() override
    {
        TransferData(TransferDirection::GetData);
        if (!ParseLongInRange(Fields.TabLength, 1, 99, TabLength)) {
            RefuseField(111, TabLengthRangeMessage);
            return false;
        }
        return true;
    }

#pragma pack(push, 1)
    struct {
        char TabLength[4];
        WORD Align, Expand, Display, Ignore;
        WORD OptimizeLeading, OptimizeNonLeading;
    } Fields{};
#pragma pack(pop)
    // Holds the parsed number, which RunTabsSetupDialog stores after OK. It is filled by CanClose,
    // not by the constructor, so it doesn't show the current setting before that.
    LONG TabLength = 1;
};

// ---- Screen Layout --------------------------------------------------------------------------

class ScreenLayoutDialog : public DocumentOptionDialog {
public:
    explicit ScreenLayoutDialog(Window* parent, const LayoutSettings& s)
        : DocumentOptionDialog(parent, ScreenLayoutDialogId, 15)
    {
        MakeChild<StaticControl>(126, 65);
        MakeChild<EditControl>(111, 5);
        // Position in this list is the index in Fields.Checks, and the ids are not in numeric
        // order: 127 is entry 10, 122 is entry 11, 123 is entry 12 and 128 is entry 15.
        for (int id : {112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 127, 122, 123, 124, 125, 128})
            MakeChild<CheckBoxControl>(id);
        std::string size = ScreenLayoutWindowSizeText(s.WindowColumns, s.WindowLines);
        // The copy is limited to 64 characters; Fields starts out zeroed, so the text stays
        // terminated.
        size.copy(Fields.WindowSize, std::min<std::size_t>(size.size(), sizeof Fields.WindowSize - 1));
        PutNumber(Fields.RightMargin, s.RightMargin);
        // The order must match both the list of ids above and the pointer array in
        // RunScreenLayoutDialog. Entry 12 is inverted: the box is checked when
        // StatusNoToggleOnClicks is off.
        const Boolean16 words[16] = {s.InsertMode,          s.WrapMode,          s.AutoIndent,          s.KeepAllSpaces,
                                     s.TrimLines,           s.TrimFiles,         s.IndentedParagraphs,  s.TexCsParagraphs,
                                     s.FormatIndentedLines, s.LineWrappingEnabled, s.StatusUseColors, s.StatusRespondToClicks,
                                     static_cast<Boolean16>(!s.StatusNoToggleOnClicks), s.StatusTime, s.StatusDate,
                                     s.StatusMainFile};
        for (int i = 0; i < 16; ++i)
            Fields.Checks[i] = Word(words[i]);
        TransferBuffer = &Fields;
    }

    // Works as in Tabs Setup, with limits 1 and 999: "72" passes, "0" and "1000" are refused. The
    // field holds four characters, so "1000" arrives whole and isn't cut to a valid "100".
    bool CanClose() override
    {
        TransferData(TransferDirection::GetData);
        if (!ParseLongInRange(Fields.RightMargin, 1, 999, RightMargin)) {
            RefuseField(111, RightMarginRangeMessage);
            return false;
        }
        return true;
    }

#pragma pack(push, 1)
    // The two texts take 65 + 5 = 70 bytes, so the check words start at byte 70. The transfer
    // relies on this layout without gaps.
    struct {
        char WindowSize[65];
        char RightMargin[5];
        WORD Checks[16];
    } Fields{};
#pragma pack(pop)
    LONG RightMargin = 1;
};
}  // namespace

std::string ScreenLayoutWindowSizeText(int columns, int lines)
{
    if (columns < 0 || lines < 0)
        return NotAvailableText;
    // The line value is shown one higher than it is passed: 80 and 24 give 80 columns and 25
    // lines. Zero is a valid value; only negative ones count as not available.
    return "    " + std::to_string(columns) + "  Columns;     " + std::to_string(lines + 1) + "  Lines.";
}

bool RunTabsSetupDialog(HWND owner, TabSettings& settings)
{
    TabsSetupDialog dialog(Window::FromHandle(owner), settings);
    if (dialog.Execute() != IDOK)
        return false;
    const auto& f = dialog.Fields;
    // The cast cannot lose anything, since CanClose lets only 1 to 99 through.
    settings.TabLength = static_cast<std::int16_t>(dialog.TabLength);
    settings.AlignTabs = Flag(f.Align);
    settings.ExpandTabs = Flag(f.Expand);
    settings.DisplayTabs = Flag(f.Display);
    settings.IgnoreTabs = Flag(f.Ignore);
    settings.OptimizeLeadingSpaces = Flag(f.OptimizeLeading);
    settings.OptimizeNonLeadingSpaces = Flag(f.OptimizeNonLeading);
    return true;
}

bool RunScreenLayoutDialog(HWND owner, LayoutSettings& settings)
{
    ScreenLayoutDialog dialog(Window::FromHandle(owner), settings);
    if (dialog.Execute() != IDOK)
        return false;
    const WORD* c = dialog.Fields.Checks;
    settings.RightMargin = static_cast<std::int16_t>(dialog.RightMargin);
    Boolean16* words[16] = {&settings.InsertMode,          &settings.WrapMode,
                            &settings.AutoIndent,          &settings.KeepAllSpaces,
                            &settings.TrimLines,           &settings.TrimFiles,
                            &settings.IndentedParagraphs,  &settings.TexCsParagraphs,
                            &settings.FormatIndentedLines, &settings.LineWrappingEnabled,
                            &settings.StatusUseColors,     &settings.StatusRespondToClicks,
                            &settings.StatusNoToggleOnClicks, &settings.StatusTime,
                            &settings.StatusDate,          &settings.StatusMainFile};
    // Same order as the array in the dialog's constructor; a setting added to one must be added at
    // the same place in the other.
    for (int i = 0; i < 16; ++i)
        *words[i] = Flag(c[i]);
    // Must follow the loop, which has just stored entry 12 uninverted. A checked box (1) is first
    // stored as 1 and then corrected to 0 here.
    settings.StatusNoToggleOnClicks = Flag(!c[12]);
    return true;
}
