// Directory searches: DosFindFirst, DosFindNext, DosFindClose.
//
// A search holds the open host directory and reads it entry by entry with
// one statx per matching entry, relative to the directory's descriptor, so
// a listing costs about what the host's own `ls -l` costs. A subdirectory
// lists "." and ".." first; a drive's root lists neither. Entries whose
// names cannot appear in a DOS path (a backslash) are skipped.
//
// An HPFS drive answers the names sorted, as its B-tree keeps them (case
// ignored); a FAT drive keeps the host's order. A sorted search reads the
// directory's names first, sorts them, then looks at each as above.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <ctime>
#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "dos/dos.h"
#include "dos/dos_host.h"
#include "dos/dos_internal.h"

namespace dos_internal {

bool MatchGlob(std::string_view pat, std::string_view name, bool addDot) {
    size_t n = name.size() + (addDot ? 1 : 0);
    auto at = [&](size_t i) -> char {
        char c = i < name.size() ? name[i] : '.';
        return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    };
    auto up = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
    size_t p = 0, s = 0;
    size_t starP = std::string_view::npos, starS = 0;
    while (s < n) {
        if (p < pat.size() && pat[p] == '*') {
            starP = p++;
            starS = s;
        } else if (p < pat.size() && (pat[p] == '?' || up(pat[p]) == at(s))) {
            ++p;
            ++s;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            s = ++starS;
        } else {
            return false;
        }
    }
    while (p < pat.size() && pat[p] == '*') ++p;
    return p == pat.size();
}

// `*` any run (dots included), `?` one character, case ignored; a name
// without a dot matches as if it ended in one ("*." and "*.*" find it), and
// as itself ("README" finds it).
bool MatchDosPattern(std::string_view pat, std::string_view name) {
    if (name.find('.') != std::string_view::npos) return MatchGlob(pat, name, false);
    return MatchGlob(pat, name, true) || MatchGlob(pat, name, false);
}

}  // namespace dos_internal

namespace {

using namespace dos_internal;

constexpr size_t kEntryFixed = offsetof(FILEFINDBUF3, achName);
constexpr ULONG kMaskable = FILE_HIDDEN | FILE_SYSTEM | FILE_DIRECTORY;

// The names of a directory in the order an HPFS drive gives them: upper-
// cased byte by byte (ASCII letters; other bytes as they are), names that
// differ in case alone (the host allows both) in byte order.
struct SortedListing {
    struct Entry {
        // The first 16 bytes upper-cased, big-endian, zero-padded: most
        // names differ there, and two numbers compare faster than bytes.
        uint64_t key;
        uint64_t key2;
        uint32_t name;  // offset in `names`
        uint16_t length;
        unsigned char type;
        uint64_t ino;
    };
    std::vector<char> names;  // each name ended by a NUL
    std::vector<Entry> order;
    size_t expected = 0;

    static unsigned char Upper(unsigned char c) {
        return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c;
    }
    // Eight bytes of the name from `from` (within its length) as a key.
    static uint64_t KeyOf(const char* nm, size_t from, size_t length) {
        uint64_t key = 0;
        for (size_t i = from; i < from + 8; ++i)
            key = (key << 8) | (i < length ? Upper(static_cast<unsigned char>(nm[i])) : 0u);
        return key;
    }
    const char* Name(const Entry& e) const { return names.data() + e.name; }
    bool Less(const Entry& a, const Entry& b) const {
        if (a.key != b.key) return a.key < b.key;
        if (a.key2 != b.key2) return a.key2 < b.key2;
        // Equal keys: the same name but for case when either is shorter
        // than 16 bytes; else the rest decides.
        if (a.length >= 16 && b.length >= 16) {
            const auto* x = reinterpret_cast<const unsigned char*>(Name(a));
            const auto* y = reinterpret_cast<const unsigned char*>(Name(b));
            for (size_t i = 16;; ++i) {
                unsigned char p = Upper(x[i]), q = Upper(y[i]);
                if (p != q) return p < q;
                if (!p) break;
            }
        }
        return std::strcmp(Name(a), Name(b)) < 0;
    }
    // Room for about this many names is made when the first one comes: a
    // directory with none (a walk meets mostly those) takes none.
    void Reserve(size_t entries) { expected = entries; }
    void Add(const char* nm, unsigned char type, uint64_t ino) {
        if (order.capacity() == 0) {
            order.reserve(expected);
            names.reserve(expected * 16);
        }
        const size_t at = names.size(), length = std::strlen(nm);
        names.insert(names.end(), nm, nm + length + 1);
        order.push_back(Entry{KeyOf(nm, 0, length), KeyOf(nm, 8, length), static_cast<uint32_t>(at),
                              static_cast<uint16_t>(length), type, ino});
    }
    void Sort() {
        std::sort(order.begin(), order.end(), [this](const Entry& a, const Entry& b) { return Less(a, b); });
    }
};

// Reads the stored attributes of a large directory's entries ahead, on a
// thread of its own, while the search asks the host for the rest of each
// entry: the two kinds of question then take about the time of one. The
// reader goes through the directory in the same order as the search (a
// second stream over the same directory) and each slot carries the inode
// number, so a slot is used only for the entry it was read for.
class ReadAhead final : public StoredReadAhead {
public:
    struct Slot {
        uint64_t ino;
        int bits;  // raw stored value, -1 none, kStoredUnknown not read
    };

