// Dragging the marked entries of a file list and accepting drops of files
// on the panes.
#include <cstring>

#include "dirlist/reader.h"
#include "records/records.h"
#include "dragdrop/dragdrop.h"
#include "fileops/fileops.h"
#include "fscalls/fs_layer.h"
#include "fileops/progress.h"
#include "pathutil/pathutil.h"
#include "pm/pm.h"
#include "pm/pm_controls.h"
#include "settings/config.h"
#include "tree/tree.h"

namespace {

constexpr char DRAG_TYPE[] = "Unknown";
constexpr char DRAG_RMF[] = "<DRM_OS2FILE,DRF_UNKNOWN>";
constexpr char DRAG_MECHANISM[] = "DRM_OS2FILE";
constexpr LONG OUTLINE_COLOUR = -47;
constexpr ULONG STRING_NAME_BYTES = 261;

PANE* PaneOfList(HWND hwndList) {
    if (hwndList && leftPane.list == hwndList) return &leftPane;
    if (hwndList && rightPane.list == hwndList) return &rightPane;
    return nullptr;
}

bool KeyDown(LONG vk) {
    return (WinGetKeyState(HWND_DESKTOP, vk) & 0x8000) != 0;
}

bool FromPaneList(PDRAGINFO pdinfo) {
    return pdinfo->hwndSource &&
           (pdinfo->hwndSource == leftPane.list || pdinfo->hwndSource == rightPane.list);
}

// The drop point in the list window's coordinates.
POINTL DropPoint(HWND hwndList, PDRAGINFO pdinfo) {
    POINTL p{pdinfo->xDrop, pdinfo->yDrop};
    WinMapWindowPoints(HWND_DESKTOP, hwndList, &p, 1);
    return p;
}

// The row under a point, counted from the bottom of the list window.
LONG RowAt(const PANE* pane, POINTL p) {
    const LONG height = pane->rowHeight > 0 ? pane->rowHeight : 1;
    return (p.y - pane->rowRemainder) / height;
}

LONG IndexOfRow(HWND hwndList, const PANE* pane, LONG row) {
    const LONG top =
        static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(hwndList, LM_QUERYTOPINDEX, nullptr, nullptr)));
    return pane->visibleRows + top - row - 1;
}

// The inverting outline of a row: drawing it twice erases it.
void DrawOutline(HWND hwndList, const PANE* pane, LONG row) {
    RECTL window;
    WinQueryWindowRect(hwndList, &window);
    RECTL r;
    r.xLeft = 2;
    r.xRight = window.xRight - WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL) - 1;
    r.yBottom = row * pane->rowHeight - 1 + pane->rowRemainder;
    r.yTop = r.yBottom + pane->rowHeight + 1;
    HPS hps = DrgGetPS(hwndList);
    WinDrawBorder(hps, &r, 1, 1, OUTLINE_COLOUR, 0, DB_PATINVERT);
    DrgReleasePS(hps);
}

// Whether the entry at the index is a directory that takes a drop.
bool IndexIsDropDirectory(const DIRVIEW* view, LONG index) {
    if (index < 0) return false;
    if (view->mode == VIEW_TREE) return index < tree.count;
    return index < view->count && EntryIsDirectory(view->indexArray[index]);
}

// Items a drop may move: those whose source offers moving. Another
// application that offers only copying keeps its files.
bool ItemMoveable(PDRAGINFO pdinfo, ULONG i) {
    const PDRAGITEM item = DrgQueryDragitemPtr(pdinfo, i);
    return item && (item->fsSupportedOps & DO_MOVEABLE);
}

bool AnyItemMoveable(PDRAGINFO pdinfo) {
    const ULONG items = DrgQueryDragitemCount(pdinfo);
    for (ULONG i = 0; i < items; ++i)
        if (ItemMoveable(pdinfo, i)) return true;
    return false;
}

}  // namespace

