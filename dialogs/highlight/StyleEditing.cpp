/*
 * Computes how a highlighting style changes when one of its controls is clicked, and shows the
 * result in the check boxes. A style is one 32-bit value with the colour in the low 24 bits and
 * the flags above them. StyleAfterClick picks the change by control id and returns a new value, so
 * the caller has to keep it. Colours and the font come from the shared Settings, whose pointers
 * may be null.
 */
#include "dialogs/highlight/StyleEditing.h"

#include "core/settings/SettingsRecords.h"
#include "dialogs/controls/SampleControls.h"
#include "winapi/controls/ControlStyles.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/user/Focus.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Window.h"

HighlightStyle WithStyleFlag(HighlightStyle style, HighlightStyle flag, bool on)
{
    return on ? (style | flag) : (style & ~flag);
}

HighlightStyle WithCustomColor(HighlightStyle style, std::int32_t color)
{
    // Masking the colour to 24 bits keeps its upper bits out of the flags: -1 becomes 0xFFFFFF and
    // sets none of them.
    return static_cast<HighlightStyle>((static_cast<std::uint32_t>(style) & 0xFF000000u & ~static_cast<std::uint32_t>(StyleDefaultColor))
                                       | (static_cast<std::uint32_t>(color) & 0xFFFFFFu));
}

HighlightStyle WithDefaultColor(HighlightStyle style, bool on)
{
    std::uint32_t flags = static_cast<std::uint32_t>(style) & 0xFF000000u;
    if (on)
        return static_cast<HighlightStyle>(flags | static_cast<std::uint32_t>(StyleDefaultColor) | 0xFFFFFFu);
    return static_cast<HighlightStyle>((flags & ~static_cast<std::uint32_t>(StyleDefaultColor))
                                       | (DefaultSampleTextColor() & 0xFFFFFFu));
}

std::int32_t NormalTextColor()
{
    // Without a colour table the answer is -1, the same as for the system colour.
    return Settings.TextModeColorTable ? Settings.TextModeColorTable->Modes[0].TextColor : -1;
}

std::int32_t NormalBackgroundColor()
{
    return Settings.TextModeColorTable ? Settings.TextModeColorTable->Modes[0].Background : -1;
}

HFONT EditorSampleFont() { return Settings.EditorFont ? Settings.EditorFont->Font : 0; }

HighlightStyle StyleAfterClick(const StyleControlIds& ids, HighlightStyle style, int id, bool checked)
{
    if (id == ids.DefaultColor)
        return WithDefaultColor(style, checked);
    if (id == ids.DefaultFont)
        return WithStyleFlag(style, StyleDefaultFont, checked);
    if (id == ids.Underlined)
        return WithStyleFlag(style, StyleUnderline, checked);
    if (id == ids.Italic)
        return WithStyleFlag(style, StyleItalic, checked);
    if (id == ids.Bold)
        return WithStyleFlag(style, StyleBold, checked);
    // The swatch ids are consecutive, so FirstSwatch + 3 takes CustomColors[3]. The checked state
    // plays no part here. Without a configuration the colour is 0, black.
    if (id >= ids.FirstSwatch && id < ids.FirstSwatch + 16) {
        std::int32_t color = Settings.MainConfiguration
            ? Settings.MainConfiguration->CustomColors[static_cast<std::size_t>(id - ids.FirstSwatch)]
            : 0;
        return WithCustomColor(style, color);
    }
    return style;
}

void ShowStyleChecks(HWND dialog, const StyleControlIds& ids, HighlightStyle style)
{
    // CheckDlgButton sends no click notification, so showing a style does not come back as a
    // change to it.
    auto show = [&](int id, HighlightStyle flag) { CheckDlgButton(dialog, id, (style & flag) ? BST_CHECKED : BST_UNCHECKED); };
    show(ids.DefaultColor, StyleDefaultColor);
    show(ids.DefaultFont, StyleDefaultFont);
    show(ids.Underlined, StyleUnderline);
    show(ids.Italic, StyleItalic);
    show(ids.Bold, StyleBold);
}

void KeepFocusOnAnEnabledControl(HWND dialog)
{
    if (!IsWindowVisible(dialog))
        return;  // still being set up: the dialog manager gives the first focus
    HWND focus = GetFocus();
    // Focus on an enabled control, or in a window outside the dialog, is left where it is.
    if (!focus || (IsChild(dialog, focus) && !IsWindowEnabled(focus)))
        SetFocus(GetDlgItem(dialog, IDOK));
}