    // A sorted search hands over its listing: the reader follows it, on
    // the search's own descriptor, instead of a stream of its own.
    ReadAhead(int dfd, size_t first, std::string pattern, bool matchAll, bool hidden,
              const SortedListing* listing = nullptr)
        : first_(first),
          pattern_(std::move(pattern)),
          matchAll_(matchAll),
          hidden_(hidden),
          listing_(listing) {
        // Without a second stream or a thread, nothing is read ahead.
        done_ = true;
        if (listing_) {
            fd_ = dfd;
            done_ = false;
            try {
                worker_ = std::thread([this] { Run(); });
            } catch (...) {
                done_ = true;
            }
            return;
        }
        int fd = openat(dfd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return;
        dir_ = fdopendir(fd);
        if (!dir_) {
            close(fd);
            return;
        }
        fd_ = dirfd(dir_);
        done_ = false;
        try {
            worker_ = std::thread([this] { Run(); });
        } catch (...) {
            done_ = true;
        }
    }
    ~ReadAhead() {
        stop_ = true;
        if (worker_.joinable()) worker_.join();
        if (dir_) closedir(dir_);
    }
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // The raw stored value read ahead for dirent number `index`, or
    // kStoredUnknown; then the search reads the value itself.
    int Known(size_t index, uint64_t ino) const override {
        // Entries before the reader's start are the search's own.
        if (index < first_) return kStoredUnknown;
        if (index >= ready_.load(std::memory_order_acquire)) {
            // The reader is behind. Entries the search has taken over are
            // not waited for.
            if (index < takenUntil_) return kStoredUnknown;
            // It is usually just behind (it publishes its progress in steps):
            // wait about as long as a few reads of the host would take, not
            // longer, since a reader the host has not run for a while would
            // hold the search up for as long.
            if (!WaitReady(index)) {
                // Take over the next entries, and let the reader skip them
                // so that it gets ahead again.
                takenUntil_ = index + kTakeOver;
                skipUntil_.store(takenUntil_, std::memory_order_relaxed);
                return kStoredUnknown;
            }
        }
        const Slot& slot = chunks_[index / kChunk][index % kChunk];
        return slot.ino == ino ? slot.bits : kStoredUnknown;
    }

private:
    static constexpr size_t kChunk = 4096;
    static constexpr size_t kMaxChunks = 4096;
    static constexpr size_t kPublishEvery = 16;
    // How long the search waits for the reader: a few host reads.
    static constexpr int64_t kMaxWaitNs = 50'000;
    // Entries the search reads itself once the reader has fallen behind.
    static constexpr size_t kTakeOver = 64;

    static int64_t MonotonicNs() {
        struct timespec ts;
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return static_cast<int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
    }

    // True once the reader has published entry `index`.
    bool WaitReady(size_t index) const {
        int64_t deadline = 0;
        for (unsigned spin = 0; index >= ready_.load(std::memory_order_acquire); ++spin) {
            if (done_.load(std::memory_order_acquire)) return index < ready_.load(std::memory_order_acquire);
            if (spin % 64 == 0) {
                int64_t now = MonotonicNs();
                if (deadline == 0) {
                    deadline = now + kMaxWaitNs;
                } else if (now > deadline) {
                    return false;
                }
            }
            CpuRelax();
        }
        return true;
    }

    static void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#else
        std::this_thread::yield();
#endif
    }

    // The next entry in the search's order; false at the end.
    bool NextName(size_t i, uint64_t& ino, const char*& nm, unsigned char& type) {
        if (listing_) {
            if (i >= listing_->order.size()) return false;
            const SortedListing::Entry& e = listing_->order[i];
            ino = e.ino;
            nm = listing_->Name(e);
            type = e.type;
            return true;
        }
        dirent* d = readdir(dir_);
        if (!d) return false;
        ino = d->d_ino;
        nm = d->d_name;
        type = d->d_type;
        return true;
    }