LONG DragStart(HWND hwndList) {
    PANE* pane = PaneOfList(hwndList);
    if (!pane || !pane->dirview) return 0;
    DIRVIEW* view = pane->dirview;
    if (view->mode == VIEW_TREE) return 0;
    const LONG count = view->markedFiles + view->markedDirs;
    if (count <= 0) return 0;
    PDRAGINFO info = DrgAllocDraginfo(static_cast<ULONG>(count));
    if (!info) return 0;
    ULONG n = 0;
    for (LONG i = 0; i < view->count && n < static_cast<ULONG>(count); ++i) {
        const FILEENTRY* entry = view->indexArray[i];
        if (!entry || !entry->marked) continue;
        // "." and ".." stand for places, not for entries of their own.
        if (std::strcmp(entry->name, ".") == 0 || std::strcmp(entry->name, "..") == 0) continue;
        DRAGITEM item{};
        item.hwndItem = hwndList;
        item.ulItemID = static_cast<ULONG>(i);
        item.hstrType = DrgAddStrHandle(DRAG_TYPE);
        item.hstrRMF = DrgAddStrHandle(DRAG_RMF);
        item.hstrContainerName = DrgAddStrHandle(view->path);
        item.hstrSourceName = DrgAddStrHandle(entry->name);
        item.hstrTargetName = item.hstrSourceName;
        item.fsControl = EntryIsDirectory(entry) ? DC_CONTAINER : 0;
        item.fsSupportedOps = DO_COPYABLE | DO_MOVEABLE;
        DrgSetDragitem(info, &item, sizeof item, n++);
    }
    info->hwndSource = hwndList;
    DRAGIMAGE image{};
    image.cb = sizeof image;
    image.hImage = WinQuerySysPointer(HWND_DESKTOP, count == 1 ? SPTR_FILE : SPTR_MULTFILE, FALSE);
    image.fl = DRG_ICON | DRG_TRANSPARENT;
    const HWND target = DrgDrag(hwndList, info, &image, 1, VK_BUTTON2, nullptr);
    if (target && target != hwndList) {
        ReadDirView(view);
        RedisplayView(view);
    }
    // A drop deleted the handles already; a drag that ended nowhere did not.
    DrgDeleteDraginfoStrHandles(info);
    DrgFreeDraginfo(info);
    return 1;
}

MRESULT DragOver(HWND hwndList, PDRAGINFO pdinfo) {
    PANE* pane = PaneOfList(hwndList);
    if (!pane || !pane->dirview || !DrgAccessDraginfo(pdinfo)) return MRFROM2SHORT(DOR_NEVERDROP, DO_COPY);
    if (pdinfo->hwndSource == hwndList ||
        !DrgVerifyRMF(DrgQueryDragitemPtr(pdinfo, 0), DRAG_MECHANISM, nullptr)) {
        DrgFreeDraginfo(pdinfo);
        return MRFROM2SHORT(DOR_NEVERDROP, DO_COPY);
    }
    const DIRVIEW* view = pane->dirview;
    const LONG row = RowAt(pane, DropPoint(hwndList, pdinfo));
    if (!pane->dropEmphasis || pane->dropTargetRow != row) {
        RemoveDropEmphasis(hwndList, pane, pdinfo);
        const LONG index = IndexOfRow(hwndList, pane, row);
        const LONG items = LONGFROMMR(WinSendMsg(hwndList, LM_QUERYITEMCOUNT, nullptr, nullptr));
        if (index < 0 || (view->mode == VIEW_TREE && index >= items)) {
            DrgFreeDraginfo(pdinfo);
            return MRFROM2SHORT(DOR_NODROP, DO_COPY);
        }
        if (IndexIsDropDirectory(view, index)) {
            if (FromPaneList(pdinfo)) DrawOutline(hwndList, pane, row);
            pane->dropTargetRow = row;
            pane->dropEmphasis = 1;
        }
    }
    USHORT op;
    if (configRecord.dragMoves)
        op = KeyDown(VK_CTRL) ? DO_COPY : DO_MOVE;
    else
        op = KeyDown(VK_SHIFT) ? DO_MOVE : DO_COPY;
    if (op == DO_MOVE && !AnyItemMoveable(pdinfo)) op = DO_COPY;
    DrgFreeDraginfo(pdinfo);
    return MRFROM2SHORT(DOR_DROP, op);
}

