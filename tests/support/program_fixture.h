#pragma once
// The whole program started in-process on temporary drives C and D and a
// temporary profile, driven through the test driver, and closed again.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "records/records.h"
#include "dos/dos_host.h"
#include "pm/pm.h"
#include "settings/config.h"
#include "shell/shell.h"
#include "support/temp_drives.h"
#include "testing/driver.h"

namespace panthel_test {

class ProgramFixture : public ::testing::Test {
protected:
    // Maps the drives, starts the program with the arguments and runs it
    // until both panes have read their directories.
    void StartProgram(std::vector<std::string> args = {}) {
        setenv("PANTHEL_DRIVES", ("C=" + driveC.path() + ";D=" + driveD.path()).c_str(), 1);
        setenv("PANTHEL_PROFILE", (profile.path() + "/user.ini").c_str(), 1);
        DosHostReset();
        args.insert(args.begin(), "panthel");
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        ASSERT_EQ(ShellStartUp(static_cast<int>(argv.size()), argv.data()), 0);
        started = true;
        ASSERT_TRUE(RunUntil([] {
            return leftPane.list && rightPane.list && WinIsWindowVisible(leftPane.list);
        })) << "the pane windows were not built";
        ASSERT_TRUE(DriverRunUntilIdle(10000));
    }

    void TearDown() override {
        if (started) {
            configRecord.confirmExit = 0;
            WinPostMsg(mainFrame, WM_CLOSE, nullptr, nullptr);
            ShellMessageLoop();
            ShellShutDown();
        }
        setenv("PANTHEL_DRIVES", ("C=" + std::string(getenv("HOME"))).c_str(), 1);  // the test main's drive
        DosHostReset();
    }

    // Runs the program until the condition holds, at most ms milliseconds.
    template <typename Condition>
    static bool RunUntil(Condition done, int ms = 10000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            DriverRunUntilIdle(50);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    static LONG Rows(const PANE& pane) {
        return static_cast<LONG>(LONGFROMMR(WinSendMsg(pane.list, LM_QUERYITEMCOUNT, nullptr, nullptr)));
    }
    static std::string RowText(const PANE& pane, LONG i) {
        char text[300] = "";
        WinSendMsg(pane.list, LM_QUERYITEMTEXT, MPFROM2SHORT(static_cast<USHORT>(i), sizeof text),
                   MPFROMP(text));
        return text;
    }
    static std::vector<std::string> RowTexts(const PANE& pane) {
        std::vector<std::string> texts;
        for (LONG i = 0; i < Rows(pane); ++i) texts.push_back(RowText(pane, i));
        return texts;
    }
    // The rows the list shows selected, in order.
    static std::vector<LONG> SelectedRows(const PANE& pane) {
        std::vector<LONG> rows;
        SHORT at = LIT_FIRST;
        for (;;) {
            SHORT next = static_cast<SHORT>(SHORT1FROMMR(
                WinSendMsg(pane.list, LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(at)), nullptr)));
            if (next < 0) break;
            rows.push_back(next);
            at = next;
        }
        return rows;
    }
    static std::vector<LONG> MarkedEntries(const PANE& pane) {
        std::vector<LONG> rows;
        for (LONG i = 0; i < pane.dirview->count; ++i)
            if (pane.dirview->indexArray[i]->marked) rows.push_back(i);
        return rows;
    }
    static LONG TopRow(const PANE& pane) {
        return static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(pane.list, LM_QUERYTOPINDEX, nullptr, nullptr)));
    }
    static LONG ListCursor(const PANE& pane) {
        return static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(pane.list, LM_QUERYCURSOR, nullptr, nullptr)));
    }
    // Presses a key in the focus window and runs until idle.
    static void Key(const std::string& name) {
        ASSERT_TRUE(DriverKey(name)) << name;
        DriverRunUntilIdle(10000);
    }
    static void Type(const std::string& text) {
        DriverType(text);
        DriverRunUntilIdle(10000);
    }
    // The y in the list window of the middle of a visible row.
    static LONG RowY(const PANE& pane, LONG visibleRow) {
        SWP swp = DriverWindowPos(pane.list);
        return swp.cy - 1 - pane.rowHeight * visibleRow - pane.rowHeight / 2;
    }

    TempDir driveC, driveD, profile;
    bool started = false;
};

}  // namespace panthel_test
