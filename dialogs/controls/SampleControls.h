// Sample controls of the option dialogs: a static control of the template that shows a short
// text in a highlighting style (StyleSample) or a font record's face name in that font
// (FontSample). Each object is attached to its control by id; it owns its brushes and only
// observes the fonts it draws with (they belong to the font records).
#pragma once

#include "core/settings/FontRecord.h"
#include "framework/Controls.h"

#include <cstdint>
#include <string>

class StyleSample : public StaticControl {
public:
    // A negative text colour is the system window-text colour, a negative background the
    // system window colour. The control takes part in its dialog's transfer with 31 bytes.
    StyleSample(Window* parent, HFONT font, int id, std::int32_t textColor, std::int32_t background);
    ~StyleSample() override;

    // Text (null clears it, at most 46 characters) and style (-1: unset), then a repaint.
    void SetStyle(const char* text, std::int32_t style);
    void SetupWindow() override;

    // What the next paint draws with.
    std::string Text;
    COLORREF TextColor = 0;
    HFONT Font = 0;
    int TextOffset = 0;
    bool UseFont = false;

    static const HandlerTable& ClassHandlers();
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

protected:
    void WMPaint(Message& msg);

private:
    HBRUSH background_ = 0;
    RECT frame_{};
    bool framed_ = false;
};

class FontSample : public StaticControl {
public:
    FontSample(Window* parent, int id);
    ~FontSample() override;

    // Face name, font and colour of the record; repaints.
    void SetFont(const FontRecord& record);
    // A colour of 0 or more fills the inside of the frame; a negative one removes the fill.
    void SetBackground(std::int32_t color);

    std::string Text;
    COLORREF TextColor = 0;
    HFONT Font = 0;
    int TextOffset = 0;
    bool UseFont = false;

    static const HandlerTable& ClassHandlers();
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

protected:
    void WMPaint(Message& msg);

private:
    HBRUSH background_ = 0;
    RECT frame_{};
    bool framed_ = false;
};

// The colour text in the default style: text mode 0's colour, or the system window-text
// colour when that is the default.
COLORREF DefaultSampleTextColor();
