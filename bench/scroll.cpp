// Scrolling a pane-sized list by one row: the rows still shown move as
// pixels and one row is drawn, against repainting all 60 rows.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_util.h"
#include "pm/pm.h"

namespace {

constexpr LONG kRows = 65536;
constexpr LONG kRowHeight = 16;
constexpr LONG kVisible = 60;
LONG g_drawn = 0;

MRESULT EXPENTRY OwnerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_MEASUREITEM: return MRFROMSHORT(kRowHeight);
        case WM_DRAWITEM: {
            // what a file row painter does: fill, then the name and figures
            auto* oi = static_cast<POWNERITEM>(PVOIDFROMMP(mp2));
            ++g_drawn;
            bool sel = oi->fsState != 0;
            WinFillRect(oi->hps, &oi->rclItem, sel ? SYSCLR_HILITEBACKGROUND : SYSCLR_ENTRYFIELD);
            char text[64];
            int n = std::snprintf(text, sizeof text, "FILE%05ld.TXT  %8ld  12-24-126  15:20  ---a",
                                  static_cast<long>(oi->idItem), static_cast<long>(oi->idItem) * 37);
            RECTL r = oi->rclItem;
            r.xLeft += 18;
            WinDrawText(oi->hps, n, text, &r, sel ? SYSCLR_HILITEFOREGROUND : SYSCLR_WINDOWTEXT,
                        sel ? SYSCLR_HILITEBACKGROUND : SYSCLR_ENTRYFIELD, DT_LEFT | DT_VCENTER);
            oi->fsState = oi->fsStateOld = 0;
            return MRFROMLONG(TRUE);
        }
        default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

void Drain(HAB hab) {
    QMSG q{};
    while (WinPeekMsg(hab, &q, NULLHANDLE, 0, 0, PM_REMOVE)) WinDispatchMsg(hab, &q);
}

LONG Top(HWND list) {
    return SHORT1FROMMR(WinSendMsg(list, LM_QUERYTOPINDEX, MPVOID, MPVOID));
}

}  // namespace

int main() {
    HAB hab = WinInitialize(0);
    WinCreateMsgQueue(hab, 0);
    WinRegisterClass(hab, "BenchOwner", OwnerProc, CS_SIZEREDRAW, 0);
    ULONG fcf = FCF_TITLEBAR | FCF_SYSMENU;
    HWND client = NULLHANDLE;
    HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, "BenchOwner", "List", 0, NULLHANDLE, 0, &client);
    WinSetWindowPos(frame, HWND_TOP, 0, 0, 900, kVisible * kRowHeight + 40, SWP_MOVE | SWP_SIZE | SWP_SHOW);
    HWND list =
        WinCreateWindow(client, WC_LISTBOX, "", WS_VISIBLE | LS_MULTIPLESEL | LS_OWNERDRAW | LS_NOADJUSTPOS,
                        0, 0, 880, 2 + kVisible * kRowHeight, client, HWND_TOP, 257, nullptr, nullptr);
    WinEnableWindowUpdate(list, FALSE);
    for (LONG i = 0; i < kRows; ++i) {
        std::string name = "FILE" + std::to_string(100000 + i) + ".TXT";
        WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP(name.c_str()));
    }
    WinEnableWindowUpdate(list, TRUE);
    WinUpdateWindow(list);
    Drain(hab);
    HWND sb = NULLHANDLE;
    HENUM e = WinBeginEnumWindows(list);
    sb = WinGetNextWindow(e);
    WinEndEnumWindows(e);
    const USHORT sbId = WinQueryWindowUShort(sb, QWS_ID);

    // Each sample scrolls one row down from a top that leaves room below.
    constexpr int kSamples = 400;
    LONG wrongTop = 0, drawnMost = 0;
    double line = panthel_bench::MedianSeconds(
        kSamples,
        [&] {
            const LONG before = Top(list);
            g_drawn = 0;
            WinSendMsg(list, WM_VSCROLL, MPFROMSHORT(sbId), MPFROM2SHORT(0, SB_LINEDOWN));
            WinUpdateWindow(list);
            if (Top(list) != before + 1) ++wrongTop;
            if (g_drawn > drawnMost) drawnMost = g_drawn;
        },
        [&] {
            if (Top(list) > kRows - 2 * kVisible) {
                WinSendMsg(list, LM_SETTOPINDEX, MPFROMSHORT(0), MPVOID);
                WinUpdateWindow(list);
            }
        });
    double repaint = panthel_bench::MedianSeconds(100, [&] {
        g_drawn = 0;
        WinInvalidateRect(list, nullptr, FALSE);
        WinUpdateWindow(list);
    });
    const bool repainted = g_drawn >= kVisible;
    if (wrongTop || drawnMost > 2 || !repainted) {
        std::printf(
            "BENCH listbox scroll by one row of 60, against repainting them: not measured: %ld of %d "
            "samples did not move the top, up to %ld rows drawn a scroll, %ld rows a repaint\n",
            static_cast<long>(wrongTop), kSamples, static_cast<long>(drawnMost), static_cast<long>(g_drawn));
    } else {
        panthel_bench::Report("listbox scroll by one row of 60, against repainting them", line, repaint);
        panthel_bench::ReportMs("listbox scroll by one row of 60", line);
    }
    WinDestroyWindow(frame);
    return 0;
}
