// A file pane of 10,000 entries in the running program following one
// change made by another program: from the host's notice to the pane read
// again and shown, marks and cursor kept. The reference lists the same
// directory with a stat of each entry and sorts the names.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench_util.h"
#include "dirlist/reader.h"
#include "records/records.h"
#include "dos/dos_host.h"
#include "panes/panes.h"
#include "pm/pm.h"
#include "settings/config.h"
#include "shell/shell.h"
#include "testing/driver.h"

int main() {
    const std::string drive = panthel_bench::MakeTempDir("follow");
    const std::string profile = panthel_bench::MakeTempDir("follow-profile");
    const std::string dir = drive + "/BIG";
    constexpr long kFiles = 10000;
    std::string cmd = "mkdir -p '" + dir + "' && cd '" + dir + "' && seq -f 'FILE%05g.TXT' 0 " +
                      std::to_string(kFiles - 1) + " | xargs touch";
    if (panthel_bench::RunCommand(cmd) != 0) return 1;
    if (!panthel_bench::StartProgram("C=" + drive, profile + "/user.ini", {"/F", "C:\\BIG"})) return 1;

    // Each sample: another file appears (or goes again), the notice is
    // waited for untimed, and the pane's reading of it is timed.
    const std::string extra = dir + "/NEWFILE.TXT";
    bool present = false;
    int wrong = 0;
    auto expected = [&] { return kFiles + 1 + (present ? 1 : 0); };  // ".." too
    double ours = panthel_bench::MedianSeconds(
        15,
        [&] {
            PaneFollowTimer(leftPane.client, &leftPane);
            WinUpdateWindow(leftPane.list);
        },
        [&] {
            if (leftView->count != expected()) ++wrong;
            present = !present;
            if (present)
                std::ofstream(extra) << "x";
            else
                std::remove(extra.c_str());
            for (int i = 0; i < 200 && !WinQueryDirectoryChanged(leftPane.client, PANE_WATCH_ID); ++i)
                DriverRunUntilIdle(10);
            // The pane's own timer would read it in; the sample does.
            WinStopTimer(anchorBlock, leftPane.client, PANE_FOLLOW_TIMER);
            if (!WinQueryDirectoryChanged(leftPane.client, PANE_WATCH_ID)) ++wrong;
        });
    if (leftView->count != expected()) ++wrong;
    double reference = panthel_bench::MedianSeconds(15, [&] { panthel_bench::HostListSorted(dir); });
    if (wrong == 0)
        panthel_bench::Report("pane of 10000 entries follows one outside change", ours, reference);
    else
        panthel_bench::NotMeasured("pane of 10000 entries follows one outside change",
                                   std::to_string(wrong) + " readings missed the change");

    panthel_bench::CloseProgram();
    panthel_bench::RemoveTree(drive);
    panthel_bench::RemoveTree(profile);
    return 0;
}
