// The multi-line entry field (WC_MLE): text in lines, a cursor and a
// selection (anchor and cursor), word wrap on or off, and vertical and
// horizontal scroll bars that are child windows (ids 20 and 21) owned by
// the MLE, so that their WM_VSCROLL / WM_HSCROLL reach the MLE's window
// procedure and whatever subclass a program put in front of it.
//
// Positions (IPTs) are byte offsets into the text. A line break is one
// byte, LF; text given to the MLE may break its lines with CR LF, LF CR, LF
// or CR, each of which becomes one break. A line's length counts its break.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "pm/controls/controls_internal.h"

namespace controls {
namespace {

// Pixels kept free to the left and right of the text; there is no such margin above or below.
constexpr LONG kMargin = 2;

// State of one MLE, allocated in WM_CREATE and deleted in WM_DESTROY. lines is derived from text,
// wrap, the font and the width of the text area, so a change to any of these has to be followed by
// BuildLines before line numbers are used again.
struct Mle {
    HWND hwnd = NULLHANDLE;
    HWND hwndV = NULLHANDLE;
    HWND hwndH = NULLHANDLE;
    std::string text;
    // Ascending, with 0 as the first entry. A text that ends in a break has no entry for the empty
    // line after it; LineOf and LineStart treat that line as number LineCount.
    std::vector<LONG> lines;  // start of each (display) line
    // Equal to cursor when nothing is selected. It may lie on either side of the cursor, so code
    // that needs the range in order goes through SelMin and SelMax.
    LONG anchor = 0;
    LONG cursor = 0;
    LONG topLine = 0;
    LONG xOffset = 0;  // pixels scrolled to the left
    bool wrap = false;
    bool readOnly = false;
    bool changed = false;
    bool focus = false;
    bool selecting = false;
    // Most bytes the text may hold when Insert adds to it, counted with one byte per break; a
    // negative value means no limit.
    LONG limit = -1;
    // Zero until Metrics has run, which must come before VisibleRows since that divides by it.
    LONG lineHeight = 0;
    LONG descender = 0;
    LONG aveChar = 8;
    // Depth of MLM_DISABLEREFRESH calls not yet undone. While it is above 0, Refresh does nothing.
    LONG refreshOff = 0;
    LONG wrapWidth = -1;  // width the lines were wrapped for
};

Mle* Ml(HWND hwnd) {
    return static_cast<Mle*>(WinQueryWindowPtr(hwnd, QWP_CONTROL));
}
LONG Len(const Mle* m) {
    return static_cast<LONG>(m->text.size());
}
LONG SelMin(const Mle* m) {
    return std::min(m->anchor, m->cursor);
}
LONG SelMax(const Mle* m) {
    return std::max(m->anchor, m->cursor);
}
LONG LineCount(const Mle* m) {
    return static_cast<LONG>(m->lines.size());
}

std::string Normalise(const char* in, size_t n) {
    std::string out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        char c = in[i];
        if (c == '\r' || c == '\n') {
            // Two different break bytes in a row make one break, two equal ones make two. CR LF CR
            // LF therefore becomes two LFs, and LF LF stays two.
            if (i + 1 < n && (in[i + 1] == '\r' || in[i + 1] == '\n') && in[i + 1] != c) ++i;
            out.push_back('\n');
        } else {
            out.push_back(c);
        }
    }
    return out;
}

void Metrics(Mle* m) {
    HPS hps = WinGetPS(m->hwnd);
    FontSize fs = QueryFontSize(m->hwnd, hps);
    WinReleasePS(hps);
    // Both sizes are at least 1: the line height is a divisor, and the average width serves as the
    // scroll step and the estimate for text that cannot be measured.
    m->lineHeight = std::max<LONG>(1, fs.cyChar);
    m->descender = fs.cyDescender;
    m->aveChar = std::max<LONG>(1, fs.cxAveChar);
}

// The part of the window that holds text, inside the border, the margins and the scroll bars. A
// bordered window 200 wide with a vertical bar of 16 runs from 3 to 181. The bounds keep it empty,
// not reversed, in a tiny window.
RECTL TextArea(Mle* m) {
    RECTL rcl{};
    WinQueryWindowRect(m->hwnd, &rcl);
    LONG b = (WindowStyle(m->hwnd) & MLS_BORDER) ? 1 : 0;
    LONG right = rcl.xRight - b - (m->hwndV ? WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL) : 0);
    LONG bottom = rcl.yBottom + b + (m->hwndH ? WinQuerySysValue(HWND_DESKTOP, SV_CYHSCROLL) : 0);
    return RECTL{rcl.xLeft + b + kMargin, bottom, std::max(rcl.xLeft + b + kMargin, right - kMargin),
                 std::max(bottom, rcl.yTop - b)};
}

LONG VisibleRows(Mle* m) {
    RECTL a = TextArea(m);
    // At least 1, so that paging and scrolling still move in a window lower than a line.
    return std::max<LONG>(1, (a.yTop - a.yBottom) / m->lineHeight);
}

// Widths of a run of bytes in the MLE's font.
std::vector<LONG> Offsets(Mle* m, HPS hps, const char* p, LONG n) {
    // The result has n + 1 entries: entry i is the x where byte i starts, relative to the run's
    // start, and the last is the width of the whole run. An empty run gives the single entry 0.
    std::vector<LONG> xs(static_cast<size_t>(n) + 1, 0);
    if (n <= 0) return xs;
    std::vector<POINTL> pts(static_cast<size_t>(n) + 1);
    // Paint passes the presentation space it is drawing in; other callers pass NULLHANDLE and one
    // is borrowed for the call.
    bool own = hps == NULLHANDLE;
    if (own) hps = WinGetPS(m->hwnd);
    POINTL origin{0, 0};
    GpiMove(hps, &origin);
    if (GpiQueryCharStringPos(hps, 0, n, p, nullptr, pts.data())) {
        for (LONG i = 0; i <= n; ++i) xs[static_cast<size_t>(i)] = pts[static_cast<size_t>(i)].x - pts[0].x;
    } else {
        // If the positions cannot be queried, each byte is taken to be one average character wide.
        for (LONG i = 0; i <= n; ++i) xs[static_cast<size_t>(i)] = i * m->aveChar;
    }
    if (own) WinReleasePS(hps);
    return xs;
}

