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
LONG g_rowsDrawn = 0;  // WM_DRAWITEMs since the count was last cleared

MRESULT EXPENTRY OwnerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_MEASUREITEM: return MRFROMSHORT(kRowHeight);
        case WM_DRAWITEM: {
            // what a file row painter does: fill, then the name
            auto* oi = static_cast<POWNERITEM>(PVOIDFROMMP(mp2));
            ++g_rowsDrawn;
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
    const LONG filled = LONGFROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, MPVOID, MPVOID));
    if (filled == kRows)
        panthel_bench::ReportMs("listbox fill 65536 rows and show", fill);
    else
        panthel_bench::NotMeasured("listbox fill 65536 rows and show",
                                   "the list holds " + std::to_string(filled) + " rows");

    // The top row after each page, checked after the timing.
    LONG top = 0;
    LONG wrongTops = 0;
    double page = panthel_bench::MedianSeconds(200, [&] {
        top = (top + kVisible) % (kRows - kVisible);
        WinSendMsg(list, LM_SETTOPINDEX, MPFROMSHORT(static_cast<USHORT>(top)), MPVOID);
        WinUpdateWindow(list);
        if (SHORT1FROMMR(WinSendMsg(list, LM_QUERYTOPINDEX, MPVOID, MPVOID)) != top) ++wrongTops;
    });
    if (wrongTops == 0)
        panthel_bench::ReportMs("listbox scroll one page of 60 rows", page);
    else
        panthel_bench::NotMeasured("listbox scroll one page of 60 rows",
                                   std::to_string(wrongTops) + " pages left the top row elsewhere");

    // The cursor keys. Each sample starts from a known place (not timed) and
    // is checked afterwards: within the page the cursor walks from row 0 to
    // the page's last row (a batch, divided by its keys: one key costs less
    // than the timer resolves); past the page's end one Down scrolls a row.
    auto cursor = [&] {
        return static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(list, LM_QUERYCURSOR, MPVOID, MPVOID)));
    };
    auto topRow = [&] {
        return static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(list, LM_QUERYTOPINDEX, MPVOID, MPVOID)));
    };
    // Moves the cursor to a row and leaves the marks as they were: a row's
    // mark turned over twice.
    auto placeCursor = [&](LONG row) {
        WinSendMsg(list, LM_SETTOPINDEX, MPFROMSHORT(0), MPVOID);
        const bool marked = row % 3 == 0;
        WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(row)), MPFROMSHORT(!marked));
        WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(row)), MPFROMSHORT(marked));
        WinUpdateWindow(list);
        Drain(hab);
    };
    auto down = [&] {
        WinSendMsg(list, WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY, 1, 0), MPFROM2SHORT(0, VK_DOWN));
        WinUpdateWindow(list);
    };
    constexpr LONG kWalk = kVisible - 1;
    LONG wrongWalks = 0;
    bool walked = false;
    auto checkWalk = [&] {
        if (walked && (cursor() != kWalk || topRow() != 0)) ++wrongWalks;
    };
    double inPage = panthel_bench::MedianSeconds(
        50,
        [&] {
            for (LONG k = 0; k < kWalk; ++k) down();
        },
        [&] {
            checkWalk();
            walked = true;
            placeCursor(0);
            if (cursor() != 0 || topRow() != 0) ++wrongWalks;
        });
    checkWalk();
    if (wrongWalks == 0)
        panthel_bench::ReportMs("listbox cursor down one row within the page", inPage / kWalk);
    else
        panthel_bench::NotMeasured("listbox cursor down one row within the page",
                                   std::to_string(wrongWalks) + " walks did not end on the page's last row");

    // A row scrolled into view is the only one drawn: the others move as pixels.
    LONG wrongScrolls = 0;
    bool scrolled = false;
    auto checkScroll = [&] {
        if (scrolled && (cursor() != kVisible || topRow() != 1 || g_rowsDrawn > 2)) ++wrongScrolls;
    };
    double pastPage = panthel_bench::MedianSeconds(200, down, [&] {
        checkScroll();
        scrolled = true;
        placeCursor(kVisible - 1);
        if (cursor() != kVisible - 1 || topRow() != 0) ++wrongScrolls;
        g_rowsDrawn = 0;
    });
    checkScroll();
    if (wrongScrolls == 0)
        panthel_bench::ReportMs("listbox cursor down one row past the page end (scrolls a row)", pastPage);
    else
        panthel_bench::NotMeasured(
            "listbox cursor down one row past the page end (scrolls a row)",
            std::to_string(wrongScrolls) +
                " presses did not scroll one row, or drew more than the row scrolled in");

    LONG shortRepaints = 0;
    double repaint = panthel_bench::MedianSeconds(50, [&] {
        g_rowsDrawn = 0;
        WinInvalidateRect(list, nullptr, FALSE);
        WinUpdateWindow(list);
        if (g_rowsDrawn < kVisible) ++shortRepaints;
    });
    if (shortRepaints == 0) {
        panthel_bench::ReportMs("listbox repaint 60 rows", repaint);
        if (wrongScrolls == 0)
            panthel_bench::Report("listbox scroll by one row of 60, against repainting them", pastPage,
                                  repaint);
    } else {
        panthel_bench::NotMeasured("listbox repaint 60 rows", "a repaint drew fewer than the rows shown");
    }

    LONG found = 0;
    double search = panthel_bench::MedianSeconds(20, [&] {
        if (static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(list, LM_SEARCHSTRING, MPFROM2SHORT(LSS_PREFIX, 0),
                                                       MPFROMP("NOSUCH")))) != LIT_NONE)
            ++found;
    });
    if (found == 0)
        panthel_bench::ReportMs("listbox prefix search of 65536 rows without a match", search);
    else
        panthel_bench::NotMeasured("listbox prefix search of 65536 rows without a match", "a row matched");

    // Every third row of the first 65,520 is marked: 21,840 rows.
    LONG miscounts = 0;
    double walk = panthel_bench::MedianSeconds(5, [&] {
        USHORT i = static_cast<USHORT>(LIT_FIRST);
        LONG n = 0;
        while ((i = SHORT1FROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(i), MPVOID))) !=
               static_cast<USHORT>(LIT_NONE))
            ++n;
        if (n != 21840) ++miscounts;
    });
    if (miscounts == 0)
        panthel_bench::ReportMs("listbox walk of the selection chain", walk);
    else
        panthel_bench::NotMeasured("listbox walk of the selection chain",
                                   "the chain does not hold the 21840 marked rows");

    WinDestroyWindow(frame);
    return 0;
}
