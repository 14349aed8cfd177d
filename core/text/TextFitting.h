// Fitting a text to a width in a device context.
#pragma once

#include "winapi/base/Types.h"

// The largest n whose first n characters are narrower than width in dc's font; 0 when none.
int FitTextToWidth(HDC dc, LPCSTR text, int width);
