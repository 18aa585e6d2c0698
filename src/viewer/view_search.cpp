// Finding text in the display lines, ignoring case.
//
// The text is looked for in each display line as built, from a column of
// the top row on. For plain text and a search text without spaces or
// control bytes, every character of a match in a display line comes from
// the same byte of the file, one after the other; so the file's bytes are
// scanned first, in large chunks, and only a line that holds such a run of
// bytes is built and searched. Lines between two physical line ends are
// built the same way from wherever the reading started, so the line is
// built from the nearest line end before the run.
#include <cstdint>
#include <cstring>

#include "dos/dos.h"
#include "viewer/view_internal.h"

// Asking the progress window at every line or block would cost more than
// the reading; it is asked when the percentage changes and at least this
// often.
constexpr LONG LINES_PER_PROGRESS = 1024;
// How far back the line end before a run of matching bytes is looked for;
// without one there, lines are built from the last line start known.
constexpr LONG LINE_END_LOOKBACK = VIEW_BLOCK_BYTES;

namespace {

struct SEARCH {
    CHAR pattern[VIEW_SEARCH_TEXT_BYTES];  // upper case
    LONG length;
    BYTE upper[256];  // the case map of every byte value
    ULONG (*progress)(LONG percent);
    LONG reported;  // percentage last reported
    LONG sinceReport;
};

LONG PercentOf(LONGLONG offset) {
    LONGLONG end = viewFile.dataEnd;
    if (end <= 0) return 100;
    // A quotient first keeps the product inside 64 bits for any file size.
    LONGLONG percent = offset / end * 100 + (offset % end) * 100 / end;
    return static_cast<LONG>(percent > 100 ? 100 : percent);
}

// Reports the percentage when it changed or `every` calls have passed.
// False when the user has cancelled.
bool Report(SEARCH& s, LONGLONG offset, LONG every) {
    LONG percent = PercentOf(offset);
    if (percent == s.reported && ++s.sinceReport < every) return true;
    s.reported = percent;
    s.sinceReport = 0;
    return !s.progress || s.progress(percent) != 0;
}

// The column of the first match at or after column `from` in the display
// line just read, or -1. Every place of the text's first character is tried
// in turn.
LONG FindInLine(const SEARCH& s, LONG length, LONG from = 0) {
    const BYTE* line = reinterpret_cast<const BYTE*>(viewFile.line);
    const BYTE first = static_cast<BYTE>(s.pattern[0]);
    for (LONG i = from; i + s.length <= length; i++) {
        if (s.upper[line[i]] != first) continue;
        LONG k = 1;
        while (k < s.length && s.upper[line[i + k]] == static_cast<BYTE>(s.pattern[k])) k++;
        if (k == s.length) return i;
    }
    return -1;
}

// Line by line from the position (a display-line start) to the end.
LONG SearchLines(SEARCH& s, LONGLONG* lineStart, LONG* column) {
    for (;;) {
        LONGLONG start = ViewPositionInline();
        LONG length = ViewReadLine();
        if (length < 0) return 0;
        if (!Report(s, start, LINES_PER_PROGRESS)) return -1;
        LONG at = FindInLine(s, length);
        if (at >= 0) {
            *lineStart = start;
            *column = at;
            return 1;
        }
    }
}

// The bytes that can stand at one place of a match: b fits when
// (b | fold) == value (one byte, or a letter in both cases).
struct BYTECLASS {
    BYTE fold;
    BYTE value;
};

bool ClassOf(const SEARCH& s, LONG place, BYTECLASS* c) {
    BYTE members[2];
    LONG count = 0;
    for (LONG b = 0; b < 256; b++) {
        if (s.upper[b] != static_cast<BYTE>(s.pattern[place])) continue;
        if (count == 2) return false;
        members[count++] = static_cast<BYTE>(b);
    }
    if (count == 1) {
        *c = {0, members[0]};
        return true;
    }
    if (count == 2 && (members[0] ^ members[1]) == 0x20) {
        *c = {0x20, static_cast<BYTE>(members[0] | 0x20)};
        return true;
    }
    return false;
}

// Sixteen bytes compared at once (the compiler's vector extension; plain
// code where the machine has no vector unit).
typedef BYTE BYTES16 __attribute__((vector_size(16)));

BYTES16 Splat(BYTE value) {
    BYTES16 v;
    for (LONG i = 0; i < 16; i++) v[i] = value;
    return v;
}

bool MatchesHere(const SEARCH& s, const BYTE* at) {
    for (LONG k = 0; k < s.length; k++)
        if (s.upper[at[k]] != static_cast<BYTE>(s.pattern[k])) return false;
    return true;
}

// The sifting reads the file in chunks of its own, many blocks in one read
// of the host; the block buffer stays as it was for the lines built after.
// A chunk is about a hundredth of the data (so that the percentage moves
// at every one), between one block and this many bytes.
constexpr LONG SIFT_CHUNK_BYTES = 1 << 20;
constexpr LONG CHUNKS_PER_PROGRESS = 64;

// Reads up to `wanted` bytes at offset into buf: the bytes delivered, or -1.
// The viewer's idea of the file pointer follows.
LONG ReadChunkAt(LONGLONG offset, BYTE* buf, LONG wanted) {
    VIEWFILE& v = viewFile;
    DosError(FERR_DISABLEHARDERR);
    APIRET rc = NO_ERROR;
    if (v.filePointer != offset) {
        LONGLONG actual = 0;
        rc = DosSetFilePtr(v.file, offset, FILE_BEGIN, &actual);
        v.filePointer = rc == NO_ERROR ? actual : -1;
    }
    ULONG got = 0;
    if (rc == NO_ERROR) rc = DosRead(v.file, buf, static_cast<ULONG>(wanted), &got);
    DosError(FERR_ENABLEHARDERR);
    if (rc != NO_ERROR) {
        v.filePointer = -1;
        return -1;
    }
    v.filePointer = offset + got;
    return static_cast<LONG>(got);
}

// The first offset at or after `from` where the file's bytes spell the text:
// -1 when there is none before the data end, -2 when cancelled. Places are
// sifted sixteen at a time by the text's first and last characters.
LONGLONG NextByteMatch(SEARCH& s, LONGLONG from, BYTECLASS first, BYTECLASS last) {
    static BYTE* const chunk = new BYTE[SIFT_CHUNK_BYTES];
    const BYTES16 firstFold = Splat(first.fold), firstValue = Splat(first.value);
    const BYTES16 lastFold = Splat(last.fold), lastValue = Splat(last.value);
    const LONG lastPlace = s.length - 1;
    const LONGLONG dataEnd = viewFile.dataEnd;
    LONGLONG chunkBytes = dataEnd / 100 / VIEW_BLOCK_BYTES * VIEW_BLOCK_BYTES;
    if (chunkBytes < VIEW_BLOCK_BYTES) chunkBytes = VIEW_BLOCK_BYTES;
    if (chunkBytes > SIFT_CHUNK_BYTES) chunkBytes = SIFT_CHUNK_BYTES;
    LONGLONG chunkStart = from;
    for (;;) {
        if (chunkStart + s.length > dataEnd) return -1;
        if (!Report(s, chunkStart, CHUNKS_PER_PROGRESS)) return -2;
        LONGLONG wanted = dataEnd - chunkStart;
        if (wanted > chunkBytes) wanted = chunkBytes;
        const LONG got = ReadChunkAt(chunkStart, chunk, static_cast<LONG>(wanted));
        if (got < s.length) return -1;
        const LONG inside = got - s.length;  // the last start whose match lies inside the chunk
        LONG at = 0;
        for (; at + 15 <= inside; at += 16) {
            BYTES16 a, b;
            std::memcpy(&a, chunk + at, 16);
            std::memcpy(&b, chunk + at + lastPlace, 16);
            BYTES16 fits = (BYTES16)(((a | firstFold) == firstValue) & ((b | lastFold) == lastValue));
            uint64_t halves[2];
            std::memcpy(halves, &fits, 16);
            if ((halves[0] | halves[1]) == 0) continue;
            for (LONG j = 0; j < 16; j++)
                if (fits[j] && MatchesHere(s, chunk + at + j)) return chunkStart + at + j;
        }
        for (; at <= inside; at++)
            if (MatchesHere(s, chunk + at)) return chunkStart + at;
        // A short read is the end of the file; otherwise the next chunk
        // begins at the first place not yet tried.
        if (got < wanted) return -1;
        chunkStart += inside + 1;
    }
}

bool EndsTextLine(LONG b) {
    return b == BYTE_CR || b == BYTE_LF || b == BYTE_VT;
}

// A display-line start at or before offset and not before `known` (itself
// a display-line start): just after the nearest line end before offset,
// with the byte a line end takes along; in a long line without one near,
// the start of the segment that holds offset.
LONGLONG LineStartBefore(LONGLONG offset, LONGLONG known) {
    ViewSeek(offset);
    for (LONG steps = 0; steps < LINE_END_LOOKBACK && ViewPositionInline() > known; steps++) {
        LONG b = ViewPrevByteInline();
        if (b < 0) break;
        if (!EndsTextLine(b)) continue;
        LONGLONG start = ViewLineStartAfter(ViewPositionInline());
        return start > known ? start : known;
    }
    LONGLONG segment = ViewSegmentStart(offset);
    return segment > known && segment <= offset ? segment : known;
}

// Plain text: the bytes are scanned for the text, and only the lines that
// hold a run of them are built.
LONG SearchBytes(SEARCH& s, LONGLONG known, BYTECLASS first, BYTECLASS last, LONGLONG* lineStart,
                 LONG* column) {
    LONGLONG scan = known;
    for (;;) {
        LONGLONG match = NextByteMatch(s, scan, first, last);
        if (match == -2) return -1;
        if (match < 0) return 0;
        ViewSeek(LineStartBefore(match, known));
        for (;;) {
            LONGLONG start = ViewPositionInline();
            LONG length = ViewReadLine();
            if (length < 0) return 0;
            LONG at = FindInLine(s, length);
            if (at >= 0) {
                *lineStart = start;
                *column = at;
                return 1;
            }
            if (ViewPositionInline() > match) {
                // The run is cut by the end of a display line; go on after it.
                known = start;
                scan = match + 1;
                break;
            }
        }
    }
}

}  // namespace

