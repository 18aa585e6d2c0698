// The operation dialogs opened through the dispatcher on fixture drives:
// what each shows when it opens, what OK leaves in the operation request,
// what is on disk afterwards, and that Cancel and bad input change nothing.
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "dirlist/reader.h"
#include "dirlist/sort_marks.h"
#include "dos/dos.h"
#include "fileops/fileops.h"
#include "pattern/pattern.h"
#include "pm/pm.h"
#include "pm/pm_controls.h"
#include "program_fixture.h"
#include "resources/resources.h"
#include "settings/config.h"
#include "shell/shell.h"
#include "stddlg/stddlg.h"
#include "support/temp_drives.h"
#include "testing/driver.h"

namespace commands_test {
namespace {

using panthel_test::ReadHostFile;

class OperationDialogs : public Program {};

std::string FieldText(HWND dialog, USHORT id) {
    return ModalScript::Text(dialog, id);
}
bool Enabled(HWND dialog, USHORT id) {
    return WinIsWindowEnabled(WinWindowFromID(dialog, id));
}

// Runs the dispatcher until the script's steps are done.
void RunCommand(USHORT command, ModalScript& script) {
    DispatchCommand(command, activePane->dirview);
    EXPECT_TRUE(script.Done()) << "steps left for command " << command;
}

TEST_F(OperationDialogs, SelectionTextsNameTheMarksInWords) {
    struct Case {
        std::vector<const char*> marks;
        const char* cursor;
        ULONG withDirs;
        const char* text;
        ULONG answer;
        ULONG typed;
        const char* status;  // StatusSelectionText with the same flag
    };
    const Case cases[] = {
        {{}, "A.TXT", 1, "A.TXT", 1, 0, "A.TXT"},
        {{}, "SUB", 1, "SUB", 0, 0, "SUB"},
        {{"B.TXT"}, "A.TXT", 1, "B.TXT", 1, 1, "1 file "},
        {{"SUB"}, "A.TXT", 1, "SUB", 0, 1, "1 dir "},
        {{"A.TXT", "B.TXT"}, "A.TXT", 1, "2 files ", 1, 0, "2 files "},
        {{"A.TXT", "SUB"}, "A.TXT", 1, "1 file and 1 dir ", 0, 0, "1 file and 1 dir "},
        {{"A.TXT", "B.TXT", "SUB"}, "A.TXT", 1, "2 files and 1 dir ", 0, 0, "2 files and 1 dir "},
        {{"A.TXT", "B.TXT", "SUB"}, "A.TXT", 0, "2 files ", 0, 0, "2 files "},
    };
    for (const Case& k : cases) {
        Reread();
        for (const char* name : k.marks) Mark(leftView, name);
        PutCursor(leftView, k.cursor);
        operationRequest.typedSource = 7;
        std::strcpy(operationRequest.sourceText, "before");
        char text[300];
        EXPECT_EQ(SelectionText(leftView, k.withDirs, text, sizeof text), k.answer) << k.text;
        EXPECT_STREQ(text, k.text);
        EXPECT_EQ(operationRequest.typedSource, k.typed) << k.text;
        EXPECT_EQ(std::string(operationRequest.sourceText),
                  k.typed ? "C:\\SRC\\" + std::string(k.text) : "before");
        std::strcpy(operationRequest.sourceText, "kept");
        StatusSelectionText(leftView, k.withDirs, text, sizeof text);
        EXPECT_STREQ(text, k.status);
        EXPECT_STREQ(operationRequest.sourceText, "kept") << "the status text leaves the request alone";
    }
    // An empty list names nothing.
    Reread();
    leftView->count = 0;
    char text[300] = "x";
    EXPECT_EQ(SelectionText(leftView, 1, text, sizeof text), 1u);
    EXPECT_STREQ(text, "");
}

TEST(FormatThousands, GroupsOfThreeWithTheNationalSeparator) {
    struct Case {
        char separator;
        ULONGLONG value;
        const char* text;
    };
    const Case cases[] = {
        {',', 0, "0"},
        {',', 999, "999"},
        {',', 1000, "1,000"},
        {',', 1234567, "1,234,567"},
        {',', 2147483648ull, "2,147,483,648"},
        {',', 3000000000ull, "3,000,000,000"},
        {',', 5000000000000ull, "5,000,000,000,000"},
        {',', 18446744073709551615ull, "18,446,744,073,709,551,615"},
        {'.', 1234567, "1.234.567"},
        {'\0', 1234567, "1234567"},  // no separator could be read
    };
    const NATIONALSETTINGS saved = nationalSettings;
    for (const Case& k : cases) {
        nationalSettings.thousandsSeparator[0] = k.separator;
        char text[40];
        EXPECT_STREQ(FormatThousands(k.value, text, sizeof text), k.text);
    }
    char small[5];
    nationalSettings.thousandsSeparator[0] = ',';
    EXPECT_STREQ(FormatThousands(1234567, small, sizeof small), "1,23") << "cut to the buffer, never past it";
    nationalSettings = saved;
}

TEST_F(OperationDialogs, CopySelectedOfOneMarkedFileGoesByItsName) {
    Mark(leftView, "B.TXT");
    ModalScript script;
    script.Then(DLG_COPY_SELECTED, [](HWND dialog) {
        EXPECT_EQ(FieldText(dialog, IDC_OP_DIRECTORY), "C:\\SRC");
        EXPECT_EQ(FieldText(dialog, IDC_OP_SELECTION), "B.TXT");
        EXPECT_EQ(FieldText(dialog, IDC_OP_TARGET), "D:\\");
        EXPECT_FALSE(Enabled(dialog, IDC_OP_SUBDIRS)) << "files only: no subdirectories to include";
        WinSetDlgItemText(dialog, IDC_OP_TARGET, "D:\\OUT");
        ModalScript::Press(dialog, DID_OK);
    });
    RunCommand(IDM_COPY, script);
    EXPECT_STREQ(operationRequest.targetText, "D:\\OUT");
    EXPECT_EQ(operationRequest.typedSource, 1u);
    EXPECT_STREQ(operationRequest.sourceText, "C:\\SRC\\B.TXT");
    EXPECT_EQ(ReadHostFile(D("OUT/B.TXT")), "bravo!");
    EXPECT_FALSE(HostExists(D("OUT/A.TXT")));
    EXPECT_TRUE(HostExists(C("SRC/B.TXT")));
}

TEST_F(OperationDialogs, CopyOnParentWithNothingMarkedAsksForASource) {
    PutCursor(leftView, "..");
    ModalScript script;
    script.Then(DLG_COPY, [](HWND dialog) {
        EXPECT_EQ(FieldText(dialog, IDC_OP_SOURCE), "");
        EXPECT_EQ(FieldText(dialog, IDC_OP_TARGET), "D:\\");
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), WinWindowFromID(dialog, IDC_OP_SOURCE));
        WinSetDlgItemText(dialog, IDC_OP_SOURCE, "A.TXT");
        ModalScript::Press(dialog, DID_OK);
    });
    RunCommand(IDM_FKEY_COPY, script);
    EXPECT_EQ(operationRequest.typedSource, 1u);
    EXPECT_STREQ(operationRequest.sourceText, "A.TXT");
    EXPECT_EQ(ReadHostFile(D("A.TXT")), "alpha");
}

