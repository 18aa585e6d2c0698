// The row surface the model draws on: the calls go to the surface the
// viewer window installed; without one they do nothing.
#include "viewer/viewer.h"

static const ROWSURFACE* currentSurface = nullptr;

void RowsSetSurface(const ROWSURFACE* surface) {
    currentSurface = surface;
}

const ROWSURFACE* RowsQuerySurface() {
    return currentSurface;
}

LONG RowsQueryRows() {
    return currentSurface && currentSurface->queryRows ? currentSurface->queryRows() : 0;
}

LONG RowsQueryColumns() {
    return currentSurface && currentSurface->queryColumns ? currentSurface->queryColumns() : 0;
}

void RowsClear() {
    if (currentSurface && currentSurface->clear) currentSurface->clear();
}

void RowsScrollUp(LONG k) {
    if (currentSurface && currentSurface->scrollUp && k > 0) currentSurface->scrollUp(k);
}

void RowsScrollDown(LONG k) {
    if (currentSurface && currentSurface->scrollDown && k > 0) currentSurface->scrollDown(k);
}

void RowsWrite(LONG row, PCSZ text, LONG length) {
    if (currentSurface && currentSurface->write && row >= 1) currentSurface->write(row, text, length);
}

void RowsBeginBatch() {
    if (currentSurface && currentSurface->beginBatch) currentSurface->beginBatch();
}

void RowsEndBatch() {
    if (currentSurface && currentSurface->endBatch) currentSurface->endBatch();
}

void RowsSelect(LONG column, LONG length) {
    if (currentSurface && currentSurface->select) currentSurface->select(column, length);
}
