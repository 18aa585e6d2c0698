#pragma once
// The file viewer: the viewed file read through one 4096-byte block, the
// recognition of word-processor documents, the cutting of the byte stream
// into display lines (text with tab expansion and word wrap, or a
// hexadecimal dump), scrolling by lines and pages in both directions, and
// find. The model draws nothing itself: it hands finished row texts to the
// row surface (RowsClear ... RowsSelect below), which the viewer window
// provides.
//
// Offsets and the file size are 64-bit, so files of several GiB open,
// scroll, jump to their end and are searched like small ones.
#include "os2def.h"

// ---------------------------------------------------------------------------
// Document kinds
// ---------------------------------------------------------------------------
constexpr LONG DOC_TEXT = 0;         // plain text (also every file not recognised)
constexpr LONG DOC_WORDPERFECT = 1;  // header bytes 0xFF 0x57
constexpr LONG DOC_WORDSTAR = 3;     // 128-byte header, or high-bit word ends in the text
constexpr LONG DOC_BRACKETED = 5;    // commands embedded between 0xAE and 0xAF
constexpr LONG DOC_HEADERED = 6;     // one of four fixed headers naming the text's end

// ---------------------------------------------------------------------------
// Sizes
// ---------------------------------------------------------------------------
constexpr LONG VIEW_BLOCK_BYTES = 4096;
constexpr LONG VIEW_HEADER_SAMPLE_BYTES = 2000;
constexpr LONG VIEW_TAB_WIDTH = 8;
constexpr LONG VIEW_WIDTH_NO_WRAP = 255;  // W when word wrap is off
// A surface larger than this is used up to this many rows and columns.
constexpr LONG VIEW_MAX_ROWS = 1024;
constexpr LONG VIEW_MAX_COLUMNS = 1024;
// A UTF-8 character takes one column and up to this many bytes.
constexpr LONG VIEW_MAX_CHAR_BYTES = 4;
// The line being built: W columns of up to four bytes each, a tab expanded
// in the last column (8 more), room for the longest hexadecimal line, and
// the terminating line feed.
constexpr LONG VIEW_LINE_BYTES = VIEW_MAX_COLUMNS * VIEW_MAX_CHAR_BYTES + VIEW_TAB_WIDTH + 16;
// The step-up table: the display-line starts of the physical line above
// the top. A longer line keeps the starts nearest the top; a step past them
// reads the line again from its start.
constexpr LONG VIEW_STEPUP_ENTRIES = 4096;
// In the text kinds a display line never runs across an offset that is a
// multiple of this: a physical line longer than that is cut there as well,
// so that stepping up over it reads at most this far back and still shows
// exactly the rows that reading down showed.
constexpr LONGLONG VIEW_SEGMENT_BYTES = 1 << 20;
constexpr LONG VIEW_SEARCH_TEXT_BYTES = 80;

// ---------------------------------------------------------------------------
// The viewer record (one): how the dispatcher and Find Files open the viewer
// ---------------------------------------------------------------------------
constexpr LONG VIEWER_PATH_BYTES = 261;
constexpr LONG VIEWER_FIND_BYTES = 30;  // at most 29 characters and the NUL

struct VIEWERREC {
    LONG inUse;                          // set while the viewer window exists
    CHAR filePath[VIEWER_PATH_BYTES];    // file shown; also the window title
    CHAR searchText[VIEWER_FIND_BYTES];  // last text entered in the Find dialog
    HWND hwnd;                           // the viewer window while it exists
};
extern VIEWERREC viewerRecord;

// Opens the viewer window on a file (a full DOS path, also the window's
// title). While the viewer record is in use the window shows the new file
// instead (reload); otherwise the record is taken and the viewer window
// (dialog 8300) is created modeless, owned by hwndOwner (HWND_DESKTOP for
// the View commands, the Find Files dialog for its View button).
void OpenViewer(HWND hwndOwner, PCSZ path);
// The viewer window's procedure.
MRESULT EXPENTRY ViewerWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// The viewer record of a window: 0 for the viewer window, -1 not found.
LONG ViewerRecordOf(HWND hwnd);

