#pragma once
// Navigation between directories and the opening of list entries: into the
// directory under the cursor, up to the parent, to a path found by Find
// Files, after Make Directory.
//
// The process's current drive and directory follow the active pane's path;
// navigation changes directory relative to it and reads the full path back
// from the system, so the pane shows the spelling the file system keeps.
#include "records/records.h"
#include "os2def.h"

// The pane windows hand over at start-up how a cursor is shown: on the
// DIRVIEW's own list and on the other pane's list. Until then navigation
// moves only the records' cursors.
void NavigationSetCursorDisplay(void (*own)(DIRVIEW* view, LONG index),
                                void (*other)(DIRVIEW* view, LONG index));

// Enter or double-click on a file list: enters a directory, goes up for
// "..", starts a program file (.EXE .COM .BAT .CMD .BTM) with the pane's
// directory as working directory; nothing for any other file.
void OpenCurrentEntry(DIRVIEW* view);
// Changes into the directory under the cursor; silent when it cannot.
void EnterDirectory(DIRVIEW* view);
// Changes into the parent and puts the cursor on the directory just left.
void GoToParent(DIRVIEW* view);
// Changes into a directory, or into the directory of a file with the cursor
// on the file. 0, or the platform's code when the place cannot be reached.
APIRET GoToPath(DIRVIEW* view, PCSZ path);
// After the Make Directory dialog: makes every missing level of the typed
// name (the operation request's source text; its double quotes are removed
// in place), refreshes, and puts the cursor on a new bare name. A failure
// is shown with ShowFsError.
void MakeDirectoryCommand(DIRVIEW* view, PSZ typedName);