LONG ViewSearch(PCSZ text, LONG fromColumn, ULONG (*progress)(LONG percent), LONGLONG* lineStart,
                LONG* column) {
    VIEWFILE& v = viewFile;
    if (!v.open || !text || !text[0]) return 0;
    SEARCH s;
    s.length = static_cast<LONG>(strnlen(text, VIEW_SEARCH_TEXT_BYTES - 1));
    std::memcpy(s.pattern, text, static_cast<size_t>(s.length));
    s.pattern[s.length] = 0;
    const COUNTRYCODE country = {0, 0};
    DosMapCase(static_cast<ULONG>(s.length), &country, s.pattern);
    for (LONG b = 0; b < 256; b++) s.upper[b] = static_cast<BYTE>(b);
    DosMapCase(sizeof s.upper, &country, reinterpret_cast<PCHAR>(s.upper));
    s.progress = progress;
    s.reported = -1;
    s.sinceReport = 0;

    // The top row is searched from the column on; below it, whole lines.
    ViewSeek(v.top);
    LONGLONG known = v.top;
    if (fromColumn > 0) {
        LONG length = ViewReadLine();
        if (length < 0) return 0;
        LONG at = FindInLine(s, length, fromColumn);
        if (at >= 0) {
            *lineStart = v.top;
            *column = at;
            return 1;
        }
        known = ViewPositionInline();
    }

    // Plain text and a text of printable characters: the bytes are scanned.
    bool plain = v.kind == DOC_TEXT && !v.hex;
    for (LONG k = 0; k < s.length && plain; k++) {
        BYTE c = static_cast<BYTE>(s.pattern[k]);
        plain = c > BYTE_SPACE && c < 127;
    }
    BYTECLASS first = {}, last = {};
    plain = plain && ClassOf(s, 0, &first) && ClassOf(s, s.length - 1, &last);
    LONG found =
        plain ? SearchBytes(s, known, first, last, lineStart, column) : SearchLines(s, lineStart, column);
    return found;
}
