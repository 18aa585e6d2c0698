// A row surface held in memory: what tests and benchmarks read back.
#include <string>
#include <vector>

#include "viewer/viewer.h"

static std::vector<std::string> memoryRows;
static LONG memoryColumns = 0;
static MEMORYROWSSTATE memoryState = {-1, 0, 0, 0, 0};

static LONG MemoryQueryRows() {
    return static_cast<LONG>(memoryRows.size());
}

static LONG MemoryQueryColumns() {
    return memoryColumns;
}

static void MemoryClear() {
    for (std::string& row : memoryRows) row.clear();
    memoryState.selectColumn = -1;
    memoryState.selectLength = 0;
}

static void MemoryScrollUp(LONG k) {
    LONG n = static_cast<LONG>(memoryRows.size());
    if (k > n) k = n;
    memoryRows.erase(memoryRows.begin(), memoryRows.begin() + k);
    memoryRows.insert(memoryRows.end(), static_cast<size_t>(k), std::string());
}

static void MemoryScrollDown(LONG k) {
    LONG n = static_cast<LONG>(memoryRows.size());
    if (k > n) k = n;
    memoryRows.erase(memoryRows.end() - k, memoryRows.end());
    memoryRows.insert(memoryRows.begin(), static_cast<size_t>(k), std::string());
}

static void MemoryWrite(LONG row, PCSZ text, LONG length) {
    memoryState.writes++;
    if (row < 1 || row > static_cast<LONG>(memoryRows.size())) return;
    if (length > 0 && text[length - 1] == '\n') length--;  // the line feed ends the row
    memoryRows[static_cast<size_t>(row - 1)].assign(text, static_cast<size_t>(length < 0 ? 0 : length));
}

static void MemoryBeginBatch() {
    memoryState.batchDepth++;
}

static void MemoryEndBatch() {
    if (memoryState.batchDepth > 0) memoryState.batchDepth--;
    memoryState.endBatches++;
}

static void MemorySelect(LONG column, LONG length) {
    memoryState.selectColumn = column;
    memoryState.selectLength = length;
}

static const ROWSURFACE memorySurface = {
    MemoryQueryRows, MemoryQueryColumns, MemoryClear,    MemoryScrollUp, MemoryScrollDown,
    MemoryWrite,     MemoryBeginBatch,   MemoryEndBatch, MemorySelect,
};

void MemoryRowsInstall(LONG rows, LONG columns) {
    memoryRows.assign(static_cast<size_t>(rows > 0 ? rows : 0), std::string());
    memoryColumns = columns;
    memoryState = {-1, 0, 0, 0, 0};
    RowsSetSurface(&memorySurface);
}

LONG MemoryRowsText(LONG row, PCHAR buffer, LONG size) {
    if (size <= 0) return 0;
    buffer[0] = 0;
    if (row < 1 || row > static_cast<LONG>(memoryRows.size())) return 0;
    const std::string& text = memoryRows[static_cast<size_t>(row - 1)];
    LONG n = static_cast<LONG>(text.size());
    if (n > size - 1) n = size - 1;
    text.copy(buffer, static_cast<size_t>(n));
    buffer[n] = 0;
    return n;
}

const MEMORYROWSSTATE* MemoryRowsState() {
    return &memoryState;
}
