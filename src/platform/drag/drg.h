#pragma once
// Direct manipulation: dragging objects between windows with the drag
// button, as PM's drag services do. The source fills a DRAGINFO with one
// DRAGITEM per object (names as string handles) and runs DrgDrag, which
// tracks the pointer itself until the drag button is released or Esc is
// pressed; the window under the pointer hears DM_DRAGOVER (and answers
// whether a drop is welcome), DM_DRAGLEAVE when the pointer leaves it and
// DM_DROP when the objects are dropped on it.
//
// Other applications take part through the host's drag and drop: files
// dragged in from the desktop arrive as a DRAGINFO of DRM_OS2FILE items
// (container: the DOS path of their directory), and a drag that leaves the
// program's windows hands the host paths of its files to the host.
#include "os2def.h"

// ---------------------------------------------------------------------------
// Messages (mp1 PDRAGINFO; DM_DRAGOVER and DM_DROP: mp2 the pointer in
// desktop coordinates, as x and y shorts)
// ---------------------------------------------------------------------------
constexpr ULONG DM_DROP = 0x032F;
constexpr ULONG DM_DRAGOVER = 0x032E;  // answers MRFROM2SHORT(DOR_*, DO_*)
constexpr ULONG DM_DRAGLEAVE = 0x032D;
constexpr ULONG DM_DROPHELP = 0x032C;

// Drop indicators of the answer to DM_DRAGOVER.
constexpr USHORT DOR_NODROP = 0x0000;     // not here, maybe elsewhere in the window
constexpr USHORT DOR_DROP = 0x0001;       // welcome, with the default operation given
constexpr USHORT DOR_NODROPOP = 0x0002;   // not with this operation
constexpr USHORT DOR_NEVERDROP = 0x0003;  // never: no more DM_DRAGOVER until the pointer leaves

// Operations: DRAGINFO.usOperation (by the modifier keys) and the default
// operation of an answer.
constexpr USHORT DO_DEFAULT = 0xBFFE;  // no modifier key held
constexpr USHORT DO_UNKNOWN = 0xBFFF;
constexpr USHORT DO_COPY = 0x0010;  // Ctrl
constexpr USHORT DO_MOVE = 0x0020;  // Shift
constexpr USHORT DO_LINK = 0x0018;  // Ctrl and Shift
constexpr USHORT DO_CREATE = 0x0040;

// DRAGITEM.fsSupportedOps.
constexpr USHORT DO_COPYABLE = 0x0001;
constexpr USHORT DO_MOVEABLE = 0x0002;
constexpr USHORT DO_LINKABLE = 0x0004;

// DRAGITEM.fsControl.
constexpr USHORT DC_OPEN = 0x0001;
constexpr USHORT DC_REF = 0x0002;
constexpr USHORT DC_GROUP = 0x0004;
constexpr USHORT DC_CONTAINER = 0x0008;
constexpr USHORT DC_PREPARE = 0x0010;
constexpr USHORT DC_REMOVEABLEMEDIA = 0x0020;

// DRAGIMAGE.fl.
constexpr ULONG DRG_ICON = 0x0001;  // hImage is a pointer
constexpr ULONG DRG_BITMAP = 0x0002;
constexpr ULONG DRG_POLYGON = 0x0004;
constexpr ULONG DRG_STRETCH = 0x0008;
constexpr ULONG DRG_TRANSPARENT = 0x0010;
constexpr ULONG DRG_CLOSED = 0x0020;

// ---------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------
struct DRAGITEM {
    HWND hwndItem;           // the window that stands for the object
    ULONG ulItemID;          // the source's own number of the object
    HSTR hstrType;           // its type ("Unknown", "Plain Text" ...)
    HSTR hstrRMF;            // rendering mechanisms and formats: "<DRM_OS2FILE,DRF_UNKNOWN>"
    HSTR hstrContainerName;  // for files: the directory that holds it
    HSTR hstrSourceName;     // for files: its name
    HSTR hstrTargetName;     // the name it should have at the target
    SHORT cxOffset;          // of its image from the pointer
    SHORT cyOffset;
    USHORT fsControl;       // DC_*
    USHORT fsSupportedOps;  // DO_COPYABLE | DO_MOVEABLE | DO_LINKABLE
};
using PDRAGITEM = DRAGITEM*;

// The drag items follow the DRAGINFO in the same block.
struct DRAGINFO {
    ULONG cbDraginfo;    // the whole block: this record and its items
    USHORT cbDragitem;   // sizeof(DRAGITEM)
    USHORT usOperation;  // DO_DEFAULT, DO_COPY, DO_MOVE, DO_LINK, by the keys held
    HWND hwndSource;     // the window the drag started in
    SHORT xDrop;         // the pointer, desktop coordinates (DM_DRAGOVER, DM_DROP)
    SHORT yDrop;
    USHORT cditem;  // number of drag items
    USHORT usReserved;
};
using PDRAGINFO = DRAGINFO*;

