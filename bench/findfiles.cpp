// Find Files: one search over 100,000 files in 5,000 directories on the
// search thread, its hits sent to a window of the main thread as they are
// to the dialog, against `find -iname` of the same pattern on the same tree.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_util.h"
#include "records/records.h"
#include "dos/dos.h"
#include "dos/dos_host.h"
#include "findfiles/findfiles.h"
#include "pm/pm.h"
#include "resources/resources.h"

namespace {

constexpr int TOP_DIRS = 50, SUB_DIRS = 100, FILES_PER_DIR = 20;
constexpr int HIT_EVERY = 100;  // one directory in this many holds a hit

LONG filesReceived = 0;
LONG headingsReceived = 0;
bool ended = false;

MRESULT EXPENTRY ReceiverProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case FindAddFile: ++filesReceived; return MRFROMLONG(FIND_LINE_ADDED);
        case FindAddDir: ++headingsReceived; return MRFROMLONG(FIND_LINE_ADDED);
        case FindEnded:
            // WinGetMsg returns for posted messages only.
            ended = true;
            WinPostMsg(hwnd, WM_NULL, nullptr, nullptr);
            return MRFROMLONG(0);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

int BuildTree(const std::string& root) {
    char dir[64];
    int hits = 0, n = 0;
    for (int a = 0; a < TOP_DIRS; ++a) {
        for (int b = 0; b < SUB_DIRS; ++b, ++n) {
            std::snprintf(dir, sizeof dir, "/PROJ%02d/PART%03d", a, b);
            std::filesystem::create_directories(root + dir);
            for (int f = 0; f < FILES_PER_DIR; ++f) {
                char name[32];
                if (f == 0 && n % HIT_EVERY == 0) {
                    std::snprintf(name, sizeof name, "/Target%d.log", n);
                    ++hits;
                } else {
                    std::snprintf(name, sizeof name, "/FILE%04d.DAT", f);
                }
                std::ofstream(root + dir + name);
            }
        }
    }
    return hits;
}

}  // namespace

int main() {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::string root = panthel_bench::MakeTempDir("findfiles");
    const int hits = BuildTree(root);
    setenv("PANTHEL_DRIVES", ("C=" + root).c_str(), 1);
    DosHostReset();

    anchorBlock = WinInitialize(0);
    HMQ queue = WinCreateMsgQueue(anchorBlock, 0);
    RegisterProgramResources();
    StartFindThread();
    WinRegisterClass(anchorBlock, "FindReceiver", ReceiverProc, 0, 0);
    HWND receiver = WinCreateWindow(HWND_OBJECT, "FindReceiver", "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP, 1,
                                    nullptr, nullptr);
    findDialog.store(receiver);

    bool ok = true;
    auto search = [&] {
        filesReceived = headingsReceived = 0;
        ended = false;
        auto* request = new FINDREQUEST{};
        std::snprintf(request->pattern, sizeof request->pattern, "target*.log");
        std::snprintf(request->drive, sizeof request->drive, "C:\\");
        request->serial = ++findSerial;
        findSearching.store(1);
        findCancelled.store(0);
        WinPostMsg(findObjectWindow.load(), FindRequest, MPFROMP(request->pattern), MPFROMP(request->drive));
        QMSG msg;
        while (!ended) {
            if (WinGetMsg(anchorBlock, &msg, NULLHANDLE, 0, 0)) WinDispatchMsg(anchorBlock, &msg);
        }
        if (filesReceived != hits || headingsReceived != hits) ok = false;
    };
    const double ours = panthel_bench::MedianSeconds(5, search);
    const std::string find = "find '" + root + "' -iname 'target*.log' > /dev/null";
    const double reference = panthel_bench::MedianSeconds(5, [&] { panthel_bench::RunCommand(find); });
    if (ok) {
        panthel_bench::Report("findfiles_search", ours, reference);
    } else {
        std::printf(
            "BENCH findfiles_search: not measured: %d hits expected, %d files and %d headings received\n",
            hits, static_cast<int>(filesReceived), static_cast<int>(headingsReceived));
    }

    findDialog.store(NULLHANDLE);
    StopFindThread();
    WinDestroyWindow(receiver);
    WinDestroyMsgQueue(queue);
    WinTerminate(anchorBlock);
    panthel_bench::RemoveTree(root);
    return ok ? 0 : 1;
}
