// The control-program services against the host's own tools, same run:
// listing a directory of 10,000 and 100,000 files through DosFindFirst and
// DosFindNext against readdir plus statx per entry (what `ls -l` does), and
// copying a 1 GiB file and a tree of 10,000 small files with DosCopy
// against `cp -a`. The listing targets (ratio at most 1.3) hold for the
// listings a file manager repeats; the first listing of a directory is
// reported on its own line.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "bench_util.h"
#include "dos/dos.h"
#include "dos/dos_host.h"

namespace {

using panthel_bench::MedianSeconds;
using panthel_bench::NotMeasured;
using panthel_bench::Report;

void MakeFiles(const std::string& dir, int count, size_t bytes) {
    std::string data(bytes, 'd');
    for (int i = 0; i < count; ++i) {
        char name[32];
        snprintf(name, sizeof name, "/file%06d.dat", i);
        int fd = open((dir + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) continue;
        if (!data.empty() && write(fd, data.data(), data.size()) < 0) perror("write");
        close(fd);
    }
}

// Both listings answer the entries they found without "." and "..", and
// add up the sizes into a sink, so that the figures of each entry are read.
volatile unsigned long long sizeSink;

long ListOurs(const char* searchPattern) {
    long n = 0;
    HDIR h = HDIR_CREATE;
    FILEFINDBUF3 buf;
    ULONG count = 1;
    APIRET rc = DosFindFirst(searchPattern, &h, 0x37, &buf, sizeof buf, &count, FIL_STANDARD);
    while (rc == NO_ERROR) {
        if (std::strcmp(buf.achName, ".") != 0 && std::strcmp(buf.achName, "..") != 0) {
            ++n;
            sizeSink = sizeSink + buf.cbFile;
        }
        count = 1;
        rc = DosFindNext(h, &buf, sizeof buf, &count);
    }
    if (h != HDIR_CREATE) DosFindClose(h);
    return n;
}

long ListHost(const std::string& dir) {
    long n = 0;
    DIR* d = opendir(dir.c_str());
    if (!d) return 0;
    int dfd = dirfd(d);
    while (dirent* e = readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        struct statx sx;
        if (statx(dfd, e->d_name, AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &sx) == 0) {
            ++n;
            sizeSink = sizeSink + sx.stx_size;
        }
    }
    closedir(d);
    return n;
}

void BenchListing(const std::string& root, int files, int repeats) {
    std::string dir = root + "/list" + std::to_string(files);
    mkdir(dir.c_str(), 0755);
    MakeFiles(dir, files, 0);
    std::string searchPattern = "T:\\list" + std::to_string(files) + "\\*.*";
    // One untimed pass each, so both start from a warm cache.
    ListOurs(searchPattern.c_str());
    ListHost(dir);
    int miscounts = 0;
    double ours = MedianSeconds(repeats, [&] {
        if (ListOurs(searchPattern.c_str()) != files) ++miscounts;
    });
    double host = MedianSeconds(repeats, [&] {
        if (ListHost(dir) != files) ++miscounts;
    });
    const std::string name = "dos_find_" + std::to_string(files) + "_files";
    if (miscounts == 0)
        Report(name, ours, host);
    else
        NotMeasured(name, std::to_string(miscounts) + " listings missed files");
    panthel_bench::RemoveTree(dir);
}

// The first listing of a directory: the stored attributes of every entry
// are read from the host (later listings remember them while an entry's
// ctime stays the same). One run each on three fresh directories, the
// host's caches warm for both; the medians are reported.
void BenchFirstListing(const std::string& root, int files) {
    std::vector<double> ours;
    std::vector<double> host;
    int miscounts = 0;
    for (int round = 0; round < 3; ++round) {
        std::string name = "first" + std::to_string(round);
        std::string dir = root + "/" + name;
        mkdir(dir.c_str(), 0755);
        MakeFiles(dir, files, 0);
        usleep(200 * 1000);  // past the moment in which fresh changes are not remembered
        std::string searchPattern = "T:\\" + name + "\\*.*";
        ListHost(dir);
        ours.push_back(MedianSeconds(1, [&] {
            if (ListOurs(searchPattern.c_str()) != files) ++miscounts;
        }));
        host.push_back(MedianSeconds(1, [&] {
            if (ListHost(dir) != files) ++miscounts;
        }));
        panthel_bench::RemoveTree(dir);
    }
    std::sort(ours.begin(), ours.end());
    std::sort(host.begin(), host.end());
    const std::string line = "dos_find_" + std::to_string(files) + "_files_first_listing";
    if (miscounts == 0)
        Report(line, ours[1], host[1]);
    else
        NotMeasured(line, std::to_string(miscounts) + " listings missed files");
}

// The check of a copy, made between the samples (not timed): the call's
// answer, then the target's files, directories and bytes against the
// source's, before the target is removed for the next sample.
struct CopyCheck {
    std::string source, target;
    panthel_bench::TreeFigures expected;
    int failures = 0;
    std::string why;
    bool pending = false;
    CopyCheck(std::string from, std::string to) : source(std::move(from)), target(std::move(to)) {}
    void Took(bool succeeded) {
        if (!succeeded) Fail("the copy failed");
        pending = true;
    }
    void Fail(const std::string& reason) {
        ++failures;
        if (why.empty()) why = reason;
    }
    void CheckAndRemove() {
        if (expected.files == 0) expected = Figures(source);
        if (pending) {
            const panthel_bench::TreeFigures got = Figures(target);
            if (!(got == expected))
                Fail("the copy holds " + panthel_bench::Describe(got) + " of " +
                     panthel_bench::Describe(expected));
        }
        pending = false;
        panthel_bench::RemoveTree(target);
    }
    // A file counts as one file of its size; a directory by what it holds.
    static panthel_bench::TreeFigures Figures(const std::string& path) {
        struct stat st {};
        if (stat(path.c_str(), &st) != 0) return {};
        if (S_ISDIR(st.st_mode)) return panthel_bench::FiguresOf(path);
        return {1, 0, static_cast<unsigned long long>(st.st_size)};
    }
};

void ReportCopy(const std::string& name, double ours, double reference, const CopyCheck& a,
                const CopyCheck& b) {
    if (a.failures == 0 && b.failures == 0)
        Report(name, ours, reference);
    else
        NotMeasured(name, a.failures ? "ours: " + a.why : "the reference: " + b.why);
}

void BenchBigCopy(const std::string& root) {
    std::string src = root + "/big.bin";
    {
        int fd = open(src.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<char> block(1 << 20);
        for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 31);
        for (int i = 0; i < 1024; ++i) {
            if (write(fd, block.data(), block.size()) < 0) break;
        }
        fsync(fd);
        close(fd);
    }
    std::string dstOurs = root + "/big.ours";
    std::string dstCp = root + "/big.cp";
    CopyCheck oursCheck(src, dstOurs);
    CopyCheck cpCheck(src, dstCp);
    double ours = MedianSeconds(
        3, [&] { oursCheck.Took(DosCopy("T:\\big.bin", "T:\\big.ours", 0) == NO_ERROR); },
        [&] { oursCheck.CheckAndRemove(); });
    double cp = MedianSeconds(
        3, [&] { cpCheck.Took(panthel_bench::RunCommand("cp -a '" + src + "' '" + dstCp + "'") == 0); },
        [&] { cpCheck.CheckAndRemove(); });
    oursCheck.CheckAndRemove();
    cpCheck.CheckAndRemove();
    ReportCopy("dos_copy_1gib_file", ours, cp, oursCheck, cpCheck);
    unlink(src.c_str());
}

void BenchTreeCopy(const std::string& root) {
    std::string tree = root + "/tree";
    mkdir(tree.c_str(), 0755);
    for (int d = 0; d < 100; ++d) {
        std::string sub = tree + "/dir" + std::to_string(d);
        mkdir(sub.c_str(), 0755);
        MakeFiles(sub, 100, 512);
    }
    std::string dstOurs = root + "/tree.ours";
    std::string dstCp = root + "/tree.cp";
    CopyCheck oursCheck(tree, dstOurs);
    CopyCheck cpCheck(tree, dstCp);
    double ours = MedianSeconds(
        3, [&] { oursCheck.Took(DosCopy("T:\\tree", "T:\\tree.ours", 0) == NO_ERROR); },
        [&] { oursCheck.CheckAndRemove(); });
    double cp = MedianSeconds(
        3, [&] { cpCheck.Took(panthel_bench::RunCommand("cp -a '" + tree + "' '" + dstCp + "'") == 0); },
        [&] { cpCheck.CheckAndRemove(); });
    oursCheck.CheckAndRemove();
    cpCheck.CheckAndRemove();
    ReportCopy("dos_copy_tree_10000_files", ours, cp, oursCheck, cpCheck);
    panthel_bench::RemoveTree(tree);
}

}  // namespace

int main() {
    std::string root = panthel_bench::MakeTempDir("dos");
    if (root.empty()) return 1;
    setenv("PANTHEL_DRIVES", ("C=" + root + ";T=" + root).c_str(), 1);
    DosHostReset();
    BenchListing(root, 10000, 7);
    BenchListing(root, 100000, 3);
    BenchFirstListing(root, 10000);
    BenchBigCopy(root);
    BenchTreeCopy(root);
    panthel_bench::RemoveTree(root);
    return 0;
}
