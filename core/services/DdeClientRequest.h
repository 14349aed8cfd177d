// The record a macro command builds for the frame's DDE client, and that the frame copies for
// its one client conversation. In the frame's copy the strings and the data block are its own.
#pragma once

#include "winapi/base/Types.h"

constexpr WORD DdeOperationNone = 0;
constexpr WORD DdeOperationExecute = 1;  // the macro commands also name a poke so
constexpr WORD DdeOperationRequest = 2;
constexpr WORD DdeOperationPoke = 3;     // the frame's copy of a poke, told from an execute

struct DdeClientRequest {
    DWORD StartTick = 0;        // when the initiate was broadcast or an answer wait began; 0: no conversation
    DWORD Unused = 0;
    DWORD ConnectTimeout = 0;   // ms, 0 none; on an open conversation also the time for each answer
    DWORD ResponseTimeout = 0;  // ms, 0 none
    BYTE Pending = 0;           // an answer is awaited
    BYTE Open = 0;              // the conversation stays open between operations
    BYTE Wait = 0;              // the sender waits for the transaction's end
    HGLOBAL Data = 0;           // the text to send, owned by the record
    WORD Operation = DdeOperationNone;
    HWND ServerWindow = 0;      // 0 until a server answers
    LPSTR Service = nullptr;
    LPSTR Topic = nullptr;
    LPSTR Item = nullptr;
};