    void Run() {
        size_t i = 0;
        while (!stop_.load(std::memory_order_relaxed) && i < kChunk * kMaxChunks) {
            uint64_t ino = 0;
            const char* nm = nullptr;
            unsigned char type = DT_UNKNOWN;
            if (!NextName(i, ino, nm, type)) break;
            if (i % kChunk == 0) chunks_[i / kChunk].reset(new Slot[kChunk]);
            Slot& slot = chunks_[i / kChunk][i % kChunk];
            slot.ino = ino;
            slot.bits = kStoredUnknown;
            bool dots = nm[0] == '.' && (nm[1] == 0 || (nm[1] == '.' && nm[2] == 0));
            bool wanted = !dots && type != DT_UNKNOWN && (hidden_ || nm[0] != '.') &&
                          (matchAll_ || MatchDosPattern(pattern_, nm));
            // Links (whose values go with their targets) and the entries the
            // search has taken over are left to the search.
            if (wanted && type != DT_LNK && i >= first_ && i >= skipUntil_.load(std::memory_order_relaxed))
                slot.bits = RawStoredBits(fd_, nm, false);
            ++i;
            if (i % kPublishEvery == 0) ready_.store(i, std::memory_order_release);
        }
        ready_.store(i, std::memory_order_release);
        done_.store(true, std::memory_order_release);
    }

    DIR* dir_ = nullptr;
    int fd_ = -1;   // the directory the names are in
    size_t first_;  // dirents before this one the search has read already
    std::string pattern_;
    bool matchAll_;
    bool hidden_;
    const SortedListing* listing_;  // the search's, which outlives the reader
    std::unique_ptr<Slot[]> chunks_[kMaxChunks];
    std::atomic<size_t> ready_{0};
    std::atomic<bool> stop_{false};
    std::atomic<bool> done_{false};
    // Set by the search (its own thread) when it takes entries over.
    mutable size_t takenUntil_ = 0;
    mutable std::atomic<size_t> skipUntil_{0};
    std::thread worker_;
};

// Directories at least this large (their host size, in bytes) are read
// ahead: some thousands of entries.
constexpr off_t kReadAheadDirSize = 32 * 1024;
// Entries listed before deciding whether to read ahead.
constexpr size_t kProbeEntries = 64;

// The entries of an open directory, read from the host in blocks. Reading
// them this way rather than through a directory stream spares the checks
// the stream makes of a descriptor that is known to be a directory.
class EntryReader {
public:
    EntryReader() = default;
    EntryReader(const EntryReader&) = delete;
    EntryReader& operator=(const EntryReader&) = delete;
    // The buffer goes back to the thread's spares: a walk opens and closes
    // a search per directory, and a buffer this large costs the heap more
    // to hand out and take back than a small directory costs to read.
    ~EntryReader() {
        if (!buf_) return;
        Spares& spares = ThreadSpares();
        if (spares.count < Spares::kKept) spares.buffers[spares.count++] = std::move(buf_);
    }
    struct Entry {
        const char* name;
        unsigned char type;  // DT_*
        uint64_t ino = 0;    // filled by NextWithInode
    };
    bool NextWithInode(int fd, Entry& e) {
        if (!Next(fd, e)) return false;
        e.ino = lastIno_;
        return true;
    }
    // False at the end of the directory (or when the host fails to read it).
    bool Next(int fd, Entry& e) {
        for (;;) {
            if (pos_ < size_) {
                const auto* d = reinterpret_cast<const struct dirent64*>(buf_.get() + pos_);
                pos_ += d->d_reclen;
                e.name = d->d_name;
                e.type = d->d_type;
                lastIno_ = d->d_ino;
                return true;
            }
            if (end_) return false;
            if (!buf_) buf_ = TakeBuffer();
            ssize_t n = buf_ ? getdents64(fd, buf_.get(), kBytes) : -1;
            if (n <= 0) {
                end_ = true;
                return false;
            }
            size_ = static_cast<size_t>(n);
            pos_ = 0;
            ++blocks_;
        }
    }

