// Temporary files written beside a file and renamed over it when complete.
//
// A writer that is killed leaves its temporary behind. The name of each one
// says who wrote it, "<prefix><host>-<pid>-<start>-<random>": <host> tells
// the machine and process-id space (a directory may be shared with another
// machine or a container, whose processes we cannot see), <start> is the
// writer's start time in clock ticks since boot, because a process id alone
// may have been given to another process since. A temporary of our host is
// stale when no process has that id, or the one that has it started at
// another time; only stale ones are removed. Temporaries of other hosts,
// and of processes whose start time cannot be read, are kept.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <tuple>

#include "dos/dos_host.h"

namespace {

// Start time of a process from /proc/<pid>/stat (its 22nd field), 0 when it
// cannot be read. The command name in the second field may hold spaces and
// parentheses: the fields are counted from its closing parenthesis.
unsigned long long StartTime(long pid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%ld/stat", pid);
    FILE* f = std::fopen(path, "re");
    if (!f) return 0;
    char buf[1024];
    const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = 0;
    const char* p = std::strrchr(buf, ')');
    if (!p) return 0;
    ++p;
    // After the name: state is field 3, start time field 22.
    for (int field = 3; field < 22; ++field) {
        while (*p == ' ') ++p;
        while (*p && *p != ' ') ++p;
        if (!*p) return 0;
    }
    return std::strtoull(p, nullptr, 10);
}

// Read at every use: a child made by fork has a start time of its own.
unsigned long long OwnStartTime() {
    return StartTime(static_cast<long>(getpid()));
}

// Eight hex digits of the machine's id and our process-id space.
const std::string& HostTag() {
    static const std::string tag = [] {
        std::string what;
        if (FILE* f = std::fopen("/etc/machine-id", "re")) {
            char buf[128];
            what.append(buf, std::fread(buf, 1, sizeof buf, f));
            std::fclose(f);
        }
        char ns[128];
        const ssize_t n = readlink("/proc/self/ns/pid", ns, sizeof ns);
        if (n > 0) what.append(ns, static_cast<size_t>(n));
        uint32_t h = 2166136261u;
        for (unsigned char c : what) h = (h ^ c) * 16777619u;
        char out[16];
        std::snprintf(out, sizeof out, "%08x", h);
        return std::string(out);
    }();
    return tag;
}

// Whether the writer a name tells of is still running.
bool WriterRunning(long pid, unsigned long long start) {
    if (pid <= 0) return true;  // no such writer: not ours to judge
    if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return false;
    if (start == 0) return true;  // written where start times could not be read
    const unsigned long long now = StartTime(pid);
    return now == 0 || now == start;
}

// Parses "<host>-<pid>-<start>-<hex>" after the prefix; false for any other
// name and for a temporary of another host.
bool ParseTail(const char* tail, long& pid, unsigned long long& start) {
    const std::string& host = HostTag();
    if (std::strncmp(tail, host.c_str(), host.size()) != 0 || tail[host.size()] != '-') return false;
    tail += host.size() + 1;
    auto digits = [](const char*& p, bool hex) {
        const char* from = p;
        while (hex ? std::isxdigit(static_cast<unsigned char>(*p))
                   : std::isdigit(static_cast<unsigned char>(*p)))
            ++p;
        return p - from;
    };
    const char* p = tail;
    const char* pidAt = p;
    if (digits(p, false) == 0 || *p++ != '-') return false;
    const char* startAt = p;
    if (digits(p, false) == 0 || *p++ != '-') return false;
    if (digits(p, true) == 0 || *p != 0) return false;
    pid = std::strtol(pidAt, nullptr, 10);
    start = std::strtoull(startAt, nullptr, 10);
    return true;
}

std::mutex g_sweptLock;
// The directories (device, inode) and prefixes already cleaned in this run.
std::set<std::tuple<dev_t, ino_t, std::string>>& Swept() {
    // Never destroyed: threads left running at exit may still call in.
    static auto* swept = new std::set<std::tuple<dev_t, ino_t, std::string>>;
    return *swept;
}

// A fresh name of the pattern for this process.
std::string TemporaryName(const char* prefix) {
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    char tail[96];
    std::snprintf(tail, sizeof tail, "%s%s-%ld-%llu-%016llx", prefix, HostTag().c_str(),
                  static_cast<long>(getpid()), OwnStartTime(), static_cast<unsigned long long>(rng()));
    return tail;
}

}  // namespace

void DosHostRemoveStaleTemporariesAt(int dirFd, const char* prefix) {
    // A descriptor of its own for the listing: the caller's keeps its place.
    const int fd = openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    DIR* d = fdopendir(fd);
    if (!d) {
        close(fd);
        return;
    }
    const size_t prefixLength = std::strlen(prefix);
    while (dirent* e = readdir(d)) {
        if (std::strncmp(e->d_name, prefix, prefixLength) != 0) continue;
        long pid = 0;
        unsigned long long start = 0;
        if (!ParseTail(e->d_name + prefixLength, pid, start)) continue;
        if (WriterRunning(pid, start)) continue;
        unlinkat(dirFd, e->d_name, 0);
    }
    closedir(d);
}

void DosHostRemoveStaleTemporaries(const std::string& dir, const char* prefix) {
    const int fd = open(dir.empty() ? "/" : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    DosHostRemoveStaleTemporariesAt(fd, prefix);
    close(fd);
}

std::string DosHostTemporaryIn(int dirFd, const char* prefix) {
    struct stat st;
    if (fstatat(dirFd, ".", &st, 0) == 0) {
        std::lock_guard<std::mutex> g(g_sweptLock);
        if (Swept().insert({st.st_dev, st.st_ino, prefix}).second)
            DosHostRemoveStaleTemporariesAt(dirFd, prefix);
    }
    return TemporaryName(prefix);
}

std::string DosHostTemporaryBeside(const std::string& target, const char* prefix) {
    const size_t slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string(".")
                            : slash == 0               ? "/"
                                                       : target.substr(0, slash);
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const std::string name = fd >= 0 ? DosHostTemporaryIn(fd, prefix) : TemporaryName(prefix);
    if (fd >= 0) close(fd);
    return (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + name;
}
