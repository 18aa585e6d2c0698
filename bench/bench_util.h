#pragma once
// Timing helpers for the benchmarks: medians of repeats, and the one line
// format every comparison prints.
#include <functional>
#include <string>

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
// built by the benchmark itself) and returns its exit status.
int RunCommand(const std::string& cmd);

// A fresh temporary directory, removed by the caller with RemoveTree.
std::string MakeTempDir(const std::string& tag);
void RemoveTree(const std::string& path);

}  // namespace panthel_bench
