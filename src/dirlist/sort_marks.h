#pragma once
// Sorting, type filters and marking of a pane's file list: the filter test,
// the comparison with all its tie-breaks, the Shell sort over the index
// array, the cursor lookup by name, marks with their counters, marking by
// the selection pattern, and the Compare command.
#include "records/records.h"
#include "os2def.h"

// The program files of the program-files filter, tried in this order.
constexpr const char* PROGRAM_PATTERNS[] = {"*.EXE", "*.COM", "*.BAT", "*.CMD", "*.BTM"};

// 1 when the name is shown under the view's filter, else 0. A custom filter
// text is upper-cased and loses its double quotes in place.
ULONG PassesTypeFilter(PCSZ name, DIRVIEW* view);
// 1 when the name fits one of the program patterns.
ULONG IsProgramName(PCSZ name);

// Positive when a goes before b, negative when b goes before a, 0 when
// they are equal under the order: ".." first, then directories, then by
// the sort order with its tie-breaks.
LONG CompareEntries(const FILEENTRY* a, const FILEENTRY* b, LONG order);
// Positive when a is newer (date, then time); equal stamps compare the
// names so that such entries come in descending name order.
LONG CompareDates(const FILEENTRY* a, const FILEENTRY* b);
// Shell sort of index slots first to last (inclusive). Only the pointers
// move; entries that compare equal are never swapped with each other.
void SortRange(LONG first, LONG last, DIRVIEW* view, LONG order);
// Stores the order and sorts the whole list.
void ApplySortOrder(DIRVIEW* view, LONG order);
// Re-sorts a file list whose order changes; nothing otherwise. The cursor
// slot is kept; the caller redisplays.
void SetSortOrder(DIRVIEW* view, LONG order);

// Index of the first slot from `start` whose name equals the name under the
// collating table, or -1.
LONG FindEntryByName(const DIRVIEW* view, LONG start, PCSZ name);
// Puts the cursor on the slot of the cursor name, or on 0 when the name is
// empty or not listed. Answers the new cursor.
LONG RestoreCursor(DIRVIEW* view);

// Before a deletion re-reads the list: with keep 0 the cursor name becomes
// the entry after the cursor (or before it, on the last slot); with keep 1,
// or when the list holds only that entry, it stays.
void CursorNameToNeighbour(ULONG keep, DIRVIEW* view);

// Marks (1) or unmarks (0) one entry and keeps the counters. It does not
// look at the previous state: callers change only entries whose state
// really changes.
void SetMark(DIRVIEW* view, FILEENTRY* entry, ULONG mark);
// Clears every mark and the counters, then redisplays the pane.
void UnmarkAll(DIRVIEW* view);
// Marks every listed file (directories are unmarked), recounts, then
// redisplays the pane.
void MarkAllFiles(DIRVIEW* view);
// Mark (Select) or unmark (Deselect) the files of the view whose names fit
// the selection pattern, keep the counters, and repaint the pane.
// Directories are never touched, and entries already in the wanted state
// are left alone.
void SelectByPattern(DIRVIEW* view);
void DeselectByPattern(DIRVIEW* view);
// The Compare command: marks in each pane the files that the other pane
// lacks or holds in an older version. Both panes must show file lists.
void CompareDirectories();
