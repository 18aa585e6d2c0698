// The viewer on large files: opening a 1 GiB text file and showing its end,
// and finding a string that is not there in 200 MiB of text, against
// `grep -ci` on the same file in the same run. Then the viewer window of
// the running program (offscreen): a 1 GiB file opened and Ctrl+Page Down
// until its last rows are painted, and Page Down through 100 MiB of text.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_util.h"
#include "dos/dos_host.h"
#include "records/records.h"
#include "pm/pm.h"
#include "settings/config.h"
#include "shell/shell.h"
#include "testing/driver.h"
#include "viewer/viewer.h"

namespace {

// Lines of words of varied lengths, the way prose or a log looks.
std::string TextChunk() {
    std::string chunk;
    unsigned seed = 12345;
    while (chunk.size() < (1u << 20)) {
        std::string line;
        int words = 4 + int(seed % 12);
        for (int w = 0; w < words; w++) {
            seed = seed * 1103515245u + 12345u;
            line += std::string(1 + (seed >> 16) % 10, char('a' + (seed >> 8) % 26));
            line += ' ';
        }
        line.back() = '\r';
        line += '\n';
        chunk += line;
    }
    return chunk;
}

bool WriteTextFile(const std::string& path, long long bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const std::string chunk = TextChunk();
    for (long long written = 0; written < bytes;) {
        size_t n =
            static_cast<size_t>(std::min<long long>(bytes - written, static_cast<long long>(chunk.size())));
        if (std::fwrite(chunk.data(), 1, n, f) != n) {
            std::fclose(f);
            return false;
        }
        written += static_cast<long long>(n);
    }
    return std::fclose(f) == 0;
}

ULONG NoCancel(LONG) {
    return 1;
}

// A sparse file of `bytes`: text in its first and its last mebibyte, a hole
// between them.
bool WriteSparseFile(const std::string& path, long long bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const std::string chunk = TextChunk();
    bool ok = std::fwrite(chunk.data(), 1, chunk.size(), f) == chunk.size() &&
              fseeko(f, static_cast<off_t>(bytes - static_cast<long long>(chunk.size())), SEEK_SET) == 0 &&
              std::fwrite(chunk.data(), 1, chunk.size(), f) == chunk.size();
    return std::fclose(f) == 0 && ok;
}

void CloseViewerWindow() {
    if (viewerRecord.hwnd) WinSendMsg(viewerRecord.hwnd, WM_CLOSE, MPVOID, MPVOID);
    DriverRunUntilIdle();
}

void OpenViewerWindow(const char* path) {
    OpenViewer(HWND_DESKTOP, path);
    if (!DriverRunUntilIdle(60000) || !viewFile.open) std::abort();
}

// The viewer window of the whole program on the offscreen screen.
void BenchViewerWindow(const std::string& dir) {
    using namespace panthel_bench;
    char program[] = "panthel";
    char* argv[] = {program, nullptr};
    if (ShellStartUp(1, argv) != 0) std::abort();
    DriverRunUntilIdle();

    const std::string sparse = dir + "/sparse.dat";
    if (!WriteSparseFile(sparse, 1LL << 30)) std::abort();
    double openEnd = MedianSeconds(
        9,
        [] {
            OpenViewerWindow("B:\\SPARSE.DAT");
            DriverKey("Ctrl+PageDown");
            if (!DriverRunUntilIdle(60000) || viewFile.bottom != viewFile.dataEnd) std::abort();
        },
        CloseViewerWindow);
    ReportMs("viewer_window_open_1gib_ctrl_pagedown", openEnd);
    double end = MedianSeconds(
        9,
        [] {
            DriverKey("Ctrl+PageDown");
            if (!DriverRunUntilIdle(60000) || viewFile.bottom != viewFile.dataEnd) std::abort();
        },
        [] {
            CloseViewerWindow();
            OpenViewerWindow("B:\\SPARSE.DAT");
        });
    ReportMs("viewer_window_ctrl_pagedown_1gib", end);
    CloseViewerWindow();
    std::remove(sparse.c_str());

    // Page Down through 100 MiB: pages from five places of the file.
    const std::string text = dir + "/pages.txt";
    if (!WriteTextFile(text, 100LL << 20)) std::abort();
    OpenViewerWindow("B:\\PAGES.TXT");
    constexpr int kPages = 200;
    int place = 0;
    // Every Page Down of the batch must move the top row down (checked as
    // it goes: reading a field costs nothing beside a page).
    int unmoved = 0;
    double batch = MedianSeconds(
        5,
        [&unmoved] {
            for (int i = 0; i < kPages; i++) {
                const LONGLONG before = viewFile.top;
                DriverKey("PageDown");
                DriverRunUntilIdle();
                if (viewFile.top <= before) ++unmoved;
            }
        },
        [&place] { ViewRequest(VIEW_REQUEST_GOTO, (100LL << 20) / 5 * place++); });
    if (unmoved == 0)
        ReportMs("viewer_window_pagedown_100mib_per_page", batch / kPages);
    else
        NotMeasured("viewer_window_pagedown_100mib_per_page",
                    std::to_string(unmoved) + " pages did not move the top row down");
    CloseViewerWindow();
    std::remove(text.c_str());

    CloseProgram();
}

}  // namespace

