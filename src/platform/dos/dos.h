#pragma once
// The control-program services: files, directories, searches, path
// information, copy, move, name editing, file systems, drives and current
// directories, national language support, threads, memory and the
// hard-error switch.
//
// Names, argument orders and return codes are those of OS/2. Where OS/2 has
// 32-bit sizes, offsets or drive figures, this layer widens them to 64 bits
// (noted at each structure), so files and drives larger than 4 GiB report
// their true figures. Every service that fills a buffer takes the buffer's
// length and never writes past it.
#include "os2def.h"

// ---------------------------------------------------------------------------
// Return codes
// ---------------------------------------------------------------------------
constexpr APIRET NO_ERROR = 0;
constexpr APIRET ERROR_INVALID_FUNCTION = 1;
constexpr APIRET ERROR_FILE_NOT_FOUND = 2;
constexpr APIRET ERROR_PATH_NOT_FOUND = 3;
constexpr APIRET ERROR_TOO_MANY_OPEN_FILES = 4;
constexpr APIRET ERROR_ACCESS_DENIED = 5;
constexpr APIRET ERROR_INVALID_HANDLE = 6;
constexpr APIRET ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr APIRET ERROR_BAD_FORMAT = 11;
constexpr APIRET ERROR_INVALID_ACCESS = 12;
constexpr APIRET ERROR_INVALID_DATA = 13;
constexpr APIRET ERROR_INVALID_DRIVE = 15;
constexpr APIRET ERROR_CURRENT_DIRECTORY = 16;
constexpr APIRET ERROR_NOT_SAME_DEVICE = 17;
constexpr APIRET ERROR_NO_MORE_FILES = 18;
constexpr APIRET ERROR_WRITE_PROTECT = 19;
constexpr APIRET ERROR_BAD_UNIT = 20;
constexpr APIRET ERROR_NOT_READY = 21;
constexpr APIRET ERROR_BAD_COMMAND = 22;
constexpr APIRET ERROR_CRC = 23;
constexpr APIRET ERROR_BAD_LENGTH = 24;
constexpr APIRET ERROR_SEEK = 25;
constexpr APIRET ERROR_NOT_DOS_DISK = 26;
constexpr APIRET ERROR_SECTOR_NOT_FOUND = 27;
constexpr APIRET ERROR_WRITE_FAULT = 29;
constexpr APIRET ERROR_READ_FAULT = 30;
constexpr APIRET ERROR_GEN_FAILURE = 31;
constexpr APIRET ERROR_SHARING_VIOLATION = 32;
constexpr APIRET ERROR_LOCK_VIOLATION = 33;
constexpr APIRET ERROR_HANDLE_EOF = 38;
constexpr APIRET ERROR_NOT_SUPPORTED = 50;
constexpr APIRET ERROR_FILE_EXISTS = 80;
constexpr APIRET ERROR_CANNOT_MAKE = 82;
constexpr APIRET ERROR_INVALID_PARAMETER = 87;
constexpr APIRET ERROR_INTERRUPT = 95;
constexpr APIRET ERROR_DRIVE_LOCKED = 108;
constexpr APIRET ERROR_BROKEN_PIPE = 109;
constexpr APIRET ERROR_OPEN_FAILED = 110;
constexpr APIRET ERROR_BUFFER_OVERFLOW = 111;
constexpr APIRET ERROR_DISK_FULL = 112;
constexpr APIRET ERROR_NO_MORE_SEARCH_HANDLES = 113;
constexpr APIRET ERROR_INSUFFICIENT_BUFFER = 122;
constexpr APIRET ERROR_INVALID_NAME = 123;
constexpr APIRET ERROR_INVALID_LEVEL = 124;
constexpr APIRET ERROR_NEGATIVE_SEEK = 131;
constexpr APIRET ERROR_BAD_EXE_FORMAT = 193;
constexpr APIRET ERROR_DIR_NOT_EMPTY = 145;
constexpr APIRET ERROR_PATH_BUSY = 148;
constexpr APIRET ERROR_FILENAME_EXCED_RANGE = 206;
constexpr APIRET ERROR_META_EXPANSION_TOO_LONG = 208;
constexpr APIRET ERROR_CIRCULARITY_REQUESTED = 250;
constexpr APIRET ERROR_DIRECTORY = 267;
constexpr APIRET ERROR_INVALID_THREADID = 309;
constexpr APIRET ERROR_DOSSUB_NOMEM = 310;
constexpr APIRET ERROR_DOSSUB_OVERLAP = 311;
constexpr APIRET ERROR_DOSSUB_BADSIZE = 312;
constexpr APIRET ERROR_DOSSUB_BADFLAG = 313;
constexpr APIRET ERROR_INVALID_ADDRESS = 487;

