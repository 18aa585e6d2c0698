// Host descriptors whose readiness wakes the main thread's wait.
#include <QSocketNotifier>
#include <map>

#include "backend/backend.h"

bool BackendWatchReadable(int fd, void (*onReadable)()) {
    static std::map<int, QSocketNotifier*> notifiers;
    // A notifier is served by the event loop of the thread that made it, hence the started and
    // main-thread checks.
    if (fd < 0 || !BackendStarted() || !BackendIsMainThread()) return false;
    // A descriptor already watched keeps its first callback; the new onReadable is dropped, yet
    // the answer is true.
    if (notifiers.count(fd)) return true;
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read);
    QObject::connect(notifier, &QSocketNotifier::activated, [onReadable] { onReadable(); });
    notifiers[fd] = notifier;
    return true;
}
