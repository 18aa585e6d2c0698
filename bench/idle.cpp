// An idle program must not wake up: the real program is started with a
// listing of 200 files in each pane, and once its start-up has settled
// (a driver script has waited for it and printed the panes) the context
// switches of all its threads (voluntary and involuntary, from /proc) are
// counted over 10 seconds. Median of three runs, on Qt's offscreen
// backend and, where Xvfb is installed, on a virtual X server as well.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench_util.h"

extern char** environ;

namespace {

constexpr int kIdleSeconds = 10;
constexpr int kRuns = 3;

struct Switches {
    long all = 0;   // every thread of the process
    long main = 0;  // its main thread
};

long SwitchesOf(const std::string& statusFile) {
    std::ifstream in(statusFile);
    std::string line;
    long n = 0;
    while (std::getline(in, line)) {
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
            line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
            n += std::strtol(line.c_str() + line.find(':') + 1, nullptr, 10);
    }
    return n;
}

// Threads that ended in between are not counted by either reading; an idle
// program starts and ends none.
Switches Count(pid_t pid) {
    Switches s;
    const std::string task = "/proc/" + std::to_string(pid) + "/task";
    if (DIR* d = opendir(task.c_str())) {
        while (dirent* e = readdir(d)) {
            if (e->d_name[0] == '.') continue;
            s.all += SwitchesOf(task + "/" + e->d_name + "/status");
        }
        closedir(d);
    }
    s.main = SwitchesOf(task + "/" + std::to_string(pid) + "/status");
    return s;
}

bool WaitForFileWith(const std::string& path, const std::string& text, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        std::ifstream in(path);
        std::stringstream all;
        all << in.rdbuf();
        if (all.str().find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

struct Run {
    bool ok = false;
    std::string why;
    Switches idle;
};

// One start of the program in dir (its drives, home and script there),
// with the display settings given.
Run IdleRun(const std::string& dir, const std::vector<std::string>& display) {
    Run run;
    const std::string out = dir + "/driver.out";
    std::remove(out.c_str());
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        const std::string key = v.substr(0, v.find('='));
        if (key == "QT_QPA_PLATFORM" || key == "DISPLAY" || key == "WAYLAND_DISPLAY" || key == "HOME" ||
            key == "XDG_CONFIG_HOME" || key == "XDG_RUNTIME_DIR" || key.rfind("PANTHEL_", 0) == 0)
            continue;
        env.push_back(v);
    }
    for (const std::string& d : display) env.push_back(d);
    env.push_back("HOME=" + dir + "/home");
    env.push_back("XDG_CONFIG_HOME=" + dir + "/home/.config");
    env.push_back("XDG_RUNTIME_DIR=" + dir + "/runtime");
    env.push_back("PANTHEL_PROFILE=" + dir + "/home/user.ini");
    env.push_back("PANTHEL_DRIVES=C=" + dir + "/c;D=" + dir + "/d");
    env.push_back("PANTHEL_DRIVER=" + dir + "/script");
    env.push_back("PANTHEL_DRIVER_OUT=" + out);
    std::vector<char*> envp;
    for (std::string& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string prog = PANTHEL_BINARY;
    char* argv[] = {prog.data(), nullptr};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, prog.c_str(), &fa, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) {
        run.why = "the program cannot be started";
        return run;
    }
    // The script waits until the program has settled, prints the panes and
    // ends; a second more for what the host finishes after it.
    if (!WaitForFileWith(out, "PANE right", 30000)) {
        run.why = "the program did not show its listing within 30 s";
    } else {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const Switches a = Count(pid);
        std::this_thread::sleep_for(std::chrono::seconds(kIdleSeconds));
        const Switches b = Count(pid);
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) != 0) {
            run.why = "the program ended while idle";
            return run;
        }
        run.idle = Switches{b.all - a.all, b.main - a.main};
        run.ok = true;
    }
    kill(pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 100 && waitpid(pid, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    return run;
}

void Measure(const std::string& name, const std::string& dir, const std::vector<std::string>& display,
             const std::string& where) {
    std::vector<long> all, main;
    for (int i = 0; i < kRuns; ++i) {
        Run r = IdleRun(dir, display);
        if (!r.ok) {
            panthel_bench::NotMeasured(name, r.why + " (" + where + ")");
            return;
        }
        all.push_back(r.idle.all);
        main.push_back(r.idle.main);
    }
    std::sort(all.begin(), all.end());
    std::sort(main.begin(), main.end());
    std::printf("BENCH %s: %ld wake-ups in %d s (%s; main thread %ld), target 0\n", name.c_str(),
                all[all.size() / 2], kIdleSeconds, where.c_str(), main[main.size() / 2]);
    std::fflush(stdout);
}

bool OnPath(const std::string& prog) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    std::string d;
    while (std::getline(dirs, d, ':'))
        if (!d.empty() && access((d + "/" + prog).c_str(), X_OK) == 0) return true;
    return false;
}

// A virtual X server on a free display number (never one in use); its pid
// and number, or pid 0 when none could be started.
pid_t StartXvfb(int* number) {
    std::mt19937 pick(static_cast<unsigned>(getpid()));
    for (int attempt = 0; attempt < 10; ++attempt) {
        const int n = 100 + static_cast<int>(pick() % 900);
        const std::string sock = "/tmp/.X11-unix/X" + std::to_string(n);
        const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
        if (access(sock.c_str(), F_OK) == 0 || access(lock.c_str(), F_OK) == 0) continue;
        std::string dpy = ":" + std::to_string(n);
        std::string x = "Xvfb", screen = "-screen", geometry = "0", size = "1280x1024x24",
                    nolisten = "-nolisten", tcp = "tcp";
        char* argv[] = {x.data(),    dpy.data(),      screen.data(), geometry.data(),
                        size.data(), nolisten.data(), tcp.data(),    nullptr};
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int rc = posix_spawnp(&pid, "Xvfb", &fa, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&fa);
        if (rc != 0) return 0;
        for (int i = 0; i < 250; ++i) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) != 0) break;  // it ended: the number was taken after all
            if (access(sock.c_str(), F_OK) == 0) {
                *number = n;
                return pid;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    return 0;
}

}  // namespace

int main() {
    const std::string dir = panthel_bench::MakeTempDir("idle");
    if (dir.empty()) {
        panthel_bench::NotMeasured("idle_wakeups", "no temporary directory");
        return 0;
    }
    for (const char* sub : {"/home", "/runtime", "/c", "/d"}) mkdir((dir + sub).c_str(), 0700);
    for (int i = 0; i < 200; ++i) {
        for (const char* drive : {"/c/", "/d/"}) {
            std::ofstream f(dir + drive + "file" + std::to_string(i) + ".txt");
            f << "some text\n";
        }
    }
    {
        std::ofstream script(dir + "/script");
        script << "wait\ndump\n";
    }
    Measure("idle_wakeups", dir, {"QT_QPA_PLATFORM=offscreen"}, "offscreen");
    if (!OnPath("Xvfb")) {
        std::printf("idle_wakeups_x11: skipped, no Xvfb on this machine\n");
    } else {
        int n = 0;
        const pid_t xvfb = StartXvfb(&n);
        if (!xvfb) {
            std::printf("idle_wakeups_x11: skipped, Xvfb did not start\n");
        } else {
            Measure("idle_wakeups_x11", dir, {"QT_QPA_PLATFORM=xcb", "DISPLAY=:" + std::to_string(n)},
                    "Xvfb, no window manager");
            kill(xvfb, SIGTERM);
            waitpid(xvfb, nullptr, 0);
        }
    }
    panthel_bench::RemoveTree(dir);
    return 0;
}
