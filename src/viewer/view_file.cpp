// The viewed file: opening it, the one block buffer and its byte reader,
// and the recognition of the document kind from the first block.
#include <cstring>

#include "dos/dos.h"
#include "gpi/gpi.h"
#include "viewer/view_internal.h"

VIEWFILE viewFile = {};
VIEWERREC viewerRecord = {};

// ---------------------------------------------------------------------------
// Blocks
// ---------------------------------------------------------------------------

// Reads block `number` into the buffer: the bytes delivered, or -1 when the
// seek or the read fails. Hard-error pop-ups stay off around the calls, so a
// drive that goes away mid-view gives a return code, not a pop-up.
static LONG ReadBlockAt(LONGLONG number) {
    if (!viewFile.open || number < 0) return -1;
    LONGLONG offset = number * VIEW_BLOCK_BYTES;
    DosError(FERR_DISABLEHARDERR);
    APIRET rc = NO_ERROR;
    if (viewFile.filePointer != offset) {
        LONGLONG actual = 0;
        rc = DosSetFilePtr(viewFile.file, offset, FILE_BEGIN, &actual);
        viewFile.filePointer = rc == NO_ERROR ? actual : -1;
    }
    ULONG got = 0;
    if (rc == NO_ERROR) rc = DosRead(viewFile.file, viewFile.block, VIEW_BLOCK_BYTES, &got);
    DosError(FERR_ENABLEHARDERR);
    if (rc != NO_ERROR) {
        viewFile.filePointer = -1;
        return -1;
    }
    viewFile.filePointer = offset + got;
    return static_cast<LONG>(got);
}

// After a failed or empty read the block held is read again, so that the
// buffer and the position agree once more.
static void RestoreBlock() {
    LONG got = ReadBlockAt(viewFile.blockNumber);
    viewFile.valid = got > 0 ? got : 0;
    if (viewFile.index > viewFile.valid) viewFile.index = viewFile.valid;
}

LONG ViewNextByteFromNextBlock() {
    if (viewFile.index < viewFile.valid) return viewFile.block[viewFile.index++];
    // A block that came back short is the last one of the file.
    if (viewFile.valid < VIEW_BLOCK_BYTES) return -1;
    LONG got = ReadBlockAt(viewFile.blockNumber + 1);
    if (got > 0) {
        viewFile.blockNumber++;
        viewFile.valid = got;
        viewFile.index = 0;
        return viewFile.block[viewFile.index++];
    }
    // Nothing more: the position stays just after the last byte.
    viewFile.index = VIEW_BLOCK_BYTES;
    RestoreBlock();
    return -1;
}

LONG ViewPrevByteFromPrevBlock() {
    if (viewFile.index > 0) return viewFile.block[--viewFile.index];
    if (viewFile.blockNumber <= 0) {
        viewFile.blockNumber = 0;
        viewFile.index = 0;
        return -1;
    }
    LONG got = ReadBlockAt(viewFile.blockNumber - 1);
    if (got <= 0) {
        RestoreBlock();
        viewFile.index = 0;
        return -1;
    }
    viewFile.blockNumber--;
    viewFile.valid = got;
    viewFile.index = got - 1;
    return viewFile.block[viewFile.index];
}

LONG ViewNextByte() {
    return ViewNextByteInline();
}

LONG ViewPrevByte() {
    return ViewPrevByteInline();
}

LONGLONG ViewPosition() {
    return ViewPositionInline();
}