// Rebuilds the line starts from nothing. Each stretch up to a LF is measured once and, with wrap
// on, cut into display lines; the stretch after the last LF gets the same treatment below the
// loop.
void BuildLines(Mle* m) {
    m->lines.assign(1, 0);
    RECTL a = TextArea(m);
    LONG width = a.xRight - a.xLeft;
    m->wrapWidth = m->wrap ? width : -1;
    LONG n = Len(m);
    LONG start = 0;
    for (LONG i = 0; i < n; ++i) {
        if (m->text[static_cast<size_t>(i)] == '\n') {
            if (m->wrap && i > start) {
                // wrap the logical line start..i at blanks where it is too wide
                std::vector<LONG> xs = Offsets(m, NULLHANDLE, m->text.data() + start, i - start);
                LONG lineStart = start, lastBlank = -1;
                // With characters 10 wide and a width of 50, "one two three" is too wide at the w
                // of "two" and breaks after the blank, at 4. It is too wide again at the h of
                // "three" and breaks at 8. The lines start at 0, 4 and 8.
                for (LONG k = start; k < i; ++k) {
                    if (m->text[static_cast<size_t>(k)] == ' ') lastBlank = k;
                    // Offsets are relative to the logical line, so the start of the current
                    // display line is subtracted to get the width used so far.
                    if (xs[static_cast<size_t>(k + 1 - start)] - xs[static_cast<size_t>(lineStart - start)] >
                            width &&
                        k > lineStart) {
                        // The blank stays at the end of the line it closes. A word longer than the
                        // line has no blank to break at and is cut before the character that no
                        // longer fits.
                        LONG brk = (lastBlank >= lineStart) ? lastBlank + 1 : k;
                        m->lines.push_back(brk);
                        lineStart = brk;
                        // Forgotten after a break, so that the next display line cannot be broken
                        // at a blank that lies before it.
                        lastBlank = -1;
                    }
                }
            }
            // The next line starts after the LF, which therefore belongs to the line it ends.
            m->lines.push_back(i + 1);
            start = i + 1;
        }
    }
    // The last logical line has no LF to trigger the wrapping in the loop. The condition k >
    // lineStart leaves at least one byte on a line, however narrow the area is.
    if (m->wrap && n > start) {
        std::vector<LONG> xs = Offsets(m, NULLHANDLE, m->text.data() + start, n - start);
        LONG lineStart = start, lastBlank = -1;
        for (LONG k = start; k < n; ++k) {
            if (m->text[static_cast<size_t>(k)] == ' ') lastBlank = k;
            if (xs[static_cast<size_t>(k + 1 - start)] - xs[static_cast<size_t>(lineStart - start)] > width &&
                k > lineStart) {
                LONG brk = (lastBlank >= lineStart) ? lastBlank + 1 : k;
                m->lines.push_back(brk);
                lineStart = brk;
                lastBlank = -1;
            }
        }
    }
    // a text ending in a break has an empty last line only for the cursor
    if (n > 0 && m->text.back() == '\n' && m->lines.size() > 1) m->lines.pop_back();
}

LONG LineOf(const Mle* m, LONG ipt) {
    auto it = std::upper_bound(m->lines.begin(), m->lines.end(), ipt);
    LONG line = static_cast<LONG>(it - m->lines.begin()) - 1;
    // the position after a final break lies on a line of its own
    if (ipt == Len(m) && Len(m) > 0 && m->text.back() == '\n') return LineCount(m);
    return std::max<LONG>(0, line);
}

LONG LineStart(const Mle* m, LONG line) {
    if (line < 0) line = 0;
    // Lines past the end start at the end of the text. This gives LineLength its end point for the
    // last line and the cursor its place after a final break.
    if (line >= LineCount(m)) return Len(m);
    return m->lines[static_cast<size_t>(line)];
}

// Length of a line with its break.
LONG LineLength(const Mle* m, LONG line) {
    if (line < 0 || line >= LineCount(m)) return 0;
    // For "ab", a break and "cd" the lengths are 3 and 2, as the last line has no break to count.
    return LineStart(m, line + 1) - LineStart(m, line);
}

// Bytes of a line shown (without its break).
LONG LineShown(const Mle* m, LONG line) {
    LONG n = LineLength(m, line);
    // A line ended by word wrap has no break, so all of its bytes are shown.
    if (n > 0 && m->text[static_cast<size_t>(LineStart(m, line) + n - 1)] == '\n') --n;
    return n;
}

// A position inside a UTF-8 character, which text drawing shows as one, is
// no place for the cursor: the start of the character that holds ipt.
LONG CharStart(const Mle* m, LONG ipt) {
    // A UTF-8 character has at most 4 bytes, so its start lies at most 3 bytes back. If a two-byte
    // character starts at 4, then position 5 finds a length of 2 one byte back, which is more than
    // 1, and 4 is the answer.
    for (LONG k = 1; k <= 3 && ipt - k >= 0; ++k) {
        if (GpiCharLength(m->text.data() + ipt - k, Len(m) - (ipt - k)) > k) return ipt - k;
    }
    return ipt;
}

// The position after the character at ipt.
LONG NextChar(const Mle* m, LONG ipt) {
    // At the end of the text the position stays where it is.
    return ipt < Len(m) ? ipt + GpiCharLength(m->text.data() + ipt, Len(m) - ipt) : ipt;
}

