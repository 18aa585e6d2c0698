// The viewer on large files: opening a 1 GiB text file and showing its end,
// and finding a string that is not there in 200 MiB of text, against
// `grep -ci` on the same file in the same run.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_util.h"
#include "dos/dos_host.h"
#include "viewer/viewer.h"

namespace {

// Lines of words of varied lengths, the way prose or a log looks.
bool WriteTextFile(const std::string& path, long long bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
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

}  // namespace

int main() {
    using namespace panthel_bench;
    std::string dir = MakeTempDir("viewer");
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
        if (ViewSearch(absent, NoCancel, &lineStart, &column) != 0) std::abort();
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

    RemoveTree(dir);
    return 0;
}
