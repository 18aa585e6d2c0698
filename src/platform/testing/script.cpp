// Driver scripts: the commands of the file PANTHEL_DRIVER names, one each
// time the program is idle, with their output on standard output or in the
// file PANTHEL_DRIVER_OUT names.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "gpi/gpi_internal.h"
#include "pm/pm_internal.h"
#include "testing/driver.h"

namespace {

void (*g_dumpHook)(std::string& out) = nullptr;

// The main window's client, where the script's coordinates lie.
HWND MainClient() {
    HWND main = PmMainWindow();
    HWND client = WinWindowFromID(main, FID_CLIENT);
    return client ? client : main;
}

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> w;
    std::string s;
    while (in >> s) w.push_back(s);
    return w;
}

LONG Num(const std::vector<std::string>& w, size_t i, LONG def = 0) {
    return i < w.size() ? std::strtol(w[i].c_str(), nullptr, 10) : def;
}

// Carries out one command; answers false for "exit".
bool RunCommand(const std::string& line, std::string& out) {
    std::vector<std::string> w = Words(line);
    if (w.empty() || w[0][0] == '#') return true;
    const std::string& cmd = w[0];
    if (cmd == "key") {
        if (w.size() < 2 || !DriverKey(w[1])) out += "ERROR unknown key " + (w.size() > 1 ? w[1] : "") + "\n";
    } else if (cmd == "type") {
        size_t p = line.find("type");
        std::string text = line.substr(p + 4);
        if (!text.empty() && text[0] == ' ') text.erase(0, 1);
        DriverType(text);
    } else if (cmd == "click" || cmd == "dblclick" || cmd == "rclick") {
        HWND c = MainClient();
        LONG x = Num(w, 1), y = Num(w, 2);
        if (cmd == "click")
            DriverClick(c, x, y, 1);
        else if (cmd == "rclick")
            DriverClick(c, x, y, 2);
        else
            DriverDoubleClick(c, x, y);
    } else if (cmd == "drag") {
        DriverDrag(MainClient(), Num(w, 1), Num(w, 2), Num(w, 3), Num(w, 4), static_cast<int>(Num(w, 5, 1)));
    } else if (cmd == "button") {
        HWND dlg = DriverTopmostDialog();
        HWND b = dlg ? WinWindowFromID(dlg, static_cast<ULONG>(Num(w, 1))) : 0;
        if (!b && dlg) b = DriverFindWindow(dlg, static_cast<ULONG>(Num(w, 1)));
        if (b)
            WinPostMsg(b, BM_CLICK, MPFROMSHORT(FALSE), nullptr);
        else
            out += "ERROR no button " + (w.size() > 1 ? w[1] : "") + "\n";
    } else if (cmd == "wait") {
        // Every command runs when the program is idle: nothing more to do.
    } else if (cmd == "text") {
        ULONG id = static_cast<ULONG>(Num(w, 1));
        HWND dlg = DriverTopmostDialog();
        HWND h = 0;
        if (dlg) {
            h = WinWindowFromID(dlg, id);
            if (!h) h = DriverFindWindow(dlg, id);
        } else if (HWND main = PmMainWindow()) {
            h = DriverFindWindow(main, id);
        }
        out += "TEXT " + std::to_string(id) + ": " + (h ? DriverWindowText(h) : std::string()) + "\n";
    } else if (cmd == "dialog") {
        HWND dlg = DriverTopmostDialog();
        if (dlg) {
            out += "DIALOG " + std::to_string(WinQueryDialogTemplateId(dlg)) + " " + DriverWindowText(dlg) +
                   "\n";
        } else {
            out += "DIALOG none\n";
        }
    } else if (cmd == "dump") {
        if (g_dumpHook)
            g_dumpHook(out);
        else
            out += "ERROR dump: nothing registered\n";
    } else if (cmd == "shot") {
        std::string file = w.size() > 1 ? line.substr(line.find(w[1])) : std::string("panthel-screen.png");
        if (!DriverScreenshot(0, file)) out += "ERROR shot " + file + "\n";
    } else if (cmd == "quit") {
        if (HWND main = PmMainWindow()) {
            WinPostMsg(main, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
        }
    } else if (cmd == "exit") {
        return false;
    } else {
        out += "ERROR unknown command " + cmd + "\n";
    }
    return true;
}

struct SCRIPT {
    bool loaded = false;
    std::vector<std::string> lines;
    size_t next = 0;
    std::FILE* out = nullptr;
    std::string* capture = nullptr;  // DriverRunScriptText's output
    bool exited = false;
};
SCRIPT g_script;

void Emit(const std::string& text) {
    if (text.empty()) return;
    if (g_script.capture) {
        *g_script.capture += text;
        return;
    }
    std::FILE* f = g_script.out ? g_script.out : stdout;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fflush(f);
}

// The directory the program was started in, taken before anything runs:
// the program's working directory follows its current drive later, and a
// script named relative to where the user started must still be found.
const std::string g_startDirectory = [] {
    char buf[4096];
    return getcwd(buf, sizeof buf) ? std::string(buf) : std::string();
}();

std::string FromStartDirectory(const char* path) {
    if (path[0] == '/' || g_startDirectory.empty()) return path;
    return g_startDirectory + "/" + path;
}

void LoadEnvironmentScript() {
    if (g_script.loaded) return;
    g_script.loaded = true;
    const char* path = std::getenv("PANTHEL_DRIVER");
    if (!path || !*path) return;
    std::ifstream in(FromStartDirectory(path));
    if (!in) std::fprintf(stderr, "panthel: cannot read the driver script %s\n", path);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        g_script.lines.push_back(line);
    }
    if (const char* o = std::getenv("PANTHEL_DRIVER_OUT"); o && *o) {
        g_script.out = std::fopen(FromStartDirectory(o).c_str(), "w");
        if (!g_script.out) std::fprintf(stderr, "panthel: cannot write the driver output %s\n", o);
    }
}