void DragLeave(HWND hwndList, PDRAGINFO pdinfo) {
    PANE* pane = PaneOfList(hwndList);
    if (!pane || !DrgAccessDraginfo(pdinfo)) return;
    RemoveDropEmphasis(hwndList, pane, pdinfo);
    DrgFreeDraginfo(pdinfo);
}

void RemoveDropEmphasis(HWND hwndList, PANE* pane, PDRAGINFO pdinfo) {
    if (!pane) return;
    if (pane->dropEmphasis && FromPaneList(pdinfo)) DrawOutline(hwndList, pane, pane->dropTargetRow);
    pane->dropEmphasis = 0;
}

void DropFiles(HWND hwndList, PDRAGINFO pdinfo) {
    PANE* pane = PaneOfList(hwndList);
    if (!pane || !pane->dirview || !DrgAccessDraginfo(pdinfo)) return;
    if (pdinfo->hwndSource == hwndList) {
        DrgFreeDraginfo(pdinfo);
        return;
    }
    RemoveDropEmphasis(hwndList, pane, pdinfo);
    DIRVIEW* view = pane->dirview;

    bool move =
        pdinfo->usOperation == DO_MOVE || (pdinfo->usOperation == DO_DEFAULT && configRecord.dragMoves);
    if (KeyDown(VK_SHIFT) || KeyDown(VK_ALT)) move = true;
    if (!AnyItemMoveable(pdinfo)) move = false;

    char targetDir[PATH_BUFFER_BYTES];
    std::strcpy(targetDir, view->path);
    const LONG index = IndexOfRow(hwndList, pane, RowAt(pane, DropPoint(hwndList, pdinfo)));
    if (IndexIsDropDirectory(view, index)) {
        if (view->mode == VIEW_TREE) {
            TreePathOfEntry(index, targetDir);
        } else if (PathAppend(targetDir, view->indexArray[index]->name)) {
            // The ".." row names the parent: the question shows that place.
            PathNormalise(targetDir);
        } else {
            std::strcpy(targetDir, view->path);
        }
    }

    operationRequest.includeSubdirs = (configRecord.subdirsOnMouse & 0xFFFF) ? 1 : 0;
    if (ConfirmDrop(targetDir, move ? DROP_MOVE : 0) == ANSWER_YES) {
        ProgressOpen(move ? PROGRESS_MOVING : PROGRESS_COPYING);
        const ULONG items = DrgQueryDragitemCount(pdinfo);
        for (ULONG i = 0; i < items; ++i) {
            DRAGITEM item{};
            if (!DrgQueryDragitem(pdinfo, sizeof item, &item, i)) continue;
            if (!item.hstrSourceName || !item.hstrContainerName) continue;
            char source[PATH_BUFFER_BYTES], name[STRING_NAME_BYTES], target[PATH_BUFFER_BYTES];
            DrgQueryStrName(item.hstrContainerName, STRING_NAME_BYTES, source);
            DrgQueryStrName(item.hstrSourceName, sizeof name, name);
            if (!source[0] || !name[0]) continue;
            std::strcpy(target, targetDir);
            // A path that does not fit is refused, never cut to another name.
            if (!PathAppend(source, name)) {
                if (ShowFsError(ERROR_FILENAME_EXCED_RANGE) == ANSWER_CANCEL) break;
                continue;
            }
            DrgQueryStrName(item.hstrTargetName, sizeof name, name);
            if (!name[0] || !PathAppend(target, name)) {
                if (ShowFsError(ERROR_FILENAME_EXCED_RANGE) == ANSWER_CANCEL) break;
                continue;
            }
            const ULONG result = move && ItemMoveable(pdinfo, i) ? MoveDroppedItem(source, target)
                                                                 : CopyDroppedItem(source, target);
            if (result == ITEM_STOP) break;
        }
        ProgressClose();
        ReadDirView(view);
        RedisplayView(view);
    }
    DrgDeleteDraginfoStrHandles(pdinfo);
    DrgFreeDraginfo(pdinfo);
}
