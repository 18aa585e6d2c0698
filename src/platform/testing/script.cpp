// Driver scripts: the commands of the file PANTHEL_DRIVER names, one each
// time the program is idle, with their output on standard output or in the
// file PANTHEL_DRIVER_OUT names.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "gpi/gpi_internal.h"
#include "pm/controls/controls_internal.h"
#include "pm/pm_internal.h"
#include "testing/driver.h"

namespace {

void (*g_dumpHook)(std::string& out) = nullptr;
void (*g_viewerHook)(std::string& out) = nullptr;
void (*g_statusHook)(std::string& out) = nullptr;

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

bool IsListOrCombo(HWND hwnd);

// The first window with the id under root (breadth first) that `fits`.
HWND FindUnder(HWND root, ULONG id, bool (*fits)(HWND)) {
    std::vector<HWND> order{root};
    for (size_t i = 0; i < order.size(); ++i) {
        HENUM e = WinBeginEnumWindows(order[i]);
        while (HWND c = WinGetNextWindow(e)) {
            if (WinQueryWindowUShort(c, QWS_ID) == static_cast<USHORT>(id) && (!fits || fits(c))) {
                WinEndEnumWindows(e);
                return c;
            }
            order.push_back(c);
        }
        WinEndEnumWindows(e);
    }
    return 0;
}

// The control a command names: in the topmost dialog, then in the other
// top-level windows from the top down, then in the main window. Where
// windows share the id, the first of the kind the command works on.
HWND FindControl(ULONG id, bool (*fits)(HWND) = nullptr) {
    if (HWND dlg = DriverTopmostDialog()) {
        if (HWND h = FindUnder(dlg, id, fits)) return h;
    }
    HWND main = PmMainWindow();
    for (HWND top : PmTopLevelWindows()) {
        if (top == main || !WinIsWindowVisible(top)) continue;
        if (HWND h = FindUnder(top, id, fits)) return h;
    }
    return main ? FindUnder(main, id, fits) : 0;
}

// A point of the main client for the mouse commands, from the words at i
// (i moves past them): "X Y" as numbers, "row=ID.INDEX" for the middle of
// row INDEX of list box ID as it is drawn now, or "win=ID" for the middle
// of window ID, so that a script clicks what the program laid out whatever
// the fonts make the rows and buttons measure. False: no such row or window.
bool PointAt(const std::vector<std::string>& w, size_t& i, LONG& x, LONG& y) {
    if (i >= w.size()) return false;
    const std::string& word = w[i];
    RECTL rect{};
    HWND window = 0;
    if (word.rfind("row=", 0) == 0 || word.rfind("win=", 0) == 0) {
        char* end = nullptr;
        const ULONG id = std::strtoul(word.c_str() + 4, &end, 10);
        window = FindControl(id);
        if (!window) return false;
        if (word[0] == 'r') {
            if (!end || *end != '.') return false;
            if (!PmListBoxRowRect(window, std::strtol(end + 1, nullptr, 10), &rect)) return false;
        } else {
            WinQueryWindowRect(window, &rect);
        }
        POINTL middle{(rect.xLeft + rect.xRight) / 2, (rect.yBottom + rect.yTop) / 2};
        WinMapWindowPoints(window, MainClient(), &middle, 1);
        x = middle.x;
        y = middle.y;
        i += 1;
        return true;
    }
    if (i + 1 >= w.size()) return false;
    x = Num(w, i);
    y = Num(w, i + 1);
    i += 2;
    return true;
}

std::string ClassOf(HWND hwnd) {
    char cls[64] = "";
    WinQueryClassName(hwnd, sizeof cls, cls);
    return cls;
}

bool IsComboBox(HWND hwnd) {
    return ClassOf(hwnd) == WC_COMBOBOX;
}

bool IsListOrCombo(HWND hwnd) {
    return hwnd && (ClassOf(hwnd) == WC_LISTBOX || IsComboBox(hwnd));
}

bool IsButton(HWND hwnd) {
    return ClassOf(hwnd) == WC_BUTTON;
}

// What follows the first `skip` words of the line (one blank after them).
std::string RestOf(const std::string& line, size_t skip) {
    size_t p = 0;
    for (size_t k = 0; k < skip; ++k) {
        p = line.find_first_not_of(" \t", p);
        if (p == std::string::npos) return {};
        p = line.find_first_of(" \t", p);
        if (p == std::string::npos) return {};
    }
    return p + 1 <= line.size() ? line.substr(p + 1) : std::string();
}

// A rectangle of a window (all of it when rcl is null) on the host's screen,
// counted as the host counts: "x,y,cx,cy" from the screen's upper left
// corner, y downwards.
std::string ScreenRect(HWND hwnd, const RECTL* rcl) {
    RECTL r{};
    if (rcl)
        r = *rcl;
    else
        WinQueryWindowRect(hwnd, &r);
    POINTL corners[2] = {{r.xLeft, r.yBottom}, {r.xRight, r.yTop}};
    WinMapWindowPoints(hwnd, HWND_DESKTOP, corners, 2);
    const LONG cyScreen = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    return std::to_string(corners[0].x) + "," + std::to_string(cyScreen - corners[1].y) + "," +
           std::to_string(corners[1].x - corners[0].x) + "," + std::to_string(corners[1].y - corners[0].y);
}

void NotifyOwner(HWND control, USHORT code) {
    WinSendMsg(WinQueryWindow(control, QW_OWNER), WM_CONTROL,
               MPFROM2SHORT(WinQueryWindowUShort(control, QWS_ID), code), MPFROMHWND(control));
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// A sleep lasts its time whatever the user does in it: no command runs
// before its end, in whichever loop the program then is. A dialog the user
// opens meanwhile runs its course; when a sleep that ran inside a dialog's
// loop sees that dialog end, it stops running the program itself so that
// the loop returns at once (the screen shows the dialog's outcome), and
// the rest of its time passes in the loop below.
using Clock = std::chrono::steady_clock;
Clock::time_point g_holdUntil{};

// Set while "wait" runs the program: no command runs meanwhile, unless a
// modal loop opened since (a box a thread at work asked for), which waits
// for the user: the next commands run inside it.
bool g_waiting = false;
int g_waitDepth = 0;  // the modal loops that ran when the wait began

struct Waiting {
    bool savedWaiting = g_waiting;
    int savedDepth = g_waitDepth;
    Waiting() {
        g_waiting = true;
        g_waitDepth = PmModalDepth();
    }
    ~Waiting() {
        g_waiting = savedWaiting;
        g_waitDepth = savedDepth;
    }
};

bool WaitHoldsCommands() {
    return g_waiting && PmModalDepth() <= g_waitDepth;
}

// Runs the program for ms milliseconds, timers and other threads included.
void RunFor(int ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    if (end > g_holdUntil) g_holdUntil = end;
    const bool inDialog = PmModalDepth() > 0;
    while (Clock::now() < end) {
        DriverRunUntilIdle(10);
        // The dialog whose loop this runs in has ended: that loop returns
        // (woken by its next message) once this command is over.
        if (inDialog && PmWakeEndedModalLoop()) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    DriverRunUntilIdle();
}

// Until idle, messages that other threads send or post included: every
// queue empty, nothing to paint, and every other thread with a queue
// waiting for a message (one at work may still post); at most 30 s.
bool WaitSettled() {
    Waiting waiting;
    const auto cap = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int quiet = 0;
    while (quiet < 3 && std::chrono::steady_clock::now() < cap) {
        DriverRunUntilIdle(1000);
        quiet = PmAllIdle() && PmOtherThreadsWaiting() ? quiet + 1 : 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return quiet >= 3;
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
        size_t at = 1;
        LONG x = 0, y = 0;
        if (!PointAt(w, at, x, y)) {
            out += "ERROR no such place " + (w.size() > 1 ? w[1] : "") + "\n";
            return true;
        }
        if (cmd == "click")
            DriverClick(c, x, y, 1);
        else if (cmd == "rclick")
            DriverClick(c, x, y, 2);
        else
            DriverDoubleClick(c, x, y);
    } else if (cmd == "drag") {
        size_t at = 1;
        LONG x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (!PointAt(w, at, x1, y1) || !PointAt(w, at, x2, y2)) {
            out += "ERROR no such place in: " + line + "\n";
            return true;
        }
        DriverDrag(MainClient(), x1, y1, x2, y2, static_cast<int>(Num(w, at, 1)));
    } else if (cmd == "button") {
        HWND b = FindControl(static_cast<ULONG>(Num(w, 1)));
        if (b && WinIsWindowEnabled(b))
            WinPostMsg(b, BM_CLICK, MPFROMSHORT(FALSE), nullptr);
        else
            out += std::string(b ? "ERROR disabled button " : "ERROR no button ") +
                   (w.size() > 1 ? w[1] : "") + "\n";
    } else if (cmd == "wait") {
        if (!WaitSettled()) out += "ERROR wait: still busy after 30 s\n";
    } else if (cmd == "sleep") {
        RunFor(static_cast<int>(Num(w, 1)));
    } else if (cmd == "text") {
        ULONG id = static_cast<ULONG>(Num(w, 1));
        HWND h = FindControl(id);
        out += "TEXT " + std::to_string(id) + ": " + (h ? DriverWindowText(h) : std::string()) + "\n";
    } else if (cmd == "command") {
        HWND client = MainClient();
        USHORT id = static_cast<USHORT>(Num(w, 1));
        HWND main = PmMainWindow();
        HWND menu = main ? WinWindowFromID(main, FID_MENU) : 0;
        // A disabled menu item cannot be chosen; a command the menu does
        // not hold (one of the keys only) is sent all the same.
        const bool disabled = menu && (SHORT1FROMMR(WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(id, TRUE),
                                                               MPFROMSHORT(MIA_DISABLED))) &
                                       MIA_DISABLED);
        if (w.size() < 2 || !client)
            out += "ERROR no main window\n";
        else if (!WinIsWindowEnabled(main))  // a modal dialog holds it: its menu cannot be reached
            out += "ERROR disabled main window\n";
        else if (disabled)
            out += "ERROR disabled command " + w[1] + "\n";
        else
            WinPostMsg(client, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    } else if (cmd == "settext") {
        HWND h = w.size() > 1 ? FindControl(static_cast<ULONG>(Num(w, 1))) : 0;
        if (!h || !WinIsWindowEnabled(h))
            out +=
                std::string(h ? "ERROR disabled " : "ERROR no control ") + (w.size() > 1 ? w[1] : "") + "\n";
        else
            WinSetWindowText(h, RestOf(line, 2).c_str());
    } else if (cmd == "check") {
        HWND h = w.size() > 2 ? FindControl(static_cast<ULONG>(Num(w, 1)), IsButton) : 0;
        if (!h || !WinIsWindowEnabled(h)) {
            const char* what = h ? "ERROR disabled "
                               : w.size() > 2 && FindControl(static_cast<ULONG>(Num(w, 1)))
                                   ? "ERROR not a check box "
                                   : "ERROR no control ";
            out += std::string(what) + (w.size() > 1 ? w[1] : "") + "\n";
        } else {
            const USHORT state = static_cast<USHORT>(Num(w, 2));
            // An automatic radio button is clicked: the others of its group
            // lose their check as they would under the user's click.
            if ((WinQueryWindowULong(h, QWL_STYLE) & BS_PRIMARYSTYLES) == BS_AUTORADIOBUTTON && state == 1) {
                WinSendMsg(h, BM_CLICK, MPFROMSHORT(FALSE), nullptr);
            } else {
                WinSendMsg(h, BM_SETCHECK, MPFROMSHORT(state), nullptr);
                NotifyOwner(h, BN_CLICKED);
            }
        }
    } else if (cmd == "select") {
        HWND h = w.size() > 2 ? FindControl(static_cast<ULONG>(Num(w, 1)), IsListOrCombo) : 0;
        LONG index = Num(w, 2, -1);
        LONG count = IsListOrCombo(h)
                         ? static_cast<LONG>(LONGFROMMR(WinSendMsg(h, LM_QUERYITEMCOUNT, nullptr, nullptr)))
                         : 0;
        if (!IsListOrCombo(h) || !WinIsWindowEnabled(h)) {
            out += "ERROR no list " + (w.size() > 1 ? w[1] : "") + "\n";
        } else if (index < 0 || index >= count) {
            out += "ERROR no row " + (w.size() > 2 ? w[2] : "") + "\n";
        } else {
            // The list notices the owner itself; a drop-down list's choice
            // is a click on a row of its list.
            WinSendMsg(h, LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(index)), MPFROMSHORT(TRUE));
            if (IsComboBox(h)) NotifyOwner(h, CBN_ENTER);
        }
    } else if (cmd == "items") {
        HWND h = w.size() > 1 ? FindControl(static_cast<ULONG>(Num(w, 1)), IsListOrCombo) : 0;
        if (!IsListOrCombo(h)) {
            out += "ERROR no list " + (w.size() > 1 ? w[1] : "") + "\n";
        } else {
            LONG count = static_cast<LONG>(LONGFROMMR(WinSendMsg(h, LM_QUERYITEMCOUNT, nullptr, nullptr)));
            std::vector<bool> selected(static_cast<size_t>(count), false);
            for (SHORT at = LIT_FIRST;;) {
                SHORT next = static_cast<SHORT>(SHORT1FROMMR(
                    WinSendMsg(h, LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(at)), nullptr)));
                if (next < 0 || next >= count || next <= at) break;
                selected[static_cast<size_t>(next)] = true;
                at = next;
            }
            for (LONG i = 0; i < count; ++i) {
                char text[512] = "";
                WinSendMsg(h, LM_QUERYITEMTEXT, MPFROM2SHORT(static_cast<USHORT>(i), sizeof text),
                           MPFROMP(text));
                out += "ITEM " + std::to_string(i) + " " + (selected[static_cast<size_t>(i)] ? "1" : "0") +
                       " " + DriverPrintableName(text) + "\n";
            }
        }
    } else if (cmd == "status") {
        if (g_statusHook)
            g_statusHook(out);
        else
            out += "ERROR status: nothing registered\n";
    } else if (cmd == "menu") {
        HWND main = PmMainWindow();
        HWND menu = main ? WinWindowFromID(main, FID_MENU) : 0;
        USHORT id = static_cast<USHORT>(Num(w, 1));
        MENUITEM item{};
        if (!menu || w.size() < 2 ||
            !WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(id, TRUE), MPFROMP(&item))) {
            out += "ERROR no menu item " + (w.size() > 1 ? w[1] : "") + "\n";
        } else {
            USHORT attr = SHORT1FROMMR(WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(id, TRUE),
                                                  MPFROMSHORT(MIA_CHECKED | MIA_DISABLED)));
            char text[256] = "";
            WinSendMsg(menu, MM_QUERYITEMTEXT, MPFROM2SHORT(id, sizeof text), MPFROMP(text));
            out += "MENU " + std::to_string(id) + " checked=" + ((attr & MIA_CHECKED) ? "1" : "0") +
                   " disabled=" + ((attr & MIA_DISABLED) ? "1" : "0") + " text=" + Quoted(text) + "\n";
        }
    } else if (cmd == "windows") {
        HWND main = PmMainWindow();
        std::vector<HWND> tops = PmTopLevelWindows();
        std::vector<HWND> order;
        if (main) order.push_back(main);
        for (HWND h : tops)
            if (h != main && WndOf(h) && WndOf(h)->isFrame) order.push_back(h);
        for (HWND h : order) {
            ULONG id = WinQueryDialogTemplateId(h);
            if (!id) id = WinQueryWindowUShort(h, QWS_ID);
            out += "WINDOW " + std::to_string(static_cast<unsigned long>(h)) + " " + std::to_string(id) +
                   " visible=" + (WinIsWindowVisible(h) ? "1" : "0") + " " + Quoted(DriverWindowText(h)) +
                   "\n";
        }
    } else if (cmd == "focus") {
        HWND f = DriverFocus();
        if (!f)
            out += "ERROR no focus\n";
        else
            out += "FOCUS " + std::to_string(WinQueryWindowUShort(f, QWS_ID)) + " " + ClassOf(f) + "\n";
    } else if (cmd == "size") {
        if (w.size() < 3 || !DriverSizeClient(PmMainWindow(), Num(w, 1), Num(w, 2)))
            out += "ERROR no main window\n";
    } else if (cmd == "keydown" || cmd == "keyup") {
        bool ok = w.size() > 1 && (cmd == "keydown" ? DriverKeyDown(w[1]) : DriverKeyUp(w[1]));
        if (!ok) out += "ERROR unknown key " + (w.size() > 1 ? w[1] : "") + "\n";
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
    } else if (cmd == "viewer") {
        if (g_viewerHook)
            g_viewerHook(out);
        else
            out += "ERROR no viewer\n";
    } else if (cmd == "shot") {
        std::string file = w.size() > 1 ? line.substr(line.find(w[1])) : std::string("panthel-screen.png");
        if (!DriverScreenshot(0, file)) out += "ERROR shot " + file + "\n";
    } else if (cmd == "quit") {
        HWND main = PmMainWindow();
        if (!main)
            out += "ERROR no main window\n";
        else if (!WinIsWindowEnabled(main))  // a modal dialog holds it: the user cannot close it
            out += "ERROR disabled main window\n";
        else
            WinPostMsg(main, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    } else if (cmd == "echo") {
        out += RestOf(line, 1) + "\n";
    } else if (cmd == "active") {
        // The active top-level window, its host window and where it lies;
        // with a file name, also the picture it has drawn of itself.
        HWND a = WinQueryActiveWindow(HWND_DESKTOP);
        WND* aw = WndOf(a);
        if (!aw) {
            out += "ACTIVE none\n";
        } else {
            ULONG id = WinQueryDialogTemplateId(a);
            if (!id) id = WinQueryWindowUShort(a, QWS_ID);
            out += "ACTIVE " + std::to_string(id) + " host=" + std::to_string(BackendHostId(aw->host)) +
                   " rect=" + ScreenRect(a, nullptr) + " " + Quoted(DriverWindowText(a)) + "\n";
            if (w.size() > 1 && !DriverScreenshot(a, RestOf(line, 1)))
                out += "ERROR shot " + RestOf(line, 1) + "\n";
        }
    } else if (cmd == "rect") {
        // Where a control, or a row of a list box (of a drop-down list
        // while it is down), lies on the host's screen.
        const bool row = w.size() > 2;
        HWND h = w.size() > 1 ? FindControl(static_cast<ULONG>(Num(w, 1)), row ? IsListOrCombo : nullptr) : 0;
        if (row && IsComboBox(h)) h = WinWindowFromID(h, CBID_LIST);
        RECTL rcl{};
        if (!h || (row && !controls::ListBoxRowRect(h, Num(w, 2), &rcl)))
            out += "ERROR no " + std::string(row ? "row " : "control ") + RestOf(line, 1) + "\n";
        else
            out += "RECT " + RestOf(line, 1) + " " + ScreenRect(h, row ? &rcl : nullptr) + "\n";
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

// A script that is a named pipe is read as its writer writes it: a test
// outside gives the program commands while it runs (reading its state
// between real input). A thread of its own waits for the lines, so the
// program does nothing for the pipe while no command comes.
std::mutex g_incomingLock;
std::vector<std::string> g_incoming;

void ReadPipe(std::string path) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        {
            std::lock_guard<std::mutex> lock(g_incomingLock);
            g_incoming.push_back(line);
        }
        WakeQueue(MainQueue());
    }
}