int main() {
    using namespace panthel_bench;
    std::string dir = MakeTempDir("viewer");
    // Headless, on temporary drives and a temporary profile.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("HOME", dir.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir + "/.config").c_str(), 1);
    setenv("PANTHEL_PROFILE", (dir + "/user.ini").c_str(), 1);
    setenv("PANTHEL_DRIVES", ("B=" + dir).c_str(), 1);
    DosHostReset();
    MemoryRowsInstall(50, 120);

    // Open a 1 GiB file and go to its end.
    const std::string big = dir + "/big.txt";
    if (!WriteTextFile(big, 1LL << 30)) {
        std::fprintf(stderr, "cannot write %s\n", big.c_str());
        RemoveTree(dir);
        return 1;
    }
    // Both measurements start from the page cache.
    if (RunCommand("cat '" + big + "' > /dev/null") != 0) {
        NotMeasured("viewer_open_1gib_and_end", "the file could not be read");
        RemoveTree(dir);
        return 1;
    }
    double openEnd = MedianSeconds(9, [] {
        if (ViewLoadFile("B:\\BIG.TXT") != 0) std::abort();
        ViewTakeSurfaceSize();
        ViewRedrawFromPosition();
        ViewEnd();
        if (viewFile.bottom != viewFile.dataEnd) std::abort();
        ViewUnloadFile();
    });
    ReportMs("viewer_open_1gib_and_end", openEnd);
    std::remove(big.c_str());

    // Find a string that is not there in 200 MiB.
    const std::string text = dir + "/find.txt";
    if (!WriteTextFile(text, 200LL << 20)) {
        std::fprintf(stderr, "cannot write %s\n", text.c_str());
        RemoveTree(dir);
        return 1;
    }
    if (RunCommand("cat '" + text + "' > /dev/null") != 0) {
        NotMeasured("viewer_find_absent_200mib", "the file could not be read");
        RemoveTree(dir);
        return 1;
    }
    const char* absent = "Zq7Absent";
    double ours = MedianSeconds(3, [&] {
        if (ViewLoadFile("B:\\FIND.TXT") != 0) std::abort();
        ViewTakeSurfaceSize();
        ViewRedrawFromPosition();
        LONGLONG lineStart = 0;
        LONG column = 0;
        if (ViewSearch(absent, 0, NoCancel, &lineStart, &column) != 0) std::abort();
        ViewUnloadFile();
    });
    const std::string grep = std::string("grep -ci '") + absent + "' '" + text + "' > /dev/null";
    // grep answers 1 when no line holds the string: the search was done.
    int grepFailures = 0;
    double reference = MedianSeconds(3, [&] {
        if (RunCommand(grep) != 1) ++grepFailures;
    });
    if (grepFailures == 0)
        Report("viewer_find_absent_200mib", ours, reference);
    else
        NotMeasured("viewer_find_absent_200mib", "grep did not search the whole file without a match");
    std::remove(text.c_str());

    BenchViewerWindow(dir);

    RemoveTree(dir);
    return 0;
}
