// File handles and sharing, the search path, national language support,
// threads and memory.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <chrono>
#include <cstring>
#include <future>
#include <thread>

#include "dos_fixture.h"

using panthel_test::ReadHostFile;
using Files = DosDrives;

namespace {

APIRET Open(const char* path, HFILE* h, ULONG flags, ULONG mode, ULONG* action = nullptr) {
    ULONG a = 0;
    return DosOpen(path, h, action ? action : &a, 0, FILE_NORMAL, flags, mode, nullptr);
}

}  // namespace

TEST_F(Files, OpenCreateReadWrite) {
    HFILE h = 0;
    ULONG action = 0;
    EXPECT_EQ(Open("C:\\NEW.TXT", &h, OPEN_ACTION_FAIL_IF_NEW | OPEN_ACTION_OPEN_IF_EXISTS,
                   OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE),
              ERROR_OPEN_FAILED);
    EXPECT_EQ(Open("C:\\NODIR\\NEW.TXT", &h, OPEN_ACTION_CREATE_IF_NEW,
                   OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYNONE),
              ERROR_PATH_NOT_FOUND);
    ASSERT_EQ(Open("C:\\NEW.TXT", &h, OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_REPLACE_IF_EXISTS,
                   OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYNONE, &action),
              NO_ERROR);
    EXPECT_EQ(action, FILE_CREATED);
    ULONG done = 0;
    ASSERT_EQ(DosWrite(h, "hello world", 11, &done), NO_ERROR);
    EXPECT_EQ(done, 11u);
    LONGLONG pos = -1;
    ASSERT_EQ(DosSetFilePtr(h, 6, FILE_BEGIN, &pos), NO_ERROR);
    char buf[16] = {};
    ASSERT_EQ(DosRead(h, buf, sizeof buf, &done), NO_ERROR);
    EXPECT_EQ(done, 5u);  // short at the end of the file
    EXPECT_STREQ(buf, "world");
    EXPECT_EQ(DosSetFilePtr(h, -1, FILE_BEGIN, &pos), ERROR_NEGATIVE_SEEK);
    ASSERT_EQ(DosClose(h), NO_ERROR);
    EXPECT_EQ(DosClose(h), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosRead(h, buf, 1, &done), ERROR_INVALID_HANDLE);
    EXPECT_EQ(ReadHostFile(c / "NEW.TXT"), "hello world");

    // Replace empties it; fail-if-exists refuses.
    ASSERT_EQ(Open("C:\\new.txt", &h, OPEN_ACTION_REPLACE_IF_EXISTS,
                   OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYNONE, &action),
              NO_ERROR);
    EXPECT_EQ(action, FILE_TRUNCATED);
    EXPECT_EQ(DosRead(h, buf, 1, &done), ERROR_ACCESS_DENIED);  // opened for writing only
    DosClose(h);
    EXPECT_EQ(ReadHostFile(c / "NEW.TXT"), "");
    EXPECT_EQ(Open("C:\\NEW.TXT", &h, OPEN_ACTION_FAIL_IF_EXISTS | OPEN_ACTION_CREATE_IF_NEW,
                   OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYNONE),
              ERROR_OPEN_FAILED);

    // A read-only file is never opened for writing.
    c.write("ro.txt", "keep");
    chmod((c / "ro.txt").c_str(), 0444);
    EXPECT_EQ(Open("C:\\RO.TXT", &h, OPEN_ACTION_OPEN_IF_EXISTS, OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYNONE),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(
        Open("C:\\RO.TXT", &h, OPEN_ACTION_REPLACE_IF_EXISTS, OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYNONE),
        ERROR_ACCESS_DENIED);
    EXPECT_EQ(ReadHostFile(c / "ro.txt"), "keep");
    c.mkdir("dir");
    EXPECT_EQ(Open("C:\\DIR", &h, OPEN_ACTION_OPEN_IF_EXISTS, OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE),
              ERROR_ACCESS_DENIED);
}

// Only regular files open. A FIFO (or a link to one) held the open until a
// writer came, for good; a device would be read without end. Each open is
// watched: one that blocks is released by opening the FIFO from here, and
// fails the case rather than the run.
TEST_F(Files, OnlyRegularFilesOpen) {
    ASSERT_EQ(mkfifo((c / "PIPE").c_str(), 0666), 0);
    ASSERT_EQ(symlink("PIPE", (c / "TOPIPE").c_str()), 0);
    ASSERT_EQ(symlink("/dev/zero", (c / "ZERO").c_str()), 0);
    c.write("PLAIN.TXT", "plain");
    ASSERT_EQ(symlink("PLAIN.TXT", (c / "TOPLAIN").c_str()), 0);
    c.mkdir("SUB");
    const std::string sock = c / "SOCK";
    const int s = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    ASSERT_LT(sock.size(), sizeof addr.sun_path);
    std::memcpy(addr.sun_path, sock.c_str(), sock.size());
    ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);

    struct Case {
        const char* name;
        ULONG mode;
        APIRET rc;
    } cases[] = {
        {"C:\\PIPE", OPEN_ACCESS_READONLY, ERROR_ACCESS_DENIED},
        {"C:\\PIPE", OPEN_ACCESS_WRITEONLY, ERROR_ACCESS_DENIED},
        {"C:\\PIPE", OPEN_ACCESS_READWRITE, ERROR_ACCESS_DENIED},
        {"C:\\TOPIPE", OPEN_ACCESS_READONLY, ERROR_ACCESS_DENIED},
        {"C:\\ZERO", OPEN_ACCESS_READONLY, ERROR_ACCESS_DENIED},
        {"C:\\SOCK", OPEN_ACCESS_READONLY, ERROR_ACCESS_DENIED},
        {"C:\\SUB", OPEN_ACCESS_READONLY, ERROR_ACCESS_DENIED},
        {"C:\\PLAIN.TXT", OPEN_ACCESS_READONLY, NO_ERROR},
        {"C:\\TOPLAIN", OPEN_ACCESS_READONLY, NO_ERROR},  // a link to a file is read through
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        HFILE h = 0;
        auto open = std::async(std::launch::async, [&] {
            return Open(k.name, &h, OPEN_ACTION_FAIL_IF_NEW | OPEN_ACTION_OPEN_IF_EXISTS,
                        k.mode | OPEN_SHARE_DENYNONE);
        });
        if (open.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            const int release = ::open((c / "PIPE").c_str(), O_RDWR);
            open.wait();
            close(release);
            ADD_FAILURE() << "the open blocked";
            continue;
        }
        EXPECT_EQ(open.get(), k.rc);
        if (k.rc != NO_ERROR) continue;
        char buf[8] = {};
        ULONG got = 0;
        EXPECT_EQ(DosRead(h, buf, sizeof buf - 1, &got), NO_ERROR);
        EXPECT_STREQ(buf, "plain");
        DosClose(h);
    }
    close(s);
}