TEST_F(OperationDialogs, AMarkedDirectoryIsCopiedWithItsSubdirectoriesWhenAsked) {
    Mark(leftView, "SUB");
    Mark(leftView, "A.TXT");
    ModalScript script;
    script.Then(DLG_COPY_SELECTED, [](HWND dialog) {
        EXPECT_EQ(FieldText(dialog, IDC_OP_SELECTION), "1 file and 1 dir ");
        EXPECT_TRUE(Enabled(dialog, IDC_OP_SUBDIRS));
        WinCheckButton(dialog, IDC_OP_SUBDIRS, 1);
        ModalScript::Press(dialog, DID_OK);
    });
    RunCommand(IDM_COPY, script);
    EXPECT_EQ(operationRequest.includeSubdirs, 1u);
    EXPECT_EQ(operationRequest.typedSource, 0u);
    EXPECT_EQ(ReadHostFile(D("SUB/INNER.TXT")), "inner");
    EXPECT_EQ(ReadHostFile(D("A.TXT")), "alpha");
}

TEST_F(OperationDialogs, CancelLeavesRequestAndFilesAlone) {
    const USHORT commands[] = {IDM_COPY,       IDM_MOVE,         IDM_DELETE,         IDM_COPY_TYPED,
                               IDM_MOVE_TYPED, IDM_DELETE_TYPED, IDM_MAKE_DIRECTORY, IDM_SELECT,
                               IDM_DESELECT,   IDM_ATTRIBUTES};
    const ULONG dialogs[] = {DLG_COPY_SELECTED, DLG_MOVE_SELECTED, DLG_DELETE_SELECTED, DLG_COPY,
                             DLG_MOVE,          DLG_DELETE,        DLG_MAKE_DIRECTORY,  DLG_SELECT,
                             DLG_DESELECT,      DLG_ATTRIBUTES};
    Mark(leftView, "A.TXT");
    std::strcpy(operationRequest.targetText, "untouched");
    std::strcpy(selectionPattern, "*.*");
    for (size_t i = 0; i < std::size(commands); ++i) {
        ModalScript script;
        script.Then(dialogs[i], [](HWND dialog) {
            WinSetDlgItemText(dialog, IDC_OP_TARGET, "D:\\OUT");
            WinSetDlgItemText(dialog, IDC_SELECT_PATTERN, "B*");
            WinSetDlgItemText(dialog, IDC_MKDIR_NAME, "NEWDIR");
            WinCheckButton(dialog, IDC_ATTR_READONLY, 1);
            ModalScript::Press(dialog, DID_CANCEL);
        });
        RunCommand(commands[i], script);
        EXPECT_EQ(script.Seen(), std::vector<ULONG>{dialogs[i]});
    }
    EXPECT_STREQ(operationRequest.targetText, "untouched");
    EXPECT_STREQ(selectionPattern, "*.*");
    EXPECT_EQ(leftView->markedFiles, 1);
    EXPECT_EQ(ReadHostFile(C("SRC/A.TXT")), "alpha");
    EXPECT_FALSE(HostExists(C("SRC/NEWDIR")));
    EXPECT_FALSE(HostExists(D("OUT/A.TXT")));
    struct stat st;
    ASSERT_EQ(stat(C("SRC/A.TXT").c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IWUSR) << "not made read-only";
}

TEST_F(OperationDialogs, MoveSelectedAndDeleteSelected) {
    Mark(leftView, "A.TXT");
    Mark(leftView, "B.TXT");
    ModalScript move;
    move.Then(DLG_MOVE_SELECTED, [](HWND dialog) {
        EXPECT_EQ(FieldText(dialog, IDC_OP_SELECTION), "2 files ");
        WinSetDlgItemText(dialog, IDC_OP_TARGET, "D:\\OUT");
        ModalScript::Press(dialog, DID_OK);
    });
    RunCommand(IDM_MOVE, move);
    EXPECT_FALSE(HostExists(C("SRC/A.TXT")));
    EXPECT_EQ(ReadHostFile(D("OUT/A.TXT")), "alpha");
    EXPECT_EQ(ReadHostFile(D("OUT/B.TXT")), "bravo!");

    // One moved file is deleted from the right pane, the question answered.
    // The current directory stays C:\SRC: the one marked entry is named by
    // its full path, not resolved against the current directory.
    activePane = &rightPane;
    inactivePane = &leftPane;
    std::strcpy(rightView->path, "D:\\OUT");
    Reread();
    Mark(rightView, "A.TXT");
    ModalScript remove;
    remove
        .Then(DLG_DELETE_SELECTED,
              [](HWND dialog) {
                  EXPECT_EQ(FieldText(dialog, IDC_OP_SELECTION), "A.TXT");
                  EXPECT_EQ(FieldText(dialog, IDC_OP_DIRECTORY), "D:\\OUT");
                  ModalScript::Press(dialog, DID_OK);
              })
        .Then(DLG_CONFIRM_ACTION, [](HWND dialog) { ModalScript::Press(dialog, IDC_BOX_YES); });
    RunCommand(IDM_DELETE, remove);
    EXPECT_FALSE(HostExists(D("OUT/A.TXT")));
    EXPECT_TRUE(HostExists(D("OUT/B.TXT")));
}

TEST_F(OperationDialogs, MakeDirectoryAndTheNamesAFatDriveRefuses) {
    ModalScript script;
    script.Then(DLG_MAKE_DIRECTORY, [](HWND dialog) {
        EXPECT_EQ(FieldText(dialog, IDC_OP_DIRECTORY), "C:\\SRC");
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), WinWindowFromID(dialog, IDC_MKDIR_NAME));
        WinSetDlgItemText(dialog, IDC_MKDIR_NAME, "NEW\\DEEPER");
        ModalScript::Press(dialog, DID_OK);
    });
    RunCommand(IDM_MAKE_DIRECTORY, script);
    EXPECT_STREQ(operationRequest.sourceText, "NEW\\DEEPER");
    EXPECT_TRUE(HostExists(C("SRC/NEW/DEEPER")));

    // Drive F is FAT: a name beyond 8.3 gets the program's message and the
    // dialog stays open; nothing is made.
    for (const char* name : {"F:\\LONGDIRNAME", "F:\\A.B.C", "F:\\BAD+NAME"}) {
        ModalScript fat;
        fat.Then(DLG_MAKE_DIRECTORY,
                 [name](HWND dialog) {
                     WinSetDlgItemText(dialog, IDC_MKDIR_NAME, name);
                     ModalScript::Press(dialog, DID_OK);
                 })
            .Then(DLG_ERRORBOX,
                  [](HWND box) {
                      EXPECT_EQ(FieldText(box, IDC_BOX_TEXT), "The name specified is invalid.");
                      ModalScript::Press(box, DID_CANCEL);
                  })
            .Then(DLG_MAKE_DIRECTORY, [](HWND dialog) { ModalScript::Press(dialog, DID_CANCEL); });
        RunCommand(IDM_FKEY_MKDIR, fat);
    }
    EXPECT_FALSE(HostExists(f / "LONGDIRNAME"));
    EXPECT_FALSE(HostExists(f / "A.B.C"));

    ModalScript shortName;
    shortName.Then(DLG_MAKE_DIRECTORY, [](HWND dialog) {
        WinSetDlgItemText(dialog, IDC_MKDIR_NAME, "F:\\SHORT.EXT");
        ModalScript::Press(dialog, DID_OK);
    });
    RunCommand(IDM_MAKE_DIRECTORY, shortName);
    EXPECT_TRUE(HostExists(f / "SHORT.EXT"));
}

