// Host windows on Qt: a QWindow with a QBackingStore for every top-level
// window of the window system, the backing image it shows, and the host's
// input turned into HostEvents for the window system to take.
#include <QAbstractEventDispatcher>
#include <QBackingStore>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDateTime>
#include <QElapsedTimer>
#include <QExposeEvent>
#include <QGuiApplication>
#include <QSessionManager>
#include <QIcon>
#include <QPixmap>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <set>

#include "backend/backend_qt.h"
#include "dos/dos_host.h"
#include "pm/pm.h"

namespace {

QGuiApplication* g_app = nullptr;
QThread* g_mainThread = nullptr;
QTimer* g_waitTimer = nullptr;
std::mutex g_eventLock;
std::deque<HostEvent> g_events;
QElapsedTimer g_clock;
bool g_loneAlt = false;
BackendHost* g_cursorHost = nullptr;  // the host that shows the text cursor
unsigned long g_screenCopies = 0;
void ApplyPendingPointer();  // below, with the pointer shapes
QTimer* g_blink = nullptr;

// Activations the window system asked the host for, oldest first, that the
// host has not yet answered with a focus-in. The host answers each request
// late, after whatever focus changes were already on their way; a focus-in
// that answers a request of ours is not the user's choice and must not be
// taken as an activation again (two windows would chase each other for
// ever, each answer asking for the other window once more).
struct ASKED {
    BackendHost* host;
    ULONG time;
};
std::deque<ASKED> g_asked;
constexpr ULONG kAskedAnswerMs = 1000;  // a request not answered by then is lost

void ForgetAsked(BackendHost* h) {
    for (auto it = g_asked.begin(); it != g_asked.end();) it = it->host == h ? g_asked.erase(it) : it + 1;
}

ULONG Now() {
    return g_clock.isValid() ? static_cast<ULONG>(g_clock.elapsed()) : 0;
}

void Push(const HostEvent& ev) {
    std::lock_guard<std::mutex> lock(g_eventLock);
    // Host mouse moves come faster than anyone needs them: keep the last.
    if (ev.kind == HostEventKind::MouseMove && !g_events.empty() &&
        g_events.back().kind == HostEventKind::MouseMove && g_events.back().host == ev.host) {
        g_events.back() = ev;
        return;
    }
    g_events.push_back(ev);
}

USHORT KbdFlags(Qt::KeyboardModifiers m) {
    USHORT f = 0;
    if (m & Qt::ShiftModifier) f |= KC_SHIFT;
    if (m & Qt::ControlModifier) f |= KC_CTRL;
    if (m & Qt::AltModifier) f |= KC_ALT;
    return f;
}

}  // namespace

struct BackendHost : public QWindow {
    HostKind kind;
    void* owner;
    QBackingStore store;
    QImage image;
    bool cursorVisible = false;
    bool cursorLit = true;  // the blink phase
    QRect cursorRect;       // in image coordinates
    ULONG cursorStyle = 0;  // CURSOR_* flags
    QRect pending;          // to show at the next flush (image coordinates)

    BackendHost(HostKind k, void* o) : kind(k), owner(o), store(this) {}

    HostEvent Make(HostEventKind kind_) {
        HostEvent ev{};
        ev.kind = kind_;
        ev.host = this;
        ev.owner = owner;
        ev.time = Now();
        return ev;
    }

    // The text cursor over what the painter shows of area: its pixels
    // inverted (white XOR), all of its rectangle or only the outline, each
    // pixel or every other one in a checkerboard that keeps its place in
    // the window, so that a moved cursor shows the same dots.
    void DrawCursor(QPainter& p, const QRect& area) {
        if (!cursorVisible || !cursorLit || !cursorRect.intersects(area)) return;
        QRegion shape(cursorRect);
        if ((cursorStyle & CURSOR_FRAME) && cursorRect.width() > 2 && cursorRect.height() > 2)
            shape -= QRegion(cursorRect.adjusted(1, 1, -1, -1));
        shape &= QRegion(area);
        p.save();
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.setPen(Qt::NoPen);
        if (cursorStyle & CURSOR_HALFTONE) {
            static const QImage dots = [] {
                QImage d(2, 2, QImage::Format_RGB32);
                d.fill(Qt::black);
                d.setPixel(0, 0, 0xFFFFFFFF);
                d.setPixel(1, 1, 0xFFFFFFFF);
                return d;
            }();
            p.setBrush(QBrush(dots));
            p.setBrushOrigin(0, 0);
        } else {
            p.setBrush(Qt::white);
        }
        for (const QRect& r : shape) p.drawRect(r);
        p.restore();
    }

