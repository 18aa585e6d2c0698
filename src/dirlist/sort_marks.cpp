// Sorting, type filters, marks and the Compare command.
#include "dirlist/sort_marks.h"

#include <cstring>

#include "dos/dos.h"
#include "pathutil/pathutil.h"
#include "pattern/pattern.h"

namespace {

inline bool IsDotDot(PCSZ name) {
    return name[0] == '.' && name[1] == '.' && name[2] == 0;
}

// The text after the last dot; "" for a name without a dot or whose only
// dot is its first character (".profile").
PCSZ ExtensionOf(PCSZ name) {
    PCSZ dot = std::strrchr(name, '.');
    if (!dot || dot == name) return "";
    return dot + 1;
}

inline LONG SignOf(LONGLONG value) {
    return value > 0 ? 1 : (value < 0 ? -1 : 0);
}

// Ascending by name: a before b (positive) when a's name collates first.
inline LONG CompareNamesAscending(const FILEENTRY* a, const FILEENTRY* b) {
    return SignOf(CollateCompare(b->name, a->name));
}

// Marks the files of `own` that `other` lacks or holds older; both lists
// sorted by name, so their directories come first.
void MarkAgainst(DIRVIEW* own, const DIRVIEW* other) {
    LONG i = 0;
    LONG j = 0;
    while (i < own->count && EntryIsDirectory(own->indexArray[i])) ++i;
    while (j < other->count && EntryIsDirectory(other->indexArray[j])) ++j;
    while (i < own->count && j < other->count) {
        FILEENTRY* mine = own->indexArray[i];
        const FILEENTRY* theirs = other->indexArray[j];
        const int order = CollateCompare(mine->name, theirs->name);
        if (order == 0) {
            if (CompareDates(mine, theirs) > 0 && !mine->marked) SetMark(own, mine, 1);
            ++i;
            ++j;
        } else if (order < 0) {
            if (!mine->marked) SetMark(own, mine, 1);
            ++i;
        } else {
            ++j;
        }
    }
    for (; i < own->count; ++i) {
        FILEENTRY* mine = own->indexArray[i];
        if (!EntryIsDirectory(mine) && !mine->marked) SetMark(own, mine, 1);
    }
}

}  // namespace

ULONG IsProgramName(PCSZ name) {
    char copy[264];
    const size_t length = strnlen(name, sizeof copy - 1);
    std::memcpy(copy, name, length);
    copy[length] = 0;
    for (PCSZ program : PROGRAM_PATTERNS) {
        char pattern[8];
        std::strcpy(pattern, program);
        if (NameMatchesPattern(copy, pattern)) return 1;
    }
    return 0;
}

ULONG PassesTypeFilter(PCSZ name, DIRVIEW* view) {
    if (IsDotDot(name)) return 1;
    if (view->filterMode == FILTER_ALL) return 1;
    if (view->filterMode == FILTER_PATTERN) {
        const COUNTRYCODE country{0, 0};
        view->filterText[FILTER_TEXT_BYTES - 1] = 0;
        DosMapCase(static_cast<ULONG>(std::strlen(view->filterText)), &country, view->filterText);
        StripQuotes(view->filterText);
        return NameMatchesPattern(name, view->filterText);
    }
    return IsProgramName(name);
}

LONG CompareDates(const FILEENTRY* a, const FILEENTRY* b) {
    // The packed forms order as the calendar does: year, month, day and
    // hours, minutes, two-second units from the high bits down.
    if (a->date != b->date) return a->date > b->date ? 1 : -1;
    if (a->time != b->time) return a->time > b->time ? 1 : -1;
    return SignOf(CollateCompare(a->name, b->name));
}

