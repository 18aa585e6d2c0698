#pragma once
// The file operations: copying and moving files and subtrees, deleting,
// and changing attributes. Everything runs synchronously on the main
// thread under the operation window (fileops/progress.h); the only
// interaction meanwhile is that window's Cancel button and the question
// and error boxes.
//
// Item results of every per-item operation: ITEM_DONE, ITEM_STOP (Cancel
// in a box, or the operation window is gone), ITEM_NO (the user answered
// No), any other value a failure that has been shown (the value the error
// box returned), or where stated a platform code that was not shown.
//
// Nothing is lost: a source is deleted only after its copy completed, a
// replaced target is either the old file or the complete new one, a
// symbolic link is copied, moved or deleted as a link and never walked, and
// a path that would not fit its buffer is refused ("File name is too long.")
// instead of being cut.
#include "records/records.h"
#include "os2def.h"

constexpr ULONG ITEM_DONE = 0;
constexpr ULONG ITEM_STOP = 2;
constexpr ULONG ITEM_NO = 7;

constexpr ULONG OPREQUEST_TEXT_BYTES = 261;

// The operation request: written by the operation dialogs and the drop
// handler, read by the operations below.
struct OPREQUEST {
    char sourceText[OPREQUEST_TEXT_BYTES];  // typed source: a name, a path or a pattern
    char targetText[OPREQUEST_TEXT_BYTES];  // a directory, a new name, a drive or a pattern
    ULONG includeSubdirs;                   // 1: walks also take subdirectories
    ULONG typedSource;                      // 1: work on the source text, not on marks or cursor
};
extern OPREQUEST operationRequest;

// The remembered Yes to All answers of copying and moving. CopyCommand and
// MoveCommand clear them (with readOnlyDeleteAnswer) before they start;
// CopyDroppedItem and MoveDroppedItem before every dropped item.
extern ULONG overwriteAnswer;  // Yes to All to "already exists, overwrite?"
extern ULONG readOnlyAnswer;   // Yes to All to a question about a read-only file
// The remembered answers of deleting. DeleteCommand clears all three;
// DeleteTree on behalf of a move sets the first two.
extern ULONG deleteAnswer;          // Yes to All to "delete %s?"
extern ULONG removeDirAnswer;       // Yes to All to "remove the directory %s?"
extern ULONG readOnlyDeleteAnswer;  // Yes to All to "read only, still delete?"

// Clears overwriteAnswer, readOnlyAnswer and readOnlyDeleteAnswer.
void ClearTransferAnswers();

// ---------------------------------------------------------------------------
// Copy and move
// ---------------------------------------------------------------------------
constexpr ULONG TRANSFER_MOVE = 0;
constexpr ULONG TRANSFER_COPY = 1;

// After the Copy / Copy Selected dialog. cursorName is the entry under the
// cursor of a file list, or null. Clears the remembered answers first.
LONG CopyCommand(PCSZ cursorName, DIRVIEW* view);
// After the Move / Move Selected dialog; keeps the pane's cursor name and
// puts it back when the transfer answered 0.
LONG MoveCommand(PCSZ cursorName, DIRVIEW* view);
// One dragged item (the drop handler opens the operation window). Item result.
ULONG CopyDroppedItem(PCSZ sourcePath, PCSZ targetPath);
ULONG MoveDroppedItem(PCSZ sourcePath, PCSZ targetPath);

// Prepares the target text and dispatches to the typed, marked, cursor or
// tree-pane transfer. 0 when nothing was done.
LONG TransferFromPane(DIRVIEW* view, PCSZ cursorName, ULONG copy);
// Works on the source and target texts; reads both panes again.
void TransferTyped(DIRVIEW* view, ULONG copy);
// The entry under the cursor; reads both panes again. 1.
LONG TransferCursorEntry(DIRVIEW* view, PCSZ entryName, ULONG copy);
// The marked entries in display order. The number done without failure.
LONG TransferMarked(DIRVIEW* view, ULONG copy);
// The fitting entries of a directory into the target directory, subtrees
// included. targetDir is a buffer of PATH_BUFFER_BYTES that the walk
// extends and cuts back. Item result.
ULONG TransferTree(PCSZ sourceDir, PCSZ pattern, PSZ targetDir, ULONG copy);
// As TransferTree, each entry's target name edited with the edit pattern;
// targetDir ends in a separator (or is empty). Item result.
ULONG TransferTreeEdited(PCSZ sourceDir, PCSZ pattern, PCSZ targetDir, PCSZ editPattern, ULONG copy);
// One file (or, for a move, a whole directory). Item result.
ULONG CopyFileItem(PCSZ sourcePath, PCSZ targetPath);
ULONG MoveFileItem(PCSZ sourcePath, PCSZ targetPath);

