// The style controls shared by the highlighting dialogs: the font check boxes, the "Default
// Color" box and the sixteen custom-colour swatches acting on one working style, and the
// colours of normal text that the samples are drawn over.
#pragma once

#include "core/highlight/HighlightingSet.h"

#include <cstdint>

// Sets or clears one of the font flags (default font, underlined, italic, bold).
HighlightStyle WithStyleFlag(HighlightStyle style, HighlightStyle flag, bool on);
// The colour of a custom colour, the other flags kept and "Default Color" cleared.
HighlightStyle WithCustomColor(HighlightStyle style, std::int32_t color);
// "Default Color" checked: colour bits 0xFFFFFF with the flag; unchecked: the normal text
// colour without it.
HighlightStyle WithDefaultColor(HighlightStyle style, bool on);
// The style of a new entry and of no entry: default font, colour bits 0xFFFFFF.
constexpr HighlightStyle NoEntryStyle = StyleDefaultFont | 0xFFFFFF;

// Normal text (text mode 0): its colour and background, negative for the system colours.
std::int32_t NormalTextColor();
std::int32_t NormalBackgroundColor();
// The editor font's base face; 0 when there is none.
HFONT EditorSampleFont();

// The ids of the style controls in a template.
struct StyleControlIds {
    int DefaultColor, DefaultFont, Underlined, Italic, Bold, FirstSwatch;
};
// The style a click on control `id` gives, or `style` itself when the id is none of them;
// `checked` is the clicked box's state.
HighlightStyle StyleAfterClick(const StyleControlIds& ids, HighlightStyle style, int id, bool checked);
// Shows the style's flags in the check boxes of `dialog`.
void ShowStyleChecks(HWND dialog, const StyleControlIds& ids, HighlightStyle style);

// A control that held the focus and was just disabled leaves the keys nowhere (the focus is
// then no window's, or still a disabled one's): the focus goes to the dialog's OK button.
void KeepFocusOnAnEnabledControl(HWND dialog);
