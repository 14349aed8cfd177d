// The frame as DDE client of the macro commands: one conversation at a time, a copy of the
// caller's request with strings and data of its own.
#include "shell/dde/FrameDde.h"

#include "core/services/DdeClientRequest.h"
#include "core/services/DdeStatus.h"
#include "core/services/FrameWindows.h"
#include "core/services/PrivateMessages.h"
#include "shell/dde/DdeWords.h"
#include "shell/frame/MainFrameWindow.h"
#include "winapi/dde/DdeBlocks.h"
#include "winapi/kernel/Atoms.h"
#include "winapi/kernel/Clock.h"
#include "winapi/kernel/GlobalMemory.h"
#include "winapi/user/Clipboard.h"
#include "winapi/user/Messages.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"

namespace {
// Keeps a null pointer apart from an empty string, so that Text can hand the same difference back
// in Report.
std::optional<std::string> Copy(LPCSTR text) { return text ? std::optional<std::string>(text) : std::nullopt; }
LPSTR Text(std::optional<std::string>& s) { return s ? s->data() : nullptr; }
// An absent or empty name gives atom 0, which an initiate treats as a wildcard: any service or any
// topic may answer.
ATOM AtomOf(const std::optional<std::string>& s) { return s && !s->empty() ? GlobalAddAtom(s->c_str()) : 0; }
}

void FrameDde::Status(WPARAM what)
{
    if (StatusBarHandle)
        SendMessage(StatusBarHandle, UM_SB_DDE, what, 0);
}

void FrameDde::ClearStatus()
{
    if (StatusBarHandle)
        SendMessage(StatusBarHandle, UM_SB_CLEAR, 1, 1);
}

// Gives up both blocks and resets the whole conversation without a word to the server; Close is
// the way to tell it. The strings go too, so Report has to run before this.
void FrameDde::Release()
{
    if (client_.Data)
        GlobalFree(client_.Data);
    if (client_.CommandBlock)
        GlobalFree(client_.CommandBlock);
    client_ = Conversation{};
    if (FrameAlive)
        ClearStatus();
}

void FrameDde::Close()
{
    // closing_ lies outside client_, so it survives the reset in Release and the next Initiate can
    // wait on it. It is set only when the terminate was really posted, since otherwise no answer
    // would come.
    if (client_.Server && IsWindow(client_.Server) && PostMessage(client_.Server, WM_DDE_TERMINATE, self_, 0))
        closing_ = client_.Server;
    Release();
}

void FrameDde::AwaitTerminateAnswer()
{
    constexpr std::uint64_t kAnswerMs = 2000;
    std::uint64_t start = MillisecondsSinceStart();
    bool escape = false;
    ++waiting_;
    // The wait ends when closing_ is cleared, its window is gone, two seconds have passed or
    // PumpOnce asks to stop. A silent server can delay the next initiate but not block it.
    while (FrameAlive && closing_ && IsWindow(closing_) && MillisecondsSinceStart() - start < kAnswerMs)
        if (PumpOnce(escape))
            break;
    --waiting_;
    closing_ = 0;
}

void FrameDde::Report(const char* text)
{
    // The view borrows the strings and the Data handle of client_, so it holds only for this call.
    DdeClientRequest view;
    view.ConnectTimeout = client_.ConnectTimeout;
    view.ResponseTimeout = client_.ResponseTimeout;
    view.Pending = client_.Pending;
    view.Open = client_.Open;
    view.Wait = client_.Wait;
    view.Data = client_.Data;
    view.Operation = client_.Operation;
    view.ServerWindow = client_.Server;
    view.Service = Text(client_.Service);
    view.Topic = Text(client_.Topic);
    view.Item = Text(client_.Item);
    ShowDdeStatus(text, view);
}

void FrameDde::TakeRequest(const DdeClientRequest& request, bool strings)
{
    client_.ConnectTimeout = request.ConnectTimeout;
    client_.ResponseTimeout = request.ResponseTimeout;
    client_.Wait = request.Wait != 0;
    client_.Operation = request.Operation;
    // The old handle is overwritten, not freed, so callers close a running conversation before
    // they come here.
    client_.Data = request.Data;  // the frame's from now on
    if (strings) {
        client_.Service = Copy(request.Service);
        client_.Topic = Copy(request.Topic);
        client_.Item = Copy(request.Item);
    }
}

