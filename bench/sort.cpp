// Sorting a listing of 65,000 entries by each of the four orders (the
// Shell sort over the index array, with the national collating compare),
// and a list already in name order. Each result is checked after the
// timing: every entry once, each next to the one before in order.
#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench_util.h"
#include "records/records.h"
#include "dirlist/sort_marks.h"

namespace {

constexpr int ENTRIES = 65000;

struct Listing {
    std::vector<std::string> names;
    std::vector<FILEENTRY> entries;
    std::vector<FILEENTRY*> shuffled;  // the order the file system gave
    std::vector<FILEENTRY*> slots;
    DIRVIEW view{};
};

void Build(Listing& l) {
    std::mt19937 random(2026);
    const char* extensions[] = {"TXT", "EXE", "c", "H", "tar.gz", "", "DLL", "Md"};
    l.names.reserve(ENTRIES);
    for (int i = 0; i < ENTRIES; ++i) {
        std::string name = (random() % 2 ? "File" : "report_") + std::to_string(random() % 100000);
        const char* ext = extensions[random() % 8];
        if (*ext) name += std::string(".") + ext;
        l.names.push_back(name);
    }
    l.names[0] = "..";
    l.entries.reserve(ENTRIES);
    for (int i = 0; i < ENTRIES; ++i) {
        FILEENTRY e{};
        e.name = l.names[i].data();
        const bool dir = i == 0 || random() % 20 == 0;
        e.size = dir ? SIZE_DIRECTORY : (random() % 3 == 0 ? random() % 100 : random() % 50000000ull);
        e.date =
            static_cast<USHORT>(((random() % 40) << 9) | ((1 + random() % 12) << 5) | (1 + random() % 28));
        e.time = static_cast<USHORT>(((random() % 24) << 11) | ((random() % 60) << 5) | (random() % 30));
        e.attributes = dir ? 0x10 : 0x20;
        l.entries.push_back(e);
    }
    for (FILEENTRY& e : l.entries) l.shuffled.push_back(&e);
    l.slots.resize(ENTRIES + 1);
    l.view.indexArray = l.slots.data();
    l.view.count = ENTRIES;
    l.view.mode = VIEW_FILES;
}

// True when the slots hold every entry once, in the order, ended by null.
bool InOrder(const Listing& l, LONG order) {
    std::vector<const FILEENTRY*> seen(l.slots.begin(), l.slots.end() - 1);
    if (l.slots[ENTRIES] != nullptr) return false;
    for (int i = 1; i < ENTRIES; ++i)
        if (CompareEntries(l.slots[i - 1], l.slots[i], order) < 0) return false;  // positive: a before b
    std::sort(seen.begin(), seen.end());
    return std::adjacent_find(seen.begin(), seen.end()) == seen.end() && seen.front() == &l.entries.front() &&
           seen.back() == &l.entries.back();
}

}  // namespace

int main() {
    Listing l;
    Build(l);
    const struct {
        LONG order;
        const char* name;
    } orders[] = {{SORT_BY_NAME, "sort_by_name_65000"},
                  {SORT_BY_EXTENSION, "sort_by_extension_65000"},
                  {SORT_BY_DATE, "sort_by_date_65000"},
                  {SORT_BY_SIZE, "sort_by_size_65000"}};
    auto shuffle = [&] {
        std::copy(l.shuffled.begin(), l.shuffled.end(), l.slots.begin());
        l.slots[ENTRIES] = nullptr;
    };
    auto report = [&](const char* name, double t, int wrong) {
        if (wrong == 0)
            panthel_bench::ReportMs(name, t);
        else
            panthel_bench::NotMeasured(name, std::to_string(wrong) + " sorts left entries out of order");
    };
    for (const auto& o : orders) {
        int wrong = 0;
        bool sorted = false;
        auto checkThenShuffle = [&] {
            if (sorted && !InOrder(l, o.order)) ++wrong;
            sorted = true;
            shuffle();
        };
        const double t = panthel_bench::MedianSeconds(
            5, [&] { SortRange(0, ENTRIES - 1, &l.view, o.order); }, checkThenShuffle);
        if (!InOrder(l, o.order)) ++wrong;
        report(o.name, t, wrong);
    }
    // Sorting a list that is already in name order (a re-sort after a
    // refresh): each sample starts from the name order (not timed).
    int wrong = 0;
    bool sorted = false;
    const double presorted = panthel_bench::MedianSeconds(
        5, [&] { SortRange(0, ENTRIES - 1, &l.view, SORT_BY_NAME); },
        [&] {
            if (sorted && !InOrder(l, SORT_BY_NAME)) ++wrong;
            sorted = true;
            shuffle();
            SortRange(0, ENTRIES - 1, &l.view, SORT_BY_NAME);
            if (!InOrder(l, SORT_BY_NAME)) ++wrong;
        });
    if (!InOrder(l, SORT_BY_NAME)) ++wrong;
    report("sort_by_name_65000_presorted", presorted, wrong);
    return 0;
}
