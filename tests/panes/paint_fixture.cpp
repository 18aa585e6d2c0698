#include "panes/paint_fixture.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>

#include "panes/pane_paint.h"
#include "platform/testing/driver.h"
#include "resources/resources.h"
#include "settings/config.h"
#include "tree/tree.h"

namespace panetest {
namespace {

constexpr PCSZ kClientClass = "PaneTestClient";
PFNWP staticProc;
std::map<LONG, RECTL> rowRects;  // the rectangle each row was last drawn in

MRESULT EXPENTRY ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_MEASUREITEM: return MRFROMSHORT(kRowHeight);
        case WM_DRAWITEM: {
            auto* item = static_cast<POWNERITEM>(PVOIDFROMMP(mp2));
            rowRects[item->idItem] = item->rclItem;
            return PaintFileRow(item);
        }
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

// The status and summary lines as the panes subclass them.
MRESULT EXPENTRY LineProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_PAINT) {
        HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
        PaintTextLine(hps, hwnd);
        WinEndPaint(hps);
        return MRFROMLONG(0);
    }
    return staticProc(hwnd, msg, mp1, mp2);
}

TREEENTRY treeBlock[64];

}  // namespace

void SetUp() {
    static bool done = [] {
        anchorBlock = WinInitialize(0);
        WinCreateMsgQueue(anchorBlock, 0);
        RegisterProgramResources();
        WinRegisterClass(anchorBlock, kClientClass, ClientProc, CS_SIZEREDRAW, sizeof(void*));
        LoadTextBuffers();
        return true;
    }();
    (void)done;
    std::strcpy(nationalSettings.dateOrder, "0");
    std::strcpy(nationalSettings.dateSeparator, "/");
    std::strcpy(nationalSettings.timeSeparator, ":");
    std::strcpy(nationalSettings.thousandsSeparator, ",");
    configRecord.extendedSelection = 0;
    configRecord.style = STYLE_FIRST;
}

void Run() {
    DriverRunUntilIdle(10000);
}

PaneWindow::PaneWindow(LONG listWidth, LONG rows, PANE* pane) : pane_(pane) {
    ULONG flags = FCF_TITLEBAR;
    frame_ =
        WinCreateStdWindow(HWND_DESKTOP, 0, &flags, kClientClass, "Pane test", 0, NULLHANDLE, 0, &client_);
    const LONG listHeight = rows * kRowHeight + 2;
    SWP client{};
    WinSetWindowPos(frame_, HWND_TOP, 40, 40, listWidth + 40, listHeight + 120,
                    SWP_MOVE | SWP_SIZE | SWP_SHOW);
    list_ =
        WinCreateWindow(client_, WC_LISTBOX, "", WS_VISIBLE | LS_OWNERDRAW | LS_MULTIPLESEL | LS_NOADJUSTPOS,
                        0, 20, listWidth, listHeight, client_, HWND_TOP, LEFT_PANE_ID, nullptr, nullptr);
    pane->list = list_;
    pane->client = client_;
    pane->frame = frame_;
    pane->statusLine =
        WinCreateWindow(client_, WC_STATIC, "", WS_VISIBLE | SS_TEXT | DT_CENTER | DT_VCENTER, 0, 0,
                        listWidth, 18, client_, HWND_TOP, LEFT_PANE_ID + 1, nullptr, nullptr);
    pane->summaryLine = WinCreateWindow(client_, WC_STATIC, "", WS_VISIBLE | SS_TEXT | DT_CENTER | DT_VCENTER,
                                        0, listHeight + 22, listWidth, 18, client_, HWND_TOP,
                                        LEFT_PANE_ID + 2, nullptr, nullptr);
    staticProc = WinSubclassWindow(pane->statusLine, LineProc);
    WinSubclassWindow(pane->summaryLine, LineProc);
    (void)client;
    listTop_ = 20 + listHeight;
    Run();
}

