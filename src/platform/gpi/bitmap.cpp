// Bitmaps from the program's resources, bit-block transfers with PM's
// raster operations and stretching, and the system's pointers and icons,
// which we draw ourselves.
#include <QPainterPath>
#include <QPolygon>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "gpi/gpi_qt.h"
#include "pm/pm.h"
#include "pm/resource.h"

namespace {

struct BITMAPREC {
    QImage image;  // ARGB32, top row first
};

// Guards g_bitmaps and g_nextBitmap. It covers the lookup and the change of the map, not the use
// of a record afterwards.
std::mutex g_bmLock;
std::unordered_map<HBITMAP, std::unique_ptr<BITMAPREC>> g_bitmaps;
HBITMAP g_nextBitmap = 0x7000;

struct POINTERREC {
    QImage image;
    // The system pointer's id, or 0 for one made from a resource. GpiDestroyPointer relies on the
    // difference.
    LONG sptr = 0;
};
std::unordered_map<HPOINTER, std::unique_ptr<POINTERREC>> g_pointers;
HPOINTER g_nextPointer = 0x9000;

// The lock is gone when this returns. The record stays at its address while other bitmaps come and
// go, because the map holds it through a unique_ptr, but GpiDeleteBitmap ends it, so a caller must
// not delete the bitmap while still using the pointer.
BITMAPREC* BitmapOf(HBITMAP h) {
    std::lock_guard<std::mutex> lock(g_bmLock);
    auto it = g_bitmaps.find(h);
    return it == g_bitmaps.end() ? nullptr : it->second.get();
}

// Copies the pixels, so the source array need not outlive the call. They lie row by row without
// padding: with cx = 4, the pixel at x = 1, y = 2 is index 9. Callers check the size and the pixel
// pointer beforehand.
QImage ImageFromRes(const BITMAPRES* res) {
    QImage img(static_cast<int>(res->cx), static_cast<int>(res->cy), QImage::Format_ARGB32);
    for (ULONG y = 0; y < res->cy; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(static_cast<int>(y)));
        for (ULONG x = 0; x < res->cx; ++x) line[x] = res->pixels[y * res->cx + x];
    }
    return img;
}

HBITMAP AddBitmap(QImage img) {
    auto rec = std::make_unique<BITMAPREC>();
    rec->image = std::move(img);
    std::lock_guard<std::mutex> lock(g_bmLock);
    // Incremented before use, so the first handle is 0x7001.
    HBITMAP h = ++g_nextBitmap;
    g_bitmaps[h] = std::move(rec);
    return h;
}

// One pixel of a raster operation. A transparent source pixel changes
// nothing, whatever the operation: masks and images may leave their
// background transparent instead of white or black.
inline QRgb Rop(QRgb dst, QRgb src, LONG rop) {
    const bool clear = qAlpha(src) == 0;
    // The operations work on the 24 colour bits alone; alpha serves just to tell whether the
    // source pixel counts.
    const QRgb s = src & 0xFFFFFF, d = dst & 0xFFFFFF;
    QRgb r;
    switch (rop) {
        case ROP_SRCCOPY: r = clear ? d : s; break;
        case ROP_SRCAND: r = clear ? d : (d & s); break;
        case ROP_SRCINVERT: r = clear ? d : (d ^ s); break;
        case ROP_SRCPAINT: r = clear ? d : (d | s); break;
        // The inversion also sets the top byte, so the result is masked back to 24 bits.
        case ROP_NOTSRCCOPY: r = clear ? d : (~s & 0xFFFFFF); break;
        // Keeps the source bits that the target lacks: source FF00FF over target FF0000 gives
        // 0000FF.
        case ROP_SRCERASE: r = clear ? d : (s & ~d & 0xFFFFFF); break;
        case ROP_NOTSRCERASE: r = clear ? d : (~(s | d) & 0xFFFFFF); break;
        // This and the next two cases do not look at the source, so they change the target even
        // under a transparent source pixel.
        case ROP_DSTINVERT: r = ~d & 0xFFFFFF; break;
        case ROP_ZERO: r = 0; break;
        case ROP_ONE: r = 0xFFFFFF; break;
        // An unknown operation acts as a plain copy.
        default: r = clear ? d : s; break;
    }
    // The result is made opaque whatever alpha the two pixels had.
    return 0xFF000000u | r;
}

