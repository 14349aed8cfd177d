/*
 * Settles who gives up the atoms and memory blocks that DDE messages carry, for the client and
 * server roles alike, and passes received text to the active document in a temporary block.
 */
#include "shell/dde/DdeWords.h"

#include "core/services/PrivateMessages.h"
#include "editor/DocumentWindow.h"
#include "shell/frame/MainFrameWindow.h"
#include "winapi/dde/DdeBlocks.h"
#include "winapi/kernel/Atoms.h"
#include "winapi/kernel/GlobalMemory.h"
#include "winapi/transport/RemoteWindows.h"
#include "winapi/user/Messages.h"
#include "winapi/user/Queue.h"

void DeleteDdeAtom(WORD word)
{
    // Global string atoms start at 0xC000, so 0 or a block such as 0x1234 is left alone.
    if (word >= 0xC000)
        GlobalDeleteAtom(word);
}

void FreeDdeCopy(HWND sender, WORD block)
{
    if (block && block < 0xC000 && IsRemoteWindow(sender))
        GlobalFree(static_cast<HGLOBAL>(block));
}

void PostDdeAck(HWND self, HWND to, WORD status, WORD item)
{
    if (!PostMessage(to, WM_DDE_ACK, self, MAKELPARAM(status, item)))
        DeleteDdeAtom(item);
}

bool InsertIntoActiveDocument(MainFrameWindow& frame, const std::string& text)
{
    DocumentWindow* doc = frame.GetActiveDocument();
    if (!doc)
        return false;
    HGLOBAL block = NewDdeCommandBlock(text);
    if (!block)
        return false;
    bool inserted = SendMessage(doc->Handle, UM_INSERT_TEXT_BLOCK, block, 0) != 0;
    // The send returns only after the window has handled the text, so the block can go now.
    GlobalFree(block);
    return inserted;
}