    void Paint(const QRect& r) {
        if (!isExposed() || image.isNull()) return;
        const QSize logical(ImageLogicalWidth(image), ImageLogicalHeight(image));
        QRect area = r.intersected(QRect(QPoint(0, 0), logical));
        if (area.isEmpty()) return;
        if (store.size() != logical) store.resize(logical);
        store.beginPaint(QRegion(area));
        QPaintDevice* dev = store.paintDevice();
        {
            QPainter p(dev);
            p.drawImage(QRectF(area), image, QRectF(ImageDeviceRect(image, area)));
            DrawCursor(p, area);
        }
        store.endPaint();
        store.flush(QRegion(area));
        ++g_screenCopies;
    }

protected:
    bool event(QEvent* e) override {
        switch (e->type()) {
            case QEvent::Close: {
                e->ignore();
                Push(Make(HostEventKind::Close));
                return true;
            }
            case QEvent::FocusIn: {
                // The answer to a request of ours: every request before it
                // has been answered or lost. A focus that arrives while a
                // request of ours is still on its way is an older change
                // (or the window manager's choice as a window closed) that
                // the request overrides. Any other is the user's.
                auto mine = std::find_if(g_asked.begin(), g_asked.end(),
                                         [this](const ASKED& a) { return a.host == this; });
                if (mine != g_asked.end()) {
                    g_asked.erase(g_asked.begin(), mine + 1);
                    break;
                }
                if (!g_asked.empty() && Now() - g_asked.front().time < kAskedAnswerMs) break;
                g_asked.clear();
                Push(Make(HostEventKind::Activate));
                break;
            }
            case QEvent::FocusOut:
                // Only the user's switch to another application takes the
                // activation away; moving between our own windows is the
                // window system's business (the new window's FocusIn).
                if (!QGuiApplication::focusWindow()) Push(Make(HostEventKind::Deactivate));
                break;
            case QEvent::WindowStateChange: {
                HostEvent ev = Make(HostEventKind::State);
                Qt::WindowStates s = windowStates();
                ev.state = (s & Qt::WindowMinimized) ? 1 : (s & Qt::WindowMaximized) ? 2 : 0;
                Push(ev);
                break;
            }
            case QEvent::DragEnter:
            case QEvent::DragMove:
            case QEvent::DragLeave:
            case QEvent::Drop: return BackendHostDragEvent(owner, ImageLogicalHeight(image), e);
            case QEvent::Expose:
                // Shown at the window system's next flush, with what was
                // drawn meanwhile: a window shown and then filled reaches
                // the screen once, filled.
                if (isExposed()) pending = QRect(0, 0, ImageLogicalWidth(image), ImageLogicalHeight(image));
                return true;
            case QEvent::Resize:
            case QEvent::Move: {
                HostEvent ev = Make(HostEventKind::Geometry);
                QRect g = geometry();
                LONG screenCy = 0, screenCx = 0;
                BackendScreenSize(&screenCx, &screenCy);
                ev.x = g.x();
                ev.y = screenCy - (g.y() + g.height());
                ev.cx = g.width();
                ev.cy = g.height();
                Push(ev);
                break;
            }
            default: break;
        }
        return QWindow::event(e);
    }

    void mouseEvent(QMouseEvent* e, HostEventKind k) {
        HostEvent ev = Make(k);
        QPointF p = e->position();
        ev.x = static_cast<LONG>(p.x());
        ev.y = ImageLogicalHeight(image) - 1 - static_cast<LONG>(p.y());
        ev.kbd = KbdFlags(e->modifiers());
        switch (e->button()) {
            case Qt::LeftButton: ev.button = 1; break;
            case Qt::RightButton: ev.button = 2; break;
            case Qt::MiddleButton: ev.button = 3; break;
            default: ev.button = 0; break;
        }
        if (k != HostEventKind::MouseMove && ev.button == 0) return;
        Push(ev);
    }
    void mousePressEvent(QMouseEvent* e) override {
        g_loneAlt = false;
        mouseEvent(e, HostEventKind::ButtonDown);
    }
    void mouseReleaseEvent(QMouseEvent* e) override { mouseEvent(e, HostEventKind::ButtonUp); }
    // The host also delivers the second press of a double click as a press;
    // the window system tells double clicks itself.
    void mouseDoubleClickEvent(QMouseEvent*) override {}
    void mouseMoveEvent(QMouseEvent* e) override { mouseEvent(e, HostEventKind::MouseMove); }