// ---------------------------------------------------------------------------
// Dates, times, attributes
// ---------------------------------------------------------------------------

// Packed date: bits 0-4 day, 5-8 month, 9-15 years since 1980. Local time.
struct FDATE {
    USHORT day : 5;
    USHORT month : 4;
    USHORT year : 7;
};
// Packed time: bits 0-4 seconds/2, 5-10 minutes, 11-15 hours. Local time.
struct FTIME {
    USHORT twosecs : 5;
    USHORT minutes : 6;
    USHORT hours : 5;
};
using PFDATE = FDATE*;
using PFTIME = FTIME*;
static_assert(sizeof(FDATE) == 2 && sizeof(FTIME) == 2);

// File attributes (attrFile). FILE_LINK is this layer's own bit: the entry
// is a symbolic link; its other bits and its size are those of the target
// (a link that points nowhere is a file of size 0).
constexpr ULONG FILE_NORMAL = 0x0000;
constexpr ULONG FILE_READONLY = 0x0001;
constexpr ULONG FILE_HIDDEN = 0x0002;
constexpr ULONG FILE_SYSTEM = 0x0004;
constexpr ULONG FILE_DIRECTORY = 0x0010;
constexpr ULONG FILE_ARCHIVED = 0x0020;
constexpr ULONG FILE_LINK = 0x0400;
// Search masks: entries that must have an attribute (shifted by 8).
constexpr ULONG MUST_HAVE_READONLY = FILE_READONLY << 8;
constexpr ULONG MUST_HAVE_HIDDEN = FILE_HIDDEN << 8;
constexpr ULONG MUST_HAVE_SYSTEM = FILE_SYSTEM << 8;
constexpr ULONG MUST_HAVE_DIRECTORY = FILE_DIRECTORY << 8;
constexpr ULONG MUST_HAVE_ARCHIVED = FILE_ARCHIVED << 8;

// ---------------------------------------------------------------------------
// Searches
// ---------------------------------------------------------------------------
constexpr HDIR HDIR_SYSTEM = 1;
constexpr HDIR HDIR_CREATE = static_cast<HDIR>(-1);  // ask for a new handle

// Information levels of searches and path information.
constexpr ULONG FIL_STANDARD = 1;
constexpr ULONG FIL_QUERYEASIZE = 2;
constexpr ULONG FIL_QUERYEASFROMLIST = 3;
constexpr ULONG FIL_QUERYFULLNAME = 5;  // DosQueryPathInfo: the full DOS path

// One entry of a search at FIL_STANDARD. cbFile and cbFileAlloc are 64-bit
// here (32-bit in OS/2). Pass sizeof(FILEFINDBUF3) as the buffer length for
// one entry; the layer writes only the bytes up to the name's NUL, and
// answers ERROR_BUFFER_OVERFLOW when an entry does not fit. With several
// entries per call, each entry starts on an 8-byte boundary and
// oNextEntryOffset leads to the next one (0 in the last).
struct FILEFINDBUF3 {
    ULONG oNextEntryOffset;
    FDATE fdateCreation;
    FTIME ftimeCreation;
    FDATE fdateLastAccess;
    FTIME ftimeLastAccess;
    FDATE fdateLastWrite;
    FTIME ftimeLastWrite;
    ULONGLONG cbFile;       // size in bytes
    ULONGLONG cbFileAlloc;  // bytes allocated on the drive
    ULONG attrFile;         // FILE_* bits
    UCHAR cchName;          // length of achName without its NUL
    CHAR achName[CCHMAXPATHCOMP];
};
using PFILEFINDBUF3 = FILEFINDBUF3*;

