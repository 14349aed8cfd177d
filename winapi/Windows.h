// The whole stand-in Windows layer in one include, for code that uses many of its areas.
#pragma once

#include "winapi/base/Types.h"
#include "winapi/kernel/Clock.h"
#include "winapi/kernel/Heap.h"
#include "winapi/base/Text.h"

// Kernel services: memory, files, atoms, modules.
#include "winapi/kernel/Atoms.h"
#include "winapi/kernel/DateTime.h"
#include "winapi/kernel/FileHandles.h"
#include "winapi/kernel/FileServices.h"
#include "winapi/win32/GenericThunks.h"
#include "winapi/kernel/GlobalMemory.h"
#include "winapi/kernel/Modules.h"
#include "winapi/kernel/Process.h"
#include "winapi/kernel/ProgramLaunch.h"
#include "winapi/kernel/Random.h"
#include "winapi/kernel/TextFile.h"
#include "winapi/win32/Win32Types.h"

// Windows, messages, queue, timers, message boxes.
#include "winapi/user/Cursor.h"
#include "winapi/user/Focus.h"
#include "winapi/user/Keyboard.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Messages.h"
#include "winapi/user/Queue.h"
#include "winapi/base/ResourceId.h"
#include "winapi/user/Timer.h"
#include "winapi/user/VirtualKeys.h"
#include "winapi/user/Window.h"
#include "winapi/user/WindowPaint.h"
#include "winapi/user/WindowScreen.h"
#include "winapi/user/WindowStyles.h"
#include "winapi/user/ScrollBars.h"
#include "winapi/user/SystemMetrics.h"

// Painting, GDI, fonts.
#include "winapi/base/Rect.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/gdi/Font.h"
#include "winapi/gdi/Bitmap.h"
#include "winapi/gdi/Dib.h"
#include "winapi/user/Paint.h"

// Keyboard, mouse, caret, cursors.
#include "winapi/user/Caret.h"
#include "winapi/user/CursorImage.h"
#include "winapi/user/KeyNames.h"

// Menus, MDI, dialogs and controls.

// Clipboard, printing, DDE, help, shell.

// Between processes: the transport, remote window handles, parameters that travel by value.
#include "winapi/transport/LocalTransport.h"
#include "winapi/transport/RemoteMessageRules.h"
#include "winapi/transport/RemoteWindows.h"
