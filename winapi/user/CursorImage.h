// The image of a program cursor (LoadCursor with the program's instance), for the resource
// loader: Win16 cursor masks, monochrome, rows from the top, each row padded to 16 bits.
// Where the AND bit is 0 the XOR bit gives black (0) or white (1); where it is 1 the screen
// shows through (XOR 0) or is inverted (XOR 1). System cursors have the desktop's shapes.
#pragma once

#include "winapi/base/Types.h"
#include "winapi/resources/ResourceImages.h"

// FALSE for a handle that is not a program cursor or masks that are missing.
BOOL SetCursorImage(HCURSOR cursor, int width, int height, int hotX, int hotY, const BYTE* andMask,
                    const BYTE* xorMask);

// The picture of a program icon loaded from the resources, or null (system icons and icons
// without a resource have none).
const IconPicture* IconPictureOf(HICON icon);
