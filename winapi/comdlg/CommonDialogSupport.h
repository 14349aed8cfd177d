// What the common dialogs share (internal to winapi/comdlg): the extended error and a
// dialog template built in code.
#pragma once

#include "winapi/dialog/DialogTemplate.h"

void SetCommonDialogError(DWORD error);

// Adds a control to a template being built.
void AddItem(DialogTemplate& dlg, int id, const char* cls, const char* text, DWORD style, int x, int y, int cx, int cy);
// A modal-frame dialog of the size with the caption, in the usual dialog font.
DialogTemplate CommonTemplate(const char* caption, int cx, int cy);
