// The frame's spelling option command: the Dictionary Manager on the spelling settings.
#include "shell/frame/MainFrameWindow.h"

#include "core/services/PrivateMessages.h"
#include "core/services/FrameWindows.h"
#include "core/settings/SettingsRecords.h"
#include "dialogs/spelling/DictionaryManagerDialog.h"

void MainFrameWindow::CmDictionaryManager(Message&)
{
    if (!FrameAlive || !Settings.SpellingConfig)
        return;
    if (RunDictionaryManager(Handle, *Settings.SpellingConfig))
        BroadcastToDocuments(UM_SYNC, 0, 0);
    // Loaded, closed or merged lists change what is marked even after Cancel.
    BroadcastToDocuments(UM_REPAINT, 0, 0);
}