    void wheelEvent(QWheelEvent* e) override {
        static int rest = 0;  // high-resolution wheels send parts of a notch
        rest += e->angleDelta().y();
        const int notches = rest / 120;
        if (notches == 0) return;
        rest -= notches * 120;
        HostEvent ev = Make(HostEventKind::Wheel);
        QPointF p = e->position();
        ev.x = static_cast<LONG>(p.x());
        ev.y = ImageLogicalHeight(image) - 1 - static_cast<LONG>(p.y());
        ev.state = notches;
        ev.kbd = KbdFlags(e->modifiers());
        Push(ev);
    }

    void keyEvent(QKeyEvent* e, bool release) {
        // A held key repeats as presses only (KC_PREVDOWN), as in PM.
        if (release && e->isAutoRepeat()) return;
        HostEvent ev = Make(HostEventKind::Key);
        PMKEY k =
            BackendTranslateKey(e->key(), static_cast<int>(e->modifiers()), e->text().toStdString(), release);
        if (e->isAutoRepeat() && !release) k.fs |= KC_PREVDOWN;
        if (e->key() == Qt::Key_Alt) {
            if (!release)
                g_loneAlt = true;
            else if (g_loneAlt)
                k.fs |= KC_LONEKEY;
        } else if (!release) {
            g_loneAlt = false;
        }
        ev.fs = k.fs;
        ev.scan = k.scan;
        ev.ch = k.ch;
        ev.vk = k.vk;
        ev.repeat = 1;
        Push(ev);
    }
    void keyPressEvent(QKeyEvent* e) override { keyEvent(e, false); }
    void keyReleaseEvent(QKeyEvent* e) override { keyEvent(e, true); }
};

QImage* BackendQImage(BackendHost* h) {
    return h ? &h->image : nullptr;
}

QWindow* BackendQWindow(BackendHost* h) {
    return h;
}

void BackendSetIconImage(BackendHost* h, const QImage& image) {
    if (!h || image.isNull()) return;
    QIcon icon(QPixmap::fromImage(image));
    h->setIcon(icon);
    // The first icon given is the program's: every other top-level window
    // (dialogs, message boxes, the help window) shows it too, so the task
    // bar shows one program.
    if (g_app && QGuiApplication::windowIcon().isNull()) QGuiApplication::setWindowIcon(icon);
}

bool BackendStart() {
    if (g_app) return true;
    if (QCoreApplication::instance()) {
        g_app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
        if (!g_app) return false;
    } else {
        static int argc = 1;
        static char arg0[] = "panthel";
        static char* argv[] = {arg0, nullptr};
        DosHostQuietSessionBus();
        g_app = new QGuiApplication(argc, argv);
    }
    g_app->setQuitOnLastWindowClosed(false);
    // The window class and the desktop entry the host groups our windows by.
    QGuiApplication::setApplicationName(QStringLiteral("panthel"));
    QGuiApplication::setDesktopFileName(QStringLiteral("panthel"));
#ifndef QT_NO_SESSIONMANAGER
    // The desktop session asks its programs to save their state before it
    // ends; the window system hands that on as WM_SAVEAPPLICATION.
    QObject::connect(g_app, &QGuiApplication::commitDataRequest, [](QSessionManager&) {
        HostEvent ev{};
        ev.kind = HostEventKind::SessionEnd;
        Push(ev);
    });
#endif
    g_mainThread = QThread::currentThread();
    g_waitTimer = new QTimer();
    g_waitTimer->setSingleShot(true);
    QObject::connect(g_waitTimer, &QTimer::timeout, [] {});
    g_clock.start();
    return true;
}

bool BackendStarted() {
    return g_app != nullptr;
}

bool BackendIsMainThread() {
    return g_mainThread && QThread::currentThread() == g_mainThread;
}

void BackendPoll() {
    if (!g_app || !BackendIsMainThread()) return;
    ApplyPendingPointer();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

namespace {
int g_waitDepth = 0;  // the main thread's own
}  // namespace

bool BackendWaiting() {
    return g_waitDepth > 0;
}

void BackendWait(int timeoutMs) {
    if (!g_app || !BackendIsMainThread()) return;
    if (timeoutMs == 0) {
        BackendPoll();
        return;
    }
    ApplyPendingPointer();
    if (timeoutMs > 0) g_waitTimer->start(timeoutMs);
    ++g_waitDepth;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    --g_waitDepth;
    if (timeoutMs > 0) g_waitTimer->stop();
}

void BackendWake() {
    if (!g_mainThread) return;
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance(g_mainThread)) d->wakeUp();
}

