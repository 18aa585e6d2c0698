// Finding text in the display lines, ignoring case.
#include <cstring>

#include "dos/dos.h"
#include "viewer/view_internal.h"

// Asking the progress window at every line would cost more than reading the
// line; it is asked when the percentage changes and at least this often.
constexpr LONG LINES_PER_PROGRESS = 1024;

// The column of the first occurrence of pattern in text, or -1. Every place
// of the pattern's first byte is tried in turn.
static LONG FindInLine(const CHAR* text, LONG length, const CHAR* pattern, LONG patternLength) {
    const CHAR* end = text + length;
    const CHAR* from = text;
    while (end - from >= patternLength) {
        const void* hit = std::memchr(from, pattern[0], static_cast<size_t>(end - from - patternLength + 1));
        if (!hit) return -1;
        const CHAR* at = static_cast<const CHAR*>(hit);
        if (std::memcmp(at, pattern, static_cast<size_t>(patternLength)) == 0)
            return static_cast<LONG>(at - text);
        from = at + 1;
    }
    return -1;
}

static LONG PercentOf(LONGLONG offset) {
    LONGLONG end = viewFile.dataEnd;
    if (end <= 0) return 100;
    // A quotient first keeps the product inside 64 bits for any file size.
    LONGLONG percent = offset / end * 100 + (offset % end) * 100 / end;
    return static_cast<LONG>(percent > 100 ? 100 : percent);
}

LONG ViewSearch(PCSZ text, ULONG (*progress)(LONG percent), LONGLONG* lineStart, LONG* column) {
    VIEWFILE& v = viewFile;
    if (!v.open || !text || !text[0]) return 0;
    CHAR pattern[VIEW_SEARCH_TEXT_BYTES];
    LONG patternLength = static_cast<LONG>(strnlen(text, VIEW_SEARCH_TEXT_BYTES - 1));
    std::memcpy(pattern, text, static_cast<size_t>(patternLength));
    pattern[patternLength] = 0;
    const COUNTRYCODE country = {0, 0};
    DosMapCase(static_cast<ULONG>(patternLength), &country, pattern);

    // The search begins with the second visible line.
    ViewSeek(v.top);
    if (ViewReadLine() < 0) return 0;
    LONG reported = -1;
    LONG linesSinceReport = 0;
    for (;;) {
        LONGLONG start = ViewPositionInline();
        LONG length = ViewReadLine();
        if (length < 0) return 0;
        LONG percent = PercentOf(start);
        if (percent != reported || ++linesSinceReport >= LINES_PER_PROGRESS) {
            reported = percent;
            linesSinceReport = 0;
            if (progress && !progress(percent)) return -1;
        }
        if (length < patternLength) continue;
        DosMapCase(static_cast<ULONG>(length), &country, v.line);
        LONG at = FindInLine(v.line, length, pattern, patternLength);
        if (at >= 0) {
            *lineStart = start;
            *column = at;
            return 1;
        }
    }
}
