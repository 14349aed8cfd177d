// The standard control classes of the stand-in: "Button", "Static", "Edit", "ListBox" and
// "ComboBox", window procedures of their own painted with the stand-in's GDI, so every key
// and click reaches them (and any subclass) as a queued message, as in Win16.
#pragma once

#include "winapi/base/Types.h"

// Registers the standard classes once; the window layer calls it for an unknown class name
// and the dialog loader before it creates controls. True when `className` (null: any) is one.
bool EnsureControlClass(LPCSTR className);

// The owner-draw record of WM_DRAWITEM, in Win16 field order.
struct DRAWITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0;
    UINT itemAction = 0;
    UINT itemState = 0;
    HWND hwndItem = 0;
    HDC hDC = 0;
    RECT rcItem;
    DWORD itemData = 0;
};
constexpr UINT ODT_LISTBOX = 2;
constexpr UINT ODT_COMBOBOX = 3;
constexpr UINT ODT_BUTTON = 4;
constexpr UINT ODA_DRAWENTIRE = 1;
constexpr UINT ODA_SELECT = 2;
constexpr UINT ODA_FOCUS = 4;
constexpr UINT ODS_SELECTED = 1;
constexpr UINT ODS_GRAYED = 2;
constexpr UINT ODS_DISABLED = 4;
constexpr UINT ODS_CHECKED = 8;
constexpr UINT ODS_FOCUS = 16;
