// Display lines: the byte stream of each document kind cut into text lines
// (line ends, byte filters, tab expansion, word wrap) or hexadecimal lines,
// and the step back to the display line above the top.
#include <cstring>

#include "gpi/gpi.h"
#include "viewer/view_internal.h"

// Word-processor functions and embedded commands are skipped up to their
// closing byte; a 16-bit length bounds a real one, so a damaged file never
// makes one skip run on through the rest of the file.
constexpr LONG FUNCTION_SKIP_LIMIT = 65536 + 16;
// A display line that has taken this many bytes without filling its width
// (bytes the kind drops, functions skipped) ends there, so that no file,
// however damaged, makes reading one line run through gigabytes.
constexpr LONGLONG LINE_SCAN_LIMIT = 4 * FUNCTION_SKIP_LIMIT;

// ---------------------------------------------------------------------------
// WordPerfect extended characters
// ---------------------------------------------------------------------------

// Character set 1 (multinational): each accented letter as its base letter,
// the diacritics as the nearest ASCII sign.
static constexpr char kMultinational[] =
    "`.~^-/'\"-''',' .\",, /- s"  // 0-23: diacritical marks, 23 sharp s
    "k "                          // 24-25
    "AaAaAa"                      // 26-31
    "AaAaAaCc"                    // 32-39
    "EeEeEeEe"                    // 40-47
    "IiIiIiIi"                    // 48-55
    "NnOoOoOo"                    // 56-63
    "OoUuUuUu"                    // 64-71
    "UuYyAaDd"                    // 72-79
    "OoOoYyDd"                    // 80-87
    "TtAaAaAa"                    // 88-95
    "CcCcCcCc"                    // 96-103
    "DdEeEeEe"                    // 104-111
    "EeGgGgGg"                    // 112-119
    "GgGgGgHh"                    // 120-127
    "HhIiIiIi"                    // 128-135
    "IiIiJjKk"                    // 136-143
    "LlLlLlLl"                    // 144-151
    "LlNnNnNn"                    // 152-159
    "NnOoOoOo"                    // 160-167
    "RrRrRrSs"                    // 168-175
    "SsSsSsTt"                    // 176-183
    "TtTtUuUu"                    // 184-191
    "UuUuUuUu"                    // 192-199
    "WwYyZzZz"                    // 200-207
    "ZzNn    "                    // 208-215
    "        "                    // 216-223
    "    DdOo"                    // 224-231
    "UuEeIiIi"                    // 232-239
    "Oo";                         // 240-241
static_assert(sizeof kMultinational - 1 == 242);

// Character set 4 (typographic symbols): bullets, quotes, dashes, currency
// and the like as the nearest ASCII sign or letter.
static constexpr char kTypographic[] =
    "*o*** ! "    // 0-7: bullets, pilcrow, section, inverted exclamation
    "?<>LYPfa"    // 8-15
    "o  c2nRC"    // 16-23
    "  3'''\"\""  // 24-31
    "\"--<>o +"   // 32-39
    "+  R*o**"    // 40-47
    "  -fffff"    // 48-55
    ".$FCEL,\""   // 56-63
    "      MP"    // 64-71
    "E  %N 1 "    // 72-79
    "      WN"    // 80-87
    "R       "    // 88-95
    "      ";     // 96-101
static_assert(sizeof kTypographic - 1 == 102);

// Character set 3 holds the 88 pieces of box drawing: a corner sign stands
// for each of them.
constexpr LONG BOX_DRAWING_CHARACTERS = 88;

CHAR ViewWordPerfectChar(LONG characterSet, LONG characterNumber) {
    if (characterNumber < 0) return ' ';
    switch (characterSet) {
        case 1:
            if (characterNumber < static_cast<LONG>(sizeof kMultinational - 1))
                return kMultinational[characterNumber];
            return ' ';
        case 3: return characterNumber < BOX_DRAWING_CHARACTERS ? '+' : ' ';
        case 4:
            if (characterNumber < static_cast<LONG>(sizeof kTypographic - 1))
                return kTypographic[characterNumber];
            return ' ';
        default: return ' ';
    }
}

// ---------------------------------------------------------------------------
// Line ends
// ---------------------------------------------------------------------------

