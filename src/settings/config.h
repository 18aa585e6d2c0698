#pragma once
// The settings of the program: the configuration record with its loading
// from and writing to the user profile, the national settings, and the
// texts loaded from the string table once at start-up.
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

// Values the record stores and the pane records hold. View modes:
constexpr LONG VIEW_FILES = 1;  // file list
constexpr LONG VIEW_TREE = 3;   // directory tree
// Type filters of a file list.
constexpr LONG FILTER_ALL = 0;
constexpr LONG FILTER_PROGRAMS = 1;
constexpr LONG FILTER_PATTERN = 2;
// Details bits of a file list.
constexpr ULONG DETAIL_SIZE = 0x01;
constexpr ULONG DETAIL_TIME = 0x02;
constexpr ULONG DETAIL_DATE = 0x04;
constexpr ULONG DETAIL_ATTRIBUTES = 0x08;
constexpr ULONG DETAIL_ICON = 0x10;
constexpr ULONG DETAILS_DEFAULT = 0x17;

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

// A 32-bit field of a record named by its offset (offsetof), for tables of
// fields: a field of the packed record may lie at any address, so it is
// copied out and in, never reached through a pointer, a reference or a
// member pointer. (Tests compare fields as values, +record.field, for the
// same reason.)
ULONG RecordField(const CONFIGRECORD& record, size_t offset);
void SetRecordField(CONFIGRECORD& record, size_t offset, ULONG value);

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

// Text buffers loaded from the string table at start-up (sizes in bytes).
extern char textTitle[40];             // 5000 "The Panthel"
extern char textFile[20];              // 5016 "file"
extern char textFiles[20];             // 5017 "files"
extern char textAnd[20];               // 5020 "and"
extern char textDir[20];               // 5052 "dir"
extern char textDirs[20];              // 5053 "dirs"
extern char textSearch[20];            // 5022 "Search:  "
extern char textSubDir[20];            // 5023 "SUB-DIR"
extern char textSelected[20];          // 5024 "selected"
extern char textBytesIn[20];           // 5025 " bytes in "
extern char textStatusBytesFree[120];  // 5036 "%s bytes free"
extern char textDriveLabel[120];       // 5037 "Drive %s volume label %s"
extern char textTotalBytes[120];       // 5038 "%s total bytes"
extern char textInfoBytesFree[120];    // 5039 "%s bytes free"
extern char textBytesUsed[120];        // 5040 "%s bytes used"
extern char textFilesUseBytes[120];    // 5041 "%s files use %s bytes in"
extern char textBytesInFiles[120];     // 5042 "%s bytes in %s files"
extern char textBytesInOneFile[120];   // 5043 "%s bytes in 1 file"
extern char textFind[20];              // 5046 "Find"
extern char textStop[20];              // 5047 "Stop"
extern char textFileSystemType[120];   // 5048 "File system type: %s"
extern char textPrograms[20];          // 5056 "<Programs>"

// The steps of loading at start-up, in this order: text buffers, national
// settings, defaults, then the stored record unless Shift is held. (The
// start-up hands the record on to the pane records afterwards.)
void LoadTextBuffers();
void LoadNationalSettings();
// Sets every field to its default (paths from the current drive and
// directory); fields without a default become 0.
void SetConfigurationDefaults();
// Reads the stored item into the record (a shorter item fills the start,
// the rest keeps what it had). TRUE when an item was read.
BOOL ReadStoredConfiguration();
// Marks the record as written and writes it to the user profile as one
// item under the program's title.
void WriteStoredConfiguration();
