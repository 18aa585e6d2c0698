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

// The length of the UTF-8 sequence of two to four bytes at s (n bytes
// there), by the rules the window system draws text with: no overlong
// forms, no surrogates, nothing above U+10FFFF. 0 when the bytes there are
// not one; the lead byte then shows alone as its code page 850 glyph.
inline LONG Utf8SequenceLength(const BYTE* s, LONG n) {
    if (n < 2) return 0;
    BYTE c = s[0];
    LONG length;
    ULONG value;
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
        value = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        value = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        value = c & 0x07;
    } else {
        return 0;
    }
    if (n < length) return 0;
    for (LONG i = 1; i < length; i++) {
        if ((s[i] & 0xC0) != 0x80) return 0;
        value = value << 6 | (s[i] & 0x3F);
    }
    if ((length == 3 && value < 0x800) || (length == 4 && (value < 0x10000 || value > 0x10FFFF)) ||
        (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    return length;
}

// Whether a surface of at least one row and one column is there to draw on.
inline bool ViewHasRows() {
    return viewFile.rows >= 1;
}

// Empties the step-up table (index -1; entries need no clearing, the index
// says which are valid).
inline void ViewForgetStepUp() {
    viewFile.stepUpIndex = -1;
}
