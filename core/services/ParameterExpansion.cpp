/*
 * Sends the text to the frame with a local buffer to fill and returns the result as a heap copy.
 */
#include "core/services/ParameterExpansion.h"

#include "core/services/FrameWindows.h"
#include "core/services/PrivateMessages.h"
#include "core/text/StringUtils.h"
#include "winapi/user/Queue.h"

#include <vector>

LPSTR ExpandParameters(LPCSTR text)
{
    if (!text || !*text || !FrameAlive || !FrameHandle)
        return nullptr;
    std::vector<char> destination(ServicesExpansionSize, 0);
    ParameterExpansionRequest request;
    request.Source = text;
    request.Destination = destination.data();
    request.DestinationSize = ServicesExpansionSize;
    // SendMessage returns only after the frame has handled the request, so local storage suffices.
    SendMessage(FrameHandle, UM_EXPAND_PARAMETERS, ExpandForServices, reinterpret_cast<LPARAM>(&request));
    if (!request.Result)
        return nullptr;
    // Ends the string even if the frame filled all 512 bytes.
    destination.back() = 0;
    return StrNewOrNil(destination.data());
}
