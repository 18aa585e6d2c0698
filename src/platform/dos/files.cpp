// File handles: DosOpen, DosRead, DosWrite, DosSetFilePtr, DosClose.
//
// Handles are numbers of our own over host descriptors, never reused. Sharing modes are enforced between the
// handles of this process: the host has no mandatory locks, so the table of open files is consulted on every
// open. A read-only file (no owner write permission) is never opened for writing, even where the host would
// allow it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "dos/dos.h"
#include "dos/dos_host.h"
#include "dos/dos_internal.h"

namespace {

using namespace dos_internal;

// Reads of a handle opened for reading only go through a buffer of their
// own: callers such as the viewer read in small blocks, and one host call a
// block would cost more than the reading itself. The host file position is
// `end`; the caller's position is `end - (len - pos)`.
struct ReadAhead {
    static constexpr size_t kSize = 64 * 1024;
    std::mutex lock;
    std::vector<char> buf = std::vector<char>(kSize);
    size_t pos = 0;
    size_t len = 0;
    off_t end = 0;  // host position after the buffered bytes
    bool valid = false;
};

struct OpenFile {
    int fd = -1;
    bool read = false;
    bool write = false;
    ULONG share = OPEN_SHARE_DENYNONE;
    dev_t dev = 0;
    ino_t ino = 0;
    std::shared_ptr<ReadAhead> ahead;  // reading-only handles
};

struct FileTable {
    std::mutex lock;
    std::map<HFILE, OpenFile> files;
    HFILE next = 16;  // numbers are never reused
};

FileTable& Files() {
    // Never destroyed: threads left running at exit may still call in.
    static FileTable* t = new FileTable;
    return *t;
}

bool Conflicts(const OpenFile& a, bool read, bool write, ULONG share) {
    auto denies = [](ULONG sh, bool r, bool w) {
        switch (sh) {
            case OPEN_SHARE_DENYREADWRITE: return r || w;
            case OPEN_SHARE_DENYWRITE: return w;
            case OPEN_SHARE_DENYREAD: return r;
            default: return false;
        }
    };
    return denies(a.share, read, write) || denies(share, a.read, a.write);
}

std::atomic<uint64_t> g_hostReads{0};

// Every read of a handle from the host goes through here.
ssize_t HostRead(int fd, void* buf, size_t n) {
    g_hostReads.fetch_add(1, std::memory_order_relaxed);
    return read(fd, buf, n);
}

bool Lookup(HFILE h, OpenFile& f) {
    FileTable& t = Files();
    std::lock_guard<std::mutex> g(t.lock);
    auto it = t.files.find(h);
    if (it == t.files.end()) return false;
    f = it->second;
    return true;
}

}  // namespace

uint64_t DosHostFileReads() {
    return g_hostReads.load(std::memory_order_relaxed);
}

namespace dos_internal {

bool IsFileOpen(dev_t dev, ino_t ino) {
    FileTable& t = Files();
    std::lock_guard<std::mutex> g(t.lock);
    for (const auto& [h, f] : t.files) {
        if (f.dev == dev && f.ino == ino) return true;
    }
    return false;
}

}  // namespace dos_internal

