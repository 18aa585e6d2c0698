#pragma once
// The file-system call layer: every change the program makes to files and
// directories, and most of its questions about drives, pass through these
// wrappers. A guarded wrapper switches the hard-error pop-ups off around
// its platform call (so a drive that is not ready yields a return code),
// the directory wrappers keep the tree cache current through the hooks the
// tree hands over at start-up, and copy and move create a missing target
// directory chain. Nothing here shows anything except ShowFsError; the
// layer keeps no state but those hooks.
//
// Results: a platform return code (0 success), a handle or count with -1
// for failure, or 1 for success and -1 for failure, as noted per wrapper.
#include "dos/dos.h"
#include "os2def.h"

// Attribute masks of the searches.
constexpr ULONG FS_ALL_FILES = 0x27;                  // archived, system, hidden, read-only
constexpr ULONG FS_ALL_FILES_AND_DIRS = 0x37;         // the same and directories
constexpr HFILE FS_NO_FILE = static_cast<HFILE>(-1);  // failure of FsCreateFile, FsOpenFile

// The tree's upkeep: told the path of each directory made or removed
// (hard-error pop-ups still off). Handed over by the tree at start-up; a
// null hook, and every hook before the hand-over, tells nobody.
using FSDIRECTORYHOOK = LONG (*)(PCSZ path);
void FsSetDirectoryHooks(FSDIRECTORYHOOK added, FSDIRECTORYHOOK removed);

// DosDelete. Return code.
APIRET FsDeleteFile(PCSZ path);
// DosDeleteDir; on success the directory-removed hook. Return code.
APIRET FsRemoveDir(PCSZ path);
// DosCreateDir; on success the directory-added hook. Return code.
APIRET FsMakeDir(PCSZ path);
// Makes every level of the path with FsMakeDir, from the left; the results
// of the levels before the last are ignored. Answers the code of the last.
APIRET FsMakePath(PCSZ path);
// 1 when the path exists and is a directory, else 0.
LONG FsIsDirectory(PCSZ path);

// Creates (or replaces) a file for reading and writing. Handle, or FS_NO_FILE.
HFILE FsCreateFile(PCSZ path);
// Opens an existing file with the access mode given and deny-read-write
// sharing. Handle, or FS_NO_FILE.
HFILE FsOpenFile(PCSZ path, ULONG accessMode);
// 1, or -1.
LONG FsCloseFile(HFILE file);
// Bytes read or written, or -1.
LONG FsReadFile(HFILE file, PVOID buffer, ULONG length);
LONG FsWriteFile(HFILE file, const void* buffer, ULONG length);

// Replaces the attributes of the path, keeping its dates. 0, or the code of
// the failing call.
APIRET FsSetAttributes(PCSZ path, ULONG attributes);
// Copies a file (option 0: fail when the target exists; DCPY_EXISTING:
// replace it). A missing target directory chain is made and the copy tried
// once more. The copy has the source's dates and attributes (the platform's
// copy sets them on the open target before it takes its name). Answers the
// code of the (last) copy.
APIRET FsCopyFile(PCSZ source, PCSZ target, ULONG option);
// Moves within a drive, making a missing target directory chain as the
// copy does. Answers the code of the (last) move.
APIRET FsMoveFile(PCSZ source, PCSZ target);

// DosHoldDir: the directory is held for a walk over it, so that the paths
// below it reach what the walk listed and nothing a link put in place of a
// name leads to. Return code; *hold is 0 on failure.
APIRET FsHoldDir(PCSZ path, HDIRHOLD* hold);
// Ends a hold of FsHoldDir (0: nothing to end).
void FsReleaseDir(HDIRHOLD hold);

// One-entry searches at FIL_STANDARD; *phdir receives the handle (pass
// HDIR_CREATE). 1 when an entry was returned, else -1.
LONG FsFindFirst(PCSZ fileSpec, PHDIR phdir, ULONG attributes, PFILEFINDBUF3 buffer);
LONG FsFindNext(HDIR hdir, PFILEFINDBUF3 buffer);
// Ends a search of FsFindFirst. 1, or -1.
LONG FsFindClose(HDIR hdir);

// Drive index (0 for A) of the current drive.
LONG FsCurrentDrive();
// The current directory of a drive (index 0 for A) without drive and
// leading backslash, into a buffer of `length` bytes. 1, or -1 (also when
// the directory does not fit).
LONG FsCurrentDir(LONG driveIndex, PSZ buffer, ULONG length);
// Byte figures of the drive with the upper-case letter given. 0, or -1.
LONG FsDriveSpace(CHAR driveLetter, ULONGLONG* totalBytes, ULONGLONG* freeBytes, ULONGLONG* usedBytes);
// The volume label of the drive, at most length - 1 characters and a NUL.
// 0, or -1.
LONG FsVolumeLabel(CHAR driveLetter, PSZ label, ULONG length);

// The message a failing return code is shown with (0 for code 0, which
// shows nothing; 6 for a code the table does not know).
ULONG FsErrorMessageId(APIRET rc);
// Shows the message of the code in the OK/Cancel error box: 0 for code 0
// (nothing shown), else 1 for OK, 2 for Cancel, 65535 when the message
// cannot be loaded.
ULONG ShowFsError(APIRET rc);
