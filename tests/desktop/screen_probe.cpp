// Reads the pixels of a real X display, for the desktop tests:
//   screen_probe shot FILE.png         the whole screen as a picture
//   screen_probe pixel X Y             one pixel as RRGGBB
//   screen_probe compare X Y FILE.png  how many pixels of the screen, from
//                                      X, Y on, differ from the picture:
//                                      "DIFFER <n> OF <total>"
//   screen_probe colour X Y CX CY      the colour most pixels of the area
//                                      have, as RRGGBB
// Coordinates are the screen's, from its upper left corner.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace {

QImage Screen() {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32) : QImage();
}

int Usage() {
    std::fprintf(stderr, "usage: screen_probe shot FILE | pixel X Y | compare X Y FILE\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    qputenv("QT_QPA_PLATFORM", "xcb");
    int qargc = 1;
    QGuiApplication app(qargc, argv);
    const QImage screen = Screen();
    if (screen.isNull()) {
        std::fprintf(stderr, "screen_probe: no screen\n");
        return 1;
    }
    if (std::strcmp(argv[1], "shot") == 0) return screen.save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 1;
    if (argc < 4) return Usage();
    const int x = std::atoi(argv[2]), y = std::atoi(argv[3]);
    if (std::strcmp(argv[1], "pixel") == 0) {
        if (!screen.rect().contains(x, y)) return 1;
        std::printf("%06X\n", screen.pixel(x, y) & 0xFFFFFF);
        return 0;
    }
    if (std::strcmp(argv[1], "compare") == 0 && argc >= 5) {
        const QImage picture = QImage(QString::fromLocal8Bit(argv[4])).convertToFormat(QImage::Format_RGB32);
        if (picture.isNull()) return 1;
        long differ = 0;
        for (int j = 0; j < picture.height(); ++j)
            for (int i = 0; i < picture.width(); ++i) {
                const bool on = screen.rect().contains(x + i, y + j);
                if (!on || (screen.pixel(x + i, y + j) & 0xFFFFFF) != (picture.pixel(i, j) & 0xFFFFFF))
                    ++differ;
            }
        std::printf("DIFFER %ld OF %ld\n", differ, static_cast<long>(picture.width()) * picture.height());
        return 0;
    }
    if (std::strcmp(argv[1], "colour") == 0 && argc >= 6) {
        const QRect area = QRect(x, y, std::atoi(argv[4]), std::atoi(argv[5])).intersected(screen.rect());
        std::map<QRgb, long> count;
        for (int j = area.top(); j <= area.bottom(); ++j)
            for (int i = area.left(); i <= area.right(); ++i) ++count[screen.pixel(i, j) & 0xFFFFFF];
        if (count.empty()) return 1;
        auto most = count.begin();
        for (auto it = count.begin(); it != count.end(); ++it)
            if (it->second > most->second) most = it;
        std::printf("%06X\n", most->first);
        return 0;
    }
    return Usage();
}
