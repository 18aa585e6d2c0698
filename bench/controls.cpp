// The list box with 65,536 owner-drawn rows: filling it, scrolling it a
// page at a time, repainting it, and searching and walking its selection.
#include <cstdio>
#include <string>
#include <vector>

#include "bench_util.h"
#include "pm/pm.h"

namespace {

constexpr LONG kRows = 65536;
constexpr LONG kRowHeight = 16;
constexpr LONG kVisible = 60;

MRESULT EXPENTRY OwnerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_MEASUREITEM: return MRFROMSHORT(kRowHeight);
        case WM_DRAWITEM: {
            // what a file row painter does: fill, then the name
            auto* oi = static_cast<POWNERITEM>(PVOIDFROMMP(mp2));
            bool sel = oi->fsState != 0;
            WinFillRect(oi->hps, &oi->rclItem, sel ? SYSCLR_HILITEBACKGROUND : SYSCLR_ENTRYFIELD);
            char text[32];
            int n = std::snprintf(text, sizeof text, "FILE%05ld.TXT  %8ld", static_cast<long>(oi->idItem),
                                  static_cast<long>(oi->idItem) * 37);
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
    Drain(hab);

    std::vector<std::string> names(kRows);
    for (LONG i = 0; i < kRows; ++i)
        names[static_cast<size_t>(i)] = "FILE" + std::to_string(100000 + i) + ".TXT";

    double fill = panthel_bench::MedianSeconds(
        5,
        [&] {
            WinEnableWindowUpdate(list, FALSE);
            WinSendMsg(list, LM_DELETEALL, MPVOID, MPVOID);
            for (LONG i = 0; i < kRows; ++i) {
                WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)),
                           MPFROMP(names[static_cast<size_t>(i)].c_str()));
                // every third row marked (rows past 65,519 have no index of their own)
                if (i % 3 == 0 && i < 0xFFF0)
                    WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(i)), MPFROMSHORT(TRUE));
            }
            WinEnableWindowUpdate(list, TRUE);
            WinUpdateWindow(list);
        },
        [&] { Drain(hab); });
    panthel_bench::ReportMs("listbox fill 65536 rows and show", fill);
    LONG top = 0;
    double page = panthel_bench::MedianSeconds(200, [&] {
        top = (top + kVisible) % (kRows - kVisible);
        WinSendMsg(list, LM_SETTOPINDEX, MPFROMSHORT(static_cast<USHORT>(top)), MPVOID);
        WinUpdateWindow(list);
    });
    panthel_bench::ReportMs("listbox scroll one page of 60 rows", page);

    double line = panthel_bench::MedianSeconds(200, [&] {
        WinSendMsg(list, WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY, 1, 0), MPFROM2SHORT(0, VK_DOWN));
        WinUpdateWindow(list);
    });
    panthel_bench::ReportMs("listbox cursor down one row", line);

    double repaint = panthel_bench::MedianSeconds(50, [&] {
        WinInvalidateRect(list, nullptr, FALSE);
        WinUpdateWindow(list);
    });
    panthel_bench::ReportMs("listbox repaint 60 rows", repaint);

    double search = panthel_bench::MedianSeconds(
        20, [&] { WinSendMsg(list, LM_SEARCHSTRING, MPFROM2SHORT(LSS_PREFIX, 0), MPFROMP("NOSUCH")); });
    panthel_bench::ReportMs("listbox prefix search of 65536 rows without a match", search);

    double walk = panthel_bench::MedianSeconds(5, [&] {
        USHORT i = static_cast<USHORT>(LIT_FIRST);
        LONG n = 0;
        while ((i = SHORT1FROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(i), MPVOID))) !=
               static_cast<USHORT>(LIT_NONE))
            ++n;
        if (n != 21840) std::printf("unexpected selection of %ld rows\n", static_cast<long>(n));
    });
    panthel_bench::ReportMs("listbox walk of the selection chain", walk);

    WinDestroyWindow(frame);
    return 0;
}
