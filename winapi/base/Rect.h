// Rectangle helpers of the stand-in layer, with Win16 semantics: a rectangle covers
// left <= x < right and top <= y < bottom, and one with right <= left or bottom <= top is
// empty. Null pointers are refused (FALSE) rather than followed.
#pragma once

#include "winapi/base/Types.h"

void SetRect(RECT* rect, int left, int top, int right, int bottom);
void SetRectEmpty(RECT* rect);
BOOL CopyRect(RECT* dest, const RECT* source);
BOOL IsRectEmpty(const RECT* rect);
BOOL EqualRect(const RECT* a, const RECT* b);
BOOL PtInRect(const RECT* rect, POINT point);
void OffsetRect(RECT* rect, int dx, int dy);
void InflateRect(RECT* rect, int dx, int dy);
// Both return FALSE, with an empty result, when the result is empty. UnionRect ignores an
// empty operand.
BOOL IntersectRect(RECT* dest, const RECT* a, const RECT* b);
BOOL UnionRect(RECT* dest, const RECT* a, const RECT* b);
