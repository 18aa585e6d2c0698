// The standard file dialog driven as a user drives it: directories entered
// and left in the directory list, drives changed in the drive box, the file
// list filtered by the file pattern, names typed into the name field, and
// the program's own templates (Select Directory, Browse).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dos/dos.h"
#include "dos/dos_host.h"
#include "launch/modal_script.h"
#include "pm/pm.h"
#include "resources/resources.h"
#include "stddlg/stddlg.h"
#include "support/temp_drives.h"

using panthel_test::ModalScript;
using panthel_test::TempDir;

namespace {

class FileDialog : public ::testing::Test {
protected:
    void SetUp() override {
        driveC.write("WORK/A.EXE", "a");
        driveC.write("WORK/b.txt", "b");
        driveC.write("WORK/c.exe", "c");
        driveC.mkdir("WORK/SUB/DEEP");
        driveC.write("WORK/SUB/INNER.EXE", "i");
        driveC.mkdir("WORK/Other");
        driveD.write("ON_D.EXE", "d");
        setenv("PANTHEL_DRIVES", ("C=" + driveC.path() + ";D=" + driveD.path()).c_str(), 1);
        DosHostReset();
        hab = WinInitialize(0);
        WinCreateMsgQueue(hab, 0);
        RegisterProgramResources();
        ASSERT_EQ(DosSetDefaultDisk(3), NO_ERROR);
        ASSERT_EQ(DosSetCurrentDir("C:\\WORK"), NO_ERROR);
        dialog = {};
        dialog.cbSize = sizeof dialog;
    }
    void TearDown() override {
        setenv("PANTHEL_DRIVES", ("C=" + std::string(getenv("HOME"))).c_str(), 1);
        DosHostReset();
    }

    static std::vector<std::string> Rows(HWND dlg, USHORT id) {
        std::vector<std::string> rows;
        HWND list = WinWindowFromID(dlg, id);
        LONG n = LONGFROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, MPVOID, MPVOID));
        for (LONG i = 0; i < n; ++i) {
            char text[300] = "";
            WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(static_cast<USHORT>(i), sizeof text),
                       MPFROMP(text));
            rows.emplace_back(text);
        }
        return rows;
    }
    // Selects a row of a list box (found by its text without the indent)
    // and presses Enter on it, as a user would.
    static void EnterRow(HWND dlg, USHORT id, const std::string& name) {
        HWND list = WinWindowFromID(dlg, id);
        std::vector<std::string> rows = Rows(dlg, id);
        for (size_t i = 0; i < rows.size(); ++i) {
            std::string trimmed = rows[i].substr(rows[i].find_first_not_of(' '));
            if (trimmed != name) continue;
            WinSetFocus(HWND_DESKTOP, list);
            WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(i)), MPFROMSHORT(TRUE));
            WinSendMsg(list, WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY, 1, 0), MPFROM2SHORT(0, VK_NEWLINE));
            return;
        }
        ADD_FAILURE() << "no row " << name;
    }

    TempDir driveC, driveD;
    HAB hab = NULLHANDLE;
    FILEDLG dialog{};
};

