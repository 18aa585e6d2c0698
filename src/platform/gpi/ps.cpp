#include <cstring>
// Presentation spaces: their state, colours, lines, boxes and clipping,
// over the backing image of a host. One painter per image is kept open
// while drawing goes on and ended before the image is shown.
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "gpi/gpi_qt.h"

namespace {

std::mutex g_psLock;
std::unordered_map<HPS, std::unique_ptr<PSREC>> g_ps;
HPS g_nextPs = 0x5000;

struct PAINTERREC {
    std::unique_ptr<QPainter> painter;
    PSREC* clippedFor = nullptr;
};
std::map<QImage*, PAINTERREC> g_painters;

// The fixed palette of the system colours.
struct SYSCOLOR {
    LONG index;
    LONG rgb;
};
constexpr SYSCOLOR kSysColors[] = {
    {-50, 0x808080},  // SHADOWHILITEBGND
    {-49, 0xFFFFFF},  // SHADOWHILITEFGND
    {-48, 0x808080},  // SHADOWTEXT
    {-47, 0xFFFFFF},  // ENTRYFIELD
    {-46, 0x808080},  // MENUDISABLEDTEXT
    {-45, 0xFFFFFF},  // MENUHILITE
    {-44, 0x808080},  // MENUHILITEBGND
    {-43, 0xFFFFFF},  // PAGEBACKGROUND
    {-42, 0xCCCCCC},  // FIELDBACKGROUND
    {-41, 0xFFFFFF},  // BUTTONLIGHT
    {-40, 0xCCCCCC},  // BUTTONMIDDLE
    {-39, 0x808080},  // BUTTONDARK
    {-38, 0x000000},  // BUTTONDEFAULT
    {-37, 0x808080},  // TITLEBOTTOM
    {-36, 0x808080},  // SHADOW
    {-35, 0xFFFFFF},  // ICONTEXT
    {-34, 0xCCCCCC},  // DIALOGBACKGROUND
    {-33, 0xFFFFFF},  // HILITEFOREGROUND
    {-32, 0x000080},  // HILITEBACKGROUND
    {-31, 0xCCCCCC},  // INACTIVETITLETEXTBGND
    {-30, 0x000080},  // ACTIVETITLETEXTBGND
    {-29, 0x808080},  // INACTIVETITLETEXT
    {-28, 0xFFFFFF},  // ACTIVETITLETEXT
    {-27, 0x000000},  // OUTPUTTEXT
    {-26, 0x000000},  // WINDOWSTATICTEXT
    {-25, 0xEEEEEE},  // SCROLLBAR
    {-24, 0x008080},  // BACKGROUND
    {-23, 0x000080},  // ACTIVETITLE
    {-22, 0xCCCCCC},  // INACTIVETITLE
    {-21, 0xCCCCCC},  // MENU
    {-20, 0xFFFFFF},  // WINDOW
    {-19, 0x000000},  // WINDOWFRAME
    {-18, 0x000000},  // MENUTEXT
    {-17, 0x000000},  // WINDOWTEXT
    {-16, 0xFFFFFF},  // TITLETEXT
    {-15, 0x2060C0},  // ACTIVEBORDER
    {-14, 0xCCCCCC},  // INACTIVEBORDER
    {-13, 0xFFFFE0},  // APPWORKSPACE
    {-12, 0xFFFFFF},  // HELPBACKGROUND
    {-11, 0x000000},  // HELPTEXT
    {-10, 0x000080},  // HELPHILITE
};

constexpr LONG kIndexColors[16] = {
    0xFFFFFF,  // CLR_BACKGROUND
    0x0000FF, 0xFF0000, 0xFF00FF, 0x00FF00, 0x00FFFF, 0xFFFF00,
    0x000000,  // CLR_NEUTRAL
    0x808080, 0x000080, 0x800000, 0x800080, 0x008000, 0x008080, 0x808000,
    0xCCCCCC,  // CLR_PALEGRAY
};

}  // namespace

LONG GpiSysColorRGB(LONG sysclr) {
    for (const SYSCOLOR& c : kSysColors) {
        if (c.index == sysclr) return c.rgb;
    }
    return 0;
}