void ViewSeek(LONGLONG offset) {
    if (!viewFile.open) {
        viewFile.blockNumber = 0;
        viewFile.index = 0;
        viewFile.valid = 0;
        return;
    }
    if (offset < 0) offset = 0;
    if (offset > viewFile.fileSize) offset = viewFile.fileSize;
    LONGLONG start = viewFile.blockNumber * VIEW_BLOCK_BYTES;
    // Inside the block held, its end included (the start of the next block
    // after a full one, or the end of the file after the last).
    if (offset >= start && offset <= start + viewFile.valid) {
        viewFile.index = static_cast<LONG>(offset - start);
        return;
    }
    LONGLONG number = offset / VIEW_BLOCK_BYTES;
    LONG got = ReadBlockAt(number);
    viewFile.blockNumber = number;
    viewFile.valid = got > 0 ? got : 0;
    LONG index = static_cast<LONG>(offset % VIEW_BLOCK_BYTES);
    viewFile.index = index <= viewFile.valid ? index : viewFile.valid;
}

// ---------------------------------------------------------------------------
// Recognition
// ---------------------------------------------------------------------------

static ULONG HeaderLong(LONG offset) {
    const BYTE* s = viewFile.headerSample + offset;
    return static_cast<ULONG>(s[0]) | static_cast<ULONG>(s[1]) << 8 | static_cast<ULONG>(s[2]) << 16 |
           static_cast<ULONG>(s[3]) << 24;
}

// Whether the first bytes are UTF-8 text: valid throughout (a sequence cut
// off by the end of the sample counts as valid when the file goes on) and
// holding at least one character of several bytes.
static bool IsUtf8Text(LONG examined) {
    const BYTE* s = viewFile.headerSample;
    bool multiByte = false;
    for (LONG i = 0; i < examined;) {
        if (s[i] < 0x80) {
            i++;
            continue;
        }
        LONG length = GpiCharLength(reinterpret_cast<PCCH>(s + i), examined - i);
        if (length < 2) {
            // A lead byte whose sequence the sample cuts short.
            LONG needed = s[i] >= 0xC2 && s[i] <= 0xDF   ? 2
                          : s[i] >= 0xE0 && s[i] <= 0xEF ? 3
                          : s[i] >= 0xF0 && s[i] <= 0xF4 ? 4
                                                         : 0;
            bool cut = examined < viewFile.dataEnd && needed > examined - i;
            for (LONG k = i + 1; cut && k < examined; k++) cut = (s[k] & 0xC0) == 0x80;
            return cut && multiByte;
        }
        multiByte = true;
        i += length;
    }
    return multiByte;
}

// The kind of a file without a known header, from the first bytes.
static LONG KindFromContent(LONG examined) {
    const BYTE* s = viewFile.headerSample;
    // UTF-8 text is full of the bytes 0xAE and 0xAF (in ®, ů, Я ...) and of
    // bytes above 0x7F: it is plain text, not a bracketed document.
    if (IsUtf8Text(examined)) return DOC_TEXT;
    LONG unprintable = 0;
    LONG markedWordEnds = 0;
    LONG openers = 0;
    LONG closers = 0;
    for (LONG i = 0; i < examined; i++) {
        BYTE b = s[i];
        if (b < 32 || b > 126) unprintable++;
        // A space after a byte with the top bit set ends a word in WordStar's
        // text. The first byte of the file has no byte before it.
        if (b == BYTE_SPACE && i > 0 && s[i - 1] >= 0xE0) markedWordEnds++;
        if (b == 0xAE) openers++;
        if (b == 0xAF) closers++;
    }
    if (unprintable > examined / 3) return DOC_TEXT;
    if (markedWordEnds > 10) return DOC_WORDSTAR;
    if (openers > 0 && closers > 0) return DOC_BRACKETED;
    return DOC_TEXT;
}

