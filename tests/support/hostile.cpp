#include "support/hostile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace panthel_test {

Swapper::Swapper(const std::string& a, const std::string& b, long pauseMicros, unsigned seconds,
                 long maxSwaps) {
    const char* first = a.c_str();
    const char* second = b.c_str();
    int started[2];
    if (pipe(started) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        // Only host calls from here on: the parent may hold any lock.
        alarm(seconds);
        close(started[0]);
        const struct timespec pause = {pauseMicros / 1'000'000, (pauseMicros % 1'000'000) * 1000};
        for (long i = 0; i < maxSwaps; ++i) {
            if (renameat2(AT_FDCWD, first, AT_FDCWD, second, RENAME_EXCHANGE) != 0 && errno != EINTR) break;
            if (i == 1) {
                // The operation starts once the names are on the move, and
                // back where they were.
                const char one = 1;
                if (write(started[1], &one, 1) != 1) _exit(1);
                close(started[1]);
            }
            if (pauseMicros > 0) nanosleep(&pause, nullptr);
        }
        _exit(0);
    }
    close(started[1]);
    char byte = 0;
    if (pid_ > 0 && read(started[0], &byte, 1) != 1) Stop();
    close(started[0]);
}

Swapper::~Swapper() {
    Stop();
}

void Swapper::Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
}

bool RunsElsewhereAsOrdinaryUser(bool* skip) {
    *skip = false;
    if (geteuid() != 0) return false;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name();
    const passwd* pw = getpwnam("nobody");
    if (!pw) {
        *skip = true;
        return true;
    }
    const uid_t uid = pw->pw_uid;
    const gid_t gid = pw->pw_gid;
    fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0) _exit(77);
        execl("/proc/self/exe", "as-ordinary-user", filter.c_str(), static_cast<char*>(nullptr));
        _exit(78);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) {
        *skip = true;
        return true;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the test failed as the user nobody (its output is above)";
    return true;
}

}  // namespace panthel_test
