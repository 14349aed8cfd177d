// The shipped highlighting definitions, built once for the tests and benchmarks that scan
// with them.
#pragma once

#include "core/highlight/DefaultHighlighting.h"

inline const HighlightingSet& ShippedHighlighting()
{
    static const HighlightingSet set = [] {
        HighlightingSet s;
        FillDefaultHighlighting(s);
        return s;
    }();
    return set;
}
