/*
 * Keeps the one extended error that the common dialogs share, and builds their templates in
 * memory. A dialog starts from CommonTemplate and appends its controls with AddItem, whose order
 * becomes the order of the items. The error holds until the next SetCommonDialogError.
 */
#include "winapi/comdlg/CommonDialogSupport.h"

#include "winapi/comdlg/CommonDialogs.h"
#include "winapi/dialog/DialogStyles.h"
#include "winapi/user/WindowStyles.h"

namespace {
DWORD lastError = 0;
}

void SetCommonDialogError(DWORD error) { lastError = error; }
DWORD CommDlgExtendedError() { return lastError; }

void AddItem(DialogTemplate& dlg, int id, const char* cls, const char* text, DWORD style, int x, int y, int cx, int cy)
{
    DialogItem item;
    item.Id = id;
    item.Class = cls;
    item.Text = text;
    item.Style = WS_CHILD | WS_VISIBLE | style;
    item.X = x;
    item.Y = y;
    item.Cx = cx;
    item.Cy = cy;
    dlg.Items.push_back(item);
}

DialogTemplate CommonTemplate(const char* caption, int cx, int cy)
{
    DialogTemplate dlg;
    // DS_SETFONT makes the point size and face below take effect.
    dlg.Style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
    dlg.Cx = cx;
    dlg.Cy = cy;
    dlg.Caption = caption;
    dlg.PointSize = 8;
    dlg.Face = "MS Sans Serif";
    return dlg;
}