void UpdateScrollBars(Mle* m) {
    if (m->hwndV) {
        // An empty text still counts as one line, so the thumb has a size above 0.
        LONG count = std::max<LONG>(1, LineCount(m));
        LONG v = VisibleRows(m);
        LONG maxTop = std::max<LONG>(0, count - v);
        // The scroll bar counts in signed 16-bit steps, so the position and the range stop at
        // 32767.
        WinSendMsg(m->hwndV, SBM_SETSCROLLBAR,
                   MPFROMSHORT(static_cast<USHORT>(std::min<LONG>(m->topLine, 32767))),
                   MPFROM2SHORT(0, static_cast<USHORT>(std::min<LONG>(maxTop, 32767))));
        WinSendMsg(m->hwndV, SBM_SETTHUMBSIZE,
                   MPFROM2SHORT(static_cast<USHORT>(std::min<LONG>(v, 32767)),
                                static_cast<USHORT>(std::min<LONG>(count, 32767))),
                   MPVOID);
    }
    if (m->hwndH) {
        RECTL a = TextArea(m);
        LONG width = std::max<LONG>(1, a.xRight - a.xLeft);
        // An estimate taken from the lines now on show, at one average character per byte, which
        // avoids measuring the text each time the bars are updated.
        LONG longest = 0;
        for (LONG l = m->topLine; l < std::min(LineCount(m), m->topLine + VisibleRows(m)); ++l)
            longest = std::max(longest, LineShown(m, l) * m->aveChar);
        // Keeps the present offset within the range: with an offset of 300, a width of 200 and an
        // estimate of 400, longest becomes 500 and the range ends at 300.
        longest = std::max(longest, m->xOffset + width);
        WinSendMsg(
            m->hwndH, SBM_SETSCROLLBAR, MPFROMSHORT(static_cast<USHORT>(std::min<LONG>(m->xOffset, 32767))),
            MPFROM2SHORT(0, static_cast<USHORT>(std::min<LONG>(std::max<LONG>(0, longest - width), 32767))));
        WinSendMsg(m->hwndH, SBM_SETTHUMBSIZE,
                   MPFROM2SHORT(static_cast<USHORT>(std::min<LONG>(width, 32767)),
                                static_cast<USHORT>(std::min<LONG>(longest, 32767))),
                   MPVOID);
    }
}

// The distance from the start of the line, before xOffset is taken off. After a final break the
// line start is the end of the text, so the run is empty and the answer is 0.
LONG CursorX(Mle* m, LONG ipt) {
    LONG line = LineOf(m, ipt);
    LONG start = LineStart(m, line);
    std::vector<LONG> xs = Offsets(m, NULLHANDLE, m->text.data() + start, std::max<LONG>(0, ipt - start));
    return xs.back();
}

void PlaceCaret(Mle* m, bool create) {
    // The text cursor exists just while the MLE has the focus; WM_SETFOCUS creates and destroys
    // it.
    if (!m->focus) return;
    RECTL a = TextArea(m);
    LONG line = LineOf(m, m->cursor);
    LONG x = a.xLeft + CursorX(m, m->cursor) - m->xOffset;
    // The lower edge of the cursor's line: with the area's top at 100, lines of 15 and the cursor
    // one line below topLine, y is 100 - 2 * 15 = 70.
    LONG y = a.yTop - (line - m->topLine + 1) * m->lineHeight;
    // A line out of view puts the cursor far below the window, so it is hidden without being
    // destroyed and the next call can bring it back.
    if (line < m->topLine || line >= m->topLine + VisibleRows(m)) y = -1000;
    if (create) {
        WinCreateCursor(m->hwnd, x, y, 0, m->lineHeight, CURSOR_SOLID | CURSOR_FLASH, &a);
        WinShowCursor(m->hwnd, TRUE);
    } else {
        WinCreateCursor(m->hwnd, x, y, 0, 0, CURSOR_SETPOS, nullptr);
    }
}

void Refresh(Mle* m) {
    // Skips the scroll bars and the cursor as well as the repaint. The MLM_ENABLEREFRESH that
    // brings the count to 0 calls Refresh once for all that was held back.
    if (m->refreshOff > 0) return;
    WinInvalidateRect(m->hwnd, nullptr, FALSE);
    UpdateScrollBars(m);
    PlaceCaret(m, false);
}

// Changes topLine and xOffset without drawing, so callers follow it with Refresh. Vertically it
// scrolls by the fewest lines that bring the cursor into view.
void ScrollToCursor(Mle* m) {
    LONG line = LineOf(m, m->cursor);
    LONG v = VisibleRows(m);
    if (line < m->topLine)
        m->topLine = line;
    else if (line >= m->topLine + v)
        m->topLine = line - v + 1;
    if (!m->wrap) {
        RECTL a = TextArea(m);
        LONG width = a.xRight - a.xLeft;
        // A quarter of the width is added when scrolling sideways, so that typing on does not
        // scroll at each character. With a width of 200 and no offset, a cursor at 200 gives
        // offset 50 and stands at 150.
        LONG x = CursorX(m, m->cursor);
        if (x < m->xOffset)
            m->xOffset = std::max<LONG>(0, x - width / 4);
        else if (x >= m->xOffset + width)
            m->xOffset = x - width + width / 4;
    } else {
        // Wrapped lines are cut to the width of the area, so an offset left over from unwrapped
        // text would only hide their start.
        m->xOffset = 0;
    }
}

// The common end of each edit. The lines are rebuilt first, because the clamping of topLine and
// the redraw use them; the owner is notified last, when text, selection and lines agree again.
void TextChanged(Mle* m) {
    m->changed = true;
    BuildLines(m);
    m->anchor = std::clamp<LONG>(m->anchor, 0, Len(m));
    m->cursor = std::clamp<LONG>(m->cursor, 0, Len(m));
    LONG maxTop = std::max<LONG>(0, LineCount(m) - 1);
    m->topLine = std::min(m->topLine, maxTop);
    Refresh(m);
    Notify(m->hwnd, MLN_CHANGE);
}