// ---------------------------------------------------------------------------
// The state of the viewed file (one)
// ---------------------------------------------------------------------------
struct VIEWFILE {
    HFILE file;                                   // valid while open is set
    LONG open;                                    // 1 after a successful open
    LONG kind;                                    // DOC_*
    LONGLONG dataStart;                           // first byte of the text
    LONGLONG dataEnd;                             // reading stops when the position reaches it
    LONGLONG fileSize;                            // from seeking to the end at open
    BYTE block[VIEW_BLOCK_BYTES];                 // the one block buffer
    LONGLONG blockNumber;                         // which 4096-byte block the buffer holds
    LONG index;                                   // position inside the block (0..valid)
    LONG valid;                                   // bytes of the block the last read delivered
    LONGLONG filePointer;                         // where the file pointer stands after the last read
    BYTE headerSample[VIEW_HEADER_SAMPLE_BYTES];  // first bytes of the file, zero-filled
    LONG rows;                                    // N: display rows (0 when the surface is too small)
    LONG width;                                   // W: 255 without wrap, else the surface's columns
    LONG columns;                                 // the surface's column count as last taken
    LONG wrap;                                    // word wrap (mirrors the configuration record)
    LONG hex;                                     // hexadecimal display
    LONG tabWidth;                                // 8
    CHAR line[VIEW_LINE_BYTES];                   // the display line being built
    LONG lineLength;
    LONGLONG rowStarts[VIEW_MAX_ROWS];     // ring: (head + r) mod N is where row r begins
    LONG head;                             // ring index of row 0
    LONGLONG top;                          // where row 0 begins
    LONGLONG bottom;                       // where the line after the last row begins
    LONGLONG stepUp[VIEW_STEPUP_ENTRIES];  // display-line starts of the physical line above the top
    LONG stepUpIndex;                      // last valid entry; -1 when empty
    LONG scanning;                         // set while the step-up table is being filled
    CHAR searchText[VIEW_SEARCH_TEXT_BYTES];
    // Where the last find showed its match of matchText: the line at
    // matchTop as row 1, the match at matchColumn, in the layout it was
    // found in (W and the hex flag). Find Next goes on after it while the
    // view still starts there. matchTop is -1 when there is none.
    LONGLONG matchTop;
    LONG matchColumn;
    LONG matchWidth;
    LONG matchHex;
    CHAR matchText[VIEW_SEARCH_TEXT_BYTES];
};
extern VIEWFILE viewFile;

// ---------------------------------------------------------------------------
// Requests from the viewer window
// ---------------------------------------------------------------------------
constexpr LONG VIEW_REQUEST_OPEN = 0;
constexpr LONG VIEW_REQUEST_COMMAND = 1;
constexpr LONG VIEW_REQUEST_CLOSE = 2;
constexpr LONG VIEW_REQUEST_RELOAD = 4;
constexpr LONG VIEW_REQUEST_RELAYOUT = 5;
constexpr LONG VIEW_REQUEST_GOTO = 8;

// Commands of VIEW_REQUEST_COMMAND (ViewCommand).
constexpr LONG VIEW_LINE_UP = 1;
constexpr LONG VIEW_LINE_DOWN = 2;
constexpr LONG VIEW_PAGE_UP = 3;
constexpr LONG VIEW_PAGE_DOWN = 4;
constexpr LONG VIEW_HOME = 5;
constexpr LONG VIEW_END = 6;
constexpr LONG VIEW_TOGGLE_WRAP = 7;
constexpr LONG VIEW_TOGGLE_HEX = 8;
constexpr LONG VIEW_FIND = 9;
constexpr LONG VIEW_FIND_NEXT = 10;

// One entry for all requests: the command for VIEW_REQUEST_COMMAND, the
// offset for VIEW_REQUEST_GOTO, otherwise unused. Answers what the named
// operation answers (0 when it has no result).
LONG ViewRequest(LONG request, LONGLONG argument);

// Clears the hex flag, takes N and W from the surface, makes the viewer
// record's file path full and opens it; shows message 7 owned by the viewer
// window when it cannot be opened. 0, or -1 (the rows keep their contents).
LONG ViewOpen();
// Closes the file; W becomes the surface's column count.
void ViewClose();
// Takes N and W again, closes the file if open and opens the viewer record's
// file (the hex flag keeps its value). 0 or -1 like ViewOpen.
LONG ViewReload();
// Takes N and W again after a size change and redraws from the top.
void ViewRelayout();
// Shows the file from an offset (not moved to a line start); at or past the
// data end: End; at or before the data start: Home.
void ViewGoTo(LONGLONG offset);
// One of the VIEW_* commands. Unknown commands do nothing.
void ViewCommand(LONG command);
// Find and Find Next: searches for the viewer record's search text,
// ignoring case, from the top row on; while the view still shows the last
// match as row 1, from just after that match (from the match itself for
// another text). Shows the line found as row 1 with the match selected, or
// message 3 "String not found." owned by the viewer window. A cancelled
// search leaves the view as it was.
void ViewFind();

// The movements on their own. ViewCommand adds the wait pointer to the page
// moves and stores the wrap flag in the configuration record after
// ViewToggleWrap, so the window goes through ViewCommand or ViewRequest.
// Each does nothing without an open file or a surface.
void ViewLineUp();
void ViewLineDown();
void ViewPageUp();
void ViewPageDown();
void ViewHome();
void ViewEnd();
void ViewToggleWrap();
void ViewToggleHex();

