// The frame as DDE server: service = the instance title, topic "System", one client partner.
#include "shell/dde/FrameDde.h"

#include "shell/dde/DdeWords.h"

#include "core/services/Busy.h"
#include "core/services/FrameWindows.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/SettingsRecords.h"
#include "editor/DocumentWindow.h"
#include "shell/frame/MainFrameWindow.h"
#include "shell/tools/RunTool.h"
#include "winapi/base/Text.h"
#include "winapi/dde/DdeBlocks.h"
#include "winapi/kernel/Atoms.h"
#include "winapi/kernel/GlobalMemory.h"
#include "winapi/transport/RemoteWindows.h"
#include "winapi/user/Clipboard.h"
#include "winapi/user/Messages.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"

#include <cstring>

namespace {
constexpr const char* kSystemTopic = "System";
constexpr std::size_t kMaxNameLength = 999;

std::string AtomText(WORD atom)
{
    std::string text = atom ? GlobalAtomName(atom) : std::string();
    if (text.size() > kMaxNameLength)
        text.resize(kMaxNameLength);
    return text;
}

}

// The service must begin with the instance title (ignoring case over the title's length) and
// the topic be "System" exactly; a null atom gives an empty name and is never answered. The
// caption is not compared: the service names the instance by its title alone.
LRESULT FrameDde::Initiate(HWND client, LPARAM lParam)
{
    std::string service = AtomText(LOWORD(lParam)), topic = AtomText(HIWORD(lParam));
    const std::string& title = Settings.ProjectSettings->InstanceTitle;
    if (title.empty() || service.size() < title.size() || client == self_ || topic != kSystemTopic)
        return 0;
    if (lstrcmpi(service.substr(0, title.size()).c_str(), title.c_str()) != 0)
        return 0;
    ATOM app = GlobalAddAtom(title.c_str()), system = GlobalAddAtom(kSystemTopic);
    partner_ = client;
    servedDataUnacked_ = 0;
    if (!IsWindow(client)) {
        partner_ = 0;
    } else {
        Status(0);
        if (SendMessage(client, WM_DDE_ACK, self_, MAKELPARAM(app, system)) != 0)
            return 0;
    }
    if (app)
        GlobalDeleteAtom(app);
    if (system)
        GlobalDeleteAtom(system);
    return 0;
}

// Acknowledged before it runs, so that the client is free while the macro runs. The command
// text stops at the block's end when it holds no NUL.
void FrameDde::Execute(HWND client, LPARAM lParam)
{
    HGLOBAL block = HIWORD(lParam);
    if (client != partner_ || !partner_) {
        FreeDdeCopy(client, block);
        return;
    }
    ExtraYieldLevelZero noYield(ExtraYieldLevelZero::Switch::Keep);
    std::string text = DdeCommandText(block);
    bool posted = IsWindow(client) &&
                  PostMessage(client, WM_DDE_ACK, self_, MAKELPARAM(DdeAckPositive | LOWORD(lParam), block));
    if (!posted) {
        if (block)
            GlobalFree(block);
        return;
    }
    if (!text.empty() && frame_)
        RunMacroText(text.c_str(), *frame_);
}

void FrameDde::Request(HWND client, LPARAM lParam)
{
    WORD format = LOWORD(lParam), item = HIWORD(lParam);
    if (client != partner_ || !partner_) {
        DeleteDdeAtom(item);
        return;
    }
    DocumentWindow* doc = format == CF_TEXT && frame_ ? frame_->GetActiveDocument() : nullptr;
    HGLOBAL textBlock = doc ? static_cast<HGLOBAL>(SendMessage(doc->Handle, UM_GET_TEXT_BLOCK, 0, 0)) : 0;
    HGLOBAL data = textBlock ? NewDdeDataBlock(DdeCommandText(textBlock), DdeDataFlags, CF_TEXT) : 0;
    if (textBlock)
        GlobalFree(textBlock);
    if (!data) {
        PostDdeAck(self_, client, 0, item);
        return;
    }
    // The block asks for release: once posted it is the client's.
    if (PostMessage(client, WM_DDE_DATA, self_, MAKELPARAM(data, item))) {
        ++servedDataUnacked_;
    } else {
        GlobalFree(data);
        DeleteDdeAtom(item);
    }
}

// Always acknowledged: positively when the text was inserted. The client's state is not
// touched.
void FrameDde::Poke(HWND client, LPARAM lParam)
{
    WORD block = LOWORD(lParam), item = HIWORD(lParam);
    if (client != partner_ || !partner_) {
        FreeDdeCopy(client, block);
        DeleteDdeAtom(item);
        return;
    }
    std::optional<DdeData> data = ReadDdeData(block);
    bool inserted = data && data->Format == CF_TEXT && frame_ && InsertIntoActiveDocument(*frame_, data->Text);
    if (IsRemoteWindow(client))
        FreeDdeCopy(client, block);  // our copy, whatever its flags say
    else if (inserted && (data->Flags & DdeRelease))
        GlobalFree(static_cast<HGLOBAL>(block));  // a local sender's block, released to us
    PostDdeAck(self_, client, inserted ? DdeAckPositive : 0, item);
}

// No advise links: refused, so that the client does not wait for ever.
void FrameDde::Advise(HWND client, UINT message, LPARAM lParam)
{
    WORD item = HIWORD(lParam);
    if (message == WM_DDE_ADVISE)
        FreeDdeCopy(client, LOWORD(lParam));
    if (client != partner_ || !partner_) {
        DeleteDdeAtom(item);
        return;
    }
    PostDdeAck(self_, client, 0, item);
}

// The partner acknowledges DATA we served: its item atom goes. The block went to the client
// with the post (it asked for release), so a refusal leaves nothing of ours to free.
void FrameDde::ServedDataAcknowledged(LPARAM lParam)
{
    --servedDataUnacked_;
    DeleteDdeAtom(HIWORD(lParam));
}

void FrameDde::EndServerConversation()
{
    if (partner_ && IsWindow(partner_))
        PostMessage(partner_, WM_DDE_TERMINATE, self_, 0);
    partner_ = 0;
    servedDataUnacked_ = 0;
    if (FrameAlive)
        ClearStatus();
}
