// A push button drawn as a 32 x 24 tool-bar button face with an icon of the tool-bar bitmap
// (tool-bar icon pickers, Menu Setup, the tool-bar appearance dialog). It draws itself
// pressed, raised, disabled and focused, tracks the mouse for its pressed look and passes
// every message on to the standard button, which sends the click notifications. The
// bitmap is only observed.
#pragma once

#include "framework/Controls.h"

class ToolBarButton : public ButtonControl {
public:
    enum : WORD { Pressed = 1, Disabled = 2 };

    // Icon index -1 draws the bitmap from its corner.
    ToolBarButton(Window* parent, int id, HBITMAP bitmap, int iconIndex);
    void SetupWindow() override;

    // Repaints with erasing.
    void SetImage(HBITMAP bitmap, int iconIndex);
    // Repaints without erasing.
    void SetState(WORD state);

    HBITMAP Bitmap = 0;
    int IconIndex = -1;
    WORD State = 0;
    bool HasFocus = false;
    bool Tracking = false;

    static const HandlerTable& ClassHandlers();
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

protected:
    void WMPaint(Message& msg);
    void WMLButtonDown(Message& msg);
    void WMMouseMove(Message& msg);
    void WMLButtonUp(Message& msg);
    void WMSetFocus(Message& msg);
    void WMKillFocus(Message& msg);

private:
    bool InsideFace(LPARAM lParam) const;
    void ShowPressed(bool pressed);
    POINT clientOffset_{};
};

// The dimming mask laid over a disabled icon (bitmap resource 118), loaded once.
HBITMAP DimmingBitmap();