// Path information at FIL_STANDARD. cbFile and cbFileAlloc are 64-bit here.
// DosSetPathInfo uses the dates, times and attrFile; sizes are ignored; a
// zero date and time leave that stamp unchanged.
struct FILESTATUS3 {
    FDATE fdateCreation;
    FTIME ftimeCreation;
    FDATE fdateLastAccess;
    FTIME ftimeLastAccess;
    FDATE fdateLastWrite;
    FTIME ftimeLastWrite;
    ULONGLONG cbFile;
    ULONGLONG cbFileAlloc;
    ULONG attrFile;
};
using PFILESTATUS3 = FILESTATUS3*;

// Extended attributes are not supported; every EAOP2 argument must be null.
struct EAOP2;
using PEAOP2 = EAOP2*;

// Starts a search. *phdir is HDIR_CREATE (a new handle is returned in it) or
// a handle of an earlier search, which is closed first. *pcFileNames is the
// number of entries wanted, and answers the number returned. Answers
// ERROR_NO_MORE_FILES when nothing matches (the handle is then closed),
// ERROR_PATH_NOT_FOUND for a missing directory.
APIRET DosFindFirst(PCSZ pszFileSpec, PHDIR phdir, ULONG flAttribute, PVOID pfindbuf, ULONG cbBuf,
                    PULONG pcFileNames, ULONG ulInfoLevel);
APIRET DosFindNext(HDIR hDir, PVOID pfindbuf, ULONG cbfindbuf, PULONG pcFilenames);
APIRET DosFindClose(HDIR hDir);

// ---------------------------------------------------------------------------
// Files
// ---------------------------------------------------------------------------

// fsOpenFlags: what to do when the file exists (low nibble) or not (high).
constexpr ULONG OPEN_ACTION_FAIL_IF_EXISTS = 0x0000;
constexpr ULONG OPEN_ACTION_OPEN_IF_EXISTS = 0x0001;
constexpr ULONG OPEN_ACTION_REPLACE_IF_EXISTS = 0x0002;
constexpr ULONG OPEN_ACTION_FAIL_IF_NEW = 0x0000;
constexpr ULONG OPEN_ACTION_CREATE_IF_NEW = 0x0010;

// fsOpenMode: access, sharing and flags.
constexpr ULONG OPEN_ACCESS_READONLY = 0x0000;
constexpr ULONG OPEN_ACCESS_WRITEONLY = 0x0001;
constexpr ULONG OPEN_ACCESS_READWRITE = 0x0002;
constexpr ULONG OPEN_SHARE_DENYREADWRITE = 0x0010;
constexpr ULONG OPEN_SHARE_DENYWRITE = 0x0020;
constexpr ULONG OPEN_SHARE_DENYREAD = 0x0030;
constexpr ULONG OPEN_SHARE_DENYNONE = 0x0040;
constexpr ULONG OPEN_FLAGS_NOINHERIT = 0x0080;
constexpr ULONG OPEN_FLAGS_NO_LOCALITY = 0x0000;
constexpr ULONG OPEN_FLAGS_SEQUENTIAL = 0x0100;
constexpr ULONG OPEN_FLAGS_RANDOM = 0x0200;
constexpr ULONG OPEN_FLAGS_RANDOMSEQUENTIAL = 0x0300;
constexpr ULONG OPEN_FLAGS_NO_CACHE = 0x1000;
constexpr ULONG OPEN_FLAGS_FAIL_ON_ERROR = 0x2000;
constexpr ULONG OPEN_FLAGS_WRITE_THROUGH = 0x4000;
constexpr ULONG OPEN_FLAGS_DASD = 0x8000;

// *pulAction of DosOpen.
constexpr ULONG FILE_EXISTED = 1;
constexpr ULONG FILE_CREATED = 2;
constexpr ULONG FILE_TRUNCATED = 3;

// Methods of DosSetFilePtr.
constexpr ULONG FILE_BEGIN = 0;
constexpr ULONG FILE_CURRENT = 1;
constexpr ULONG FILE_END = 2;