LONG GpiIndexRGB(LONG index, bool background) {
    if (index <= -10 && index >= -50) return GpiSysColorRGB(index);
    switch (index) {
        case CLR_DEFAULT: return background ? 0xFFFFFF : 0x000000;
        case CLR_WHITE: return 0xFFFFFF;
        case CLR_BLACK: return 0x000000;
        case CLR_TRUE: return 0xFFFFFF;
        case CLR_FALSE: return 0x000000;
        default: break;
    }
    if (index >= 0 && index < 16) return kIndexColors[index];
    return background ? 0xFFFFFF : 0x000000;
}

PSREC* PsOf(HPS hps) {
    std::lock_guard<std::mutex> lock(g_psLock);
    auto it = g_ps.find(hps);
    return it == g_ps.end() ? nullptr : it->second.get();
}

QImage* ImageOf(PSREC* ps) {
    return ps && ps->host ? BackendQImage(ps->host) : nullptr;
}

QPainter* PainterOf(PSREC* ps) {
    QImage* img = ImageOf(ps);
    if (!img || img->isNull() || ps->clip.isEmpty()) return nullptr;
    PAINTERREC& rec = g_painters[img];
    if (!rec.painter) {
        rec.painter = std::make_unique<QPainter>(img);
        rec.clippedFor = nullptr;
    }
    if (rec.clippedFor != ps) {
        rec.painter->setClipRegion(ps->clip);
        rec.clippedFor = ps;
    }
    rec.painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    return rec.painter.get();
}

void GpiReleaseHost(BackendHost* host) {
    QImage* img = BackendQImage(host);
    auto it = g_painters.find(img);
    if (it != g_painters.end()) {
        it->second.painter.reset();
        g_painters.erase(it);
    }
}

void GpiFlushAll() {
    g_painters.clear();
}

LONG GpiHostPixel(BackendHost* host, LONG x, LONG y) {
    QImage* img = BackendQImage(host);
    if (!img) return -1;
    GpiReleaseHost(host);
    QPoint p(x, ImageLogicalHeight(*img) - 1 - y);
    if (!QRect(0, 0, ImageLogicalWidth(*img), ImageLogicalHeight(*img)).contains(p)) return -1;
    return static_cast<LONG>(ImageLogicalPixel(*img, p.x(), p.y()) & 0xFFFFFF);
}

void GpiScrollHostRect(BackendHost* host, const RECTL& r, LONG dx, LONG dy) {
    QImage* img = BackendQImage(host);
    if (!img || img->isNull()) return;
    GpiReleaseHost(host);
    const int H = ImageLogicalHeight(*img);
    // The image's rows run downwards; PM's y runs upwards. The move is done
    // on the image's own pixels, row by row.
    const QRect logical(r.xLeft, H - r.yTop, r.xRight - r.xLeft, r.yTop - r.yBottom);
    const QRect area = ImageDeviceRect(*img, logical).intersected(img->rect());
    const qreal d = img->devicePixelRatio();
    const int ddx = qRound(dx * d), ddy = -qRound(dy * d);
    const QRect from = area.intersected(area.translated(-ddx, -ddy));
    if (from.isEmpty()) return;
    const size_t bytes = static_cast<size_t>(from.width()) * sizeof(QRgb);
    auto copyRow = [&](int y) {
        const uchar* src = img->constScanLine(y) + from.left() * sizeof(QRgb);
        uchar* dst = img->scanLine(y + ddy) + (from.left() + ddx) * sizeof(QRgb);
        std::memmove(dst, src, bytes);
    };
    // Rows are taken in the order that never overwrites one still to be read.
    if (ddy > 0)
        for (int y = from.bottom(); y >= from.top(); --y) copyRow(y);
    else
        for (int y = from.top(); y <= from.bottom(); ++y) copyRow(y);
}

QRgb ColorOf(PSREC* ps, LONG color, bool background) {
    if (ps && ps->rgb && color >= 0) return 0xFF000000u | static_cast<QRgb>(color);
    return 0xFF000000u | static_cast<QRgb>(GpiIndexRGB(color, background));
}

