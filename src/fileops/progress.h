#pragma once
// Question boxes, progress windows and the small display helpers that the
// file operations, the tree scans and the viewer share.
//
// The three progress windows are modeless and polled for their Cancel
// button between items: a window that is gone and a cancelled operation are
// the same state, so every Update answers 0 once the user has cancelled.
#include "msgbox/msgbox.h"
#include "os2def.h"

// Answer codes shared by the dialogs and the questions.
constexpr ULONG ANSWER_OK = 1;
constexpr ULONG ANSWER_CANCEL = 2;
constexpr ULONG ANSWER_YES = 6;
constexpr ULONG ANSWER_NO = 7;
constexpr ULONG ANSWER_YES_TO_ALL = 9003;
constexpr ULONG ANSWER_NOT_ASKED = 9005;  // yes, because the question is switched off

// Kinds of the operation window (its title line).
constexpr LONG PROGRESS_MOVING = 1;
constexpr LONG PROGRESS_COPYING = 2;
constexpr LONG PROGRESS_DELETING = 3;  // no "To" line

// Question kinds of ConfirmAction and the switch that silences each.
constexpr LONG CONFIRM_DELETE = 3;              // "Are you sure you want to delete %s?" (Delete)
constexpr LONG CONFIRM_OVERWRITE = 4;           // "A file named %s already exists. ..." (Replace)
constexpr LONG CONFIRM_REMOVE_DIR = 5;          // "... remove the directory %s?" (Subtree Delete)
constexpr LONG CONFIRM_DELETE_READONLY = 6;     // always asked
constexpr LONG CONFIRM_OVERWRITE_READONLY = 7;  // always asked

// Operations of ConfirmDrop.
constexpr LONG DROP_MOVE = 1;  // anything else is a copy

// The window slots (hwndProgressWindow, hwndScanWindow, hwndSearchWindow)
// are the message boxes' records: they find their owner by them.

// Operation window (dialog 7400), owned by the main window.
void ProgressOpen(LONG kind);
// Shows the two texts (shortened to their lines) and polls for Cancel.
// 1 after showing them, 0 when the window is gone.
ULONG ProgressUpdate(PCSZ fromText, PCSZ toText);
// While a file is copied: its share copied so far (per cent) after its name
// on the from line, or, below 0, nothing shown; polls as ProgressUpdate
// does. 1, or 0 when the window is gone.
ULONG ProgressFilePercent(LONG percent);
// Closes the window (if open) and enables the file commands (203-208) again.
void ProgressClose();

// Scanning window (dialog 9040), owned by the main window.
void ScanOpen();
ULONG ScanUpdate(PCSZ text);  // 1 after showing it, 0 when the window is gone
void ScanClose();

// Searching window (dialog 1300), owned by the viewer window given.
void SearchOpen(HWND hwndViewer);
ULONG SearchUpdate(LONG percent);  // 1 after showing it, 0 when the window is gone
void SearchClose();

// Modal "Warning" questions. ConfirmAction answers ANSWER_YES,
// ANSWER_YES_TO_ALL, ANSWER_NO, ANSWER_CANCEL, or ANSWER_NOT_ASKED when the
// kind's switch is off.
ULONG ConfirmAction(PCSZ path, LONG kind);
// ANSWER_YES or ANSWER_NO; ANSWER_YES at once when the Mouse Operation
// confirmation is off.
ULONG ConfirmDrop(PCSZ targetDir, LONG operation);
// ANSWER_YES or ANSWER_NO; ANSWER_YES at once when the Exit confirmation is off.
ULONG ConfirmExit();

// Single selection for the tree; multiple (and extended when configured)
// selection for a file list.
void SetListSelectionStyle(HWND hwndList, BOOL singleSelection);
