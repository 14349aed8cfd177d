/*
 * Finds a running instance by its title, brings it forward and sends it this process's command
 * line. The result of HandOverToRunningInstance decides whether the caller ends: true covers a
 * text taken, no text to send, and a refusal by a window that still exists, while false means this
 * instance carries on. The transport rules are registered again before each send, so a sender does
 * not depend on earlier set-up.
 */
#include "core/startup/InstanceHandOver.h"

#include "core/services/MessageBoxes.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/SettingsRecords.h"
#include "platform/PlatformFlags.h"
#include "winapi/user/Focus.h"
#include "winapi/kernel/GlobalMemory.h"
#include "winapi/transport/LocalTransport.h"
#include "winapi/user/Queue.h"
#include "winapi/transport/RemoteMessageRules.h"
#include "winapi/user/Window.h"

#include <cstring>

namespace {
LRESULT SendTextInBlock(HWND window, const char* text)
{
    std::size_t length = std::strlen(text);
    // The extra byte carries the terminating NUL, as the message passes no length.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(length + 1));
    char* data = block ? static_cast<char*>(GlobalLock(block)) : nullptr;
    if (!data) {
        if (block)
            GlobalFree(block);
        // To the caller a failed allocation looks like a window that did not take the text.
        return 0;
    }
    std::memcpy(data, text, length + 1);
    GlobalUnlock(block);
    LRESULT answer = SendMessage(window, UM_PASS_COMMAND_LINE, 0, MAKELONG(block, 0));
    // SendMessage returns only after the receiver has answered, so the block is no longer needed,
    // whatever the answer was.
    GlobalFree(block);
    return answer;
}
}

void RegisterHandOverMessages()
{
    // Both are lent: the receiver's atom and block live for the call, ours are freed after it.
    RemoteMessageRule rule;
    rule.WParam = RemoteParam::Atom;
    rule.LParamLow = RemoteParam::Block;
    rule.Atoms = AtomTransfer::Lend;
    rule.Blocks = BlockTransfer::Lend;
    RegisterRemoteMessage(UM_PASS_COMMAND_LINE, rule);
    // The older forms, which the running instance still takes: the end of a text sent in
    // pieces, and a piece of six characters in wParam and lParam.
    RegisterRemoteMessage(UM_COMMAND_LINE_END, RemoteMessageRule{});
    RegisterRemoteMessage(UM_COMMAND_LINE_CHUNK, RemoteMessageRule{});
}

HWND FindWindowByTitle(const std::string& title)
{
    if (title.empty())
        return 0;
    TitleMatch match = Platform().NamesCaseSensitive ? TitleMatch::ExactCase : TitleMatch::IgnoreCase;
    return FindInstanceWindow(title.c_str(), match);
}

bool HandOverToRunningInstance()
{
    if (!Settings.ProjectSettings)
        return false;
    HWND window = FindWindowByTitle(Settings.ProjectSettings->InstanceTitle);
    if (!window)
        return false;
    SetActiveWindow(window);
    SetFocus(window);
    if (Settings.CommandLineBuffer && !Settings.CommandLineBuffer->Text.empty())
        return SendCommandLineToInstance(window, Settings.CommandLineBuffer->Text.c_str());
    return true;
}

bool SendCommandLineToInstance(HWND window, const char* text)
{
    if (!text)
        return true;
    RegisterHandOverMessages();
    if (SendTextInBlock(window, text) != 0)
        return true;
    // A zero answer alone cannot tell a refusal from an instance that ended meanwhile, so the
    // window is looked up again.
    if (!IsWindow(window))
        return false;
    ShowWarning(HandOverFailedText);
    return true;
}
