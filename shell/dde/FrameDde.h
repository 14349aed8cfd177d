// The frame's two roles in dynamic data exchange. As server it answers the instance title's
// "System" topic for one client partner at a time: executes run as macro items, requests get
// the active document's selection or text, pokes are inserted at its caret. As client it
// holds one conversation at a time for the macro commands: a one-shot transaction, or an open
// conversation for executes, pokes and requests until it is closed. A message is taken by the
// role its sender belongs to; a window that is neither partner is ignored.
#pragma once

#include "winapi/base/Types.h"

#include <cstdint>
#include <optional>
#include <string>

class MainFrameWindow;
struct DdeClientRequest;

class FrameDde {
public:
    // Every WM_DDE_* message of the frame, sent (msg.Result is the answer) or posted.
    LRESULT OnDdeMessage(MainFrameWindow& frame, UINT message, WPARAM wParam, LPARAM lParam);
    // UM_DDE_TRANSACT, _OPEN, _EXECUTE, _POKE, _REQUEST (lParam the caller's record) and
    // UM_DDE_CLOSE.
    void OnClientRequest(MainFrameWindow& frame, UINT message, DdeClientRequest* request);
    // True while a client transaction is still running; reports and ends one whose time-out
    // has passed. The frame's timer calls it, and so do the client's waits.
    bool CheckTimeouts();
    // The frame timer's check: left to a wait of the client while one runs.
    void TimerCheck();
    // The frame is going: the client's copy is freed.
    void FrameEnding();

    HWND ServerPartner() const { return partner_; }
    HWND ClientServer() const { return client_.Server; }
    bool ClientActive() const { return client_.Active; }
    bool ClientOpen() const { return client_.Open; }

private:
    // ---- server
    LRESULT Initiate(HWND client, LPARAM lParam);
    void Execute(HWND client, LPARAM lParam);
    void Request(HWND client, LPARAM lParam);
    void Poke(HWND client, LPARAM lParam);
    void Advise(HWND client, UINT message, LPARAM lParam);
    void ServedDataAcknowledged(LPARAM lParam);
    void EndServerConversation();

    // ---- client
    struct Conversation {
        bool Active = false;         // initiated and not yet released
        std::uint64_t StartMs = 0;   // monotonic: the initiate or the start of an answer wait
        DWORD ConnectTimeout = 0;
        DWORD ResponseTimeout = 0;
        bool Pending = false;        // the open conversation awaits its server or an answer
        bool Awaiting = false;       // an operation was sent and is not answered yet
        bool Open = false;
        bool Wait = false;
        HGLOBAL Data = 0;            // the text to send, ours
        HGLOBAL CommandBlock = 0;    // the execute posted and not yet acknowledged
        WORD Operation = 0;
        HWND Server = 0;
        std::optional<std::string> Service, Topic, Item;
    };
    void Release();
    void Close();  // terminate to our server, then release
    void Initiate();
    // A server handles a send before what was posted to it earlier: a new initiate waits
    // until the last conversation's terminate is answered, so that the old terminate cannot
    // end the new conversation.
    void AwaitTerminateAnswer();
    void TakeRequest(const DdeClientRequest& request, bool strings);
    void Report(const char* text);
    LRESULT ClientAck(HWND server, LPARAM lParam, bool sent);
    void ClientData(HWND server, LPARAM lParam);
    bool SendExecute();
    bool SendPoke();
    bool SendRequest();
    void Transact(const DdeClientRequest& request);
    void OpenConversation(const DdeClientRequest& request);
    void Operate(UINT message, const DdeClientRequest& request);
    void TransactionWait();
    bool PumpOnce(bool& escape);
    // Pumps until done() holds, the frame goes, Esc is typed (true then) or, with a time-out,
    // it passes since the start.
    bool PumpUntil(bool (FrameDde::*done)() const, DWORD timeoutMs, bool escapeTerminates);
    bool Answered() const { return !client_.Pending || !client_.Active; }
    bool ServerFound() const { return client_.Server != 0 || !client_.Active; }
    bool Released() const { return !client_.Active; }
    void Status(WPARAM what);
    void ClearStatus();

    MainFrameWindow* frame_ = nullptr;
    HWND self_ = 0;
    HWND partner_ = 0;         // the client the server accepted last
    int servedDataUnacked_ = 0;  // DATA posted to the partner and not yet acknowledged
    int waiting_ = 0;            // client waits running
    HWND closing_ = 0;           // the server our last terminate went to, until it answers
    Conversation client_;
};

FrameDde& TheFrameDde();
// FrameDde::CheckTimeouts of the frame's conversations.
bool CheckDdeTimeouts();