bool BackendTakeEvent(HostEvent* ev) {
    std::lock_guard<std::mutex> lock(g_eventLock);
    if (g_events.empty()) return false;
    *ev = g_events.front();
    g_events.pop_front();
    return true;
}

bool BackendHasEvents() {
    std::lock_guard<std::mutex> lock(g_eventLock);
    return !g_events.empty();
}

void BackendInjectEvent(const HostEvent& ev) {
    HostEvent e = ev;
    if (e.time == 0) e.time = Now();
    {
        std::lock_guard<std::mutex> lock(g_eventLock);
        g_events.push_back(e);
    }
    BackendWake();
}

BackendHost* BackendCreateHost(HostKind kind, ULONG deco, BackendHost* transientParent, void* owner) {
    if (!g_app) return nullptr;
    auto* h = new BackendHost(kind, owner);
    h->setSurfaceType(QSurface::RasterSurface);
    Qt::WindowFlags f;
    switch (kind) {
        case HostKind::Frame:
            f = Qt::Window | Qt::CustomizeWindowHint;
            if (deco & HOSTDECO_TITLE) f |= Qt::WindowTitleHint;
            if (deco & HOSTDECO_SYSMENU) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            if (deco & HOSTDECO_MIN) f |= Qt::WindowMinimizeButtonHint;
            if (deco & HOSTDECO_MAX) f |= Qt::WindowMaximizeButtonHint;
            if (!deco) f = Qt::Window | Qt::FramelessWindowHint;
            break;
        case HostKind::Dialog:
            f = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            break;
        case HostKind::Popup: f = Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus; break;
    }
    h->setFlags(f);
    if (transientParent) h->setTransientParent(transientParent);
    return h;
}

void BackendDestroyHost(BackendHost* h) {
    if (!h) return;
    if (g_cursorHost == h) g_cursorHost = nullptr;
    ForgetAsked(h);
    {
        std::lock_guard<std::mutex> lock(g_eventLock);
        for (auto it = g_events.begin(); it != g_events.end();) {
            if (it->host == h)
                it = g_events.erase(it);
            else
                ++it;
        }
    }
    h->destroy();
    delete h;
}

void BackendSetTitle(BackendHost* h, const char* utf8) {
    if (h) h->setTitle(QString::fromUtf8(utf8 ? utf8 : ""));
}

void BackendSetGeometry(BackendHost* h, LONG x, LONG y, LONG cx, LONG cy) {
    if (!h) return;
    if (cx < 1) cx = 1;
    if (cy < 1) cy = 1;
    LONG scx = 0, scy = 0;
    BackendScreenSize(&scx, &scy);
    const qreal dpr = h->devicePixelRatio();
    if (ImageLogicalWidth(h->image) != cx || ImageLogicalHeight(h->image) != cy ||
        h->image.devicePixelRatio() != dpr) {
        QImage next(qRound(cx * dpr), qRound(cy * dpr), QImage::Format_RGB32);
        next.setDevicePixelRatio(dpr);
        next.fill(QColor(204, 204, 204));
        if (!h->image.isNull()) {
            // Keep what was drawn, anchored at the lower left as PM's origin is.
            QPainter p(&next);
            p.drawImage(QPointF(0, cy - ImageLogicalHeight(h->image)), h->image);
        }
        h->image = std::move(next);
    }
    QRect want(x, scy - (y + cy), cx, cy);
    if (h->geometry() != want) h->setGeometry(want);
}

void BackendShow(BackendHost* h, bool show) {
    if (!h) return;
    if (show) {
        if (h->kind == HostKind::Popup)
            h->show();
        else
            h->show();
    } else {
        ForgetAsked(h);  // a hidden window is not given the focus
        h->hide();
    }
}

void BackendSetState(BackendHost* h, int state) {
    if (!h) return;
    Qt::WindowStates s = state == 1   ? Qt::WindowMinimized
                         : state == 2 ? Qt::WindowMaximized
                                      : Qt::WindowNoState;
    if (h->windowStates() != s) h->setWindowStates(s);
}