// A directory too wide for its line is shown shortened from the front:
// the drive, "\..." and the end of the path.
TEST_F(OperationDialogs, ALongDirectoryIsShortenedToItsLine) {
    std::string rel = "SRC", dos = "C:\\SRC";
    for (int i = 0; i < 8; ++i) {
        rel += "/LEVEL" + std::to_string(i) + "WITHALONGNAME";
        dos += "\\LEVEL" + std::to_string(i) + "WITHALONGNAME";
    }
    c.mkdir(rel);
    std::strcpy(leftView->path, dos.c_str());
    ReadDirView(leftView);
    ASSERT_STREQ(leftView->path, dos.c_str());
    ModalScript script;
    script.Then(DLG_MAKE_DIRECTORY, [](HWND dialog) {
        const std::string shown = FieldText(dialog, IDC_OP_DIRECTORY);
        EXPECT_EQ(shown.rfind("C:\\...", 0), 0u) << shown;
        EXPECT_EQ(shown.substr(shown.size() - 19), "LEVEL7WITHALONGNAME") << shown;
        ModalScript::Press(dialog, DID_CANCEL);
    });
    RunCommand(IDM_MAKE_DIRECTORY, script);
}

TEST_F(OperationDialogs, BadTargetsAreRefusedBeforeAnythingIsCopied) {
    struct Case {
        std::string target;
        const char* message;
    };
    const Case cases[] = {
        {"Q:\\NOWHERE", "An invalid drive was specified."},
        {"D:\\" + std::string(258, 'X'), "File name is too long."},
    };
    Mark(leftView, "A.TXT");
    for (const Case& k : cases) {
        ModalScript script;
        script
            .Then(DLG_COPY_SELECTED,
                  [&k](HWND dialog) {
                      WinSetDlgItemText(dialog, IDC_OP_TARGET, k.target.c_str());
                      ModalScript::Press(dialog, DID_OK);
                  })
            .Then(DLG_ERRORBOX,
                  [&k](HWND box) {
                      EXPECT_EQ(FieldText(box, IDC_BOX_TEXT), k.message);
                      ModalScript::Press(box, DID_CANCEL);
                  })
            .Then(DLG_COPY_SELECTED, [](HWND dialog) { ModalScript::Press(dialog, DID_CANCEL); });
        RunCommand(IDM_COPY, script);
    }
    EXPECT_EQ(panthel_test::ReadHostFile(D("A.TXT")), "");
    EXPECT_FALSE(HostExists(D("A.TXT")));
}

