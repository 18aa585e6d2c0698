#pragma once
// Two temporary directories mapped as drives C: (HPFS) and D: (FAT, label
// WORKDISK), and small helpers over the search services.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "dos/dos.h"
#include "dos/dos_host.h"
#include "support/temp_drives.h"

class DosDrives : public ::testing::Test {
protected:
    void SetUp() override {
        std::string table = "C=" + c.path() + ";D=" + d.path() + ":FAT:WORKDISK";
        setenv("PANTHEL_DRIVES", table.c_str(), 1);
        DosHostReset();
    }
    void TearDown() override {
        // Leave no drive's current directory inside the fixtures.
        unsetenv("PANTHEL_DRIVES");
    }

    // Names a search returns, in order.
    static std::vector<std::string> List(const std::string& searchPattern, ULONG mask, APIRET* firstRc = nullptr) {
        std::vector<std::string> names;
        HDIR h = HDIR_CREATE;
        FILEFINDBUF3 buf;
        ULONG count = 1;
        APIRET rc = DosFindFirst(searchPattern.c_str(), &h, mask, &buf, sizeof buf, &count, FIL_STANDARD);
        if (firstRc) *firstRc = rc;
        while (rc == NO_ERROR) {
            names.emplace_back(buf.achName);
            count = 1;
            rc = DosFindNext(h, &buf, sizeof buf, &count);
        }
        if (h != HDIR_CREATE) DosFindClose(h);
        return names;
    }

    static FILESTATUS3 Info(const std::string& path, APIRET* rc = nullptr) {
        FILESTATUS3 fs{};
        APIRET r = DosQueryPathInfo(path.c_str(), FIL_STANDARD, &fs, sizeof fs);
        if (rc) *rc = r;
        return fs;
    }

    static bool HostExists(const std::string& p) {
        struct stat st;
        return lstat(p.c_str(), &st) == 0;
    }

    static std::string CurrentDir(ULONG drive) {
        char buf[300];
        ULONG cb = sizeof buf;
        if (DosQueryCurrentDir(drive, reinterpret_cast<PBYTE>(buf), &cb) != NO_ERROR) return "<error>";
        return buf;
    }

    panthel_test::TempDir c;
    panthel_test::TempDir d;
};