// Servers acknowledge during the broadcast, by a send.
void FrameDde::Initiate()
{
    AwaitTerminateAnswer();
    ATOM service = AtomOf(client_.Service), topic = AtomOf(client_.Topic);
    // Set before the broadcast, because ClientAck turns away a server that acknowledges while no
    // conversation is active. The start time is taken after the wait above, so that wait does not
    // use up the connect time-out.
    client_.Active = true;
    client_.StartMs = MillisecondsSinceStart();
    Status(1);
    SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, self_, MAKELPARAM(service, topic));
    // These atoms were needed only while the broadcast ran; the answering server sends its own
    // pair, which ClientAck deletes.
    if (service)
        GlobalDeleteAtom(service);
    if (topic)
        GlobalDeleteAtom(topic);
}

bool FrameDde::SendExecute()
{
    Status(2);
    if (!client_.Data)
        return false;
    HGLOBAL block = NewDdeCommandBlock(DdeCommandText(client_.Data));
    if (!block) {
        // Without a block a one-shot transaction has nothing left to do and ends here. An open
        // conversation is left standing for Operate, which reports the failure.
        if (!client_.Open)
            Close();
        return false;
    }
    if (!PostMessage(client_.Server, WM_DDE_EXECUTE, self_, MAKELPARAM(0, block))) {
        GlobalFree(block);
        return false;
    }
    client_.CommandBlock = block;  // until the acknowledgement names it again
    client_.Awaiting = true;
    return true;
}

// The block asks for release: once posted, the transport has freed ours.
bool FrameDde::SendPoke()
{
    Status(2);
    // Missing data is poked as an empty text, where SendExecute would refuse.
    HGLOBAL block = NewDdeDataBlock(client_.Data ? DdeCommandText(client_.Data) : std::string(), DdeDataFlags, CF_TEXT);
    if (!block)
        return false;
    ATOM item = AtomOf(client_.Item);
    // A successful post hands the item atom on; it comes back with the acknowledgement, and
    // ClientAck deletes it there. After a failed post both the block and the atom are still ours.
    if (!PostMessage(client_.Server, WM_DDE_POKE, self_, MAKELPARAM(block, item))) {
        GlobalFree(block);
        if (item)
            GlobalDeleteAtom(item);
        return false;
    }
    client_.Awaiting = true;
    return true;
}

bool FrameDde::SendRequest()
{
    Status(3);
    ATOM item = AtomOf(client_.Item);
    // The posted atom returns either with the data or with an acknowledgement, and that handler
    // settles it.
    if (!PostMessage(client_.Server, WM_DDE_REQUEST, self_, MAKELPARAM(CF_TEXT, item))) {
        if (item)
            GlobalDeleteAtom(item);
        return false;
    }
    client_.Awaiting = true;
    return true;
}

// A sent acknowledgement answers an initiate: the first server is taken, later ones are told
// to go. A posted one (the caller checked it is our server's, awaited) answers an operation.
LRESULT FrameDde::ClientAck(HWND server, LPARAM lParam, bool sent)
{
    if (sent) {
        DeleteDdeAtom(LOWORD(lParam));
        DeleteDdeAtom(HIWORD(lParam));
        if (!client_.Active || client_.Server) {
            if (IsWindow(server))
                PostMessage(server, WM_DDE_TERMINATE, self_, 0);
            return 0;
        }
        client_.Server = server;
        // Pending marks an OpenConversation still looking for its server, so only a one-shot
        // transaction sends its operation here, while the server is still inside its own send.
        // One-shots know execute and request; any other operation closes the conversation at once.
        if (!client_.Pending && !client_.Open) {
            switch (client_.Operation) {
            case DdeOperationExecute: SendExecute(); break;
            case DdeOperationRequest: SendRequest(); break;
            default: Close(); break;
            }
        }
        client_.Pending = false;
        return 1;
    }
    client_.Awaiting = false;
    WORD word = HIWORD(lParam);
    switch (client_.Operation) {
    case DdeOperationExecute:
        // For an execute the high word is the command block, not an atom. It is freed only if it
        // is the one kept by SendExecute, and the field is cleared so that Release does not free
        // it again.
        if (word && word == client_.CommandBlock) {
            GlobalFree(client_.CommandBlock);
            client_.CommandBlock = 0;
        }
        break;
    case DdeOperationPoke:
        DeleteDdeAtom(word);
        break;
    case DdeOperationRequest:
        DeleteDdeAtom(word);
        // A server that has the item answers with data, which goes to ClientData; an
        // acknowledgement means there is none. The report comes before Close, which drops the
        // strings it shows.
        if (!client_.Open)
            Report("DDE Data Request: There is currently no Data Item available");
        break;
    default:
        DeleteDdeAtom(word);
        break;
    }
    if (!client_.Open)
        Close();
    // Answered looks at this flag, so clearing it ends the wait in Operate.
    client_.Pending = false;
    return 1;
}

