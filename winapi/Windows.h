// The whole stand-in Windows layer in one include, for code that uses many of its areas.
#pragma once

#include "winapi/Types.h"
#include "winapi/Clock.h"
#include "winapi/Heap.h"
#include "winapi/Text.h"

// Kernel services: memory, files, atoms, modules.

// Windows, messages, queue, timers, message boxes.

// Painting, GDI, fonts.

// Keyboard, mouse, caret, cursors.

// Menus, MDI, dialogs and controls.

// Clipboard, printing, DDE, help, shell.