// Opens or creates a file. cbFile is the initial size of a created or
// replaced file (64-bit here); ulAttribute the FILE_* bits it gets. Sharing
// modes are enforced between the handles of this process: a second open
// that the first one's sharing mode refuses (or that refuses the first's
// access) answers ERROR_SHARING_VIOLATION. A missing file with
// OPEN_ACTION_FAIL_IF_NEW answers ERROR_OPEN_FAILED.
APIRET DosOpen(PCSZ pszFileName, PHFILE pHf, PULONG pulAction, ULONGLONG cbFile, ULONG ulAttribute,
               ULONG fsOpenFlags, ULONG fsOpenMode, PEAOP2 peaop2);
APIRET DosRead(HFILE hFile, PVOID pBuffer, ULONG cbRead, PULONG pcbActual);
APIRET DosWrite(HFILE hFile, const void* pBuffer, ULONG cbWrite, PULONG pcbActual);
// Moves the file pointer (64-bit offset); *pibActual answers the new
// position (may be null).
APIRET DosSetFilePtr(HFILE hFile, LONGLONG ib, ULONG method, PLONGLONG pibActual);
APIRET DosClose(HFILE hFile);

// ---------------------------------------------------------------------------
// Directories and names
// ---------------------------------------------------------------------------

// Deletes a file. A read-only file: ERROR_ACCESS_DENIED, file kept. A
// directory: ERROR_ACCESS_DENIED. A link is removed itself.
APIRET DosDelete(PCSZ pszFile);
// Existing name: ERROR_ACCESS_DENIED; missing parent: ERROR_PATH_NOT_FOUND.
APIRET DosCreateDir(PCSZ pszDirName, PEAOP2 peaop2);
// Not empty: ERROR_ACCESS_DENIED; the current directory of any drive:
// ERROR_CURRENT_DIRECTORY; missing: ERROR_PATH_NOT_FOUND.
APIRET DosDeleteDir(PCSZ pszDir);

// Options of DosCopy.
constexpr ULONG DCPY_EXISTING = 0x0001;  // replace an existing target
constexpr ULONG DCPY_APPEND = 0x0002;    // append to an existing target
constexpr ULONG DCPY_FAILEAS = 0x0004;

// Copies a file, or a directory with its whole tree. An existing target
// without DCPY_EXISTING: ERROR_ACCESS_DENIED, target untouched; a read-only
// target: ERROR_ACCESS_DENIED; missing target directory:
// ERROR_PATH_NOT_FOUND. A copy that fails part-way removes what it wrote of
// that file; a replaced target stays as it was until the copy is complete.
// Links are copied as links and never entered. The target gets the source's
// permission bits, last-write and last-access times and stored attributes.
// A directory copied into itself: ERROR_CIRCULARITY_REQUESTED; a file onto
// itself: ERROR_SHARING_VIOLATION.
APIRET DosCopy(PCSZ pszOld, PCSZ pszNew, ULONG ulOption);
// Progress of the copies DosCopy makes on the calling thread: the hook is
// called while a file's data is copied, at most every 50 ms, with the bytes
// of that file copied so far and its size as it stood when the copy began.
// Answering FALSE stops the copy inside the file: what was written of it is
// removed (a replaced target stays as it was) and DosCopy answers
// ERROR_INTERRUPT. A null hook switches the reports off.
typedef BOOL (*PFNCOPYPROGRESS)(ULONGLONG copied, ULONGLONG size, PVOID user);
void DosSetCopyProgressHook(PFNCOPYPROGRESS hook, PVOID user);
// Renames within a drive. Existing target: ERROR_ACCESS_DENIED; other
// drive: ERROR_NOT_SAME_DEVICE; into its own subdirectory:
// ERROR_CIRCULARITY_REQUESTED; across host file systems: ERROR_ACCESS_DENIED
// (so that the caller copies and deletes). A change of case only renames.
// A current directory at or below a moved directory follows it.
APIRET DosMove(PCSZ pszOld, PCSZ pszNew);

