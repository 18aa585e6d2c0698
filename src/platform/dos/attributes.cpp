// Attributes, packed dates and host error codes.
//
// Read-only comes from the owner's write permission. Hidden, system and
// archived are kept in the extended attribute user.DOSATTRIB as an ASCII hex
// number ("0x22"), the convention of other DOS-compatibility layers on
// Linux; a name that begins with a dot is hidden as well. Without a stored
// value (or without extended attributes) a file reports archived.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <atomic>
#include <cstring>
#include <mutex>

#include "dos/dos_host.h"
#include "dos/dos_internal.h"

namespace dos_internal {
namespace {

constexpr const char* kAttrName = "user.DOSATTRIB";
constexpr ULONG kStoredMask = FILE_HIDDEN | FILE_SYSTEM | FILE_ARCHIVED;

ULONG DefaultBits(bool isDir) {
    return isDir ? 0 : FILE_ARCHIVED;
}

// The stored value, or -1 when there is none (or it cannot be read).
int ParseRaw(const char* buf, ssize_t n) {
    if (n <= 0) return -1;
    char text[32];
    size_t len = static_cast<size_t>(n) < sizeof text - 1 ? static_cast<size_t>(n) : sizeof text - 1;
    memcpy(text, buf, len);
    text[len] = 0;
    char* end = nullptr;
    unsigned long v = strtoul(text, &end, 16);
    if (end == text) return -1;
    return static_cast<int>(static_cast<ULONG>(v) & kStoredMask);
}

ULONG ParseStored(const char* buf, ssize_t n, bool isDir) {
    int raw = ParseRaw(buf, n);
    return raw < 0 ? DefaultBits(isDir) : static_cast<ULONG>(raw);
}

#ifndef SYS_getxattrat
#if defined(__x86_64__) || defined(__aarch64__)
#define SYS_getxattrat 464
#endif
#endif

struct XattrArgs {
    uint64_t value;
    uint32_t size;
    uint32_t flags;
};

// getxattr relative to a directory (Linux 6.13 and later); -1 with ENOSYS
// where the host does not have it.
ssize_t GetXattrAt(int dirfd, const char* rel, bool follow, char* buf, size_t cb) {
#ifdef SYS_getxattrat
    static std::atomic<bool> missing{false};
    if (!missing.load(std::memory_order_relaxed)) {
        XattrArgs args{reinterpret_cast<uint64_t>(buf), static_cast<uint32_t>(cb), 0};
        long r = syscall(SYS_getxattrat, dirfd, rel, follow ? 0 : AT_SYMLINK_NOFOLLOW, kAttrName, &args,
                         sizeof args);
        if (r >= 0) return r;
        if (errno != ENOSYS) return -1;
        missing = true;
    }
#endif
    (void)dirfd;
    (void)rel;
    (void)follow;
    (void)buf;
    (void)cb;
    errno = ENOSYS;
    return -1;
}

}  // namespace

int RawStoredBits(int dirfd, const char* rel, bool followLink) {
    char buf[32];
    ssize_t n = GetXattrAt(dirfd, rel, followLink, buf, sizeof buf);
    if (n < 0 && errno == ENOSYS) {
        // Older hosts: through the path of the directory descriptor.
        char path[64];
        snprintf(path, sizeof path, "/proc/self/fd/%d/", dirfd);
        std::string full = std::string(path) + rel;
        n = followLink ? getxattr(full.c_str(), kAttrName, buf, sizeof buf)
                       : lgetxattr(full.c_str(), kAttrName, buf, sizeof buf);
    }
    return ParseRaw(buf, n);
}

ULONG StoredAttributeBits(int dirfd, const char* rel, bool followLink, bool isDir) {
    int raw = RawStoredBits(dirfd, rel, followLink);
    return raw < 0 ? DefaultBits(isDir) : static_cast<ULONG>(raw);
}

namespace {

// Stored bits of the entries listed lately, by device and inode. Changing
// an extended attribute changes the inode's ctime, so an entry whose ctime
// is unchanged still has the bits remembered. Entries changed within the
// last moments are not remembered: a change made in the same clock tick
// would not move ctime on hosts with coarse timestamps.
//
// A first listing of a large directory misses on every entry, so the table
// is flat and fixed: a set of four slots per hash of (device, inode),
// nothing allocated per entry, nothing rehashed. Four ways rather than one
// keep a directory of 100,000 entries almost free of collisions in the same
// memory; when a set is full a new entry overwrites one of the four, which
// is then just read from the host again next time.
struct CachedBits {
    uint64_t ino;
    uint64_t dev;
    int64_t ctimeSec;
    uint32_t ctimeNsec;
    uint8_t bits;
    uint8_t valid;
};

constexpr unsigned kSetBits = 16;  // 64Ki sets of 4: 8 MiB, touched as used
constexpr size_t kWays = 4;
constexpr size_t kSlots = (size_t{1} << kSetBits) * kWays;

constexpr size_t kPageBytes = 4096;
constexpr size_t kSetBytes = kWays * sizeof(CachedBits);
static_assert(kPageBytes % kSetBytes == 0, "a set lies within one page");
constexpr size_t kPages = kSlots * sizeof(CachedBits) / kPageBytes;

struct BitsCache {
    std::mutex lock;
    // Fresh pages from the host (page-aligned, so that no set straddles
    // two), so only the slots in use cost memory.
    CachedBits* slots = MapSlots();
    // The pages written so far. A set on a page never written holds
    // nothing, and looking there would map the host's shared zero page
    // first, which the insert that follows must then replace: a second
    // fault that also flushes the page's address on every processor the
    // process's threads ran on, the largest cost of a first listing.
    uint8_t written[kPages] = {};

