#include "core/text/TextFitting.h"

#include "winapi/gdi/Font.h"

#include <cstring>

namespace {
bool Fits(HDC dc, LPCSTR text, int count, int width)
{
    return static_cast<int>(LOWORD(GetTextExtent(dc, text, count))) < width;
}
}

// Widths grow with the count, so a binary search finds the same count as trying every
// length from the longest down, in a few measurements even for long paths.
int FitTextToWidth(HDC dc, LPCSTR text, int width)
{
    if (!text || width <= 0)
        return 0;
    int low = 0;  // the largest count known to fit (0 always "fits" as the fallback)
    int high = static_cast<int>(std::strlen(text));
    if (Fits(dc, text, high, width))
        return high;
    while (high - low > 1) {
        int middle = low + (high - low) / 2;
        if (Fits(dc, text, middle, width))
            low = middle;
        else
            high = middle;
    }
    return low;
}
