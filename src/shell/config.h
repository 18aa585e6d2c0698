#pragma once
// The configuration record, the national settings and their loading and
// saving.
//
// The record is a stored format: one profile item of exactly 2548 bytes,
// little-endian, every field at its fixed offset, written and read as one
// block. Text fields are NUL-terminated within their size.
#include <cstddef>

#include "os2def.h"

constexpr ULONG CONFIG_RECORD_BYTES = 2548;
constexpr ULONG CONFIG_PATH_BYTES = 261;
constexpr ULONG CONFIG_FONT_BYTES = 40;
constexpr ULONG RUN_HISTORY_LINES = 5;
constexpr ULONG RUN_HISTORY_LINE_BYTES = 128;
constexpr ULONG DOS_COMMAND_BYTES = 128;

// User-interface styles of the style word.
constexpr USHORT STYLE_NONE = 0;    // no record was read
constexpr USHORT STYLE_SECOND = 1;  // menu 2, accelerator table 2
constexpr USHORT STYLE_FIRST = 2;   // menu 1, accelerator table 1, status lines

#pragma pack(push, 1)
struct CONFIGRECORD {
    ULONG writtenMarker;          // 1 when written; not examined when read
    ULONG reserved1;              // 0 when written
    ULONG confirmExit;            // ask before closing the program
    ULONG confirmDelete;          // ask before deleting
    ULONG confirmSubtreeDelete;   // ask before deleting a directory with contents
    ULONG confirmMouseOperation;  // ask before a drag-and-drop copy or move
    ULONG confirmReplace;         // ask before overwriting a file
    ULONG saveOnExit;             // write this record when the program ends
    char rightPath[CONFIG_PATH_BYTES];
    char leftPath[CONFIG_PATH_BYTES];
    char editor[CONFIG_PATH_BYTES];  // program of the Edit command
    UCHAR reserved2;
    ULONG subdirsOnMouse;  // drag-and-drop includes subdirectories (low 16 bits)
    LONG windowLeft;       // main frame placement, screen coordinates
    LONG windowBottom;
    LONG windowRight;
    LONG windowTop;
    USHORT style;           // STYLE_*
    SHORT dividerPosition;  // x of the divider in the main client; 0 = the middle
    LONG leftMode;          // VIEW_FILES or VIEW_TREE
    LONG rightMode;
    ULONG leftDetails;  // PANE details bits
    ULONG rightDetails;
    LONG filterDialogMode;  // filter kind last chosen in the Filter dialog
    char filterDialogPattern[262];
    LONG leftFilterMode;
    char leftFilterText[262];
    LONG rightFilterMode;
    char rightFilterText[261];
    char font[CONFIG_FONT_BYTES];                                // "8.Helv": point size, dot, face name
    char viewerFont[CONFIG_FONT_BYTES];                          // "10.Courier"
    char runHistory[RUN_HISTORY_LINES][RUN_HISTORY_LINE_BYTES];  // newest first
    char runHistorySpare;
    ULONG viewerWordWrap;
    ULONG extendedSelection;  // file lists use extended selection
    char dosCommandLine[DOS_COMMAND_BYTES];
    ULONG dragMoves;  // drag-and-drop moves by default instead of copying
    UCHAR reserved3[34];
};
#pragma pack(pop)

static_assert(sizeof(CONFIGRECORD) == CONFIG_RECORD_BYTES);
static_assert(offsetof(CONFIGRECORD, confirmExit) == 8);
static_assert(offsetof(CONFIGRECORD, saveOnExit) == 28);
static_assert(offsetof(CONFIGRECORD, rightPath) == 32);
static_assert(offsetof(CONFIGRECORD, leftPath) == 293);
static_assert(offsetof(CONFIGRECORD, editor) == 554);
static_assert(offsetof(CONFIGRECORD, reserved2) == 815);
static_assert(offsetof(CONFIGRECORD, subdirsOnMouse) == 816);
static_assert(offsetof(CONFIGRECORD, windowLeft) == 820);
static_assert(offsetof(CONFIGRECORD, windowTop) == 832);
static_assert(offsetof(CONFIGRECORD, style) == 836);
static_assert(offsetof(CONFIGRECORD, dividerPosition) == 838);
static_assert(offsetof(CONFIGRECORD, leftMode) == 840);
static_assert(offsetof(CONFIGRECORD, rightMode) == 844);
static_assert(offsetof(CONFIGRECORD, leftDetails) == 848);
static_assert(offsetof(CONFIGRECORD, rightDetails) == 852);
static_assert(offsetof(CONFIGRECORD, filterDialogMode) == 856);
static_assert(offsetof(CONFIGRECORD, filterDialogPattern) == 860);
static_assert(offsetof(CONFIGRECORD, leftFilterMode) == 1122);
static_assert(offsetof(CONFIGRECORD, leftFilterText) == 1126);
static_assert(offsetof(CONFIGRECORD, rightFilterMode) == 1388);
static_assert(offsetof(CONFIGRECORD, rightFilterText) == 1392);
static_assert(offsetof(CONFIGRECORD, font) == 1653);
static_assert(offsetof(CONFIGRECORD, viewerFont) == 1693);
static_assert(offsetof(CONFIGRECORD, runHistory) == 1733);
static_assert(offsetof(CONFIGRECORD, viewerWordWrap) == 2374);
static_assert(offsetof(CONFIGRECORD, extendedSelection) == 2378);
static_assert(offsetof(CONFIGRECORD, dosCommandLine) == 2382);
static_assert(offsetof(CONFIGRECORD, dragMoves) == 2510);
static_assert(offsetof(CONFIGRECORD, reserved3) == 2514);

// The record in memory for the whole run.
extern CONFIGRECORD configRecord;

// National conventions, read once at start-up and never saved. Each item is
// one character and its NUL; an item that cannot be read stays at 0 bytes.
// (The collating table is pathutil's collatingTable, filled here.)
constexpr char DATE_ORDER_MDY = '0';
constexpr char DATE_ORDER_DMY = '1';
constexpr char DATE_ORDER_YMD = '2';
struct NATIONALSETTINGS {
    char dateOrder[2];           // "iDate": DATE_ORDER_*
    char dateSeparator[2];       // "sDate"
    char timeSeparator[2];       // "sTime"
    char thousandsSeparator[2];  // "sThousand"
    char decimalSeparator[2];    // "sDecimal": read, not used
};
extern NATIONALSETTINGS nationalSettings;

// Once at start-up, after the memory pool exists: text buffers, national
// settings, defaults, the stored record unless Shift is held, then
// distributes the record to the pane records and makes the left pane's
// path the current directory and its drive the default drive.
void LoadConfiguration();
// Copies the pane settings into the record and writes it to the profile.
void SaveConfiguration();

// Steps of LoadConfiguration, also used on their own.
void LoadTextBuffers();
void LoadNationalSettings();
// Sets every field to its default (paths from the current drive and
// directory); fields without a default become 0.
void SetConfigurationDefaults();
// Reads the stored item into the record (a shorter item fills the start,
// the rest keeps what it had). TRUE when an item was read.
BOOL ReadStoredConfiguration();
// Copies the record's pane settings into the DIRVIEWs and PANEs and the
// Filter dialog's working copies.
void DistributeConfiguration();
