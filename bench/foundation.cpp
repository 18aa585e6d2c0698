// A baseline for the benchmark harness itself: the cost of an empty timer.
#include "bench_util.h"

int main() {
    double t = panthel_bench::MedianSeconds(101, [] {});
    panthel_bench::ReportMs("timer_overhead", t);
    return 0;
}
