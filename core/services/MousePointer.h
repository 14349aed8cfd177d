// The mouse pointer while typing: typing hides it over the documents when the preference asks
// for it; mouse movement and the busy state show it again. The system's show count is
// changed at most once in each direction, whatever the number of calls.
#pragma once

extern bool MousePointerShown;  // start value true

void HideMouseWhileTyping(bool show);
