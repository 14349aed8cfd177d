// Dialog styles, messages and the values the dialog manager uses, with their Win16 numbers.
#pragma once

#include "winapi/user/Messages.h"

constexpr DWORD DS_ABSALIGN = 0x01;
constexpr DWORD DS_SYSMODAL = 0x02;
constexpr DWORD DS_LOCALEDIT = 0x20;
constexpr DWORD DS_SETFONT = 0x40;
constexpr DWORD DS_MODALFRAME = 0x80;
constexpr DWORD DS_NOIDLEMSG = 0x100;

constexpr UINT DM_GETDEFID = WM_USER + 0;  // returns MAKELONG(id, DC_HASDEFID)
constexpr UINT DM_SETDEFID = WM_USER + 1;  // wParam the id
constexpr WORD DC_HASDEFID = 0x534B;

// WM_ENTERIDLE wParam: the owner's modal dialog (lParam) or menu is idle.
constexpr WPARAM MSGF_DIALOGBOX = 0;
constexpr WPARAM MSGF_MENU = 2;
