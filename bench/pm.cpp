// Painting a full 1920 x 1080 window of 60 text rows, the way a file list
// repaints: a background, then per row a highlight or not, a picture
// through its mask, two columns of text and a separator line. Median of 50 frames, each painted through
// WM_PAINT into the backing image and put on the (offscreen) screen.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_util.h"
#include "pm/pm.h"
#include "pm/resource.h"

namespace {

constexpr LONG kWidth = 1920, kHeight = 1080, kRows = 60;
std::string g_rows[kRows];
ULONG g_maskPixels[12 * 10];
ULONG g_imagePixels[12 * 10];
BITMAPRES g_mask{12, 10, g_maskPixels};
BITMAPRES g_image{12, 10, g_imagePixels};
RESOURCEENTRY g_bitmaps[] = {{RT_BITMAP, 1, &g_mask}, {RT_BITMAP, 2, &g_image}};
HBITMAP g_hMask = 0, g_hImage = 0;
LONG g_paints = 0;  // WM_PAINTs that drew every row

MRESULT EXPENTRY RowsProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg != WM_PAINT) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    RECTL all;
    HPS hps = WinBeginPaint(hwnd, 0, &all);
    WinQueryWindowRect(hwnd, &all);
    WinFillRect(hps, &all, SYSCLR_ENTRYFIELD);
    const LONG h = all.yTop / kRows;
    for (LONG i = 0; i < kRows; ++i) {
        RECTL row{0, all.yTop - (i + 1) * h, all.xRight, all.yTop - i * h};
        const bool marked = i % 7 == 3;
        if (marked) WinFillRect(hps, &row, SYSCLR_HILITEBACKGROUND);
        const LONG fore = marked ? SYSCLR_HILITEFOREGROUND : SYSCLR_WINDOWTEXT;
        // The row's picture through its mask.
        if (!g_hMask) {
            g_hMask = GpiLoadBitmap(hps, 0, 1, 0, 0);
            g_hImage = GpiLoadBitmap(hps, 0, 2, 0, 0);
        }
        POINTL pic[4] = {{4, row.yBottom + 2}, {15, row.yBottom + 11}, {0, 0}, {12, 10}};
        GpiWCBitBlt(hps, g_hMask, 4, pic, ROP_SRCAND, BBO_IGNORE);
        GpiWCBitBlt(hps, g_hImage, 4, pic, ROP_SRCINVERT, BBO_IGNORE);
        RECTL name = row;
        name.xLeft += 20;
        name.xRight = 1200;
        WinDrawText(hps, -1, g_rows[i].c_str(), &name, fore, 0, DT_LEFT | DT_VCENTER);
        RECTL size = row;
        size.xLeft = 1200;
        size.xRight = 1900;
        WinDrawText(hps, -1, "1,234,567  12/21/26  18:02  ---a", &size, fore, 0, DT_RIGHT | DT_VCENTER);
        POINTL a{0, row.yBottom}, b{all.xRight - 1, row.yBottom};
        GpiSetColor(hps, SYSCLR_SHADOW);
        GpiMove(hps, &a);
        GpiLine(hps, &b);
    }
    WinEndPaint(hps);
    ++g_paints;
    return nullptr;
}

}  // namespace

int main() {
    HAB hab = WinInitialize(0);
    WinCreateMsgQueue(hab, 0);
    WinRegisterClass(hab, "BenchRows", RowsProc, CS_SIZEREDRAW, 0);
    for (int i = 0; i < 12 * 10; ++i) {
        const bool inside = (i % 12) > 1 && (i % 12) < 10;
        g_maskPixels[i] = inside ? 0xFF000000 : 0xFFFFFFFF;
        g_imagePixels[i] = inside ? 0xFFE0C040 : 0xFF000000;
    }
    PlatformRegisterResources(g_bitmaps, 2);
    for (LONG i = 0; i < kRows; ++i) {
        g_rows[i] = "FILE" + std::to_string(i) + ".TXT  a longer name of a document with words " +
                    std::string(static_cast<size_t>(20 + i % 30), static_cast<char>('a' + i % 26)) +
                    " \xb3 end";
    }
    ULONG fcf = FCF_TITLEBAR | FCF_SIZEBORDER;
    HWND client = 0;
    HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, "BenchRows", "Bench", 0, 0, 1, &client);
    WinSetPresParam(client, PP_FONTNAMESIZE, 7, const_cast<char*>("10.Helv"));
    WinSetWindowPos(frame, HWND_TOP, 0, 0, kWidth, kHeight, SWP_SIZE | SWP_MOVE | SWP_SHOW);
    QMSG q;
    while (WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE)) WinDispatchMsg(hab, &q);
    // Each frame must be painted once, every row of it (checked after the
    // timing).
    LONG unpainted = 0;
    double t = panthel_bench::MedianSeconds(50, [&] {
        const LONG before = g_paints;
        WinInvalidateRect(client, nullptr, FALSE);
        WinUpdateWindow(client);
        if (g_paints != before + 1) ++unpainted;
    });
    if (unpainted == 0 && g_hMask != 0)
        panthel_bench::ReportMs("pm_paint_60_rows", t);
    else
        panthel_bench::NotMeasured("pm_paint_60_rows",
                                   std::to_string(unpainted) + " frames were not painted");
    WinDestroyWindow(frame);
    return 0;
}