TEST_F(OperationDialogs, SelectFilesMarksByPatternAndRefusesOneThatFitsNothing) {
    std::strcpy(selectionPattern, "*.*");
    ModalScript script;
    script.Then(DLG_SELECT, [](HWND dialog) {
        EXPECT_EQ(FieldText(dialog, IDC_SELECT_PATTERN), "*.*");
        EXPECT_EQ(FieldText(dialog, IDC_OP_DIRECTORY), "C:\\SRC");
        WinSetDlgItemText(dialog, IDC_SELECT_PATTERN, "b*");
        ModalScript::Press(dialog, DID_OK);
    });
    RunCommand(IDM_SELECT, script);
    EXPECT_EQ(leftView->markedFiles, 1);
    EXPECT_TRUE(leftView->indexArray[FindEntryByName(leftView, 0, "B.TXT")]->marked);

    // A pattern too long to compile would fit no name: refused with a
    // message, the marks and the stored pattern unchanged.
    const std::string tooComplex(140, 'a');
    ModalScript refused;
    refused
        .Then(DLG_DESELECT,
              [&tooComplex](HWND dialog) {
                  WinSetDlgItemText(dialog, IDC_SELECT_PATTERN, tooComplex.c_str());
                  ModalScript::Press(dialog, DID_OK);
              })
        .Then(DLG_ERRORBOX, [](HWND box) { ModalScript::Press(box, DID_CANCEL); })
        .Then(DLG_DESELECT, [](HWND dialog) { ModalScript::Press(dialog, DID_CANCEL); });
    RunCommand(IDM_DESELECT, refused);
    EXPECT_EQ(leftView->markedFiles, 1);

    ModalScript deselect;
    deselect.Then(DLG_DESELECT, [](HWND dialog) {
        WinSetDlgItemText(dialog, IDC_SELECT_PATTERN, "*.TXT");
        ModalScript::Press(dialog, DID_OK);
    });
    RunCommand(IDM_DESELECT, deselect);
    EXPECT_EQ(leftView->markedFiles, 0);
    EXPECT_STREQ(selectionPattern, "*.TXT");
}

