#pragma once
// Drag and drop: the marked entries of a file list dragged with the drag
// button, and drops of files (from the panes or from other applications)
// on a pane, on a directory row of a file list or on a directory of a tree
// pane. The pane list windows hand their messages here: WM_BEGINDRAG to
// DragStart, DM_DRAGOVER to DragOver, DM_DRAGLEAVE to DragLeave, DM_DROP
// to DropFiles. Everything runs on the main thread.
#include "records/records.h"
#include "drag/drg.h"
#include "os2def.h"

// Drags the marked entries of the pane whose list window this is. 1 when a
// drag was run, 0 when there was nothing to drag (a tree pane, nothing
// marked: the entry under the cursor alone is never dragged).
LONG DragStart(HWND hwndList);
// The answer to DM_DRAGOVER: MRFROM2SHORT(drop indicator, default
// operation). Outlines the directory row under the pointer.
MRESULT DragOver(HWND hwndList, PDRAGINFO pdinfo);
// The pointer left the list window: the outline goes.
void DragLeave(HWND hwndList, PDRAGINFO pdinfo);
// Copies or moves the dropped items into the target directory, after the
// question and under the progress window; reads the target pane again.
void DropFiles(HWND hwndList, PDRAGINFO pdinfo);
// Erases the outline when it is drawn and clears the drop-emphasis flag.
void RemoveDropEmphasis(HWND hwndList, PANE* pane, PDRAGINFO pdinfo);