// Replaces the selection, or inserts at the cursor when there is none. Answers the number of bytes
// put in, counted after the breaks were normalised and the limit applied.
LONG Insert(Mle* m, const char* p) {
    if (p == nullptr) return 0;
    std::string t = Normalise(p, std::strlen(p));
    LONG a = SelMin(m), b = SelMax(m);
    if (m->limit >= 0) {
        // The selected bytes make room, as they are about to go: with a limit of 10, a length of 9
        // and 3 bytes selected, 4 bytes fit. If the text is already over the limit the room is
        // negative and nothing is inserted.
        LONG room = m->limit - (Len(m) - (b - a));
        if (static_cast<LONG>(t.size()) > room) t.resize(static_cast<size_t>(std::max<LONG>(0, room)));
    }
    m->text.replace(static_cast<size_t>(a), static_cast<size_t>(b - a), t);
    // Leaves nothing selected and the cursor after the new text.
    m->anchor = m->cursor = a + static_cast<LONG>(t.size());
    TextChanged(m);
    return static_cast<LONG>(t.size());
}

// Removes bytes wherever they are, not just the selection, so the anchor and the cursor have to be
// moved along. Answers how many bytes went, after the range was cut to the text.
LONG Delete(Mle* m, LONG ipt, LONG count) {
    ipt = std::clamp<LONG>(ipt, 0, Len(m));
    count = std::clamp<LONG>(count, 0, Len(m) - ipt);
    // An empty range leaves the changed flag alone and sends no MLN_CHANGE.
    if (count == 0) return 0;
    m->text.erase(static_cast<size_t>(ipt), static_cast<size_t>(count));
    // Deleting 3 bytes at 5 moves a position at 10 to 7 and one at 6, inside the gap, to 5; a
    // position at 4 stays.
    auto fix = [&](LONG& p) {
        if (p >= ipt + count)
            p -= count;
        else if (p > ipt)
            p = ipt;
    };
    fix(m->anchor);
    fix(m->cursor);
    TextChanged(m);
    return count;
}

void Copy(Mle* m) {
    // Without a selection the clipboard keeps what it holds.
    if (SelMin(m) == SelMax(m)) return;
    std::string sel =
        m->text.substr(static_cast<size_t>(SelMin(m)), static_cast<size_t>(SelMax(m) - SelMin(m)));
    std::string out;
    // Breaks go out as CR LF, so the clipboard text can be longer than the selection. Insert turns
    // each pair back into one LF.
    for (char c : sel) {
        if (c == '\n')
            out += "\r\n";
        else
            out.push_back(c);
    }
    ClipboardSetText(WinQueryAnchorBlock(m->hwnd), out);
}

// The text position nearest to a point in the window. Points outside the text area are allowed,
// since a drag with the capture held sends them.
LONG IptAt(Mle* m, LONG x, LONG y) {
    RECTL a = TextArea(m);
    LONG line = m->topLine + (a.yTop - 1 - y) / m->lineHeight;
    // Needs a case of its own because integer division rounds toward 0: a point just above the
    // area would otherwise fall on topLine. One line higher makes a drag past the top edge scroll
    // up through MoveCursor.
    if (y >= a.yTop) line = m->topLine - 1;
    line = std::clamp<LONG>(line, 0, std::max<LONG>(0, LineCount(m) - 1));
    LONG start = LineStart(m, line);
    LONG n = LineShown(m, line);
    std::vector<LONG> xs = Offsets(m, NULLHANDLE, m->text.data() + start, n);
    LONG rel = x - a.xLeft + m->xOffset;
    LONG best = 0;
    // A position is taken once the point has passed the middle of the character before it. With
    // offsets 0, 10 and 20, x 14 gives position 1 and x 15 gives position 2.
    for (size_t i = 1; i < xs.size(); ++i)
        if (xs[i] - (xs[i] - xs[i - 1]) / 2 <= rel) best = static_cast<LONG>(i);
    // The nearest byte may lie inside a character of several bytes, so the answer is moved back to
    // its start.
    return CharStart(m, start + best);
}

// With `extend` the anchor stays and the selection stretches to the new position; otherwise it
// collapses there. The position is clamped here, so callers need not check it.
void MoveCursor(Mle* m, LONG to, bool extend) {
    m->cursor = std::clamp<LONG>(to, 0, Len(m));
    if (!extend) m->anchor = m->cursor;
    ScrollToCursor(m);
    Refresh(m);
}

// The position on another line nearest to the cursor's x.
LONG SameColumn(Mle* m, LONG line) {
    line = std::clamp<LONG>(line, 0, std::max<LONG>(0, LineCount(m) - 1));
    // Measured from the present cursor on each move; no column is remembered. Going down through a
    // short line therefore continues from the end of that line.
    LONG x = CursorX(m, m->cursor);
    LONG start = LineStart(m, line);
    LONG n = LineShown(m, line);
    std::vector<LONG> xs = Offsets(m, NULLHANDLE, m->text.data() + start, n);
    LONG best = 0;
    for (size_t i = 1; i < xs.size(); ++i)
        if (xs[i] - (xs[i] - xs[i - 1]) / 2 <= x) best = static_cast<LONG>(i);
    return CharStart(m, start + best);
}