static bool EndsWordPerfectLine(LONG b) {
    switch (b) {
        case 0x0A:
        case 0x0B:
        case 0x0C:
        case 0x0D:
        case 0x8C:
        case 0x90:
        case 0x91:
        case 0xAA:
        case 0xAB:
        case 0xAD:
        case 0xAE:
        case 0xAF:
        case 0xB0: return true;
        default: return false;
    }
}

// The bytes that end a line in the kinds other than WordPerfect.
static bool EndsLine(LONG kind, LONG b) {
    return b == BYTE_CR || b == BYTE_LF || b == BYTE_VT || (kind == DOC_WORDSTAR && b == 0x8A);
}

// Whether the byte after a line end belongs to it: an LF after a CR (CR LF
// is one line end), and 0x8A or 0x1A after any line end. Two LF bytes are
// two line ends, so the blank lines of LF-terminated text show.
static bool BelongsToLineEnd(LONG ending, LONG next) {
    if (next == BYTE_LF) return ending == BYTE_CR;
    return next == 0x8A || next == BYTE_EOF;
}

// 0x1A ends a WordStar document's data wherever it stands.
static void EndWordStarData() {
    LONGLONG at = ViewPositionInline() - 1;
    if (at < viewFile.dataEnd) viewFile.dataEnd = at < viewFile.dataStart ? viewFile.dataStart : at;
}

// Consumes what follows a line-ending byte under the kind's rules.
static void FinishLineEnd(LONG kind, LONG ending) {
    if (kind == DOC_WORDPERFECT) return;
    LONG next = ViewNextDataByte();
    if (next < 0) return;
    if (BelongsToLineEnd(ending, next)) {
        if (kind == DOC_WORDSTAR && next == BYTE_EOF) EndWordStarData();
        return;
    }
    ViewPrevByteInline();
}

// ---------------------------------------------------------------------------
// Byte filters
// ---------------------------------------------------------------------------

// Skips bytes up to and including the next `value` (or the data end).
static void SkipThrough(LONG value, LONG limit) {
    for (LONG i = 0; i < limit; i++) {
        LONG c = ViewNextDataByte();
        if (c < 0 || c == value) return;
    }
}

// The filter of bytes that are not 32..126, not a tab and not a line end.
// Appends zero or one byte at line[*length].
static void FilterByte(LONG kind, LONG b, CHAR* line, LONG* length) {
    switch (kind) {
        case DOC_TEXT: line[(*length)++] = b == 0xFF ? ' ' : static_cast<CHAR>(b); return;
        case DOC_HEADERED:
            if (b == 0xFF)
                line[(*length)++] = ' ';
            else if (b >= 0x7F)
                line[(*length)++] = static_cast<CHAR>(b);
            return;
        case DOC_BRACKETED:
            if (b == 0xAE) {
                // An embedded command, nested ones included, is hidden.
                LONG depth = 1;
                for (LONG i = 0; depth > 0 && i < FUNCTION_SKIP_LIMIT; i++) {
                    LONG c = ViewNextDataByte();
                    if (c < 0) break;
                    if (c == 0xAE) depth++;
                    if (c == 0xAF) depth--;
                }
                return;
            }
            line[(*length)++] = static_cast<CHAR>(b);
            return;
        case DOC_WORDPERFECT:
            if (b == 0xA9) {
                line[(*length)++] = '-';
            } else if (b == 0xA0) {
                line[(*length)++] = ' ';
            } else if (b >= 0xD0) {
                // Variable length: subfunction, a length word (low byte
                // first), the body, and the function byte again.
                LONGLONG afterFunction = ViewPositionInline();
                ViewNextDataByte();
                LONG low = ViewNextDataByte();
                LONG high = ViewNextDataByte();
                if (high < 0) return;
                LONGLONG target = afterFunction + (low | high << 8);
                ViewSeek(target < viewFile.dataEnd ? target : viewFile.dataEnd);
                SkipThrough(b, FUNCTION_SKIP_LIMIT);
            } else if (b >= 0xC1 && b <= 0xCF) {
                SkipThrough(b, FUNCTION_SKIP_LIMIT);  // fixed length, closed by the same byte
            }
            return;
        case DOC_WORDSTAR:
            if (b >= 0x80) {
                if (b != 0x8D) line[(*length)++] = static_cast<CHAR>(b & 0x7F);
            } else if (b == 0x1F) {
                line[(*length)++] = '-';
            } else if (b == 0x1D) {
                SkipThrough(0x1D, FUNCTION_SKIP_LIMIT);
            }
            return;
        default: return;
    }
}

