// The report of a DDE client operation that timed out or failed.
#pragma once

#include "core/services/DdeClientRequest.h"

// Shows text with the conversation's service, topic, item, data size and status in an
// information box, then sets CancelRequested so that the macro that asked stops.
void ShowDdeStatus(LPCSTR text, const DdeClientRequest& request);
