// Drag and drop with other applications through Qt: the host's drag events
// on our windows go to the window system's handler, which answers at once;
// a drag that leaves our windows becomes a host drag of text/uri-list.
#include <QByteArray>
#include <QDrag>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QSysInfo>
#include <QUrl>
#include <QWindow>

#include "backend/backend_qt.h"
#include "pm/pm.h"

namespace {

HostDragHandler g_handler = nullptr;
QObject* g_dragSource = nullptr;  // the source object of our own host drags

USHORT KbdOf(Qt::KeyboardModifiers m) {
    USHORT f = 0;
    if (m & Qt::ShiftModifier) f |= KC_SHIFT;
    if (m & Qt::ControlModifier) f |= KC_CTRL;
    if (m & Qt::AltModifier) f |= KC_ALT;
    return f;
}

// Whether a file URI's host is this machine: none (file:///path),
// "localhost" or the machine's own name. Qt reads any other host as the
// network path //host/path, which the drive table would take for the local
// directory /host/path: another machine's file is no file of ours.
bool OwnHost(const QString& host) {
    return host.isEmpty() || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
           host.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) == 0;
}

// The local files of the drag: host paths, in the order offered. The
// escapes of a URI stand for the bytes of the name, which need not be
// UTF-8: they are decoded to bytes, never through text (where %FF would
// become U+FFFD and name another file). A path with a NUL (a %00 escape)
// names no file: cut at the NUL it would name another one.
std::vector<std::string> LocalPaths(const QMimeData* data) {
    std::vector<std::string> paths;
    if (!data || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile() || !OwnHost(url.host())) continue;
        const QByteArray p = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
        if (p.isEmpty() || p.contains('\0')) continue;
        paths.emplace_back(p.constData(), static_cast<size_t>(p.size()));
    }
    return paths;
}

// The URI of a host path, byte for byte: every byte outside the unreserved
// set and the separators is escaped, so a name that is not UTF-8 leaves as
// the bytes it has.
QUrl UrlOfHostPath(const std::string& path) {
    const QByteArray bytes(path.data(), static_cast<qsizetype>(path.size()));
    return QUrl::fromEncoded("file://" + bytes.toPercentEncoding("/"), QUrl::StrictMode);
}

QList<QUrl> UrlsOfHostPaths(const std::vector<std::string>& hostPaths) {
    QList<QUrl> urls;
    for (const std::string& p : hostPaths) urls.push_back(UrlOfHostPath(p));
    return urls;
}

int Ask(HostDragPhase phase, void* owner, int imageHeight, QDropEvent* e) {
    if (!g_handler) return HOSTDROP_NONE;
    std::vector<std::string> paths = LocalPaths(e ? e->mimeData() : nullptr);
    HOSTDRAG d{};
    d.phase = phase;
    d.owner = owner;
    if (e) {
        d.x = static_cast<LONG>(e->position().x());
        d.y = imageHeight - 1 - static_cast<LONG>(e->position().y());
        d.kbd = KbdOf(e->modifiers());
        d.moveOffered = (e->possibleActions() & Qt::MoveAction) != 0;
        d.fromSelf = g_dragSource && e->source() == g_dragSource;
    }
    d.paths = &paths;
    return g_handler(d);
}

}  // namespace

void BackendSetDragHandler(HostDragHandler handler) {
    g_handler = handler;
}

