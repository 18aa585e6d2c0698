// A handle opened for reading only reads ahead: whatever mix of small and
// large reads and seeks a caller makes, it gets the file's bytes at the
// position it asked for, and DosSetFilePtr answers the caller's position.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "dos/dos.h"
#include "dos/dos_host.h"
#include "support/temp_drives.h"

TEST(DosReadAhead, MixedReadsAndSeeksSeeTheFileAsItIs) {
    panthel_test::TempDir drive;
    std::string data(300 * 1024 + 17, '\0');
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>((i * 7919) >> 3);
    drive.write("DATA.BIN", data);
    setenv("PANTHEL_DRIVES", ("C=" + drive.path()).c_str(), 1);
    DosHostReset();

    HFILE h = 0;
    ULONG action = 0;
    ASSERT_EQ(DosOpen("C:\\DATA.BIN", &h, &action, 0, 0, OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW,
                      OPEN_ACCESS_READONLY | OPEN_SHARE_DENYWRITE, nullptr),
              NO_ERROR);
    std::mt19937 rng(12345);
    LONGLONG pos = 0;
    std::string buf(200 * 1024, '\0');
    for (int step = 0; step < 400; ++step) {
        int what = static_cast<int>(rng() % 4);
        LONGLONG actual = -1;
        if (what == 0) {
            LONGLONG to = static_cast<LONGLONG>(rng() % (data.size() + 10));
            ASSERT_EQ(DosSetFilePtr(h, to, FILE_BEGIN, &actual), NO_ERROR);
            pos = to;
        } else if (what == 1) {
            LONGLONG by = static_cast<LONGLONG>(rng() % 20000) - 10000;
            if (pos + by < 0) by = -pos;
            ASSERT_EQ(DosSetFilePtr(h, by, FILE_CURRENT, &actual), NO_ERROR);
            pos += by;
        } else if (what == 2) {
            ASSERT_EQ(DosSetFilePtr(h, -100, FILE_END, &actual), NO_ERROR);
            pos = static_cast<LONGLONG>(data.size()) - 100;
        }
        if (what <= 2) {
            ASSERT_EQ(actual, pos) << "step " << step;
        }
        ULONG want =
            (rng() % 8 == 0) ? static_cast<ULONG>(70000 + rng() % 100000) : static_cast<ULONG>(rng() % 5000);
        ULONG got = 0;
        ASSERT_EQ(DosRead(h, buf.data(), want, &got), NO_ERROR);
        LONGLONG avail = std::max<LONGLONG>(0, static_cast<LONGLONG>(data.size()) - pos);
        ASSERT_EQ(got, static_cast<ULONG>(std::min<LONGLONG>(want, avail))) << "step " << step;
        ASSERT_EQ(buf.compare(0, got, data, static_cast<size_t>(std::min<LONGLONG>(pos, data.size())), got),
                  0)
            << "step " << step;
        pos += got;
    }
    EXPECT_EQ(DosClose(h), NO_ERROR);
}

namespace {

std::string Pattern(size_t size) {
    std::string data(size, '\0');
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>((i * 131) ^ (i >> 9));
    return data;
}

HFILE OpenData(ULONG access) {
    HFILE h = 0;
    ULONG action = 0;
    EXPECT_EQ(DosOpen("C:\\DATA.BIN", &h, &action, 0, 0, OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW,
                      access | OPEN_SHARE_DENYNONE, nullptr),
              NO_ERROR);
    return h;
}

}  // namespace

// Small sequential reads of a read-only handle cost one host read per 64 KiB
// buffer, and give the file's bytes across the buffers' boundaries and after
// a seek.
TEST(DosReadAhead, ReadOnlyHandleReadsSmallBlocksFromItsBuffer) {
    panthel_test::TempDir drive;
    const std::string data = Pattern(3 * 64 * 1024 + 1000);
    drive.write("DATA.BIN", data);
    setenv("PANTHEL_DRIVES", ("C=" + drive.path()).c_str(), 1);
    DosHostReset();

    HFILE h = OpenData(OPEN_ACCESS_READONLY);
    const uint64_t before = DosHostFileReads();
    std::string got;
    char block[1000];
    for (;;) {
        ULONG n = 0;
        ASSERT_EQ(DosRead(h, block, sizeof block, &n), NO_ERROR);
        if (n == 0) break;
        got.append(block, n);
    }
    EXPECT_EQ(got.size(), data.size());
    EXPECT_TRUE(got == data) << "the bytes differ";
    // Four buffers of data and the two reads that meet the end (the last
    // block, short, and the one that gets nothing), not one per block.
    EXPECT_LE(DosHostFileReads() - before, 6u);

    // Back inside the last buffer read, then from before it: the bytes at
    // the new position, across the boundary between two buffers.
    LONGLONG actual = -1;
    const LONGLONG at = 2 * 64 * 1024 - 300;
    ASSERT_EQ(DosSetFilePtr(h, at, FILE_BEGIN, &actual), NO_ERROR);
    EXPECT_EQ(actual, at);
    char span[700];
    ULONG n = 0;
    ASSERT_EQ(DosRead(h, span, sizeof span, &n), NO_ERROR);
    ASSERT_EQ(n, sizeof span);
    EXPECT_EQ(std::string(span, n), data.substr(static_cast<size_t>(at), n));
    ASSERT_EQ(DosSetFilePtr(h, -1000, FILE_CURRENT, &actual), NO_ERROR);
    EXPECT_EQ(actual, at + 700 - 1000);
    ASSERT_EQ(DosRead(h, span, sizeof span, &n), NO_ERROR);
    ASSERT_EQ(n, sizeof span);
    EXPECT_EQ(std::string(span, n), data.substr(static_cast<size_t>(at + 700 - 1000), n));
    EXPECT_EQ(DosClose(h), NO_ERROR);
}

// A handle that may write reads from the host each time: what it writes is
// what it reads back at once.
TEST(DosReadAhead, ReadWriteHandleReadsWhatItWrote) {
    panthel_test::TempDir drive;
    const std::string data = Pattern(20000);
    drive.write("DATA.BIN", data);
    setenv("PANTHEL_DRIVES", ("C=" + drive.path()).c_str(), 1);
    DosHostReset();

    HFILE h = OpenData(OPEN_ACCESS_READWRITE);
    const uint64_t before = DosHostFileReads();
    char block[100];
    ULONG n = 0;
    ASSERT_EQ(DosRead(h, block, sizeof block, &n), NO_ERROR);
    ASSERT_EQ(n, sizeof block);
    EXPECT_EQ(std::string(block, n), data.substr(0, n));
    ULONG written = 0;
    ASSERT_EQ(DosWrite(h, "ABCD", 4, &written), NO_ERROR);
    ASSERT_EQ(DosRead(h, block, 10, &n), NO_ERROR);
    ASSERT_EQ(n, 10u);
    EXPECT_EQ(std::string(block, n), data.substr(104, 10));
    LONGLONG actual = -1;
    ASSERT_EQ(DosSetFilePtr(h, 100, FILE_BEGIN, &actual), NO_ERROR);
    ASSERT_EQ(DosRead(h, block, 4, &n), NO_ERROR);
    EXPECT_EQ(std::string(block, n), "ABCD");
    EXPECT_EQ(DosHostFileReads() - before, 3u);
    EXPECT_EQ(DosClose(h), NO_ERROR);
}
