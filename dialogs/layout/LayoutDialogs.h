// The font and printed-page dialogs: Font Selection (the editor and status-bar fonts, the
// caret's shape and the extra line spacing), Printed Page Layout (the print part of the
// layout settings with the custom print font, and from there printing or the printer
// setup) and Page Headers. Each works on copies and stores into the records only on OK;
// each answers true when it closed with OK.
#pragma once

#include "core/settings/FontRecord.h"
#include "core/settings/LayoutSettings.h"
#include "core/settings/PageHeaderSettings.h"
#include "core/settings/Preferences.h"
#include "winapi/base/Types.h"

constexpr int FontSelectionDialogId = 2013;
constexpr int PageLayoutDialogId = 2030;
constexpr int PageHeadersDialogId = 2043;

// The lParam of UM_PRINT that asks for the printer setup instead of printing.
constexpr LPARAM PrinterSetupRequest = 0x12C04F79;

bool RunFontSelectionDialog(HWND parent, FontRecord& editorFont, FontRecord& statusFont, Preferences& preferences);
// Print and Print Setup close the dialog as OK does, after its checks pass, and then post
// UM_PRINT to the frame (lParam 0 to print, PrinterSetupRequest for the setup).
bool RunPageLayoutDialog(HWND parent, LayoutSettings& layout);
bool RunPageHeadersDialog(HWND parent, PageHeaderSettings& headers);