TEST_F(FileDialog, SelectDirectoryEntersAndLeavesDirectories) {
    dialog.fl = FDS_SAVEAS_DIALOG | FDS_CENTER | FDS_HELPBUTTON | FDS_CUSTOM;
    dialog.usDlgId = DLG_SELECT_DIRECTORY;
    std::strcpy(dialog.szFullFile, "TEST");
    std::vector<std::string> first, inSub, atRoot;
    std::string title;
    ModalScript script;
    script
        .Then(DLG_SELECT_DIRECTORY,
              [&](HWND dlg) {
                  char text[64] = "";
                  WinQueryWindowText(dlg, sizeof text, text);
                  title = text;
                  first = Rows(dlg, DID_DIRECTORY_LB);
                  EnterRow(dlg, DID_DIRECTORY_LB, "SUB");
                  inSub = Rows(dlg, DID_DIRECTORY_LB);
                  EnterRow(dlg, DID_DIRECTORY_LB, "C:\\");
                  atRoot = Rows(dlg, DID_DIRECTORY_LB);
                  EnterRow(dlg, DID_DIRECTORY_LB, "WORK");
                  EnterRow(dlg, DID_DIRECTORY_LB, "SUB");
                  EnterRow(dlg, DID_DIRECTORY_LB, "DEEP");
                  EnterRow(dlg, DID_DIRECTORY_LB, "SUB");  // up one level
                  ModalScript::Press(dlg, DID_OK);
              })
        .Then(DLG_SELECT_DIRECTORY, [](HWND dlg) { ModalScript::Press(dlg, DID_CANCEL); });
    ASSERT_NE(WinFileDlg(HWND_DESKTOP, HWND_DESKTOP, &dialog), NULLHANDLE);
    EXPECT_EQ(dialog.lReturn, DID_OK);
    EXPECT_STREQ(dialog.szFullFile, "C:\\WORK\\SUB\\TEST");
    EXPECT_EQ(title, "Select Directory");
    EXPECT_EQ(first, (std::vector<std::string>{"C:\\", "  WORK", "    Other", "    SUB"}));
    EXPECT_EQ(inSub, (std::vector<std::string>{"C:\\", "  WORK", "    SUB", "      DEEP"}));
    EXPECT_EQ(atRoot, (std::vector<std::string>{"C:\\", "  WORK"}));
    // Cancel leaves the caller's buffer as it was.
    ASSERT_NE(WinFileDlg(HWND_DESKTOP, HWND_DESKTOP, &dialog), NULLHANDLE);
    EXPECT_EQ(dialog.lReturn, DID_CANCEL);
    EXPECT_STREQ(dialog.szFullFile, "C:\\WORK\\SUB\\TEST");
    EXPECT_TRUE(script.Done());
}

TEST_F(FileDialog, BrowseListsTheFilesOfTheSpecificationAndReturnsTheChoice) {
    dialog.fl = FDS_OPEN_DIALOG | FDS_CENTER | FDS_HELPBUTTON | FDS_CUSTOM;
    dialog.usDlgId = DLG_BROWSE;
    std::strcpy(dialog.szFullFile, "C:\\WORK\\*.exe");
    std::vector<std::string> files, retyped, inSub, onD;
    std::string field;
    bool helpShown = false;
    ModalScript script;
    script.Then(DLG_BROWSE, [&](HWND dlg) {
        helpShown = WinIsWindowVisible(WinWindowFromID(dlg, DID_HELP_PB));
        files = Rows(dlg, DID_FILES_LB);
        field = ModalScript::Text(dlg, DID_FILENAME_ED);
        // A typed pattern filters the list again and the dialog stays.
        WinSetDlgItemText(dlg, DID_FILENAME_ED, "*.TXT");
        WinSendMsg(dlg, WM_COMMAND, MPFROMSHORT(DID_OK), MPFROM2SHORT(CMDSRC_PUSHBUTTON, TRUE));
        retyped = Rows(dlg, DID_FILES_LB);
        // A typed directory is entered.
        WinSetDlgItemText(dlg, DID_FILENAME_ED, "SUB");
        WinSendMsg(dlg, WM_COMMAND, MPFROMSHORT(DID_OK), MPFROM2SHORT(CMDSRC_PUSHBUTTON, TRUE));
        WinSetDlgItemText(dlg, DID_FILENAME_ED, "*.exe");
        WinSendMsg(dlg, WM_COMMAND, MPFROMSHORT(DID_OK), MPFROM2SHORT(CMDSRC_PUSHBUTTON, TRUE));
        inSub = Rows(dlg, DID_FILES_LB);
        // Another drive from the drive box: its current directory.
        HWND drives = WinWindowFromID(dlg, DID_DRIVE_CB);
        WinSendMsg(drives, LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE));
        onD = Rows(dlg, DID_FILES_LB);
        // Choosing a file puts its name in the field; OK returns it.
        WinSendDlgItemMsg(dlg, DID_FILES_LB, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
        ModalScript::Press(dlg, DID_OK);
    });
    ASSERT_NE(WinFileDlg(HWND_DESKTOP, HWND_DESKTOP, &dialog), NULLHANDLE);
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(helpShown);
    EXPECT_EQ(files, (std::vector<std::string>{"A.EXE", "c.exe"}));
    EXPECT_EQ(field, "*.exe");
    EXPECT_EQ(retyped, (std::vector<std::string>{"b.txt"}));
    EXPECT_EQ(inSub, (std::vector<std::string>{"INNER.EXE"}));
    EXPECT_EQ(onD, (std::vector<std::string>{"ON_D.EXE"}));
    EXPECT_EQ(dialog.lReturn, DID_OK);
    EXPECT_STREQ(dialog.szFullFile, "D:\\ON_D.EXE");
}

