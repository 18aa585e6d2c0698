// Start to painted listing on a real X server: the whole program, spawned
// on a virtual X display (Xvfb) of its own, from the spawn to the first
// frame on the server that shows both panes filled, for an empty directory,
// 10,000 and 65,000 files. The program's driver script prints the panes'
// status lines at the first moment the program is idle (the notice); the
// screen is then grabbed from the server (XGetImage) and compared with the
// frame the program shows once everything has settled: the time is that of
// the notice when its frame already shows every line of text of both
// panes, otherwise that of the first later grab that does. The panes'
// listings are checked afterwards (the driver's dump). Medians of repeats;
// with each, the processor time the program's threads had until the notice. Without Xvfb (or built without
// Xlib) each line says why it was not measured.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench_util.h"

#ifdef PANTHEL_BENCH_XLIB
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

std::string FindOnPath(const char* name) {
    const char* path = std::getenv("PATH");
    std::string rest = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= rest.size()) {
        size_t colon = rest.find(':', start);
        std::string dir = rest.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        if (!dir.empty()) {
            std::string candidate = dir + "/" + name;
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    return {};
}

const char* const SIZES[] = {"empty", "10000", "65000"};

std::string LineName(const std::string& size) {
    return "startup_painted_" + size;
}

void NotMeasuredAll(const std::string& why) {
    for (const char* size : SIZES) panthel_bench::NotMeasured(LineName(size), why);
}

#ifdef PANTHEL_BENCH_XLIB

// A virtual X server of our own on a free display number (never one in
// use: other programs on this machine run theirs).
struct VirtualDisplay {
    pid_t pid = -1;
    std::string name;
    Display* x = nullptr;

    bool Start(const std::string& xvfb) {
        std::mt19937 random(static_cast<unsigned>(getpid() ^ time(nullptr)));
        for (int attempt = 0; attempt < 8; ++attempt) {
            const int number = 100 + static_cast<int>(random() % 900);
            const std::string sock = "/tmp/.X11-unix/X" + std::to_string(number);
            const std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
            if (access(sock.c_str(), F_OK) == 0 || access(lock.c_str(), F_OK) == 0) continue;
            int ready[2];
            if (pipe(ready) != 0) return false;
            const std::string display = ":" + std::to_string(number);
            const std::string fd = std::to_string(ready[1]);
            pid = fork();
            if (pid == 0) {
                close(ready[0]);
                int devnull = open("/dev/null", O_RDWR);
                dup2(devnull, 1);
                dup2(devnull, 2);
                execl(xvfb.c_str(), "Xvfb", display.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
                      "tcp", "-displayfd", fd.c_str(), static_cast<char*>(nullptr));
                _exit(127);
            }
            close(ready[1]);
            // The server writes its number when it accepts connections.
            char buf[16] = "";
            pollfd p{ready[0], POLLIN, 0};
            ssize_t got = poll(&p, 1, 10000) == 1 ? read(ready[0], buf, sizeof buf - 1) : 0;
            close(ready[0]);
            if (got > 0) {
                name = display;
                x = XOpenDisplay(name.c_str());
                if (x) return true;
            }
            Stop();
        }
        return false;
    }

    void Stop() {
        if (x) XCloseDisplay(x);
        x = nullptr;
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        pid = -1;
    }
};

// The program's main window on the server: the largest mapped top-level
// window (there is no window manager, so top-level windows are the root's
// children at their own places).
bool MainWindowRect(Display* x, int* left, int* top, int* width, int* height) {
    Window root = DefaultRootWindow(x), parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(x, root, &root, &parent, &children, &count)) return false;
    long best = 0;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(x, children[i], &a) || a.map_state != IsViewable ||
            a.c_class != InputOutput)
            continue;
        const long area = static_cast<long>(a.width) * a.height;
        if (area > best) {
            best = area;
            *left = a.x;
            *top = a.y;
            *width = a.width;
            *height = a.height;
        }
    }
    if (children) XFree(children);
    return best > 0;
}

// What a frame shows of each half of the main window (the left pane and
// the right pane, each with its share of the menu bar and the buttons): the
// pixel lines holding text, as bands of adjacent lines. Only the middle of
// each half is looked at (the names, the status lines; not the frames and
// scroll bars at the sides), and a line counts as text when some but at
// most half of its pixels are dark, so that a solid bar (the cursor row
// lit, the edge of a frame) is not text. The number of bands does not
// depend on the fonts: a frame shows every line of text of a half when it
// has as many bands there as the settled frame.
struct Frame {
    bool grabbed = false;
    int bands[2] = {0, 0};
};