// Our server's answer to a request: CF_TEXT goes in at the caret.
void FrameDde::ClientData(HWND server, LPARAM lParam)
{
    WORD block = LOWORD(lParam), item = HIWORD(lParam);
    std::optional<DdeData> data = ReadDdeData(block);
    bool inserted = false;
    if (data && data->Format == CF_TEXT) {
        client_.Pending = false;
        client_.Awaiting = false;
        inserted = FrameAlive && frame_ && InsertIntoActiveDocument(*frame_, data->Text);
    }
    // The item atom is settled once on each path: sent back with an acknowledgement, or deleted
    // when the text went in and none was asked for. A true inserted implies that data holds a
    // value, so its Flags can be read.
    if (!inserted)
        PostDdeAck(self_, server, 0, item);
    else if (data->Flags & DdeAckRequested)
        PostDdeAck(self_, server, DdeAckPositive, item);
    else
        DeleteDdeAtom(item);
    FreeDdeCopy(server, block);
    if (!client_.Open)
        Close();
}

bool FrameDde::CheckTimeouts()
{
    if (!client_.Active)
        return false;
    std::uint64_t elapsed = MillisecondsSinceStart() - client_.StartMs;
    // Both limits count from StartMs, and 0 means no limit. With a connect limit of 5000 and a
    // response limit of 10000, at 6000 ms a conversation without a server is ended, while one that
    // has found its server runs on.
    if (client_.Server) {
        if (client_.ResponseTimeout && elapsed >= client_.ResponseTimeout) {
            // Cleared before the report, so that a check entered again while the report is showing
            // does not report a second time.
            client_.ResponseTimeout = 0;
            if (IsWindow(client_.Server))
                PostMessage(client_.Server, WM_DDE_TERMINATE, self_, 0);
            Report("DDE: response timeout");
            Release();
            return false;
        }
    } else if (client_.ConnectTimeout && elapsed >= client_.ConnectTimeout) {
        client_.ConnectTimeout = 0;
        Report("DDE: server application did not respond");
        Release();
        return false;
    }
    return true;
}

bool FrameDde::PumpUntil(bool (FrameDde::*done)() const, DWORD timeoutMs, bool escapeTerminates)
{
    ++waiting_;
    bool escape = false;
    while (FrameAlive && !(this->*done)()) {
        // The limit runs from StartMs, not from entry, so the caller sets that first; 0 waits
        // without limit.
        if (timeoutMs && MillisecondsSinceStart() - client_.StartMs >= timeoutMs)
            break;
        // A server that is gone answers nothing: the wait ends as a time-out would.
        if (client_.Server && !IsWindow(client_.Server))
            break;
        if (PumpOnce(escape)) {
            // This only tells the server to end; releasing the conversation is left to the caller.
            if (escape && escapeTerminates && client_.Server && IsWindow(client_.Server))
                PostMessage(client_.Server, WM_DDE_TERMINATE, self_, 0);
            break;
        }
    }
    --waiting_;
    return escape;
}

// One message: Esc (true) ends a wait, other characters are dropped, the rest dispatched.
bool FrameDde::PumpOnce(bool& escape)
{
    MSG msg;
    if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        // A short idle wait, then back to the caller, so that its time-out and window checks run
        // even when no message arrives.
        WaitMessageTimeout(20);
        return false;
    }
    if (msg.message == WM_QUIT) {
        // Posted again so that the outer message loop sees it too. escape is left alone, so a quit
        // is not taken for Esc.
        PostQuitMessage(static_cast<int>(msg.wParam));
        return true;
    }
    if (msg.message == WM_CHAR) {
        escape = msg.wParam == 27;
        return escape;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
    return false;
}

void FrameDde::TransactionWait()
{
    ++waiting_;
    bool escape = false;
    // CheckTimeouts also turns false once the answer has closed the conversation, so success and
    // time-out leave by the same test.
    while (FrameAlive && CheckTimeouts()) {
        if (PumpOnce(escape)) {
            if (escape) {
                if (client_.Server && IsWindow(client_.Server))
                    PostMessage(client_.Server, WM_DDE_TERMINATE, self_, 0);
                Release();
            }
            break;
        }
    }
    --waiting_;
}

