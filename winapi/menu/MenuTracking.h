// Running a popup menu (includes Qt): a Qt menu built from the records when it shows, run
// with QMenu::popup and the stand-in's modal loop until it closes. Internal to winapi/; the
// menu bar and TrackPopupMenu use it.
#pragma once

#include "winapi/base/Types.h"

#include <QPoint>

#include <functional>

struct PopupRun {
    HWND Owner = 0;      // gets WM_INITMENUPOPUP and WM_MENUSELECT
    HMENU Menu = 0;
    QPoint At;           // the popup's top left corner on the screen
    int BarIndex = -1;   // the popup's position in the bar, -1 for a tracked popup
    // Only for popups of the bar: the bar item at a screen point (-1: none), how many items
    // the bar has, and whether an item opens a popup. The user moving to another item (by
    // mouse or with Left/Right) closes the popup and asks for that one in SwitchTo.
    std::function<int(QPoint)> BarItemAt;
    std::function<bool(int)> BarItemOpens;
    int BarCount = 0;

    bool Chosen = false;
    WORD Id = 0;
    HMENU ChosenIn = 0;
    int SwitchTo = -1;
    bool Quit = false;   // WM_QUIT arrived while the menu was open
};

void RunPopup(PopupRun& run);

// The end of a menu: WM_MENUSELECT with hMenu 0 to the owner, then the choice: a system
// command posted to its window, else WM_COMMAND sent (`send`) or posted to the owner.
void FinishMenu(HWND owner, const PopupRun& run, bool send);
