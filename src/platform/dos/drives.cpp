// Drives: the drive table, DOS path to host path resolution, the current
// drive and each drive's current directory, and the file-system queries.
//
// A drive is a host directory. DOS paths are resolved component by
// component, exactly first and then without regard to case, and ".." never
// climbs above a drive's root. Each drive keeps its own current directory
// (as the names stored on disk); the process's working directory follows the
// current drive's.
#include <dirent.h>
#include <pwd.h>
#include <strings.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <unordered_map>
#include <atomic>

#include "dos/dos.h"
#include "dos/dos_host.h"
#include "dos/dos_internal.h"

namespace dos_internal {
namespace {

struct Drive {
    bool present = false;
    bool programOnly = false;  // the program's own directory, in no drive map
    std::string root;          // host directory, no trailing slash ("" for "/")
    std::string rootReal;      // the same through realpath (for host path lookups)
    bool fat = false;
    std::string label;
    std::vector<std::string> cur;  // current directory below the root
};

// `lock` guards every other field. It is a plain std::mutex, so code that holds it must not call
// EnsureStarted, DriveInfo or another function that takes it. Helpers that get a DriveState&
// expect the caller to hold it already.
struct DriveState {
    std::mutex lock;
    std::array<Drive, 26> drives;
    // Counted from 0, while the DOS calls count from 1: C is 2 here and 3 in DosQueryCurrentDisk.
    int current = 2;  // C
    bool started = false;
};

DriveState& State() {
    // Never destroyed: threads left running at exit may still call in.
    static DriveState* s = new DriveState;
    return *s;
}

// "/data//" becomes "/data" and "/" becomes "". With the empty form for the root, HostOf can put
// "/" before each component without ever producing "//usr".
std::string NormalizeHostDir(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    if (dir == "/") return "";
    return dir;
}

// Joins the root and the first n components, so passing one less than the full count gives the
// parent directory. Root "" with {"usr", "lib"} gives "/usr/lib" for n = 2 and "/" for n = 0.
std::string HostOf(const std::string& root, const std::vector<std::string>& comps, size_t n) {
    std::string h = root;
    for (size_t i = 0; i < n; ++i) {
        h += '/';
        h += comps[i];
    }
    if (h.empty()) h = "/";
    return h;
}

// A HOME that is set but empty counts as unset; the user database comes next, and "/" is the last
// resort.
std::string HomeDir() {
    const char* h = getenv("HOME");
    if (h && *h) return h;
    if (const passwd* pw = getpwuid(getuid())) return pw->pw_dir;
    return "/";
}

// If realpath fails, for instance because the directory does not exist, the text comes back
// unchanged, so a drive with a missing directory still gets a usable `rootReal`.
std::string RealOrSame(const std::string& p) {
    char buf[PATH_MAX];
    if (realpath(p.empty() ? "/" : p.c_str(), buf)) return NormalizeHostDir(buf);
    return p;
}

std::string DefaultLabel(const std::string& root) {
    // For an empty root rfind gives npos, and npos + 1 wraps to 0, so the whole (empty) string is
    // taken and the label is empty. "/home/me" gives "me", which becomes "ME" below.
    std::string last = root.substr(root.rfind('/') + 1);
    std::string label;
    for (char c : last) {
        if (label.size() == 11) break;
        label += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    }
    return label;
}

// One drive of the table: "C=/home/me", "D=/data:FAT:WORKDISK".
bool ParseDrive(std::string_view item, Drive& d, int& letter) {
    while (!item.empty() && (item.front() == ' ' || item.front() == '\t')) item.remove_prefix(1);
    // The carriage return is dropped as well, so a drives file with CRLF line ends parses the
    // same.
    while (!item.empty() && (item.back() == ' ' || item.back() == '\t' || item.back() == '\r'))
        item.remove_suffix(1);
    // The shortest item has a letter, "=" and one character of directory; "C=" is refused here.
    if (item.size() < 3 || item[1] != '=') return false;
    char c = item[0];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (c < 'A' || c > 'Z') return false;
    letter = c - 'A';
    std::string_view rest = item.substr(2);
    std::string dir;
    std::string fs;
    std::string label;
    bool haveLabel = false;
    // The first colon ends the directory, so a host directory with a colon in its name cannot be
    // written in the table.
    size_t colon = rest.find(':');
    dir = std::string(rest.substr(0, colon));
    if (colon != std::string_view::npos) {
        std::string_view opts = rest.substr(colon + 1);
        size_t c2 = opts.find(':');
        std::string first(opts.substr(0, c2));
        // A first option that is not a known type makes everything after the colon the label:
        // "/data:WORK:1" gets the label "WORK:1". "/data:FAT" sets the type and leaves the label
        // to DefaultLabel.
        if (strcasecmp(first.c_str(), "FAT") == 0 || strcasecmp(first.c_str(), "HPFS") == 0) {
            fs = first;
            if (c2 != std::string_view::npos) {
                label = std::string(opts.substr(c2 + 1));
                // An empty label that was written out, as in "/data:FAT:", is kept and does not
                // fall back to the directory's name.
                haveLabel = true;
            }
        } else {
            label = std::string(opts);
            haveLabel = true;
        }
    }
    if (dir.empty()) return false;
    if (dir[0] == '~') dir = HomeDir() + dir.substr(1);
    // A relative directory is fixed against the working directory at load time, since
    // FollowWorkingDirectory changes that directory later on.
    if (dir[0] != '/') {
        char cwd[PATH_MAX];
        if (!getcwd(cwd, sizeof cwd)) return false;
        dir = std::string(cwd) + "/" + dir;
    }
    // The drive is written only once every check has passed, so a refused item leaves `d` as it
    // was. `letter` may already be set by then and counts only when the result is true.
    d = Drive{};
    d.present = true;
    d.root = NormalizeHostDir(dir);
    d.rootReal = RealOrSame(d.root);
    d.fat = strcasecmp(fs.c_str(), "FAT") == 0;
    d.label = haveLabel ? label.substr(0, 11) : DefaultLabel(d.root);
    return true;
}

// Items that do not parse are skipped without an error, and a later item for the same letter
// replaces the earlier one. `any` is only ever raised here, so the caller must clear it first.
void ParseTable(std::string_view text, char sep, std::array<Drive, 26>& drives, bool& any) {
    size_t pos = 0;
    // `pos` may equal the size after a trailing separator; that yields one empty item, which is
    // skipped, and then `pos` passes the end.
    while (pos <= text.size()) {
        size_t end = text.find(sep, pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view item = text.substr(pos, end - pos);
        pos = end + 1;
        size_t first = item.find_first_not_of(" \t");
        if (first == std::string_view::npos || item[first] == '#') continue;
        Drive d;
        int letter = 0;
        if (ParseDrive(item, d, letter)) {
            drives[letter] = d;
            any = true;
        }
    }
}

// Which drive holds a host path most closely; the components below its root.
int DriveOfHostPath(const std::array<Drive, 26>& drives, const std::string& hostAbs,
                    std::vector<std::string>& comps) {
    // The longest matching root wins. With C=/home/me and Z=/, "/home/me/src" lies under both; C
    // matches 8 characters against 0, so the result is 2 with the components {"src"}.
    int best = -1;
    size_t bestLen = 0;
    bool bestViaReal = false;
    for (int i = 0; i < 26; ++i) {
        const Drive& d = drives[i];
        if (!d.present) continue;
        // Both spellings of the root are tried, because a path may come in as configured or with
        // its links already resolved.
        for (int pass = 0; pass < 2; ++pass) {
            const std::string& r = pass == 0 ? d.root : d.rootReal;
            // The character after the root must be a slash or the end, or "/home/me2" would count
            // as lying below "/home/me". An empty root matches every absolute path.
            bool under = hostAbs.compare(0, r.size(), r) == 0 &&
                         (hostAbs.size() == r.size() || hostAbs[r.size()] == '/');
            // The comparison is strict, so for roots of equal length the lowest letter and the
            // configured spelling stay chosen.
            if (under && (best < 0 || r.size() > bestLen)) {
                best = i;
                bestLen = r.size();
                bestViaReal = pass == 1;
            }
        }
    }
    (void)bestViaReal;
    comps.clear();
    if (best < 0) return -1;
    // `bestLen` is the length of whichever spelling matched, so the cut falls at the right place
    // for both.
    std::string_view rest = std::string_view(hostAbs).substr(bestLen);
    size_t pos = 0;
    while (pos < rest.size()) {
        size_t end = rest.find('/', pos);
        if (end == std::string_view::npos) end = rest.size();
        if (end > pos) comps.emplace_back(rest.substr(pos, end - pos));
        pos = end + 1;
    }
    return best;
}

// The caller holds the lock. chdir acts on the whole process, so relative host paths in every
// thread move with it.
void FollowWorkingDirectory(DriveState& s) {
    const Drive& d = s.drives[s.current];
    if (!d.present) return;
    std::string h = HostOf(d.root, d.cur, d.cur.size());
    if (chdir(h.c_str()) != 0) {
        // The directory went away behind our back: stay where we are.
    }
}

void AddShimsToPath();

// What the layer sets up for the process once the drives are first used.
void StartProcess() {
    // A write beyond the host's file-size limit is an error of the write
    // (EFBIG, Disk Full), not the end of the program with a half-written
    // file.
    signal(SIGXFSZ, SIG_IGN);
    AddShimsToPath();
}

// The directory goes at the end of PATH, so commands found earlier keep priority. Running this
// again, as DosHostReset does, adds nothing, because an entry already there is recognised.
void AddShimsToPath() {
    char exe[PATH_MAX];
    // readlink writes no terminating zero; one byte is held back so that it can be added below.
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return;
    exe[n] = 0;
    std::string dir(exe);
    dir = dir.substr(0, dir.rfind('/'));
    std::string shims = dir + "/shims";
    struct stat st;
    if (stat(shims.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return;
    const char* path = getenv("PATH");
    std::string p = path ? path : "";
    // With colons at both ends, one search finds the entry at the start, middle or end, and only
    // as a whole entry: "/opt/shims2" does not pass for "/opt/shims".
    std::string wrapped = ":" + p + ":";
    if (wrapped.find(":" + shims + ":") != std::string::npos) return;
    // An empty PATH is replaced, not extended, since an empty entry before the colon would mean
    // the current directory.
    p = p.empty() ? shims : p + ":" + shims;
    setenv("PATH", p.c_str(), 1);
}

// The directory of the program's own file (its help library, its shims and
// helper programs lie there) must have a DOS path whatever drives the table
// maps: where no drive holds it, the highest free letter is given to it. That
// drive is in no drive map and cannot become the current drive or hold a
// current directory, so no list offers it and a probe of the letters finds
// none; the program only reaches it through the paths of its own files
// (DosQueryModuleName, the PATH).
void AddProgramDrive(DriveState& s) {
    char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return;
    exe[n] = 0;
    std::string dir(exe);
    dir = NormalizeHostDir(dir.substr(0, dir.rfind('/') + 1));
    std::vector<std::string> comps;
    if (DriveOfHostPath(s.drives, dir, comps) >= 0) return;
    for (int i = 25; i >= 0; --i) {
        if (s.drives[i].present) continue;
        Drive& d = s.drives[i];
        d = Drive{};
        d.present = true;
        d.programOnly = true;
        d.root = dir;
        d.rootReal = RealOrSame(dir);
        d.label = DefaultLabel(dir);
        return;
    }
}

void LoadLocked(DriveState& s) {
    s.drives = {};
    bool any = false;
    if (const char* env = getenv("PANTHEL_DRIVES"); env && *env) ParseTable(env, ';', s.drives, any);
    if (!any) {
        const char* xdg = getenv("XDG_CONFIG_HOME");
        std::string cfg = (xdg && *xdg) ? std::string(xdg) : HomeDir() + "/.config";
        std::ifstream f(cfg + "/panthel/drives");
        if (f) {
            std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
            ParseTable(text, '\n', s.drives, any);
        }
    }
    if (!any) {
        int letter = 0;
        ParseDrive("C=" + HomeDir(), s.drives[2], letter);
        ParseDrive("Z=/", s.drives[25], letter);
    }
    // The current drive and directory from the host working directory.
    s.current = -1;
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd)) {
        std::vector<std::string> comps;
        int d = DriveOfHostPath(s.drives, NormalizeHostDir(cwd), comps);
        if (d < 0) d = DriveOfHostPath(s.drives, RealOrSame(cwd), comps);
        if (d >= 0) {
            s.current = d;
            s.drives[d].cur = comps;
        }
    }
    if (s.current < 0) {
        s.current = 2;
        if (!s.drives[2].present) {
            for (int i = 0; i < 26; ++i) {
                if (s.drives[i].present) {
                    s.current = i;
                    break;
                }
            }
        }
    }
    AddProgramDrive(s);
    FollowWorkingDirectory(s);
}

// lstat through statx, so that the birth time comes with it; the fields of
// the stat are those lstat gives. Where the host has no statx, plain lstat.
// The fields of a stat from those of a statx.
void StatFromStatx(const struct statx& sx, struct stat& st) {
    // Cleared first so that fields not copied below hold zero and not leftovers.
    st = {};
    // statx gives device numbers in two halves. Joining them gives the same form as stat's st_dev,
    // which callers compare, as IsAnyCurrentDirectory does.
    st.st_dev = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    st.st_ino = sx.stx_ino;
    st.st_mode = sx.stx_mode;
    st.st_nlink = sx.stx_nlink;
    st.st_uid = sx.stx_uid;
    st.st_gid = sx.stx_gid;
    st.st_rdev = makedev(sx.stx_rdev_major, sx.stx_rdev_minor);
    st.st_size = static_cast<off_t>(sx.stx_size);
    st.st_blksize = static_cast<blksize_t>(sx.stx_blksize);
    st.st_blocks = static_cast<blkcnt_t>(sx.stx_blocks);
    st.st_atim = {sx.stx_atime.tv_sec, sx.stx_atime.tv_nsec};
    st.st_mtim = {sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec};
    st.st_ctim = {sx.stx_ctime.tv_sec, sx.stx_ctime.tv_nsec};
}

// Returns 0 or -1 with errno set, like lstat. `sx` may be read only when `haveStatx` is true.
int LstatWithBirth(const char* path, struct stat& st, struct statx& sx, bool& haveStatx) {
    haveStatx = false;
    if (statx(AT_FDCWD, path, AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) {
        // Only a host without the call falls back. Other failures such as ENOENT go up with errno
        // untouched, because ResolveDosDirectory decides by it.
        if (errno != ENOSYS) return -1;
        return lstat(path, &st);
    }
    haveStatx = true;
    StatFromStatx(sx, st);
    return 0;
}

// A directory opened by its path without following a link at its end, and
// its figures from the descriptor: true with *fd set.
bool OpenDirectoryWithBirth(const char* path, struct stat& st, struct statx& sx, int* fd) {
    // The open fails for plain files and for links, so those take the LstatWithBirth route in
    // ResolveDosDirectory. The close-on-exec flag keeps the descriptor out of programs started
    // later.
    int d = open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (d < 0) return false;
    // With an empty path statx reads the open descriptor itself, so the figures and the descriptor
    // belong to the same directory even if the name is changed in between.
    if (statx(d, "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) {
        close(d);
        return false;
    }
    StatFromStatx(sx, st);
    *fd = d;
    return true;
}

bool ValidComponent(std::string_view c) {
    for (char ch : c) {
        if (ch == '\0') return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Held directories
// ---------------------------------------------------------------------------

}  // namespace

struct HeldDir {
    HDIRHOLD id = 0;
    int drive = -1;
    std::vector<std::string> given;  // the components as the caller spelt them
    std::vector<std::string> found;  // as they stand on disk
    int fd = -1;                     // the directory, opened as a place (O_PATH)
    std::unordered_map<std::string, std::pair<dev_t, ino_t>> listed;
    ~HeldDir() {
        if (fd >= 0) close(fd);
    }
};

void NoteListed(HeldDir& dir, const char* name, dev_t dev, ino_t ino) {
    dir.listed[name] = {dev, ino};
}

std::string AtPath(const ResolvedPath& r) {
    if (r.atDir == AT_FDCWD) return r.host;
    char prefix[48];
    snprintf(prefix, sizeof prefix, "/proc/self/fd/%d/", r.atDir);
    return std::string(prefix) + r.at;
}

namespace {

// The holds of this thread, innermost last. Walks run on one thread; the
// holds of another thread's walk are never used for this one's paths.
thread_local std::vector<std::shared_ptr<HeldDir>> t_holds;
std::atomic<HDIRHOLD> nextHold{1};

bool SamePrefix(const std::vector<std::string>& prefix, const std::vector<std::string>& comps) {
    return prefix.size() <= comps.size() && std::equal(prefix.begin(), prefix.end(), comps.begin());
}

// The held directory that holds `comps` most closely: below it (`self`
// false: a proper prefix) or the held directory itself (`self` true).
HeldDir* FindHold(int drive, const std::vector<std::string>& comps, bool self) {
    HeldDir* best = nullptr;
    for (const auto& h : t_holds) {
        if (h->drive != drive) continue;
        for (const auto* spelling : {&h->given, &h->found}) {
            const size_t k = spelling->size();
            if (self ? k != comps.size() : k >= comps.size()) continue;
            if (!SamePrefix(*spelling, comps)) continue;
            if (!best || k > best->given.size()) best = h.get();
            break;
        }
    }
    return best;
}

std::shared_ptr<HeldDir> SharedHold(const HeldDir* h) {
    for (const auto& held : t_holds) {
        if (held.get() == h) return held;
    }
    return nullptr;
}

// Resolves a path that lies below a held directory, or is one (for a
// directory about to be listed), through that directory's descriptor:
// every name after it exactly as spelt, directories on the way opened
// without following a link. False when no held directory holds the path.
bool ResolveBelowHold(const std::string& root, ResolvedPath& out, int* dirFd) {
    if (t_holds.empty()) return false;
    const size_t n = out.comps.size();
    if (dirFd) {
        if (HeldDir* self = FindHold(out.drive, out.comps, true)) {
            out.comps = self->found;
            out.host = HostOf(root, out.comps, n);
            out.atDir = self->fd;
            out.at = ".";
            out.belowHold = true;
            out.held = SharedHold(self);
            out.missingAt = n;
            out.statKnown = out.statxKnown = false;
            out.parentIsDirectory = false;
            if (statx(self->fd, "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &out.sx) == 0) {
                out.statxKnown = out.statKnown = true;
                out.statErrno = 0;
                StatFromStatx(out.sx, out.st);
            }
            *dirFd = openat(self->fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            return true;
        }
    }
    HeldDir* h = FindHold(out.drive, out.comps, false);
    if (!h) return false;
    const size_t k = h->found.size();
    for (size_t i = 0; i < k; ++i) out.comps[i] = h->found[i];
    out.belowHold = true;
    out.statKnown = out.statxKnown = false;
    out.parentIsDirectory = false;
    int cur = h->fd;
    std::shared_ptr<const int> owner;
    size_t i = k;
    for (; i + 1 < n; ++i) {
        const int next = openat(cur, out.comps[i].c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) break;  // missing, or not a directory in its own right
        owner = std::shared_ptr<const int>(new int(next), [](const int* fd) {
            close(*fd);
            delete fd;
        });
        cur = next;
    }
    out.host = HostOf(root, out.comps, n);
    out.atDir = cur;
    out.atOwner = owner;
    out.at = out.comps[i];
    if (i + 1 < n) {
        out.missingAt = i;
        return true;
    }
    out.parentIsDirectory = true;
    if (i == k) {
        auto it = h->listed.find(out.at);
        if (it != h->listed.end()) {
            out.listedKnown = true;
            out.listedDev = it->second.first;
            out.listedIno = it->second.second;
        }
    }
    if (!out.statLeaf && !dirFd) {
        out.leafUnknown = true;
        out.missingAt = n;
        return true;
    }
    out.statKnown = true;
    if (statx(cur, out.at.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &out.sx) == 0) {
        out.statxKnown = true;
        out.statErrno = 0;
        StatFromStatx(out.sx, out.st);
        out.missingAt = n;
    } else {
        out.statErrno = errno;
        out.missingAt = n - 1;
    }
    if (dirFd && out.exists() && S_ISDIR(out.st.st_mode)) {
        *dirFd = openat(cur, out.at.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    return true;
}

}  // namespace

// Loading happens under the lock, so a second thread arriving meanwhile waits and then finds a
// complete table. Must not be called with the lock held.
void EnsureStarted() {
    DriveState& s = State();
    std::lock_guard<std::mutex> g(s.lock);
    if (s.started) return;
    s.started = true;
    StartProcess();
    LoadLocked(s);
}

// Drive 2 with {"a", "b"} gives "C:\a\b", and with no components "C:\", the one case that ends in
// a backslash. `drive` must be 0 to 25.
std::string ResolvedPath::DosPath() const {
    std::string p;
    p += static_cast<char>('A' + drive);
    p += ":\\";
    for (size_t i = 0; i < comps.size(); ++i) {
        if (i) p += '\\';
        p += comps[i];
    }
    return p;
}

bool DriveIsFat(int drive) {
    if (drive < 0 || drive >= 26) return false;
    DriveState& s = State();
    std::lock_guard<std::mutex> g(s.lock);
    return s.drives[drive].fat;
}

APIRET CheckNewName(const ResolvedPath& r) {
    if (r.comps.empty()) return NO_ERROR;
    const std::string& name = r.comps.back();
    if (name.find_first_of("*?") != std::string::npos) return ERROR_INVALID_NAME;
    // Blanks alone are no name: the file systems drop a name's trailing
    // blanks, so nothing would be left of it.
    if (name.find_first_not_of(' ') == std::string::npos) return ERROR_INVALID_NAME;
    if (DriveIsFat(r.drive)) {
        for (unsigned char c : name) {
            if (c < 0x20 || std::strchr("\"+,/:;<=>[\\]|", c)) return ERROR_INVALID_NAME;
        }
    }
    return NO_ERROR;
}

// "C:\dir\file" splits into "C:\dir" and "file", "C:file" into "C:" and "file", and "\file" into
// "\" and "file". Nothing is looked up on disk, and a path ending in a separator gives an empty
// name.
void SplitDosPath(std::string_view path, std::string& dir, std::string& name) {
    size_t cut = path.find_last_of("\\/");
    size_t start = (path.size() >= 2 && path[1] == ':') ? 2 : 0;
    if (cut == std::string_view::npos || cut < start) {
        dir = std::string(path.substr(0, start));
        name = std::string(path.substr(start));
        return;
    }
    // Keep the root's backslash ("C:\" or "\").
    dir = std::string(path.substr(0, cut == start ? cut + 1 : cut));
    name = std::string(path.substr(cut + 1));
}

APIRET ResolveDosPath(PCSZ dosPath, ResolvedPath& out) {
    return ResolveDosDirectory(dosPath, out, nullptr);
}

namespace {

// The drive and the components of a DOS path as spelt ("." and ".." taken
// out), and the drive's host directory.
APIRET ParseDosPath(PCSZ dosPath, ResolvedPath& out, std::string& root) {
    EnsureStarted();
    if (!dosPath) return ERROR_INVALID_PARAMETER;
    std::string_view p(dosPath);
    if (p.size() > kMaxPathChars) return ERROR_FILENAME_EXCED_RANGE;
    if (p.empty()) return ERROR_PATH_NOT_FOUND;
    DriveState& s = State();
    int drive;
    std::vector<std::string> comps;
    {
        std::lock_guard<std::mutex> g(s.lock);
        drive = s.current;
        if (p.size() >= 2 && p[1] == ':') {
            char c = p[0];
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
            if (c < 'A' || c > 'Z') return ERROR_INVALID_DRIVE;
            drive = c - 'A';
            p.remove_prefix(2);
        }
        if (drive < 0 || !s.drives[drive].present) return ERROR_INVALID_DRIVE;
        // A network name (\\server\share) lies on no drive; read as the
        // current drive's root it would name a directory of it.
        const auto separator = [](char c) { return c == '\\' || c == '/'; };
        if (p.data() == dosPath && p.size() >= 2 && separator(p[0]) && separator(p[1]))
            return ERROR_PATH_NOT_FOUND;
        root = s.drives[drive].root;
        if (p.empty() || (p[0] != '\\' && p[0] != '/')) comps = s.drives[drive].cur;
    }
    size_t pos = 0;
    while (pos < p.size()) {
        size_t end = p.find_first_of("\\/", pos);
        if (end == std::string_view::npos) end = p.size();
        std::string_view c = p.substr(pos, end - pos);
        pos = end + 1;
        if (c.empty() || c == ".") continue;
        if (c == "..") {
            if (!comps.empty()) comps.pop_back();
            continue;
        }
        if (c.size() > kMaxNameBytes) return ERROR_FILENAME_EXCED_RANGE;
        if (!ValidComponent(c)) return ERROR_INVALID_NAME;
        comps.emplace_back(c);
    }
    out.drive = drive;
    out.comps = std::move(comps);
    // Full path length: "C:\" plus the components and their separators.
    size_t full = 3;
    for (size_t i = 0; i < out.comps.size(); ++i) full += out.comps[i].size() + (i ? 1 : 0);
    if (full > kMaxPathChars) return ERROR_FILENAME_EXCED_RANGE;
    return NO_ERROR;
}

}  // namespace

APIRET ResolveDosDirectory(PCSZ dosPath, ResolvedPath& out, int* dirFd) {
    if (dirFd) *dirFd = -1;
    std::string root;
    if (APIRET rc = ParseDosPath(dosPath, out, root); rc != NO_ERROR) return rc;

    if (ResolveBelowHold(root, out, dirFd)) return NO_ERROR;
    out.atDir = AT_FDCWD;

    // Fast path: the whole path exists as spelt.
    out.host = HostOf(root, out.comps, out.comps.size());
    out.statKnown = false;
    out.statxKnown = false;
    out.parentIsDirectory = false;
    struct stat st;
    out.at = out.host;
    if (dirFd && OpenDirectoryWithBirth(out.host.c_str(), out.st, out.sx, dirFd)) {
        out.statxKnown = true;
        out.missingAt = out.comps.size();
        out.statKnown = true;
        out.statErrno = 0;
        return NO_ERROR;
    }
    if (LstatWithBirth(out.host.c_str(), out.st, out.sx, out.statxKnown) == 0) {
        out.missingAt = out.comps.size();
        out.statKnown = true;
        out.statErrno = 0;
        return NO_ERROR;
    }
    const int fastErrno = errno;
    size_t i = 0;
    std::string cur = root;
    // A name that is missing in a directory that exists as spelt (a new
    // target, mostly): every component before it would be found exactly,
    // so only the last one is looked for without regard to case.
    struct stat parentSt;
    bool parentKnown = false;
    if (fastErrno == ENOENT && !out.comps.empty()) {
        std::string parent = HostOf(root, out.comps, out.comps.size() - 1);
        if (stat(parent.c_str(), &parentSt) == 0 && S_ISDIR(parentSt.st_mode)) {
            parentKnown = true;
            i = out.comps.size() - 1;
            if (i > 0) cur = std::move(parent);
        }
    }
    // A drive whose directory is not there (an unmounted disk) is not ready.
    if (!parentKnown && lstat(root.empty() ? "/" : root.c_str(), &st) != 0) return ERROR_NOT_READY;
    // Component by component: exact, then without regard to case.
    for (; i < out.comps.size(); ++i) {
        std::string next = cur + "/" + out.comps[i];
        const bool last = parentKnown && i + 1 == out.comps.size();
        if (last) {
            errno = fastErrno;  // the fast path looked this very name up
        } else if (lstat(next.c_str(), &st) == 0) {
            cur = std::move(next);
            continue;
        }
        if (errno != ENOENT) break;
        std::string found;
        const std::string dir = cur.empty() ? "/" : cur;
        if (!FindNameNoCase(dir, out.comps[i], found, last ? &parentSt : nullptr)) {
            // As in DOS, trailing dots do not count: "README." names README.
            size_t keep = out.comps[i].find_last_not_of('.');
            if (keep == std::string::npos || keep + 1 == out.comps[i].size()) break;
            std::string bare = out.comps[i].substr(0, keep + 1);
            if (lstat((cur + "/" + bare).c_str(), &st) == 0) {
                found = bare;
            } else if (!FindNameNoCase(dir, bare, found)) {
                break;
            }
        }
        out.comps[i] = found;
        cur += "/";
        cur += found;
    }
    out.missingAt = i;
    out.host = HostOf(root, out.comps, out.comps.size());
    out.at = out.host;
    if (parentKnown && i + 1 == out.comps.size()) {
        // Nothing was found for the last name: the host path is the one
        // the fast path did not find, in a directory that exists.
        out.statKnown = true;
        out.statErrno = fastErrno;
        out.parentIsDirectory = true;
    }
    return NO_ERROR;
}

// With `from` {A, B} and `to` {X}, a current directory {A, B, C} becomes {X, C}. The names are
// compared exactly, so `from` must carry the spelling on disk, and `to` is taken to lie on the
// same drive.
void CurrentDirectoriesMoved(const ResolvedPath& from, const ResolvedPath& to) {
    DriveState& s = State();
    std::lock_guard<std::mutex> g(s.lock);
    Drive& d = s.drives[from.drive];
    // The size test must come first: std::equal reads as many elements of `cur` as `from` has.
    if (!d.present || d.cur.size() < from.comps.size()) return;
    if (!std::equal(from.comps.begin(), from.comps.end(), d.cur.begin())) return;
    std::vector<std::string> moved = to.comps;
    moved.insert(moved.end(), d.cur.begin() + static_cast<std::ptrdiff_t>(from.comps.size()), d.cur.end());
    d.cur = std::move(moved);
    if (from.drive == s.current) FollowWorkingDirectory(s);
}

// Compares device and inode, not names, so a directory reached through a link or another spelling
// is still recognised. The paths are collected under the lock and looked up after it is released;
// those that no longer exist are passed over.
bool IsAnyCurrentDirectory(dev_t dev, ino_t ino) {
    DriveState& s = State();
    std::vector<std::string> hosts;
    {
        std::lock_guard<std::mutex> g(s.lock);
        for (const Drive& d : s.drives) {
            if (d.present) hosts.push_back(HostOf(d.root, d.cur, d.cur.size()));
        }
    }
    for (const std::string& h : hosts) {
        struct stat st;
        if (stat(h.c_str(), &st) == 0 && st.st_dev == dev && st.st_ino == ino) return true;
    }
    return false;
}

}  // namespace dos_internal

using namespace dos_internal;

// ---------------------------------------------------------------------------
// Platform-internal bridge
// ---------------------------------------------------------------------------

void DosHostReset() {
    DriveState& s = State();
    std::lock_guard<std::mutex> g(s.lock);
    // Set by hand because EnsureStarted would take the same lock; it also keeps a later
    // EnsureStarted from loading the table a second time.
    s.started = true;
    StartProcess();
    LoadLocked(s);
}

// Succeeds for a path that does not exist yet, giving the host name it would have. On failure
// `hostPath` is left alone.
bool DosHostToHostPath(const char* dosPath, std::string& hostPath) {
    ResolvedPath r;
    if (ResolveDosPath(dosPath, r) != NO_ERROR) return false;
    hostPath = r.host;
    return true;
}

bool DosHostFromHostPath(const std::string& hostPath, char* dosPath, size_t cb) {
    EnsureStarted();
    if (hostPath.empty() || !dosPath || cb == 0) return false;
    std::string abs = hostPath;
    if (abs[0] != '/') {
        char cwd[PATH_MAX];
        if (!getcwd(cwd, sizeof cwd)) return false;
        abs = std::string(cwd) + "/" + abs;
    }
    // Lexically clean "." and ".." so the drive match works on the text.
    std::vector<std::string> parts;
    size_t pos = 0;
    while (pos < abs.size()) {
        size_t end = abs.find('/', pos);
        if (end == std::string::npos) end = abs.size();
        std::string c = abs.substr(pos, end - pos);
        pos = end + 1;
        if (c.empty() || c == ".") continue;
        // "/a/../../b" becomes "/b", as ".." at the root has nothing left to remove.
        if (c == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(c);
    }
    std::string clean;
    for (const std::string& c : parts) clean += "/" + c;
    if (clean.empty()) clean = "/";
    DriveState& s = State();
    std::vector<std::string> comps;
    int d;
    {
        std::lock_guard<std::mutex> g(s.lock);
        d = DriveOfHostPath(s.drives, NormalizeHostDir(clean), comps);
        // The second try finds paths that reach a drive through a link. For a path that does not
        // exist RealOrSame returns the same text, and the answer stays "no drive".
        if (d < 0) {
            std::string real = RealOrSame(clean);
            d = DriveOfHostPath(s.drives, real, comps);
        }
    }
    if (d < 0) return false;
    for (const std::string& c : comps) {
        // The host allows a backslash inside a name, but in a DOS path it would split the name in
        // two.
        if (c.find('\\') != std::string::npos || c.size() > kMaxNameBytes) return false;
    }
    ResolvedPath r;
    r.drive = d;
    r.comps = comps;
    std::string dos = r.DosPath();
    // `cb` includes the terminating zero, so "C:\A" needs 5. A result that does not fit is refused
    // whole, and the buffer is not touched.
    if (dos.size() + 1 > cb || dos.size() > kMaxPathChars) return false;
    memcpy(dosPath, dos.c_str(), dos.size() + 1);
    return true;
}

APIRET PlatformDosPathOfHostPath(PCSZ pszHostPath, PCHAR pszDosPath, ULONG cb) {
    if (!pszHostPath || !pszDosPath) return ERROR_INVALID_PARAMETER;
    std::string host = pszHostPath;
    if (host == "~" || host.rfind("~/", 0) == 0)
        host = HomeDir() + host.substr(1);
    else if (host.empty() || host[0] != '/')
        return ERROR_PATH_NOT_FOUND;
    std::string dos(CCHMAXPATH + 1, '\0');
    if (!DosHostFromHostPath(host, dos.data(), dos.size())) return ERROR_PATH_NOT_FOUND;
    const size_t length = std::strlen(dos.c_str());
    if (length + 1 > cb) return ERROR_BUFFER_OVERFLOW;
    std::memcpy(pszDosPath, dos.c_str(), length + 1);
    return NO_ERROR;
}

// Drives count from 1, so 3 is C. The stored empty root is turned back into "/" for the caller.
bool DosHostDriveRoot(ULONG disknum, std::string& hostDir) {
    EnsureStarted();
    if (disknum < 1 || disknum > 26) return false;
    DriveState& s = State();
    std::lock_guard<std::mutex> g(s.lock);
    const Drive& d = s.drives[disknum - 1];
    if (!d.present) return false;
    hostDir = d.root.empty() ? "/" : d.root;
    return true;
}

// Answers from the table and not from getcwd; the two differ when FollowWorkingDirectory could not
// enter the directory.
std::string DosHostCurrentDirectory() {
    EnsureStarted();
    DriveState& s = State();
    std::lock_guard<std::mutex> g(s.lock);
    const Drive& d = s.drives[s.current];
    return HostOf(d.root, d.cur, d.cur.size());
}

// ---------------------------------------------------------------------------
// Current drive and directories
// ---------------------------------------------------------------------------

APIRET DosQueryCurrentDisk(PULONG pdisknum, PULONG plogical) {
    EnsureStarted();
    DriveState& s = State();
    std::lock_guard<std::mutex> g(s.lock);
    if (pdisknum) *pdisknum = static_cast<ULONG>(s.current + 1);
    if (plogical) {
        ULONG map = 0;
        for (int i = 0; i < 26; ++i) {
            if (s.drives[i].present && !s.drives[i].programOnly) map |= 1u << i;
        }
        *plogical = map;
    }
    return NO_ERROR;
}

APIRET DosSetDefaultDisk(ULONG disknum) {
    EnsureStarted();
    DriveState& s = State();
    std::lock_guard<std::mutex> g(s.lock);
    if (disknum < 1 || disknum > 26 || !s.drives[disknum - 1].present || s.drives[disknum - 1].programOnly)
        return ERROR_INVALID_DRIVE;
    s.current = static_cast<int>(disknum - 1);
    FollowWorkingDirectory(s);
    return NO_ERROR;
}

APIRET DosQueryCurrentDir(ULONG disknum, PBYTE pBuf, PULONG pcbBuf) {
    EnsureStarted();
    if (!pcbBuf) return ERROR_INVALID_PARAMETER;
    DriveState& s = State();
    std::string dir;
    {
        std::lock_guard<std::mutex> g(s.lock);
        // 0 asks for the current drive, which is why this test comes before the subtraction.
        int d = disknum == 0 ? s.current : static_cast<int>(disknum) - 1;
        if (d < 0 || d > 25 || !s.drives[d].present) return ERROR_INVALID_DRIVE;
        for (size_t i = 0; i < s.drives[d].cur.size(); ++i) {
            if (i) dir += '\\';
            dir += s.drives[d].cur[i];
        }
    }
    // The size needed, with the terminating zero, goes back to the caller, so a first call with no
    // buffer can ask for it. At a drive's root the text is empty and the size is 1. On success the
    // count is left as passed in.
    if (!pBuf || *pcbBuf < dir.size() + 1) {
        *pcbBuf = static_cast<ULONG>(dir.size() + 1);
        return ERROR_BUFFER_OVERFLOW;
    }
    memcpy(pBuf, dir.c_str(), dir.size() + 1);
    return NO_ERROR;
}

APIRET DosSetCurrentDir(PCSZ pszDir) {
    ResolvedPath r;
    if (APIRET rc = ResolveDosPath(pszDir, r); rc != NO_ERROR) return rc;
    if (!r.exists()) return ERROR_PATH_NOT_FOUND;
    struct stat st;
    if (stat(r.host.c_str(), &st) != 0) return ERROR_PATH_NOT_FOUND;
    if (!S_ISDIR(st.st_mode)) return ERROR_PATH_NOT_FOUND;
    // With the rights the process works with, as the listing that follows
    // will meet them.
    if (faccessat(AT_FDCWD, r.host.c_str(), X_OK, AT_EACCESS) != 0) return ERROR_ACCESS_DENIED;
    DriveState& s = State();
    std::lock_guard<std::mutex> g(s.lock);
    if (!s.drives[r.drive].present || s.drives[r.drive].programOnly) return ERROR_INVALID_DRIVE;
    s.drives[r.drive].cur = r.comps;
    if (r.drive == s.current) FollowWorkingDirectory(s);
    return NO_ERROR;
}

// ---------------------------------------------------------------------------
// File systems
// ---------------------------------------------------------------------------

namespace {

// Hands out a copy, so callers can make slow file-system calls without holding the lock. It takes
// the lock itself and must not be called under it.
bool DriveInfo(int d, Drive& out) {
    DriveState& s = State();
    std::lock_guard<std::mutex> g(s.lock);
    if (d < 0 || d > 25 || !s.drives[d].present) return false;
    out = s.drives[d];
    return true;
}

}  // namespace

APIRET DosQueryFSAttach(PCSZ pszDeviceName, ULONG ulOrdinal, ULONG ulFSAInfoLevel, PFSQBUFFER2 pfsqb,
                        PULONG pcbBuffLength) {
    EnsureStarted();
    (void)ulOrdinal;
    if (ulFSAInfoLevel != FSAIL_QUERYNAME) return ERROR_INVALID_LEVEL;
    if (!pszDeviceName || !pcbBuffLength) return ERROR_INVALID_PARAMETER;
    char c = pszDeviceName[0];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    // The second character is read only after the first proved to be a letter, so an empty name is
    // not read past its end.
    if (c < 'A' || c > 'Z' || pszDeviceName[1] != ':') return ERROR_INVALID_DRIVE;
    Drive d;
    if (!DriveInfo(c - 'A', d)) return ERROR_INVALID_DRIVE;
    const char* fsd = d.fat ? "FAT" : "HPFS";
    size_t fsdLen = strlen(fsd);
    size_t fixed = offsetof(FSQBUFFER2, szName);
    // The 3 covers the drive name "C:" and its zero, the last 1 the zero after the file system
    // name: HPFS needs 8 bytes beyond the fixed part, FAT 7.
    size_t need = fixed + 3 + fsdLen + 1;
    if (!pfsqb || *pcbBuffLength < need) {
        *pcbBuffLength = static_cast<ULONG>(need);
        return ERROR_BUFFER_OVERFLOW;
    }
    pfsqb->iType = FSAT_LOCALDRV;
    // The lengths leave out the terminating zeros, so the file system name starts at cbName + 1 =
    // 3.
    pfsqb->cbName = 2;
    pfsqb->cbFSDName = static_cast<USHORT>(fsdLen);
    pfsqb->cbFSAData = 0;
    char* p = reinterpret_cast<char*>(pfsqb->szName);
    p[0] = c;
    p[1] = ':';
    p[2] = 0;
    memcpy(p + 3, fsd, fsdLen + 1);
    *pcbBuffLength = static_cast<ULONG>(need);
    return NO_ERROR;
}

APIRET DosQueryFSInfo(ULONG disknum, ULONG ulInfoLevel, PVOID pBuf, ULONG cbBuf) {
    EnsureStarted();
    int idx;
    {
        DriveState& s = State();
        std::lock_guard<std::mutex> g(s.lock);
        // The lock must be released before DriveInfo is called below, as that takes it again.
        idx = disknum == 0 ? s.current : static_cast<int>(disknum) - 1;
    }
    Drive d;
    if (!DriveInfo(idx, d)) return ERROR_INVALID_DRIVE;
    if (!pBuf) return ERROR_INVALID_PARAMETER;
    std::string host = d.root.empty() ? "/" : d.root;
    struct statvfs vfs;
    if (ulInfoLevel == FSIL_ALLOC) {
        if (cbBuf < sizeof(FSALLOCATE)) return ERROR_BUFFER_OVERFLOW;
        if (statvfs(host.c_str(), &vfs) != 0) return ERROR_NOT_READY;
        FSALLOCATE a{};
        // statvfs counts its blocks in f_frsize units; f_bsize stands in only when that is zero.
        ULONGLONG unit = vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize;
        a.idFileSystem = static_cast<ULONG>(vfs.f_fsid);
        // A unit of 4096 is reported as 8 sectors of 512. A unit that is not a multiple of 512
        // becomes a single sector, so that sector size times sectors still gives the unit.
        if (unit >= 512 && unit % 512 == 0) {
            a.cbSector = 512;
            a.cSectorUnit = static_cast<ULONG>(unit / 512);
        } else {
            a.cbSector = static_cast<USHORT>(unit);
            a.cSectorUnit = 1;
        }
        a.cUnit = vfs.f_blocks;
        a.cUnitAvail = vfs.f_bavail;
        memcpy(pBuf, &a, sizeof a);
        return NO_ERROR;
    }
    if (ulInfoLevel == FSIL_VOLSER) {
        if (cbBuf < sizeof(FSINFO)) return ERROR_BUFFER_OVERFLOW;
        FSINFO info{};
        struct stat st;
        if (stat(host.c_str(), &st) != 0) return ERROR_NOT_READY;
        ULONGLONG dev = static_cast<ULONGLONG>(st.st_dev);
        // The serial number comes from the device number, so drives on the same host file system
        // share it. Device 0x801 gives 0x5A5A0801.
        info.ulVSN = static_cast<ULONG>(dev ^ (dev >> 32) ^ 0x5A5A0000u);
        size_t n = std::min<size_t>(d.label.size(), 11);
        info.vol.cch = static_cast<BYTE>(n);
        memcpy(info.vol.szVolLabel, d.label.data(), n);
        info.vol.szVolLabel[n] = 0;
        memcpy(pBuf, &info, sizeof info);
        return NO_ERROR;
    }
    return ERROR_INVALID_LEVEL;
}

// ---------------------------------------------------------------------------
// Held directories
// ---------------------------------------------------------------------------

APIRET DosHoldDir(PCSZ pszDir, PHDIRHOLD phold) {
    if (!phold) return ERROR_INVALID_PARAMETER;
    *phold = 0;
    ResolvedPath given;
    std::string root;
    if (APIRET rc = ParseDosPath(pszDir, given, root); rc != NO_ERROR) return rc;
    ResolvedPath r;
    if (APIRET rc = ResolveDosPath(pszDir, r); rc != NO_ERROR) return rc;
    if (!r.exists()) return ERROR_PATH_NOT_FOUND;
    // The directory where the walk starts is the one its path names, links
    // on the way included; below a held directory nothing is followed.
    int flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    if (r.belowHold) flags |= O_NOFOLLOW;
    int fd = r.held ? openat(r.held->fd, ".", flags) : openat(r.atDir, r.at.c_str(), flags);
    if (fd < 0) {
        const int e = errno;
        return e == EACCES || e == EPERM ? ERROR_ACCESS_DENIED : ERROR_PATH_NOT_FOUND;
    }
    auto h = std::make_shared<HeldDir>();
    h->fd = fd;
    h->drive = r.drive;
    h->given = std::move(given.comps);
    h->found = r.comps;
    h->id = nextHold++;
    t_holds.push_back(h);
    *phold = h->id;
    return NO_ERROR;
}

APIRET DosReleaseDir(HDIRHOLD hold) {
    for (auto it = t_holds.end(); it != t_holds.begin();) {
        --it;
        if ((*it)->id == hold) {
            t_holds.erase(it);
            return NO_ERROR;
        }
    }
    return ERROR_INVALID_HANDLE;
}