void BackendActivate(BackendHost* h) {
    if (!h || !h->isVisible() || h->kind == HostKind::Popup) return;
    h->raise();
    // A window that holds the host's focus, with no other request on its
    // way, has what is asked: a request would not be answered.
    if (g_asked.empty() && QGuiApplication::focusWindow() == h) return;
    g_asked.push_back(ASKED{h, Now()});
    h->requestActivate();
}

void BackendRaise(BackendHost* h) {
    if (h && h->isVisible()) h->raise();
}

unsigned long BackendHostId(BackendHost* h) {
    return h ? static_cast<unsigned long>(h->winId()) : 0;
}

void BackendSetEnabled(BackendHost*, bool) {}

LONG BackendImageWidth(BackendHost* h) {
    return h ? ImageLogicalWidth(h->image) : 0;
}
LONG BackendImageHeight(BackendHost* h) {
    return h ? ImageLogicalHeight(h->image) : 0;
}

void BackendFlush(BackendHost* h, LONG xLeft, LONG yBottom, LONG xRight, LONG yTop) {
    if (!h || h->image.isNull()) return;
    const int H = ImageLogicalHeight(h->image);
    const QRect area = h->pending.united(QRect(xLeft, H - yTop, xRight - xLeft, yTop - yBottom));
    h->pending = QRect();
    h->Paint(area);
}

unsigned long BackendScreenCopies() {
    return g_screenCopies;
}

void BackendFlushAll() {
    for (QWindow* w : QGuiApplication::topLevelWindows()) {
        auto* h = dynamic_cast<BackendHost*>(w);
        if (!h || h->pending.isEmpty()) continue;
        const QRect area = h->pending;
        h->pending = QRect();
        h->Paint(area);
    }
}

namespace {

// A flashing text cursor blinks at the system's cursor rate, lit again
// whenever it moves.
void Blink() {
    if (!g_cursorHost || !g_cursorHost->cursorVisible) return;
    g_cursorHost->cursorLit = !g_cursorHost->cursorLit;
    g_cursorHost->Paint(g_cursorHost->cursorRect);
}

}  // namespace

void BackendSetTextCursor(BackendHost* h, bool visible, LONG x, LONG y, LONG cx, LONG cy, ULONG style) {
    if (!h) return;
    const int H = ImageLogicalHeight(h->image);
    const QRect rect(x, H - (y + cy), cx, cy);
    // Programs hide and show their cursor around much of what they do: a
    // cursor that stays as it is neither repaints nor restarts its blink.
    if (visible == h->cursorVisible && (!visible || (rect == h->cursorRect && style == h->cursorStyle)))
        return;
    QRect old = h->cursorRect;
    bool wasVisible = h->cursorVisible && h->cursorLit;
    h->cursorVisible = visible;
    h->cursorLit = true;
    h->cursorRect = rect;
    h->cursorStyle = style;
    // Shown at the next flush, with the drawing done meanwhile.
    if (wasVisible) h->pending = h->pending.united(old);
    if (visible) h->pending = h->pending.united(h->cursorRect);
    const bool flash = visible && (style & CURSOR_FLASH);
    if (!g_blink && g_app && flash) {
        g_blink = new QTimer();
        QObject::connect(g_blink, &QTimer::timeout, Blink);
    }
    if (visible)
        g_cursorHost = h;
    else if (g_cursorHost == h)
        g_cursorHost = nullptr;
    if (!g_blink) return;
    if (flash)
        g_blink->start(500);
    else if (!g_cursorHost || g_cursorHost == h)
        g_blink->stop();
}

LONG BackendShownPixel(BackendHost* h, LONG x, LONG y, LONG imagePixel) {
    if (!h || imagePixel < 0) return imagePixel;
    // The one pixel drawn as the window draws it, through the same cursor
    // drawing.
    const QPoint at(x, ImageLogicalHeight(h->image) - 1 - y);
    QImage one(1, 1, QImage::Format_RGB32);
    one.fill(QColor::fromRgb(static_cast<QRgb>(imagePixel) | 0xFF000000));
    {
        QPainter p(&one);
        p.translate(-at.x(), -at.y());
        h->DrawCursor(p, QRect(at, QSize(1, 1)));
    }
    return static_cast<LONG>(one.pixel(0, 0) & 0xFFFFFF);
}

