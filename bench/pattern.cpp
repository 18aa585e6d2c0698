// Filtering the names of a directory of 65,000 files through a custom
// pattern, against the same work in this process on the host (readdir, a
// statx of each entry as our search must, fnmatch), and as a second line
// against find -maxdepth 1 -name (which never stats); the matcher alone
// over the same names held in memory; and hostile patterns. Every count is
// checked after the timing against fnmatch's.
#include <fnmatch.h>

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
// The answers of the hostile patterns: none of the three fits the compiled
// pattern's room, so each is refused and fits nothing.
constexpr ULONG HOSTILE_300_STARS = 0;
constexpr ULONG HOSTILE_UNTERMINATED = 0;
constexpr ULONG HOSTILE_CLASS = 0;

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
    long expected = 0;
    for (const std::string& name : names) expected += fnmatch(pattern, name.c_str(), 0) == 0;
    int wrong = 0;
    const double ours = panthel_bench::MedianSeconds(7, [&] {
        if (FilterDirectory(pattern) != expected) ++wrong;
    });
    const double reference = panthel_bench::MedianSeconds(7, [&] {
        if (panthel_bench::HostFilterDirectory(dir, pattern) != expected) ++wrong;
    });
    const std::string command = "find '" + dir + "' -maxdepth 1 -name '" + pattern + "' > /dev/null";
    int findFailures = 0;
    const double findTime = panthel_bench::MedianSeconds(7, [&] {
        if (panthel_bench::RunCommand(command) != 0) ++findFailures;
    });
    if (wrong == 0) {
        panthel_bench::Report("pattern_filter_65000", ours, reference);
        if (findFailures == 0)
            panthel_bench::Report("pattern_filter_65000_against_find_without_stat", ours, findTime);
        else
            panthel_bench::NotMeasured("pattern_filter_65000_against_find_without_stat", "find failed");
    } else {
        panthel_bench::NotMeasured(
            "pattern_filter_65000",
            std::to_string(wrong) + " runs passed other than " + std::to_string(expected) + " names");
    }
    int wrongWalks = 0;
    const double walk = panthel_bench::MedianSeconds(7, [&] {
        if (WalkDirectory() != FILES) ++wrongWalks;
    });
    if (wrongWalks == 0)
        panthel_bench::ReportMs("pattern_directory_walk_only_65000", walk);
    else
        panthel_bench::NotMeasured("pattern_directory_walk_only_65000", "a walk missed names");

    // Classes and character types: "f", anything, a digit, 0 to 4, anything,
    // and an extension of T, any, T, in any case.
    long expectedMatches = 0;
    for (const std::string& name : names)
        expectedMatches += fnmatch("f*[0-9][0-4]*.t?t", name.c_str(), FNM_CASEFOLD) == 0;
    int wrongMatches = 0;
    const double matchOnly = panthel_bench::MedianSeconds(7, [&] {
        char text[SELECTION_PATTERN_BYTES];
        long n = 0;
        for (const std::string& name : names) {
            std::strcpy(text, "[f]*:d[0-4]*.T?T");
            n += static_cast<long>(NameMatchesPattern(name.c_str(), text));
        }
        if (n != expectedMatches) ++wrongMatches;
    });
    if (wrongMatches == 0 && expectedMatches > 0)
        panthel_bench::ReportMs("pattern_match_65000_names_in_memory", matchOnly);
    else
        panthel_bench::NotMeasured("pattern_match_65000_names_in_memory",
                                   "the matches differ from fnmatch's " + std::to_string(expectedMatches));

    // Patterns built to hurt, one name each: as many stars as fit against a
    // long name that almost fits them, 300 stars, and classes of 300 members.
    // One match costs less than the timer resolves: each sample is a batch,
    // divided by its count, and every answer of it is checked.
    std::string manyStars;
    for (int i = 0; i < 50; ++i) manyStars += "*A";
    manyStars += "B";
    std::string bigClass = "[";
    for (int i = 0; i < 300; ++i) bigClass += static_cast<char>('!' + i % 90);
    const struct {
        const char* name;
        std::string pattern;
        std::string file;
        ULONG answer;
    } hostile[] = {
        {"pattern_hostile_50_stars", manyStars, std::string(250, 'A'), 0},
        {"pattern_hostile_300_stars", std::string(300, '*'), "ANY.TXT", HOSTILE_300_STARS},
        {"pattern_hostile_unterminated_class", bigClass, "A", HOSTILE_UNTERMINATED},
        {"pattern_hostile_class_300_members", bigClass + "]", "A", HOSTILE_CLASS},
    };
    constexpr int kBatch = 1000;
    for (const auto& h : hostile) {
        std::vector<char> text(h.pattern.size() + 1);
        int wrongAnswers = 0;
        const double t = panthel_bench::MedianSeconds(21, [&] {
            for (int k = 0; k < kBatch; ++k) {
                // The matcher upper-cases its pattern in place: each call
                // gets the pattern as typed.
                std::memcpy(text.data(), h.pattern.c_str(), h.pattern.size() + 1);
                if (NameMatchesPattern(h.file.c_str(), text.data()) != h.answer) ++wrongAnswers;
            }
        });
        if (wrongAnswers == 0)
            panthel_bench::ReportMs(h.name, t / kBatch);
        else
            panthel_bench::NotMeasured(h.name,
                                       "the match answered otherwise than " + std::to_string(h.answer));
    }
    panthel_bench::RemoveTree(dir);
    return 0;
}
