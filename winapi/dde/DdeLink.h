// A DDE client conversation for a process without windows of its own (the command-line
// client): it stands on the transport for one window of its own, broadcasts the initiate to
// every listening process of this user, keeps the server whose name fits best and sends the
// others a terminate; each operation then waits for its answer up to the link's time-out.
// One link per process at a time: it installs its own delivery (LocalTransport.h).
#pragma once

#include "winapi/base/Types.h"

#include <deque>
#include <string>

class DdeLink {
public:
    enum class Result {
        Done,
        Refused,   // a negative acknowledgement
        TimedOut,  // no answer in time
        Lost,      // the server went away or ended the conversation
    };

    explicit DdeLink(int timeoutMs);
    ~DdeLink();
    DdeLink(const DdeLink&) = delete;
    DdeLink& operator=(const DdeLink&) = delete;

    // Initiates with the service and topic; false when no server answered. Of several
    // servers, one whose name equals the service (ignoring case) is preferred.
    bool Connect(const std::string& service, const std::string& topic);
    Result Execute(const std::string& command);
    Result Poke(const std::string& item, const std::string& text);
    // The server's CF_TEXT answer goes to `text`.
    Result Request(const std::string& item, std::string& text);
    // Posts the terminate and waits a little for the server's.
    void Terminate();

    HWND Server() const { return server_; }

private:
    struct Posted {
        UINT Message;
        WPARAM WParam;
        LPARAM LParam;
    };
    LRESULT OnSent(UINT message, WPARAM wParam, LPARAM lParam);
    // Pumps until `answer` holds a message from the server for which `accept` says yes.
    template <typename Accept>
    Result Await(Accept accept, Posted& answer, int timeoutMs);

    int timeoutMs_;
    HWND self_ = 1;
    HWND server_ = 0;
    bool connecting_ = false;
    struct Candidate {
        HWND Window;
        std::string Name;
    };
    std::deque<Candidate> candidates_;
    std::deque<Posted> posted_;
};