TEST_F(FileDialog, OwnLayoutTitleHelpButtonAndAMissingTemplate) {
    dialog.fl = FDS_SAVEAS_DIALOG;
    std::strcpy(dialog.szFullFile, "C:\\WORK\\NEW.TXT");
    std::string title, field;
    bool helpShown = true;
    ModalScript script;
    script.Then(DID_FILE_DIALOG, [&](HWND dlg) {
        char text[64] = "";
        WinQueryWindowText(dlg, sizeof text, text);
        title = text;
        field = ModalScript::Text(dlg, DID_FILENAME_ED);
        helpShown = WinIsWindowVisible(WinWindowFromID(dlg, DID_HELP_PB));
        ModalScript::Press(dlg, DID_OK);
    });
    ASSERT_NE(WinFileDlg(HWND_DESKTOP, HWND_DESKTOP, &dialog), NULLHANDLE);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(title, "Save As");
    EXPECT_EQ(field, "NEW.TXT");
    EXPECT_FALSE(helpShown);
    EXPECT_EQ(dialog.lReturn, DID_OK);
    EXPECT_STREQ(dialog.szFullFile, "C:\\WORK\\NEW.TXT");

    FILEDLG missing{};
    missing.cbSize = sizeof missing;
    missing.fl = FDS_CUSTOM;
    missing.usDlgId = 4242;
    std::strcpy(missing.szFullFile, "kept");
    EXPECT_EQ(WinFileDlg(HWND_DESKTOP, HWND_DESKTOP, &missing), NULLHANDLE);
    EXPECT_EQ(missing.lSRC, FDS_ERR_TEMPLATE_LOAD);
    EXPECT_STREQ(missing.szFullFile, "kept");
}

// A caller's procedure sees the dialog's messages first and may leave
// names out of the list (FDM_FILTER) or refuse a choice (FDM_VALIDATE).
MRESULT EXPENTRY OnlyExeNotA(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == FDM_FILTER) return MRFROMLONG(std::strcmp(static_cast<PCSZ>(PVOIDFROMMP(mp1)), "A.EXE") != 0);
    if (msg == FDM_VALIDATE) {
        auto* fd = static_cast<FILEDLG*>(WinQueryWindowPtr(hwnd, QWL_USER));
        ++fd->ulUser;
        return MRFROMLONG(fd->ulUser > 1);  // the first choice is refused
    }
    return WinDefFileDlgProc(hwnd, msg, mp1, mp2);
}

TEST_F(FileDialog, CallersProcedureFiltersAndValidates) {
    dialog.fl = FDS_OPEN_DIALOG | FDS_CUSTOM;
    dialog.usDlgId = DLG_BROWSE;
    dialog.pfnDlgProc = OnlyExeNotA;
    std::strcpy(dialog.szFullFile, "*.exe");
    std::vector<std::string> files;
    ModalScript script;
    script.Then(DLG_BROWSE, [&](HWND dlg) {
        files = Rows(dlg, DID_FILES_LB);
        WinSetDlgItemText(dlg, DID_FILENAME_ED, "c.exe");
        WinSendMsg(dlg, WM_COMMAND, MPFROMSHORT(DID_OK), MPFROM2SHORT(CMDSRC_PUSHBUTTON, TRUE));
        ModalScript::Press(dlg, DID_OK);
    });
    ASSERT_NE(WinFileDlg(HWND_DESKTOP, HWND_DESKTOP, &dialog), NULLHANDLE);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(files, (std::vector<std::string>{"c.exe"}));
    EXPECT_EQ(dialog.ulUser, 2u);
    EXPECT_STREQ(dialog.szFullFile, "C:\\WORK\\c.exe");
}

}  // namespace
