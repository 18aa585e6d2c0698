#pragma once
// Shared inside the control-program layer only: the drive table, DOS path
// resolution, host error mapping, attributes and packed dates.
#include <sys/stat.h>
#include <sys/types.h>

#include <fcntl.h>

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos.h"

namespace dos_internal {

constexpr size_t kMaxPathChars = 260;  // longest DOS path accepted
constexpr size_t kMaxNameBytes = 255;  // longest name component

struct HeldDir;

// A DOS path resolved to the host.
struct ResolvedPath {
    int drive = -1;                  // 0 = A
    std::string host;                // host path
    std::vector<std::string> comps;  // components below the drive's root, as found on disk
    size_t missingAt = 0;            // index of the first missing component; == comps.size() when all exist
    // What resolving already learnt about `host`, so that a service need not
    // ask the host again: its lstat (or the errno of the lstat that failed),
    // and whether its parent was seen to be a directory.
    bool statKnown = false;
    int statErrno = 0;
    struct stat st {};
    bool parentIsDirectory = false;
    // The same lstat as statx (basic fields and birth time), where the
    // lookup was made that way.
    bool statxKnown = false;
    struct statx sx {};
    // Where the services reach the object: `at` relative to the directory
    // `atDir`. Outside a held directory that is AT_FDCWD and the host path;
    // below one (DosHoldDir) it is the open directory that holds the last
    // name, and that name alone, so that no name above it is looked up
    // again. `host` is then the path as it stood, for messages and the
    // remembered names only, never to reach the object.
    // Set false before resolving to leave the last name unlooked-at below a
    // held directory (the caller looks itself); `leafUnknown` then says so.
    bool statLeaf = true;
    bool leafUnknown = false;
    int atDir = AT_FDCWD;
    std::string at;
    std::shared_ptr<const int> atOwner;  // closes atDir where it was opened for this path
    bool belowHold = false;
    // The held directory this path names itself, when it is one.
    std::shared_ptr<HeldDir> held;
    // The identity its held directory's listing gave the last name, when
    // it was listed there: a different object under that name now is not
    // the entry that was listed.
    bool listedKnown = false;
    dev_t listedDev = 0;
    ino_t listedIno = 0;
    bool exists() const { return missingAt == comps.size(); }
    // False when an object stands at the name now but not the one listed.
    bool IsListed(const struct stat& now) const {
        return !listedKnown || (now.st_dev == listedDev && now.st_ino == listedIno);
    }
    // The answer for a path that must exist: 2 when only the last component
    // is missing, 3 when a directory on the way is.
    APIRET NotFoundError() const {
        return missingAt + 1 >= comps.size() ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
    }
    std::string DosPath() const;  // "C:\WORK\A.TXT"
};

// Makes the layer ready on first use (drive table, current directories,
// shims on PATH). Every service calls it.
void EnsureStarted();

// Resolves a DOS path (full or relative to the current drive and
// directory). Answers NO_ERROR, ERROR_INVALID_DRIVE, ERROR_INVALID_NAME,
// ERROR_FILENAME_EXCED_RANGE, ERROR_PATH_NOT_FOUND (empty path) or
// ERROR_INVALID_PARAMETER (null).
APIRET ResolveDosPath(PCSZ dosPath, ResolvedPath& out);
// The same for a path about to be read as a directory: where it exists as
// spelt and is a directory itself (not a link to one), it is opened on the
// way and *dirFd is its descriptor (the caller's to close), else -1 and the
// caller opens what was resolved. One walk along the path instead of two.
APIRET ResolveDosDirectory(PCSZ dosPath, ResolvedPath& out, int* dirFd);

// A search of a held directory remembers the identity of each entry it
// lists.
void NoteListed(HeldDir& dir, const char* name, dev_t dev, ino_t ino);

// A path to the object `r` reaches for the few host calls that take no
// directory descriptor (extended attributes): through /proc/self/fd below a
// held directory, else the host path.
std::string AtPath(const ResolvedPath& r);

// A name about to be created (the last component of `r`): ERROR_INVALID_NAME
// when it holds a wildcard, or on a FAT drive a character FAT refuses;
// else NO_ERROR. Names the host already holds are never checked.
APIRET CheckNewName(const ResolvedPath& r);
// Whether a drive (0 = A) has the FAT layout; the others are HPFS drives.
bool DriveIsFat(int drive);

// The host's rename with the flags of renameat2, relative to open
// directories; tests may stand in for it (DosHostSetRenameHook) to make it
// fail as a rename across file systems.
int HostRenameAt(int fromDir, const char* from, int toDir, const char* to, unsigned flags);

// Splits a DOS path into its directory part (with the drive prefix, e.g.
// "C:\WORK" or "C:" or "") and its last component.
void SplitDosPath(std::string_view path, std::string& dir, std::string& name);

// Case-insensitive lookup of `name` in host directory `dir`; answers the
// name as stored. False when there is none. The names of recently searched
// directories are remembered while the directory is unchanged, so that
// making many new names in one directory does not read it once per name.
// `dirSt`, when given, is the stat of `dir` just taken by the caller.
bool FindNameNoCase(const std::string& dir, std::string_view name, std::string& found,
                    const struct stat* dirSt = nullptr);
// What this layer itself made or removed (a host path) is entered into the
// remembered names at once, so that its own changes do not make them stale.
void NameCacheAdded(const std::string& hostPath);
void NameCacheRemoved(const std::string& hostPath);
// Where many names are made through a held directory (which looks nothing
// up without regard to case), its remembered names are let go instead:
// cheaper than keeping them up, and read again only when next asked for.
void NameCacheForget(const std::string& hostPath);

// True when some drive's current directory is the host directory with this
// device and inode.
bool IsAnyCurrentDirectory(dev_t dev, ino_t ino);

// After a directory was moved on its drive: a current directory at or
// below it follows it to its new place.
void CurrentDirectoriesMoved(const ResolvedPath& from, const ResolvedPath& to);

// errno -> return code. `io` is 'r' for reads, 'w' for writes, 0 otherwise.
APIRET ErrorFromErrno(int err, char io = 0);

// Attributes of a host object. `st` is the object's lstat; for a link the
// target's stat is taken (FILE_LINK added). `name` is the entry's name
// (for the dot-name rule); `dirfd`/`rel` or `path` address the object for
// the stored attributes.
ULONG StoredAttributeBits(int dirfd, const char* rel, bool followLink, bool isDir);
// The stored value of an entry, or -1 when nothing is stored.
int RawStoredBits(int dirfd, const char* rel, bool followLink);
constexpr int kStoredUnknown = -2;

// Where a listing may find the raw stored values of its entries read ahead
// (by dirent number and inode), or kStoredUnknown.
class StoredReadAhead {
public:
    virtual int Known(size_t index, uint64_t ino) const = 0;

protected:
    ~StoredReadAhead() = default;
};

// The same for an entry being listed, whose statx (the target's, for a
// followed link) is at hand: remembered across listings while the entry's
// ctime stays the same (and was already older than `nowNs`, the moment the
// search began, by a margin). What is not remembered is taken from `ahead`
// when it has it, else read; `misses` counts the entries not remembered.
ULONG ListedStoredBits(int dirfd, const char* rel, bool followLink, const struct statx& sx, int64_t nowNs,
                       const StoredReadAhead* ahead = nullptr, size_t index = 0, uint64_t* misses = nullptr);
int64_t NowNs();
ULONG AttributesFrom(mode_t mode, bool isLink, std::string_view name, ULONG stored);

// Stored (hidden, system, archived) attribute bits of a path, or the default
// (archived for files) when none are stored.
ULONG ReadStoredBits(const char* path, bool followLink, bool isDir);
// Writes the stored bits; succeeds without effect where the host file
// system has no extended attributes.
APIRET WriteStoredBits(const char* path, ULONG bits, bool isDir);

// Packs a host time into FDATE/FTIME (local time, seconds/2), clamped to
// 1980..2107; and back.
void PackTime(time_t t, FDATE& d, FTIME& tm);
bool UnpackTime(FDATE d, FTIME tm, time_t& t);

// Open-file bookkeeping, for deletion of files this process holds open.
bool IsFileOpen(dev_t dev, ino_t ino);

}  // namespace dos_internal
