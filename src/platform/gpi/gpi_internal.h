#pragma once
// What the window system needs from the graphics part to make presentation
// spaces over its windows, and the look both share (system colours,
// pointers). No host types here: the window system does not see Qt.
#include <string>
#include <vector>

#include "backend/backend.h"
#include "gpi/gpi.h"

// A presentation space over a window. Every rectangle is in the host's
// coordinates (PM's, from the host's lower left).
struct PSINIT {
    HWND hwnd = 0;
    BackendHost* host = nullptr;  // null: nothing is drawn (metrics still answer)
    LONG ox = 0;                  // the window's lower left in the host
    LONG oy = 0;
    RECTL clip{0, 0, 0, 0};       // what the PS may touch
    std::vector<RECTL> excluded;  // parts covered by children or siblings above
    std::string font;             // "size.Face" (empty: "8.Helv")
    LONG foreground = CLR_DEFAULT;
    LONG background = CLR_DEFAULT;
};
HPS GpiCreateWindowPS(const PSINIT& init);
void GpiDestroyWindowPS(HPS hps);
HWND GpiQueryPSWindow(HPS hps);
// The window-relative bounds of what the PS may touch.
RECTL GpiQueryPSClipBounds(HPS hps);
// Ends drawing into a host's image (before it is shown, resized or destroyed).
void GpiReleaseHost(BackendHost* host);
void GpiFlushAll();
// One pixel of a host's image (host coordinates), 0x00RRGGBB; -1 outside.
LONG GpiHostPixel(BackendHost* host, LONG x, LONG y);
// Moves the pixels of a rectangle of a host's image (host coordinates) by
// dx, dy; what would leave the rectangle is dropped, what the move uncovers
// keeps its old pixels until it is painted.
void GpiScrollHostRect(BackendHost* host, const RECTL& r, LONG dx, LONG dy);

// System colours as 0x00RRGGBB, and the RGB of any colour index.
LONG GpiSysColorRGB(LONG sysclr);
LONG GpiIndexRGB(LONG index, bool background);

// Font metrics of a font text without a window.
void GpiMetricsOfFont(const std::string& fontNameSize, FONTMETRICS* fm);
LONG GpiTextWidth(const std::string& fontNameSize, const char* text, LONG cch);

// Pointers and icons: the system's (drawn by us) and those of resources.
HPOINTER GpiSysPointer(LONG sptr);
HPOINTER GpiPointerFromResource(const BITMAPRES* res);
void GpiDestroyPointer(HPOINTER hptr);
LONG GpiPointerSysId(HPOINTER hptr);  // SPTR_* of a system pointer, else 0
BOOL GpiDrawPointer(HPS hps, LONG x, LONG y, HPOINTER hptr, ULONG fs);
// Shows a pointer or icon as the host window's icon.
void GpiSetHostIcon(BackendHost* host, HPOINTER hptr);

// Drawing calls of the window system, in the PS's window coordinates.
BOOL GpiFillRectRGB(HPS hps, const RECTL* prcl, LONG rgb);
BOOL GpiFillRectIndex(HPS hps, const RECTL* prcl, LONG color);
BOOL GpiInvertRect(HPS hps, const RECTL* prcl, LONG xorRgb);
LONG GpiDrawTextBox(HPS hps, LONG cch, const char* text, RECTL* prcl, LONG fore, LONG back, ULONG fl);
BOOL GpiDrawBitmapAt(HPS hps, HBITMAP hbm, const RECTL* src, const RECTL* dst, ULONG fl);