struct DRAGIMAGE {
    USHORT cb;       // sizeof(DRAGIMAGE)
    USHORT cptl;     // points of a polygon image
    LHANDLE hImage;  // a pointer (DRG_ICON) or bitmap (DRG_BITMAP)
    SIZEL sizlStretch;
    ULONG fl;  // DRG_*
    SHORT cxOffset;
    SHORT cyOffset;
};
using PDRAGIMAGE = DRAGIMAGE*;

// ---------------------------------------------------------------------------
// String handles: a text kept by the drag service, shared by its handle
// ---------------------------------------------------------------------------
// A new handle for the text (never 0 for a text; 0 for a null pointer).
HSTR DrgAddStrHandle(PCSZ psz);
BOOL DrgDeleteStrHandle(HSTR hstr);
// Copies the text (cut to cbBuffer - 1 bytes, NUL ended) and answers the
// bytes copied without the NUL; 0 for an unknown handle (buffer "").
ULONG DrgQueryStrName(HSTR hstr, ULONG cbBuffer, PSZ pBuffer);
// The length of the text, 0 for an unknown handle.
ULONG DrgQueryStrNameLen(HSTR hstr);
// Deletes every string handle of every item (a handle used twice, as the
// same source and target name, once).
BOOL DrgDeleteDraginfoStrHandles(PDRAGINFO pdinfo);

// ---------------------------------------------------------------------------
// DRAGINFO
// ---------------------------------------------------------------------------
// A zeroed DRAGINFO with room for cditem items; usOperation DO_DEFAULT,
// cbDragitem sizeof(DRAGITEM). Null for 0 items.
PDRAGINFO DrgAllocDraginfo(ULONG cditem);
// True for a DRAGINFO the service holds (the target's access).
BOOL DrgAccessDraginfo(PDRAGINFO pdinfo);
// Frees the DRAGINFO; while DrgDrag runs for it the call answers FALSE and
// the record is kept for the drag (the target's free in the same process).
BOOL DrgFreeDraginfo(PDRAGINFO pdinfo);
ULONG DrgQueryDragitemCount(PDRAGINFO pdinfo);
// The address of item i, null when i is out of range.
PDRAGITEM DrgQueryDragitemPtr(PDRAGINFO pdinfo, ULONG i);
// Copies item i into the buffer (cbBuffer bytes at most). FALSE for a bad index.
BOOL DrgQueryDragitem(PDRAGINFO pdinfo, ULONG cbBuffer, PDRAGITEM pditem, ULONG iItem);
BOOL DrgSetDragitem(PDRAGINFO pdinfo, PDRAGITEM pditem, ULONG cbBuffer, ULONG iItem);

// ---------------------------------------------------------------------------
// Rendering mechanisms and formats
// ---------------------------------------------------------------------------
// True when the item's RMF string offers the mechanism and the format (a
// null mechanism or format matches any). The string lists pairs
// "<mech,fmt>" and cross products "(m1,m2)x(f1,f2)", separated by commas.
BOOL DrgVerifyRMF(PDRAGITEM pditem, PCSZ pszMech, PCSZ pszFmt);
// True when the item's type list holds the type.
BOOL DrgVerifyType(PDRAGITEM pditem, PCSZ pszType);

// ---------------------------------------------------------------------------
// The drag
// ---------------------------------------------------------------------------
// Tracks the pointer with it captured until vkTerminate (VK_BUTTON2, or
// VK_ENDDRAG: the system's drag button) goes up or Esc is pressed.
// DRAGINFO.usOperation follows the modifier keys; DM_DRAGOVER is sent to
// the window under the pointer whenever it moves or a modifier key
// changes, DM_DRAGLEAVE when the pointer leaves that window (or the drag
// is cancelled), DM_DROP (sent, so the drop is done when DrgDrag returns)
// when the button goes up over a window that answered DOR_DROP. Answers the
// window dropped on, HWND_DESKTOP when the files were dropped in another
// application, or 0 when nothing was dropped.
HWND DrgDrag(HWND hwndSource, PDRAGINFO pdinfo, PDRAGIMAGE pdimg, ULONG cdimg, LONG vkTerminate, PVOID pRsvd);

// A presentation space for drawing target emphasis during a drag.
HPS DrgGetPS(HWND hwnd);
BOOL DrgReleasePS(HPS hps);
