// A baseline for the benchmark harness itself: what one reading of the
// clock costs. A pair of readings costs less than the clock resolves, so a
// batch of readings is timed and divided by its count.
#include <chrono>

#include "bench_util.h"

int main() {
    constexpr int kBatch = 100000;
    long long previous = 0;
    int backwards = 0;
    double t = panthel_bench::MedianSeconds(21, [&] {
        for (int i = 0; i < kBatch; ++i) {
            const long long now = std::chrono::steady_clock::now().time_since_epoch().count();
            if (now < previous) ++backwards;
            previous = now;
        }
    });
    if (backwards == 0)
        panthel_bench::ReportMs("timer_overhead_one_clock_reading", t / kBatch);
    else
        panthel_bench::NotMeasured("timer_overhead_one_clock_reading", "the steady clock went backwards");
    return 0;
}
