// DrgDrag: the drag's own tracking loop, with the pointer captured, and the
// bridge to the host's drag and drop for other applications.
#include <string>
#include <vector>

#include "backend/backend.h"
#include "dos/dos_host.h"
#include "drag/drag_internal.h"
#include "pm/pm.h"
#include "pm/pm_internal.h"

namespace {

constexpr char TRACK_CLASS[] = "#DragTrack";
constexpr ULONG MSG_DEFERRED_DROP = WM_USER + 0x7D01;  // mp1 PDRAGINFO, mp2 the target

// Where one drag stands: the window under the pointer and its last answer.
struct TRACK {
    PDRAGINFO info = nullptr;
    HWND target = 0;  // the window that heard DM_DRAGOVER last
    USHORT answer = DOR_NEVERDROP;
    USHORT defaultOp = DO_COPY;
    bool neverDrop = false;  // the target answered DOR_NEVERDROP: quiet until the pointer leaves it
    POINTL last{-1, -1};
    USHORT lastOp = 0;
};

struct RUN {
    TRACK t;
    HWND source = 0;
    HWND track = 0;
    HPOINTER image = 0;
    HWND droppedOn = 0;  // a drop on our own window while the host tracked our drag
};
RUN* g_run = nullptr;   // the drag DrgDrag runs
TRACK g_ext;            // a drag from another application over our windows
HWND g_dropWindow = 0;  // carries drops from other applications out of the host's event

USHORT KeysHeld() {
    USHORT kbd = 0;
    if (WinGetKeyState(HWND_DESKTOP, VK_SHIFT) & 0x8000) kbd |= KC_SHIFT;
    if (WinGetKeyState(HWND_DESKTOP, VK_CTRL) & 0x8000) kbd |= KC_CTRL;
    if (WinGetKeyState(HWND_DESKTOP, VK_ALT) & 0x8000) kbd |= KC_ALT;
    return kbd;
}

void Leave(TRACK& t) {
    if (t.target && WinIsWindow(0, t.target)) WinSendMsg(t.target, DM_DRAGLEAVE, MPFROMP(t.info), nullptr);
    t.target = 0;
    t.answer = DOR_NEVERDROP;
    t.neverDrop = false;
}

// The pointer is at pt (desktop) over window `over` (0: none of ours).
void Over(TRACK& t, HWND over, POINTL pt, USHORT kbd) {
    const bool entered = over != t.target;
    if (entered) {
        Leave(t);
        t.target = over;
    }
    const USHORT op = DragOperationForKeys(kbd);
    const bool moved = entered || pt.x != t.last.x || pt.y != t.last.y || op != t.lastOp;
    t.last = pt;
    t.lastOp = op;
    if (!over) {
        t.answer = DOR_NODROP;
        return;
    }
    if (t.neverDrop || !moved) return;
    t.info->usOperation = op;
    t.info->xDrop = static_cast<SHORT>(pt.x);
    t.info->yDrop = static_cast<SHORT>(pt.y);
    MRESULT r = WinSendMsg(over, DM_DRAGOVER, MPFROMP(t.info),
                           MPFROM2SHORT(static_cast<USHORT>(pt.x), static_cast<USHORT>(pt.y)));
    t.answer = SHORT1FROMMR(r);
    t.defaultOp = SHORT2FROMMR(r);
    if (t.answer == DOR_NEVERDROP) t.neverDrop = true;
}

// The drop: DM_DROP to a target that answered DOR_DROP, else DM_DRAGLEAVE.
HWND Drop(TRACK& t) {
    if (!t.target || t.answer != DOR_DROP || !WinIsWindow(0, t.target)) {
        Leave(t);
        return 0;
    }
    const HWND target = t.target;
    t.info->xDrop = static_cast<SHORT>(t.last.x);
    t.info->yDrop = static_cast<SHORT>(t.last.y);
    t.target = 0;
    WinSendMsg(target, DM_DROP, MPFROMP(t.info), nullptr);
    return target;
}

// What the host is told the drop will do.
int HostAction(const TRACK& t) {
    if (t.answer != DOR_DROP) return HOSTDROP_NONE;
    const USHORT op = t.info->usOperation == DO_DEFAULT ? t.defaultOp : t.info->usOperation;
    return op == DO_MOVE ? HOSTDROP_MOVE : HOSTDROP_COPY;
}

HWND WindowAt(POINTL desktop) {
    POINTL p = desktop;
    HWND over = WinWindowFromPoint(HWND_DESKTOP, &p, TRUE);
    return over == HWND_DESKTOP ? 0 : over;
}

// The host paths of the dragged files, for a drag that leaves the program.
std::vector<std::string> HostPathsOf(PDRAGINFO info, bool* allMoveable) {
    std::vector<std::string> paths;
    *allMoveable = true;
    for (ULONG i = 0; i < DrgQueryDragitemCount(info); ++i) {
        PDRAGITEM item = DrgQueryDragitemPtr(info, i);
        std::string dos, host;
        if (!DrgVerifyRMF(item, "DRM_OS2FILE", nullptr) || !DragItemDosPath(item, dos)) continue;
        if (!DosHostToHostPath(dos.c_str(), host)) continue;
        paths.push_back(host);
        if (!(item->fsSupportedOps & DO_MOVEABLE)) *allMoveable = false;
    }
    return paths;
}

void ShowPointer(const RUN& run) {
    HPOINTER p = run.t.answer == DOR_DROP ? run.image : WinQuerySysPointer(HWND_DESKTOP, SPTR_ILLEGAL, FALSE);
    WinSetPointer(HWND_DESKTOP, p);
}

MRESULT EXPENTRY TrackProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == MSG_DEFERRED_DROP) {
        auto* info = static_cast<PDRAGINFO>(PVOIDFROMMP(mp1));
        const HWND target = reinterpret_cast<HWND>(mp2);
        if (DragInfoKnown(info)) {
            if (WinIsWindow(0, target)) WinSendMsg(target, DM_DROP, MPFROMP(info), nullptr);
            DragInfoSetInDrag(info, false);
            DrgDeleteDraginfoStrHandles(info);
            DrgFreeDraginfo(info);
        }
        return nullptr;
    }
    if (msg == WM_MOUSEMOVE) return MRFROMLONG(TRUE);  // the loop shows the drag's pointer
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

