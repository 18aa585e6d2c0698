#pragma once
// The presentation space record and the helpers the graphics files share.
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QString>

#include "backend/backend_qt.h"
#include "gpi/gpi_internal.h"

struct FONTREC {
    std::string text;
    QFont font;
    QFontMetrics metrics;
    FONTMETRICS fm;
    explicit FONTREC(const QFont& f) : font(f), metrics(f), fm{} {}
};

struct PSREC {
    HWND hwnd = 0;
    BackendHost* host = nullptr;
    LONG ox = 0, oy = 0;
    QRegion clip;        // image coordinates (y down)
    RECTL clipBounds{};  // window coordinates
    const FONTREC* font = nullptr;
    LONG color = CLR_DEFAULT;
    LONG backColor = CLR_DEFAULT;
    LONG mix = FM_DEFAULT;
    LONG backMix = BM_DEFAULT;
    LONG lineType = LINETYPE_DEFAULT;
    bool rgb = false;
    POINTL pos{0, 0};
};

PSREC* PsOf(HPS hps);
const FONTREC* FontOf(const std::string& text);
QImage* ImageOf(PSREC* ps);
// The painter of the PS's image, clipped to the PS; null when nothing can be drawn.
QPainter* PainterOf(PSREC* ps);
QRgb ColorOf(PSREC* ps, LONG color, bool background);
// Window rectangle [xLeft, xRight) x [yBottom, yTop) to image coordinates.
QRect ImageRect(PSREC* ps, const RECTL& r);
QPoint ImagePoint(PSREC* ps, LONG x, LONG y);
// Text bytes to a string: UTF-8 where valid, code page 850 otherwise.
// starts[i] receives the index into the result where byte i begins.
QString DecodeText(const char* s, LONG n, std::vector<int>* starts = nullptr);
