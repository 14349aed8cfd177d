// The icon dialog of an Interface file: a grid of icon cells cut from the file's bitmap, the
// text of the cell under the pointer in field 111, and a click on a cell that runs its item.
// One window draws the whole grid (a grid may have 256 x 256 cells).
#pragma once

#include "shell/interface/MacroDialogs.h"

class EditControl;
class IconDialog;

class IconGridWindow : public Window {
public:
    IconGridWindow(Window* parent, IconDialog& dialog);
    LPCSTR GetClassName() override { return "TarnelIconGrid"; }
    // The sunken cell, -1 when every cell is raised.
    int Sunken() const { return sunken_; }

    static const HandlerTable& ClassHandlers();
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

protected:
    void WMPaint(Message& msg);
    void WMEraseBkgnd(Message& msg);
    void WMMouse(Message& msg);
    // wParam 1 sinks cell lParam, 0 raises it; a change repaints the cell without erasing.
    void UMCellSetPressed(Message& msg);

private:
    void PaintCell(HDC dc, int k, HPEN light, HPEN dark);
    RECT CellRect(int k) const;
    IconDialog& dialog_;
    int sunken_ = -1;
};

class IconDialog : public MacroDialog {
public:
    IconDialog(Window* parent, std::unique_ptr<DialogDefinition> definition);
    void SetupWindow() override;

    // The cell at a screen point, -1 for none (the first pixel row and column of a cell
    // are no hit).
    int CellAt(POINT screen) const;
    int HoverCell() const { return hover_; }
    // The pointer at a screen point: the hover cell follows it.
    void TrackPointer(POINT screen);
    void ButtonDown(POINT screen);
    void ButtonUp(POINT screen);
    IconGridWindow* Grid() const { return grid_; }
    // A cell's place in the bitmap.
    POINT SourceOf(int k) const;

    static const HandlerTable& ClassHandlers();
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

protected:
    void WMTimer(Message& msg);
    void WMMouse(Message& msg);
    void Release() override;

private:
    void SetHover(int cell);
    void SetPressed(int cell, bool pressed);

    IconGridWindow* grid_ = nullptr;
    EditControl* text_ = nullptr;
    bool mouseDown_ = false;
    POINT last_{-32768, -32768};
    int hover_ = -1;
};
