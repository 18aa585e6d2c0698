// Drawing the rows and moving through the file: the ring of row starts is
// kept so that lines and pages scroll in both directions without redrawing
// the rows that stay.
#include "viewer/view_internal.h"

void ViewTakeSurfaceSize() {
    VIEWFILE& v = viewFile;
    LONG rows = RowsQueryRows();
    LONG columns = RowsQueryColumns();
    if (rows > VIEW_MAX_ROWS) rows = VIEW_MAX_ROWS;
    if (columns > VIEW_MAX_COLUMNS) columns = VIEW_MAX_COLUMNS;
    // A surface without a whole row or column shows nothing.
    if (rows < 1 || columns < 1) rows = 0;
    v.rows = rows;
    v.columns = columns < 1 ? 0 : columns;
    v.width = v.wrap ? (columns < 1 ? 1 : columns) : VIEW_WIDTH_NO_WRAP;
    v.tabWidth = VIEW_TAB_WIDTH;
}

// The page of PageUp and PageDown: N - 2 lines, at least one.
static LONG PageLines() {
    return viewFile.rows > 3 ? viewFile.rows - 2 : 1;
}

static LONG RingSlot(LONG row) {
    return (viewFile.head + row) % viewFile.rows;
}

// Writes the line just read (length -1: an empty row) to row r (from 1).
static void WriteLine(LONG row, LONG length) {
    CHAR* line = viewFile.line;
    if (length < 0) length = 0;
    line[length] = '\n';
    RowsWrite(row, line, length + 1);
}

void ViewRedrawFromPosition() {
    VIEWFILE& v = viewFile;
    RowsBeginBatch();
    RowsClear();
    if (!ViewHasRows()) {
        // Nothing to show; the batch still ends, so repainting resumes.
        v.top = v.bottom = ViewPositionInline();
        RowsEndBatch();
        return;
    }
    bool ended = false;
    for (LONG r = 0; r < v.rows; r++) {
        LONGLONG start = ViewPositionInline();
        LONG length = ended ? -1 : ViewReadLine();
        if (length < 0) ended = true;
        v.rowStarts[r] = ended ? v.dataEnd : start;
        WriteLine(r + 1, length);
    }
    v.bottom = ended ? v.dataEnd : ViewPositionInline();
    v.top = v.rowStarts[0];
    v.head = 0;
    RowsEndBatch();
}

void ViewLineDown() {
    VIEWFILE& v = viewFile;
    if (!v.open || !ViewHasRows()) return;
    ViewForgetStepUp();
    if (v.bottom >= v.dataEnd) return;
    LONGLONG start = v.bottom;
    ViewSeek(start);
    LONG length = ViewReadLine();
    if (length < 0) return;
    RowsBeginBatch();
    RowsScrollUp(1);
    v.head = (v.head + 1) % v.rows;
    v.rowStarts[RingSlot(v.rows - 1)] = start;
    WriteLine(v.rows, length);
    v.top = v.rowStarts[v.head];
    v.bottom = ViewPositionInline();
    RowsEndBatch();
}

void ViewLineUp() {
    VIEWFILE& v = viewFile;
    if (!v.open || !ViewHasRows()) return;
    if (v.top <= v.dataStart) return;
    ViewLineUpStep();
    LONGLONG newTop = ViewPositionInline();
    if (v.kind == DOC_WORDPERFECT && v.wrap && !v.hex) {
        ViewRedrawFromPosition();
        return;
    }
    LONG length = ViewReadLine();
    if (length < 0) return;
    RowsBeginBatch();
    RowsScrollDown(1);
    v.head = (v.head + v.rows - 1) % v.rows;
    v.bottom = v.rowStarts[v.head];
    v.rowStarts[v.head] = newTop;
    v.top = newTop;
    WriteLine(1, length);
    RowsEndBatch();
}