QRect ImageRect(PSREC* ps, const RECTL& r) {
    QImage* img = ImageOf(ps);
    const int H = img ? ImageLogicalHeight(*img) : 0;
    return QRect(ps->ox + r.xLeft, H - (ps->oy + r.yTop), r.xRight - r.xLeft, r.yTop - r.yBottom);
}

QPoint ImagePoint(PSREC* ps, LONG x, LONG y) {
    QImage* img = ImageOf(ps);
    const int H = img ? ImageLogicalHeight(*img) : 0;
    return QPoint(ps->ox + x, H - 1 - (ps->oy + y));
}

HPS GpiCreateWindowPS(const PSINIT& init) {
    auto ps = std::make_unique<PSREC>();
    ps->hwnd = init.hwnd;
    ps->host = init.host;
    ps->ox = init.ox;
    ps->oy = init.oy;
    ps->color = init.foreground;
    ps->backColor = init.background;
    ps->font = FontOf(init.font.empty() ? std::string("8.Helv") : init.font);
    ps->clipBounds = RECTL{init.clip.xLeft - init.ox, init.clip.yBottom - init.oy, init.clip.xRight - init.ox,
                           init.clip.yTop - init.oy};
    if (QImage* img = ImageOf(ps.get())) {
        const int H = ImageLogicalHeight(*img);
        auto toImage = [H](const RECTL& r) {
            return QRect(r.xLeft, H - r.yTop, r.xRight - r.xLeft, r.yTop - r.yBottom);
        };
        if (init.clip.xRight > init.clip.xLeft && init.clip.yTop > init.clip.yBottom) {
            QRegion region(toImage(init.clip));
            for (const RECTL& e : init.excluded) {
                if (e.xRight > e.xLeft && e.yTop > e.yBottom) region -= QRegion(toImage(e));
            }
            ps->clip = region.intersected(QRect(0, 0, ImageLogicalWidth(*img), ImageLogicalHeight(*img)));
        }
    }
    std::lock_guard<std::mutex> lock(g_psLock);
    HPS h = ++g_nextPs;
    g_ps[h] = std::move(ps);
    return h;
}

void GpiDestroyWindowPS(HPS hps) {
    std::unique_ptr<PSREC> dead;
    {
        std::lock_guard<std::mutex> lock(g_psLock);
        auto it = g_ps.find(hps);
        if (it == g_ps.end()) return;
        dead = std::move(it->second);
        g_ps.erase(it);
    }
    for (auto& [img, rec] : g_painters) {
        if (rec.clippedFor == dead.get()) rec.clippedFor = nullptr;
    }
}

HWND GpiQueryPSWindow(HPS hps) {
    PSREC* ps = PsOf(hps);
    return ps ? ps->hwnd : 0;
}

RECTL GpiQueryPSClipBounds(HPS hps) {
    PSREC* ps = PsOf(hps);
    return ps ? ps->clipBounds : RECTL{0, 0, 0, 0};
}

BOOL GpiSetColor(HPS hps, LONG lColor) {
    PSREC* ps = PsOf(hps);
    if (!ps) return FALSE;
    ps->color = lColor;
    return TRUE;
}
LONG GpiQueryColor(HPS hps) {
    PSREC* ps = PsOf(hps);
    return ps ? ps->color : CLR_ERROR;
}
BOOL GpiSetBackColor(HPS hps, LONG lColor) {
    PSREC* ps = PsOf(hps);
    if (!ps) return FALSE;
    ps->backColor = lColor;
    return TRUE;
}
LONG GpiQueryBackColor(HPS hps) {
    PSREC* ps = PsOf(hps);
    return ps ? ps->backColor : CLR_ERROR;
}
BOOL GpiSetMix(HPS hps, LONG lMixMode) {
    PSREC* ps = PsOf(hps);
    if (!ps) return FALSE;
    ps->mix = lMixMode;
    return TRUE;
}
BOOL GpiSetBackMix(HPS hps, LONG lMixMode) {
    PSREC* ps = PsOf(hps);
    if (!ps) return FALSE;
    ps->backMix = lMixMode;
    return TRUE;
}
BOOL GpiSetLineType(HPS hps, LONG lLineType) {
    PSREC* ps = PsOf(hps);
    if (!ps) return FALSE;
    ps->lineType = lLineType;
    return TRUE;
}
BOOL GpiCreateLogColorTable(HPS hps, ULONG flOptions, LONG lFormat, LONG, LONG, PLONG) {
    PSREC* ps = PsOf(hps);
    if (!ps) return FALSE;
    if (flOptions & LCOL_RESET) ps->rgb = false;
    if (lFormat == LCOLF_RGB) ps->rgb = true;
    return TRUE;
}
LONG GpiQueryRGBColor(HPS hps, ULONG, LONG lColorIndex) {
    PSREC* ps = PsOf(hps);
    return static_cast<LONG>(ColorOf(ps, lColorIndex, false) & 0xFFFFFF);
}

