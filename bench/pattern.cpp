// Filtering the names of a directory of 65,000 files through a custom
// pattern, against find -maxdepth 1 -name on the same directory in the same
// run; and the matcher alone over the same names held in memory.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench_util.h"
#include "dos/dos.h"
#include "dos/dos_host.h"
#include "pattern/pattern.h"

namespace {

constexpr int FILES = 65000;

// The listing as the directory reader walks it: one entry per find call,
// each name tested against the pattern.
// The walk alone, without the test: what the platform's search costs.
int WalkDirectory() {
    HDIR hdir = HDIR_CREATE;
    FILEFINDBUF3 found{};
    ULONG count = 1;
    int seen = 0;
    APIRET rc = DosFindFirst("C:\\*.*", &hdir, 0x37, &found, sizeof found, &count, FIL_STANDARD);
    while (rc == NO_ERROR) {
        ++seen;
        count = 1;
        rc = DosFindNext(hdir, &found, sizeof found, &count);
    }
    DosFindClose(hdir);
    return seen;
}

int FilterDirectory(const char* pattern) {
    HDIR hdir = HDIR_CREATE;
    FILEFINDBUF3 found{};
    ULONG count = 1;
    int passed = 0;
    char text[SELECTION_PATTERN_BYTES];
    APIRET rc = DosFindFirst("C:\\*.*", &hdir, 0x37, &found, sizeof found, &count, FIL_STANDARD);
    while (rc == NO_ERROR) {
        std::strcpy(text, pattern);
        passed += static_cast<int>(NameMatchesPattern(found.achName, text));
        count = 1;
        rc = DosFindNext(hdir, &found, sizeof found, &count);
    }
    DosFindClose(hdir);
    return passed;
}

}  // namespace

int main() {
    const std::string dir = panthel_bench::MakeTempDir("pattern");
    if (dir.empty()) return 1;
    std::vector<std::string> names;
    for (int i = 0; i < FILES; ++i) {
        std::string name = "file" + std::to_string(i) + (i % 3 == 0 ? ".txt" : i % 3 == 1 ? ".log" : ".dat");
        std::ofstream(dir + "/" + name).put('x');
        names.push_back(name);
    }
    setenv("PANTHEL_DRIVES", ("C=" + dir).c_str(), 1);
    DosHostReset();

    const char* pattern = "*5?.txt";
    const int passed = FilterDirectory(pattern);
    std::printf("pattern %s passes %d of %d names\n", pattern, passed, FILES);
    const double ours = panthel_bench::MedianSeconds(7, [&] { FilterDirectory(pattern); });
    const std::string command = "find '" + dir + "' -maxdepth 1 -name '" + pattern + "' > /dev/null";
    const double reference = panthel_bench::MedianSeconds(7, [&] { panthel_bench::RunCommand(command); });
    panthel_bench::Report("pattern_filter_65000", ours, reference);
    panthel_bench::ReportMs("pattern_directory_walk_only_65000",
                            panthel_bench::MedianSeconds(7, [] { WalkDirectory(); }));

    const double matchOnly = panthel_bench::MedianSeconds(7, [&] {
        char text[SELECTION_PATTERN_BYTES];
        int n = 0;
        for (const std::string& name : names) {
            std::strcpy(text, "[f]*:d[0-4]*.T?T");
            n += static_cast<int>(NameMatchesPattern(name.c_str(), text));
        }
        if (n < 0) std::printf("%d\n", n);
    });
    panthel_bench::ReportMs("pattern_match_65000_names_in_memory", matchOnly);

    // Patterns built to hurt, one name each: as many stars as fit against a
    // long name that almost fits them, 300 stars, and classes of 300 members.
    std::string manyStars;
    for (int i = 0; i < 50; ++i) manyStars += "*A";
    manyStars += "B";
    std::string bigClass = "[";
    for (int i = 0; i < 300; ++i) bigClass += static_cast<char>('!' + i % 90);
    const struct {
        const char* name;
        std::string pattern;
        std::string file;
    } hostile[] = {
        {"pattern_hostile_50_stars", manyStars, std::string(250, 'A')},
        {"pattern_hostile_300_stars", std::string(300, '*'), "ANY.TXT"},
        {"pattern_hostile_unterminated_class", bigClass, "A"},
        {"pattern_hostile_class_300_members", bigClass + "]", "A"},
    };
    for (const auto& h : hostile) {
        std::vector<char> text(h.pattern.size() + 1);
        const double t = panthel_bench::MedianSeconds(
            21, [&] { NameMatchesPattern(h.file.c_str(), text.data()); },
            [&] { std::memcpy(text.data(), h.pattern.c_str(), h.pattern.size() + 1); });
        panthel_bench::ReportMs(h.name, t);
    }
    panthel_bench::RemoveTree(dir);
    return 0;
}
