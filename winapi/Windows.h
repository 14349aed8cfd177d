// The whole stand-in Windows layer in one include, for code that uses many of its areas.
#pragma once

#include "winapi/Types.h"
#include "winapi/Clock.h"
#include "winapi/Heap.h"
#include "winapi/Text.h"

// Kernel services: memory, files, atoms, modules.
#include "winapi/Atoms.h"
#include "winapi/DateTime.h"
#include "winapi/FileHandles.h"
#include "winapi/FileServices.h"
#include "winapi/GenericThunks.h"
#include "winapi/GlobalMemory.h"
#include "winapi/Modules.h"
#include "winapi/Process.h"
#include "winapi/ProgramLaunch.h"
#include "winapi/Random.h"
#include "winapi/TextFile.h"
#include "winapi/Win32Types.h"

// Windows, messages, queue, timers, message boxes.
#include "winapi/Cursor.h"
#include "winapi/Focus.h"
#include "winapi/Keyboard.h"
#include "winapi/MessageBox.h"
#include "winapi/Messages.h"
#include "winapi/Queue.h"
#include "winapi/ResourceId.h"
#include "winapi/Timer.h"
#include "winapi/VirtualKeys.h"
#include "winapi/Window.h"
#include "winapi/WindowPaint.h"
#include "winapi/WindowScreen.h"
#include "winapi/WindowStyles.h"
#include "winapi/ScrollBars.h"
#include "winapi/SystemMetrics.h"

// Painting, GDI, fonts.
#include "winapi/Rect.h"
#include "winapi/Gdi.h"
#include "winapi/Font.h"
#include "winapi/Bitmap.h"
#include "winapi/Dib.h"
#include "winapi/Paint.h"

// Keyboard, mouse, caret, cursors.
#include "winapi/Caret.h"
#include "winapi/CursorImage.h"
#include "winapi/KeyNames.h"

// Menus, MDI, dialogs and controls.

// Clipboard, printing, DDE, help, shell.

// Between processes: the transport, remote window handles, parameters that travel by value.
#include "winapi/LocalTransport.h"
#include "winapi/RemoteMessageRules.h"
#include "winapi/RemoteWindows.h"
