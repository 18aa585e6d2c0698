#pragma once
// Path and name operations shared by the whole program. Paths are
// NUL-terminated byte strings with `\` as separator and an optional drive
// prefix (a letter and a colon); `:` and `\` are the only structural
// characters. None keeps state; each works on a buffer the caller owns.
//
// Buffers: full paths live in PATH_BUFFER_BYTES (264) bytes, name parts in
// NAME_BUFFER_BYTES (261). The operations that build a path into such a
// buffer refuse what does not fit instead of writing past it.
#include <cstddef>

#include "os2def.h"

constexpr ULONG PATH_BUFFER_BYTES = 264;
constexpr ULONG NAME_BUFFER_BYTES = 261;
// The current directory of a drive is asked for with this much room.
constexpr ULONG CURRENT_DIR_BYTES = 261;

// The national collating table: one weight per byte value. Starts as the
// table of the platform's default (a-z weigh as A-Z, every other byte its
// own value); the configuration loader fills it from DosQueryCollate.
extern UCHAR collatingTable[256];

// Cuts the path after its directory part, in place: "C:\DIR\FILE" -> "C:\DIR",
// "C:\FILE" -> "C:\", "C:FILE" -> "C:", "\FILE" -> "\", "FILE" -> "".
// Never goes above a root. Answers the position of the new end (the NUL).
char* PathCutToDir(char* path);
// Copies the source into the destination (PATH_BUFFER_BYTES; a longer
// source is cut to fit), then PathCutToDir. Answers the new end.
char* PathDirOf(char* destination, const char* source);
// A colon is structural only as the second byte (a drive prefix); after
// that it is a character of a name ("C:\\A:B" names A:B in C:\\).
//
// The part after the last backslash or drive prefix (the whole string when
// there is none), at most size - 1 bytes and a NUL, the rest of the size bytes
// zeroed. Answers the destination.
char* PathNameOf(char* destination, const char* source, ULONG size);

int HasWildcard(const char* text);  // 1 when it contains * or ?
int HasPathPart(const char* text);  // 1 when it contains \ or starts with a drive
// 1 when a typed path is in the host's form: it starts with "/" or "~/",
// or is "~" (a user of the host types paths so).
int IsHostFormPath(const char* text);
// Such a path as the DOS path on the drive that holds it, into
// PATH_BUFFER_BYTES bytes; 0 when no drive holds it or it does not fit.
int HostFormToDosPath(const char* text, char* dosPath);
int HasDot(const char* text);          // 1 when it contains a dot anywhere
int PathIsRooted(const char* path);    // 1 for "\..." and "X:\..."
int PathIsBareName(const char* text);  // 1 when it holds no backslash (empty too)

// Removes a drive prefix ("C:") in place.
void PathStripDrive(char* path);
// Drive index (0 = A) of the path's drive prefix, else of the current drive.
int PathDriveIndex(const char* path);

// Removes "." components and collapses "name\.." pairs in place; a run of
// leading ".." components stays for a join to resolve.
void PathNormalise(char* path);
// Resolves the relative path against the base (a PATH_BUFFER_BYTES buffer)
// and leaves the result in the base; normalises both in place first.
// Answers 0, or -1 when the result would not fit (the base is then left
// as it was after normalising).
int PathJoin(char* base, char* relative);
// Makes a full path in the destination (PATH_BUFFER_BYTES): 1 when the path
// was rooted already (copied as it is), 0 when completed from its drive's
// current directory, -1 when that directory cannot be read or the result
// does not fit. Normalises the source in place.
int PathMakeFull(char* destination, char* path);
// 1 when both paths name the same place, 0 when not, -1 when a current
// directory cannot be read or a path is too long to compare whole (264
// bytes or more). The arguments are not changed.
int PathSameLocation(const char* pathA, const char* pathB);

// Compares by collating weights: negative, 0 or positive. A null first name
// gives -1, else a null second name 1; a prefix sorts first.
int CollateCompare(const char* nameA, const char* nameB);

// 1 when at least one file (never a directory) matches the search pattern.
int FileExists(const char* fileSpec);
// Removes every double quote in place; the rest keeps its order.
void StripQuotes(char* text);

// Copies at most size - 1 bytes of the source and a NUL into the
// destination of size bytes; a null source copies as empty, and nothing
// happens for size 0. The two may overlap.
void CopyText(char* destination, const char* source, size_t size);
// Appends the name to the path with one separating backslash (none after a
// trailing backslash or onto an empty path). Nothing happens for an empty
// name, or when the path and the name together hold 262 characters or
// more; the path then stays unchanged. 1 when the name was appended, else 0.
// The path buffer must hold at least 263 bytes.
ULONG PathAppend(PSZ path, PCSZ name);
