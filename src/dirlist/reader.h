#pragma once
// The directory reader and its refresh operations: the drive figures, the
// listing of a directory into a DIRVIEW, and the re-reads that the
// commands ask for after they changed something on disk.
#include "os2def.h"
#include "records/records.h"

// ---------------------------------------------------------------------------
constexpr ULONG LIST_ATTRIBUTE_MASK = 0x37;  // read-only, hidden, system, directory, archived

// The windows above the listing hand it, at start-up, what it cannot do
// itself: redisplaying a pane from its DIRVIEW, and winding up the display
// of a running file operation before a refresh. Until then (and for a null
// function) a refresh only reads.
void ListingSetRedisplay(void (*fillPane)(PANE* pane));
void ListingSetWindUp(void (*windUp)());

// Full read: drive figures, then the listing (file list) or the tree.
void ReadDirView(DIRVIEW* view);
// True when `view` would list exactly what `from` lists now: both file
// lists of the same path, with the same filter and sort order.
bool ListsLike(const DIRVIEW* view, const DIRVIEW* from);
// What ReadDirView of a view that ListsLike(view, from) gives, made from
// `from` just read instead of from the disk a second time: the drive
// figures and the listing in the same order, in the view's own arrays.
void CopyDirView(DIRVIEW* view, const DIRVIEW* from);
// Refresh read (Refresh command, navigation): lists again and redisplays;
// in tree mode rescans the tree and refreshes the other pane fully.
void RereadDirView(DIRVIEW* view);
// Lists the directory `path` into the view with the attribute mask; the
// answer of the first find. A directory that cannot be listed
// (ERROR_ACCESS_DENIED) lists ".." alone, so that the pane has a way out.
APIRET ListDirectory(const char* path, ULONG attributeMask, DIRVIEW* view);
// Fills file system, drive figures and volume label from the path's drive.
void QueryDriveInfo(DIRVIEW* view);
// The file-system driver's name ("FAT", "HPFS") of a drive ("C:") into a
// buffer of cb bytes; the answer of the query (ERROR_INVALID_DRIVE for a
// drive that does not exist).
APIRET QueryFileSystemName(const char* device, char* name, size_t cb);
// Winds up a running operation's display, ReadDirView, redisplays the pane.
void RefreshView(DIRVIEW* view);
// RefreshView for the left and then the right DIRVIEW, one wind-up.
void RefreshBothViews();
// Redisplays the view's pane from what was read (no disk access).
void RedisplayView(DIRVIEW* view);
void RedisplayBothViews();

// Appends a name at the heap cursor (status byte 1, length byte, name, NUL)
// and answers its address, or null when the heap has no room for it.
char* HeapAppendName(DIRVIEW* view, const char* name);
