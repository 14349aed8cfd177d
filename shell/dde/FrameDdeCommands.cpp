// The frame's DDE handlers: every message goes to the frame's conversations by its sender.
#include "shell/dde/FrameDde.h"

#include "core/services/DdeClientRequest.h"
#include "core/services/FrameWindows.h"
#include "shell/dde/DdeWords.h"
#include "shell/frame/MainFrameWindow.h"
#include "winapi/user/Messages.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"

FrameDde& TheFrameDde()
{
    static auto* dde = new FrameDde;  // never destroyed: it holds no object of the host
    return *dde;
}

bool CheckDdeTimeouts() { return TheFrameDde().CheckTimeouts(); }

void FrameDde::TimerCheck()
{
    if (waiting_ == 0)
        CheckTimeouts();
}

LRESULT FrameDde::OnDdeMessage(MainFrameWindow& frame, UINT message, WPARAM wParam, LPARAM lParam)
{
    frame_ = &frame;
    self_ = frame.Handle;
    const HWND sender = static_cast<HWND>(wParam);
    if (!FrameAlive) {
        // Nothing is taken now; what came by value goes.
        if (message == WM_DDE_EXECUTE)
            FreeDdeCopy(sender, HIWORD(lParam));
        if (message == WM_DDE_DATA || message == WM_DDE_POKE || message == WM_DDE_ADVISE)
            FreeDdeCopy(sender, LOWORD(lParam));
        if (message != WM_DDE_INITIATE && message != WM_DDE_TERMINATE && message != WM_DDE_EXECUTE)
            DeleteDdeAtom(HIWORD(lParam));
        return 0;
    }
    switch (message) {
    case WM_DDE_INITIATE:
        return Initiate(sender, lParam);
    case WM_DDE_EXECUTE:
        Execute(sender, lParam);
        return 0;
    case WM_DDE_REQUEST:
        Request(sender, lParam);
        return 0;
    case WM_DDE_POKE:
        Poke(sender, lParam);
        return 0;
    case WM_DDE_ADVISE:
    case WM_DDE_UNADVISE:
        Advise(sender, message, lParam);
        return 0;
    case WM_DDE_DATA:
        // Only our server's answer to a request it was sent.
        if (client_.Active && sender == client_.Server && client_.Awaiting && client_.Operation == DdeOperationRequest) {
            ClientData(sender, lParam);
        } else {
            FreeDdeCopy(sender, LOWORD(lParam));
            DeleteDdeAtom(HIWORD(lParam));
        }
        return 0;
    case WM_DDE_ACK:
        // An initiate is answered by a send; operations and served data by posts.
        if (InSendMessage())
            return ClientAck(sender, lParam, true);
        if (client_.Active && sender == client_.Server && client_.Awaiting)
            return ClientAck(sender, lParam, false);
        if (partner_ && sender == partner_ && servedDataUnacked_ > 0)
            ServedDataAcknowledged(lParam);
        else
            DeleteDdeAtom(HIWORD(lParam));  // not a partner's: ignored
        return 0;
    case WM_DDE_TERMINATE:
        if (sender == closing_ && !(client_.Active && sender == client_.Server)) {
            closing_ = 0;  // the answer to our terminate
            return 0;
        }
        if (partner_ && sender == partner_) {
            EndServerConversation();  // answered there
            if (client_.Active && sender == client_.Server)
                Release();
        } else if (client_.Active && sender == client_.Server) {
            // Our server ends the conversation: it hears the answer, the copy goes.
            PostMessage(sender, WM_DDE_TERMINATE, self_, 0);
            Release();
        }
        return 0;
    default:
        return 0;
    }
}

void MainFrameWindow::WMDde(Message& msg) { msg.Result = TheFrameDde().OnDdeMessage(*this, msg.Msg, msg.WParam, msg.LParam); }

void MainFrameWindow::UMDdeClient(Message& msg)
{
    TheFrameDde().OnClientRequest(*this, msg.Msg, reinterpret_cast<DdeClientRequest*>(msg.LParam));
    msg.Result = 0;
}
