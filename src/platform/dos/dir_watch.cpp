// Watching host directories for changes made by any process, through one
// inotify descriptor for the whole process.
//
// A watch is "changed" from the first event after the directory was last
// listed until it is listed again: listing it (DosFindFirst on it) reads the
// events the kernel holds so far and clears the flag, so a change the
// listing already shows never counts twice. The changed callback runs when
// the flag rises, once per rise, so a burst of ten thousand events reports
// once until the next listing.
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "dos/dos_host.h"

namespace {

// Every event that changes what a listing of the directory shows.
constexpr uint32_t kEntryEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE |
                                  IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// Below the root of a subtree watch only directories count.
constexpr uint32_t kTreeEvents =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// A subtree watch follows at most this many directories; a deeper or wider
// tree is watched as far as this reaches.
constexpr size_t kMaxTreeDirectories = 8192;

struct Watch {
    std::string hostDir;
    bool subtree = false;
    dev_t dev = 0;
    ino_t ino = 0;
    bool changed = false;
    DirWatchCallback callback = nullptr;
    unsigned long cookie = 0;
    std::vector<int> descriptors;  // inotify descriptors: the root first
};

struct State {
    std::mutex lock;
    int fd = -1;
    int nextId = 1;
    std::map<int, Watch> watches;
    // inotify descriptor -> (watch id, host directory); one descriptor may
    // serve several watches of the same directory.
    std::multimap<int, std::pair<int, std::string>> byDescriptor;
};

// A directory of a tree watch whose subtree is still to be followed: one
// made or moved inside the tree, or the tree's root when its watch begins.
struct Relink {
    int id;
    std::string dir;
};

State& S() {
    static State state;
    return state;
}
std::atomic<int> g_watchCount{0};
std::atomic<void (*)(const char*)> g_walkHook{nullptr};

bool OpenNotify(State& s) {
    if (s.fd >= 0) return true;
    s.fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    return s.fd >= 0;
}

// The host keeps one descriptor per directory for the whole process, with
// one mask: the events asked for are added to what other watches of the
// same directory asked (a tree watch beside a listing watch would otherwise
// take the files' events from it). A directory already in this watch (met
// again under a new name after a move) takes the new name. The directory a
// watch is asked for is watched where a link to it leads, as it is listed;
// below it no link is followed.
// The lock is held.
void TakeDescriptor(State& s, int id, Watch& w, int wd, const std::string& dir) {
    for (auto [it, end] = s.byDescriptor.equal_range(wd); it != end; ++it)
        if (it->second.first == id) {
            it->second.second = dir;
            return;
        }
    w.descriptors.push_back(wd);
    s.byDescriptor.emplace(wd, std::make_pair(id, dir));
}

void AddDescriptor(State& s, int id, Watch& w, const std::string& dir, uint32_t mask, bool follow = false) {
    const int wd = inotify_add_watch(s.fd, dir.c_str(), mask | IN_MASK_ADD | (follow ? 0 : IN_DONT_FOLLOW));
    if (wd >= 0) TakeDescriptor(s, id, w, wd, dir);
}

// The directories below `r.dir` join the tree watch, never through a link,
// as far as the limit. Runs without the lock: a tree of thousands of
// directories takes a while to walk, and every listing of any directory
// takes the lock. Each directory is watched by the host first, then taken
// into the watch under the lock while the watch still exists, and read only
// then: what is made in it afterwards is an event of a descriptor known by
// then, what was made before is found by reading it.
void FollowSubtree(State& s, const Relink& r) {
    int fd = -1;
    {
        std::lock_guard<std::mutex> guard(s.lock);
        fd = s.fd;
    }
    std::vector<std::string> pending{r.dir};
    while (!pending.empty()) {
        const std::string here = std::move(pending.back());
        pending.pop_back();
        DIR* d = opendir(here.c_str());
        if (!d) continue;
        while (dirent* e = readdir(d)) {
            if (e->d_type != DT_DIR && e->d_type != DT_UNKNOWN) continue;
            if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
            std::string child = here + "/" + e->d_name;
            struct stat st;
            if (e->d_type == DT_UNKNOWN && (lstat(child.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))) continue;
            if (auto hook = g_walkHook.load()) hook(child.c_str());
            const int wd = inotify_add_watch(fd, child.c_str(), kTreeEvents | IN_MASK_ADD | IN_DONT_FOLLOW);
            if (wd < 0) continue;
            bool more = false;
            {
                std::lock_guard<std::mutex> guard(s.lock);
                auto it = s.watches.find(r.id);
                if (it != s.watches.end() && it->second.descriptors.size() < kMaxTreeDirectories) {
                    TakeDescriptor(s, r.id, it->second, wd, child);
                    more = it->second.descriptors.size() < kMaxTreeDirectories;
                } else if (s.byDescriptor.count(wd) == 0) {
                    // The watch ended or is full meanwhile, and no other
                    // watch has the directory.
                    inotify_rm_watch(fd, wd);
                }
            }
            if (!more) {
                closedir(d);
                return;
            }
            pending.push_back(std::move(child));
        }
        closedir(d);
    }
}

void FollowSubtrees(State& s, const std::vector<Relink>& relinks) {
    for (const Relink& r : relinks) FollowSubtree(s, r);
}

void RemoveDescriptors(State& s, int id, Watch& w) {
    for (int wd : w.descriptors) {
        bool shared = false;
        for (auto [it, end] = s.byDescriptor.equal_range(wd); it != end;) {
            if (it->second.first == id) {
                it = s.byDescriptor.erase(it);
            } else {
                shared = true;
                ++it;
            }
        }
        if (!shared) inotify_rm_watch(s.fd, wd);
    }
    w.descriptors.clear();
}

using Rise = std::pair<DirWatchCallback, unsigned long>;

void MarkChanged(Watch& w, std::vector<Rise>& rises) {
    if (w.changed) return;
    w.changed = true;
    if (w.callback) rises.emplace_back(w.callback, w.cookie);
}

// Reads what the kernel holds; the callbacks of the watches whose flag
// rose, and the subtrees that joined a tree watch, are collected for the
// caller to run and follow outside the lock.
void DrainLocked(State& s, std::vector<Rise>& rises, std::vector<Relink>& relinks) {
    if (s.fd < 0) return;
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        const ssize_t n = read(s.fd, buffer, sizeof buffer);
        if (n <= 0) break;
        for (ssize_t at = 0; at < n;) {
            const auto* ev = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
            if (ev->mask & IN_Q_OVERFLOW) {
                // Events were lost: every directory may have changed.
                for (auto& [id, w] : s.watches) MarkChanged(w, rises);
                continue;
            }
            std::vector<std::pair<int, std::string>> hits;
            for (auto [it, end] = s.byDescriptor.equal_range(ev->wd); it != end; ++it)
                hits.push_back(it->second);
            for (auto& [id, dir] : hits) {
                auto found = s.watches.find(id);
                if (found == s.watches.end()) continue;
                Watch& w = found->second;
                const bool atRoot = dir == w.hostDir;
                const bool isDir = (ev->mask & IN_ISDIR) != 0;
                // Below the root of a tree only directories matter; at the
                // root of a tree only directories too (the tree lists no files).
                if (w.subtree && !isDir && !(ev->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)))
                    continue;
                if (ev->mask & IN_IGNORED) {
                    // The directory is gone (or unmounted): its descriptor is dead.
                    s.byDescriptor.erase(ev->wd);
                    auto& v = w.descriptors;
                    for (auto d = v.begin(); d != v.end(); ++d)
                        if (*d == ev->wd) {
                            v.erase(d);
                            break;
                        }
                    if (atRoot || w.subtree) MarkChanged(w, rises);
                    continue;
                }
                if (w.subtree && isDir && (ev->mask & (IN_CREATE | IN_MOVED_TO)) && ev->len &&
                    w.descriptors.size() < kMaxTreeDirectories) {
                    // A new directory of the tree is watched as well, with
                    // what was made inside it before the watch began (that
                    // is followed once the lock is let go).
                    const std::string child = dir + "/" + ev->name;
                    AddDescriptor(s, id, w, child, kTreeEvents);
                    relinks.push_back(Relink{id, child});
                }
                MarkChanged(w, rises);
            }
        }
    }
}

