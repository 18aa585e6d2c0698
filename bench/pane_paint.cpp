// Painting a 1920 x 1080 window with two panes of 60 file rows each, every
// detail column and the pictures on, through the program's row painter,
// with the status lines painted and updated after every row.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench_util.h"
#include "records/records.h"
#include "dos/dos.h"
#include "panes/pane_paint.h"
#include "pm/pm.h"
#include "resources/resources.h"
#include "settings/config.h"

namespace {

constexpr LONG kRows = 60;
constexpr LONG kRowHeight = 16;
constexpr LONG kWidth = 1920;
constexpr LONG kHeight = 1080;

PFNWP staticProc;
long rowsDrawn;

MRESULT EXPENTRY ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_MEASUREITEM: return MRFROMSHORT(kRowHeight);
        case WM_DRAWITEM: ++rowsDrawn; return PaintFileRow(static_cast<POWNERITEM>(PVOIDFROMMP(mp2)));
        case WM_PAINT: {
            RECTL r;
            HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &r);
            WinFillRect(hps, &r, SYSCLR_WINDOW);
            WinEndPaint(hps);
            return MRFROMLONG(0);
        }
        default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

MRESULT EXPENTRY LineProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_PAINT) {
        HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
        PaintTextLine(hps, hwnd);
        WinEndPaint(hps);
        return MRFROMLONG(0);
    }
    return staticProc(hwnd, msg, mp1, mp2);
}

// One pane's listing: "..", directories and files with sizes up to
// gigabytes and dates on both sides of 2000.
struct Listing {
    std::vector<std::string> names;
    std::vector<FILEENTRY> entries;
    std::vector<FILEENTRY*> slots;
    DIRVIEW view{};
    explicit Listing(int seed) {
        names.reserve(kRows);
        entries.reserve(kRows);
        for (LONG i = 0; i < kRows; ++i) {
            const bool dir = i < 8;
            names.push_back(i == 0 ? ".."
                                   : (dir ? "DIRECTORY" : "a file name ") + std::to_string(seed * 1000 + i) +
                                         (dir ? "" : ".txt"));
            const USHORT date =
                static_cast<USHORT>(((10 + i % 40) << 9) | ((1 + i % 12) << 5) | (1 + i % 28));
            const USHORT time = static_cast<USHORT>(((i % 24) << 11) | ((i % 60) << 5));
            entries.push_back(FILEENTRY{
                names.back().data(), dir ? SIZE_DIRECTORY : static_cast<ULONGLONG>(i) * 123456789ull, date,
                time, dir ? FILE_DIRECTORY : FILE_ARCHIVED | (i % 3 ? 0 : FILE_READONLY), 0});
        }
        for (FILEENTRY& e : entries) slots.push_back(&e);
        slots.push_back(nullptr);
        view.indexArray = slots.data();
        view.count = kRows;
        view.mode = VIEW_FILES;
        view.driveFree = 3000000000ull;
        std::strcpy(view.path, "C:\\WORK");
    }
};

void Drain(HAB hab) {
    QMSG q{};
    while (WinPeekMsg(hab, &q, NULLHANDLE, 0, 0, PM_REMOVE)) WinDispatchMsg(hab, &q);
}

}  // namespace

int main() {
    anchorBlock = WinInitialize(0);
    WinCreateMsgQueue(anchorBlock, 0);
    RegisterProgramResources();
    LoadTextBuffers();
    std::strcpy(nationalSettings.dateOrder, "0");
    std::strcpy(nationalSettings.dateSeparator, "/");
    std::strcpy(nationalSettings.timeSeparator, ":");
    std::strcpy(nationalSettings.thousandsSeparator, ",");
    configRecord.style = STYLE_FIRST;
    WinRegisterClass(anchorBlock, "BenchPanes", ClientProc, CS_SIZEREDRAW, 0);
    ULONG fcf = FCF_TITLEBAR;
    HWND client = NULLHANDLE;
    HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, "BenchPanes", "Panes", 0, NULLHANDLE, 0, &client);
    WinSetWindowPos(frame, HWND_TOP, 0, 0, kWidth, kHeight, SWP_MOVE | SWP_SIZE | SWP_SHOW);

    Listing left(1), right(2);
    left.view.otherView = &right.view;
    right.view.otherView = &left.view;
    PANE panes[2] = {};
    Listing* listings[2] = {&left, &right};
    const LONG paneWidth = kWidth / 2 - 4;
    for (int p = 0; p < 2; ++p) {
        PANE& pane = panes[p];
        pane.dirview = &listings[p]->view;
        listings[p]->view.pane = &pane;
        pane.otherPane = &panes[1 - p];
        pane.details = DETAIL_SIZE | DETAIL_TIME | DETAIL_DATE | DETAIL_ATTRIBUTES | DETAIL_ICON;
        pane.rowHeight = kRowHeight;
        const LONG x = p * (kWidth / 2);
        const USHORT id = p ? RIGHT_PANE_ID : LEFT_PANE_ID;
        pane.list =
            WinCreateWindow(client, WC_LISTBOX, "", WS_VISIBLE | LS_OWNERDRAW | LS_MULTIPLESEL, x, 20,
                            paneWidth, kRows * kRowHeight + 2, client, HWND_TOP, id, nullptr, nullptr);
        pane.statusLine =
            WinCreateWindow(client, WC_STATIC, "", WS_VISIBLE | SS_TEXT | DT_CENTER | DT_VCENTER, x, 0,
                            paneWidth, 18, client, HWND_TOP, id + 1, nullptr, nullptr);
        pane.summaryLine = WinCreateWindow(
            client, WC_STATIC, "", WS_VISIBLE | SS_TEXT | DT_CENTER | DT_VCENTER, x, kRows * kRowHeight + 24,
            paneWidth, 18, client, HWND_TOP, id + 2, nullptr, nullptr);
        staticProc = WinSubclassWindow(pane.statusLine, LineProc);
        WinSubclassWindow(pane.summaryLine, LineProc);
        for (LONG i = 0; i < kRows; ++i) {
            WinSendMsg(pane.list, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)),
                       MPFROMP(listings[p]->entries[static_cast<size_t>(i)].name));
            WinSendMsg(pane.list, LM_SETITEMHANDLE, MPFROMSHORT(static_cast<USHORT>(i)), MPFROMP(&pane));
        }
        // a few rows marked, so that both colours are drawn
        for (LONG i = 10; i < kRows; i += 7)
            WinSendMsg(pane.list, LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(i)), MPFROMSHORT(TRUE));
    }
    Drain(anchorBlock);
    WinUpdateWindow(frame);

    rowsDrawn = 0;
    double frameTime = panthel_bench::MedianSeconds(50, [&] {
        WinInvalidateRect(client, nullptr, TRUE);
        WinUpdateWindow(client);
    });
    const char* name = "paint 1920x1080 with two panes of 60 file rows, all details";
    if (rowsDrawn >= 50 * 2 * kRows)
        panthel_bench::ReportMs(name, frameTime);
    else
        panthel_bench::NotMeasured(name, "only " + std::to_string(rowsDrawn) + " rows were drawn");

    WinDestroyWindow(frame);
    return 0;
}