TEST_F(Files, SharingModesBetweenHandlesOfThisProcess) {
    c.write("s.txt", "s");
    struct Case {
        ULONG first;
        ULONG second;
        APIRET rc;
    };
    const Case cases[] = {
        {OPEN_ACCESS_READONLY | OPEN_SHARE_DENYREADWRITE, OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE,
         ERROR_SHARING_VIOLATION},
        {OPEN_ACCESS_READONLY | OPEN_SHARE_DENYWRITE, OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE, NO_ERROR},
        {OPEN_ACCESS_READONLY | OPEN_SHARE_DENYWRITE, OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYNONE,
         ERROR_SHARING_VIOLATION},
        {OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYNONE, OPEN_ACCESS_READONLY | OPEN_SHARE_DENYWRITE,
         ERROR_SHARING_VIOLATION},
        {OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYREAD, OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE,
         ERROR_SHARING_VIOLATION},
        {OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYREAD, OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYNONE, NO_ERROR},
        {OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE, OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYNONE, NO_ERROR},
    };
    for (const Case& k : cases) {
        HFILE a = 0, b = 0;
        ASSERT_EQ(Open("C:\\S.TXT", &a, OPEN_ACTION_OPEN_IF_EXISTS, k.first), NO_ERROR);
        EXPECT_EQ(Open("C:\\S.TXT", &b, OPEN_ACTION_OPEN_IF_EXISTS, k.second), k.rc)
            << k.first << " then " << k.second;
        if (k.rc == NO_ERROR) DosClose(b);
        DosClose(a);
    }
    // An open file cannot be deleted; closed, it can.
    HFILE a = 0;
    ASSERT_EQ(Open("C:\\S.TXT", &a, OPEN_ACTION_OPEN_IF_EXISTS, OPEN_ACCESS_READONLY | OPEN_SHARE_DENYWRITE),
              NO_ERROR);
    EXPECT_EQ(DosDelete("C:\\S.TXT"), ERROR_SHARING_VIOLATION);
    DosClose(a);
    EXPECT_EQ(DosDelete("C:\\S.TXT"), NO_ERROR);
}