void RunRises(const std::vector<Rise>& rises) {
    for (const auto& [callback, cookie] : rises) callback(cookie);
}

}  // namespace

int DosHostWatchDirectory(const std::string& hostDir, bool subtree, DirWatchCallback callback,
                          unsigned long cookie) {
    State& s = S();
    std::unique_lock<std::mutex> guard(s.lock);
    if (!OpenNotify(s)) return 0;
    struct stat st;
    if (stat(hostDir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return 0;
    const int id = s.nextId++;
    Watch& w = s.watches[id];
    w.hostDir = hostDir;
    w.subtree = subtree;
    w.dev = st.st_dev;
    w.ino = st.st_ino;
    w.callback = callback;
    w.cookie = cookie;
    AddDescriptor(s, id, w, hostDir, subtree ? kTreeEvents : kEntryEvents, true);
    if (w.descriptors.empty()) {
        s.watches.erase(id);
        return 0;
    }
    ++g_watchCount;
    guard.unlock();
    if (subtree) FollowSubtree(s, Relink{id, hostDir});
    return id;
}

void DosHostUnwatchDirectory(int id) {
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    auto it = s.watches.find(id);
    if (it == s.watches.end()) return;
    RemoveDescriptors(s, id, it->second);
    s.watches.erase(it);
    --g_watchCount;
}

bool DosHostWatchChanged(int id) {
    State& s = S();
    std::vector<Rise> rises;
    std::vector<Relink> relinks;
    bool changed = false;
    {
        std::lock_guard<std::mutex> guard(s.lock);
        DrainLocked(s, rises, relinks);
        auto it = s.watches.find(id);
        changed = it != s.watches.end() && it->second.changed;
    }
    FollowSubtrees(s, relinks);
    RunRises(rises);
    return changed;
}

void DosHostWatchDrain() {
    State& s = S();
    std::vector<Rise> rises;
    std::vector<Relink> relinks;
    {
        std::lock_guard<std::mutex> guard(s.lock);
        DrainLocked(s, rises, relinks);
    }
    FollowSubtrees(s, relinks);
    RunRises(rises);
}

int DosHostWatchDescriptor() {
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    return OpenNotify(s) ? s.fd : -1;
}

void DosHostWatchListed(uint64_t device, uint64_t inode) {
    if (g_watchCount.load(std::memory_order_relaxed) == 0) return;
    State& s = S();
    std::vector<Rise> rises;
    std::vector<Relink> relinks;
    {
        std::lock_guard<std::mutex> guard(s.lock);
        auto watched = [&](const Watch& w) { return w.dev == device && w.ino == inode; };
        // A directory no watch is rooted at has no flag to clear: a tree
        // scan's thousands of listings cost no reading of the events.
        bool any = false;
        for (auto& [id, w] : s.watches) any = any || watched(w);
        if (!any) return;
        // What happened before this listing began is what it shows.
        DrainLocked(s, rises, relinks);
        for (auto& [id, w] : s.watches)
            if (watched(w)) w.changed = false;
        // A flag that rose and was cleared again at once needs no notice.
        std::vector<Rise> still;
        for (const auto& rise : rises)
            for (auto& [id, w] : s.watches)
                if (w.callback == rise.first && w.cookie == rise.second && w.changed) {
                    still.push_back(rise);
                    break;
                }
        rises.swap(still);
    }
    FollowSubtrees(s, relinks);
    RunRises(rises);
}

void DosHostWatchListed(int dirFd) {
    if (g_watchCount.load(std::memory_order_relaxed) == 0) return;
    struct stat st;
    if (fstat(dirFd, &st) == 0) DosHostWatchListed(st.st_dev, st.st_ino);
}

void DosHostSetWatchWalkHook(void (*hook)(const char* hostDir)) {
    g_walkHook = hook;
}
