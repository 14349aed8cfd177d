// The tool bar across the top of the frame's client area: the user's buttons in rows with
// gaps, each an icon of the tool-bar strip, drawn raised, sunken or greyed by their states in
// the tool-bar settings; a click on an enabled button makes the frame run its menu item. A
// timer watches the pointer and shows the button's tip after it rested there. The frame owns
// the bar; the bar owns nothing but observes its two tip windows, which their parents own.
#pragma once

#include "framework/Window.h"

#include <cstdint>
#include <string>

struct ToolBarSettings;

// A tip: the button's text in a small framed box, one in the MDI client and one in the bar
// at the same screen place, so that it shows over the bar's edge.
class ToolTipWindow : public Window {
public:
    ToolTipWindow(Window* parent, const std::string& text, POINT pointer);
    LPCSTR GetClassName() override { return "TarnelToolTip"; }
    void SetupWindow() override;
    std::string Text;
    bool Closing = false;

    static const HandlerTable& ClassHandlers();
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

protected:
    void WMPaint(Message& msg);
    void WMEraseBkgnd(Message& msg);
};

class ToolBarWindow : public Window {
public:
    explicit ToolBarWindow(Window* parent);
    ~ToolBarWindow() override;

    LPCSTR GetClassName() override { return "TarnelToolBar"; }
    void GetWindowClass(WNDCLASS& wc) override;
    void SetupWindow() override;

    // Hides both tips and forgets them.
    void HideTips();
    // The button of the item under the bar's point (strict test), -1 for none.
    int ButtonAt(int x, int y) const;
    // Sets or clears the pressed bit of the item's button and repaints it.
    void ShowItemPressed(int position, bool pressed);
    // Set while a button is held or the appearance dialog drags: no tips meanwhile.
    bool MouseDown = false;
    // The button whose tip is shown, -1 for none (read by tests and the dialog).
    int TipButton() const { return tipButton_; }
    ToolTipWindow* TipInBar() const { return tipInBar_; }
    ToolTipWindow* TipInClient() const { return tipInClient_; }

    static const HandlerTable& ClassHandlers();
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

protected:
    void WMPaint(Message& msg);
    void WMEraseBkgnd(Message& msg);
    void WMTimer(Message& msg);
    void WMButtonDown(Message& msg);
    void WMMouseMove(Message& msg);
    void WMButtonUp(Message& msg);
    void WMDestroy(Message& msg);
    void UMEnableButton(Message& msg);
    void UMHideTips(Message& msg);

private:
    void Press(int x, int y);
    void Raise();
    void SendHint(int button, int mode);
    void RepaintButton(int button);
    void DrawButton(HDC dc, int button, int x, int y, WORD state);
    void Tick();
    void ShowTips(int button, POINT pointer);
    void RestartTimer(UINT ms);

    int lastX_ = 0, lastY_ = 0;
    int tipButton_ = -1;
    int dismissed_ = -1;
    int hover_ = -1;
    int pressed_ = -1;
    bool fresh_ = true;
    std::int64_t lastHide_ = 0;
    std::int64_t lastMove_ = -1;
    ToolTipWindow* tipInClient_ = nullptr;
    ToolTipWindow* tipInBar_ = nullptr;
};

// The bar, while it exists.
extern ToolBarWindow* ToolBar;

// The settings the bar paints from.
ToolBarSettings& ToolBarLayout();
