// Dialog boxes from templates and the dialog manager.
//
// Design: a dialog is a top-level window of the dialog class "#32770" whose window procedure
// is DefDlgProc: it calls the dialog procedure first and does the default handling when that
// returns FALSE. Creation makes the template's font (or uses the system font), converts the
// dialog units with that font's base units, creates the controls in template order (their
// tab order), sends WM_SETFONT to each and then WM_INITDIALOG; a TRUE answer gives the focus
// to the first tab stop. DialogBox disables the owner, shows the dialog and runs the
// stand-in's modal loop with IsDialogMessage ahead of translation and WM_ENTERIDLE to the
// owner whenever the queue runs dry, until EndDialog; then it enables the owner again and
// destroys the dialog. Dialogs nest, and posted messages, timers and paints go on meanwhile.
//
// IsDialogMessage gives every key-down to the focused control first, so that a subclass sees
// each key, and then, unless WM_GETDLGCODE says the control wants the key, acts on it: Tab and
// Shift+Tab over WS_TABSTOP controls, the arrows within a WS_GROUP, Enter for the focused
// push button or else the default one (DM_GETDEFID), Esc for IDCANCEL, and Alt+letter (or a
// letter, where the focused control takes no characters) for the control whose "&" letter it
// is. A control answering DLGC_WANTALLKEYS receives every key itself. The default push button
// moves to a push button that has the focus and back when the focus leaves it.
#pragma once

#include "winapi/base/Types.h"
#include "winapi/dialog/DialogStyles.h"
#include "winapi/dialog/DialogTemplate.h"

#include <functional>

using DLGPROC = BOOL (*)(HWND, UINT, WPARAM, LPARAM);

constexpr LPCSTR kDialogClassName = "#32770";

HWND CreateDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc);
HWND CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param);
HWND CreateDialogIndirectParam(HINSTANCE instance, const DialogTemplate& dlg, HWND owner, DLGPROC proc, LPARAM param);
// -1 when the dialog could not be made.
int DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc);
int DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param);
int DialogBoxIndirectParam(HINSTANCE instance, const DialogTemplate& dlg, HWND owner, DLGPROC proc, LPARAM param);
void EndDialog(HWND dialog, int result);

LRESULT DefDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL IsDialogMessage(HWND dialog, MSG* msg);

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
void SetDlgItemText(HWND dialog, int id, LPCSTR text);
int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size);
void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
void CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
void CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

// The base units of the system font: average character width in the low word, height in
// the high word. A dialog with its own font converts with that font's units instead.
LONG GetDialogBaseUnits();
// Dialog units to pixels with the dialog's own base units.
void MapDialogRect(HWND dialog, RECT* rect);

// The dialogs open now (modal and modeless), innermost last, and the template name of one
// (a number for numbered templates, 0 for one made in memory).
int OpenDialogCount();
HWND OpenDialog(int index);

// Test hook: while set, a modal dialog calls it once it is shown, and again after each
// answer that did not end it. The hook may work the dialog (set texts, check buttons) and
// returns the id of the button to press (WM_COMMAND with BN_CLICKED, so the dialog's own
// handlers run), or 0 to leave the dialog to the real loop.
using DialogHook = std::function<int(HWND dialog)>;
void SetDialogHook(DialogHook hook);
