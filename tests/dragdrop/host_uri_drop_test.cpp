// Files dropped from other applications as the text/uri-list those
// applications write: schemes, hosts, percent-escapes and paths that leave
// the drives. Only files of this machine that lie on a drive arrive, each
// under its own name; nothing else is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "backend/backend.h"
#include "navigation/navigation.h"
#include "panes/panes.h"
#include "support/program_fixture.h"
#include "testing/driver.h"

namespace {

namespace fs = std::filesystem;
using panthel_test::ProgramFixture;
using panthel_test::ReadHostFile;

std::vector<std::string> NamesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class HostUriDrop : public ProgramFixture {
protected:
    void SetUp() override {
        driveC.write("SRC/A.TXT", "alpha");
        driveC.write("SRC/SP ACE.TXT", "space");
        driveC.write("SRC/N.TXT", "november");
        driveC.write("SRC/R.TXT", "romeo");
        driveC.write("SRC/H.TXT", "hotel");
        driveC.write("SRC/NL\nX.TXT", "newline");
        driveC.write("SRC/C:D.TXT", "colon");
        driveC.write("SRC/B\\S.TXT", "backslash");
        driveD.mkdir("DST");
        StartProgram({"/F", "C:\\SRC"});
        ASSERT_EQ(GoToPath(rightView, "D:\\DST"), 0u);
        DriverRunUntilIdle(10000);
        configRecord.confirmMouseOperation = 0;
    }
    // Drops the list on the empty area of the right pane and runs the copies.
    int Drop(const std::string& uriList) {
        const int answer = DriverExternalUriListDrop(rightPane.list, 30, 3 + rightPane.rowRemainder, uriList);
        DriverRunUntilIdle(10000);
        return answer;
    }
    std::string Dst() const { return driveD / "DST"; }
};

TEST_F(HostUriDrop, FilesOfThisMachineArriveUnderTheirOwnNames) {
    struct Case {
        std::string uri;
        std::string arrives;
        std::string data;
    };
    const Case cases[] = {
        {"file://" + (driveC / "SRC/A.TXT"), "A.TXT", "alpha"},
        {"file://localhost" + (driveC / "SRC/SP%20ACE.TXT"), "SP ACE.TXT", "space"},
        {"file://" + (driveC / "SRC/NL%0AX.TXT"), "NL\nX.TXT", "newline"},
        {"file://" + (driveC / "SRC/C:D.TXT"), "C:D.TXT", "colon"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Drop(c.uri + "\r\n"), HOSTDROP_COPY) << c.uri;
        EXPECT_EQ(ReadHostFile(Dst() + "/" + c.arrives), c.data) << c.uri;
    }
}

// A name that is not UTF-8 arrives as the bytes its escapes give, not as
// the text a decoder would make of them: %FF is the byte 0xFF, and the file
// whose name holds U+FFFD (EF BF BD) in its place is another file.
TEST_F(HostUriDrop, EscapesAreTheBytesOfTheName) {
    driveC.write("SRC/bad\xFFutf8", "the dropped one");
    driveC.write("SRC/bad\xEF\xBF\xBDutf8", "its neighbour");
    driveC.write("SRC/lat\xE9", "latin");
    EXPECT_EQ(Drop("file://" + (driveC / "SRC/bad%FFutf8") + "\r\n"), HOSTDROP_COPY);
    EXPECT_EQ(Drop("file://" + (driveC / "SRC/lat%e9") + "\r\n"), HOSTDROP_COPY);
    EXPECT_EQ(NamesIn(Dst()), (std::vector<std::string>{"bad\xFFutf8", "lat\xE9"}));
    EXPECT_EQ(ReadHostFile(Dst() + "/bad\xFFutf8"), "the dropped one");
    EXPECT_EQ(ReadHostFile(Dst() + "/lat\xE9"), "latin");
    // The URIs written for host paths carry the same bytes.
    driveC.write("SRC/raw\xFE", "raw");
    EXPECT_EQ(DriverExternalDrop(rightPane.list, 30, 3 + rightPane.rowRemainder, {driveC / "SRC/raw\xFE"}),
              HOSTDROP_COPY);
    DriverRunUntilIdle(10000);
    EXPECT_EQ(ReadHostFile(Dst() + "/raw\xFE"), "raw");
}

TEST_F(HostUriDrop, WhatIsNoFileOfADriveIsRefused) {
    // The drive's host path with its first directory taken as a host name:
    // file://tmp/x/SRC/R.TXT names /x/SRC/R.TXT on the machine "tmp".
    const std::string c = driveC.path();
    const size_t second = c.find('/', 1);
    ASSERT_NE(second, std::string::npos);
    panthel_test::TempDir outside;
    outside.write("X.TXT", "xray");
    const std::string climb =
        driveC /
        ("SRC/../../" + fs::path(outside.path()).lexically_relative(fs::path(c).parent_path()).string());
    const std::string refused[] = {
        "file://" + c.substr(1, second - 1) + c.substr(second) + "/SRC/R.TXT",
        "file://" + (driveC / "SRC/N.TXT") + "%00.jpg",
        "http://example.com" + (driveC / "SRC/H.TXT"),
        "smb://server" + (driveC / "SRC/H.TXT"),
        "file://" + climb + "/X.TXT",
        "file://" + climb + "%2FX.TXT",
        "# file://" + (driveC / "SRC/H.TXT"),
        "file://" + (driveC / "SRC/B%5CS.TXT"),  // no DOS path can name it
    };
    for (const std::string& uri : refused) {
        EXPECT_EQ(Drop(uri + "\r\n"), HOSTDROP_NONE) << uri;
        EXPECT_TRUE(NamesIn(Dst()).empty()) << uri;
    }
    EXPECT_EQ(ReadHostFile(outside / "X.TXT"), "xray");
}

TEST_F(HostUriDrop, RefusedItemsLeaveTheOthersOfTheList) {
    configRecord.confirmReplace = 0;  // the second R.TXT replaces the first
    const std::string list = "file://" + (driveC / "SRC/N.TXT") + "%00.jpg\r\n" +
                             "http://example.com/H.TXT\r\n" + "file://" + (driveC / "SRC/R.TXT") + "\r\n" +
                             "file://" + (driveC / "SRC/R.TXT") + "\r\n";
    EXPECT_EQ(Drop(list), HOSTDROP_COPY);
    EXPECT_EQ(NamesIn(Dst()), std::vector<std::string>{"R.TXT"});
    EXPECT_EQ(ReadHostFile(Dst() + "/R.TXT"), "romeo");
}

// The drop of the dump command below: made while a dialog's loop runs.
int g_modalAnswer = -1;
std::string g_modalList;
void DropFromTheDumpCommand(std::string& out) {
    g_modalAnswer = DriverExternalUriListDrop(rightPane.list, 30, 3 + rightPane.rowRemainder, g_modalList);
    out += "DROPPED\n";
}

// While a modal dialog is open the main window takes no input, and no
// drop either: a copy started under the dialog (or under an operation's
// question box) would run inside the operation the dialog belongs to.
TEST_F(HostUriDrop, NoDropWhileADialogIsOpen) {
    g_modalList = "file://" + (driveC / "SRC/A.TXT") + "\r\n";
    DriverSetDumpHook(DropFromTheDumpCommand);
    std::string out;
    DriverRunScriptText("key F7\nwait\ndialog\ndump\nsleep 200\nbutton 2\nwait\ndialog\n", out);
    DriverSetDumpHook([](std::string& o) { o += PaneDumpText(); });
    EXPECT_EQ(out, "DIALOG 6050 Make Directory\nDROPPED\nDIALOG none\n");
    EXPECT_EQ(g_modalAnswer, HOSTDROP_NONE);
    DriverRunUntilIdle(10000);
    EXPECT_TRUE(NamesIn(Dst()).empty());
    EXPECT_EQ(Drop(g_modalList), HOSTDROP_COPY) << "the closed dialog leaves the drop refused";
    EXPECT_EQ(ReadHostFile(Dst() + "/A.TXT"), "alpha");
}

TEST_F(HostUriDrop, ThousandsOfItemsAllArrive) {
    constexpr int kFiles = 2000;
    std::string list;
    for (int i = 0; i < kFiles; ++i) {
        const std::string name = "MANY/F" + std::to_string(i) + ".TXT";
        list += "file://" + driveC.write(name, std::to_string(i)) + "\r\n";
    }
    EXPECT_EQ(Drop(list), HOSTDROP_COPY);
    ASSERT_TRUE(RunUntil([&] { return NamesIn(Dst()).size() == kFiles; }, 120000))
        << NamesIn(Dst()).size() << " of " << kFiles << " arrived";
    EXPECT_EQ(ReadHostFile(Dst() + "/F1999.TXT"), "1999");
}

}  // namespace
