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