// ---------------------------------------------------------------------------
// Reading a display line
// ---------------------------------------------------------------------------

static void LineEnded() {
    if (!viewFile.scanning) ViewForgetStepUp();
}

// Plain text: a valid UTF-8 sequence starting with the byte just taken is
// appended whole as one character; otherwise the byte alone (it shows as
// its code page 850 glyph). Answers false when the byte was not a lead byte
// of a valid sequence.
static bool TakeUtf8Character(LONG lead, LONGLONG limit, CHAR* line, LONG* length) {
    BYTE bytes[VIEW_MAX_CHAR_BYTES];
    bytes[0] = static_cast<BYTE>(lead);
    LONG got = 1;
    LONG needed = lead <= 0xDF ? 2 : lead <= 0xEF ? 3 : 4;
    // A character does not run across the end of the line's segment.
    if (ViewPositionInline() + needed - 1 > limit) return false;
    while (got < needed) {
        LONG c = ViewNextDataByte();
        if (c < 0) break;
        bytes[got++] = static_cast<BYTE>(c);
        if ((c & 0xC0) != 0x80) break;
    }
    // A sequence as the window system draws text: one character.
    if (GpiCharLength(reinterpret_cast<PCCH>(bytes), got) != needed) {
        for (LONG i = 1; i < got; i++) ViewPrevByteInline();
        return false;
    }
    for (LONG i = 0; i < got; i++) line[(*length)++] = static_cast<CHAR>(bytes[i]);
    return true;
}