bool RegisterTrackClass() {
    static bool done = false;
    if (!done) done = WinRegisterClass(0, TRACK_CLASS, TrackProc, 0, 0) != 0;
    return done;
}

void FreeExternal() {
    if (!g_ext.info) return;
    DragInfoSetInDrag(g_ext.info, false);
    DrgDeleteDraginfoStrHandles(g_ext.info);
    DrgFreeDraginfo(g_ext.info);
    g_ext = TRACK{};
}

// The host's drag events over one of our windows.
int OnHostDrag(const HOSTDRAG& d) {
    const HWND top = reinterpret_cast<HWND>(d.owner);
    const bool self = d.fromSelf && g_run;
    TRACK& t = self ? g_run->t : g_ext;
    if (d.phase == HostDragPhase::Leave) {
        Leave(t);
        if (!self) FreeExternal();
        return HOSTDROP_NONE;
    }
    if (!WinIsWindow(0, top)) return HOSTDROP_NONE;
    // A window disabled by a modal dialog takes no mouse input, and no drop
    // from another application either: its copies would run inside the
    // operation that the dialog belongs to.
    if (!self && !WinIsWindowEnabled(top)) {
        Leave(t);
        FreeExternal();
        return HOSTDROP_NONE;
    }
    if (!self && !g_ext.info) {
        g_ext.info = d.paths ? DragInfoFromHostPaths(*d.paths, d.moveOffered) : nullptr;
        if (!g_ext.info) return HOSTDROP_NONE;  // no file on any drive
        DragInfoSetInDrag(g_ext.info, true);
    }
    POINTL p{d.x, d.y};
    HWND over = WinWindowFromPoint(top, &p, TRUE);
    POINTL desk{d.x, d.y};
    WinMapWindowPoints(top, HWND_DESKTOP, &desk, 1);
    Over(t, over, desk, d.kbd);
    const int action = HostAction(t);
    if (d.phase == HostDragPhase::Over) return action;
    // The drop.
    if (action == HOSTDROP_NONE) {
        Leave(t);
        if (!self) FreeExternal();
        return HOSTDROP_NONE;
    }
    if (self) {
        g_run->droppedOn = Drop(t);
        return action;
    }
    // The copies run after the host's event is answered, as a posted message.
    // The window ends with the message queue it was made on; a program
    // started again in the same process makes a new one.
    if (!WinIsWindow(0, g_dropWindow) && RegisterTrackClass()) {
        g_dropWindow =
            WinCreateWindow(HWND_OBJECT, TRACK_CLASS, "", 0, 0, 0, 0, 0, 0, HWND_TOP, 0, nullptr, nullptr);
    }
    if (!WinIsWindow(0, g_dropWindow)) {
        Leave(t);
        FreeExternal();
        return HOSTDROP_NONE;
    }
    t.info->xDrop = static_cast<SHORT>(t.last.x);
    t.info->yDrop = static_cast<SHORT>(t.last.y);
    WinPostMsg(g_dropWindow, MSG_DEFERRED_DROP, MPFROMP(t.info), reinterpret_cast<MPARAM>(t.target));
    g_ext = TRACK{};
    return action;
}