    // At the end of a directory read in one block: its records.
    bool WholeDirectory(std::string& records) const {
        if (!end_ || blocks_ != 1 || !buf_) return false;
        records.assign(buf_.get(), size_);
        return true;
    }
    // Reads these records (a whole directory's) instead of the host's.
    bool Replay(const std::string& records) {
        if (records.size() > kBytes) return false;
        if (!buf_) buf_ = TakeBuffer();
        if (!buf_) return false;
        std::memcpy(buf_.get(), records.data(), records.size());
        size_ = records.size();
        pos_ = 0;
        end_ = true;
        blocks_ = 1;
        return true;
    }

private:
    static constexpr size_t kBytes = 32 * 1024;
    // Buffers of readers that ended on this thread, for its next ones: a
    // walk ends one search before it begins the next at the same depth.
    struct Spares {
        static constexpr int kKept = 2;
        std::unique_ptr<char[]> buffers[kKept];
        int count = 0;
    };
    static Spares& ThreadSpares() {
        thread_local Spares spares;
        return spares;
    }
    static std::unique_ptr<char[]> TakeBuffer() {
        Spares& spares = ThreadSpares();
        if (spares.count > 0) return std::move(spares.buffers[--spares.count]);
        return std::unique_ptr<char[]>(new (std::nothrow) char[kBytes]);
    }
    std::unique_ptr<char[]> buf_;
    size_t size_ = 0;
    size_t pos_ = 0;
    bool end_ = false;
    uint64_t lastIno_ = 0;
    unsigned blocks_ = 0;
};

// The names of the directory this thread listed last, as the host gave
// them, kept for the next search of the same directory: a walk that
// searches a directory for its hits and then for its subdirectories reads
// it once. They serve only while the directory is the same one with the
// same modification and change times, and only when both times were older
// than a settling moment when it was read: any name made, removed or
// renamed since then has set them anew (a change in the same clock tick as
// an earlier one could leave them as they were, which the settling moment
// rules out).
struct ListedDirectory {
    bool valid = false;
    uint64_t dev = 0;
    uint64_t ino = 0;
    int64_t mtimeNs = 0;
    int64_t ctimeNs = 0;
    std::string records;
};
thread_local ListedDirectory t_lastListed;

constexpr int64_t kListingSettleNs = 100'000'000;  // 100 ms

int64_t TimeNs(const struct statx_timestamp& t) {
    return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// Whether the file system of a device keeps no extended attributes: asked
// of the host once per device, through the directory open on it.
bool DeviceKeepsNoAttributes(int dirFd, uint64_t dev) {
    static std::mutex lock;
    static auto* known = new std::unordered_map<uint64_t, bool>;  // never destroyed: see Table()
    {
        std::lock_guard<std::mutex> g(lock);
        auto it = known->find(dev);
        if (it != known->end()) return it->second;
    }
    const bool none =
        fgetxattr(dirFd, "user.DOSATTRIB", nullptr, 0) < 0 && (errno == ENOTSUP || errno == EOPNOTSUPP);
    std::lock_guard<std::mutex> g(lock);
    known->emplace(dev, none);
    return none;
}

struct Search {
    EntryReader reader;
    int dfd = -1;
    std::string pattern;
    bool single = false;  // a plain name that exists as spelt: that entry only
    bool singleDone = false;
    bool matchAll = false;  // "*" or "*.*"
    bool noStored = false;  // the file system keeps no extended attributes
    int64_t nowNs = 0;
    ULONG mask = 0;
    int dotsLeft = 0;     // "." and ".." still to give
    std::string hostDir;  // for "." and ".." when the directory's figures are not known
    std::string hostParent;
    // What resolving the directory learnt of it serves for ".".
    bool dotKnown = false;
    struct statx dotStat {};
    // An entry read but not yet handed out (the caller's buffer was too small).
    bool pendingValid = false;
    FILEFINDBUF3 pending{};
    size_t direntIndex = 0;  // dirents read so far
    // A large directory whose entries are not remembered from earlier
    // listings gets a reader ahead once that shows.
    bool large = false;
    bool probed = false;
    uint64_t misses = 0;  // entries whose stored attributes were not remembered
    // On an HPFS drive: the names in their sorted order, and the next one.
    bool sorted = false;
    SortedListing listing;
    size_t listingPos = 0;
    std::unique_ptr<ReadAhead> readAhead;
    // The directory as it was when the search began (dev 0: not known), for
    // keeping its names for the next search.
    ListedDirectory identity;
    bool replayed = false;  // its names came from the last listing
    // A held directory: its listing remembers what it listed.
    std::shared_ptr<HeldDir> held;
    // An entry that could not be looked at ends the search with this code.
    APIRET failed = NO_ERROR;
    ~Search() {
        readAhead.reset();
        if (dfd >= 0) close(dfd);
    }
};

// The names this thread kept of the search's directory, into the reader,
// when they still serve; false when the reader is to read the host.
bool ReplayListing(const Search& s, EntryReader& reader) {
    const ListedDirectory& id = s.identity;
    const ListedDirectory& last = t_lastListed;
    if (id.dev == 0 || !last.valid || last.dev != id.dev || last.ino != id.ino ||
        last.mtimeNs != id.mtimeNs || last.ctimeNs != id.ctimeNs)
        return false;
    return reader.Replay(last.records);
}

// Keeps the names a reader read to the end of the search's directory, when
// the directory's times were settled as the search began.
void KeepListing(const Search& s, const EntryReader& reader) {
    const ListedDirectory& id = s.identity;
    if (id.dev == 0 || s.nowNs - id.mtimeNs <= kListingSettleNs || s.nowNs - id.ctimeNs <= kListingSettleNs)
        return;
    if (!reader.WholeDirectory(t_lastListed.records)) {
        t_lastListed.valid = false;
        return;
    }
    t_lastListed.valid = true;
    t_lastListed.dev = id.dev;
    t_lastListed.ino = id.ino;
    t_lastListed.mtimeNs = id.mtimeNs;
    t_lastListed.ctimeNs = id.ctimeNs;
}

struct SearchTable {
    std::mutex lock;
    std::unordered_map<HDIR, std::shared_ptr<Search>> searches;
    HDIR next = 2;  // numbers are never reused; 1 is HDIR_SYSTEM
};

SearchTable& Table() {
    // Never destroyed: threads left running at exit may still call in.
    static SearchTable* t = new SearchTable;
    return *t;
}

bool FillEntry(FILEFINDBUF3& e, const struct statx& sx, std::string_view name, ULONG attr) {
    if (name.size() > kMaxNameBytes) return false;
    // The three times are often the same second: each is converted once.
    const time_t written = sx.stx_mtime.tv_sec;
    const time_t created = sx.stx_mask & STATX_BTIME ? sx.stx_btime.tv_sec : written;
    const time_t accessed = sx.stx_atime.tv_sec;
    PackTime(written, e.fdateLastWrite, e.ftimeLastWrite);
    if (created == written) {
        e.fdateCreation = e.fdateLastWrite;
        e.ftimeCreation = e.ftimeLastWrite;
    } else {
        PackTime(created, e.fdateCreation, e.ftimeCreation);
    }
    if (accessed == written) {
        e.fdateLastAccess = e.fdateLastWrite;
        e.ftimeLastAccess = e.ftimeLastWrite;
    } else if (accessed == created) {
        e.fdateLastAccess = e.fdateCreation;
        e.ftimeLastAccess = e.ftimeCreation;
    } else {
        PackTime(accessed, e.fdateLastAccess, e.ftimeLastAccess);
    }
    bool isDir = attr & FILE_DIRECTORY;
    e.cbFile = isDir ? 0 : sx.stx_size;
    e.cbFileAlloc = isDir ? 0 : sx.stx_blocks * 512;
    e.attrFile = attr;
    e.cchName = static_cast<UCHAR>(name.size());
    memcpy(e.achName, name.data(), name.size());
    e.achName[name.size()] = 0;
    return true;
}

bool Wanted(ULONG attr, ULONG mask) {
    if ((attr & kMaskable) & ~mask) return false;
    ULONG must = (mask >> 8) & 0x37;
    return (attr & must) == must;
}

// The inode number and change time key the remembered stored attributes.
constexpr unsigned kStatxMask = STATX_TYPE | STATX_MODE | STATX_INO | STATX_SIZE | STATX_BLOCKS |
                                STATX_ATIME | STATX_MTIME | STATX_CTIME | STATX_BTIME;

// The entry `nm` of the search's directory into `e`, when it passes the
// pattern and the mask.
bool EntryFromName(Search& s, const char* nm, FILEFINDBUF3& e, size_t index = 0) {
    struct statx sx;
    std::string_view name(nm);
    if (name.size() > kMaxNameBytes || name.find('\\') != std::string_view::npos) return false;
    if (!s.matchAll && !MatchDosPattern(s.pattern, name)) return false;
    // The mask can refuse a hidden name before anything is asked of the host.
    if (nm[0] == '.' && !(s.mask & FILE_HIDDEN)) return false;
    if (statx(s.dfd, nm, AT_SYMLINK_NOFOLLOW, kStatxMask, &sx) != 0) {
        // A directory that may be read but not searched: its entries are
        // there but cannot be known, which is no empty directory.
        if (errno == EACCES || errno == EPERM) s.failed = ERROR_ACCESS_DENIED;
        return false;
    }
    if (s.held) NoteListed(*s.held, nm, makedev(sx.stx_dev_major, sx.stx_dev_minor), sx.stx_ino);
    bool isLink = S_ISLNK(sx.stx_mode);
    if (isLink) {
        struct statx target;
        if (statx(s.dfd, nm, 0, kStatxMask, &target) == 0) {
            sx = target;
        } else {
            // A link that points nowhere: a file of size 0.
            sx.stx_mode = S_IFREG | 0644;
            sx.stx_size = 0;
            sx.stx_blocks = 0;
        }
    }
    bool isDir = S_ISDIR(sx.stx_mode);
    if (isDir && !(s.mask & FILE_DIRECTORY)) return false;
    ULONG stored =
        s.noStored ? (isDir ? 0 : FILE_ARCHIVED)
                   : ListedStoredBits(s.dfd, nm, isLink, sx, s.nowNs, s.readAhead.get(), index, &s.misses);
    ULONG attr = AttributesFrom(sx.stx_mode, isLink, name, stored);
    if (!Wanted(attr, s.mask)) return false;
    FillEntry(e, sx, name, attr);
    return true;
}

// Whether a dirent can be an entry of the search, by what the listing shows.
bool Listable(const Search& s, const char* nm, unsigned char type) {
    if (nm[0] == '.' && (nm[1] == 0 || (nm[1] == '.' && nm[2] == 0))) return false;
    if (type == DT_DIR && !(s.mask & FILE_DIRECTORY)) return false;
    // A search for directories only passes over what the listing already
    // shows to be something else (a link may lead to one).
    if ((s.mask & MUST_HAVE_DIRECTORY) && type != DT_DIR && type != DT_LNK && type != DT_UNKNOWN)
        return false;
    return true;
}

// Once the first entries of a large directory show that their stored
// attributes are not remembered, the rest are read ahead.
void ProbeReadAhead(Search& s, size_t index) {
    if (!s.large || s.probed || index < kProbeEntries) return;
    s.probed = true;
    if (s.misses > kProbeEntries / 2)
        s.readAhead =
            std::make_unique<ReadAhead>(s.dfd, index + kProbeEntries / 4, s.pattern, s.matchAll,
                                        (s.mask & FILE_HIDDEN) != 0, s.sorted ? &s.listing : nullptr);
}

// The next entry of the search that passes pattern and mask, into `e`.
// False at the end of the directory.
bool NextEntry(Search& s, FILEFINDBUF3& e) {
    struct statx sx;
    while (s.dotsLeft > 0) {
        bool dot = s.dotsLeft == 2;
        --s.dotsLeft;
        std::string_view name = dot ? "." : "..";
        if (!(s.mask & FILE_DIRECTORY)) continue;
        // ("*" and "*.*" match both.)
        if (!s.matchAll && !MatchDosPattern(s.pattern, name)) continue;
        const std::string& h = dot ? s.hostDir : s.hostParent;
        // A directory found as itself (not through a link) has its parent
        // one step up from its own descriptor: no walk along the path.
        if (dot && s.dotKnown) {
            sx = s.dotStat;
        } else if (!dot && s.dotKnown ? statx(s.dfd, "..", 0, kStatxMask, &sx) != 0
                                      : statx(AT_FDCWD, h.c_str(), 0, kStatxMask, &sx) != 0) {
            continue;
        }
        ULONG attr = AttributesFrom(sx.stx_mode, false, name, 0);
        if (!Wanted(attr, s.mask)) continue;
        FillEntry(e, sx, name, attr);
        return true;
    }
    if (s.single) {
        if (s.singleDone) return false;
        s.singleDone = true;
        return EntryFromName(s, s.pattern.c_str(), e);
    }
    if (s.sorted) {
        while (s.listingPos < s.listing.order.size()) {
            size_t index = s.listingPos++;
            ProbeReadAhead(s, index);
            if (EntryFromName(s, s.listing.Name(s.listing.order[index]), e, index)) return true;
        }
        return false;
    }
    EntryReader::Entry d;
    while (s.failed == NO_ERROR && s.reader.Next(s.dfd, d)) {
        size_t index = s.direntIndex++;
        if (!Listable(s, d.name, d.type)) continue;
        ProbeReadAhead(s, index);
        if (EntryFromName(s, d.name, e, index)) return true;
    }
    // Read to its end: its names serve the next search of the directory
    // while it is unchanged.
    if (!s.replayed) KeepListing(s, s.reader);
    return false;
}

// Every name of the directory in the sorted order, read before the first
// entry is looked at.
void ReadSorted(Search& s, off_t directoryBytes) {
    // A directory's size on the host gives about how many names it holds.
    s.listing.Reserve(static_cast<size_t>(std::max<off_t>(directoryBytes, 0) / 32) + 16);
    EntryReader reader;
    EntryReader::Entry d;
    const bool replayed = ReplayListing(s, reader);
    // Reading whole blocks gives the inode numbers too (for the reader ahead).
    while (reader.NextWithInode(s.dfd, d)) {
        if (Listable(s, d.name, d.type)) s.listing.Add(d.name, d.type, d.ino);
    }
    if (!replayed) KeepListing(s, reader);
    s.listing.Sort();
    s.sorted = true;
}

size_t EntrySize(const FILEFINDBUF3& e) {
    return kEntryFixed + e.cchName + 1;
}

// Hands out up to *pcount entries into the caller's buffer.
APIRET Fill(Search& s, PVOID buf, ULONG cb, PULONG pcount) {
    ULONG wanted = *pcount;
    ULONG given = 0;
    size_t off = 0;
    FILEFINDBUF3* prev = nullptr;
    auto* out = static_cast<unsigned char*>(buf);
    while (given < wanted) {
        if (!s.pendingValid) {
            if (!NextEntry(s, s.pending)) break;
            s.pendingValid = true;
        }
        size_t need = EntrySize(s.pending);
        size_t start = (off + 7) & ~static_cast<size_t>(7);
        if (start + need > cb) {
            if (given == 0) {
                *pcount = 0;
                return ERROR_BUFFER_OVERFLOW;
            }
            break;
        }
        s.pending.oNextEntryOffset = 0;
        memcpy(out + start, &s.pending, need);
        if (prev)
            prev->oNextEntryOffset =
                static_cast<ULONG>(start - (reinterpret_cast<unsigned char*>(prev) - out));
        prev = reinterpret_cast<FILEFINDBUF3*>(out + start);
        off = start + need;
        s.pendingValid = false;
        ++given;
    }
    *pcount = given;
    if (given == 0 && s.failed != NO_ERROR) return s.failed;
    return given ? NO_ERROR : ERROR_NO_MORE_FILES;
}

std::shared_ptr<Search> Lookup(HDIR h) {
    SearchTable& t = Table();
    std::lock_guard<std::mutex> g(t.lock);
    auto it = t.searches.find(h);
    return it == t.searches.end() ? nullptr : it->second;
}

}  // namespace

APIRET DosFindFirst(PCSZ pszFileSpec, PHDIR phdir, ULONG flAttribute, PVOID pfindbuf, ULONG cbBuf,
                    PULONG pcFileNames, ULONG ulInfoLevel) {
    if (ulInfoLevel != FIL_STANDARD) return ERROR_INVALID_LEVEL;
    if (!pszFileSpec || !phdir || !pfindbuf || !pcFileNames || *pcFileNames == 0)
        return ERROR_INVALID_PARAMETER;
    HDIR h = *phdir;
    SearchTable& t = Table();
    if (h != HDIR_CREATE) {
        // An existing handle is closed and reused for the new search.
        std::lock_guard<std::mutex> g(t.lock);
        auto it = t.searches.find(h);
        if (it != t.searches.end()) {
            t.searches.erase(it);
        } else if (h != HDIR_SYSTEM) {
            return ERROR_INVALID_HANDLE;
        }
    }
    std::string dirPart;
    std::string pattern;
    SplitDosPath(pszFileSpec, dirPart, pattern);
    if (pattern.size() > kMaxNameBytes) return ERROR_FILENAME_EXCED_RANGE;
    if (dirPart.empty()) dirPart = ".";
    if (dirPart.size() == 2 && dirPart[1] == ':') dirPart += ".";
    ResolvedPath r;
    int fd = -1;
    if (APIRET rc = ResolveDosDirectory(dirPart.c_str(), r, &fd); rc != NO_ERROR) {
        return rc == ERROR_INVALID_DRIVE || rc == ERROR_FILENAME_EXCED_RANGE || rc == ERROR_NOT_READY
                   ? rc
                   : ERROR_PATH_NOT_FOUND;
    }
    if (!r.exists()) {
        if (fd >= 0) close(fd);
        return r.statKnown && (r.statErrno == EACCES || r.statErrno == EPERM) ? ERROR_ACCESS_DENIED
                                                                              : ERROR_PATH_NOT_FOUND;
    }
    // Below a held directory the directory is opened through it, never
    // through a link at its name.
    if (fd < 0 && r.belowHold)
        fd = openat(r.atDir, r.at.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    auto s = std::make_shared<Search>();
    s->held = r.held;
    s->pattern = pattern;
    s->mask = flAttribute;
    s->matchAll = pattern == "*" || pattern == "*.*";
    s->nowNs = NowNs();
    if (fd < 0) fd = open(r.host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        APIRET rc = ErrorFromErrno(errno);
        return rc == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : rc;
    }
    s->dfd = fd;
    // The directory as resolving found it (a directory, not a link to one):
    // its figures serve "." and the size below without asking again.
    const bool statKnown = r.statxKnown && S_ISDIR(r.sx.stx_mode);
    if (statKnown) {
        DosHostWatchListed(makedev(r.sx.stx_dev_major, r.sx.stx_dev_minor), r.sx.stx_ino);
    } else {
        DosHostWatchListed(fd);
    }
    if (statKnown) {
        s->noStored = DeviceKeepsNoAttributes(
            fd, (static_cast<uint64_t>(r.sx.stx_dev_major) << 32) | r.sx.stx_dev_minor);
    } else if (fgetxattr(fd, "user.DOSATTRIB", nullptr, 0) < 0 && (errno == ENOTSUP || errno == EOPNOTSUPP)) {
        s->noStored = true;
    }
    if (!r.comps.empty()) {
        s->dotsLeft = 2;
        s->dotKnown = statKnown;
        if (statKnown) {
            s->dotStat = r.sx;
        } else {
            // Else "." and ".." are looked up by their host paths.
            s->hostDir = r.host;
            s->hostParent = r.host.substr(0, r.host.rfind('/'));
            if (s->hostParent.empty()) s->hostParent = "/";
        }
    }
    if (pattern.find_first_of("*?") == std::string::npos && pattern != "." && pattern != "..") {
        // A plain name: when it exists as spelt, that entry alone answers
        // (other spellings are found by reading the whole directory).
        struct stat st;
        if (fstatat(fd, pattern.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
            s->single = true;
            s->dotsLeft = 0;
        } else if (r.belowHold) {
            // Names below a held directory are taken exactly as spelt.
            return ERROR_NO_MORE_FILES;
        }
    }
    if (pattern.empty()) return ERROR_NO_MORE_FILES;
    struct stat dst;
    s->large = !s->single && !s->noStored &&
               (statKnown ? static_cast<off_t>(r.sx.stx_size) : (fstat(fd, &dst) == 0 ? dst.st_size : 0)) >=
                   kReadAheadDirSize;
    if (statKnown && !s->single && !s->large) {
        ListedDirectory& id = s->identity;
        id.dev = (static_cast<uint64_t>(r.sx.stx_dev_major) << 32) | r.sx.stx_dev_minor;
        id.ino = r.sx.stx_ino;
        id.mtimeNs = TimeNs(r.sx.stx_mtime);
        id.ctimeNs = TimeNs(r.sx.stx_ctime);
    }
    if (!s->single && !DriveIsFat(r.drive))
        ReadSorted(*s,
                   statKnown ? static_cast<off_t>(r.sx.stx_size) : (fstat(fd, &dst) == 0 ? dst.st_size : 0));
    else if (!s->single)
        s->replayed = ReplayListing(*s, s->reader);
    APIRET rc = Fill(*s, pfindbuf, cbBuf, pcFileNames);
    if (rc != NO_ERROR) return rc;
    std::lock_guard<std::mutex> g(t.lock);
    if (h == HDIR_CREATE) h = t.next++;
    t.searches[h] = s;
    *phdir = h;
    return NO_ERROR;
}

APIRET DosFindNext(HDIR hDir, PVOID pfindbuf, ULONG cbfindbuf, PULONG pcFilenames) {
    if (!pfindbuf || !pcFilenames || *pcFilenames == 0) return ERROR_INVALID_PARAMETER;
    std::shared_ptr<Search> s = Lookup(hDir);
    if (!s) return ERROR_INVALID_HANDLE;
    return Fill(*s, pfindbuf, cbfindbuf, pcFilenames);
}

APIRET DosFindClose(HDIR hDir) {
    SearchTable& t = Table();
    std::lock_guard<std::mutex> g(t.lock);
    auto it = t.searches.find(hDir);
    if (it == t.searches.end()) return ERROR_INVALID_HANDLE;
    t.searches.erase(it);
    return NO_ERROR;
}