LONG ViewReadLine() {
    VIEWFILE& v = viewFile;
    v.lineLength = 0;
    if (!v.open || ViewPositionInline() >= v.dataEnd) return -1;
    if (v.hex) return ViewHexLine();

    const LONG kind = v.kind;
    LONGLONG giveUp = ViewPositionInline() + LINE_SCAN_LIMIT;
    if (kind != DOC_WORDSTAR && kind != DOC_WORDPERFECT) {
        LONGLONG segmentEnd = (ViewPositionInline() / VIEW_SEGMENT_BYTES + 1) * VIEW_SEGMENT_BYTES;
        if (segmentEnd < giveUp) giveUp = segmentEnd;
    }
    const LONG width = v.width < 1 ? 1 : (v.width > VIEW_MAX_COLUMNS ? VIEW_MAX_COLUMNS : v.width);
    CHAR* line = v.line;
    LONG length = 0;   // bytes in the line
    LONG columns = 0;  // columns they take: a UTF-8 character is one
    LONG breakPlace = -1;
    LONGLONG breakPosition = 0;

    while (columns < width && ViewPositionInline() < giveUp) {
        // The bulk of any text: printable bytes, taken straight from the
        // block (a space also marks where a wrapped line may break; in plain
        // text a NUL byte is a space too).
        {
            LONGLONG blockStart = v.blockNumber * VIEW_BLOCK_BYTES;
            LONG limit = v.valid;
            if (v.dataEnd - blockStart < limit) limit = static_cast<LONG>(v.dataEnd - blockStart);
            if (limit - v.index > width - columns) limit = v.index + (width - columns);
            LONG i = v.index;
            const BYTE nul = kind == DOC_TEXT ? 0 : BYTE_SPACE;
            while (i < limit) {
                BYTE c = v.block[i];
                if (c == nul) c = BYTE_SPACE;
                if (c < BYTE_SPACE || c >= 127) break;
                if (c == BYTE_SPACE) {
                    breakPlace = length + (i - v.index);
                    breakPosition = blockStart + i + 1;
                }
                line[length + (i - v.index)] = static_cast<CHAR>(c);
                i++;
            }
            length += i - v.index;
            columns += i - v.index;
            v.index = i;
            if (ViewPositionInline() >= v.dataEnd) {
                v.lineLength = length;
                return length;
            }
            if (columns >= width || ViewPositionInline() >= giveUp) break;
        }

        const LONG before = length;
        LONG b = ViewNextByteInline();
        if (kind == DOC_WORDSTAR) {
            if (b == BYTE_EOF) {
                // The end of the document; the text before it on this line shows.
                EndWordStarData();
                if (length == 0) return -1;
                v.lineLength = length;
                return length;
            }
            if (b == 0x1B || b == 0x9B) {
                LONG escaped = ViewNextDataByte();
                if (escaped >= 0) {
                    line[length++] = static_cast<CHAR>(escaped);
                    columns++;
                }
                if (ViewPositionInline() >= v.dataEnd) {
                    v.lineLength = length;
                    return length;
                }
                // The escaped byte filled the line: the byte after it
                // starts the next line rather than being read and cut off.
                if (columns >= width) continue;
                b = ViewNextByteInline();
            }
        }
        if (kind == DOC_TEXT && b == 0) b = BYTE_SPACE;
        if (b == BYTE_SPACE || b == 0xA0) {
            breakPlace = length;
            breakPosition = ViewPositionInline();
        }
        if (b < 0) return -1;  // a read that fails is the end of the data

        if (b == BYTE_TAB) {
            do {
                line[length++] = ' ';
                columns++;
            } while (columns % v.tabWidth != 0);
            breakPlace = length;
            breakPosition = ViewPositionInline();
        } else if (kind == DOC_WORDPERFECT ? EndsWordPerfectLine(b) : EndsLine(kind, b)) {
            FinishLineEnd(kind, b);
            LineEnded();
            v.lineLength = length;
            return length;
        } else if (b >= BYTE_SPACE && b <= 126) {
            line[length++] = static_cast<CHAR>(b);
            columns++;
        } else if (kind == DOC_WORDPERFECT && b == 0xC0) {
            // Extended character: number, set, closing byte.
            LONG number = ViewNextDataByte();
            LONG set = ViewNextDataByte();
            ViewNextDataByte();
            line[length++] = ViewWordPerfectChar(set, number);
            columns++;
        } else if (kind == DOC_TEXT && b >= 0xC2 && b <= 0xF4 &&
                   TakeUtf8Character(b, giveUp, line, &length)) {
            columns++;
        } else {
            FilterByte(kind, b, line, &length);
            columns += length - before;  // the filters append single-byte characters
        }
        if (ViewPositionInline() >= v.dataEnd) {
            v.lineLength = length;
            return length;
        }
    }

    // The width is reached. Only a tab's spaces run past it, at the end of
    // the line; they are cut off unless wrapping keeps them.
    const LONG overflow = columns > width ? columns - width : 0;
    // A line end right here belongs to this line, so a line that fills the
    // width exactly shows as one row, not a row and an empty one.
    if (ViewPositionInline() < v.dataEnd) {
        LONG next = ViewNextByteInline();
        bool ends = next >= 0 && (kind == DOC_WORDPERFECT ? EndsWordPerfectLine(next) : EndsLine(kind, next));
        if (ends) {
            FinishLineEnd(kind, next);
            LineEnded();
            length -= overflow;
            v.lineLength = length;
            return length;
        }
        if (next >= 0) ViewPrevByteInline();
    }
    if (v.wrap && breakPlace >= 0) {
        length = breakPlace;
        ViewSeek(breakPosition);
    } else {
        length -= overflow;
    }
    v.lineLength = length;
    return length;
}

// ---------------------------------------------------------------------------
// The hexadecimal line
// ---------------------------------------------------------------------------

