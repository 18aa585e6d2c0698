#pragma once
// Graphics: presentation spaces, fonts and metrics, text, lines, bitmaps.
#include "os2def.h"

// A bitmap or pointer resource (RT_BITMAP, RT_POINTER): cx by cy pixels,
// 0xAARRGGBB, rows from the top down.
struct BITMAPRES {
    ULONG cx;
    ULONG cy;
    const ULONG* pixels;
};
