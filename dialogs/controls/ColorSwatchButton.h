// A push button of the colour dialogs that shows one of the sixteen custom colours kept in
// the main configuration (the colours the colour dialog receives as its custom colours).
#pragma once

#include "framework/Controls.h"

class ColorSwatchButton : public ButtonControl {
public:
    // The control is base id + index; index 0..15.
    ColorSwatchButton(Window* parent, int baseId, int index);
    int Index;

    static const HandlerTable& ClassHandlers();
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

protected:
    void WMPaint(Message& msg);
};