    static CachedBits* MapSlots() {
        void* p = mmap(nullptr, kSlots * sizeof(CachedBits), PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        return p == MAP_FAILED ? nullptr : static_cast<CachedBits*>(p);
    }
    bool Written(size_t set) const { return written[set * sizeof(CachedBits) / kPageBytes] != 0; }
    void MarkWritten(size_t set) { written[set * sizeof(CachedBits) / kPageBytes] = 1; }
};

BitsCache& Cache() {
    // Never destroyed: threads left running at exit may still call in.
    static BitsCache* c = new BitsCache;
    return *c;
}

constexpr int64_t kSettleNs = 100'000'000;  // 100 ms

}  // namespace

// Counted by every listing, read by DosHostStoredAttributeMisses.
std::atomic<uint64_t> storedAttributeMisses{0};

namespace {

// The hash of (device, inode): its top bits pick the set, the two below
// them the way overwritten when the set is full.
uint64_t Hash(uint64_t dev, uint64_t ino) {
    return (ino ^ (dev * 0xC2B2AE3D27D4EB4Full)) * 0x9E3779B97F4A7C15ull;
}

}  // namespace

int64_t NowNs() {
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

ULONG ListedStoredBits(int dirfd, const char* rel, bool followLink, const struct statx& sx, int64_t nowNs,
                       const StoredReadAhead* ahead, size_t index, uint64_t* misses) {
    bool isDir = S_ISDIR(sx.stx_mode);
    uint64_t dev = (static_cast<uint64_t>(sx.stx_dev_major) << 32) | sx.stx_dev_minor;
    uint64_t h = Hash(dev, sx.stx_ino);
    size_t set = static_cast<size_t>(h >> (64 - kSetBits)) * kWays;
    BitsCache& c = Cache();
    if (c.slots) {
        std::lock_guard<std::mutex> g(c.lock);
        for (size_t w = 0; w < kWays && c.Written(set); ++w) {
            const CachedBits& e = c.slots[set + w];
            if (!e.valid || e.ino != sx.stx_ino || e.dev != dev) continue;
            if (e.ctimeSec == sx.stx_ctime.tv_sec && e.ctimeNsec == sx.stx_ctime.tv_nsec) return e.bits;
            break;  // the same inode, changed since: read it again
        }
    }
    if (misses) ++*misses;
    storedAttributeMisses.fetch_add(1, std::memory_order_relaxed);
    int known = ahead ? ahead->Known(index, sx.stx_ino) : kStoredUnknown;
    ULONG bits = known == kStoredUnknown ? StoredAttributeBits(dirfd, rel, followLink, isDir)
                 : known < 0             ? DefaultBits(isDir)
                                         : static_cast<ULONG>(known);
    int64_t ctimeNs = static_cast<int64_t>(sx.stx_ctime.tv_sec) * 1'000'000'000 + sx.stx_ctime.tv_nsec;
    if (c.slots && nowNs - ctimeNs > kSettleNs) {
        std::lock_guard<std::mutex> g(c.lock);
        // The slot of this inode if it has one (so it is never held twice),
        // else a free one, else the way the hash picks.
        size_t pick = kWays;
        const bool written = c.Written(set);
        for (size_t w = 0; w < kWays && pick == kWays && written; ++w) {
            const CachedBits& e = c.slots[set + w];
            if (e.valid && e.ino == sx.stx_ino && e.dev == dev) pick = w;
        }
        for (size_t w = 0; w < kWays && pick == kWays; ++w) {
            if (!written || !c.slots[set + w].valid) pick = w;
        }
        c.MarkWritten(set);
        if (pick == kWays) pick = static_cast<size_t>(h >> (64 - kSetBits - 2)) & (kWays - 1);
        c.slots[set + pick] = CachedBits{
            sx.stx_ino, dev, sx.stx_ctime.tv_sec, sx.stx_ctime.tv_nsec, static_cast<uint8_t>(bits), 1};
    }
    return bits;
}

ULONG ReadStoredBits(const char* path, bool followLink, bool isDir) {
    char buf[32];
    ssize_t n =
        followLink ? getxattr(path, kAttrName, buf, sizeof buf) : lgetxattr(path, kAttrName, buf, sizeof buf);
    return ParseStored(buf, n, isDir);
}

APIRET WriteStoredBits(const char* path, ULONG bits, bool isDir) {
    bits &= kStoredMask;
    char old[32];
    ssize_t n = getxattr(path, kAttrName, old, sizeof old);
    if (n < 0 && bits == DefaultBits(isDir)) return NO_ERROR;  // nothing stored, nothing to store
    char text[16];
    int len = snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(bits));
    if (n == len && memcmp(old, text, static_cast<size_t>(len)) == 0) return NO_ERROR;
    if (setxattr(path, kAttrName, text, static_cast<size_t>(len), 0) == 0) return NO_ERROR;
    if (errno == ENOTSUP || errno == EOPNOTSUPP || errno == EPERM) return NO_ERROR;
    return ErrorFromErrno(errno);
}

ULONG AttributesFrom(mode_t mode, bool isLink, std::string_view name, ULONG stored) {
    ULONG a = stored & kStoredMask;
    if (S_ISDIR(mode)) a |= FILE_DIRECTORY;
    if (!(mode & S_IWUSR)) a |= FILE_READONLY;
    if (!name.empty() && name[0] == '.' && name != "." && name != "..") a |= FILE_HIDDEN;
    if (isLink) a |= FILE_LINK;
    return a;
}

void PackTime(time_t t, FDATE& d, FTIME& tm) {
    // Conversions repeat for the entries of one directory: remember the
    // last quarter hour converted (local offsets are whole quarter hours, so
    // inside one the local time only moves by minutes and seconds).
    struct Slot {
        time_t base = -1;
        struct tm local {};
    };
    thread_local Slot slots[4];
    thread_local unsigned next = 0;
    time_t base = t - ((t % 900) + 900) % 900;
    const Slot* hit = nullptr;
    for (const Slot& s : slots) {
        if (s.base == base) {
            hit = &s;
            break;
        }
    }
    if (!hit) {
        Slot& s = slots[next++ % 4];
        s.base = base;
        localtime_r(&base, &s.local);
        hit = &s;
    }
    int secs = hit->local.tm_min * 60 + hit->local.tm_sec + static_cast<int>(t - base);
    int year = hit->local.tm_year + 1900;
    if (year < 1980) {
        d = FDATE{1, 1, 0};
        tm = FTIME{0, 0, 0};
        return;
    }
    if (year > 2107) {
        d = FDATE{31, 12, 127};
        tm = FTIME{29, 59, 23};
        return;
    }
    d.day = static_cast<USHORT>(hit->local.tm_mday);
    d.month = static_cast<USHORT>(hit->local.tm_mon + 1);
    d.year = static_cast<USHORT>(year - 1980);
    tm.hours = static_cast<USHORT>(hit->local.tm_hour);
    tm.minutes = static_cast<USHORT>((secs / 60) % 60);
    tm.twosecs = static_cast<USHORT>((secs % 60) / 2);
}

bool UnpackTime(FDATE d, FTIME tm, time_t& t) {
    if (d.day == 0 && d.month == 0 && d.year == 0 && tm.hours == 0 && tm.minutes == 0 && tm.twosecs == 0)
        return false;
    struct tm x {};
    x.tm_year = d.year + 80;
    x.tm_mon = d.month ? d.month - 1 : 0;
    x.tm_mday = d.day ? d.day : 1;
    x.tm_hour = tm.hours;
    x.tm_min = tm.minutes;
    x.tm_sec = tm.twosecs * 2;
    x.tm_isdst = -1;
    t = mktime(&x);
    return t != static_cast<time_t>(-1);
}

APIRET ErrorFromErrno(int err, char io) {
    switch (err) {
        case 0: return NO_ERROR;
        case ENOENT: return ERROR_FILE_NOT_FOUND;
        case ENOTDIR:
        case ELOOP: return ERROR_PATH_NOT_FOUND;
        case EACCES:
        case EPERM:
        case EEXIST:
        case ENOTEMPTY:
        case EISDIR:
        case EBUSY: return ERROR_ACCESS_DENIED;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return ERROR_DISK_FULL;
        case EROFS: return ERROR_WRITE_PROTECT;
        case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
        case EINVAL:
        case EILSEQ: return io ? ERROR_INVALID_PARAMETER : ERROR_INVALID_NAME;
        case EMFILE:
        case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
        case ETXTBSY: return ERROR_SHARING_VIOLATION;
        case EXDEV: return ERROR_NOT_SAME_DEVICE;
        case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
        case EBADF: return ERROR_INVALID_HANDLE;
        case ESPIPE: return ERROR_SEEK;
        case ENXIO:
        case ENODEV:
        case ENOMEDIUM: return ERROR_NOT_READY;
        case ENOTSUP: return ERROR_NOT_SUPPORTED;
        case EMEDIUMTYPE: return ERROR_NOT_DOS_DISK;
        case EUCLEAN: return ERROR_BAD_FORMAT;  // a damaged file system
        case EIO: return io == 'r' ? ERROR_READ_FAULT : io == 'w' ? ERROR_WRITE_FAULT : ERROR_GEN_FAILURE;
        default: return ERROR_GEN_FAILURE;
    }
}

}  // namespace dos_internal

APIRET DosHostErrorFromErrno(int err) {
    return dos_internal::ErrorFromErrno(err);
}

uint64_t DosHostStoredAttributeMisses() {
    return dos_internal::storedAttributeMisses.load(std::memory_order_relaxed);
}