// Sets kind, data start and data end from the header sample. Offsets read
// from a header are kept inside the file, so a damaged header shows less,
// never reads beyond the end.
static void RecogniseKind(LONG sampleBytes) {
    const BYTE* s = viewFile.headerSample;
    LONGLONG size = viewFile.fileSize;
    LONG kind = DOC_TEXT;
    LONGLONG start = 0;
    LONGLONG end = size;
    if (size == 0) {
        end = 0;
    } else if (s[0] == 0xFF && s[1] == 0x57) {
        kind = DOC_WORDPERFECT;
        start = HeaderLong(4);
    } else if (s[0] == 0x1D && (s[4] == 0x50 || s[4] == 0x55)) {
        kind = DOC_WORDSTAR;
        start = 128;
    } else if (s[0] == 0x31 && s[1] == 0xBE) {
        kind = DOC_HEADERED;
        start = 128;
        end = HeaderLong(14);
    } else if (s[0] == 0xDB && s[1] == 0xA5) {
        kind = DOC_HEADERED;
        start = 384;
        end = HeaderLong(28);
    } else if (s[0] == 0x9B && s[1] == 0xA5) {
        kind = DOC_HEADERED;
        start = 384;
        end = HeaderLong(32);
    } else if (s[0] == 0x01 && s[1] == 0xFE) {
        kind = DOC_HEADERED;
        start = 256;
        end = HeaderLong(38);
    } else {
        LONG examined = sampleBytes;
        if (end < examined) examined = static_cast<LONG>(end);
        kind = KindFromContent(examined);
    }
    if (end > size) end = size;
    if (start > end) start = end;
    viewFile.kind = kind;
    viewFile.dataStart = start;
    viewFile.dataEnd = end;
}

// ---------------------------------------------------------------------------
// Opening and closing
// ---------------------------------------------------------------------------

void ViewUnloadFile() {
    if (viewFile.open) {
        DosError(FERR_DISABLEHARDERR);
        DosClose(viewFile.file);
        DosError(FERR_ENABLEHARDERR);
    }
    viewFile.open = 0;
    viewFile.file = 0;
    viewFile.blockNumber = 0;
    viewFile.index = 0;
    viewFile.valid = 0;
    viewFile.filePointer = -1;
    viewFile.dataStart = 0;
    viewFile.dataEnd = 0;
    viewFile.fileSize = 0;
    viewFile.top = 0;
    viewFile.bottom = 0;
    viewFile.head = 0;
    viewFile.matchTop = -1;
    ViewForgetStepUp();
}

APIRET ViewLoadFile(PCSZ fullPath) {
    ViewUnloadFile();
    viewFile.kind = DOC_TEXT;
    viewFile.tabWidth = VIEW_TAB_WIDTH;
    HFILE file = 0;
    ULONG action = 0;
    DosError(FERR_DISABLEHARDERR);
    APIRET rc = DosOpen(fullPath, &file, &action, 0, FILE_NORMAL,
                        OPEN_ACTION_FAIL_IF_NEW | OPEN_ACTION_OPEN_IF_EXISTS,
                        OPEN_ACCESS_READONLY | OPEN_SHARE_DENYREADWRITE, nullptr);
    LONGLONG size = 0;
    if (rc == NO_ERROR) {
        APIRET seek = DosSetFilePtr(file, 0, FILE_END, &size);
        if (seek != NO_ERROR || size < 0) size = 0;
        DosSetFilePtr(file, 0, FILE_BEGIN, nullptr);
    }
    DosError(FERR_ENABLEHARDERR);
    if (rc != NO_ERROR) return rc;

    viewFile.file = file;
    viewFile.open = 1;
    viewFile.fileSize = size;
    viewFile.filePointer = 0;
    LONG got = ReadBlockAt(0);
    viewFile.blockNumber = 0;
    viewFile.valid = got > 0 ? got : 0;
    viewFile.index = 0;
    std::memset(viewFile.headerSample, 0, sizeof viewFile.headerSample);
    LONG sampleBytes = viewFile.valid < VIEW_HEADER_SAMPLE_BYTES ? viewFile.valid : VIEW_HEADER_SAMPLE_BYTES;
    std::memcpy(viewFile.headerSample, viewFile.block, static_cast<size_t>(sampleBytes));
    RecogniseKind(sampleBytes);
    ViewSeek(viewFile.dataStart);
    ViewForgetStepUp();
    viewFile.scanning = 0;
    viewFile.top = 0;
    viewFile.bottom = 0;
    viewFile.head = 0;
    return NO_ERROR;
}