Frame Grab(Display* x) {
    Frame f;
    int left = 0, top = 0, width = 0, height = 0;
    if (!MainWindowRect(x, &left, &top, &width, &height)) return f;
    XImage* image = XGetImage(x, DefaultRootWindow(x), left, top, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image) return f;
    const int half = width / 2;
    for (int side = 0; side < 2; ++side) {
        const int x0 = side * half + half * 3 / 100, x1 = side * half + half * 75 / 100;
        bool inBand = false;
        for (int y = 0; y < height; ++y) {
            int dark = 0;
            for (int px = x0; px < x1; ++px) {
                const unsigned long p = XGetPixel(image, px, y);
                const unsigned r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
                if (r + g + b < 3 * 96) ++dark;
            }
            const bool text = dark > 0 && dark * 2 <= x1 - x0;
            if (text && !inBand) ++f.bands[side];
            inBand = text;
        }
    }
    XDestroyImage(image);
    f.grabbed = true;
    return f;
}

// The cursor row may show lit in one frame and not in the other: where a
// pane lists rows, one band fewer than the settled frame still shows all.
bool ShowsAll(const Frame& f, const Frame& settled, int allowance) {
    return f.grabbed && f.bands[0] + allowance >= settled.bands[0] &&
           f.bands[1] + allowance >= settled.bands[1];
}

// The lines of the program's output read so far, and reading more.
struct Output {
    int fd = -1;
    std::string text;

    // Reads until the text holds `count` lines beginning with `prefix` or
    // the deadline passes; the moment the last of them arrived.
    bool WaitFor(const std::string& prefix, int count, Clock::time_point deadline, Clock::time_point* when) {
        while (Count(prefix) < count) {
            const auto now = Clock::now();
            if (now >= deadline) return false;
            pollfd p{fd, POLLIN, 0};
            int ms = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count());
            if (poll(&p, 1, std::max(ms, 1)) != 1) continue;
            char buf[4096];
            ssize_t n = read(fd, buf, sizeof buf);
            if (n <= 0) return false;
            *when = Clock::now();
            text.append(buf, static_cast<size_t>(n));
        }
        return true;
    }
    int Count(const std::string& prefix) const {
        int n = 0;
        for (size_t at = 0; (at = text.find(prefix, at)) != std::string::npos; at += prefix.size())
            if (at == 0 || text[at - 1] == '\n') ++n;
        return n;
    }
};

// The processor time every thread of a process has had so far (the
// scheduler's own account, in nanoseconds, of each task).
double ProcessorSeconds(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (!dir) return 0;
    unsigned long long ns = 0;
    while (dirent* e = readdir(dir)) {
        if (e->d_name[0] == '.') continue;
        if (FILE* f = std::fopen((tasks + "/" + e->d_name + "/schedstat").c_str(), "r")) {
            unsigned long long run = 0;
            if (std::fscanf(f, "%llu", &run) == 1) ns += run;
            std::fclose(f);
        }
    }
    closedir(dir);
    return static_cast<double>(ns) / 1e9;
}

struct Run {
    bool ok = false;
    std::string why;
    double notice = 0;          // spawn to the driver's first idle notice
    double painted = 0;         // spawn to the first grab showing both panes filled
    double cpu = 0;             // processor time of all the program's threads until the notice
    long listed[2] = {-1, -1};  // the count= of each pane's dump
};

// The count= of the dump's PANE line for one side, -1 when there is none.
long DumpCount(const std::string& text, const std::string& side) {
    const size_t at = text.find("PANE " + side + " ");
    if (at == std::string::npos) return -1;
    const size_t c = text.find(" count=", at);
    return c == std::string::npos ? -1 : std::strtol(text.c_str() + c + 7, nullptr, 10);
}