void ViewPageDown() {
    VIEWFILE& v = viewFile;
    if (!v.open || !ViewHasRows()) return;
    ViewForgetStepUp();
    if (v.bottom >= v.dataEnd) return;
    const LONG page = PageLines();
    ViewSeek(v.bottom);
    LONG k = 0;
    while (k < page && ViewReadLine() >= 0) k++;
    if (k == 0) return;
    RowsBeginBatch();
    RowsScrollUp(k);
    v.head = (v.head + k) % v.rows;
    ViewSeek(v.bottom);
    for (LONG i = 0; i < k; i++) {
        LONG row = v.rows - k + i;
        v.rowStarts[RingSlot(row)] = ViewPositionInline();
        WriteLine(row + 1, ViewReadLine());
    }
    v.top = v.rowStarts[v.head];
    v.bottom = ViewPositionInline();
    RowsEndBatch();
}

void ViewPageUp() {
    VIEWFILE& v = viewFile;
    if (!v.open || !ViewHasRows()) return;
    const LONG page = PageLines();
    LONG moves = 0;
    while (moves < page && v.top > v.dataStart) {
        ViewLineUpStep();
        v.top = ViewPositionInline();
        moves++;
    }
    if (moves == 0) return;
    if (v.top < v.dataStart || moves < page - 1) {
        ViewSeek(v.dataStart);
        ViewRedrawFromPosition();
        return;
    }
    RowsBeginBatch();
    RowsScrollDown(moves);
    v.head = (v.head + v.rows - moves) % v.rows;
    v.bottom = v.rowStarts[v.head];
    ViewSeek(v.top);
    for (LONG i = 0; i < moves; i++) {
        v.rowStarts[RingSlot(i)] = ViewPositionInline();
        WriteLine(i + 1, ViewReadLine());
    }
    RowsEndBatch();
}

void ViewHome() {
    VIEWFILE& v = viewFile;
    if (!v.open || !ViewHasRows()) return;
    ViewForgetStepUp();
    if (v.top == v.dataStart) return;
    ViewSeek(v.dataStart);
    ViewRedrawFromPosition();
}

void ViewEnd() {
    VIEWFILE& v = viewFile;
    if (!v.open || !ViewHasRows()) return;
    ViewForgetStepUp();
    if (v.bottom == v.dataEnd) return;
    v.top = v.dataEnd;
    for (LONG i = 0; i < v.rows && v.top > v.dataStart; i++) {
        ViewLineUpStep();
        v.top = ViewPositionInline();
    }
    ViewSeek(v.top);
    ViewRedrawFromPosition();
}

void ViewGoTo(LONGLONG offset) {
    VIEWFILE& v = viewFile;
    if (!v.open || !ViewHasRows()) return;
    ViewForgetStepUp();
    if (offset >= v.dataEnd) {
        ViewEnd();
        return;
    }
    if (offset <= v.dataStart) {
        ViewHome();
        return;
    }
    ViewSeek(offset);
    ViewRedrawFromPosition();
}

void ViewToggleWrap() {
    VIEWFILE& v = viewFile;
    v.wrap = !v.wrap;
    v.width = v.wrap ? (v.columns < 1 ? 1 : v.columns) : VIEW_WIDTH_NO_WRAP;
    ViewForgetStepUp();  // the display lines of the old width are gone
    if (!v.open || !ViewHasRows()) return;
    ViewSeek(v.top);
    ViewRedrawFromPosition();
}

void ViewToggleHex() {
    VIEWFILE& v = viewFile;
    if (v.hex) {
        v.hex = 0;
        ViewForgetStepUp();
        if (v.open && v.top > v.dataStart && v.top < v.dataEnd) {
            // The top lands on the start of the text line that holds the
            // byte at the old top: the line above the byte after it. A top
            // that starts a line stays where it is, so Hex on and off
            // again comes back to the same rows.
            v.top++;
            ViewLineUpStep();
            v.top = ViewPositionInline();
        }
    } else {
        v.hex = 1;
    }
    if (!v.open || !ViewHasRows()) return;
    ViewSeek(v.top);
    ViewRedrawFromPosition();
}