// The system pointers and icons, drawn at 32 by 32.
// The sizing pointers: a line across the 32 by 32 cell with an arrow head
// at each end, across (west-east) or upright (north-south).
void DrawDoubleArrow(QPainter& p, bool upright) {
    // The arrow is laid out once, along and across its line, and turned by swapping the
    // coordinates: at(4, 16) is the left end (4, 16) when lying and the top end (16, 4) when
    // upright.
    auto at = [upright](int along, int across) {
        return upright ? QPoint(across, along) : QPoint(along, across);
    };
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(at(4, 16), at(28, 16));
    // One pass for each side of the line: -5 and 5 draw the barbs from (4, 16) to (9, 11) and (9,
    // 21), and their mirror images at the other end.
    for (int side : {-5, 5}) {
        p.drawLine(at(4, 16), at(9, 16 + side));
        p.drawLine(at(28, 16), at(23, 16 + side));
    }
}

QImage DrawSysPointer(LONG sptr) {
    QImage img(32, 32, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it must be cleared before anything is painted. What
    // stays unpainted remains transparent around the shape.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    auto circle = [&p](QColor fill) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(fill);
        p.drawEllipse(QRectF(2.5, 2.5, 27, 27));
    };
    auto letter = [&p](const char* s, QColor c) {
        QFont f(QStringLiteral("Times"));
        f.setStyleHint(QFont::Serif);
        // A size in pixels keeps the letter fitted to the 32 by 32 cell whatever the font
        // resolution.
        f.setPixelSize(22);
        f.setBold(true);
        p.setFont(f);
        p.setPen(c);
        p.drawText(QRect(0, 1, 32, 30), Qt::AlignCenter, QString::fromLatin1(s));
    };
    // A sheet with its top right corner cut from (19, 3) to (25, 9); the two lines after the
    // outline draw the fold. dx and dy shift the whole sheet, so that several can be stacked.
    auto page = [&p](int dx, int dy) {
        QPolygon pg;
        pg << QPoint(7 + dx, 3 + dy) << QPoint(19 + dx, 3 + dy) << QPoint(25 + dx, 9 + dy)
           << QPoint(25 + dx, 28 + dy) << QPoint(7 + dx, 28 + dy);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        p.drawPolygon(pg);
        p.drawLine(19 + dx, 3 + dy, 19 + dx, 9 + dy);
        p.drawLine(19 + dx, 9 + dy, 25 + dx, 9 + dy);
    };
    switch (sptr) {
        case SPTR_ICONINFORMATION:
            circle(QColor(255, 255, 255));
            letter("i", QColor(0, 0, 160));
            break;
        case SPTR_ICONQUESTION:
            circle(QColor(255, 255, 255));
            letter("?", QColor(0, 128, 0));
            break;
        case SPTR_ICONERROR:
            circle(QColor(200, 0, 0));
            letter("X", Qt::white);
            break;
        case SPTR_ICONWARNING: {
            QPolygon t;
            t << QPoint(16, 2) << QPoint(30, 29) << QPoint(2, 29);
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(QColor(255, 220, 0));
            p.drawPolygon(t);
            letter("!", Qt::black);
            break;
        }
        case SPTR_FILE: page(0, 0); break;
        // Painted from back to front: each white sheet covers part of the one before, and the
        // last, shifted right and down, lies on top.
        case SPTR_MULTFILE:
            page(-3, -2);
            page(0, 0);
            page(3, 2);
            break;
        case SPTR_FOLDER: {
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(QColor(240, 200, 80));
            p.drawRect(3, 9, 26, 18);
            p.drawRect(3, 6, 10, 3);
            break;
        }
        case SPTR_PROGRAM:
        case SPTR_APPICON:
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(QColor(200, 200, 200));
            p.drawRect(3, 5, 26, 22);
            p.setBrush(QColor(0, 0, 128));
            p.drawRect(3, 5, 26, 5);
            break;
        case SPTR_WAIT: {
            QPolygon g;
            // The centre (16, 16) is listed twice, once on the way down and once on the way up,
            // which pinches the outline into an hourglass.
            g << QPoint(8, 3) << QPoint(24, 3) << QPoint(16, 16) << QPoint(24, 29) << QPoint(8, 29)
              << QPoint(16, 16);
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(Qt::white);
            p.drawPolygon(g);
            break;
        }
        case SPTR_ILLEGAL:
            p.setPen(QPen(QColor(200, 0, 0), 3));
            // Without a fill the inside of the ring stays transparent and shows what lies beneath.
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRectF(4, 4, 24, 24));
            p.drawLine(8, 8, 24, 24);
            break;
        case SPTR_SIZEWE: DrawDoubleArrow(p, false); break;
        case SPTR_SIZENS: DrawDoubleArrow(p, true); break;
        case SPTR_TEXT:
            p.setPen(QPen(Qt::black, 2));
            p.drawLine(16, 4, 16, 28);
            p.drawLine(12, 4, 20, 4);
            p.drawLine(12, 28, 20, 28);
            break;
        // The arrow also stands in for any id without a drawing of its own.
        default: {
            QPolygon a;
            a << QPoint(2, 2) << QPoint(2, 24) << QPoint(8, 18) << QPoint(12, 27) << QPoint(15, 26)
              << QPoint(11, 17) << QPoint(19, 17);
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(Qt::white);
            p.drawPolygon(a);
            break;
        }
    }
    return img;
}

}  // namespace