// Answers whether the key was used. WM_CHAR passes the others to the owner.
bool Key(Mle* m, MPARAM mp1, MPARAM mp2) {
    USHORT fs = SHORT1FROMMP(mp1);
    if (fs & KC_KEYUP) return false;
    bool shift = fs & KC_SHIFT, ctrl = fs & KC_CTRL;
    if (fs & KC_VIRTUALKEY) {
        LONG line = LineOf(m, m->cursor);
        LONG v = VisibleRows(m);
        switch (SHORT2FROMMP(mp2)) {
            // One byte back can land inside a character, so CharStart finds where it begins;
            // NextChar does the same job for the right arrow.
            case VK_LEFT: MoveCursor(m, m->cursor > 0 ? CharStart(m, m->cursor - 1) : 0, shift); return true;
            case VK_RIGHT: MoveCursor(m, NextChar(m, m->cursor), shift); return true;
            case VK_UP:
                if (line > 0) MoveCursor(m, SameColumn(m, line - 1), shift);
                return true;
            case VK_DOWN:
                if (line + 1 < LineCount(m)) MoveCursor(m, SameColumn(m, line + 1), shift);
                return true;
            case VK_PAGEUP:
                // The view is moved first and the cursor then follows by as many lines, so
                // MoveCursor finds it near its old place in the window and seldom has to scroll
                // further. `line` still holds the cursor's line from before.
                m->topLine = std::max<LONG>(0, m->topLine - v);
                MoveCursor(m, SameColumn(m, line - v), shift);
                return true;
            case VK_PAGEDOWN:
                // The last page stays full: with 30 lines, 10 visible and the top at 15, the new
                // top is 20 and not 25. The outer bound covers a text shorter than the window.
                m->topLine = std::max<LONG>(0, std::min(m->topLine + v, LineCount(m) - v));
                MoveCursor(m, SameColumn(m, line + v), shift);
                return true;
            case VK_HOME: MoveCursor(m, ctrl ? 0 : LineStart(m, line), shift); return true;
            case VK_END:
                // The position before the break, or the end of the whole text with Ctrl.
                MoveCursor(m, ctrl ? Len(m) : LineStart(m, line) + LineShown(m, line), shift);
                return true;
            case VK_INSERT:
                // Copying is allowed in a read-only field; pasting with Shift+Insert is not.
                if (ctrl) {
                    Copy(m);
                    return true;
                }
                if (shift && !m->readOnly) {
                    std::string t = ClipboardText(WinQueryAnchorBlock(m->hwnd));
                    Insert(m, t.c_str());
                    return true;
                }
                return false;
            case VK_DELETE:
                if (m->readOnly) return false;
                // Shift+Delete cuts, so the copy has to be taken before the selection is removed.
                if (shift) Copy(m);
                if (SelMin(m) == SelMax(m))
                    Delete(m, m->cursor, 1);
                else
                    Delete(m, SelMin(m), SelMax(m) - SelMin(m));
                return true;
            case VK_BACKSPACE:
                if (m->readOnly) return false;
                if (SelMin(m) == SelMax(m)) {
                    if (m->cursor > 0) Delete(m, m->cursor - 1, 1);
                } else {
                    Delete(m, SelMin(m), SelMax(m) - SelMin(m));
                }
                return true;
            case VK_NEWLINE:
            case VK_ENTER:
                if (m->readOnly) return false;
                // Goes through Insert, so Enter replaces a selection and obeys the limit like
                // typed text.
                Insert(m, "\n");
                return true;
            // Falls through to the character handling, since one message can carry both a virtual
            // key and a character.
            default: break;
        }
    }
    if (!(fs & KC_CHAR)) return false;
    USHORT ch = SHORT1FROMMP(mp2);
    if (ctrl) {
        // Setting bit 0x20 makes 'C' (0x43) equal to 'c' (0x63), so Caps Lock and Shift do not
        // matter. Other Ctrl characters go to the owner.
        if ((ch | 0x20) == 'c') {
            Copy(m);
            return true;
        }
        return false;
    }
    // Control codes and Alt combinations are not text and go to the owner, as does typing into a
    // read-only field.
    if (m->readOnly || ch < 0x20 || (fs & KC_ALT)) return false;
    Insert(m, TypedText(ch).c_str());
    return true;
}

void Paint(Mle* m) {
    HPS hps = WinBeginPaint(m->hwnd, NULLHANDLE, nullptr);
    RECTL rcl{};
    WinQueryWindowRect(m->hwnd, &rcl);
    LONG bg = BackColor(m->hwnd, SYSCLR_ENTRYFIELD, false);
    LONG fg = ForeColor(m->hwnd, SYSCLR_WINDOWTEXT, false);
    WinFillRect(hps, &rcl, bg);
    if (WindowStyle(m->hwnd) & MLS_BORDER) DrawOutline(hps, rcl, SYSCLR_WINDOWFRAME);
    RECTL a = TextArea(m);
    // Text scrolled sideways starts left of the area, and the line past the last whole one ends
    // below it. The clip keeps both off the border and the margins.
    GpiIntersectClipRectangle(hps, &a);
    LONG v = VisibleRows(m);
    LONG smin = SelMin(m), smax = SelMax(m);
    // The bound includes the line at topLine + v, which may be partly visible.
    for (LONG line = m->topLine; line < LineCount(m) && line <= m->topLine + v; ++line) {
        LONG start = LineStart(m, line);
        LONG n = LineShown(m, line);
        LONG yTop = a.yTop - (line - m->topLine) * m->lineHeight;
        RECTL r{a.xLeft - m->xOffset, yTop - m->lineHeight, a.xRight, yTop};
        const char* p = m->text.data() + start;
        GpiSetColor(hps, fg);
        // Text is placed by its baseline, which lies the descender's height above the bottom of
        // the line.
        POINTL base{r.xLeft, r.yBottom + m->descender};
        // The whole line is drawn in the normal colour first; the selected part is filled and
        // drawn again on top.
        if (n > 0) GpiCharStringAt(hps, &base, n, p);
        // The selection cut to this line, its break included. For "ab" and a break at 0 with 1 to
        // 3 selected, a0 is 1 and a1 is 3, while n is 2.
        LONG a0 = std::max(smin, start), a1 = std::min(smax, start + LineLength(m, line));
        if (a1 > a0) {
            std::vector<LONG> xs = Offsets(m, hps, p, n);
            LONG x0 = xs[static_cast<size_t>(std::min(a0 - start, n))];
            // A selected break shows as one average character past the end of the line, which also
            // makes a selected empty line visible.
            LONG x1 = (a1 - start > n) ? xs.back() + m->aveChar : xs[static_cast<size_t>(a1 - start)];
            RECTL s{r.xLeft + x0, r.yBottom, r.xLeft + x1, r.yTop};
            WinFillRect(hps, &s, SYSCLR_HILITEBACKGROUND);
            // Counts the selected bytes without the break; when the break alone is selected this
            // is 0 and no text is drawn.
            LONG k = std::min(a1 - start, n) - (a0 - start);
            if (k > 0) {
                GpiSetColor(hps, SYSCLR_HILITEFOREGROUND);
                POINTL sb{s.xLeft, base.y};
                GpiCharStringAt(hps, &sb, k, p + (a0 - start));
            }
        }
    }
    WinEndPaint(hps);
}