BOOL GpiSetCurrentPosition(HPS hps, const POINTL* pptlPoint) {
    PSREC* ps = PsOf(hps);
    if (!ps || !pptlPoint) return FALSE;
    ps->pos = *pptlPoint;
    return TRUE;
}
BOOL GpiQueryCurrentPosition(HPS hps, PPOINTL pptlPoint) {
    PSREC* ps = PsOf(hps);
    if (!ps || !pptlPoint) return FALSE;
    *pptlPoint = ps->pos;
    return TRUE;
}
BOOL GpiMove(HPS hps, const POINTL* pptlPoint) {
    return GpiSetCurrentPosition(hps, pptlPoint);
}

namespace {

void SetMixFor(QPainter* p, PSREC* ps) {
    if (ps->mix == FM_XOR || ps->mix == FM_INVERT) {
        p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    }
}

// A line of pixels from a to b, both included.
void DrawLine(PSREC* ps, POINTL a, POINTL b) {
    QPainter* p = PainterOf(ps);
    if (!p) return;
    SetMixFor(p, ps);
    QRgb c = ps->mix == FM_INVERT ? 0xFFFFFFFF : ColorOf(ps, ps->color, false);
    if (ps->lineType == LINETYPE_INVISIBLE) return;
    const bool dotted = ps->lineType == LINETYPE_DOT || ps->lineType == LINETYPE_ALTERNATE;
    if (!dotted && (a.x == b.x || a.y == b.y)) {
        RECTL r{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1};
        p->fillRect(ImageRect(ps, r), QColor::fromRgb(c));
        return;
    }
    // Walk the pixels ourselves: the result does not depend on the painter's rules.
    LONG dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    LONG sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1, err = dx + dy;
    LONG x = a.x, y = a.y;
    int n = 0;
    p->setPen(QColor::fromRgb(c));
    for (;;) {
        if (!dotted || (n & 1) == 0) p->drawPoint(ImagePoint(ps, x, y));
        ++n;
        if (x == b.x && y == b.y) break;
        LONG e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

}  // namespace

LONG GpiLine(HPS hps, const POINTL* pptlEndPoint) {
    PSREC* ps = PsOf(hps);
    if (!ps || !pptlEndPoint) return GPI_ERROR;
    DrawLine(ps, ps->pos, *pptlEndPoint);
    ps->pos = *pptlEndPoint;
    return GPI_OK;
}

LONG GpiPolyLine(HPS hps, LONG lCount, const POINTL* aptlPoints) {
    for (LONG i = 0; i < lCount; ++i) {
        if (GpiLine(hps, &aptlPoints[i]) != GPI_OK) return GPI_ERROR;
    }
    return GPI_OK;
}

LONG GpiBox(HPS hps, LONG lControl, const POINTL* pptlPoint, LONG, LONG) {
    PSREC* ps = PsOf(hps);
    if (!ps || !pptlPoint) return GPI_ERROR;
    POINTL a = ps->pos, b = *pptlPoint;
    RECTL r{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1};
    if (lControl == DRO_FILL || lControl == DRO_OUTLINEFILL) {
        if (QPainter* p = PainterOf(ps)) {
            SetMixFor(p, ps);
            p->fillRect(ImageRect(ps, r), QColor::fromRgb(ColorOf(ps, ps->color, false)));
        }
    }
    if (lControl == DRO_OUTLINE || lControl == DRO_OUTLINEFILL) {
        DrawLine(ps, {r.xLeft, r.yBottom}, {r.xRight - 1, r.yBottom});
        DrawLine(ps, {r.xLeft, r.yTop - 1}, {r.xRight - 1, r.yTop - 1});
        if (r.yTop - r.yBottom > 2) {
            DrawLine(ps, {r.xLeft, r.yBottom + 1}, {r.xLeft, r.yTop - 2});
            DrawLine(ps, {r.xRight - 1, r.yBottom + 1}, {r.xRight - 1, r.yTop - 2});
        }
    }
    return GPI_OK;
}

BOOL GpiErase(HPS hps) {
    PSREC* ps = PsOf(hps);
    if (!ps) return FALSE;
    return GpiFillRectRGB(hps, &ps->clipBounds, GpiSysColorRGB(-20));
}

LONG GpiIntersectClipRectangle(HPS hps, const RECTL* prcl) {
    PSREC* ps = PsOf(hps);
    if (!ps || !prcl) return 0;
    ps->clipBounds.xLeft = std::max(ps->clipBounds.xLeft, prcl->xLeft);
    ps->clipBounds.yBottom = std::max(ps->clipBounds.yBottom, prcl->yBottom);
    ps->clipBounds.xRight = std::min(ps->clipBounds.xRight, prcl->xRight);
    ps->clipBounds.yTop = std::min(ps->clipBounds.yTop, prcl->yTop);
    if (ImageOf(ps)) ps->clip = ps->clip.intersected(ImageRect(ps, *prcl));
    for (auto& [img, rec] : g_painters) {
        if (rec.clippedFor == ps) rec.clippedFor = nullptr;
    }
    return ps->clip.isEmpty() ? 1 : 2;
}

LONG GpiQueryPel(HPS hps, const POINTL* pptlPoint) {
    PSREC* ps = PsOf(hps);
    QImage* img = ImageOf(ps);
    if (!img || !pptlPoint) return CLR_ERROR;
    QPoint p = ImagePoint(ps, pptlPoint->x, pptlPoint->y);
    if (!QRect(0, 0, ImageLogicalWidth(*img), ImageLogicalHeight(*img)).contains(p)) return CLR_ERROR;
    return static_cast<LONG>(ImageLogicalPixel(*img, p.x(), p.y()) & 0xFFFFFF);
}

BOOL GpiSetPel(HPS hps, const POINTL* pptlPoint) {
    PSREC* ps = PsOf(hps);
    if (!ps || !pptlPoint) return FALSE;
    DrawLine(ps, *pptlPoint, *pptlPoint);
    return TRUE;
}

BOOL GpiFillRectRGB(HPS hps, const RECTL* prcl, LONG rgb) {
    PSREC* ps = PsOf(hps);
    if (!ps || !prcl) return FALSE;
    if (prcl->xRight <= prcl->xLeft || prcl->yTop <= prcl->yBottom) return TRUE;
    if (QPainter* p = PainterOf(ps)) p->fillRect(ImageRect(ps, *prcl), QColor::fromRgb(0xFF000000u | rgb));
    return TRUE;
}

BOOL GpiFillRectIndex(HPS hps, const RECTL* prcl, LONG color) {
    PSREC* ps = PsOf(hps);
    if (!ps) return FALSE;
    return GpiFillRectRGB(hps, prcl, static_cast<LONG>(ColorOf(ps, color, true) & 0xFFFFFF));
}

BOOL GpiInvertRect(HPS hps, const RECTL* prcl, LONG xorRgb) {
    PSREC* ps = PsOf(hps);
    if (!ps || !prcl) return FALSE;
    if (QPainter* p = PainterOf(ps)) {
        p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p->fillRect(ImageRect(ps, *prcl), QColor::fromRgb(0xFF000000u | xorRgb));
        p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    return TRUE;
}