namespace {

// A pointer shape asked for before anything of ours reached the screen (-1:
// none). The first shape costs the host a load of its pointer theme's
// pictures (the wait pointer's several frames): over a window that shows
// nothing yet it would only delay the first frame, so it is given once
// that frame is on the screen.
LONG g_pendingPointer = -1;

void ApplyPointerShape(LONG sptr) {
    Qt::CursorShape shape = Qt::ArrowCursor;
    switch (sptr) {
        case SPTR_TEXT: shape = Qt::IBeamCursor; break;
        case SPTR_WAIT: shape = Qt::WaitCursor; break;
        case SPTR_SIZE:
        case SPTR_MOVE: shape = Qt::SizeAllCursor; break;
        case SPTR_SIZENWSE: shape = Qt::SizeFDiagCursor; break;
        case SPTR_SIZENESW: shape = Qt::SizeBDiagCursor; break;
        case SPTR_SIZEWE: shape = Qt::SizeHorCursor; break;
        case SPTR_SIZENS: shape = Qt::SizeVerCursor; break;
        case SPTR_ILLEGAL: shape = Qt::ForbiddenCursor; break;
        case SPTR_FILE:
        case SPTR_MULTFILE:
        case SPTR_FOLDER: shape = Qt::DragCopyCursor; break;
        default: break;
    }
    for (QWindow* w : QGuiApplication::topLevelWindows()) {
        if (w->cursor().shape() != shape) w->setCursor(QCursor(shape));
    }
}

void ApplyPendingPointer() {
    if (g_pendingPointer < 0 || g_screenCopies == 0) return;
    const LONG sptr = g_pendingPointer;
    g_pendingPointer = -1;
    ApplyPointerShape(sptr);
}

}  // namespace

void BackendSetPointerShape(LONG sptr) {
    if (!g_app) return;
    if (g_screenCopies == 0) {
        g_pendingPointer = sptr;
        return;
    }
    g_pendingPointer = -1;
    ApplyPointerShape(sptr);
}

void BackendScreenSize(LONG* cx, LONG* cy) {
    QScreen* s = g_app ? QGuiApplication::primaryScreen() : nullptr;
    if (s) {
        *cx = s->geometry().width();
        *cy = s->geometry().height();
    } else {
        *cx = 1024;
        *cy = 768;
    }
}

// Qt's GUI module has no bell of its own; the alarm is silent.
void BackendBeep() {}

USHORT BackendQueryModifiers() {
    if (!g_app) return 0;
    return KbdFlags(QGuiApplication::queryKeyboardModifiers());
}

QImage BackendScreenImage() {
    LONG cx = 0, cy = 0;
    BackendScreenSize(&cx, &cy);
    // At the screen's own resolution: a screen with a device pixel ratio of
    // 2 gives a picture of twice the size.
    QScreen* s = g_app ? QGuiApplication::primaryScreen() : nullptr;
    const qreal dpr = s ? s->devicePixelRatio() : 1.0;
    QImage screen(qRound(cx * dpr), qRound(cy * dpr), QImage::Format_RGB32);
    screen.setDevicePixelRatio(dpr);
    screen.fill(QColor(0, 128, 128));
    QPainter p(&screen);
    // Hosts in the order the host stacks them is not known here; owned
    // windows (dialogs, pop-ups) go over the others.
    std::vector<BackendHost*> hosts;
    for (QWindow* w : QGuiApplication::topLevelWindows()) {
        auto* h = dynamic_cast<BackendHost*>(w);
        if (h && h->isVisible() && !h->image.isNull()) hosts.push_back(h);
    }
    std::stable_sort(hosts.begin(), hosts.end(), [](BackendHost* a, BackendHost* b) {
        auto rank = [](BackendHost* h) {
            return h->kind == HostKind::Frame ? 0 : h->kind == HostKind::Dialog ? 1 : 2;
        };
        return rank(a) < rank(b);
    });
    for (BackendHost* h : hosts) p.drawImage(h->geometry().topLeft(), h->image);
    return screen;
}

bool BackendSavePng(BackendHost* h, const std::string& path) {
    if (!g_app) return false;
    QImage img = h ? h->image : BackendScreenImage();
    return img.save(QString::fromStdString(path), "PNG");
}

std::string BackendClipboardText() {
    if (!g_app) return {};
    return QGuiApplication::clipboard()->text().toStdString();
}

void BackendSetClipboardText(const std::string& utf8) {
    if (g_app) QGuiApplication::clipboard()->setText(QString::fromStdString(utf8));
}
