#pragma once
// Platform-internal services of the control-program layer: the bridge
// between DOS paths and host paths, thread bookkeeping for the window
// system, and host error mapping. For other parts of the platform and for
// tests; the program itself uses dos/dos.h only.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dos/dos.h"

// Reads the drive table again (PANTHEL_DRIVES, else the drives file, else
// the defaults), and resets every drive's current directory and the current
// drive as at start-up. Open search handles stay valid; open files too.
void DosHostReset();

// Full DOS path ("C:\WORK\A.TXT", or relative to the current drive and
// directory) -> host path. Each component is looked up exactly, then
// without regard to case; a missing last component (or missing components)
// keep the spelling given. Never answers a path outside a drive: ".." stops
// at the drive's root. False for an unknown drive, a bad name or a path
// longer than 260 characters.
bool DosHostToHostPath(const char* dosPath, std::string& hostPath);

// Host path (absolute or relative to the host working directory) -> full
// DOS path on the drive whose directory holds it most closely. False when
// no drive holds it, or the result does not fit cb bytes.
bool DosHostFromHostPath(const std::string& hostPath, char* dosPath, size_t cb);

// Host directory of a drive (1 = A); false when the drive does not exist.
bool DosHostDriveRoot(ULONG disknum, std::string& hostDir);

// Host path of the current directory of the current drive (what the
// process's working directory follows); for starting programs.
std::string DosHostCurrentDirectory();

// The window system registers how DosKillThread tells a thread's message
// queue to quit (it posts WM_QUIT to that thread's queue).
void DosHostSetThreadStopHook(void (*hook)(TID));

// Our id of the calling thread: 1 for the main thread, the id DosCreateThread
// gave for its threads, a fresh id for any other thread on first use.
TID DosHostCurrentThread();

// The hard-error switch as DosError last set it (true: pop-ups enabled).
bool DosHostHardErrorsEnabled();

// How many listed entries, since the process started, had their stored
// attributes read from the host because they were not remembered (tests:
// a listing that should use the remembered bits adds none).
uint64_t DosHostStoredAttributeMisses();

// How many reads of open files, since the process started, went to the
// host (tests: a handle that reads ahead asks the host once per buffer).
uint64_t DosHostFileReads();

// A host errno value -> OS/2 return code (ENOSPC -> ERROR_DISK_FULL, EACCES
// and EPERM -> ERROR_ACCESS_DENIED, ENOENT -> ERROR_FILE_NOT_FOUND ...).
APIRET DosHostErrorFromErrno(int err);

// Tests only: every rename of the layer goes through `hook` (same arguments
// and answer as renameat2 on AT_FDCWD, errno set on failure), so that a test
// can make a rename fail as one across host file systems (EXDEV). nullptr
// restores the host call.
void DosHostSetRenameHook(int (*hook)(const char* from, const char* to, unsigned flags));

// The session bus. Without an address given and without a bus at the
// per-user place ($XDG_RUNTIME_DIR/bus), the host toolkit's bus library
// starts `dbus-launch` to find or start one: a process start at every
// start of the program, for a bus that is not there. This points the
// address at that per-user place instead, where a connection fails at
// once (or finds a bus started there since); an address given, or a bus
// there, is left alone. Called once, before the toolkit starts.
void DosHostQuietSessionBus();
// The environment for a program the layer starts: the process's own, as it
// was before DosHostQuietSessionBus changed it (the started program looks
// for its bus in its own way). Entries of the form NAME=VALUE.
std::vector<std::string> DosHostEnvironmentForPrograms();

// Watching host directories for changes by any process (one inotify
// descriptor for the process). A watch turns "changed" at the first change
// after its directory was last listed and stays so until the directory is
// listed again (DosFindFirst on it reads what the kernel holds first, so
// what the listing shows no longer counts); the callback runs each time the
// flag rises, on the thread that read the events. A subtree watch follows
// the directories below its root too (never through a link) and counts
// only directories made, removed or renamed. Answers the watch's id, 0 when
// the directory cannot be watched.
using DirWatchCallback = void (*)(unsigned long cookie);
int DosHostWatchDirectory(const std::string& hostDir, bool subtree, DirWatchCallback callback,
                          unsigned long cookie);
void DosHostUnwatchDirectory(int id);
// Reads pending events, then answers the watch's flag.
bool DosHostWatchChanged(int id);
// Reads pending events (the descriptor became readable).
void DosHostWatchDrain();
// The descriptor to wait on for events, -1 when the host offers none.
int DosHostWatchDescriptor();
// A listing of the directory of that device and inode begins: see above.
void DosHostWatchListed(uint64_t device, uint64_t inode);
// The same for an open directory whose identity is not at hand.
void DosHostWatchListed(int dirFd);
// Tests only: runs for each directory a tree watch follows below its root
// (when the watch begins, or when a directory is made or moved inside the
// tree), before the host watches it; no lock of the watches is held then.
// nullptr: none.
void DosHostSetWatchWalkHook(void (*hook)(const char* hostDir));

// Temporaries of this program beside a file it writes (host paths). The
// name of one tells its writer, so that one left by a writer that is gone
// (killed, crashed) can be told from one still being written. The first
// temporary of a run in a directory removes the stale ones of the prefix
// there first.
std::string DosHostTemporaryBeside(const std::string& target, const char* prefix);
// The same for a temporary made in the open directory `dirFd`: answers the
// name only.
std::string DosHostTemporaryIn(int dirFd, const char* prefix);

// Removes the stale temporaries of `prefix` in the host directory `dir`:
// those whose writer no longer runs. A temporary whose writer may still be
// running is never touched.
void DosHostRemoveStaleTemporaries(const std::string& dir, const char* prefix);
void DosHostRemoveStaleTemporariesAt(int dirFd, const char* prefix);
