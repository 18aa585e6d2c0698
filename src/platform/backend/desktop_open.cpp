// Handing a file to the application the desktop associates with its type.
#include <QByteArray>
#include <QDesktopServices>
#include <QUrl>

#include "backend/backend.h"

bool BackendOpenDocument(const std::string& hostPath) {
    if (hostPath.empty() || hostPath[0] != '/') return false;
    // The URL is built from the name's bytes, percent-encoded, so a name that
    // is not valid UTF-8 reaches the opener as the same bytes. Qt starts the
    // desktop's opener (xdg-open) directly with the URL as one argument,
    // never through a shell.
    const QByteArray encoded = "file://" + QByteArray::fromStdString(hostPath).toPercentEncoding("/");
    const QUrl url = QUrl::fromEncoded(encoded, QUrl::StrictMode);
    if (!url.isValid()) return false;
    return QDesktopServices::openUrl(url);
}