TEST_F(OperationDialogs, AttributesOfOneEntry) {
    // ".." closes the dialog while it is being set up: it is never shown.
    PutCursor(leftView, "..");
    EXPECT_EQ(AttributesDialog(mainClient, leftView), 0u);
    EXPECT_EQ(DriverTopmostDialog(), NULLHANDLE);

    PutCursor(leftView, "B.TXT");
    FILEENTRY* entry = CurrentEntry(leftView);
    entry->date = static_cast<USHORT>(((1995 - 1980) << 9) | (7 << 5) | 4);
    entry->time = static_cast<USHORT>((9 << 11) | (5 << 5));
    ModalScript script;
    script.Then(DLG_ATTRIBUTES, [](HWND dialog) {
        EXPECT_EQ(FieldText(dialog, IDC_ATTR_NAME), "B.TXT");
        EXPECT_EQ(FieldText(dialog, IDC_OP_DIRECTORY), "C:\\SRC");
        EXPECT_EQ(FieldText(dialog, IDC_ATTR_SIZE), "6");
        EXPECT_EQ(FieldText(dialog, IDC_ATTR_DATE), "7/04/95  9:05");
        EXPECT_EQ(WinQueryButtonCheckstate(dialog, IDC_ATTR_READONLY), 0u);
        WinCheckButton(dialog, IDC_ATTR_READONLY, 1);
        ModalScript::Press(dialog, DID_OK);
    });
    RunCommand(IDM_ATTRIBUTES, script);
    struct stat st;
    ASSERT_EQ(stat(C("SRC/B.TXT").c_str(), &st), 0);
    EXPECT_FALSE(st.st_mode & S_IWUSR) << "read-only on disk";
    EXPECT_EQ(entry->attributes & FILE_READONLY, FILE_READONLY);

    // A directory shows its boxes and keeps being a directory. A year since
    // 2000 shows in two digits, as those before.
    PutCursor(leftView, "SUB");
    FILEENTRY* sub = CurrentEntry(leftView);
    sub->date = static_cast<USHORT>(((2027 - 1980) << 9) | (1 << 5) | 4);
    sub->time = static_cast<USHORT>((20 << 11) | (43 << 5));
    ModalScript directory;
    directory.Then(DLG_ATTRIBUTES, [](HWND dialog) {
        EXPECT_EQ(FieldText(dialog, IDC_ATTR_NAME), "SUB");
        EXPECT_EQ(FieldText(dialog, IDC_ATTR_DATE), "1/04/27 20:43");
        WinCheckButton(dialog, IDC_ATTR_HIDDEN, 1);
        ModalScript::Press(dialog, DID_OK);
    });
    RunCommand(IDM_ATTRIBUTES, directory);
    ULONG attributes = 0;
    FILESTATUS3 info{};
    ASSERT_EQ(DosQueryPathInfo("C:\\SRC\\SUB", FIL_STANDARD, &info, sizeof info), NO_ERROR);
    attributes = info.attrFile;
    EXPECT_EQ(attributes & FILE_DIRECTORY, FILE_DIRECTORY);
    EXPECT_EQ(attributes & FILE_HIDDEN, FILE_HIDDEN);
    EXPECT_EQ(ReadHostFile(C("SRC/SUB/INNER.TXT")), "inner");
}

