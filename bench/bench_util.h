#pragma once
// Timing helpers for the benchmarks: medians of repeats, and the one line
// format every comparison prints.
#include <functional>
#include <string>
#include <vector>

namespace panthel_bench {

// Median wall-clock seconds of `repeats` runs of `work` (each preceded by
// `prepare`, which is not timed).
double MedianSeconds(int repeats, const std::function<void()>& work,
                     const std::function<void()>& prepare = {});

// "BENCH <name>: ours <t> s, reference <t> s, ratio <r>"
void Report(const std::string& name, double ours, double reference);
// "BENCH <name>: <t> ms" (six decimals below a millisecond)
void ReportMs(const std::string& name, double seconds);
// "BENCH <name>: not measured: <why>", in place of a figure when the work
// timed was not the work named (a wrong result, a failed call).
void NotMeasured(const std::string& name, const std::string& why);

// Runs a shell command line (benchmarks only: fixed, trusted command lines
// built by the benchmark itself) and returns its exit status (128 plus the
// signal when one ended it, -1 when no shell could be started).
int RunCommand(const std::string& cmd);

// The in-process references for work on directories, doing what ours must
// do: ours stats every entry it lists (the search returns sizes, dates and
// attributes), so these do too, where `ls` or `find` may not.
// readdir, a statx of each entry, and a sort of the names: the entries
// listed without "." and "..", or -1 when the directory cannot be read.
long HostListSorted(const std::string& dir);
// The same walk over every directory below root, with the stat of each
// entry telling the directories: the directories found below root (root
// itself not counted), or -1 when one cannot be read.
long HostWalkDirectories(const std::string& root);
// readdir, a statx of each entry, and fnmatch of its name against the
// pattern: the names that match, or -1.
long HostFilterDirectory(const std::string& dir, const std::string& pattern);

// What a tree holds, to check a copy: regular files, directories below
// the root, and the bytes of the files.
struct TreeFigures {
    long files = 0;
    long directories = 0;
    unsigned long long bytes = 0;
    bool operator==(const TreeFigures&) const = default;
};
TreeFigures FiguresOf(const std::string& root);
// "<files> files, <directories> directories, <bytes> bytes"
std::string Describe(const TreeFigures& figures);

// The whole program in this process, on the drive table given and a profile
// file of its own, started with the arguments (after the program name) and
// run until its panes are filled. False when it did not start.
bool StartProgram(const std::string& drives, const std::string& profileFile,
                  const std::vector<std::string>& arguments = {});
// Closes the program started so (no exit question) and shuts it down.
void CloseProgram();

// A fresh temporary directory, removed by the caller with RemoveTree.
std::string MakeTempDir(const std::string& tag);
void RemoveTree(const std::string& path);

}  // namespace panthel_bench