// Walks over a tree (this layer's own). A directory held open for a walk:
// while it is held, every service called on this thread with a path below
// it reaches that path through the held directory, never through the names
// above it again, and takes each name below it exactly as spelt (the lookup
// without regard to case is for names the user types; a listed name that
// has gone is not found, whatever other spelling stands beside it). A
// directory below a held one is opened through it without following a
// link, so a link put in place of a walked directory, or of a name on the
// way, is an entry of its own and never a way out of the tree. A search of
// a held directory lists the directory that is held (wherever it has been
// moved meanwhile), and remembers what it listed: deleting, moving or
// copying a listed name that now stands for another object answers
// ERROR_FILE_NOT_FOUND and leaves that object alone.
// DosHoldDir answers ERROR_PATH_NOT_FOUND for a missing directory (or a
// link where one is walked), ERROR_ACCESS_DENIED when it cannot be entered.
// Holds are released in the reverse order they were made.
using HDIRHOLD = ULONG;
using PHDIRHOLD = HDIRHOLD*;
APIRET DosHoldDir(PCSZ pszDir, PHDIRHOLD phold);
APIRET DosReleaseDir(HDIRHOLD hold);

// FIL_STANDARD: a FILESTATUS3; FIL_QUERYFULLNAME: the full DOS path of
// pszPathName (which need not exist) as text.
APIRET DosQueryPathInfo(PCSZ pszPathName, ULONG ulInfoLevel, PVOID pInfoBuf, ULONG cbInfoBuf);
constexpr ULONG DSPI_WRTTHRU = 0x0010;
// FIL_STANDARD only: sets dates, times and attributes; never follows a link.
APIRET DosSetPathInfo(PCSZ pszPathName, ULONG ulInfoLevel, PVOID pInfoBuf, ULONG cbInfoBuf, ULONG flOptions);

// Builds a name from pszSource and the wildcard edit string pszEdit (edit
// level 1: `*.TXT` with `*.BAK`, `?` past a dot, case of the edit string
// wins). Answers ERROR_BUFFER_OVERFLOW when the result does not fit cbTarget.
APIRET DosEditName(ULONG metalevel, PCSZ pszSource, PCSZ pszEdit, PBYTE pszTarget, ULONG cbTarget);

// Flags of DosSearchPath.
constexpr ULONG SEARCH_PATH = 0x0000;  // pszPathOrName is a list of directories
constexpr ULONG SEARCH_IGNORENETERRS = 0x0001;
constexpr ULONG SEARCH_CUR_DIRECTORY = 0x0002;  // try the current directory first
constexpr ULONG SEARCH_ENVIRONMENT = 0x0004;    // pszPathOrName names a variable ("PATH")
// Looks for pszFilename; answers its full DOS path in pBuf. The host's PATH
// holds host directories separated by colons; each is reached through the
// drive that contains it. A bare word that names an environment variable
// ("PATH") is taken as one also without SEARCH_ENVIRONMENT. Not found:
// ERROR_FILE_NOT_FOUND.
APIRET DosSearchPath(ULONG flag, PCSZ pszPathOrName, PCSZ pszFilename, PBYTE pBuf, ULONG cbBuf);

// ---------------------------------------------------------------------------
// Drives and current directories (drive numbers: 1 = A, 0 = current)
// ---------------------------------------------------------------------------

// *pdisknum: the current drive (1 = A); *plogical: bit 0 = A ... bit 25 = Z
// for every drive that exists.
APIRET DosQueryCurrentDisk(PULONG pdisknum, PULONG plogical);
// Unknown drive: ERROR_INVALID_DRIVE.
APIRET DosSetDefaultDisk(ULONG disknum);
// The drive's current directory without drive and leading backslash (empty
// at the root). *pcbBuf is the buffer's length; when that is too small it
// answers ERROR_BUFFER_OVERFLOW and the length needed in *pcbBuf.
APIRET DosQueryCurrentDir(ULONG disknum, PBYTE pBuf, PULONG pcbBuf);
// Relative to the current directory of the path's drive (or the current
// drive); sets that drive's current directory, not the current drive.
// Missing: ERROR_PATH_NOT_FOUND.
APIRET DosSetCurrentDir(PCSZ pszDir);

// Levels and device types of DosQueryFSAttach.
constexpr ULONG FSAIL_QUERYNAME = 1;
constexpr ULONG FSAIL_DEVNUMBER = 2;
constexpr ULONG FSAIL_DRVNUMBER = 3;
constexpr USHORT FSAT_CHARDEV = 1;
constexpr USHORT FSAT_PSEUDODEV = 2;
constexpr USHORT FSAT_LOCALDRV = 3;
constexpr USHORT FSAT_REMOTEDRV = 4;

