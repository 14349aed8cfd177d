// The sample of one text mode in the Selected Text Colors dialog: " * Text " in the mode's
// text colour on its background (or with the background inverted), standing on mode 0's
// background, as the editor paints that mode. It shows the dialog's working copy of the
// table, so a repaint shows the latest change. Attached by id to a control of the template.
#pragma once

#include "core/settings/TextModeColorTable.h"
#include "framework/Controls.h"

class TextModeSample : public StaticControl {
public:
    TextModeSample(Window* parent, int id, int mode, const TextModeColorTable& table);
    void SetupWindow() override;

    int Mode;
    const TextModeColorTable& Table;
    bool UseFont = false;  // the editor's text font; else the control's own font
    int TextOffset = 0;    // from the frame's top to the text
    int TextWidth = 0;     // the width the text is cut to

    static const HandlerTable& ClassHandlers();
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

protected:
    void WMPaint(Message& msg);

private:
    RECT frame_{};
    bool framed_ = false;
};

inline constexpr char TextModeSampleText[] = " * Text ";

// The colours a mode is painted in: its own, else mode 0's, else the system's.
COLORREF TextModeTextColor(const TextModeColorTable& table, int mode);
COLORREF TextModeSurroundColor(const TextModeColorTable& table);