TEST_F(Files, SearchPathFindsThroughTheDrives) {
    c.write("bin/TOOL.EXE", "");
    c.write("work/LOCAL.EXE", "");
    c.mkdir("bin/DIRONLY.EXE");
    std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", ("/nowhere/on/no/drive:" + c / "bin").c_str(), 1);
    ASSERT_EQ(DosSetCurrentDir("C:\\WORK"), NO_ERROR);
    char buf[CCHMAXPATH];
    EXPECT_EQ(DosSearchPath(7, "PATH", "tool.exe", reinterpret_cast<PBYTE>(buf), sizeof buf), NO_ERROR);
    EXPECT_STREQ(buf, "C:\\bin\\TOOL.EXE");
    EXPECT_EQ(DosSearchPath(7, "PATH", "LOCAL.EXE", reinterpret_cast<PBYTE>(buf), sizeof buf), NO_ERROR);
    EXPECT_STREQ(buf, "C:\\work\\LOCAL.EXE");
    // Without the current-directory flag it is not looked at.
    EXPECT_EQ(
        DosSearchPath(SEARCH_ENVIRONMENT, "PATH", "LOCAL.EXE", reinterpret_cast<PBYTE>(buf), sizeof buf),
        ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(DosSearchPath(7, "PATH", "DIRONLY.EXE", reinterpret_cast<PBYTE>(buf), sizeof buf),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(DosSearchPath(7, "PATH", "TOOL.EXE", reinterpret_cast<PBYTE>(buf), 6), ERROR_BUFFER_OVERFLOW);
    // Flags 3 (current directory, then "PATH") also reads the variable.
    EXPECT_EQ(DosSearchPath(3, "PATH", "TOOL.EXE", reinterpret_cast<PBYTE>(buf), sizeof buf), NO_ERROR);
    EXPECT_STREQ(buf, "C:\\bin\\TOOL.EXE");
    // A list of DOS directories.
    EXPECT_EQ(
        DosSearchPath(SEARCH_PATH, "D:\\;C:\\BIN", "TOOL.EXE", reinterpret_cast<PBYTE>(buf), sizeof buf),
        NO_ERROR);
    EXPECT_STREQ(buf, "C:\\bin\\TOOL.EXE");
    setenv("PATH", oldPath.c_str(), 1);
}

TEST_F(Files, ShimsDirectoryBesideTheProgramEndsPath) {
    char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    exe[n] = 0;
    std::string shims = std::string(exe).substr(0, std::string(exe).rfind('/')) + "/shims";
    bool made = mkdir(shims.c_str(), 0755) == 0;
    std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", "/usr/bin:/bin", 1);
    DosHostReset();
    EXPECT_EQ(std::string(getenv("PATH")), "/usr/bin:/bin:" + shims);
    DosHostReset();  // only once
    EXPECT_EQ(std::string(getenv("PATH")), "/usr/bin:/bin:" + shims);
    setenv("PATH", oldPath.c_str(), 1);
    if (made) rmdir(shims.c_str());
}

TEST(Nls, CaseMapCollateAndCodePage) {
    char text[] = "abc xyz \xc3\xa4 Z9";
    ASSERT_EQ(DosMapCase(sizeof text - 1, nullptr, text), NO_ERROR);
    EXPECT_STREQ(text, "ABC XYZ \xc3\xa4 Z9");  // only ASCII letters change
    char table[300];
    memset(table, 0x11, sizeof table);
    COUNTRYCODE cc{0, 0};
    ULONG n = 0;
    ASSERT_EQ(DosQueryCollate(sizeof table, &cc, table, &n), NO_ERROR);
    EXPECT_EQ(n, 256u);
    EXPECT_EQ(table['a'], 'A');
    EXPECT_EQ(table['z'], 'Z');
    EXPECT_EQ(table['A'], 'A');
    EXPECT_EQ(static_cast<unsigned char>(table[0xE4]), 0xE4);
    EXPECT_EQ(table['_'], '_');
    EXPECT_EQ(table[256], 0x11);  // not past the table
    ULONG cps[4] = {};
    ULONG cb = 0;
    ASSERT_EQ(DosQueryCp(sizeof cps, cps, &cb), NO_ERROR);
    EXPECT_EQ(cps[0], 1208u);
}

namespace {
std::atomic<int> g_ran{0};
std::atomic<bool> g_stop{false};
std::atomic<TID> g_stoppedTid{0};
std::atomic<bool> g_finished{false};

// Asked to stop, it still takes a while to wind up, as a thread with a
// message queue does: a kill that does not wait for its end returns first.
void Worker(ULONG param) {
    g_ran = static_cast<int>(param);
    while (!g_stop) DosSleep(1);
    DosSleep(100);
    g_finished = true;
}
void ExitingWorker(ULONG) {
    g_ran = 2;
    DosExit(EXIT_THREAD, 0);
    g_ran = 3;  // never reached
}
void StopHook(TID tid) {
    g_stoppedTid = tid;
    g_stop = true;
}
}  // namespace

TEST(Threads, CreateAndStopCooperatively) {
    EXPECT_EQ(DosHostCurrentThread(), 1u);
    DosHostSetThreadStopHook(StopHook);
    TID tid = 0;
    ASSERT_EQ(DosCreateThread(&tid, Worker, 7, CREATE_READY, 24576), NO_ERROR);
    EXPECT_GT(tid, 1u);
    for (int i = 0; i < 60000 && g_ran != 7; ++i) DosSleep(1);  // started, at most a minute
    EXPECT_EQ(g_ran, 7);
    EXPECT_FALSE(g_finished);
    EXPECT_EQ(DosKillThread(tid), NO_ERROR);
    EXPECT_EQ(g_stoppedTid, tid);
    EXPECT_TRUE(g_finished) << "DosKillThread returned before the thread had ended";
    EXPECT_EQ(DosKillThread(tid), ERROR_INVALID_THREADID);  // it has ended
    EXPECT_EQ(DosKillThread(1), ERROR_INVALID_THREADID);

    ASSERT_EQ(DosCreateThread(&tid, ExitingWorker, 0, CREATE_READY, 0), NO_ERROR);
    for (int i = 0; i < 60000 && DosKillThread(tid) != ERROR_INVALID_THREADID; ++i) DosSleep(1);
    EXPECT_EQ(g_ran, 2);
    DosHostSetThreadStopHook(nullptr);
}

TEST(Memory, PoolCarvedFromCommittedZeroedBlock) {
    PVOID block = nullptr;
    ASSERT_EQ(DosAllocMem(&block, 0x2FFFD, PAG_COMMIT | PAG_READ | PAG_WRITE), NO_ERROR);
    auto* bytes = static_cast<unsigned char*>(block);
    for (size_t i = 0; i < 0x2FFFD; i += 4093) EXPECT_EQ(bytes[i], 0);
    ASSERT_EQ(DosSubSetMem(block, DOSSUB_INIT, 0x2FFFD), NO_ERROR);
    PVOID a = nullptr, b = nullptr, big = nullptr;
    ASSERT_EQ(DosSubAllocMem(block, &a, 10), NO_ERROR);
    ASSERT_EQ(DosSubAllocMem(block, &b, 40000), NO_ERROR);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 8, 0u);
    EXPECT_GE(static_cast<char*>(b) - static_cast<char*>(a), 16);  // 10 rounded up to 16
    EXPECT_LE(static_cast<char*>(b) + 40000, static_cast<char*>(block) + 0x2FFFD);
    memset(b, 0xAB, 40000);
    EXPECT_EQ(DosSubAllocMem(block, &big, 0x30000), ERROR_DOSSUB_NOMEM);
    EXPECT_EQ(DosSubFreeMem(block, a, 10), NO_ERROR);
    EXPECT_EQ(DosSubFreeMem(block, a, 10), ERROR_DOSSUB_OVERLAP);
    PVOID again = nullptr;
    ASSERT_EQ(DosSubAllocMem(block, &again, 8), NO_ERROR);
    EXPECT_EQ(again, a);  // first fit
    EXPECT_EQ(DosFreeMem(block), NO_ERROR);
    EXPECT_EQ(DosFreeMem(block), ERROR_INVALID_ADDRESS);
}

TEST(HardErrors, KeptAsState) {
    DosError(FERR_DISABLEHARDERR);
    EXPECT_FALSE(DosHostHardErrorsEnabled());
    DosError(FERR_ENABLEHARDERR);
    EXPECT_TRUE(DosHostHardErrorsEnabled());
    EXPECT_EQ(DosHostErrorFromErrno(ENOSPC), ERROR_DISK_FULL);
    EXPECT_EQ(DosHostErrorFromErrno(EACCES), ERROR_ACCESS_DENIED);
    EXPECT_EQ(DosHostErrorFromErrno(ENOENT), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(DosHostErrorFromErrno(EINVAL), ERROR_INVALID_NAME);  // a name the host refuses
    EXPECT_EQ(DosHostErrorFromErrno(ENAMETOOLONG), ERROR_FILENAME_EXCED_RANGE);
    EXPECT_EQ(DosHostErrorFromErrno(EROFS), ERROR_WRITE_PROTECT);
}
