#pragma once
// The Qt side of a host, for the graphics part that paints into it.
#include <QEvent>
#include <QImage>
#include <QWindow>

#include "backend/backend.h"

// The backing image of a host: Format_RGB32, its size the host's in the
// window system's pixels times the screen's device pixel ratio, which the
// image carries (a painter on it draws in the window system's pixels, and
// text and pictures come out at the screen's resolution).
QImage* BackendQImage(BackendHost* h);

// An image's size in the window system's pixels, and one of its pixels
// (window-system coordinates from the top left) read at device resolution.
inline int ImageLogicalWidth(const QImage& img) {
    return qRound(img.width() / img.devicePixelRatio());
}
inline int ImageLogicalHeight(const QImage& img) {
    return qRound(img.height() / img.devicePixelRatio());
}
inline QRgb ImageLogicalPixel(const QImage& img, int x, int y) {
    const qreal r = img.devicePixelRatio();
    return img.pixel(static_cast<int>((x + 0.5) * r), static_cast<int>((y + 0.5) * r));
}
// A rectangle in the window system's pixels to the image's own pixels.
inline QRect ImageDeviceRect(const QImage& img, const QRect& r) {
    const qreal d = img.devicePixelRatio();
    return QRect(qRound(r.x() * d), qRound(r.y() * d), qRound(r.width() * d), qRound(r.height() * d));
}
// A screen-sized image made from every visible host at its place.
QImage BackendScreenImage();
// The picture the host shows for the window (task bar, title bar).
void BackendSetIconImage(BackendHost* h, const QImage& image);
// The QWindow of a host.
QWindow* BackendQWindow(BackendHost* h);
// The host's drag and drop events of a host window (host_drag.cpp): true
// when the event was one of them.
bool BackendHostDragEvent(void* owner, int imageHeight, QEvent* e);
