// Dialog templates: the text form of a dialog resource and its parsed record. A template is
// a file resources/dialogs/NUMBER.dlg in the shared resource text form, with the statements
//
//   DIALOG x y cx cy                   the dialog's place and client size, in dialog units
//   CAPTION "text"
//   STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU
//   FONT points "face"                 optional; without it the system font
//   CONTROL id class "text" style x y cx cy
//
// one CONTROL line per control, in tab order. A style is a "|"-joined list of style names
// and numbers; a control is always WS_CHILD | WS_VISIBLE, and "~NAME" takes a bit away.
#pragma once

#include "winapi/base/Types.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct DialogItem {
    int Id = 0;
    std::string Class;
    std::string Text;
    DWORD Style = 0;
    int X = 0, Y = 0, Cx = 0, Cy = 0;  // dialog units
};

struct DialogTemplate {
    DWORD Style = 0;
    int X = 0, Y = 0, Cx = 0, Cy = 0;  // dialog units
    std::string Caption;
    int PointSize = 0;  // 0: the system font
    std::string Face;
    std::vector<DialogItem> Items;
};

// The parsed template, or nothing with the reason (naming the line) in *error.
std::optional<DialogTemplate> ParseDialogTemplate(std::string_view text, std::string* error);

// The value of one style name (WS_, DS_, BS_, ES_, SS_, LBS_, CBS_), or nothing.
std::optional<DWORD> StyleValue(std::string_view name);

// The template of a dialog resource, or nothing when there is none or it does not parse.
std::optional<DialogTemplate> LoadDialogTemplate(HINSTANCE instance, LPCSTR name, std::string* error);