HBITMAP GpiCreateBitmapFromPixels(LONG cx, LONG cy, const ULONG* pixels) {
    if (cx <= 0 || cy <= 0 || !pixels) return 0;
    // The record only borrows the caller's pixels for this one call, as ImageFromRes copies them.
    BITMAPRES res{static_cast<ULONG>(cx), static_cast<ULONG>(cy), pixels};
    return AddBitmap(ImageFromRes(&res));
}

HBITMAP GpiLoadBitmap(HPS, HMODULE, ULONG idBitmap, LONG lWidth, LONG lHeight) {
    const auto* res = static_cast<const BITMAPRES*>(PlatformFindResource(RT_BITMAP, idBitmap));
    if (!res || !res->pixels || res->cx == 0 || res->cy == 0) return 0;
    QImage img = ImageFromRes(res);
    // Scales only when both sizes are positive; otherwise the bitmap keeps the size of the
    // resource. The fast mode repeats or drops pixels and mixes no new colours.
    if (lWidth > 0 && lHeight > 0 && (lWidth != img.width() || lHeight != img.height())) {
        img = img.scaled(lWidth, lHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    return AddBitmap(std::move(img));
}

BOOL GpiDeleteBitmap(HBITMAP hbm) {
    std::lock_guard<std::mutex> lock(g_bmLock);
    return g_bitmaps.erase(hbm) ? TRUE : FALSE;
}

BOOL GpiQueryBitmapInfoHeader(HBITMAP hbm, PBITMAPINFOHEADER2 p) {
    BITMAPREC* b = BitmapOf(hbm);
    if (!b || !p) return FALSE;
    p->cbFix = sizeof(BITMAPINFOHEADER2);
    p->cx = static_cast<ULONG>(b->image.width());
    p->cy = static_cast<ULONG>(b->image.height());
    p->cPlanes = 1;
    // Reported as 24 bits for each bitmap, although the image is held with 32 bits per pixel.
    p->cBitCount = 24;
    return TRUE;
}

namespace {

// Copies src (source rectangle in bitmap pixels, lower-left origin,
// exclusive) onto the window rectangle dst (exclusive) of the PS with rop.
LONG Blit(PSREC* ps, const QImage& bitmap, RECTL src, RECTL dst, LONG rop) {
    QImage* img = ImageOf(ps);
    // Having nothing to draw on, or an empty clip region, counts as success, as do the empty
    // rectangles below.
    if (!img || ps->clip.isEmpty()) return GPI_OK;
    const LONG dw = dst.xRight - dst.xLeft, dh = dst.yTop - dst.yBottom;
    const LONG sw = src.xRight - src.xLeft, sh = src.yTop - src.yBottom;
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return GPI_OK;
    // Source rows from the top of the bitmap.
    QRect srcRect(src.xLeft, bitmap.height() - src.yTop, sw, sh);
    // The flip works like this: in a bitmap 32 high, a source from yBottom 0 to yTop 8 starts at
    // row 24 and takes the lowest eight rows. copy() yields separate pixels, so the inverting and
    // masking below do not reach the stored bitmap. Parts of the rectangle outside the bitmap come
    // out transparent.
    QImage piece = bitmap.copy(srcRect).convertToFormat(QImage::Format_ARGB32);
    if (sw != dw || sh != dh) piece = piece.scaled(dw, dh, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const QRect target = ImageRect(ps, dst);
    // The usual operations go through the painter's raster operations; a
    // transparent source pixel becomes the one that changes nothing.
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    QRgb neutral = 0;
    bool rasterOp = true;
    switch (rop) {
        case ROP_SRCAND:
            mode = QPainter::RasterOp_SourceAndDestination;
            // ANDing with all ones leaves the target as it is.
            neutral = 0xFFFFFFFF;
            break;
        case ROP_SRCINVERT:
            mode = QPainter::RasterOp_SourceXorDestination;
            // XOR with zero colour bits changes nothing, and the same holds for OR in the next
            // case.
            neutral = 0xFF000000;
            break;
        case ROP_SRCPAINT:
            mode = QPainter::RasterOp_SourceOrDestination;
            neutral = 0xFF000000;
            break;
        // A plain copy needs no neutral colour: painting with SourceOver already skips transparent
        // pixels, and blends partly transparent ones.
        case ROP_SRCCOPY: rasterOp = false; break;
        case ROP_NOTSRCCOPY:
            rasterOp = false;
            // InvertRgb leaves alpha alone, so transparent pixels remain transparent for the
            // SourceOver painting.
            piece.invertPixels(QImage::InvertRgb);
            break;
        default: {
            GpiReleaseHost(ps->host);  // the pixels are changed directly, at the image's resolution
            const QRect deviceTarget = ImageDeviceRect(*img, target);
            // The device rectangle can differ in size from the logical one. The loop below pairs
            // pixels one to one, so the piece must match it exactly.
            if (deviceTarget.size() != piece.size())
                piece = piece.scaled(deviceTarget.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
            // Each clip rectangle is cut down to the target and to the image itself, which keeps
            // both scan line accesses in range. An empty result has bottom above top and the loops
            // do not run.
            for (const QRect& c : ps->clip) {
                QRect r = ImageDeviceRect(*img, c.intersected(target))
                              .intersected(deviceTarget)
                              .intersected(img->rect());
                for (int y = r.top(); y <= r.bottom(); ++y) {
                    auto* d = reinterpret_cast<QRgb*>(img->scanLine(y));
                    // Rows and columns of the piece count from the target's corner: with its top
                    // at 100, image row 103 reads row 3.
                    const auto* sl =
                        reinterpret_cast<const QRgb*>(piece.constScanLine(y - deviceTarget.top()));
                    for (int x = r.left(); x <= r.right(); ++x)
                        d[x] = Rop(d[x], sl[x - deviceTarget.left()], rop);
                }
            }
            return GPI_OK;
        }
    }
    QPainter* p = PainterOf(ps);
    if (!p) return GPI_OK;
    if (rasterOp) {
        // The raster operations combine bits and know no transparency, so it is settled
        // beforehand: fully transparent pixels take the neutral colour, the others become opaque.
        for (int y = 0; y < piece.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(piece.scanLine(y));
            for (int x = 0; x < piece.width(); ++x)
                line[x] = qAlpha(line[x]) == 0 ? neutral : (line[x] | 0xFF000000u);
        }
        piece = piece.convertToFormat(QImage::Format_RGB32);
    }
    p->setCompositionMode(mode);
    p->drawImage(target.topLeft(), piece);
    // Back to the default mode, since GpiDrawPointer paints without setting one.
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    return GPI_OK;
}

}  // namespace

LONG GpiWCBitBlt(HPS hpsTarget, HBITMAP hbmSource, LONG lCount, const POINTL* aptl, LONG lRop, ULONG) {
    PSREC* ps = PsOf(hpsTarget);
    // Two points give the target and the third the source's lower-left corner, so fewer than three
    // cannot describe a transfer.
    if (!ps || !aptl || lCount < 3) return GPI_ERROR;
    BITMAPREC* b = BitmapOf(hbmSource);
    // Target corners inclusive, source exclusive.
    RECTL dst{std::min(aptl[0].x, aptl[1].x), std::min(aptl[0].y, aptl[1].y),
              std::max(aptl[0].x, aptl[1].x) + 1, std::max(aptl[0].y, aptl[1].y) + 1};
    if (!b) {
        // These three need no source, so they work without a bitmap. The others fail below.
        if (lRop == ROP_DSTINVERT || lRop == ROP_ZERO || lRop == ROP_ONE) {
            // Blit still wants a source rectangle, so one opaque pixel is stretched over the
            // target; its colour does not enter the result.
            QImage none(1, 1, QImage::Format_ARGB32);
            none.fill(0xFF000000);
            return Blit(ps, none, RECTL{0, 0, 1, 1}, dst, lRop);
        }
        return GPI_ERROR;
    }
    RECTL src;
    if (lCount >= 4) {
        src = RECTL{aptl[2].x, aptl[2].y, aptl[3].x, aptl[3].y};
    } else {
        // Three points mean no stretching: target corners 10 and 19 give dst from 10 to 20, and a
        // source starting at 5 then ends at 15.
        src = RECTL{aptl[2].x, aptl[2].y, aptl[2].x + (dst.xRight - dst.xLeft),
                    aptl[2].y + (dst.yTop - dst.yBottom)};
    }
    // Keeps the source inside the bitmap. One that lies wholly outside ends up with no width or
    // height, as 10 to 20 in a bitmap 8 wide becomes 10 to 8, and Blit draws nothing.
    src.xLeft = std::max<LONG>(0, src.xLeft);
    src.yBottom = std::max<LONG>(0, src.yBottom);
    src.xRight = std::min<LONG>(b->image.width(), src.xRight);
    src.yTop = std::min<LONG>(b->image.height(), src.yTop);
    return Blit(ps, b->image, src, dst, lRop);
}

BOOL GpiDrawBitmapAt(HPS hps, HBITMAP hbm, const RECTL* src, const RECTL* dst, ULONG) {
    PSREC* ps = PsOf(hps);
    BITMAPREC* b = BitmapOf(hbm);
    if (!ps || !b || !dst) return FALSE;
    // Without a source rectangle the whole bitmap is used. Here both rectangles exclude their
    // right and top edges, so no 1 is added as in GpiWCBitBlt.
    RECTL s = src ? *src : RECTL{0, 0, b->image.width(), b->image.height()};
    return Blit(ps, b->image, s, *dst, ROP_SRCCOPY) == GPI_OK;
}

HPOINTER GpiSysPointer(LONG sptr) {
    static std::mutex lock;
    // Each system pointer is drawn on first request and its handle kept, so asking again for the
    // same id gives the same handle.
    static std::unordered_map<LONG, HPOINTER> made;
    std::lock_guard<std::mutex> g(lock);
    auto it = made.find(sptr);
    if (it != made.end()) return it->second;
    if (sptr < SPTR_ARROW || sptr > SPTR_PROGRAM) return 0;
    auto rec = std::make_unique<POINTERREC>();
    rec->image = DrawSysPointer(sptr);
    rec->sptr = sptr;
    HPOINTER h = ++g_nextPointer;
    g_pointers[h] = std::move(rec);
    made[sptr] = h;
    return h;
}

// Makes a new pointer on each call, even for the same resource, and leaves sptr at 0 so that
// GpiDestroyPointer will remove it.
HPOINTER GpiPointerFromResource(const BITMAPRES* res) {
    if (!res || !res->pixels || !res->cx || !res->cy) return 0;
    auto rec = std::make_unique<POINTERREC>();
    rec->image = ImageFromRes(res);
    HPOINTER h = ++g_nextPointer;
    g_pointers[h] = std::move(rec);
    return h;
}

void GpiDestroyPointer(HPOINTER hptr) {
    auto it = g_pointers.find(hptr);
    // System pointers are passed over because GpiSysPointer keeps their handles and would
    // otherwise hand out one that no longer names a record.
    if (it != g_pointers.end() && it->second->sptr == 0) g_pointers.erase(it);
}

LONG GpiPointerSysId(HPOINTER hptr) {
    auto it = g_pointers.find(hptr);
    return it == g_pointers.end() ? 0 : it->second->sptr;
}

BOOL GpiDrawPointer(HPS hps, LONG x, LONG y, HPOINTER hptr, ULONG fs) {
    PSREC* ps = PsOf(hps);
    auto it = g_pointers.find(hptr);
    if (!ps || it == g_pointers.end()) return FALSE;
    // A local copy, so the halving below does not alter the stored pointer.
    QImage img = it->second->image;
    if (fs & 0x0004)
        img = img.scaled(img.width() / 2, img.height() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (QPainter* p = PainterOf(ps)) {
        QImage* target = ImageOf(ps);
        const int H = ImageLogicalHeight(*target);
        // x and y name the lower-left corner, measured upwards, while the painter wants the top
        // left, measured downwards. With H = 480, ps->oy = 100, y = 20 and an image 32 high, the
        // top row is 480 - 120 - 32 = 328.
        QPoint topLeft(ps->ox + x, H - (ps->oy + y) - img.height());
        if (fs & 0x0001) p->setOpacity(0.5);  // DP_HALFTONED
        p->drawImage(topLeft, img);
        // Restored so that later drawing with this painter is not left half transparent.
        p->setOpacity(1.0);
    }
    return TRUE;
}

void GpiSetHostIcon(BackendHost* host, HPOINTER hptr) {
    // An unknown handle leaves the window's present icon in place.
    auto it = g_pointers.find(hptr);
    if (host && it != g_pointers.end()) BackendSetIconImage(host, it->second->image);
}
