// The status bar along the bottom of the frame: sunken boxes for the caret position, the
// line count, the document status, the editing modes, the optional clock, date and main
// file, the current activity and the tool-bar hint. A window of the "Static" class that lets
// the mouse through to the frame; it gets its contents only through private messages and
// repaints only the boxes whose content changed. The frame owns it.
#pragma once

#include "framework/Controls.h"

#include <array>
#include <cstdint>
#include <string>

class StatusBarWindow : public StaticControl {
public:
    enum Box { Help, Position, Count, Status, Insert, Wrap, Block, Spell, Hint, Time, Date, MainFile, Activity, BoxCount };

    explicit StatusBarWindow(Window* parent);
    ~StatusBarWindow() override;

    LPCSTR GetClassName() override { return "Static"; }
    void SetupWindow() override;

    // The box's rectangle in the bar (empty for an optional box that is off).
    const RECT& BoxRect(Box box) const { return boxes_[box]; }
    // The text a box shows now (for the frame's click routing and for tests).
    const std::string& BoxText(Box box) const { return texts_[box]; }
    // The box under the bar's x coordinate (strictly inside), or BoxCount for none.
    Box BoxAt(int x) const;
    // Recomputes the shortened main-file text; true when it or the enabled state changed.
    bool ShortenMainFileName();

    static const HandlerTable& ClassHandlers();
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

protected:
    void WMSize(Message& msg);
    void WMPaint(Message& msg);
    void WMEraseBkgnd(Message& msg);
    void WMTimer(Message& msg);
    void WMDestroy(Message& msg);
    void UMPosition(Message& msg);
    void UMCount(Message& msg);
    void UMFileName(Message& msg);
    void UMModes(Message& msg);
    void UMToolHint(Message& msg);
    void UMActivity(Message& msg);
    void UMFontChanged(Message& msg);
    void UMMenuHint(Message& msg);
    void UMLevel(Message& msg);

private:
    void LayOut();
    void RepaintBox(Box box, bool erase);
    void SetActivity(const std::string& text);
    void DrawBox(HDC dc, Box box, const std::string& text, COLORREF color, int align);
    void Tick(bool force);

    std::array<RECT, BoxCount> boxes_{};
    std::array<std::string, BoxCount> texts_{};
    std::int32_t line_ = -1, column_ = -1, count_ = -1;
    std::int32_t statusBits_ = -1, modeBits_ = -1, hintMode_ = -1;
    std::int16_t hour_ = -1, minute_ = 60;
    std::int16_t year_ = -1, month_ = -1, day_ = -1, weekday_ = -1;
    bool statusAlert_ = false;
    bool mainFileEnabled_ = false;
    std::int16_t level_ = -1;
    std::string levelText_;
};

// The bar, while it exists.
extern StatusBarWindow* StatusBar;

// The status bar's drawing objects, taken at start-up: the stock black pen and light-grey
// brush, and the shared shadow and light pens. Also forgets the macro dialog.
void CreateBarGdiObjects();
struct BarGdiObjects {
    HPEN BlackPen = 0;
    HBRUSH LightGrayBrush = 0;
    HPEN ShadowPen = 0;  // RGB(96, 96, 96)
    HPEN LightPen = 0;   // RGB(224, 224, 224)
};
// The objects; made on first use when start-up has not made them.
const BarGdiObjects& BarObjects();
