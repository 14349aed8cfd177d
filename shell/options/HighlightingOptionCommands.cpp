// The frame's highlighting option command: the Syntax Highlighting dialog on the set, its
// sample in the editor font and the colours of normal text.
#include "shell/frame/MainFrameWindow.h"

#include "core/services/FrameWindows.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/SettingsRecords.h"
#include "dialogs/highlight/SyntaxHighlightingDialog.h"

void MainFrameWindow::CmSyntaxHighlighting(Message&)
{
    if (!FrameAlive || !Settings.HighlightingSet)
        return;
    HighlightingSet& set = *Settings.HighlightingSet;
    set.SampleFont = Settings.EditorFont ? Settings.EditorFont->Font : 0;
    if (Settings.TextModeColorTable) {
        set.SampleTextColor = static_cast<COLORREF>(Settings.TextModeColorTable->Modes[0].TextColor);
        set.SampleBackgroundColor = static_cast<COLORREF>(Settings.TextModeColorTable->Modes[0].Background);
    }
    if (RunSyntaxHighlightingDialog(Handle, set))
        BroadcastToDocuments(UM_REPAINT, 0, 0);
    BroadcastToDocuments(UM_SYNC, 0, 0);
}
