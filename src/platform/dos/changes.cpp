// Changes to files and directories: DosDelete, DosCreateDir, DosDeleteDir,
// DosCopy, DosMove, and path information (DosQueryPathInfo,
// DosSetPathInfo).
//
// Nothing here follows a symbolic link when it changes something: a link
// is deleted, copied and moved as itself. The read-only attribute is
// honoured even where the host (a privileged user) would ignore it.
#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <dirent.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <memory>
#include <random>
#include <string>

#include "dos/dos.h"
#include "dos/dos_host.h"
#include "dos/dos_internal.h"

namespace {

using namespace dos_internal;

bool IsReadOnly(const struct stat& st) {
    return !(st.st_mode & S_IWUSR);
}

// ---------------------------------------------------------------------------
// Copying
// ---------------------------------------------------------------------------

struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd() {
        if (fd >= 0) close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
};

// The progress hook of this thread's copies.
struct CopyProgress {
    PFNCOPYPROGRESS hook = nullptr;
    PVOID user = nullptr;
};
thread_local CopyProgress t_progress;

constexpr int64_t kReportEveryNs = 50'000'000;  // 50 ms
// With a hook, the data goes in steps small enough that a stop asked for
// between reports takes effect well within a fifth of a second, also on
// slow media.
constexpr size_t kStepBytes = 2 << 20;

int64_t MonotonicNs() {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// Reports a file's progress to the hook when the last report is 50 ms old:
// false when the hook asks to stop.
class ProgressReporter {
public:
    explicit ProgressReporter(uint64_t size) : size_(size), last_(MonotonicNs()) {}
    bool Copied(uint64_t bytes) {
        done_ += bytes;
        if (!t_progress.hook) return true;
        const int64_t now = MonotonicNs();
        if (now - last_ < kReportEveryNs) return true;
        last_ = now;
        return t_progress.hook(done_, size_, t_progress.user) != FALSE;
    }
    bool Reporting() const { return t_progress.hook != nullptr; }

private:
    uint64_t size_;
    uint64_t done_ = 0;
    int64_t last_;
};

// Moves the data with the kernel's own copy, falling back to a large
// buffer where the host cannot copy between the two files. Copies to the
// end of the data, whatever the size read before said: a file that grows
// while it is copied is copied whole, and files whose size reads 0 although
// they hold data (under /proc, on some network and FUSE file systems) are
// read to their end. Answers 0 or the errno of the failure (ECANCELED when
// the progress hook stopped it); `readSide` tells whether reading the
// source failed.
int CopyData(int in, int out, bool& readSide, uint64_t size) {
    readSide = false;
    bool copied = false;
    ProgressReporter progress(size);
    const size_t step = progress.Reporting() ? kStepBytes : size_t{1} << 30;
    for (;;) {
        ssize_t n = copy_file_range(in, nullptr, out, nullptr, step, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP ||
                errno == EBADF) {
                break;
            }
            return errno;
        }
        // After data, 0 is the end of it. At the start, some file systems
        // answer 0 where they cannot copy (files under /proc): reading
        // settles it.
        if (n == 0) {
            if (copied) return 0;
            break;
        }
        copied = true;
        if (!progress.Copied(static_cast<uint64_t>(n))) return ECANCELED;
    }
    constexpr size_t kBuf = 1 << 20;
    std::unique_ptr<char[]> buf(new char[kBuf]);
    for (;;) {
        ssize_t n = read(in, buf.get(), kBuf);
        if (n < 0) {
            if (errno == EINTR) continue;
            readSide = true;
            return errno;
        }
        if (n == 0) return 0;
        ssize_t off = 0;
        while (off < n) {
            ssize_t w = write(out, buf.get() + off, static_cast<size_t>(n - off));
            if (w < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            off += w;
        }
        if (!progress.Copied(static_cast<uint64_t>(n))) return ECANCELED;
    }
}

// The answer for a copy that failed with errno e.
APIRET CopyError(int e, bool readSide) {
    return e == ECANCELED ? ERROR_INTERRUPT : ErrorFromErrno(e, readSide ? 'r' : 'w');
}

// A temporary name of this layer's own pattern, for a copy written beside
// its target in the open directory `dir`. The name tells its writer, so that
// what a killed copy left is removed the next time a copy is written there.
std::string TempNameIn(int dir) {
    return DosHostTemporaryIn(dir, ".panthel-");
}

// An object as a copy reaches it: `name` in the open directory `dir`, and
// its host path for the remembered names.
struct Place {
    int dir = AT_FDCWD;
    std::string name;
    std::string host;
    bool held = false;  // reached through a held directory
};

Place Child(int dir, const Place& parent, const char* name) {
    return Place{dir, name, parent.host + "/" + name, parent.held};
}

// A name a copy made, for the remembered names of its directory.
void NoteMade(const Place& p) {
    if (p.held) {
        NameCacheForget(p.host);
    } else {
        NameCacheAdded(p.host);
    }
}

// The host path of an open descriptor, for the calls that take no
// directory descriptor.
std::string FdPath(int fd) {
    char path[32];
    snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    return path;
}

// The place a resolved path names: the directory it was resolved through,
// or (outside a held directory) its parent, opened here and kept open by
// `owner`. False with errno set when the parent cannot be opened.
bool PlaceOf(const ResolvedPath& r, Place& p, Fd& owner) {
    p.host = r.host;
    p.held = r.belowHold;
    if (r.atDir != AT_FDCWD) {
        p.dir = r.atDir;
        p.name = r.at;
        return true;
    }
    const size_t slash = r.host.rfind('/');
    std::string dir = "/";
    p.name = ".";
    if (slash != std::string::npos) {
        if (slash > 0) dir.assign(r.host, 0, slash);
        if (slash + 1 < r.host.size()) p.name.assign(r.host, slash + 1, std::string::npos);
    }
    owner.fd = open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    p.dir = owner.fd;
    return owner.fd >= 0;
}

// The stored attributes travel with the copy. Written while the target is
// still writable: the host asks for write permission to set them.
void CopyStoredAttributes(int fromFd, int toFd) {
    char buf[32];
    ssize_t n = fgetxattr(fromFd, "user.DOSATTRIB", buf, sizeof buf);
    if (n <= 0) return;
    if (fsetxattr(toFd, "user.DOSATTRIB", buf, static_cast<size_t>(n), 0) != 0 && errno == EBADF) {
        setxattr(FdPath(toFd).c_str(), "user.DOSATTRIB", buf, static_cast<size_t>(n), 0);
    }
}

// Unnamed files (O_TMPFILE) are named through /proc/self/fd.
bool UnnamedFilesUsable() {
    static const bool usable = access("/proc/self/fd", F_OK) == 0;
    return usable;
}

// Gives an unnamed file its name: 0 or the errno. Straight from the handle
// where the host allows it, else through /proc.
int LinkUnnamed(int fd, const Place& dst) {
    static std::atomic<bool> direct{true};
    if (direct && linkat(fd, "", dst.dir, dst.name.c_str(), AT_EMPTY_PATH) == 0) return 0;
    if (direct && errno != EPERM && errno != ENOENT && errno != EINVAL) return errno;
    direct = false;
    return linkat(AT_FDCWD, FdPath(fd).c_str(), dst.dir, dst.name.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0
                                                                                                   : errno;
}

// `dstKnown`, when given, is what resolving the target learnt of it.
APIRET CopyOne(const Place& src, const struct stat& sst, const Place& dst, ULONG opt,
               const ResolvedPath* dstKnown = nullptr);

// Opens a file to be copied: never through a link at its name, never
// waiting for a writer (a pipe) or a device, and only when what was opened
// is the regular file that was looked at (`sst`). Anything else put in its
// place meanwhile would never end, or never start: a pipe or a device is
// refused as access denied, another file as not found.
APIRET OpenCopySource(const Place& src, const struct stat& sst, Fd& in) {
    in.fd = openat(src.dir, src.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (in.fd < 0) return errno == ELOOP ? ERROR_FILE_NOT_FOUND : ErrorFromErrno(errno, 'r');
    struct stat ist;
    if (fstat(in.fd, &ist) != 0) return ErrorFromErrno(errno, 'r');
    if (!S_ISREG(ist.st_mode)) return ERROR_ACCESS_DENIED;
    if (ist.st_dev != sst.st_dev || ist.st_ino != sst.st_ino) return ERROR_FILE_NOT_FOUND;
    // O_NONBLOCK stays: it changes nothing for a regular file.
    return NO_ERROR;
}

// A regular file. The copy is written beside the target, without a name or
// under a temporary one, and takes the target's name only when complete
// (data, then dates and attributes), so that no partial file ever stands
// under the final name, even after a crash; a failure removes it and leaves
// an old target as it was. A new target takes its name only if nothing has
// appeared there meanwhile; a replaced one (a file or a link) is replaced
// by the rename.
//
// `opened`, when not -1, is the source already opened as OpenCopySource
// would (the copy closes it). With `nameUnchecked` the target's name was not
// looked up first: when something stands there, nothing is changed and the
// answer is ERROR_FILE_EXISTS.
APIRET CopyFile(const Place& src, const struct stat& sst, const Place& dst, bool append, bool replace,
                int opened = -1, bool nameUnchecked = false) {
    Fd in(opened);
    if (opened < 0) {
        if (APIRET rc = OpenCopySource(src, sst, in); rc != NO_ERROR) return rc;
    }
    const auto failed = [&](int e, bool readSide) {
        return nameUnchecked && e == EEXIST ? ERROR_FILE_EXISTS : CopyError(e, readSide);
    };
    mode_t mode = sst.st_mode & 07777;
    if (append) {
        Fd out(openat(dst.dir, dst.name.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW));
        if (out.fd < 0) return ErrorFromErrno(errno, 'w');
        struct stat dstSt;
        fstat(out.fd, &dstSt);
        bool readSide = false;
        int e = CopyData(in.fd, out.fd, readSide, static_cast<uint64_t>(sst.st_size));
        if (e) {
            if (ftruncate(out.fd, dstSt.st_size) != 0) {
                // Nothing more can be done for the old content.
            }
            return CopyError(e, readSide);
        }
        return NO_ERROR;
    }
    bool readSide = false;
    // Data, then dates and attributes, before the file takes its name.
    // `made` is the mode the file was made with, where it is known.
    auto fill = [&](int fd, mode_t made) {
        int e = CopyData(in.fd, fd, readSide, static_cast<uint64_t>(sst.st_size));
        if (!e) {
            CopyStoredAttributes(in.fd, fd);
            struct timespec times[2] = {sst.st_atim, sst.st_mtim};
            futimens(fd, times);
            if (made != mode && fchmod(fd, mode) != 0) e = errno;
        }
        return e;
    };
    if (!replace && UnnamedFilesUsable()) {
        // A new target: a file without a name in the target's directory,
        // linked to its name only when complete and only if nothing has
        // appeared there meanwhile. A crash leaves nothing behind. Having
        // no name, it is made with the source's mode at once, writable by
        // its owner (the stored attributes need that); only where that, the
        // mask or the directory's defaults made it otherwise is the mode
        // set again.
        Fd out(openat(dst.dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, (mode & 0777) | S_IWUSR));
        if (out.fd >= 0) {
            struct stat made;
            int e = fill(out.fd, fstat(out.fd, &made) == 0 ? made.st_mode & 07777 : ~mode);
            if (!e) e = LinkUnnamed(out.fd, dst);
            const bool linked = !e;
            if (close(out.fd) != 0 && !e) e = errno;
            out.fd = -1;
            if (e) {
                if (linked) unlinkat(dst.dir, dst.name.c_str(), 0);
                return failed(e, readSide);
            }
            NoteMade(dst);
            return NO_ERROR;
        }
        // The file system has no unnamed files: a temporary name instead.
    }
    const std::string tmp = TempNameIn(dst.dir);
    Fd out(openat(dst.dir, tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (out.fd < 0) return ErrorFromErrno(errno, 'w');
    int e = fill(out.fd, ~mode);
    // Closed on every way out: an unlinked file keeps its space while open.
    if (close(out.fd) != 0 && !e) e = errno;
    out.fd = -1;
    if (!e &&
        HostRenameAt(dst.dir, tmp.c_str(), dst.dir, dst.name.c_str(), replace ? 0 : RENAME_NOREPLACE) != 0)
        e = errno;
    if (e) {
        unlinkat(dst.dir, tmp.c_str(), 0);
        return failed(e, readSide);
    }
    NoteMade(dst);
    return NO_ERROR;
}

APIRET CopyLink(const Place& src, const Place& dst) {
    char target[4096];
    ssize_t n = readlinkat(src.dir, src.name.c_str(), target, sizeof target - 1);
    // No link there any more: the entry looked at has gone.
    if (n < 0) return errno == EINVAL ? ERROR_FILE_NOT_FOUND : ErrorFromErrno(errno, 'r');
    target[n] = 0;
    const std::string tmp = TempNameIn(dst.dir);
    if (symlinkat(target, dst.dir, tmp.c_str()) != 0) return ErrorFromErrno(errno, 'w');
    if (HostRenameAt(dst.dir, tmp.c_str(), dst.dir, dst.name.c_str(), 0) != 0) {
        int e = errno;
        unlinkat(dst.dir, tmp.c_str(), 0);
        return ErrorFromErrno(e, 'w');
    }
    NoteMade(dst);
    return NO_ERROR;
}

// A whole tree, walked through open directories: each one is entered from
// the one above it without following a link, so a link put in place of a
// directory of either tree meanwhile is never entered. An entry that cannot
// be looked at (a directory that may be read but not searched) fails the
// copy rather than being passed over.
APIRET CopyTree(const Place& src, const struct stat& sst, const Place& dst, ULONG opt) {
    struct stat dstSt;
    // The target directory must be a directory or be made; where it cannot
    // be (a file in the way), the answer is ERROR_DIRECTORY.
    if (fstatat(dst.dir, dst.name.c_str(), &dstSt, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!S_ISDIR(dstSt.st_mode)) return ERROR_DIRECTORY;
    } else if (mkdirat(dst.dir, dst.name.c_str(), (sst.st_mode & 07777) | S_IRWXU) != 0) {
        int e = errno;
        return e == EEXIST || e == ENOTDIR ? ERROR_DIRECTORY : ErrorFromErrno(e, 'w');
    } else {
        NoteMade(dst);
    }
    Fd in(openat(src.dir, src.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (in.fd < 0) return ErrorFromErrno(errno, 'r');
    struct stat ist;
    if (fstat(in.fd, &ist) != 0 || ist.st_dev != sst.st_dev || ist.st_ino != sst.st_ino)
        return ERROR_PATH_NOT_FOUND;
    Fd out(openat(dst.dir, dst.name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (out.fd < 0) return errno == ELOOP || errno == ENOTDIR ? ERROR_DIRECTORY : ErrorFromErrno(errno, 'w');
    const int listFd = dup(in.fd);
    DIR* d = listFd >= 0 ? fdopendir(listFd) : nullptr;
    if (!d) {
        if (listFd >= 0) close(listFd);
        return ErrorFromErrno(errno, 'r');
    }
    APIRET rc = NO_ERROR;
    for (;;) {
        errno = 0;
        dirent* e = readdir(d);
        if (!e) {
            if (errno) rc = ErrorFromErrno(errno, 'r');
            break;
        }
        const char* nm = e->d_name;
        if (nm[0] == '.' && (nm[1] == 0 || (nm[1] == '.' && nm[2] == 0))) continue;
        struct stat st;
        if (fstatat(in.fd, nm, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT) continue;  // gone since it was listed
            rc = ErrorFromErrno(errno, 'r');
            break;
        }
        rc = CopyOne(Child(in.fd, src, nm), st, Child(out.fd, dst, nm), opt);
        if (rc != NO_ERROR) break;
    }
    closedir(d);
    if (rc == NO_ERROR) {
        const std::string outPath = FdPath(out.fd);
        CopyStoredAttributes(in.fd, out.fd);
        chmod(outPath.c_str(), sst.st_mode & 07777);
        struct timespec times[2] = {sst.st_atim, sst.st_mtim};
        utimensat(AT_FDCWD, outPath.c_str(), times, 0);
    }
    return rc;
}

APIRET CopyOne(const Place& src, const struct stat& sst, const Place& dst, ULONG opt,
               const ResolvedPath* dstKnown) {
    if (S_ISDIR(sst.st_mode)) return CopyTree(src, sst, dst, opt);
    struct stat dstSt;
    bool exists;
    if (dstKnown && dstKnown->statKnown) {
        exists = dstKnown->statErrno == 0;
        if (exists) dstSt = dstKnown->st;
    } else {
        exists = fstatat(dst.dir, dst.name.c_str(), &dstSt, AT_SYMLINK_NOFOLLOW) == 0;
    }
    if (exists) {
        if (dstSt.st_dev == sst.st_dev && dstSt.st_ino == sst.st_ino) return ERROR_SHARING_VIOLATION;
        if (!(opt & (DCPY_EXISTING | DCPY_APPEND))) return ERROR_ACCESS_DENIED;
        if (S_ISDIR(dstSt.st_mode)) return ERROR_ACCESS_DENIED;
        if (!S_ISLNK(dstSt.st_mode) && IsReadOnly(dstSt)) return ERROR_ACCESS_DENIED;
        if (IsFileOpen(dstSt.st_dev, dstSt.st_ino)) return ERROR_SHARING_VIOLATION;
    }
    if (S_ISLNK(sst.st_mode)) return CopyLink(src, dst);
    if (!S_ISREG(sst.st_mode)) return ERROR_ACCESS_DENIED;  // devices, pipes, sockets
    // A link at the target is an entry of its own: replaced by the rename
    // of the complete copy, never written through, never removed first.
    bool append = exists && (opt & DCPY_APPEND) && S_ISREG(dstSt.st_mode);
    return CopyFile(src, sst, dst, append, exists && !append);
}

bool IsInside(const std::string& inner, const std::string& outer) {
    return inner.size() > outer.size() && inner.compare(0, outer.size(), outer) == 0 &&
           (inner[outer.size()] == '/' || outer == "/");
}

// The lstat of a resolved path that must exist.
APIRET ResolveKnown(const ResolvedPath& r, struct stat& st) {
    if (!r.exists()) {
        // Below a held directory that may be read but not searched.
        if (r.statKnown && (r.statErrno == EACCES || r.statErrno == EPERM)) return ERROR_ACCESS_DENIED;
        return r.NotFoundError();
    }
    if (r.statKnown && r.statErrno == 0) {
        st = r.st;
    } else if (fstatat(r.atDir, r.at.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        return ErrorFromErrno(errno);
    }
    // A listed name that now stands for another object: the entry that was
    // listed is gone.
    if (!r.IsListed(st)) return ERROR_FILE_NOT_FOUND;
    return NO_ERROR;
}

// Resolves a path that must exist; its lstat in `st`.
APIRET ResolveExisting(PCSZ path, ResolvedPath& r, struct stat& st) {
    if (APIRET rc = ResolveDosPath(path, r); rc != NO_ERROR) return rc;
    return ResolveKnown(r, st);
}

// The parent of a path that is to be made must exist as a directory.
APIRET ParentExists(const ResolvedPath& r) {
    if (r.missingAt + 1 < r.comps.size()) return ERROR_PATH_NOT_FOUND;
    if (r.parentIsDirectory) return NO_ERROR;  // seen while resolving
    size_t slash = r.host.rfind('/');
    std::string parent =
        (slash == 0 || slash == std::string::npos) ? std::string("/") : r.host.substr(0, slash);
    struct stat st;
    if (stat(parent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return ERROR_PATH_NOT_FOUND;
    return NO_ERROR;
}

}  // namespace

namespace {
int (*renameHook)(const char*, const char*, unsigned) = nullptr;
}  // namespace

void DosHostSetRenameHook(int (*hook)(const char* from, const char* to, unsigned flags)) {
    renameHook = hook;
}

namespace dos_internal {

int HostRenameAt(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
    if (renameHook) {
        // The hook sees host paths, where the directories stand now.
        const auto hostPath = [](int dir, const char* name) {
            if (dir == AT_FDCWD) return std::string(name);
            char buf[4096];
            const ssize_t n = readlink(FdPath(dir).c_str(), buf, sizeof buf - 1);
            return std::string(buf, n > 0 ? static_cast<size_t>(n) : 0) + "/" + name;
        };
        const std::string f = hostPath(fromDir, from);
        const std::string t = hostPath(toDir, to);
        return renameHook(f.c_str(), t.c_str(), flags);
    }
    if (renameat2(fromDir, from, toDir, to, flags) == 0) return 0;
    if (flags == RENAME_NOREPLACE && (errno == EINVAL || errno == ENOSYS)) {
        // A file system without no-replace renames: take the name only if
        // nothing stands there (a link that makes it is not replaced).
        if (linkat(fromDir, from, toDir, to, 0) == 0) return unlinkat(fromDir, from, 0) == 0 ? 0 : -1;
        if (errno == EEXIST) return -1;
        struct stat st;
        if (fstatat(toDir, to, &st, AT_SYMLINK_NOFOLLOW) == 0) {
            errno = EEXIST;
            return -1;
        }
        return renameat(fromDir, from, toDir, to);
    }
    return -1;
}

}  // namespace dos_internal

APIRET DosDelete(PCSZ pszFile) {
    ResolvedPath r;
    struct stat st;
    if (APIRET rc = ResolveExisting(pszFile, r, st); rc != NO_ERROR) return rc;
    if (r.comps.empty() || S_ISDIR(st.st_mode)) return ERROR_ACCESS_DENIED;
    if (!S_ISLNK(st.st_mode)) {
        if (IsReadOnly(st)) return ERROR_ACCESS_DENIED;
        if (IsFileOpen(st.st_dev, st.st_ino)) return ERROR_SHARING_VIOLATION;
    }
    if (unlinkat(r.atDir, r.at.c_str(), 0) != 0) return ErrorFromErrno(errno);
    NameCacheRemoved(r.host);
    return NO_ERROR;
}

APIRET DosCreateDir(PCSZ pszDirName, PEAOP2 peaop2) {
    (void)peaop2;
    ResolvedPath r;
    if (APIRET rc = ResolveDosPath(pszDirName, r); rc != NO_ERROR) return rc;
    if (r.comps.empty() || r.exists()) return ERROR_ACCESS_DENIED;
    if (APIRET rc = ParentExists(r); rc != NO_ERROR) return rc;
    if (APIRET rc = CheckNewName(r); rc != NO_ERROR) return rc;
    if (mkdirat(r.atDir, r.at.c_str(), 0777) != 0) {
        APIRET rc = ErrorFromErrno(errno, 'w');
        return rc == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : rc;
    }
    NameCacheAdded(r.host);
    return NO_ERROR;
}

APIRET DosDeleteDir(PCSZ pszDir) {
    ResolvedPath r;
    struct stat st;
    if (APIRET rc = ResolveExisting(pszDir, r, st); rc != NO_ERROR) {
        return rc == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : rc;
    }
    if (S_ISLNK(st.st_mode)) {
        // The link itself goes; what it points at stays.
        if (unlinkat(r.atDir, r.at.c_str(), 0) != 0) return ErrorFromErrno(errno);
        NameCacheRemoved(r.host);
        return NO_ERROR;
    }
    if (!S_ISDIR(st.st_mode)) return ERROR_PATH_NOT_FOUND;
    if (r.comps.empty() || IsAnyCurrentDirectory(st.st_dev, st.st_ino)) return ERROR_CURRENT_DIRECTORY;
    if (unlinkat(r.atDir, r.at.c_str(), AT_REMOVEDIR) != 0) return ErrorFromErrno(errno);
    NameCacheRemoved(r.host);
    return NO_ERROR;
}

void DosSetCopyProgressHook(PFNCOPYPROGRESS hook, PVOID user) {
    t_progress.hook = hook;
    t_progress.user = user;
}

namespace {

// What a copy starts from: the source's lstat and, for a regular file
// below a held directory, the file opened (its name looked up only once).
APIRET CopySource(PCSZ path, ResolvedPath& from, struct stat& st, Fd& in) {
    from.statLeaf = false;
    if (APIRET rc = ResolveDosPath(path, from); rc != NO_ERROR) return rc;
    if (!from.leafUnknown) return ResolveKnown(from, st);
    in.fd = openat(from.atDir, from.at.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (in.fd >= 0 && fstat(in.fd, &st) != 0) return ErrorFromErrno(errno, 'r');
    if (in.fd >= 0 && !S_ISREG(st.st_mode)) {
        // A directory is walked, and anything else refused, from its stat.
        close(in.fd);
        in.fd = -1;
    }
    if (in.fd < 0 && fstatat(from.atDir, from.at.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        const int e = errno;
        if (e == ENOENT) return from.NotFoundError();
        return ErrorFromErrno(e);
    }
    if (!from.IsListed(st)) return ERROR_FILE_NOT_FOUND;
    return NO_ERROR;
}

}  // namespace

APIRET DosCopy(PCSZ pszOld, PCSZ pszNew, ULONG ulOption) {
    if (ulOption & ~(DCPY_EXISTING | DCPY_APPEND | DCPY_FAILEAS)) return ERROR_INVALID_PARAMETER;
    ResolvedPath from;
    struct stat st;
    Fd in(-1);
    if (APIRET rc = CopySource(pszOld, from, st, in); rc != NO_ERROR) return rc;
    ResolvedPath to;
    to.statLeaf = false;
    if (APIRET rc = ResolveDosPath(pszNew, to); rc != NO_ERROR) return rc;
    if (to.comps.empty()) return ERROR_ACCESS_DENIED;
    const auto newTargetOk = [&] {
        if (to.exists()) return NO_ERROR;
        if (APIRET rc = ParentExists(to); rc != NO_ERROR) return rc;
        return CheckNewName(to);
    };
    if (!to.leafUnknown) {
        if (APIRET rc = newTargetOk(); rc != NO_ERROR) return rc;
    }
    if (S_ISDIR(st.st_mode) && (IsInside(to.host, from.host) || to.host == from.host)) {
        return ERROR_CIRCULARITY_REQUESTED;
    }
    Place src;
    Place dst;
    Fd srcParent(-1);
    Fd dstParent(-1);
    if (!PlaceOf(from, src, srcParent) || !PlaceOf(to, dst, dstParent)) return ErrorFromErrno(errno);
    // A new file below a held directory: its name is not looked up first,
    // the complete copy takes it only if nothing stands there. Anything
    // there is then looked at as below.
    if (to.leafUnknown && in.fd >= 0 && ulOption == 0 && CheckNewName(to) == NO_ERROR) {
        const int opened = in.fd;
        in.fd = -1;
        const APIRET rc = CopyFile(src, st, dst, false, false, opened, true);
        if (rc != ERROR_FILE_EXISTS) return rc;
    }
    if (to.leafUnknown) {
        to.leafUnknown = false;
        to.statKnown = true;
        to.statErrno = fstatat(to.atDir, to.at.c_str(), &to.st, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
        to.missingAt = to.statErrno == 0 ? to.comps.size() : to.comps.size() - 1;
        if (APIRET rc = newTargetOk(); rc != NO_ERROR) return rc;
    }
    return CopyOne(src, st, dst, ulOption, &to);
}

APIRET DosMove(PCSZ pszOld, PCSZ pszNew) {
    ResolvedPath from;
    struct stat st;
    if (APIRET rc = ResolveExisting(pszOld, from, st); rc != NO_ERROR) return rc;
    ResolvedPath to;
    if (APIRET rc = ResolveDosPath(pszNew, to); rc != NO_ERROR) return rc;
    if (to.drive != from.drive) return ERROR_NOT_SAME_DEVICE;
    if (from.comps.empty() || to.comps.empty()) return ERROR_ACCESS_DENIED;
    if (S_ISDIR(st.st_mode) && IsInside(to.host, from.host)) return ERROR_CIRCULARITY_REQUESTED;
    std::string target = to.host;
    std::string targetAt = to.at;
    if (to.exists()) {
        struct stat tst;
        if (fstatat(to.atDir, to.at.c_str(), &tst, AT_SYMLINK_NOFOLLOW) == 0) {
            bool same = tst.st_dev == st.st_dev && tst.st_ino == st.st_ino;
            if (!same) return ERROR_ACCESS_DENIED;
            // The same entry under another spelling: a change of case only.
            std::string dir;
            std::string name;
            SplitDosPath(pszNew, dir, name);
            target = to.host.substr(0, to.host.rfind('/') + 1) + name;
            if (target == from.host) return NO_ERROR;
            targetAt = to.atDir == AT_FDCWD ? target : name;
        }
    } else if (APIRET rc = ParentExists(to); rc != NO_ERROR) {
        return rc;
    } else if (APIRET rc = CheckNewName(to); rc != NO_ERROR) {
        return rc;
    }
    int e = HostRenameAt(from.atDir, from.at.c_str(), to.atDir, targetAt.c_str(), RENAME_NOREPLACE) == 0
                ? 0
                : errno;
    if (e == 0) {
        NameCacheRemoved(from.host);
        NameCacheAdded(target);
        if (S_ISDIR(st.st_mode)) {
            ResolvedPath moved = to;
            moved.comps.back() = target.substr(target.rfind('/') + 1);
            CurrentDirectoriesMoved(from, moved);
        }
        return NO_ERROR;
    }
    // Two host file systems under one drive: the caller copies and deletes.
    if (e == EXDEV) return ERROR_ACCESS_DENIED;
    APIRET rc = ErrorFromErrno(e);
    return rc == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : rc;
}

// ---------------------------------------------------------------------------
// Path information
// ---------------------------------------------------------------------------

APIRET DosQueryPathInfo(PCSZ pszPathName, ULONG ulInfoLevel, PVOID pInfoBuf, ULONG cbInfoBuf) {
    if (!pInfoBuf) return ERROR_INVALID_PARAMETER;
    if (ulInfoLevel == FIL_QUERYFULLNAME) {
        ResolvedPath r;
        if (APIRET rc = ResolveDosPath(pszPathName, r); rc != NO_ERROR) return rc;
        std::string full = r.DosPath();
        if (full.size() + 1 > cbInfoBuf) return ERROR_BUFFER_OVERFLOW;
        memcpy(pInfoBuf, full.c_str(), full.size() + 1);
        return NO_ERROR;
    }
    if (ulInfoLevel != FIL_STANDARD) return ERROR_INVALID_LEVEL;
    if (cbInfoBuf < sizeof(FILESTATUS3)) return ERROR_BUFFER_OVERFLOW;
    ResolvedPath r;
    struct stat lst;
    if (APIRET rc = ResolveExisting(pszPathName, r, lst); rc != NO_ERROR) return rc;
    bool isLink = S_ISLNK(lst.st_mode);
    struct statx sx;
    if (!isLink && r.statxKnown) {
        sx = r.sx;  // the lookup that resolved the path asked for exactly this
    } else if (statx(r.atDir, r.at.c_str(), isLink ? 0 : AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME,
                     &sx) != 0) {
        if (!isLink) return ErrorFromErrno(errno);
        // A link that points nowhere: a file of size 0.
        statx(r.atDir, r.at.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &sx);
        sx.stx_mode = S_IFREG | 0644;
        sx.stx_size = 0;
        sx.stx_blocks = 0;
    }
    bool isDir = S_ISDIR(sx.stx_mode);
    std::string name = r.comps.empty() ? std::string() : r.comps.back();
    ULONG stored = ReadStoredBits(AtPath(r).c_str(), isLink, isDir);
    FILESTATUS3 fs{};
    PackTime(sx.stx_mask & STATX_BTIME ? sx.stx_btime.tv_sec : sx.stx_mtime.tv_sec, fs.fdateCreation,
             fs.ftimeCreation);
    PackTime(sx.stx_atime.tv_sec, fs.fdateLastAccess, fs.ftimeLastAccess);
    PackTime(sx.stx_mtime.tv_sec, fs.fdateLastWrite, fs.ftimeLastWrite);
    fs.cbFile = isDir ? 0 : sx.stx_size;
    fs.cbFileAlloc = isDir ? 0 : sx.stx_blocks * 512;
    fs.attrFile = AttributesFrom(sx.stx_mode, isLink, name, stored);
    memcpy(pInfoBuf, &fs, sizeof fs);
    return NO_ERROR;
}

APIRET DosSetPathInfo(PCSZ pszPathName, ULONG ulInfoLevel, PVOID pInfoBuf, ULONG cbInfoBuf, ULONG flOptions) {
    (void)flOptions;
    if (!pInfoBuf) return ERROR_INVALID_PARAMETER;
    if (ulInfoLevel != FIL_STANDARD) return ERROR_INVALID_LEVEL;
    if (cbInfoBuf < sizeof(FILESTATUS3)) return ERROR_INSUFFICIENT_BUFFER;
    FILESTATUS3 fs;
    memcpy(&fs, pInfoBuf, sizeof fs);
    ResolvedPath r;
    struct stat st;
    if (APIRET rc = ResolveExisting(pszPathName, r, st); rc != NO_ERROR) return rc;
    bool isLink = S_ISLNK(st.st_mode);
    bool isDir = S_ISDIR(st.st_mode);
    if (!isLink) {
        // The stored bits need write permission on the host: give it for
        // the moment, then leave the permission bits as asked.
        mode_t mode = st.st_mode & 07777;
        mode_t want = (fs.attrFile & FILE_READONLY) ? (mode & ~static_cast<mode_t>(0222)) : (mode | S_IWUSR);
        const std::string path = AtPath(r);
        if (IsReadOnly(st) && chmod(path.c_str(), mode | S_IWUSR) != 0) return ErrorFromErrno(errno);
        APIRET rc = WriteStoredBits(path.c_str(), fs.attrFile, isDir);
        mode_t now = IsReadOnly(st) ? (mode | S_IWUSR) : mode;
        if (rc != NO_ERROR) want = mode;
        if (want != now && chmod(path.c_str(), want) != 0 && rc == NO_ERROR) rc = ErrorFromErrno(errno);
        if (rc != NO_ERROR) return rc;
    }
    struct timespec times[2];
    time_t t;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_nsec = UTIME_OMIT;
    // A stamp given as the entry already has it (read, then written back
    // with other attributes) is left alone, so its finer parts survive.
    auto same = [](time_t now, FDATE d, FTIME tm) {
        FDATE nd;
        FTIME nt;
        PackTime(now, nd, nt);
        return memcmp(&nd, &d, sizeof d) == 0 && memcmp(&nt, &tm, sizeof tm) == 0;
    };
    if (!same(st.st_atime, fs.fdateLastAccess, fs.ftimeLastAccess) &&
        UnpackTime(fs.fdateLastAccess, fs.ftimeLastAccess, t)) {
        times[0].tv_sec = t;
        times[0].tv_nsec = 0;
    }
    if (!same(st.st_mtime, fs.fdateLastWrite, fs.ftimeLastWrite) &&
        UnpackTime(fs.fdateLastWrite, fs.ftimeLastWrite, t)) {
        times[1].tv_sec = t;
        times[1].tv_nsec = 0;
    }
    if ((times[0].tv_nsec != UTIME_OMIT || times[1].tv_nsec != UTIME_OMIT) &&
        utimensat(r.atDir, r.at.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0) {
        return ErrorFromErrno(errno);
    }
    return NO_ERROR;
}