bool Pending() {
    return g_script.next < g_script.lines.size();
}

// Runs the next command when everything is idle. Called by the window
// system's message loop on the main thread whenever it has nothing to do,
// so that commands also run inside the modal loops of dialogs.
bool DriverScriptIdle() {
    if (!Pending()) return false;
    // Host input of the last command is still on its way: wait for it.
    if (!PmAllIdle()) return true;
    while (Pending()) {
        // Taken before it runs: a command may start a modal loop in which
        // the next ones run.
        std::string line = g_script.lines[g_script.next++];
        std::vector<std::string> w = Words(line);
        if (w.empty() || w[0][0] == '#') continue;
        std::string out;
        bool go = RunCommand(line, out);
        Emit(out);
        if (!go) {
            if (g_script.capture) {
                // A test's script: "exit" ends the script, not the test.
                g_script.lines.resize(g_script.next);
                g_script.exited = true;
                return false;
            }
            if (g_script.out) std::fclose(g_script.out);
            std::fflush(stdout);
            std::_Exit(0);
        }
        return Pending();
    }
    return false;
}

}  // namespace

void DriverSetDumpHook(void (*hook)(std::string& out)) {
    g_dumpHook = hook;
}

void DriverStart() {
    LoadEnvironmentScript();
    PmSetIdleHook(DriverScriptIdle);
}

bool DriverRunScriptText(const std::string& script, std::string& out) {
    DriverStart();
    std::istringstream in(script);
    std::string line;
    while (std::getline(in, line)) g_script.lines.push_back(line);
    std::string* saved = g_script.capture;
    g_script.capture = &out;
    g_script.exited = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool ok = true;
    while (std::chrono::steady_clock::now() < deadline) {
        DriverRunUntilIdle(1000);
        if (!Pending()) break;
        DriverScriptIdle();
    }
    if (Pending()) {
        ok = false;
        g_script.next = g_script.lines.size();
    }
    DriverRunUntilIdle();
    g_script.capture = saved;
    return ok && !g_script.exited;
}