TEST_F(OperationDialogs, AttributesOfSeveralEntriesChangeOnlyTheDecidedBits) {
    chmod(C("SRC/A.TXT").c_str(), 0444);  // A is read-only, B is not
    Reread();
    Mark(leftView, "A.TXT");
    Mark(leftView, "B.TXT");
    ModalScript script;
    script.Then(DLG_ATTRIBUTES_MULTI, [](HWND dialog) {
        EXPECT_EQ(FieldText(dialog, IDC_OP_SELECTION), "2 files ");
        for (USHORT id : {IDC_ATTR_READONLY, IDC_ATTR_ARCHIVE, IDC_ATTR_SYSTEM, IDC_ATTR_HIDDEN})
            EXPECT_EQ(WinQueryButtonCheckstate(dialog, id), 2u) << id;
        WinCheckButton(dialog, IDC_ATTR_SYSTEM, 1);  // set on both; read-only left as each has it
        ModalScript::Press(dialog, DID_OK);
    });
    RunCommand(IDM_ATTRIBUTES, script);
    for (const char* path : {"C:\\SRC\\A.TXT", "C:\\SRC\\B.TXT"}) {
        FILESTATUS3 info{};
        ASSERT_EQ(DosQueryPathInfo(path, FIL_STANDARD, &info, sizeof info), NO_ERROR);
        EXPECT_EQ(info.attrFile & FILE_SYSTEM, FILE_SYSTEM) << path;
        EXPECT_EQ(info.attrFile & FILE_READONLY, std::strstr(path, "A.TXT") ? FILE_READONLY : 0u) << path;
    }
    chmod(C("SRC/A.TXT").c_str(), 0644);
}

TEST_F(OperationDialogs, DirectoryPickerPutsTheChosenDirectoryIntoTheTarget) {
    Mark(leftView, "A.TXT");
    ModalScript script;
    script
        .Then(DLG_COPY_SELECTED,
              [](HWND dialog) {
                  WinSetDlgItemText(dialog, IDC_OP_TARGET, "D:\\KEPT");
                  ModalScript::Press(dialog, IDC_OP_PICK);
              })
        .Then(DLG_SELECT_DIRECTORY, [](HWND picker) { ModalScript::Press(picker, DID_CANCEL); })
        .Then(DLG_COPY_SELECTED,
              [](HWND dialog) {
                  EXPECT_EQ(FieldText(dialog, IDC_OP_TARGET), "D:\\KEPT") << "Cancel keeps the target";
                  ModalScript::Press(dialog, IDC_OP_PICK);
              })
        .Then(DLG_SELECT_DIRECTORY, [](HWND picker) { ModalScript::Press(picker, DID_OK); })
        .Then(DLG_COPY_SELECTED, [](HWND dialog) {
            // The picker starts in the current directory; the dummy name is cut.
            EXPECT_EQ(FieldText(dialog, IDC_OP_TARGET), "C:\\SRC");
            ModalScript::Press(dialog, DID_CANCEL);
        });
    RunCommand(IDM_COPY, script);
    EXPECT_FALSE(HostExists(C("SRC/TEST")));
}

}  // namespace
}  // namespace commands_test
