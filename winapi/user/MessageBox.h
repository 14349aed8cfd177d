// Message boxes and the beep.
//
// Design: MessageBox shows a real modal Qt dialog with the Windows buttons, in Windows order,
// and runs its own modal loop (RunModalLoop) until a button ends it, so posted messages,
// timers and paints go on being dispatched while the box is open, and a handler run from
// that loop may open another box. While a box is open its owner is disabled (which sends it
// WM_CANCELMODE) and the mouse capture is released, so the buttons stay clickable; the
// capture is not restored afterwards. An ownerless box works before any window exists. The
// text and caption are cp1252; "\r\n", "\n\r", "\n" and "\r" each show as one line break.
// A box ended by WM_QUIT answers as its Cancel (else No, else Abort, else OK) button would.
//
// Tests answer boxes through the hook below, or let the real box open and answer it with
// the key and click functions, called from the box's own loop (ScheduleInMessageLoop).
#pragma once

#include "winapi/base/Types.h"

#include <functional>
#include <string>

constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
constexpr UINT MB_YESNOCANCEL = 0x0003;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_RETRYCANCEL = 0x0005;
constexpr UINT MB_ICONHAND = 0x0010;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONASTERISK = 0x0040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_DEFBUTTON1 = 0x0000;
constexpr UINT MB_DEFBUTTON2 = 0x0100;
constexpr UINT MB_DEFBUTTON3 = 0x0200;
constexpr UINT MB_APPLMODAL = 0x0000;
constexpr UINT MB_SYSTEMMODAL = 0x1000;
constexpr UINT MB_TASKMODAL = 0x2000;
constexpr UINT MB_NOFOCUS = 0x8000;
constexpr UINT MB_TYPEMASK = 0x000F;
constexpr UINT MB_ICONMASK = 0x00F0;
constexpr UINT MB_DEFMASK = 0x0F00;
constexpr UINT MB_MODEMASK = 0x3000;

// Button ids: the results of MessageBox, shared with the dialog manager.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Returns the id of the button that ended the box, 0 when the box could not be shown.
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style);
void MessageBeep(UINT type);

// The button ids of a box style, in the order they are shown.
int MessageBoxButtons(UINT style, int ids[3]);

// Test hooks. While a box hook is set, every box goes to it first (with its owner already
// disabled): a result other than 0 is the box's answer and no box is shown; 0 shows the
// real box. The beep hook sees every MessageBeep.
struct MessageBoxRequest {
    HWND Owner = 0;
    std::string Text;
    std::string Caption;
    UINT Style = 0;
};
void SetMessageBoxHook(std::function<int(const MessageBoxRequest&)> hook);
void SetMessageBeepHook(std::function<void(UINT)> hook);

// Hides every open box, at the end of the system layer; their modal loops never return.
void HideOpenMessageBoxes();

// The real boxes that are open, innermost last, and input to the innermost one: keys as the
// user would type them (Enter presses the focused button, Esc cancels when the box can be
// cancelled, a letter presses the button it underlines) and button clicks by id. Each
// returns false when no box is open or the input has no button to press.
int OpenMessageBoxCount();
MessageBoxRequest OpenMessageBox();
std::string OpenMessageBoxShownText();  // the text as shown, each line break a "\n"
bool PressKeyInMessageBox(WORD virtualKey);
bool ClickMessageBoxButton(int id);