bool BackendHostDragEvent(void* owner, int imageHeight, QEvent* e) {
    switch (e->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* m = static_cast<QDragMoveEvent*>(e);
            const int answer = Ask(HostDragPhase::Over, owner, imageHeight, m);
            if (answer == HOSTDROP_NONE) {
                m->setDropAction(Qt::IgnoreAction);
                m->ignore();
            } else {
                const bool move = answer == HOSTDROP_MOVE && (m->possibleActions() & Qt::MoveAction);
                m->setDropAction(move ? Qt::MoveAction : Qt::CopyAction);
                m->accept();
            }
            return true;
        }
        case QEvent::DragLeave:
            Ask(HostDragPhase::Leave, owner, imageHeight, nullptr);
            e->accept();
            return true;
        case QEvent::Drop: {
            auto* d = static_cast<QDropEvent*>(e);
            const int answer = Ask(HostDragPhase::Drop, owner, imageHeight, d);
            if (answer == HOSTDROP_NONE) {
                d->setDropAction(Qt::IgnoreAction);
                d->ignore();
            } else {
                // The source hears a copy even when the files are moved
                // here: the move deletes each source itself once its copy
                // is complete, and a source that deleted on "move" could
                // lose what was not taken.
                d->setDropAction(Qt::CopyAction);
                d->accept();
            }
            return true;
        }
        default: break;
    }
    return false;
}

int BackendHostDrag(const std::vector<std::string>& hostPaths, bool allowMove) {
    if (!BackendStarted() || hostPaths.empty()) return HOSTDROP_NONE;
    if (!g_dragSource) g_dragSource = new QObject();
    auto* data = new QMimeData();
    data->setUrls(UrlsOfHostPaths(hostPaths));
    QDrag drag(g_dragSource);
    drag.setMimeData(data);
    const Qt::DropActions actions = allowMove ? (Qt::CopyAction | Qt::MoveAction) : Qt::CopyAction;
    const Qt::DropAction done = drag.exec(actions, allowMove ? Qt::MoveAction : Qt::CopyAction);
    if (done == Qt::MoveAction) return HOSTDROP_MOVE;
    if (done == Qt::CopyAction || done == Qt::LinkAction) return HOSTDROP_COPY;
    return HOSTDROP_NONE;
}

namespace {

int SimulateDropOf(BackendHost* h, LONG x, LONG y, const QMimeData& data, USHORT kbd, bool moveOffered) {
    QWindow* w = BackendQWindow(h);
    if (!w) return HOSTDROP_NONE;
    const QPointF at(x, BackendImageHeight(h) - 1 - y);
    Qt::KeyboardModifiers mods;
    if (kbd & KC_SHIFT) mods |= Qt::ShiftModifier;
    if (kbd & KC_CTRL) mods |= Qt::ControlModifier;
    if (kbd & KC_ALT) mods |= Qt::AltModifier;
    const Qt::DropActions offered = moveOffered ? (Qt::CopyAction | Qt::MoveAction) : Qt::CopyAction;
    QDragEnterEvent enter(at.toPoint(), offered, &data, Qt::RightButton, mods);
    QGuiApplication::sendEvent(w, &enter);
    QDragMoveEvent move(at.toPoint(), offered, &data, Qt::RightButton, mods);
    QGuiApplication::sendEvent(w, &move);
    if (!move.isAccepted()) {
        QDragLeaveEvent leave;
        QGuiApplication::sendEvent(w, &leave);
        return HOSTDROP_NONE;
    }
    QDropEvent drop(at, offered, &data, Qt::RightButton, mods);
    QGuiApplication::sendEvent(w, &drop);
    if (!drop.isAccepted()) return HOSTDROP_NONE;
    return drop.dropAction() == Qt::MoveAction ? HOSTDROP_MOVE : HOSTDROP_COPY;
}

}  // namespace

int BackendSimulateDrop(BackendHost* h, LONG x, LONG y, const std::vector<std::string>& hostPaths, USHORT kbd,
                        bool moveOffered) {
    QMimeData data;
    data.setUrls(UrlsOfHostPaths(hostPaths));
    return SimulateDropOf(h, x, y, data, kbd, moveOffered);
}

int BackendSimulateUriListDrop(BackendHost* h, LONG x, LONG y, const std::string& uriList, USHORT kbd) {
    QMimeData data;
    data.setData(QStringLiteral("text/uri-list"),
                 QByteArray(uriList.data(), static_cast<qsizetype>(uriList.size())));
    return SimulateDropOf(h, x, y, data, kbd, true);
}
