// Sorting, type filters, marks and the Compare command.
#include "dirlist/reader.h"
#include "dirlist/sort_marks.h"

#include <cstring>
#include <vector>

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

namespace {

// What the comparison of two entries needs, worked out once per entry for
// a sort, small enough that the sort moves it whole: the first eight
// collating weights of the name (so that two names compare as
// CollateCompare compares them, mostly without reading the names), the
// order's own key, and where the rest is kept.
struct SORTKEY {
    ULONGLONG head;   // the first eight weights of the name, the first in the high byte, 0 after the end
    ULONGLONG next;   // the eight weights after them, the same way
    ULONGLONG major;  // extension: its first eight weights; date: date and time; size: the byte size
    ULONG index;      // into the prepared names and entries
    ULONG kind;       // 0 file, 1 directory, 2 ".."
};
struct SORTNAMES {
    std::vector<char> weights;           // every name as collating weights, each NUL-terminated
    std::vector<const char*> name;       // per key: its name in weights
    std::vector<const char*> extension;  // per key: the text after the last dot, in weights
    std::vector<FILEENTRY*> entry;
};
SORTNAMES sortNames;

// The first eight weights of a weight string, 0 after its end.
ULONGLONG HeadOf(const char* weights) {
    ULONGLONG head = 0;
    bool ended = false;
    for (int b = 0; b < 8; ++b) {
        const UCHAR w = ended ? 0 : static_cast<UCHAR>(weights[b]);
        ended = ended || w == 0;
        head = (head << 8) | w;
    }
    return head;
}

// strcmp of two weight strings whose heads are given.
inline int CompareWeights(ULONGLONG headA, const char* a, ULONGLONG headB, const char* b) {
    if (headA != headB) return headA > headB ? 1 : -1;
    // Equal heads: the strings agree up to their eighth weight or their end.
    if ((headA & 0xFF) == 0) return 0;
    return std::strcmp(a + 8, b + 8);
}

inline int CompareNames(const SORTKEY& a, const SORTKEY& b) {
    if (a.head != b.head) return a.head > b.head ? 1 : -1;
    if ((a.head & 0xFF) == 0) return 0;
    return CompareWeights(a.next, sortNames.name[a.index] + 8, b.next, sortNames.name[b.index] + 8);
}

// CompareEntries on the prepared keys, answer for answer.
inline LONG CompareKeys(const SORTKEY& a, const SORTKEY& b, LONG order) {
    if (a.kind == 2) return 1;
    if (b.kind == 2) return -1;
    if (a.kind != b.kind) return a.kind ? 1 : -1;
    switch (order) {
        case SORT_BY_EXTENSION: {
            const int byExtension =
                CompareWeights(b.major, sortNames.extension[b.index], a.major, sortNames.extension[a.index]);
            return byExtension != 0 ? SignOf(byExtension) : SignOf(CompareNames(b, a));
        }
        case SORT_BY_DATE:
            if (a.major != b.major) return a.major > b.major ? 1 : -1;
            return SignOf(CompareNames(a, b));
        case SORT_BY_SIZE:
            if (a.major == b.major) return SignOf(CompareNames(b, a));
            return static_cast<LONGLONG>(a.major) > static_cast<LONGLONG>(b.major) ? 1 : -1;
        default: return SignOf(CompareNames(b, a));
    }
}

// The weights stand in for the names only when no character but the end
// weighs nothing.
bool WeightsAreStrings() {
    for (int c = 1; c < 256; ++c)
        if (collatingTable[c] == 0) return false;
    return true;
}

// A Shell sort over slots first to last, gaps halved from half the range;
// entries that compare equal are not swapped.
template <typename T, typename Compare>
void ShellSort(T* slots, LONG first, LONG last, Compare compare) {
    // (T is an entry pointer or a prepared key; keys move whole.)
    for (LONG gap = (last - first + 1) / 2; gap > 0; gap /= 2) {
        for (LONG i = first + gap; i <= last; ++i) {
            // Swapping the slot down step by step: the moving slot is held
            // and the others shift up behind it (the same comparisons).
            T moving = slots[i];
            LONG j = i - gap;
            for (; j >= first && compare(slots[j], moving) < 0; j -= gap) slots[j + gap] = slots[j];
            slots[j + gap] = moving;
        }
    }
}

// Whether slots first to last are in order already: no slot is to come
// after its neighbour. The comparison orders as a ranking with ties
// (a total preorder), so then no slot is to come after any later one, and
// the Shell sort, which moves a slot only past one that is to come after
// it, would leave every slot where it is. A list read sorted (an HPFS
// drive's names) is so recognised in one pass.
bool InOrder(FILEENTRY* const* slots, LONG first, LONG last, LONG order) {
    for (LONG i = first; i < last; ++i)
        if (CompareEntries(slots[i], slots[i + 1], order) < 0) return false;
    return true;
}

}  // namespace

