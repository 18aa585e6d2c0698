#pragma once
// Shared by the viewer's own files: the byte reader's fast paths and the
// byte values the line rules test.
#include "viewer/viewer.h"

constexpr LONG BYTE_TAB = 0x09;
constexpr LONG BYTE_LF = 0x0A;
constexpr LONG BYTE_VT = 0x0B;
constexpr LONG BYTE_CR = 0x0D;
constexpr LONG BYTE_EOF = 0x1A;
constexpr LONG BYTE_SPACE = 0x20;

// Reads the next block when the one held is used up (ViewNextByte's slow path).
LONG ViewNextByteFromNextBlock();
// Reads the block before the one held (ViewPrevByte's slow path).
LONG ViewPrevByteFromPrevBlock();

inline LONGLONG ViewPositionInline() {
    return viewFile.blockNumber * VIEW_BLOCK_BYTES + viewFile.index;
}

inline LONG ViewNextByteInline() {
    if (viewFile.index < viewFile.valid) return viewFile.block[viewFile.index++];
    return ViewNextByteFromNextBlock();
}

inline LONG ViewPrevByteInline() {
    if (viewFile.index > 0) return viewFile.block[--viewFile.index];
    return ViewPrevByteFromPrevBlock();
}

// The next byte of the data: -1 once the position has reached the data end.
inline LONG ViewNextDataByte() {
    if (ViewPositionInline() >= viewFile.dataEnd) return -1;
    return ViewNextByteInline();
}

// The start of the line after the line-ending byte at `at` (CR, LF or VT):
// one byte on, or two when the line end takes the next byte along (an LF
// after a CR; 0x8A or 0x1A after a line end that took no LF).
LONGLONG ViewLineStartAfter(LONGLONG at);

// In the text kinds: the display-line start where reading down cuts a long
// line at the segment that holds offset (the data start in the first one).
LONGLONG ViewSegmentStart(LONGLONG offset);

// Whether a surface of at least one row and one column is there to draw on.
inline bool ViewHasRows() {
    return viewFile.rows >= 1;
}

// Empties the step-up table (index -1; entries need no clearing, the index
// says which are valid).
inline void ViewForgetStepUp() {
    viewFile.stepUpIndex = -1;
}
