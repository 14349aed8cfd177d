// The end of the session: when the desktop session ends or the process gets SIGTERM, the
// program is asked as Windows asked it: every top-level window gets WM_QUERYENDSESSION (so a
// frame can offer to save its documents); when all agree they get WM_ENDSESSION(TRUE) and are
// destroyed (the main window's WM_DESTROY posts the quit); when one refuses, the windows that
// agreed get WM_ENDSESSION(FALSE) and the program runs on. Unsaved documents are never lost
// silently to a SIGTERM.
#pragma once

#include "winapi/base/Types.h"

// Installs the SIGTERM handler and the desktop's session hook; idempotent.
void WatchSessionEnd();
// Asks the windows now, as above; TRUE when the session ended.
BOOL EndSessionNow();
