#pragma once
// Shortening a path to the width of a window: the drive prefix, "\..." and
// as much of the path's end as fits. Used by the pane lines, the operation
// and progress windows and the launch dialogs.
#include "os2def.h"

// A shortened path is at most this many bytes longer than the path: a path
// only just too wide loses fewer characters than "\..." adds.
constexpr ULONG FIT_PATH_GROWTH = 5;
// Bytes of the shared buffer of FitPathToItem: a path of at most 263
// characters, shortened, with its end.
constexpr ULONG FIT_PATH_BYTES = 264 + FIT_PATH_GROWTH;

// Writes the path, shortened to the window's width when it is wider than
// the width minus 25 pixels (measured in the window's font), into dest:
// its first two characters, "\..." and its tail. dest holds the path's
// length plus FIT_PATH_GROWTH plus 1 bytes; it may be the path's own
// buffer.
void FitPath(HWND hwnd, PCSZ path, PSZ dest);
// The path shortened to the width of item idItem of the dialog, measured in
// the dialog's font, in one shared buffer that the next call overwrites.
// With no dialog (0) the buffer is answered as it stands. A path longer
// than the buffer keeps its first two characters and its end.
PSZ FitPathToItem(HWND hwndDlg, PCSZ path, ULONG idItem);
