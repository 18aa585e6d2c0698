#pragma once
// Help for tests of trees that change underneath an operation: another
// process that swaps two names back and forth, and a run of the current
// test as an ordinary user (for whom permissions hold; they do not for root).
#include <sys/types.h>

#include <string>

namespace panthel_test {

// A process of its own that exchanges two names (renameat2 with
// RENAME_EXCHANGE), `pauseMicros` apart (0: as fast as the host lets it),
// from its start until it is stopped, and never for longer than `seconds`
// nor more than `maxSwaps` times. Both names exist at every moment. The
// constructor returns after the first two swaps.
class Swapper {
public:
    Swapper(const std::string& a, const std::string& b, long pauseMicros = 0, unsigned seconds = 20,
            long maxSwaps = 100'000'000);
    ~Swapper();
    Swapper(const Swapper&) = delete;
    Swapper& operator=(const Swapper&) = delete;
    // Stops the process (at once) and waits for it.
    void Stop();
    bool Started() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
};

// Whether the current test must run elsewhere: false in a process of an
// ordinary user, which runs the test itself. For root, the test is run
// again in a process of its own as the user nobody, its failure reported as
// a failure of this one, and the answer is true: the caller returns at once
// (*skip set where the host cannot change the user).
bool RunsElsewhereAsOrdinaryUser(bool* skip);

}  // namespace panthel_test

// At the start of a test that needs permissions to hold.
#define RUN_AS_ORDINARY_USER()                                                          \
    do {                                                                                \
        bool skipThisTest = false;                                                      \
        if (::panthel_test::RunsElsewhereAsOrdinaryUser(&skipThisTest)) {               \
            if (skipThisTest) GTEST_SKIP() << "the host cannot run it as another user"; \
            return;                                                                     \
        }                                                                               \
    } while (0)