void FrameDde::OnClientRequest(MainFrameWindow& frame, UINT message, DdeClientRequest* request)
{
    if (!FrameAlive)
        return;
    // Later posts and insertions use these two, so they are set before any request is handled.
    frame_ = &frame;
    self_ = frame.Handle;
    if (message == UM_DDE_CLOSE) {
        if (client_.Open)
            Close();
        else
            Release();
        return;
    }
    if (!request)
        return;
    switch (message) {
    case UM_DDE_TRANSACT: Transact(*request); break;
    case UM_DDE_OPEN: OpenConversation(*request); break;
    case UM_DDE_EXECUTE:
    case UM_DDE_POKE:
    case UM_DDE_REQUEST: Operate(message, *request); break;
    default: break;
    }
}

// A conversation still running is closed at its server first.
void FrameDde::Transact(const DdeClientRequest& request)
{
    if (client_.Active)
        Close();
    TakeRequest(request, true);
    Initiate();
    // Initiate may already have ended the conversation. Without Wait the transaction carries on
    // through the frame's messages and its timer.
    if (client_.Active && client_.Wait)
        TransactionWait();
}

void FrameDde::OpenConversation(const DdeClientRequest& request)
{
    if (client_.Active)
        Close();
    TakeRequest(request, true);
    client_.Wait = false;
    // Set after TakeRequest and before the broadcast: it keeps ClientAck from sending an operation
    // when the server answers.
    client_.Pending = true;
    Initiate();
    PumpUntil(&FrameDde::ServerFound, client_.ConnectTimeout, false);
    if (client_.Active && client_.Server && IsWindow(client_.Server)) {
        client_.Open = true;
        client_.Pending = false;
        return;
    }
    if (!FrameAlive)
        return;
    client_.ConnectTimeout = 0;
    Report("DDE Open Failed: No Application Responded");
    Release();
}

void FrameDde::Operate(UINT message, const DdeClientRequest& request)
{
    const char* failed = message == UM_DDE_EXECUTE ? "DDE Send Failed: "
                         : message == UM_DDE_POKE  ? "DDE Poke Failed: "
                                                   : "DDE Request Failed: ";
    // An open conversation keeps client_ between operations, so the previous text is freed here.
    // The new one is taken before the check for an open server, so that Release frees it on
    // refusal as well.
    if (client_.Data)
        GlobalFree(client_.Data);
    client_.Data = 0;
    client_.ConnectTimeout = request.ConnectTimeout;
    if (message == UM_DDE_EXECUTE) {
        client_.Operation = DdeOperationExecute;
        client_.Data = request.Data;
    } else if (message == UM_DDE_POKE) {
        client_.Operation = DdeOperationPoke;
        client_.Data = request.Data;
        client_.Item = Copy(request.Item);
    } else {
        client_.Operation = DdeOperationRequest;
        client_.Item = Copy(request.Item);
    }
    if (!client_.Open || !client_.Server || !IsWindow(client_.Server)) {
        client_.ConnectTimeout = client_.ResponseTimeout = 0;
        Report((std::string(failed) + "DDE Connection is not Opened").c_str());
        Release();
        return;
    }
    // Raised before sending, or Answered would hold at once. If the send fails it stays raised and
    // leads to the failure report below.
    client_.Pending = true;
    bool sent = message == UM_DDE_EXECUTE ? SendExecute() : message == UM_DDE_POKE ? SendPoke() : SendRequest();
    if (sent) {
        // The limit counts from this operation, not from the opening: sent at 60000 with a limit
        // of 5000, the wait ends at 65000.
        client_.StartMs = MillisecondsSinceStart();
        PumpUntil(&FrameDde::Answered, client_.ConnectTimeout, true);
    }
    if (!FrameAlive || (client_.Active && !client_.Pending))
        return;
    client_.ConnectTimeout = client_.ResponseTimeout = 0;
    Report((std::string(failed) + "Connection Timeout").c_str());
    Release();
}

// Frees and resets both roles without posting a terminate or touching the status bar.
void FrameDde::FrameEnding()
{
    if (client_.Data)
        GlobalFree(client_.Data);
    if (client_.CommandBlock)
        GlobalFree(client_.CommandBlock);
    client_ = Conversation{};
    partner_ = 0;
    frame_ = nullptr;
}