const bool g_handlerSet = (BackendSetDragHandler(OnHostDrag), true);

}  // namespace

HWND DrgDrag(HWND hwndSource, PDRAGINFO pdinfo, PDRAGIMAGE pdimg, ULONG cdimg, LONG vkTerminate, PVOID) {
    (void)g_handlerSet;
    if (g_run || !DragInfoKnown(pdinfo) || !WinIsWindow(0, hwndSource) || !RegisterTrackClass()) return 0;
    RUN run;
    run.source = hwndSource;
    run.t.info = pdinfo;
    pdinfo->hwndSource = hwndSource;
    run.image = cdimg && pdimg && (pdimg->fl & DRG_ICON) && pdimg->hImage
                    ? static_cast<HPOINTER>(pdimg->hImage)
                    : WinQuerySysPointer(HWND_DESKTOP, SPTR_FILE, FALSE);
    run.track =
        WinCreateWindow(HWND_OBJECT, TRACK_CLASS, "", 0, 0, 0, 0, 0, 0, HWND_TOP, 0, nullptr, nullptr);
    if (!run.track) return 0;
    const ULONG upMsg = vkTerminate == VK_BUTTON1   ? WM_BUTTON1UP
                        : vkTerminate == VK_BUTTON3 ? WM_BUTTON3UP
                                                    : WM_BUTTON2UP;
    g_run = &run;
    DragInfoSetInDrag(pdinfo, true);
    PmSuspendAccelerators(true);
    WinSetCapture(HWND_DESKTOP, run.track);

    HWND result = 0;
    auto track = [&run] {
        POINTL pt;
        WinQueryPointerPos(HWND_DESKTOP, &pt);
        Over(run.t, WindowAt(pt), pt, KeysHeld());
        ShowPointer(run);
        return pt;
    };
    // The tracking ends before the drop is delivered: the target may ask a
    // question or show progress, and the user must reach those windows.
    bool tracking = true;
    auto endTracking = [&tracking] {
        if (!tracking) return;
        tracking = false;
        WinSetCapture(HWND_DESKTOP, 0);
        PmSuspendAccelerators(false);
        WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE));
    };
    track();
    bool done = false;
    QMSG q;
    while (!done) {
        if (!WinGetMsg(0, &q, 0, 0, 0)) {
            // The program is asked to end: the drag is cancelled and the
            // request stays for the program's own loop.
            Leave(run.t);
            WinPostMsg(hwndSource, WM_QUIT, nullptr, nullptr);
            break;
        }
        if (q.hwnd == run.track && q.msg == WM_MOUSEMOVE) {
            const POINTL pt = track();
            if (WindowAt(pt) != 0) continue;
            // The pointer left the program's windows: the host carries the
            // files on to other applications (and back, should the user
            // return to one of ours).
            bool allMoveable = false;
            std::vector<std::string> paths = HostPathsOf(pdinfo, &allMoveable);
            if (paths.empty()) continue;
            Leave(run.t);
            endTracking();
            // Move is offered only when the user asks for one (Shift): a plain drag
            // out of the program copies, as the program's own default does.
            const int took = BackendHostDrag(paths, allMoveable && pdinfo->usOperation == DO_MOVE);
            result = run.droppedOn ? run.droppedOn : took != HOSTDROP_NONE ? HWND_DESKTOP : 0;
            done = true;
            continue;
        }
        if (q.hwnd == run.track && q.msg == upMsg) {
            track();
            endTracking();
            result = Drop(run.t);
            done = true;
            continue;
        }
        if (q.msg == WM_CHAR) {
            const USHORT fs = SHORT1FROMMP(q.mp1);
            const USHORT vk = SHORT2FROMMP(q.mp2);
            if ((fs & KC_VIRTUALKEY) && !(fs & KC_KEYUP) && vk == VK_ESC) {
                Leave(run.t);
                done = true;
            } else if ((fs & KC_VIRTUALKEY) && (vk == VK_SHIFT || vk == VK_CTRL || vk == VK_ALT)) {
                track();
            }
            continue;  // other keys wait until the drag is over
        }
        // Button presses and the like belong to the drag; everything else
        // (painting, timers, sent messages) goes on.
        if (q.hwnd == run.track) continue;
        WinDispatchMsg(0, &q);
    }

    endTracking();
    DragInfoSetInDrag(pdinfo, false);
    WinDestroyWindow(run.track);
    g_run = nullptr;
    return result;
}

HPS DrgGetPS(HWND hwnd) {
    return WinGetPS(hwnd);
}

BOOL DrgReleasePS(HPS hps) {
    return WinReleasePS(hps);
}