LONG ViewHexLine() {
    static constexpr char kDigits[] = "0123456789abcdef";
    VIEWFILE& v = viewFile;
    CHAR* out = v.line;
    LONG n = 0;

    LONGLONG offset = ViewPositionInline();
    CHAR digits[16];
    LONG count = 0;
    ULONGLONG rest = static_cast<ULONGLONG>(offset);
    do {
        digits[count++] = kDigits[rest & 15];
        rest >>= 4;
    } while (rest != 0 && count < 16);
    while (count > 0) out[n++] = digits[--count];
    // At least one space parts the offset from the bytes, however long it is.
    do {
        out[n++] = ' ';
    } while (n < 7);
    const LONG shift = n - 7;  // offsets of more than 7 digits push the columns right

    BYTE bytes[16];
    LONG taken = 0;
    while (taken < 16) {
        LONG b = ViewNextDataByte();
        if (b < 0) break;
        bytes[taken++] = static_cast<BYTE>(b);
    }
    for (LONG i = 0; i < taken; i++) {
        out[n++] = kDigits[bytes[i] >> 4];
        out[n++] = kDigits[bytes[i] & 15];
        out[n++] = ' ';
        if (i == 3 || i == 7 || i == 11) {
            out[n++] = static_cast<CHAR>(0xB3);
            out[n++] = ' ';
        }
    }
    while (n < 63 + shift) out[n++] = ' ';
    for (LONG i = 0; i < taken; i++) {
        BYTE b = bytes[i];
        bool dotted = b == 0x00 || b == 0x07 || b == 0x08 || b == 0x09 || b == 0x0A || b == 0x0D || b == 0x1A;
        out[n++] = dotted ? '.' : static_cast<CHAR>(b);
    }
    v.lineLength = n;
    return n;
}

// ---------------------------------------------------------------------------
// Moving up one display line
// ---------------------------------------------------------------------------

static LONG ByteAt(LONGLONG offset) {
    if (offset < 0 || offset >= viewFile.fileSize) return -1;
    ViewSeek(offset);
    return ViewNextByteInline();
}

// Where the backward scan of the word-processor kinds stops: CR and LF, and
// in WordStar also the soft return 0x8A that ends its wrapped lines, so that
// stepping up through a paragraph finds the lines that reading down showed.
static bool BreaksScanUp(LONG kind, LONG b) {
    return b == BYTE_CR || b == BYTE_LF || (kind == DOC_WORDSTAR && b == 0x8A);
}

// WordStar and WordPerfect: a backward scan of at most W bytes to the
// previous line end.
static void ScanUpByBytes() {
    VIEWFILE& v = viewFile;
    LONGLONG p = v.top;
    LONG last = p - 1 >= v.dataStart ? ByteAt(p - 1) : -1;
    if (BreaksScanUp(v.kind, last)) {
        p--;
        LONG before = p - 1 >= v.dataStart ? ByteAt(p - 1) : -1;
        if (BreaksScanUp(v.kind, before) && before != last) p--;
    }
    ViewSeek(p);
    const LONG width = v.width < 1 ? 1 : v.width;
    // Functions skipped on the way count against one budget, so one step
    // up never walks far through a damaged document.
    LONG budget = FUNCTION_SKIP_LIMIT;
    for (LONG steps = 0; steps < width && budget > 0 && ViewPositionInline() > v.dataStart; steps++) {
        LONG b = ViewPrevByteInline();
        if (b < 0) break;
        if (BreaksScanUp(v.kind, b)) {
            ViewNextByteInline();
            break;
        }
        if (v.kind != DOC_WORDPERFECT) continue;
        if (b >= 0xD0) {
            // The closing byte of a variable-length function: subfunction and
            // length word stand before it; the opening byte lies that far back.
            LONGLONG closing = ViewPositionInline();
            ViewPrevByteInline();
            LONG high = ViewPrevByteInline();
            LONG low = ViewPrevByteInline();
            if (low < 0 || high < 0) break;
            LONGLONG target = closing - (low | high << 8);
            ViewSeek(target < 0 ? 0 : target);
        }
        if (b >= 0xC0) {
            for (; budget > 0; budget--) {
                LONG c = ViewPrevByteInline();
                if (c < 0 || c == b) break;
            }
        }
    }
    if (ViewPositionInline() < v.dataStart) ViewSeek(v.dataStart);
}

LONGLONG ViewLineStartAfter(LONGLONG at) {
    VIEWFILE& v = viewFile;
    LONG ending = ByteAt(at);
    bool tookLF = ending == BYTE_LF && at - 1 >= v.dataStart && ByteAt(at - 1) == BYTE_CR;
    if (tookLF || at + 1 >= v.dataEnd) return at + 1;
    return BelongsToLineEnd(ending, ByteAt(at + 1)) ? at + 2 : at + 1;
}

LONGLONG ViewSegmentStart(LONGLONG offset) {
    VIEWFILE& v = viewFile;
    LONGLONG start = offset / VIEW_SEGMENT_BYTES * VIEW_SEGMENT_BYTES;
    if (start <= v.dataStart) return v.dataStart;
    // A line end just before the segment takes the bytes after it along.
    return EndsLine(v.kind, ByteAt(start - 1)) ? ViewLineStartAfter(start - 1) : start;
}

