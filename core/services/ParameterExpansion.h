// Requests to expand the %-parameters of a text: the frame expands them against the active or
// main document and fills the caller's buffer.
#pragma once

#include "winapi/base/Types.h"

// Passed with UM_EXPAND_PARAMETERS; the buffer belongs to the sender.
struct ParameterExpansionRequest {
    BYTE Result = 0;               // set non-zero by the frame on success, 0 when a prompt was cancelled
    LPCSTR Source = nullptr;
    LPSTR Destination = nullptr;
    UINT DestinationSize = 0;      // bytes in Destination, its NUL included
};

// wParam of UM_EXPAND_PARAMETERS and the buffer sizes that go with it.
constexpr WPARAM ExpandForServices = 0;
constexpr WPARAM ExpandForMacro = 8;
constexpr UINT ServicesExpansionSize = 512;
constexpr UINT MacroExpansionSize = 2555;

// A heap copy (FreeStr) of the expanded text, or null: for a null or empty text, without a
// frame, or when the frame did not expand it.
LPSTR ExpandParameters(LPCSTR text);