void TakeIncoming() {
    std::lock_guard<std::mutex> lock(g_incomingLock);
    for (std::string& line : g_incoming) g_script.lines.push_back(std::move(line));
    g_incoming.clear();
}

void LoadEnvironmentScript() {
    if (g_script.loaded) return;
    g_script.loaded = true;
    const char* path = std::getenv("PANTHEL_DRIVER");
    if (!path || !*path) return;
    const std::string file = FromStartDirectory(path);
    struct stat st {};
    if (stat(file.c_str(), &st) == 0 && S_ISFIFO(st.st_mode)) {
        std::thread(ReadPipe, file).detach();
    } else {
        std::ifstream in(file);
        if (!in) std::fprintf(stderr, "panthel: cannot read the driver script %s\n", path);
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            g_script.lines.push_back(line);
        }
    }
    if (const char* o = std::getenv("PANTHEL_DRIVER_OUT"); o && *o) {
        g_script.out = std::fopen(FromStartDirectory(o).c_str(), "w");
        if (!g_script.out) std::fprintf(stderr, "panthel: cannot write the driver output %s\n", o);
    }
}

bool Pending() {
    TakeIncoming();
    return g_script.next < g_script.lines.size();
}

// Runs the next command when everything is idle. Called by the window
// system's message loop on the main thread whenever it has nothing to do,
// so that commands also run inside the modal loops of dialogs.
bool DriverScriptIdle() {
    // The steps of a drag come first; no command runs between them.
    if (DriverFeedPacedInput() || DriverPacedInputPending()) return true;
    if (!Pending()) return false;
    // A sleep's time runs on in a dialog the user opened: asked again soon.
    if (Clock::now() < g_holdUntil) return true;
    if (WaitHoldsCommands()) return false;
    // A dialog that ended while a command ran in its loop: its loop returns
    // first, so that what follows sees the program after the dialog (its
    // caller's work done, the dialog gone) and not the dialog's last state.
    if (PmWakeEndedModalLoop()) return true;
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

std::string DriverPrintableName(const char* name) {
    std::string out;
    for (const char* c = name ? name : ""; *c; ++c) {
        const unsigned char b = static_cast<unsigned char>(*c);
        if (b < 0x20 || b == 0x7F) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", b);
            out += escaped;
        } else {
            out += *c;
        }
    }
    return out;
}

void DriverSetDumpHook(void (*hook)(std::string& out)) {
    g_dumpHook = hook;
}

void DriverSetViewerHook(void (*hook)(std::string& out)) {
    g_viewerHook = hook;
}

void DriverSetStatusHook(void (*hook)(std::string& out)) {
    g_statusHook = hook;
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