LONG CompareEntries(const FILEENTRY* a, const FILEENTRY* b, LONG order) {
    if (IsDotDot(a->name)) return 1;
    if (IsDotDot(b->name)) return -1;
    const bool aIsDir = EntryIsDirectory(a);
    const bool bIsDir = EntryIsDirectory(b);
    if (aIsDir != bIsDir) return aIsDir ? 1 : -1;
    switch (order) {
        case SORT_BY_EXTENSION: {
            const LONG byExtension = SignOf(CollateCompare(ExtensionOf(b->name), ExtensionOf(a->name)));
            return byExtension != 0 ? byExtension : CompareNamesAscending(a, b);
        }
        case SORT_BY_DATE: return CompareDates(a, b);
        case SORT_BY_SIZE: {
            const LONGLONG keyA = aIsDir ? -1 : static_cast<LONGLONG>(EntryByteSize(a));
            const LONGLONG keyB = bIsDir ? -1 : static_cast<LONGLONG>(EntryByteSize(b));
            if (keyA == keyB) return CompareNamesAscending(a, b);
            return keyA > keyB ? 1 : -1;
        }
        default: return CompareNamesAscending(a, b);
    }
}

void SortRange(LONG first, LONG last, DIRVIEW* view, LONG order) {
    if (first >= last) return;
    FILEENTRY** slots = view->indexArray;
    for (LONG gap = (last - first + 1) / 2; gap > 0; gap /= 2) {
        for (LONG i = first + gap; i <= last; ++i) {
            for (LONG j = i - gap; j >= first && CompareEntries(slots[j], slots[j + gap], order) < 0;
                 j -= gap) {
                FILEENTRY* swap = slots[j];
                slots[j] = slots[j + gap];
                slots[j + gap] = swap;
            }
        }
    }
}

void ApplySortOrder(DIRVIEW* view, LONG order) {
    view->sortOrder = order;
    SortRange(0, view->count - 1, view, order);
}

void SetSortOrder(DIRVIEW* view, LONG order) {
    if (view->mode != VIEW_FILES || view->sortOrder == order) return;
    ApplySortOrder(view, order);
}

LONG FindEntryByName(const DIRVIEW* view, LONG start, PCSZ name) {
    if (start < 0) start = 0;
    for (LONG i = start; i < view->count && view->indexArray[i]; ++i) {
        if (CollateCompare(view->indexArray[i]->name, name) == 0) return i;
    }
    return -1;
}

LONG RestoreCursor(DIRVIEW* view) {
    LONG found = -1;
    if (view->cursorName[0]) found = FindEntryByName(view, 0, view->cursorName);
    view->cursor = found < 0 ? 0 : found;
    return view->cursor;
}

void SetMark(DIRVIEW* view, FILEENTRY* entry, ULONG mark) {
    entry->marked = mark ? 1 : 0;
    const LONG step = mark ? 1 : -1;
    if (EntryIsDirectory(entry)) {
        view->markedDirs += step;
    } else {
        view->markedFiles += step;
        if (mark) {
            view->markedBytes += EntryByteSize(entry);
        } else {
            view->markedBytes -= EntryByteSize(entry);
        }
    }
}

void UnmarkAll(DIRVIEW* view) {
    for (LONG i = 0; i < view->count; ++i) view->indexArray[i]->marked = 0;
    view->markedFiles = 0;
    view->markedDirs = 0;
    view->markedBytes = 0;
    RedisplayView(view);
}

void MarkAllFiles(DIRVIEW* view) {
    view->markedFiles = 0;
    view->markedDirs = 0;
    view->markedBytes = 0;
    for (LONG i = 0; i < view->count; ++i) {
        FILEENTRY* entry = view->indexArray[i];
        // A directory keeps no mark: the counters then describe the list.
        if (EntryIsDirectory(entry)) {
            entry->marked = 0;
            continue;
        }
        entry->marked = 1;
        view->markedFiles += 1;
        view->markedBytes += EntryByteSize(entry);
    }
    RedisplayView(view);
}

void CompareDirectories() {
    DIRVIEW* left = leftView;
    DIRVIEW* right = rightView;
    if (!left || !right || left->mode != VIEW_FILES || right->mode != VIEW_FILES) return;
    const LONG leftOrder = left->sortOrder;
    const LONG rightOrder = right->sortOrder;
    UnmarkAll(left);
    UnmarkAll(right);
    ApplySortOrder(left, SORT_BY_NAME);
    ApplySortOrder(right, SORT_BY_NAME);
    MarkAgainst(left, right);
    MarkAgainst(right, left);
    ApplySortOrder(left, leftOrder);
    ApplySortOrder(right, rightOrder);
    RedisplayView(left);
    RedisplayView(right);
}