// Answer of DosQueryFSAttach: the fixed fields, then the device name ("C:")
// and its NUL, then the file-system driver's name ("HPFS" or "FAT") and its
// NUL, then cbFSAData bytes. The driver's name thus starts at
// szName + cbName + 1 (not at the szFSDName field).
struct FSQBUFFER2 {
    USHORT iType;      // FSAT_LOCALDRV
    USHORT cbName;     // length of the device name without NUL
    USHORT cbFSDName;  // length of the driver's name without NUL
    USHORT cbFSAData;
    UCHAR szName[1];
    UCHAR szFSDName[1];
    UCHAR rgFSAData[1];
};
using PFSQBUFFER2 = FSQBUFFER2*;

// pszDeviceName is "C:" (level FSAIL_QUERYNAME); *pcbBuffLength is the
// buffer's length, and answers the bytes used. Unknown drive:
// ERROR_INVALID_DRIVE; too small: ERROR_BUFFER_OVERFLOW.
APIRET DosQueryFSAttach(PCSZ pszDeviceName, ULONG ulOrdinal, ULONG ulFSAInfoLevel, PFSQBUFFER2 pfsqb,
                        PULONG pcbBuffLength);

// Levels of DosQueryFSInfo.
constexpr ULONG FSIL_ALLOC = 1;
constexpr ULONG FSIL_VOLSER = 2;

// Drive figures at FSIL_ALLOC. cUnit and cUnitAvail are 64-bit here (32-bit
// in OS/2), so cUnit * cSectorUnit * cbSector gives the true size of drives
// larger than 4 GiB.
struct FSALLOCATE {
    ULONG idFileSystem;
    ULONG cSectorUnit;     // sectors per allocation unit
    ULONGLONG cUnit;       // allocation units on the drive
    ULONGLONG cUnitAvail;  // allocation units free for this user
    USHORT cbSector;       // bytes per sector
};
using PFSALLOCATE = FSALLOCATE*;

struct VOLUMELABEL {
    BYTE cch;  // length of the label without NUL
    CHAR szVolLabel[12];
};
// Volume information at FSIL_VOLSER.
struct FSINFO {
    ULONG ulVSN;  // volume serial number
    VOLUMELABEL vol;
};
using PFSINFO = FSINFO*;

// disknum 0 = the current drive. Unknown drive: ERROR_INVALID_DRIVE; a
// buffer smaller than the structure: ERROR_BUFFER_OVERFLOW.
APIRET DosQueryFSInfo(ULONG disknum, ULONG ulInfoLevel, PVOID pBuf, ULONG cbBuf);

// Hard-error pop-ups: the host has none, so this is kept as state only.
constexpr ULONG FERR_DISABLEHARDERR = 0x0000;
constexpr ULONG FERR_ENABLEHARDERR = 0x0001;
constexpr ULONG FERR_ENABLEEXCEPTION = 0x0000;
constexpr ULONG FERR_DISABLEEXCEPTION = 0x0002;
APIRET DosError(ULONG error);

// ---------------------------------------------------------------------------
// National language support
// ---------------------------------------------------------------------------
struct COUNTRYCODE {
    ULONG country;   // 0 = the current country
    ULONG codepage;  // 0 = the current code page
};
using PCOUNTRYCODE = COUNTRYCODE*;

// Upper-cases cb bytes of pch in place: the ASCII letters; every other byte
// is left alone.
APIRET DosMapCase(ULONG cb, const COUNTRYCODE* pcc, PCHAR pch);
// The collating table: one weight per byte value (a-z weigh as A-Z, every
// other byte its own value). Copies min(cb, 256) bytes; *pcch answers that.
APIRET DosQueryCollate(ULONG cb, const COUNTRYCODE* pcc, PCHAR pch, PULONG pcch);
// The process code page: 1208 (UTF-8). arCP receives up to cb bytes of
// code pages (the current one first); *pcCP answers the bytes written.
constexpr ULONG CP_UTF8 = 1208;
APIRET DosQueryCp(ULONG cb, PULONG arCP, PULONG pcCP);