// The start of the physical line that holds the byte before the top: the
// line end just before the top is passed over as one terminator (CR LF, a
// lone CR, LF or VT), then the scan goes back to the previous line end.
static LONGLONG PhysicalLineStartAbove(LONGLONG top) {
    VIEWFILE& v = viewFile;
    LONGLONG p = top;
    LONG last = ByteAt(p - 1);
    if (p - 2 >= v.dataStart && (last == BYTE_LF || last == 0x8A || last == BYTE_EOF)) {
        LONG before = ByteAt(p - 2);
        if (EndsLine(v.kind, before) && BelongsToLineEnd(before, last))
            p -= 2;
        else if (EndsLine(v.kind, last))
            p -= 1;
    } else if (EndsLine(v.kind, last)) {
        p -= 1;
    }
    ViewSeek(p);
    // Back to the true start of the line, however long it is: display lines
    // are cut from a line's start, so only reading from there shows the rows
    // that reading down showed. The block held is searched directly; the
    // byte reader only loads the block before it.
    LONGLONG start = -1;
    while (ViewPositionInline() > v.dataStart) {
        LONGLONG blockStart = v.blockNumber * VIEW_BLOCK_BYTES;
        LONG floor = v.dataStart > blockStart ? static_cast<LONG>(v.dataStart - blockStart) : 0;
        LONG i = v.index;
        while (i > floor) {
            BYTE c = v.block[i - 1];
            if (c <= BYTE_CR && c >= BYTE_LF && c != 0x0C) break;
            i--;
        }
        v.index = i;
        if (i > floor) {
            v.index = i - 1;
            start = ViewLineStartAfter(ViewPositionInline());
            break;
        }
        if (blockStart % VIEW_SEGMENT_BYTES == 0 && blockStart < p && blockStart > v.dataStart) {
            start = ViewSegmentStart(blockStart);  // reading down cut the line here too
            break;
        }
        if (ViewPositionInline() <= v.dataStart || ViewPrevByteInline() < 0) break;
        ViewNextByteInline();  // the previous block is held now; its last byte is scanned next
    }
    if (start < 0) start = ViewPositionInline();
    if (start >= top) start = top - 1;
    return start < v.dataStart ? v.dataStart : start;
}

// The text kinds: the display lines of the physical line above the top are
// kept in the step-up table, so steps made back to back reuse them.
static void StepUpByTable() {
    VIEWFILE& v = viewFile;
    LONGLONG top = v.top;
    if (v.stepUpIndex > 0 && v.stepUp[v.stepUpIndex] == top) {
        v.stepUpIndex--;
        ViewSeek(v.stepUp[v.stepUpIndex]);
        return;
    }
    LONGLONG start = PhysicalLineStartAbove(top);
    v.scanning = 1;
    ViewSeek(start);
    LONG stored = 0;
    for (;;) {
        if (stored == VIEW_STEPUP_ENTRIES) {
            // Only the entries nearest the top are needed next; a step past
            // the first one kept scans again from the line's start.
            constexpr LONG keep = VIEW_STEPUP_ENTRIES / 2;
            std::memmove(v.stepUp, v.stepUp + (stored - keep), sizeof(LONGLONG) * keep);
            stored = keep;
        }
        v.stepUp[stored++] = ViewPositionInline();
        if (ViewReadLine() < 0) break;
        if (ViewPositionInline() >= top) break;
    }
    v.scanning = 0;
    v.stepUpIndex = stored - 1;
    LONGLONG target = v.stepUp[v.stepUpIndex];
    ViewSeek(target < v.dataStart ? v.dataStart : target);
}

void ViewLineUpStep() {
    VIEWFILE& v = viewFile;
    if (v.hex) {
        LONGLONG target = v.top - 16;
        ViewSeek(target < v.dataStart ? v.dataStart : target);
        return;
    }
    if (v.top <= v.dataStart) {
        ViewSeek(v.dataStart);
        return;
    }
    if (v.kind == DOC_WORDSTAR || v.kind == DOC_WORDPERFECT)
        ScanUpByBytes();
    else
        StepUpByTable();
}
