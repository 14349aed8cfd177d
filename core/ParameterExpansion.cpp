/*
 * Has the frame window expand the parameters in a text and returns the result as a string, or null
 * when there is no text, frame or result.
 */
#include "core/ParameterExpansion.h"

#include "core/FrameWindows.h"
#include "core/PrivateMessages.h"
#include "core/StringUtils.h"
#include "winapi/Queue.h"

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
    // SendMessage returns after the frame has handled the message, so the request may point to
    // these locals.
    SendMessage(FrameHandle, UM_EXPAND_PARAMETERS, ExpandForServices, reinterpret_cast<LPARAM>(&request));
    if (!request.Result)
        return nullptr;
    // Ends the text inside the buffer even if the expansion filled it completely.
    destination.back() = 0;
    return StrNewOrNil(destination.data());
}