void SortRange(LONG first, LONG last, DIRVIEW* view, LONG order) {
    if (first >= last) return;
    FILEENTRY** slots = view->indexArray;
    if (InOrder(slots, first, last, order)) return;
    if (!WeightsAreStrings()) {
        ShellSort(slots, first, last,
                  [order](const FILEENTRY* a, const FILEENTRY* b) { return CompareEntries(a, b, order); });
        return;
    }
    // The same Shell sort, making the same comparisons with the same
    // answers, on keys prepared once instead of names weighed at every
    // comparison. (Lists are sorted on the main thread only: the buffers
    // are kept from one sort to the next.)
    static std::vector<SORTKEY> keys;
    const size_t n = static_cast<size_t>(last - first + 1);
    size_t bytes = 0;
    for (size_t i = 0; i < n; ++i) bytes += std::strlen(slots[first + static_cast<LONG>(i)]->name) + 1;
    keys.resize(n);
    sortNames.weights.resize(bytes + 8);  // heads may look up to 8 bytes past the last name's end
    sortNames.name.resize(n);
    sortNames.extension.resize(n);
    sortNames.entry.resize(n);
    char* out = sortNames.weights.data();
    for (size_t i = 0; i < n; ++i) {
        FILEENTRY* e = slots[first + static_cast<LONG>(i)];
        const char* weights = out;
        for (PCSZ c = e->name; *c; ++c) *out++ = static_cast<char>(collatingTable[static_cast<UCHAR>(*c)]);
        *out++ = 0;
        PCSZ extension = ExtensionOf(e->name);
        const char* extensionWeights = *extension ? weights + (extension - e->name) : out - 1;
        sortNames.name[i] = weights;
        sortNames.extension[i] = extensionWeights;
        sortNames.entry[i] = e;
        const bool dir = EntryIsDirectory(e);
        SORTKEY& k = keys[i];
        k.index = static_cast<ULONG>(i);
        k.kind = IsDotDot(e->name) ? 2 : dir ? 1 : 0;
        k.head = HeadOf(weights);
        k.next = (k.head & 0xFF) ? HeadOf(weights + 8) : 0;
        switch (order) {
            case SORT_BY_EXTENSION: k.major = HeadOf(extensionWeights); break;
            case SORT_BY_DATE: k.major = (static_cast<ULONG>(e->date) << 16) | e->time; break;
            case SORT_BY_SIZE:
                k.major = static_cast<ULONGLONG>(dir ? -1 : static_cast<LONGLONG>(EntryByteSize(e)));
                break;
            default: k.major = 0; break;
        }
    }
    // One sort per order, so that each is compiled with its own comparison.
    const LONG top = static_cast<LONG>(n) - 1;
    switch (order) {
        case SORT_BY_EXTENSION:
            ShellSort(keys.data(), 0, top, [](const SORTKEY& a, const SORTKEY& b) {
                return CompareKeys(a, b, SORT_BY_EXTENSION);
            });
            break;
        case SORT_BY_DATE:
            ShellSort(keys.data(), 0, top,
                      [](const SORTKEY& a, const SORTKEY& b) { return CompareKeys(a, b, SORT_BY_DATE); });
            break;
        case SORT_BY_SIZE:
            ShellSort(keys.data(), 0, top,
                      [](const SORTKEY& a, const SORTKEY& b) { return CompareKeys(a, b, SORT_BY_SIZE); });
            break;
        default:
            ShellSort(keys.data(), 0, top,
                      [order](const SORTKEY& a, const SORTKEY& b) { return CompareKeys(a, b, order); });
            break;
    }
    for (size_t i = 0; i < n; ++i) slots[first + static_cast<LONG>(i)] = sortNames.entry[keys[i].index];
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

void CursorNameToNeighbour(ULONG keep, DIRVIEW* view) {
    if (keep || view->count <= 1 || view->cursor < 0 || view->cursor >= view->count) return;
    const LONG neighbour = view->cursor < view->count - 1 ? view->cursor + 1 : view->cursor - 1;
    CopyText(view->cursorName, view->indexArray[neighbour]->name, sizeof view->cursorName);
}