// ---------------------------------------------------------------------------
// Threads
// ---------------------------------------------------------------------------
using PFNTHREAD = void (*)(ULONG);
constexpr ULONG CREATE_READY = 0;
constexpr ULONG CREATE_SUSPENDED = 1;  // not supported: ERROR_INVALID_PARAMETER
constexpr ULONG STACK_SPARSE = 0;
constexpr ULONG STACK_COMMITTED = 2;
// Starts pfn(param) on a new thread; *ptid answers its id. The main thread
// is thread 1. cbStack is a hint (at least the host's minimum is used).
APIRET DosCreateThread(PTID ptid, PFNTHREAD pfn, ULONG param, ULONG flag, ULONG cbStack);
// A cooperative stop: the thread's message queue is told to quit (WM_QUIT),
// the caller waits a short while for the thread to end, and it is then
// joined, or else detached. The thread is never killed. Unknown thread or
// the caller itself: ERROR_INVALID_THREADID.
APIRET DosKillThread(TID tid);
constexpr ULONG EXIT_THREAD = 0;
constexpr ULONG EXIT_PROCESS = 1;
// EXIT_THREAD ends the calling thread (the process, on the main thread);
// EXIT_PROCESS ends the process with the result code.
void DosExit(ULONG action, ULONG result);
APIRET DosSleep(ULONG msec);

// The full DOS path of a module's file; hmod 0 is the program itself (what
// the program's first command-line argument names). ERROR_BUFFER_OVERFLOW
// when it does not fit cbName bytes. Where no drive of the table holds the
// program's directory, it lies on a drive of its own (the highest free
// letter) that no drive map shows; ERROR_PATH_NOT_FOUND only when every
// letter is taken.
APIRET DosQueryModuleName(HMODULE hmod, ULONG cbName, PCHAR pch);

// A path as the host writes it, as a user of the host types it: absolute
// ("/usr/bin/tool") or in the home directory ("~" alone or "~/notes.txt").
// Writes the full DOS path on the drive whose directory holds it most
// closely. ERROR_PATH_NOT_FOUND when it is not in that form or no drive
// holds it, ERROR_BUFFER_OVERFLOW when the answer does not fit cb bytes.
APIRET PlatformDosPathOfHostPath(PCSZ pszHostPath, PCHAR pszDosPath, ULONG cb);

// The kind of program a file is. Every program the host can execute answers
// NO_ERROR with FAPPTYP_NOTSPEC; a file the host cannot execute answers
// ERROR_BAD_EXE_FORMAT, a directory ERROR_ACCESS_DENIED, a missing file
// ERROR_FILE_NOT_FOUND or ERROR_PATH_NOT_FOUND.
constexpr ULONG FAPPTYP_NOTSPEC = 0x0000;
APIRET DosQueryAppType(PCSZ pszName, PULONG pFlags);

// ---------------------------------------------------------------------------
// Memory
// ---------------------------------------------------------------------------
constexpr ULONG PAG_READ = 0x0001;
constexpr ULONG PAG_WRITE = 0x0002;
constexpr ULONG PAG_EXECUTE = 0x0004;
constexpr ULONG PAG_GUARD = 0x0008;
constexpr ULONG PAG_COMMIT = 0x0010;
constexpr ULONG OBJ_TILE = 0x0040;
// Committed memory reads as zero. Freed with DosFreeMem.
APIRET DosAllocMem(PVOID* ppb, ULONG cb, ULONG flag);
APIRET DosFreeMem(PVOID pb);

constexpr ULONG DOSSUB_INIT = 0x0001;
constexpr ULONG DOSSUB_GROW = 0x0002;
constexpr ULONG DOSSUB_SPARSE_OBJ = 0x0004;
constexpr ULONG DOSSUB_SERIALIZE = 0x0008;
// A plain pool over a block from DosAllocMem: the whole block is usable
// (bookkeeping is kept outside it); sizes are rounded up to 8 bytes.
APIRET DosSubSetMem(PVOID pbBase, ULONG flag, ULONG cb);
APIRET DosSubAllocMem(PVOID pbBase, PVOID* ppb, ULONG cb);
APIRET DosSubFreeMem(PVOID pbBase, PVOID pb, ULONG cb);
APIRET DosSubUnsetMem(PVOID pbBase);