// ---------------------------------------------------------------------------
// Delete and attributes
// ---------------------------------------------------------------------------
constexpr ULONG DELETE_FROM_MOVE = 0;  // DeleteTree on behalf of a move: asks only about read-only files
constexpr ULONG DELETE_DIRECT = 1;

// After the Delete / Delete Selected dialog; reads both panes again.
void DeleteCommand(DIRVIEW* view);
// Deletes what the source text names. Item result.
ULONG DeleteTyped(DIRVIEW* view);
// Deletes the directory selected in a tree pane; both panes end in its parent.
void DeleteTreePaneDir(DIRVIEW* view);
// The file under the cursor: 1, or 0 when the name begins with a dot.
LONG DeleteCursorFile(DIRVIEW* view, PCSZ entryName);
// The marked entries. 0.
LONG DeleteMarked(DIRVIEW* view);
// Removes a directory and, depth first, what the pattern finds in it. Item result.
ULONG DeleteTree(PCSZ directory, PCSZ pattern, ULONG direct);
// Deletes what the pattern finds in a directory, subdirectories emptied and
// removed when they are met. Item result.
ULONG DeleteContents(PCSZ directory, PCSZ pattern);
// One file (or link). Item result.
ULONG DeleteFileItem(PCSZ path);

// The attributes of one entry become exactly the value. 0, or the error
// box's answer.
ULONG SetEntryAttributes(DIRVIEW* view, FILEENTRY* entry, ULONG attributes);
// Sets and clears bits on every marked entry. 0, or the error box's answer
// for the first failure (which ends the loop).
ULONG SetMarkedAttributes(DIRVIEW* view, ULONG bitsToSet, ULONG bitsToClear);

// ---------------------------------------------------------------------------
// Operation dialogs and selection texts
// ---------------------------------------------------------------------------

// The value with the national thousands separator between groups of three
// digits ("1,234,567"; 0 gives "0"), into text (cb bytes). Answers text.
PSZ FormatThousands(ULONGLONG value, PSZ text, ULONG cb);
// The marked entries of a file list in words, for the "Selected" dialogs.
// Sets the typed-source flag to 0 first. At most one entry marked: its name
// (then also its full path into the source text, typed-source flag 1), or with
// nothing marked the name of the entry under the cursor (empty for an empty
// list); answers 1 when that entry is a file, 0 for a directory. Otherwise
// the counts, "3 files and 2 dirs " (the directories part only with
// withDirs); answers 1 when no directory is marked.
ULONG SelectionText(DIRVIEW* view, ULONG withDirs, PSZ text, ULONG cb);
// The same words for a pane's status line, without touching the operation
// request: the cursor entry's name when nothing is marked (or, without
// directories, when no file is marked), else the counts.
void StatusSelectionText(const DIRVIEW* view, ULONG withDirs, PSZ text, ULONG cb);

// The dialogs, modal, owned by owner. Each answers 1 after OK, 0 after
// Cancel; OK has written the operation request (or the selection pattern).
// Select Files (6000) or, with deselect, Deselect Files (6010).
ULONG SelectFilesDialog(HWND owner, DIRVIEW* view, ULONG deselect);
// Copy, Move, Delete with a typed source (DLG_COPY, DLG_MOVE, DLG_DELETE),
// or their Selected forms (DLG_COPY_SELECTED, DLG_MOVE_SELECTED,
// DLG_DELETE_SELECTED), which also set the typed-source flag by the
// selection text.
ULONG OperationDialog(HWND owner, ULONG dialogId, DIRVIEW* view);
// Make Directory (6050): the typed name goes into the source text.
ULONG MakeDirectoryDialog(HWND owner, DIRVIEW* view);
// File Attributes: several marked entries (9030, three-state boxes, then
// SetMarkedAttributes), else the marked entry or the entry under the cursor
// (8100, then SetEntryAttributes). Nothing for a tree pane; 0 at once for
// "..". The dialogs do the work.
ULONG AttributesDialog(HWND owner, DIRVIEW* view);
