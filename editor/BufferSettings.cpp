#include "editor/BufferSettings.h"

TextBufferSettings BufferSettings;

LONG UndoMemoryLimit(LONG status)
{
    return (status & 2) ? BufferSettings.ReadonlyUndoBuffer : BufferSettings.UndoBufferSize;
}
