// Writes the program's icon as PNG files of the sizes desktops look for,
// for the installed desktop entry: make_icons <out dir> <size>...
// Each file is <out dir>/<size>x<size>/apps/panthel.png. The icon is pixel
// art, so it is scaled by whole pixels (nearest neighbour) and, for sizes
// smaller than the art, smoothly.
#include <QDir>
#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "gpi/gpi.h"
#include "resources/resource_tables.h"
#include "resources/resources.h"

namespace {

const BITMAPRES* ProgramIcon() {
    RESOURCETABLE table = BitmapResources();
    for (size_t i = 0; i < table.count; ++i)
        if (table.entries[i].type == RT_POINTER && table.entries[i].id == ICON_PROGRAM)
            return static_cast<const BITMAPRES*>(table.entries[i].data);
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_icons <out dir> <size>...\n");
        return 2;
    }
    const BITMAPRES* icon = ProgramIcon();
    if (!icon) {
        std::fprintf(stderr, "make_icons: the program icon is missing\n");
        return 1;
    }
    QImage art(static_cast<int>(icon->cx), static_cast<int>(icon->cy), QImage::Format_ARGB32);
    for (ULONG y = 0; y < icon->cy; ++y)
        for (ULONG x = 0; x < icon->cx; ++x)
            art.setPixel(static_cast<int>(x), static_cast<int>(y), icon->pixels[y * icon->cx + x]);
    for (int i = 2; i < argc; ++i) {
        int size = std::atoi(argv[i]);
        if (size <= 0) continue;
        Qt::TransformationMode mode =
            size >= static_cast<int>(icon->cx) ? Qt::FastTransformation : Qt::SmoothTransformation;
        QImage scaled = art.scaled(size, size, Qt::IgnoreAspectRatio, mode);
        std::string dir =
            std::string(argv[1]) + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
        if (!QDir().mkpath(QString::fromStdString(dir)) ||
            !scaled.save(QString::fromStdString(dir + "/panthel.png"), "PNG")) {
            std::fprintf(stderr, "make_icons: cannot write %s/panthel.png\n", dir.c_str());
            return 1;
        }
    }
    return 0;
}
