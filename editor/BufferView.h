// The view that shows a text buffer, as far as the buffer needs it: the scroll position that
// the undo log records and restores, and the busy state around undoing or redoing a group.
// The document window implements it; the buffer only observes it (through `Scroller`).
#pragma once

#include "winapi/base/Types.h"

class BufferView {
public:
    virtual ~BufferView() = default;
    virtual void GetScrollPos(WORD& x, LONG& y) = 0;
    virtual void ScrollTo(WORD x, LONG y) = 0;
    // Bracket a long replay, so that messages pumped meanwhile cannot start another edit.
    virtual void BeginBusyPhase() {}
    virtual void EndBusyPhase() {}
};