HWND PaneWindow::AddDriveBox(const std::vector<std::string>& items, LONG width) {
    HWND box =
        WinCreateWindow(client_, WC_COMBOBOX, "", WS_VISIBLE | CBS_DROPDOWNLIST, 0, listTop_ + 42 - 100,
                        width, 100, client_, HWND_TOP, LEFT_PANE_ID + 2, nullptr, nullptr);
    for (const std::string& item : items)
        WinSendMsg(box, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP(item.c_str()));
    WinSendMsg(box, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
    pane_->driveBox = box;
    Run();
    return box;
}

PaneWindow::~PaneWindow() {
    pane_->list = pane_->client = pane_->frame = pane_->statusLine = pane_->summaryLine = pane_->driveBox =
        NULLHANDLE;
    WinDestroyWindow(frame_);
    Run();
}

void PaneWindow::Fill(LONG rows) {
    rowRects.clear();
    WinSendMsg(list_, LM_DELETEALL, MPVOID, MPVOID);
    for (LONG i = 0; i < rows; ++i) {
        const DIRVIEW* view = pane_->dirview;
        PCSZ name = view->mode == VIEW_TREE ? TreeEntryName(i) : view->indexArray[i]->name;
        WinSendMsg(list_, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP(name));
        WinSendMsg(list_, LM_SETITEMHANDLE, MPFROMSHORT(static_cast<USHORT>(i)), MPFROMP(pane_));
    }
    WinInvalidateRect(list_, nullptr, TRUE);
    Run();
}

void PaneWindow::Select(LONG row, bool on) {
    WinSendMsg(list_, LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(row)), MPFROMSHORT(on ? TRUE : FALSE));
    Run();
}

RECTL PaneWindow::RowRect(LONG row) const {
    auto it = rowRects.find(row);
    return it == rowRects.end() ? RECTL{} : it->second;
}

LONG PaneWindow::Pixel(LONG x, LONG y) const {
    return DriverPixel(list_, x, y);
}

std::vector<bool> PaneWindow::Ink(LONG row, LONG background) const {
    RECTL r = RowRect(row);
    std::vector<bool> ink(static_cast<size_t>(r.xRight - r.xLeft), false);
    for (LONG x = r.xLeft; x < r.xRight; ++x)
        for (LONG y = r.yBottom; y < r.yTop; ++y)
            if (Pixel(x, y) != background) ink[static_cast<size_t>(x - r.xLeft)] = true;
    return ink;
}

LONG SysRgb(LONG sysColor) {
    return WinQuerySysColor(HWND_DESKTOP, sysColor, 0) & 0xFFFFFF;
}

LONG AveCharWidth(HWND hwnd) {
    HPS hps = WinGetPS(hwnd);
    FONTMETRICS fm{};
    GpiQueryFontMetrics(hps, sizeof fm, &fm);
    WinReleasePS(hps);
    return fm.lAveCharWidth;
}

LONG FontHeight(HWND hwnd) {
    HPS hps = WinGetPS(hwnd);
    FONTMETRICS fm{};
    GpiQueryFontMetrics(hps, sizeof fm, &fm);
    WinReleasePS(hps);
    return fm.lMaxAscender + fm.lMaxDescender;
}

void LoadTree(const std::vector<std::pair<std::string, int>>& entries) {
    std::memset(treeBlock, 0, sizeof treeBlock);
    for (size_t i = 0; i < entries.size() && i < 64; ++i) {
        std::snprintf(treeBlock[i].achName, sizeof treeBlock[i].achName, "%s", entries[i].first.c_str());
        treeBlock[i].depth = static_cast<BYTE>(entries[i].second);
    }
    tree.variant = TREE_VARIANT_FAT;
    tree.fatBlock = treeBlock;
    tree.entrySize = TREE_FAT_ENTRY_SIZE;
    tree.count = static_cast<LONG>(entries.size());
    tree.cursor = 0;
    TreeComputeLinks();
}

std::string ArtefactDir() {
    const char* b = std::getenv("PANTHEL_BUILD_DIR");
    std::string dir = std::string(b ? b : ".") + "/artefacts";
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace panetest
