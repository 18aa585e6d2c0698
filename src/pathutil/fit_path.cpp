// Shortening a path to a width: "C:\..." followed by the path's tail.
#include "pathutil/fit_path.h"

#include <cstring>
#include <vector>

#include "gpi/gpi.h"
#include "pm/pm.h"

namespace {

// Room kept at the right of a path shown whole.
constexpr LONG kRightMargin = 25;
// The prefix "X:\..." is given seven times the width of the first character.
constexpr LONG kPrefixChars = 7;

char fitPathBuffer[FIT_PATH_BYTES];

// Shortens text to width pixels as measured in hps and writes the result
// into dest (which may be text itself).
void FitTextInPS(HPS hps, LONG width, PCSZ text, PSZ dest) {
    const LONG n = static_cast<LONG>(std::strlen(text));
    if (n < 3) {
        std::memmove(dest, text, static_cast<size_t>(n) + 1);
        return;
    }
    // Every character's position is kept, however long the text.
    std::vector<POINTL> x(static_cast<size_t>(n) + 1);
    if (!GpiQueryCharStringPos(hps, 0, n, text, nullptr, x.data())) {
        std::memmove(dest, text, static_cast<size_t>(n) + 1);
        return;
    }
    const LONG origin = x[0].x;
    auto at = [&](LONG i) { return x[static_cast<size_t>(i)].x - origin; };
    if (at(n) <= width - kRightMargin) {
        std::memmove(dest, text, static_cast<size_t>(n) + 1);
        return;
    }
    // Walk back from the last character until the tail and the prefix's
    // room no longer fit; the character that overflows is kept.
    LONG budget = kPrefixChars * at(1);
    LONG k = n - 1;
    bool overflowed = false;
    for (;;) {
        budget += at(k + 1) - at(k);
        if (budget > width) {
            overflowed = true;
            break;
        }
        if (k == 0) break;
        --k;
    }
    // The bytes of one character share its position: a tail that starts
    // inside a UTF-8 sequence starts at its first byte instead.
    while (overflowed && k > 0 && (static_cast<unsigned char>(text[k]) & 0xC0) == 0x80 && at(k) == at(k - 1))
        --k;
    // Without an overflow the tail would be the whole path and repeat the
    // drive prefix: the path is then shown whole.
    if (!overflowed) {
        std::memmove(dest, text, static_cast<size_t>(n) + 1);
        return;
    }
    const LONG tail = n - k;
    std::memmove(dest + 6, text + k, static_cast<size_t>(tail) + 1);
    // dest may be text: the first two characters are still in place.
    dest[0] = text[0];
    dest[1] = text[1];
    std::memcpy(dest + 2, "\\...", 4);
}

LONG WidthOf(HWND hwnd) {
    RECTL r{};
    if (!WinQueryWindowRect(hwnd, &r)) return 0;
    return r.xRight - r.xLeft;
}

}  // namespace

void FitPath(HWND hwnd, PCSZ path, PSZ dest) {
    if (!path || !dest) return;
    HPS hps = WinGetPS(hwnd);
    if (!hps) {
        std::memmove(dest, path, std::strlen(path) + 1);
        return;
    }
    FitTextInPS(hps, WidthOf(hwnd), path, dest);
    WinReleasePS(hps);
}

PSZ FitPathToItem(HWND hwndDlg, PCSZ path, ULONG idItem) {
    if (!hwndDlg || !path) return fitPathBuffer;
    // A path longer than the buffer keeps its first two characters and its
    // end: the end names what is being worked on, and the shortening that
    // follows drops the middle anyway.
    const size_t n = std::strlen(path), room = FIT_PATH_BYTES - FIT_PATH_GROWTH - 1;
    if (n > room) {
        fitPathBuffer[0] = path[0];
        fitPathBuffer[1] = path[1];
        std::memmove(fitPathBuffer + 2, path + n - (room - 2), room - 2);
        fitPathBuffer[room] = '\0';
    } else {
        std::memmove(fitPathBuffer, path, n + 1);
    }
    HWND item = WinWindowFromID(hwndDlg, idItem);
    if (!item) return fitPathBuffer;
    HPS hps = WinGetPS(hwndDlg);
    if (!hps) return fitPathBuffer;
    FitTextInPS(hps, WidthOf(item), fitPathBuffer, fitPathBuffer);
    WinReleasePS(hps);
    return fitPathBuffer;
}