// ---------------------------------------------------------------------------
// The model's lower layer, for the operations above, tests and benchmarks
// ---------------------------------------------------------------------------

// Opens a full DOS path read-only (others may neither read nor write it
// meanwhile), learns the size, reads the first block, recognises the kind
// and seeks to the data start; the step-up table is emptied and top and
// bottom are 0. Draws nothing. Answers 0 or the platform's return code.
APIRET ViewLoadFile(PCSZ fullPath);
// Closes the file and resets the reader (block 0, index 0, data end 0).
void ViewUnloadFile();
// Takes N and W from the surface (N is 0 when the surface has fewer than
// one row or one column: nothing is then shown).
void ViewTakeSurfaceSize();
// Clears the surface and shows N display lines from the current position.
void ViewRedrawFromPosition();

// The byte reader. ViewNextByte answers the byte at the position and
// advances (the last byte of the file is delivered before the end is
// reported); -1 at the end of the file or on a read failure. ViewPrevByte
// steps back one byte and answers it; -1 at the start of the file.
LONG ViewNextByte();
LONG ViewPrevByte();
void ViewSeek(LONGLONG offset);
LONGLONG ViewPosition();

// Reads one display line from the position into viewFile.line (text, or
// the hexadecimal line in hex mode): its length, or -1 when nothing is left.
LONG ViewReadLine();
// The hexadecimal line of up to 16 bytes from the position.
LONG ViewHexLine();
// Leaves the position on the start of the display line above the top.
void ViewLineUpStep();
// The byte shown for a WordPerfect extended character: the nearest ASCII
// letter or sign for character sets 1, 3 and 4, else a space.
CHAR ViewWordPerfectChar(LONG characterSet, LONG characterNumber);

// The search itself, without windows: from column fromColumn of the top
// row on, line by line, for text (any case). progress is asked with the percentage of the
// data passed, at least whenever it changes; an answer of 0 cancels. Answers
// 1 with the start of the line that holds the match and the match's column
// in it, 0 when not found, -1 when cancelled.
LONG ViewSearch(PCSZ text, LONG fromColumn, ULONG (*progress)(LONG percent), LONGLONG* lineStart,
                LONG* column);

// ---------------------------------------------------------------------------
// The row surface
// ---------------------------------------------------------------------------
// The viewer window implements these and installs them with RowsSetSurface;
// the model calls them through RowsClear ... RowsSelect. Rows count from 1.
// Every change the model makes is inside one batch it opens and closes
// itself (batches do not nest); only RowsSelect after a find comes after
// its batch has ended.
struct ROWSURFACE {
    LONG (*queryRows)();         // rows the surface shows
    LONG (*queryColumns)();      // characters a row shows
    void (*clear)();             // empty all rows
    void (*scrollUp)(LONG k);    // drop the first k rows; the last k become empty
    void (*scrollDown)(LONG k);  // drop the last k rows; k empty rows at the top
    // Replace row r with the text: length bytes, the last of them a line
    // feed. The text may hold any byte value, NUL included; a valid UTF-8
    // sequence is one character, every other byte from 0x80 a code page 850
    // character (0xB3 parts the hexadecimal columns).
    void (*write)(LONG row, PCSZ text, LONG length);
    void (*beginBatch)();  // suspend repainting
    void (*endBatch)();    // resume; update the scroll bar from top and data end
    // Select the bytes of row 1's text from byte `column` on.
    void (*select)(LONG column, LONG length);
};
// The surface in use (null: none; every call then does nothing and the
// surface has 0 rows and columns).
void RowsSetSurface(const ROWSURFACE* surface);
const ROWSURFACE* RowsQuerySurface();

LONG RowsQueryRows();
LONG RowsQueryColumns();
void RowsClear();
void RowsScrollUp(LONG k);
void RowsScrollDown(LONG k);
void RowsWrite(LONG row, PCSZ text, LONG length);
void RowsBeginBatch();
void RowsEndBatch();
void RowsSelect(LONG column, LONG length);

// A plain surface of rows in memory, for tests and benchmarks: installs
// itself with the given size (rows and columns may be 0 or negative).
void MemoryRowsInstall(LONG rows, LONG columns);
// The text of row r (1-based) without its line feed; empty outside the rows.
LONG MemoryRowsText(LONG row, PCHAR buffer, LONG size);
// What the memory surface has seen: the selection of the last RowsSelect
// (column -1 when none since the last clear), open batches, writes.
struct MEMORYROWSSTATE {
    LONG selectColumn;
    LONG selectLength;
    LONG batchDepth;
    LONG endBatches;
    LONG writes;
};
const MEMORYROWSSTATE* MemoryRowsState();
