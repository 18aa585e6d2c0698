// Case-insensitive name lookup with a memory of recently searched
// directories.
//
// A DOS path names a host file without regard to case, so a name that is
// not found as given is looked for in its directory. Copying thousands of
// files into one directory asks that for every new name; reading the whole
// directory each time made such a copy quadratic. The names of a directory
// are therefore kept, keyed on its device, inode and change times, and
// this layer's own changes are entered as it makes them.
#include <dirent.h>
#include <sys/stat.h>

#include <mutex>
#include <string>
#include <unordered_map>

#include "dos/dos_internal.h"

namespace {

struct DirNames {
    dev_t dev = 0;
    ino_t ino = 0;
    timespec mtime{};
    timespec ctime{};
    std::unordered_map<std::string, std::string> byUpper;  // upper-cased name -> name as stored
};

constexpr size_t kMaxDirs = 32;

struct NameCache {
    std::mutex lock;
    std::unordered_map<std::string, DirNames> dirs;
};

NameCache& Cache() {
    static NameCache* c = new NameCache;  // never destroyed: threads may still call in at exit
    return *c;
}

std::string Upper(std::string_view s) {
    std::string u(s);
    for (char& c : u)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return u;
}

bool Same(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool Current(const DirNames& d, const struct stat& st) {
    return d.dev == st.st_dev && d.ino == st.st_ino && Same(d.mtime, st.st_mtim) && Same(d.ctime, st.st_ctim);
}

void Stamp(DirNames& d, const struct stat& st) {
    d.dev = st.st_dev;
    d.ino = st.st_ino;
    d.mtime = st.st_mtim;
    d.ctime = st.st_ctim;
}

bool ReadNames(const std::string& dir, DirNames& out) {
    DIR* d = opendir(dir.c_str());
    if (!d) return false;
    out.byUpper.clear();
    while (dirent* e = readdir(d))
        out.byUpper.emplace(Upper(e->d_name), e->d_name);  // the first spelling wins
    closedir(d);
    return true;
}

void SplitHost(const std::string& path, std::string& dir, std::string& name) {
    size_t slash = path.rfind('/');
    dir = slash == 0 ? "/" : path.substr(0, slash);
    name = path.substr(slash + 1);
}

// Enters one change of this layer's own into the remembered names of its
// directory, when they were current up to it.
void Note(const std::string& hostPath, bool added) {
    size_t slash = hostPath.rfind('/');
    if (slash == std::string::npos) return;
    std::string dir, name;
    SplitHost(hostPath, dir, name);
    NameCache& c = Cache();
    {
        // A directory whose names are not remembered has nothing to keep up.
        std::lock_guard<std::mutex> g(c.lock);
        if (c.dirs.find(dir) == c.dirs.end()) return;
    }
    struct stat st;
    bool ok = stat(dir.c_str(), &st) == 0;
    std::lock_guard<std::mutex> g(c.lock);
    auto it = c.dirs.find(dir);
    if (it == c.dirs.end()) return;
    if (!ok || it->second.dev != st.st_dev || it->second.ino != st.st_ino) {
        c.dirs.erase(it);
        return;
    }
    if (added) {
        it->second.byUpper.emplace(Upper(name), name);
    } else {
        auto n = it->second.byUpper.find(Upper(name));
        if (n != it->second.byUpper.end() && n->second == name) {
            // Another spelling of the name may remain: read the directory again.
            c.dirs.erase(it);
            return;
        }
    }
    Stamp(it->second, st);
}

}  // namespace

namespace dos_internal {

bool FindNameNoCase(const std::string& dir, std::string_view name, std::string& found,
                    const struct stat* dirSt) {
    struct stat st;
    if (dirSt) {
        st = *dirSt;
    } else if (stat(dir.c_str(), &st) != 0) {
        return false;
    }
    if (!S_ISDIR(st.st_mode)) return false;
    NameCache& c = Cache();
    std::lock_guard<std::mutex> g(c.lock);
    auto it = c.dirs.find(dir);
    if (it == c.dirs.end() || !Current(it->second, st)) {
        if (it == c.dirs.end() && c.dirs.size() >= kMaxDirs) c.dirs.clear();
        DirNames names;
        if (!ReadNames(dir, names)) return false;
        Stamp(names, st);
        it = c.dirs.insert_or_assign(dir, std::move(names)).first;
    }
    auto n = it->second.byUpper.find(Upper(name));
    if (n == it->second.byUpper.end()) return false;
    found = n->second;
    return true;
}

void NameCacheForget(const std::string& hostPath) {
    std::string dir, name;
    SplitHost(hostPath, dir, name);
    NameCache& c = Cache();
    std::lock_guard<std::mutex> g(c.lock);
    c.dirs.erase(dir);
}

void NameCacheAdded(const std::string& hostPath) {
    Note(hostPath, true);
}
void NameCacheRemoved(const std::string& hostPath) {
    Note(hostPath, false);
}

}  // namespace dos_internal
