// The whole stand-in Windows layer in one include, for code that uses many of its areas.
#pragma once

#include "winapi/Types.h"
#include "winapi/Clock.h"
#include "winapi/Heap.h"
#include "winapi/Text.h"

// Kernel services: memory, files, atoms, modules.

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
#include "winapi/WindowStyles.h"

// Painting, GDI, fonts.

// Keyboard, mouse, caret, cursors.

// Menus, MDI, dialogs and controls.

// Clipboard, printing, DDE, help, shell.
