#pragma once
// Helpers the copy, move and delete engines share.
#include "dos/dos.h"
#include "os2def.h"

// Joins name onto path (a PATH_BUFFER_BYTES buffer) with one backslash.
// ITEM_DONE when it fitted; otherwise the path stays as it was, "File name
// is too long." is shown and the box's answer (ITEM_STOP for Cancel) is
// returned, so that the item is skipped rather than acted on under a cut name.
ULONG JoinOrRefuse(PSZ path, PCSZ name);
// A walk over the entries of a directory that fit a pattern (directories
// too when subdirectories are included). The directory is held while it is
// walked: the names it lists are reached through it, exactly as listed.
struct ENTRYWALK {
    PCSZ directory;
    HDIRHOLD hold;
    HDIR hdir;
    FILEFINDBUF3 found;
};
// Starts the walk: true with its first entry in walk->found. False when
// nothing fits (*result ITEM_DONE, nothing to end), or when the directory
// cannot be entered or listed, or its search path does not fit: the
// failure is shown, the window naming the directory, and *result is the
// box's answer.
bool OpenEntryWalk(PCSZ directory, PCSZ pattern, ENTRYWALK* walk, ULONG* result);
// The next entry into walk->found: false at the end, or when listing
// failed (*result the box's answer, shown as for OpenEntryWalk).
bool NextEntryOfWalk(ENTRYWALK* walk, ULONG* result);
// Ends a walk that OpenEntryWalk started.
void CloseEntryWalk(ENTRYWALK* walk);
// A failure of a directory itself: the window names it, then the failure
// is shown. The box's answer (ITEM_STOP for Cancel, or a Cancel in the window).
ULONG ShowDirectoryFailure(PCSZ directory, APIRET rc);
// Shows a failing return code: ITEM_STOP when the box answered Cancel, else
// the box's answer. ITEM_DONE for code 0.
ULONG ShowItemFailure(APIRET rc);
// 1 when the path exists, with its attributes (FILE_LINK for a symbolic
// link); 0 when it cannot be found.
ULONG QueryEntry(PCSZ path, ULONG* attributes);
// 1 when the path is a symbolic link.
ULONG PathIsLink(PCSZ path);
// 1 when the name is the whole-directory pattern "*.*" or "*".
ULONG PatternTakesAll(PCSZ pattern);
// The directory part of a target text for an edited name: its directory,
// ended with a backslash unless it is empty or already ends in one or a
// colon. 0 when it does not fit.
ULONG EditTargetDirectory(PSZ destination, PCSZ targetText);
// Appends the name that DosEditName makes from name and edit pattern to the
// directory in target (a PATH_BUFFER_BYTES buffer). ITEM_DONE, or (shown
// as "File name is too long.") the box's answer.
ULONG AppendEditedName(PSZ target, PCSZ name, PCSZ editPattern);
// 1 for the entries "." and ".." (also as the last part of a path), which
// no operation acts on. Other names that begin with a dot are ordinary
// (hidden) files on this system and are copied, moved and deleted.
ULONG IsDotEntry(PCSZ nameOrPath);
// 1 when the path names an existing directory, a drive's root included.
ULONG PathIsDirectory(PCSZ path);
// 1 when the two paths name the same place, whatever their spelling; 0
// when not; -1 when a path is too long to be compared whole.
LONG SamePlace(PCSZ pathA, PCSZ pathB);
// 1 when the first path is the second or lies below it (0 for a path too
// long to be compared whole).
ULONG PathInside(PCSZ inner, PCSZ outer);

struct DIRVIEW;
struct FILEENTRY;
// The first marked entry of the view in display order, or null.
FILEENTRY* SingleMarkedEntry(const DIRVIEW* view);
// 1 while the source text is the one marked directory that a "Selected"
// dialog named (set by SelectionText, cleared when a dialog with a typed
// source opens): the copy and the move take that directory as itself, as
// under the cursor, where a typed directory gives its contents.
extern ULONG selectionNamesDirectory;
