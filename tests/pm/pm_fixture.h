#pragma once
// The window system once per test program, and a top-level frame with a
// client of a recording class for each test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pm/pm.h"
#include "testing/driver.h"

namespace pm_test {

HAB Hab();
// A client procedure that answers like WinDefWindowProc; tests swap in
// their own through this pointer.
extern PFNWP g_clientBehaviour;

struct Frame {
    HWND frame = 0;
    HWND client = 0;
};
// A visible top-level frame (title bar, sizing border) with a client of
// the test class, at x, y, cx, cy on the desktop.
Frame MakeFrame(LONG x = 100, LONG y = 100, LONG cx = 300, LONG cy = 200,
                ULONG fcf = FCF_TITLEBAR | FCF_SIZEBORDER);

// The message names of a recorded list, for readable failures.
std::string Names(const std::vector<ULONG>& msgs);

class PmTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::vector<HWND> made_;
    Frame Make(LONG x = 100, LONG y = 100, LONG cx = 300, LONG cy = 200,
               ULONG fcf = FCF_TITLEBAR | FCF_SIZEBORDER);
};

}  // namespace pm_test
