#pragma once
// The Qt side of a host, for the graphics part that paints into it.
#include <QEvent>
#include <QImage>
#include <QWindow>

#include "backend/backend.h"

// The backing image of a host: Format_RGB32, its size the host's.
QImage* BackendQImage(BackendHost* h);
// A screen-sized image made from every visible host at its place.
QImage BackendScreenImage();
// The picture the host shows for the window (task bar, title bar).
void BackendSetIconImage(BackendHost* h, const QImage& image);
// The QWindow of a host.
QWindow* BackendQWindow(BackendHost* h);
// The host's drag and drop events of a host window (host_drag.cpp): true
// when the event was one of them.
bool BackendHostDragEvent(QWindow* window, void* owner, int imageHeight, QEvent* e);
