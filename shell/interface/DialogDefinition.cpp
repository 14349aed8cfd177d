/*
 * Frees the bitmap with its definition; a list dialog has none.
 */
#include "shell/interface/DialogDefinition.h"

#include "winapi/gdi/Gdi.h"

DialogDefinition::~DialogDefinition()
{
    if (Bitmap)
        DeleteObject(Bitmap);
}