// One start of the program in `dir` (drive C) on the display.
Run StartOnce(const std::string& program, const std::string& dir, const std::string& script,
              VirtualDisplay& display, const std::string& runtime, int allowance) {
    Run run;
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        const std::string key = v.substr(0, v.find('='));
        if (key == "DISPLAY" || key == "WAYLAND_DISPLAY" || key == "QT_QPA_PLATFORM" ||
            key == "DBUS_SESSION_BUS_ADDRESS" || key == "XDG_RUNTIME_DIR" || key == "PANTHEL_DRIVES" ||
            key == "PANTHEL_DRIVER" || key == "PANTHEL_DRIVER_OUT" || key == "XDG_SESSION_TYPE")
            continue;
        env.push_back(v);
    }
    // No session bus: the program must not start one (nor try to).
    env.push_back("DISPLAY=" + display.name);
    env.push_back("QT_QPA_PLATFORM=xcb");
    env.push_back("XDG_RUNTIME_DIR=" + runtime);
    env.push_back("PANTHEL_DRIVES=C=" + dir);
    env.push_back("PANTHEL_DRIVER=" + script);
    std::vector<char*> envp;
    for (auto& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);

    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
        run.why = "no pipe";
        return run;
    }
    const auto spawn = Clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 2);
        if (chdir(dir.c_str()) != 0) _exit(126);
        char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
        execve(program.c_str(), argv, envp.data());
        _exit(127);
    }
    close(out[1]);
    Output output{out[0], {}};
    if (pid < 0) {
        close(out[0]);
        run.why = "the program could not be started";
        return run;
    }
    Clock::time_point noticed{}, settledAt{};
    Frame first, settled;
    std::vector<std::pair<Clock::time_point, Frame>> later;
    if (!output.WaitFor("STATUS right", 1, spawn + std::chrono::seconds(30), &noticed)) {
        run.why = "no idle notice from the program";
    } else {
        run.cpu = ProcessorSeconds(pid);
        first = Grab(display.x);
        // Until the settled notice arrives, keep grabbing: the first of
        // these that shows everything is the painted frame.
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        while (output.Count("STATUS right") < 2 && Clock::now() < deadline) {
            const auto at = Clock::now();
            later.emplace_back(at, Grab(display.x));
            output.WaitFor("STATUS right", 2, at + std::chrono::milliseconds(11), &settledAt);
        }
        if (output.Count("STATUS right") < 2) {
            run.why = "the program did not settle";
        } else {
            settled = Grab(display.x);
            if (!settled.grabbed) {
                run.why = "no window to grab on the display";
            } else if (ShowsAll(first, settled, allowance)) {
                run.ok = true;
                run.painted = Seconds(spawn, noticed);
            } else {
                for (const auto& [at, frame] : later) {
                    if (ShowsAll(frame, settled, allowance)) {
                        run.ok = true;
                        run.painted = Seconds(spawn, at);
                        break;
                    }
                }
                if (!run.ok) run.why = "no frame showed both panes before they settled";
            }
            Clock::time_point dumped;
            if (output.WaitFor("PANE right", 1, Clock::now() + std::chrono::seconds(30), &dumped)) {
                run.listed[0] = DumpCount(output.text, "left");
                run.listed[1] = DumpCount(output.text, "right");
            }
        }
    }
    run.notice = Seconds(spawn, noticed);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(out[0]);
    return run;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void MakeFiles(const std::string& dir, int count) {
    mkdir(dir.c_str(), 0755);
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/file%05d.txt", i * 7919 % count);
        int fd = open((dir + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) close(fd);
    }
}

#endif  // PANTHEL_BENCH_XLIB

}  // namespace

int main() {
#ifndef PANTHEL_BENCH_XLIB
    NotMeasuredAll("built without Xlib (libx11-dev) to grab the screen");
    return 0;
#else
    const std::string xvfb = FindOnPath("Xvfb");
    if (xvfb.empty()) {
        NotMeasuredAll("Xvfb is not installed, no X server to start on");
        return 0;
    }
    VirtualDisplay display;
    if (!display.Start(xvfb)) {
        NotMeasuredAll("the virtual X server did not start");
        return 0;
    }
    const std::string root = panthel_bench::MakeTempDir("startup");
    const std::string runtime = root + "/runtime";
    mkdir(runtime.c_str(), 0700);
    // The first notice comes at the first idle moment; the second once every
    // thread has settled and any late painting is done.
    const std::string script = root + "/script.txt";
    if (FILE* f = std::fopen(script.c_str(), "w")) {
        std::fputs("status\nwait\nsleep 300\nwait\nstatus\ndump\nsleep 60000\n", f);
        std::fclose(f);
    }
    const int counts[] = {0, 10000, 65000};
    for (int i = 0; i < 3; ++i) {
        const std::string dir = root + "/" + SIZES[i];
        MakeFiles(dir, counts[i]);
        const int allowance = counts[i] > 0 ? 1 : 0;
        StartOnce(PANTHEL_PROGRAM, dir, script, display, runtime, allowance);  // warm the caches
        std::vector<double> painted, notice, cpu;
        std::string why;
        for (int r = 0; r < 7 && why.empty(); ++r) {
            Run run = StartOnce(PANTHEL_PROGRAM, dir, script, display, runtime, allowance);
            if (!run.ok)
                why = run.why;
            else if (run.listed[0] != counts[i] || run.listed[1] != counts[i])
                why = "the panes listed " + std::to_string(run.listed[0]) + " and " +
                      std::to_string(run.listed[1]) + " of " + std::to_string(counts[i]) + " files";
            painted.push_back(run.painted);
            notice.push_back(run.notice);
            cpu.push_back(run.cpu);
        }
        if (!why.empty()) {
            panthel_bench::NotMeasured(LineName(SIZES[i]), why);
            continue;
        }
        panthel_bench::ReportMs(LineName(SIZES[i]), Median(painted));
        panthel_bench::ReportMs(LineName(SIZES[i]) + "_idle_notice", Median(notice));
        // Less moved by other work on the machine than the wall-clock time.
        panthel_bench::ReportMs(LineName(SIZES[i]) + "_processor_time", Median(cpu));
    }
    display.Stop();
    panthel_bench::RemoveTree(root);
    return 0;
#endif
}