APIRET DosOpen(PCSZ pszFileName, PHFILE pHf, PULONG pulAction, ULONGLONG cbFile, ULONG ulAttribute,
               ULONG fsOpenFlags, ULONG fsOpenMode, PEAOP2 peaop2) {
    if (!pHf || peaop2) return ERROR_INVALID_PARAMETER;
    ResolvedPath r;
    if (APIRET rc = ResolveDosPath(pszFileName, r); rc != NO_ERROR) return rc;
    if (r.comps.empty()) return ERROR_ACCESS_DENIED;  // a drive's root
    ULONG access = fsOpenMode & 0x7;
    if (access > OPEN_ACCESS_READWRITE) return ERROR_INVALID_ACCESS;
    ULONG share = fsOpenMode & 0x70;
    if (share == 0) share = OPEN_SHARE_DENYNONE;
    if (share > OPEN_SHARE_DENYNONE) return ERROR_INVALID_PARAMETER;
    bool rd = access != OPEN_ACCESS_WRITEONLY;
    bool wr = access != OPEN_ACCESS_READONLY;
    ULONG ifExists = fsOpenFlags & 0xF;
    ULONG ifNew = (fsOpenFlags >> 4) & 0xF;
    if (ifExists > OPEN_ACTION_REPLACE_IF_EXISTS || ifNew > 1) return ERROR_INVALID_PARAMETER;

    int flags = O_CLOEXEC | O_NONBLOCK |
                (access == OPEN_ACCESS_READONLY    ? O_RDONLY
                 : access == OPEN_ACCESS_WRITEONLY ? O_WRONLY
                                                   : O_RDWR);
    ULONG action = 0;
    bool created = false;
    struct stat st {};
    // A link at the name is an entry of its own when writing: never written
    // through. Replacing replaces the link itself; opening it to write into
    // what it points at is refused. Reading follows it.
    struct stat lst;
    bool isLink = r.exists() && lstat(r.host.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode);
    bool replacesLink = false;
    if (isLink && (wr || ifExists == OPEN_ACTION_REPLACE_IF_EXISTS)) {
        if (ifExists == OPEN_ACTION_FAIL_IF_EXISTS) return ERROR_OPEN_FAILED;
        if (ifExists != OPEN_ACTION_REPLACE_IF_EXISTS) return ERROR_ACCESS_DENIED;
        replacesLink = true;
    }
    bool exists = !replacesLink && r.exists() && stat(r.host.c_str(), &st) == 0;
    // Only regular files are opened: a FIFO would hold the caller in the
    // open until a writer came, a device would be read without end or
    // answer the open itself.
    if (exists && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return ERROR_ACCESS_DENIED;
    if (replacesLink) {
        flags |= O_CREAT | O_EXCL | O_NOFOLLOW;
        if (access == OPEN_ACCESS_READONLY) flags = (flags & ~O_ACCMODE) | O_RDWR;
        wr = true;
        action = FILE_TRUNCATED;
        created = true;
    } else if (exists) {
        if (S_ISDIR(st.st_mode)) return ERROR_ACCESS_DENIED;
        if (ifExists == OPEN_ACTION_FAIL_IF_EXISTS) return ERROR_OPEN_FAILED;
        if (ifExists == OPEN_ACTION_REPLACE_IF_EXISTS) {
            if (!(st.st_mode & S_IWUSR)) return ERROR_ACCESS_DENIED;
            wr = true;
            if (!rd)
                flags = (flags & ~O_ACCMODE) | O_WRONLY;
            else
                flags = (flags & ~O_ACCMODE) | O_RDWR;
            flags |= O_TRUNC | O_NOFOLLOW;
            action = FILE_TRUNCATED;
        } else {
            action = FILE_EXISTED;
        }
        if (wr && !(st.st_mode & S_IWUSR)) return ERROR_ACCESS_DENIED;
        // A link is followed only to be read, and only to the file the
        // name led to a moment ago (checked below).
        if (wr || !isLink) flags |= O_NOFOLLOW;
    } else {
        if (r.missingAt + 1 < r.comps.size()) return ERROR_PATH_NOT_FOUND;
        if (ifNew == 0) return ERROR_OPEN_FAILED;
        if (APIRET rc = CheckNewName(r); rc != NO_ERROR) return rc;
        flags |= O_CREAT | O_EXCL | O_NOFOLLOW;
        if (access == OPEN_ACCESS_READONLY) flags = (flags & ~O_ACCMODE) | O_RDWR;
        action = FILE_CREATED;
        created = true;
    }

    FileTable& t = Files();
    std::unique_lock<std::mutex> g(t.lock);
    if (exists) {
        for (const auto& [h, f] : t.files) {
            if (f.dev == st.st_dev && f.ino == st.st_ino && Conflicts(f, rd, wr, share))
                return ERROR_SHARING_VIOLATION;
        }
    }
    if (replacesLink) {
        // The link goes as an entry; the new file takes its name. Its target
        // is not touched.
        if (unlink(r.host.c_str()) != 0) return ErrorFromErrno(errno);
        NameCacheRemoved(r.host);
    }
    int fd = open(r.host.c_str(), flags, 0666);
    if (fd < 0) {
        int e = errno;
        if (e == ENOENT) return r.missingAt + 1 < r.comps.size() ? ERROR_PATH_NOT_FOUND : ERROR_OPEN_FAILED;
        return ErrorFromErrno(e);
    }
    const struct stat named = st;
    if (fstat(fd, &st) != 0) {
        close(fd);
        return ERROR_GEN_FAILURE;
    }
    // What was opened is a regular file, and when it was opened as it
    // stands, the one that was looked at: another entry put under the name
    // meanwhile (a FIFO, a device, a link to elsewhere) is refused like the
    // entry itself would have been. (A file emptied for replacing is the
    // one at the name now, whatever stood there before.)
    const bool other = st.st_dev != named.st_dev || st.st_ino != named.st_ino;
    if (!S_ISREG(st.st_mode) || (exists && action == FILE_EXISTED && other)) {
        close(fd);
        return ERROR_ACCESS_DENIED;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (created || action == FILE_TRUNCATED) {
        if (cbFile && ftruncate(fd, static_cast<off_t>(cbFile)) != 0) {
            APIRET rc = ErrorFromErrno(errno, 'w');
            close(fd);
            if (created) unlink(r.host.c_str());
            return rc;
        }
    }
    if (created) {
        NameCacheAdded(r.host);
        if (ulAttribute & FILE_READONLY) fchmod(fd, st.st_mode & ~static_cast<mode_t>(0222) & 07777);
        WriteStoredBits(r.host.c_str(), ulAttribute, false);
    }
    OpenFile f;
    f.fd = fd;
    f.read = rd;
    f.write = wr;
    // Only once the handle's access is known: a handle that also writes
    // reads straight from the host, so that what it wrote is what it reads.
    if (f.read && !f.write) f.ahead = std::make_shared<ReadAhead>();
    f.share = share;
    f.dev = st.st_dev;
    f.ino = st.st_ino;
    HFILE h = t.next++;
    t.files[h] = f;
    *pHf = h;
    if (pulAction) *pulAction = action;
    return NO_ERROR;
}

APIRET DosRead(HFILE hFile, PVOID pBuffer, ULONG cbRead, PULONG pcbActual) {
    if (pcbActual) *pcbActual = 0;
    OpenFile f;
    if (!Lookup(hFile, f)) return ERROR_INVALID_HANDLE;
    if (!f.read) return ERROR_ACCESS_DENIED;
    if (!pBuffer && cbRead) return ERROR_INVALID_PARAMETER;
    auto* p = static_cast<char*>(pBuffer);
    ULONG done = 0;
    if (f.ahead) {
        ReadAhead& ra = *f.ahead;
        std::lock_guard<std::mutex> g(ra.lock);
        while (done < cbRead) {
            if (ra.valid && ra.pos < ra.len) {
                size_t take = std::min<size_t>(ra.len - ra.pos, cbRead - done);
                std::memcpy(p + done, ra.buf.data() + ra.pos, take);
                ra.pos += take;
                done += static_cast<ULONG>(take);
                continue;
            }
            if (cbRead - done >= ReadAhead::kSize) break;  // large reads go straight to the host
            ssize_t n = HostRead(f.fd, ra.buf.data(), ra.buf.size());
            if (n < 0) {
                if (errno == EINTR) continue;
                if (pcbActual) *pcbActual = done;
                return ErrorFromErrno(errno, 'r');
            }
            if (ra.valid)
                ra.end += n;
            else {
                off_t here = lseek(f.fd, 0, SEEK_CUR);
                ra.end = here;
                ra.valid = here >= 0;
            }
            ra.pos = 0;
            ra.len = static_cast<size_t>(n);
            if (n == 0) break;
        }
        if (done == cbRead || (ra.valid && ra.len == 0)) {
            if (pcbActual) *pcbActual = done;
            return NO_ERROR;
        }
        // Large remainder: the buffer is empty and the host position is the
        // caller's position.
        ra.valid = false;
        ra.pos = ra.len = 0;
    }
    while (done < cbRead) {
        ssize_t n = HostRead(f.fd, p + done, cbRead - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (pcbActual) *pcbActual = done;
            return ErrorFromErrno(errno, 'r');
        }
        if (n == 0) break;
        done += static_cast<ULONG>(n);
    }
    if (pcbActual) *pcbActual = done;
    return NO_ERROR;
}

APIRET DosWrite(HFILE hFile, const void* pBuffer, ULONG cbWrite, PULONG pcbActual) {
    if (pcbActual) *pcbActual = 0;
    OpenFile f;
    if (!Lookup(hFile, f)) return ERROR_INVALID_HANDLE;
    if (!f.write) return ERROR_ACCESS_DENIED;
    if (!pBuffer && cbWrite) return ERROR_INVALID_PARAMETER;
    auto* p = static_cast<const char*>(pBuffer);
    ULONG done = 0;
    while (done < cbWrite) {
        ssize_t n = write(f.fd, p + done, cbWrite - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (pcbActual) *pcbActual = done;
            return ErrorFromErrno(errno, 'w');
        }
        done += static_cast<ULONG>(n);
    }
    if (pcbActual) *pcbActual = done;
    return NO_ERROR;
}

APIRET DosSetFilePtr(HFILE hFile, LONGLONG ib, ULONG method, PLONGLONG pibActual) {
    OpenFile f;
    if (!Lookup(hFile, f)) return ERROR_INVALID_HANDLE;
    int whence = method == FILE_BEGIN     ? SEEK_SET
                 : method == FILE_CURRENT ? SEEK_CUR
                 : method == FILE_END     ? SEEK_END
                                          : -1;
    if (whence < 0) return ERROR_INVALID_FUNCTION;
    if (method == FILE_BEGIN && ib < 0) return ERROR_NEGATIVE_SEEK;
    std::unique_lock<std::mutex> g;
    if (f.ahead) {
        ReadAhead& ra = *f.ahead;
        g = std::unique_lock<std::mutex>(ra.lock);
        if (ra.valid) {
            off_t logical = ra.end - static_cast<off_t>(ra.len - ra.pos);
            off_t target = method == FILE_BEGIN     ? static_cast<off_t>(ib)
                           : method == FILE_CURRENT ? logical + static_cast<off_t>(ib)
                                                    : -1;
            off_t start = ra.end - static_cast<off_t>(ra.len);
            if (target >= start && target <= ra.end) {
                // Inside what is buffered: no host call.
                ra.pos = static_cast<size_t>(target - start);
                if (pibActual) *pibActual = target;
                return NO_ERROR;
            }
            if (method == FILE_CURRENT) {
                ib = logical + ib;
                whence = SEEK_SET;
                if (ib < 0) return ERROR_NEGATIVE_SEEK;
            }
        }
        ra.valid = false;
        ra.pos = ra.len = 0;
    }
    off_t pos = lseek(f.fd, static_cast<off_t>(ib), whence);
    if (pos < 0) return errno == EINVAL ? ERROR_NEGATIVE_SEEK : ErrorFromErrno(errno, 'r');
    if (pibActual) *pibActual = pos;
    return NO_ERROR;
}

APIRET DosClose(HFILE hFile) {
    FileTable& t = Files();
    int fd;
    {
        std::lock_guard<std::mutex> g(t.lock);
        auto it = t.files.find(hFile);
        if (it == t.files.end()) return ERROR_INVALID_HANDLE;
        fd = it->second.fd;
        t.files.erase(it);
    }
    if (close(fd) != 0 && errno != EINTR) return ErrorFromErrno(errno, 'w');
    return NO_ERROR;
}