// Places the bars inside the border. Where both exist, each is shortened by the other's thickness
// so that they do not overlap in the corner.
void Layout(Mle* m) {
    RECTL rcl{};
    WinQueryWindowRect(m->hwnd, &rcl);
    LONG b = (WindowStyle(m->hwnd) & MLS_BORDER) ? 1 : 0;
    LONG cxv = WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL),
         cyh = WinQuerySysValue(HWND_DESKTOP, SV_CYHSCROLL);
    if (m->hwndV)
        WinSetWindowPos(m->hwndV, HWND_TOP, rcl.xRight - b - cxv, rcl.yBottom + b + (m->hwndH ? cyh : 0), cxv,
                        std::max<LONG>(0, rcl.yTop - 2 * b - (m->hwndH ? cyh : 0)),
                        SWP_MOVE | SWP_SIZE | SWP_SHOW);
    if (m->hwndH)
        WinSetWindowPos(m->hwndH, HWND_TOP, rcl.xLeft + b, rcl.yBottom + b,
                        std::max<LONG>(0, rcl.xRight - 2 * b - (m->hwndV ? cxv : 0)), cyh,
                        SWP_MOVE | SWP_SIZE | SWP_SHOW);
}

}  // namespace

MRESULT EXPENTRY MleWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Mle* m = Ml(hwnd);
    if (m == nullptr && msg != WM_CREATE) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
        case WM_CREATE: {
            m = new Mle;
            m->hwnd = hwnd;
            // Stored before the scroll bars are created, so that messages sent to the MLE
            // meanwhile find the state.
            WinSetWindowPtr(hwnd, QWP_CONTROL, m);
            ULONG style = WindowStyle(hwnd);
            m->wrap = (style & MLS_WORDWRAP) != 0;
            m->readOnly = (style & MLS_READONLY) != 0;
            if (style & MLS_VSCROLL)
                m->hwndV = WinCreateWindow(hwnd, WC_SCROLLBAR, "", WS_VISIBLE | SBS_VERT, 0, 0, 0, 0, hwnd,
                                           HWND_TOP, MLE_VSCROLL_ID, nullptr, nullptr);
            // A field created with word wrap gets no horizontal bar, since its lines are cut to
            // the width.
            if ((style & MLS_HSCROLL) && !m->wrap)
                m->hwndH = WinCreateWindow(hwnd, WC_SCROLLBAR, "", WS_VISIBLE | SBS_HORZ, 0, 0, 0, 0, hwnd,
                                           HWND_TOP, MLE_HSCROLL_ID, nullptr, nullptr);
            // The font sizes come first and the bars are placed next; BuildLines below measures
            // text with them.
            Metrics(m);
            Layout(m);
            auto* cs = static_cast<PCREATESTRUCT>(PVOIDFROMMP(mp2));
            if (cs != nullptr && cs->pszText != nullptr)
                m->text = Normalise(cs->pszText, std::strlen(cs->pszText));
            // The initial text does not go through TextChanged, so it sends no MLN_CHANGE and
            // leaves the changed flag false.
            BuildLines(m);
            return MRFROMLONG(FALSE);
        }
        case WM_DESTROY:
            // Cleared before the state goes, so that messages still to come are given to the
            // default procedure instead of reading deleted memory.
            WinSetWindowPtr(hwnd, QWP_CONTROL, nullptr);
            delete m;
            return MRFROMLONG(0);
        case WM_SIZE:
            Layout(m);
            // Without wrap the line starts do not depend on the width and stay valid.
            if (m->wrap) BuildLines(m);
            Refresh(m);
            return MRFROMLONG(0);
        case WM_PRESPARAMCHANGED:
            Metrics(m);
            // A new font changes the character widths and with them the places where lines wrap.
            BuildLines(m);
            Refresh(m);
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        case WM_PAINT: Paint(m); return MRFROMLONG(0);
        case WM_SETWINDOWPARAMS: {
            auto* wp = static_cast<PWNDPARAMS>(PVOIDFROMMP(mp1));
            if (wp == nullptr) return MRFROMLONG(FALSE);
            if (wp->fsStatus & WPM_TEXT) {
                m->text = wp->pszText ? Normalise(wp->pszText, std::strlen(wp->pszText)) : std::string();
                // The selection and both scroll positions refer to the old text, so they are reset
                // before TextChanged redraws. Setting the text counts as a change and sends
                // MLN_CHANGE.
                m->anchor = m->cursor = 0;
                m->topLine = 0;
                m->xOffset = 0;
                TextChanged(m);
            }
            return MRFROMLONG(TRUE);
        }
        case WM_QUERYWINDOWPARAMS: {
            auto* wp = static_cast<PWNDPARAMS>(PVOIDFROMMP(mp1));
            if (wp == nullptr) return MRFROMLONG(FALSE);
            if (wp->fsStatus & WPM_CCHTEXT) wp->cchText = static_cast<ULONG>(Len(m));
            if ((wp->fsStatus & WPM_TEXT) && wp->pszText != nullptr) {
                ULONG n = std::min<ULONG>(static_cast<ULONG>(Len(m)), wp->cchText);
                std::memcpy(wp->pszText, m->text.data(), n);
                if (n < wp->cchText) wp->pszText[n] = '\0';
                wp->cchText = n;
            }
            return MRFROMLONG(TRUE);
        }
        case WM_SETFOCUS:
            m->focus = SHORT1FROMMP(mp2) != 0;
            if (m->focus)
                PlaceCaret(m, true);
            else {
                WinDestroyCursor(hwnd);
                m->selecting = false;
            }
            Notify(hwnd, m->focus ? MLN_SETFOCUS : MLN_KILLFOCUS);
            return MRFROMLONG(0);
        case WM_QUERYDLGCODE: return MRFROMLONG(DLGC_MLE);

        // Applies to later insertions; text already longer than the new limit is not cut.
        case MLM_SETTEXTLIMIT: m->limit = static_cast<LONG>(LONGFROMMP(mp1)); return MRFROMLONG(0);
        case MLM_QUERYTEXTLIMIT: return MRFROMLONG(static_cast<ULONG>(m->limit));
        case MLM_SETWRAP: {
            bool old = m->wrap;
            m->wrap = SHORT1FROMMP(mp1) != 0;
            if (old != m->wrap) {
                // Line numbers differ between the two modes, so topLine is found again from the
                // cursor. Turning wrap on also drops the sideways offset.
                BuildLines(m);
                ScrollToCursor(m);
                Refresh(m);
            }
            return MRFROMLONG(TRUE);
        }
        case MLM_QUERYWRAP: return MRFROMLONG(m->wrap);
        case MLM_SETTABSTOP:
        case MLM_QUERYTABSTOP: return MRFROMLONG(static_cast<ULONG>(8 * m->aveChar));
        case MLM_SETREADONLY: {
            bool old = m->readOnly;
            // The flag stops the keyboard and the cut, clear and paste messages. MLM_INSERT and
            // MLM_DELETE do not look at it, so a program can still edit the text.
            m->readOnly = SHORT1FROMMP(mp1) != 0;
            return MRFROMLONG(old);
        }
        case MLM_QUERYREADONLY: return MRFROMLONG(m->readOnly);
        case MLM_QUERYCHANGED: return MRFROMLONG(m->changed);
        case MLM_SETCHANGED: {
            bool old = m->changed;
            m->changed = SHORT1FROMMP(mp1) != 0;
            return MRFROMLONG(old);
        }
        case MLM_QUERYLINECOUNT: return MRFROMLONG(static_cast<ULONG>(LineCount(m)));
        case MLM_CHARFROMLINE: {
            LONG line = static_cast<LONG>(LONGFROMMP(mp1));
            // A negative line asks for the line of the cursor; a line past the last gives the
            // length of the text.
            if (line < 0) line = LineOf(m, m->cursor);
            return MRFROMLONG(static_cast<ULONG>(LineStart(m, line)));
        }
        case MLM_LINEFROMCHAR: {
            LONG ipt = static_cast<LONG>(LONGFROMMP(mp1));
            if (ipt < 0) ipt = m->cursor;
            // Positions past the end count as the end, which after a final break is the empty line
            // behind it.
            return MRFROMLONG(static_cast<ULONG>(LineOf(m, std::min(ipt, Len(m)))));
        }
        case MLM_QUERYLINELENGTH: {
            LONG ipt = static_cast<LONG>(LONGFROMMP(mp1));
            if (ipt < 0) ipt = m->cursor;
            return MRFROMLONG(static_cast<ULONG>(LineLength(m, LineOf(m, std::min(ipt, Len(m))))));
        }
        case MLM_QUERYTEXTLENGTH: return MRFROMLONG(static_cast<ULONG>(Len(m)));
        case MLM_DELETE:
            return MRFROMLONG(static_cast<ULONG>(
                Delete(m, static_cast<LONG>(LONGFROMMP(mp1)), static_cast<LONG>(LONGFROMMP(mp2)))));
        case MLM_INSERT:
            return MRFROMLONG(static_cast<ULONG>(Insert(m, static_cast<const char*>(PVOIDFROMMP(mp1)))));
        case MLM_SETSEL: {
            LONG a = static_cast<LONG>(LONGFROMMP(mp1)), c = static_cast<LONG>(LONGFROMMP(mp2));
            // Each end is clamped by itself and their order is kept, so a program can put the
            // cursor before the anchor.
            m->anchor = std::clamp<LONG>(a, 0, Len(m));
            m->cursor = std::clamp<LONG>(c, 0, Len(m));
            ScrollToCursor(m);
            Refresh(m);
            return MRFROMLONG(TRUE);
        }
        case MLM_QUERYSEL:
            switch (LONGFROMMP(mp1)) {
                case MLFQS_MINSEL: return MRFROMLONG(static_cast<ULONG>(SelMin(m)));
                case MLFQS_MAXSEL: return MRFROMLONG(static_cast<ULONG>(SelMax(m)));
                case MLFQS_ANCHORSEL: return MRFROMLONG(static_cast<ULONG>(m->anchor));
                case MLFQS_CURSORSEL: return MRFROMLONG(static_cast<ULONG>(m->cursor));
                // Both ends share one result in 16 bits each, so positions above 65535 need the
                // separate queries above.
                default: return MRFROM2SHORT(static_cast<USHORT>(SelMin(m)), static_cast<USHORT>(SelMax(m)));
            }
        case MLM_QUERYSELTEXT: {
            char* buf = static_cast<char*>(PVOIDFROMMP(mp1));
            LONG n = SelMax(m) - SelMin(m);
            if (buf != nullptr) {
                // The buffer must hold the selection and a terminating zero. Breaks are copied as
                // single LFs, unlike the clipboard text.
                std::memcpy(buf, m->text.data() + SelMin(m), static_cast<size_t>(n));
                buf[n] = '\0';
            }
            return MRFROMLONG(static_cast<ULONG>(n));
        }
        case MLM_QUERYFIRSTCHAR: return MRFROMLONG(static_cast<ULONG>(LineStart(m, m->topLine)));
        case MLM_SETFIRSTCHAR:
            // The line that holds the position becomes the top one, even near the end, where
            // WM_VSCROLL would stop at a full page.
            m->topLine = LineOf(m, std::clamp<LONG>(static_cast<LONG>(LONGFROMMP(mp1)), 0, Len(m)));
            Refresh(m);
            return MRFROMLONG(TRUE);
        case MLM_COPY: Copy(m); return MRFROMLONG(static_cast<ULONG>(SelMax(m) - SelMin(m)));
        case MLM_CUT:
            if (m->readOnly) return MRFROMLONG(0);
            Copy(m);
            // The selection is copied before it goes, and the answer is the number of bytes
            // removed.
            return MRFROMLONG(static_cast<ULONG>(Delete(m, SelMin(m), SelMax(m) - SelMin(m))));
        case MLM_CLEAR:
            if (m->readOnly) return MRFROMLONG(0);
            return MRFROMLONG(static_cast<ULONG>(Delete(m, SelMin(m), SelMax(m) - SelMin(m))));
        case MLM_PASTE: {
            if (m->readOnly) return MRFROMLONG(0);
            std::string t = ClipboardText(WinQueryAnchorBlock(hwnd));
            return MRFROMLONG(static_cast<ULONG>(Insert(m, t.c_str())));
        }
        case MLM_DISABLEREFRESH: ++m->refreshOff; return MRFROMLONG(TRUE);
        case MLM_ENABLEREFRESH:
            // Calls nest: two disables need two enables before anything is drawn. An enable
            // without a disable is ignored, so the count does not go below 0.
            if (m->refreshOff > 0 && --m->refreshOff == 0) Refresh(m);
            return MRFROMLONG(TRUE);

        case WM_VSCROLL: {
            LONG v = VisibleRows(m);
            LONG maxTop = std::max<LONG>(0, LineCount(m) - v);
            LONG top = m->topLine;
            switch (SHORT2FROMMP(mp2)) {
                case SB_LINEUP: --top; break;
                case SB_LINEDOWN: ++top; break;
                case SB_PAGEUP: top -= v; break;
                case SB_PAGEDOWN: top += v; break;
                case SB_SLIDERTRACK:
                case SB_SLIDERPOSITION: top = static_cast<SHORT>(SHORT1FROMMP(mp2)); break;
                default: return MRFROMLONG(0);
            }
            // The cases above compute the new top without checking it; this one clamp covers
            // lines, pages and the slider.
            m->topLine = std::clamp<LONG>(top, 0, maxTop);
            Refresh(m);
            return MRFROMLONG(0);
        }
        case WM_HSCROLL: {
            RECTL a = TextArea(m);
            LONG w = std::max<LONG>(1, a.xRight - a.xLeft);
            LONG x = m->xOffset;
            switch (SHORT2FROMMP(mp2)) {
                case SB_LINELEFT: x -= m->aveChar; break;
                case SB_LINERIGHT: x += m->aveChar; break;
                case SB_PAGELEFT: x -= w; break;
                case SB_PAGERIGHT: x += w; break;
                case SB_SLIDERTRACK:
                case SB_SLIDERPOSITION: x = static_cast<SHORT>(SHORT1FROMMP(mp2)); break;
                default: return MRFROMLONG(0);
            }
            // Just the left end is bounded here. UpdateScrollBars stretches its range to whatever
            // offset has been reached.
            m->xOffset = std::max<LONG>(0, x);
            Refresh(m);
            return MRFROMLONG(0);
        }
        case WM_BUTTON1DOWN:
        case WM_BUTTON1DBLCLK: {
            // The focus comes first because it creates the text cursor, which MoveCursor then
            // merely moves.
            if (!m->focus) WinSetFocus(HWND_DESKTOP, hwnd);
            LONG ipt = IptAt(m, static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1)));
            // A click with Shift extends the selection from the present anchor; a plain click
            // starts a new one at the point.
            MoveCursor(m, ipt, (SHORT2FROMMP(mp2) & KC_SHIFT) != 0);
            m->selecting = true;
            // Keeps the moves coming when the drag leaves the window; the coordinates are read as
            // signed because they can then be negative.
            WinSetCapture(HWND_DESKTOP, hwnd);
            return MRFROMLONG(TRUE);
        }
        case WM_MOUSEMOVE:
            if (m->selecting) {
                LONG ipt =
                    IptAt(m, static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1)));
                // MoveCursor repaints the window, so moves that stay on the same character are
                // ignored.
                if (ipt != m->cursor) MoveCursor(m, ipt, true);
            }
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        case WM_BUTTON1UP:
            if (m->selecting) {
                m->selecting = false;
                // Released only if the MLE still holds it.
                if (WinQueryCapture(HWND_DESKTOP) == hwnd) WinSetCapture(HWND_DESKTOP, NULLHANDLE);
            }
            return MRFROMLONG(TRUE);
        case WM_CHAR:
            if (Key(m, mp1, mp2)) return MRFROMLONG(TRUE);
            return PassKeyToOwner(hwnd, mp1, mp2);
        default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace controls
