#include "bench_util.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "records/records.h"
#include "dos/dos_host.h"
#include "pm/pm.h"
#include "settings/config.h"
#include "shell/shell.h"
#include "testing/driver.h"

namespace panthel_bench {

namespace {

// Every benchmark runs as the tests do, whether or not a display is there:
// windows on Qt's offscreen backend, and a home and profile of its own so
// that nothing reaches the real ones. Set before main, so that no benchmark
// can open a window first; bench_util is linked as objects into each
// benchmark, so none goes without it.
struct Environment {
    std::string home;
    Environment() {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        home = MakeTempDir("home");
        if (home.empty()) return;
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
        setenv("PANTHEL_PROFILE", (home + "/user.ini").c_str(), 1);
        if (!getenv("PANTHEL_DRIVES")) setenv("PANTHEL_DRIVES", ("C=" + home).c_str(), 1);
    }
    ~Environment() {
        if (!home.empty()) RemoveTree(home);
    }
};
const Environment environment;

}  // namespace

double MedianSeconds(int repeats, const std::function<void()>& work, const std::function<void()>& prepare) {
    std::vector<double> t;
    for (int i = 0; i < repeats; ++i) {
        if (prepare) prepare();
        auto a = std::chrono::steady_clock::now();
        work();
        auto b = std::chrono::steady_clock::now();
        t.push_back(std::chrono::duration<double>(b - a).count());
    }
    std::sort(t.begin(), t.end());
    return t.empty() ? 0.0 : t[t.size() / 2];
}

void Report(const std::string& name, double ours, double reference) {
    std::printf("BENCH %s: ours %.6f s, reference %.6f s, ratio %.3f\n", name.c_str(), ours, reference,
                reference > 0 ? ours / reference : 0.0);
    std::fflush(stdout);
}

void ReportMs(const std::string& name, double seconds) {
    // Below a millisecond, to the nanosecond: a figure of a batch divided by
    // its count must not round to zero.
    const double ms = seconds * 1000.0;
    std::printf(ms < 1.0 ? "BENCH %s: %.6f ms\n" : "BENCH %s: %.3f ms\n", name.c_str(), ms);
    std::fflush(stdout);
}

void NotMeasured(const std::string& name, const std::string& why) {
    std::printf("BENCH %s: not measured: %s\n", name.c_str(), why.c_str());
    std::fflush(stdout);
}

int RunCommand(const std::string& cmd) {
    // The program's working directory follows its current drive, which a
    // benchmark may have removed by now: the shell then starts in the
    // temporary directory instead of complaining that it has none.
    std::error_code ec;
    (void)std::filesystem::current_path(ec);
    if (ec) std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
    const int status = std::system(cmd.c_str());
    if (status == -1) return -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

namespace {

// Every entry of one directory with its status; false when it cannot be read.
template <typename Visit>
bool ForEachStatted(const std::string& dir, Visit visit) {
    DIR* d = opendir(dir.c_str());
    if (!d) return false;
    const int dfd = dirfd(d);
    while (dirent* e = readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        struct statx sx;
        if (statx(dfd, e->d_name, AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) continue;
        visit(e->d_name, sx);
    }
    closedir(d);
    return true;
}

}  // namespace

long HostListSorted(const std::string& dir) {
    struct Row {
        std::string name;
        unsigned long long size;
        long long mtime;
        unsigned mode;
    };
    std::vector<Row> rows;
    if (!ForEachStatted(dir, [&](const char* name, const struct statx& sx) {
            rows.push_back({name, sx.stx_size, sx.stx_mtime.tv_sec, sx.stx_mode});
        }))
        return -1;
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.name < b.name; });
    return static_cast<long>(rows.size());
}

long HostWalkDirectories(const std::string& root) {
    long found = 0;
    std::vector<std::string> pending{root};
    while (!pending.empty()) {
        const std::string dir = pending.back();
        pending.pop_back();
        if (!ForEachStatted(dir, [&](const char* name, const struct statx& sx) {
                if (S_ISDIR(sx.stx_mode)) {
                    ++found;
                    pending.push_back(dir + "/" + name);
                }
            }))
            return -1;
    }
    return found;
}

long HostFilterDirectory(const std::string& dir, const std::string& pattern) {
    long matched = 0;
    if (!ForEachStatted(dir, [&](const char* name, const struct statx&) {
            if (fnmatch(pattern.c_str(), name, 0) == 0) ++matched;
        }))
        return -1;
    return matched;
}

TreeFigures FiguresOf(const std::string& root) {
    TreeFigures figures;
    std::vector<std::string> pending{root};
    while (!pending.empty()) {
        const std::string dir = pending.back();
        pending.pop_back();
        ForEachStatted(dir, [&](const char* name, const struct statx& sx) {
            if (S_ISDIR(sx.stx_mode)) {
                ++figures.directories;
                pending.push_back(dir + "/" + name);
            } else if (S_ISREG(sx.stx_mode)) {
                ++figures.files;
                figures.bytes += sx.stx_size;
            }
        });
    }
    return figures;
}

std::string Describe(const TreeFigures& figures) {
    return std::to_string(figures.files) + " files, " + std::to_string(figures.directories) +
           " directories, " + std::to_string(figures.bytes) + " bytes";
}

std::string MakeTempDir(const std::string& tag) {
    std::string tmpl =
        (std::filesystem::temp_directory_path() / ("panthel-bench-" + tag + "-XXXXXX")).string();
    if (!mkdtemp(tmpl.data())) return {};
    return tmpl;
}

void RemoveTree(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

}  // namespace panthel_bench

namespace panthel_bench {

bool StartProgram(const std::string& drives, const std::string& profileFile,
                  const std::vector<std::string>& arguments) {
    setenv("PANTHEL_DRIVES", drives.c_str(), 1);
    setenv("PANTHEL_PROFILE", profileFile.c_str(), 1);
    DosHostReset();
    static std::vector<std::string> words;
    words = {"panthel"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    if (ShellStartUp(static_cast<int>(words.size()), argv.data()) != 0) return false;
    for (int i = 0; i < 100 && !leftPane.list; ++i) DriverRunUntilIdle(100);
    DriverRunUntilIdle();
    return leftPane.list != 0;
}

void CloseProgram() {
    configRecord.confirmExit = 0;  // no exit question to wait for an answer
    WinPostMsg(mainFrame, WM_CLOSE, nullptr, nullptr);
    ShellMessageLoop();
    ShellShutDown();
}

}  // namespace panthel_bench
