// The modeless Tool Bar Appearance dialog: while it is open the tool bar grows to six rows
// and shows every icon; icons and gaps are dragged to new places within the bar and a
// separator is dragged from the dialog onto it. OK keeps the arrangement (compacted), Cancel
// restores the old one. The frame owns the dialog object.
#pragma once

#include "core/settings/ToolBarSettings.h"
#include "framework/Dialog.h"

#include <cstdint>

class CheckBoxControl;
class ComboBoxControl;
class ToolBarButton;

// A small framed picture that follows the pointer while an item is dragged: an icon of the
// tool-bar strip, or a whole bitmap when the icon index is -1.
class DragImageWindow : public Window {
public:
    DragImageWindow(Window* parent, HBITMAP bitmap, int icon, int x, int y);
    LPCSTR GetClassName() override { return "TarnelDragImage"; }
    void SetupWindow() override;
    HBITMAP Bitmap;
    int Icon;
    bool Closing = false;

    static const HandlerTable& ClassHandlers();
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

protected:
    void WMPaint(Message& msg);
    void WMEraseBkgnd(Message& msg);
};

class ToolBarAppearanceDialog : public Dialog {
public:
    ToolBarAppearanceDialog(Window* parent, ToolBarSettings& settings);
    ~ToolBarAppearanceDialog() override;
    void SetupWindow() override;

    // The layout position picked for a drag that starts on the dialog's separator.
    static constexpr int SeparatorPick = 32767;
    // The drag, driven by the timer from the primary button's state and the pointer (the
    // timer calls it; tests may too).
    void TrackMouse();
    bool Dragging() const { return dragging_; }
    int Picked() const { return picked_; }

    static const HandlerTable& ClassHandlers();
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

protected:
    void WMTimer(Message& msg);
    void WMClose(Message& msg);
    void TipOptionClicked(Message& msg);
    void HelpClicked(Message& msg);
    void Ok(Message& msg) override;
    void Cancel(Message& msg) override;

private:
    enum class PickMode { Start, Drop };
    int Pick(PickMode mode, POINT pointer);
    void BeginDrag();
    void MoveImages(POINT pointer);
    void Drop(POINT pointer);
    void CloseImages();
    // Writes the working copy back and gives the frame its focus role again; Close then
    // destroys the dialog.
    void Restore();
    void Close();
    void HideBarTips();
    void LayOutFrame();

    ToolBarSettings& settings_;
    ToolBarSettings previous_;  // the record as it was: Cancel writes it back
    DragImageWindow* barImage_ = nullptr;
    DragImageWindow* dialogImage_ = nullptr;
    POINT last_{-32768, -32768};
    int picked_ = -1;
    bool cancelled_ = false;
    bool dragging_ = false;
    bool held_ = false;
    bool closed_ = false;
    HBITMAP separatorImage_ = 0;   // bitmap 116
    HBITMAP separatorButton_ = 0;  // bitmap 117
    ComboBoxControl* width_ = nullptr;
    ComboBoxControl* rows_ = nullptr;
    CheckBoxControl* tipsInBar_ = nullptr;
    CheckBoxControl* tipsInStatus_ = nullptr;
    ToolBarButton* separator_ = nullptr;
};

// Creates the dialog as a child object of the parent and shows it modeless; null when it
// could not be made.
ToolBarAppearanceDialog* RunToolBarAppearanceDialog(Window* parent, ToolBarSettings& settings);

// The layout with its gaps compacted: buttons and row breaks kept in order, each run of
// gaps one gap of the summed width (at most 9998 pixels), kept only before a button.
void CompactToolBarLayout(std::array<std::int16_t, ToolBarLayoutLength>& layout);

// Takes the item at `from` out of the layout and puts `item` in at `to` (an index of the
// list before the removal); from < 0 inserts only. False, changing nothing, when an
// insertion finds the list full.
bool MoveToolBarItem(std::array<std::int16_t, ToolBarLayoutLength>& layout, int from, int to, std::int16_t item);
