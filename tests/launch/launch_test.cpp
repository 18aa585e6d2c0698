// Program launching: finding program files with the extensions and the
// search path, splitting Run commands, Run DOS, Run OS/2, Edit, the Run
// history, and the Run and name dialogs. Fixture programs are small shell
// scripts on a temporary drive that write their name, working directory and
// arguments to OUT.TXT in the directory they run in.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "records/records.h"
#include "dos/dos.h"
#include "dos/dos_host.h"
#include "fileops/fileops.h"
#include "launch/launch.h"
#include "launch/modal_script.h"
#include "pm/pm.h"
#include "resources/resources.h"
#include "session/session.h"
#include "session/session_args.h"
#include "settings/config.h"
#include "support/temp_drives.h"

using panthel_test::ModalScript;
using panthel_test::ReadHostFile;
using panthel_test::TempDir;

namespace {

class Launch : public ::testing::Test {
protected:
    void SetUp() override {
        drive.mkdir("WORK");
        drive.mkdir("BIN");
        setenv("PANTHEL_DRIVES", ("C=" + drive.path()).c_str(), 1);
        DosHostReset();
        anchorBlock = WinInitialize(0);
        WinCreateMsgQueue(anchorBlock, 0);
        RegisterProgramResources();
        savedPath = getenv("PATH") ? getenv("PATH") : "";
        setenv("PATH", (drive / "BIN" + ":" + savedPath).c_str(), 1);
        ASSERT_EQ(DosSetDefaultDisk(3), NO_ERROR);
        ASSERT_EQ(DosSetCurrentDir("C:\\WORK"), NO_ERROR);
        std::memset(&configRecord, 0, sizeof configRecord);
        std::memset(&view, 0, sizeof view);
        std::strcpy(view.path, "C:\\WORK");
        view.mode = VIEW_FILES;
        view.indexArray = slots;
        operationRequest.typedSource = 0;
        operationRequest.sourceText[0] = 0;
        browseDirectory[0] = 0;
    }
    void TearDown() override {
        setenv("PATH", savedPath.c_str(), 1);
        unsetenv("PANTHEL_TERMINAL");
        setenv("PANTHEL_DRIVES", ("C=" + std::string(getenv("HOME"))).c_str(), 1);
        DosHostReset();
    }

    // A program that records its tag, working directory and arguments.
    std::string Program(const std::string& rel, const std::string& tag) {
        std::string path =
            drive.write(rel,
                        "#!/bin/sh\n"
                        "{ echo '" +
                            tag +
                            "'; pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > OUT.TMP\n"
                            "mv OUT.TMP OUT.TXT\n");
        chmod(path.c_str(), 0755);
        return path;
    }
    // The record of the program that ran in work/ (empty after 30 s).
    std::string Output() {
        std::string out = drive / "WORK/OUT.TXT";
        for (int i = 0; i < 3000 && access(out.c_str(), F_OK) != 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::string text = ReadHostFile(out);
        unlink(out.c_str());
        return text;
    }
    std::string Record(const std::string& tag, const std::vector<std::string>& args) {
        std::string r = tag + "\n" + drive / "WORK" + "\n";
        for (const auto& a : args) r += a + "\n";
        return r;
    }
    // A terminal stand-in that records every word it receives (one a line,
    // in TERMINAL.ARGS of its working directory), then runs the words
    // behind its -e.
    void StandInTerminal() {
        std::string term = drive.write("term.sh",
                                       "#!/bin/sh\n"
                                       "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > TERMINAL.ARGS\n"
                                       "[ \"$1\" = -e ] || exit 2\n"
                                       "shift\n"
                                       "exec \"$@\"\n");
        chmod(term.c_str(), 0755);
        setenv("PANTHEL_TERMINAL", term.c_str(), 1);
    }
    // The words the stand-in terminal received last (its record is
    // removed), or an empty list when it has not run.
    std::vector<std::string> TerminalWords() {
        std::string record = drive / "WORK/TERMINAL.ARGS";
        std::vector<std::string> words;
        std::string text = ReadHostFile(record);
        unlink(record.c_str());
        for (size_t pos = 0; pos < text.size();) {
            size_t end = text.find('\n', pos);
            words.push_back(text.substr(pos, end - pos));
            pos = end + 1;
        }
        return words;
    }
    // What the terminal must receive for a program: -e, the exec helper,
    // the program's host path and each argument as a word of its own.
    static std::vector<std::string> TerminalFor(const std::string& program,
                                                const std::vector<std::string>& args) {
        std::vector<std::string> words{"-e"};
        words.insert(words.end(), std::begin(session::EXEC_HELPER), std::end(session::EXEC_HELPER));
        words.push_back(program);
        words.insert(words.end(), args.begin(), args.end());
        return words;
    }
    void SetCommand(const char* command) {
        std::memset(configRecord.runHistory, 0, sizeof configRecord.runHistory);
        std::strcpy(configRecord.runHistory[0], command);
    }
    // Runs an operation that is expected to fail and show one error box;
    // answers the text of the box.
    template <typename F>
    std::string ExpectErrorBox(F operation, LONG expected = -1) {
        std::string text;
        ModalScript script;
        script.Then(DLG_ERRORBOX, [&](HWND box) {
            text = ModalScript::Text(box, IDC_BOX_TEXT);
            ModalScript::Press(box, DID_CANCEL);
        });
        EXPECT_EQ(operation(), expected);
        EXPECT_TRUE(script.Done()) << "no error box";
        return text;
    }
    void CursorOn(const char* name, bool directory) {
        entry = {};
        std::strcpy(entryName, name);
        entry.name = entryName;
        entry.size = directory ? SIZE_DIRECTORY : 10;
        slots[0] = &entry;
        slots[1] = nullptr;
        view.count = 1;
        view.cursor = 0;
    }

    TempDir drive;
    std::string savedPath;
    DIRVIEW view;
    FILEENTRY entry{};
    FILEENTRY* slots[2] = {};
    char entryName[256] = "";
};

// The box names the program that was looked for, on a line of its own.
std::string NotFound(const std::string& name) {
    return "The application was not found. Please check the path name and try again.\n" + name;
}

TEST_F(Launch, FindProgramFileTriesTheExtensionsInOrderThenTheNameItself) {
    Program("WORK/TOOL.EXE", "exe in current");
    Program("BIN/TOOL.BAT", "bat on path");
    Program("BIN/ONLY.BTM", "btm");
    Program("BIN/hosttool", "host");
    Program("BIN/DOTTED.TXT", "dotted");
    Program("WORK/SUB/PLAIN", "plain");
    Program("BIN/shadowed", "host");
    drive.write("WORK/shadowed", "a data file, not a program");
    drive.write("WORK/notes", "a data file, not a program");
    struct Case {
        PCSZ name;
        LONG result;
        PCSZ found;
    } cases[] = {
        // every directory is tried with .cmd, then with .bat, ...: the
        // extension order wins over the directory order
        {"tool", 0, "C:\\BIN\\TOOL.BAT"},
        {"only", 0, "C:\\BIN\\ONLY.BTM"},
        {"hosttool", 0, "C:\\BIN\\hosttool"},
        {"dotted.txt", 0, "C:\\BIN\\DOTTED.TXT"},
        {"tool.exe", 0, "C:\\WORK\\TOOL.EXE"},
        {"C:\\WORK\\TOOL", 0, "C:\\WORK\\TOOL.exe"},  // the candidate as formed
        {"C:\\WORK\\SUB\\PLAIN", 0, "C:\\WORK\\SUB\\PLAIN"},
        // a data file of the name is no program: the one on the path is
        {"shadowed", 0, "C:\\BIN\\shadowed"},
        {"notes", -1, ""},
        {"C:\\WORK\\notes", -1, ""},
        {"C:\\NOWHERE\\X.EXE", 0, "C:\\NOWHERE\\X.EXE"},  // dot and path: taken unchanged
        {"C:\\WORK\\MISSING", -1, ""},
        {"missing", -1, ""},
        {"missing.exe", -1, ""},
        {"SUB", -1, ""},  // a directory is no program
        {"", -1, ""},
    };
    for (const Case& c : cases) {
        char found[PROGRAM_PATH_BYTES] = "";
        EXPECT_EQ(FindProgramFile(c.name, found, sizeof found), c.result) << c.name;
        if (c.result == 0) {
            EXPECT_STREQ(found, c.found) << c.name;
        }
    }
}

TEST_F(Launch, RunCommandsSplitIntoProgramAndParameters) {
    Program("BIN/TOOL.BAT", "tool");
    Program("BIN/my prog.cmd", "my prog");
    Program("BIN/hosttool", "host");
    struct Case {
        PCSZ command;
        PCSZ tag;
        std::vector<std::string> args;
    } cases[] = {
        {"tool arg", "tool", {"arg"}},
        {"tool/opt", "tool", {"/opt"}},
        {"tool /a /b", "tool", {"/a", "/b"}},
        {"\"my prog\" one \"two three\"", "my prog", {"one", "two three"}},
        {"\"my prog\"/x", "my prog", {"/x"}},
        {"hosttool -l a;b $(touch X) `touch Y`", "host", {"-l", "a;b", "$(touch", "X)", "`touch", "Y`"}},
    };
    for (const Case& c : cases) {
        SetCommand(c.command);
        EXPECT_EQ(RunCommandLine(&view, RUN_STYLE_NORMAL, PROG_PM), 0) << c.command;
        EXPECT_EQ(Output(), Record(c.tag, c.args)) << c.command;
    }
    EXPECT_NE(access((drive / "WORK/X").c_str(), F_OK), 0) << "a shell ran the command";
    EXPECT_NE(access((drive / "WORK/Y").c_str(), F_OK), 0) << "a shell ran the command";
}

TEST_F(Launch, RunCommandsThatStartNothing) {
    Program("BIN/my prog.cmd", "my prog");
    SetCommand("");
    EXPECT_EQ(RunCommandLine(&view, 0, PROG_PM), 0);  // an empty command does nothing, silently
    // An opening quote without a closing one: the rest is the program name.
    SetCommand("\"my prog one");
    EXPECT_EQ(ExpectErrorBox([&] { return RunCommandLine(&view, 0, PROG_PM); }), NotFound("my prog one"));
    SetCommand("nosuch arg");
    EXPECT_EQ(ExpectErrorBox([&] { return RunCommandLine(&view, 0, PROG_PM); }), NotFound("nosuch"));
    drive.write("BIN/NOTEXEC.EXE", "not a program");
    SetCommand("notexec");
    // Found, but it does not start: the box names the file it tried.
    EXPECT_EQ(ExpectErrorBox([&] { return RunCommandLine(&view, 0, PROG_PM); }),
              NotFound("C:\\BIN\\NOTEXEC.EXE"));
}

TEST_F(Launch, RunDosStartsTheCommandProcessorAsItIsNamed) {
    StandInTerminal();
    std::strcpy(configRecord.dosCommandLine, "c:\\os2\\mdos\\command.com /p /e:2048");
    // The default line names a processor that is not there: nothing starts.
    EXPECT_EQ(ExpectErrorBox([&] { return RunDos(&view); }), NotFound("c:\\os2\\mdos\\command.com"));
    EXPECT_TRUE(TerminalWords().empty());
    // With the processor in its place, it runs in the terminal with the rest
    // of the line, unchanged (no lookup: it has a path and a dot).
    Program("os2/mdos/command.com", "dos");
    EXPECT_EQ(RunDos(&view), 0);
    EXPECT_EQ(Output(), Record("dos", {"/p", "/e:2048"}));
    EXPECT_EQ(TerminalWords(), TerminalFor(drive / "os2/mdos/command.com", {"/p", "/e:2048"}));
}

TEST_F(Launch, RunOs2FindsTheCommandProcessorOnThePath) {
    StandInTerminal();
    EXPECT_EQ(ExpectErrorBox([&] { return RunOs2(&view); }), NotFound("CMD.EXE"));
    Program("BIN/CMD.EXE", "cmd");
    EXPECT_EQ(RunOs2(&view), 0);
    EXPECT_EQ(Output(), Record("cmd", {}));
    EXPECT_EQ(TerminalWords(), TerminalFor(drive / "BIN/CMD.EXE", {}));
    EXPECT_EQ(RunOs2FullScreen(&view), 0);
    EXPECT_EQ(Output(), Record("cmd", {}));
}

TEST_F(Launch, TheEditorAndTheCommandProcessorsAreNeverTakenFromTheCurrentDirectory) {
    StandInTerminal();
    // The current directory C:\\WORK holds files named like each of them.
    for (const char* name : {"WORK/E.EXE", "WORK/vim", "WORK/CMD.EXE", "WORK/COMMAND.COM"})
        Program(name, "hijack");
    Program("BIN/E.EXE", "e");
    Program("BIN/vim", "vim");
    Program("BIN/CMD.EXE", "cmd");
    Program("BIN/COMMAND.COM", "command");
    CursorOn("notes.txt", false);
    struct Case {
        PCSZ editor;
        PCSZ tag;
    } editors[] = {{"e", "e"}, {"e.exe", "e"}, {"vim", "vim"}};
    for (const Case& c : editors) {
        std::strcpy(configRecord.editor, c.editor);
        EXPECT_EQ(EditFile(&view), 0) << c.editor;
        EXPECT_EQ(Output(), Record(c.tag, {drive / "WORK/notes.txt"})) << c.editor;
    }
    EXPECT_EQ(RunOs2(&view), 0);
    EXPECT_EQ(Output(), Record("cmd", {}));
    std::strcpy(configRecord.dosCommandLine, "command.com /p");
    EXPECT_EQ(RunDos(&view), 0);
    EXPECT_EQ(Output(), Record("command", {"/p"}));
    // Found nowhere else, the file of the current directory is not taken.
    unlink((drive / "BIN/CMD.EXE").c_str());
    EXPECT_EQ(ExpectErrorBox([&] { return RunOs2(&view); }), NotFound("CMD.EXE"));
    // A program the user names is still looked for there first.
    SetCommand("vim");
    EXPECT_EQ(RunCommandLine(&view, RUN_STYLE_NORMAL, PROG_PM), 0);
    EXPECT_EQ(Output(), Record("hijack", {}));
}

TEST_F(Launch, RunProgramFileRunsInTheProgramsOwnDirectory) {
    Program("WORK/MENU.EXE", "menu");
    EXPECT_EQ(RunProgramFile("C:\\WORK\\MENU.EXE", 0, PROG_PM), 0);
    EXPECT_EQ(Output(), Record("menu", {}));
    EXPECT_EQ(ExpectErrorBox([] { return RunProgramFile("C:\\WORK\\NOMENU.EXE", 0, PROG_PM); }),
              NotFound("C:\\WORK\\NOMENU.EXE"));
}

TEST_F(Launch, EditPassesTheFullPathAsOneArgument) {
    StandInTerminal();
    Program("BIN/ED.CMD", "editor");
    std::strcpy(configRecord.editor, "ed");
    // Nothing of the name is interpreted: it reaches the editor whole, as
    // the host path of the file.
    const std::string hostile = "a;b $(touch X) `touch Y` 'q' & c.txt";
    drive.write("WORK/" + hostile, "text");
    CursorOn(hostile.c_str(), false);
    EXPECT_EQ(EditFile(&view), 0);
    EXPECT_EQ(Output(), Record("editor", {drive / ("WORK/" + hostile)}));
    EXPECT_EQ(TerminalWords(), TerminalFor(drive / "BIN/ED.CMD", {drive / ("WORK/" + hostile)}));
    EXPECT_NE(access((drive / "WORK/X").c_str(), F_OK), 0);
    EXPECT_NE(access((drive / "WORK/Y").c_str(), F_OK), 0);

    // A host editor without an extension.
    Program("BIN/vi", "vi");
    std::strcpy(configRecord.editor, "vi");
    CursorOn("notes.txt", false);
    EXPECT_EQ(EditFile(&view), 0);
    EXPECT_EQ(Output(), Record("vi", {drive / "WORK/notes.txt"}));
}

TEST_F(Launch, EditOnADirectoryOrATreeDoesNothing) {
    StandInTerminal();  // the editor could start: only the entries stop it
    Program("BIN/ED.CMD", "editor");
    std::strcpy(configRecord.editor, "ed");
    CursorOn("SUB", true);
    EXPECT_EQ(EditFile(&view), 0);
    CursorOn("notes.txt", false);
    view.mode = VIEW_TREE;
    EXPECT_EQ(EditFile(&view), 0);
    view.mode = VIEW_FILES;
    view.count = 0;
    slots[0] = nullptr;
    EXPECT_EQ(EditFile(&view), 0);
    // An edit that does start, after them: by the time its record is there,
    // one that the calls before had started would have left its own first.
    CursorOn("notes.txt", false);
    EXPECT_EQ(EditFile(&view), 0);
    EXPECT_EQ(Output(), Record("editor", {drive / "WORK/notes.txt"}))
        << "an edit before it started the editor";
}

TEST_F(Launch, EditByNameJoinsABareNameToThePanesPath) {
    StandInTerminal();
    Program("BIN/ED.CMD", "editor");
    std::strcpy(configRecord.editor, "ed");
    operationRequest.typedSource = 1;
    CursorOn("SUB", true);  // the cursor does not matter
    struct Case {
        PCSZ typed;
        std::string file;
    } cases[] = {
        {"new file.txt", drive / "WORK/new file.txt"},
        {"C:\\BIN\\OTHER.TXT", drive / "BIN/OTHER.TXT"},
        {"\"quoted name.txt\"", drive / "WORK/quoted name.txt"},
    };
    for (const Case& c : cases) {
        std::strcpy(operationRequest.sourceText, c.typed);
        EXPECT_EQ(EditFile(&view), 0) << c.typed;
        EXPECT_EQ(Output(), Record("editor", {c.file})) << c.typed;
    }
}

TEST_F(Launch, EditRefusesANameThatCannotTravelAsOneArgument) {
    Program("BIN/ED.CMD", "editor");
    std::strcpy(configRecord.editor, "ed");
    CursorOn("say \"hi\".txt", false);
    EXPECT_EQ(ExpectErrorBox([&] { return EditFile(&view); }), "The name specified is invalid.");
    std::strcpy(configRecord.editor, "noeditor");
    CursorOn("notes.txt", false);
    EXPECT_EQ(ExpectErrorBox([&] { return EditFile(&view); }), NotFound("noeditor"));
}

TEST(RunHistory, NewCommandsPushDownChosenEntriesMoveUp) {
    struct Case {
        PCSZ command;
        LONG selected;
        std::vector<std::string> after;
    } cases[] = {
        {"x", -1, {"x", "a", "b", "c", "d"}},
        {"c", 2, {"c", "a", "b", "d", "e"}},                // chosen: nothing dropped
        {"a", 0, {"a", "b", "c", "d", "e"}},                // the top entry stays
        {"e", 4, {"e", "a", "b", "c", "d"}},                // the oldest comes up
        {"c edited", 2, {"c edited", "a", "b", "c", "d"}},  // changed: a new command
        {"c", -1, {"c", "a", "b", "c", "d"}},               // typed, not chosen
    };
    for (const Case& c : cases) {
        std::memset(configRecord.runHistory, 0, sizeof configRecord.runHistory);
        PCSZ start[] = {"a", "b", "c", "d", "e"};
        for (int i = 0; i < 5; ++i) std::strcpy(configRecord.runHistory[i], start[i]);
        RecordRunCommand(c.command, c.selected);
        std::vector<std::string> after;
        for (const auto& line : configRecord.runHistory) after.emplace_back(line);
        EXPECT_EQ(after, c.after) << c.command << " " << c.selected;
    }
    // The history keeps at most 127 characters of a command.
    std::string longCommand(200, 'z');
    RecordRunCommand(longCommand.c_str(), -1);
    EXPECT_EQ(std::string(configRecord.runHistory[0]), std::string(127, 'z'));
}

class LaunchDialogs : public Launch {};

TEST_F(LaunchDialogs, RunDialogShowsTheHistoryAndTakesAChosenEntry) {
    PCSZ start[] = {"newest", "second", "third", "", ""};
    for (int i = 0; i < 5; ++i) std::strcpy(configRecord.runHistory[i], start[i]);
    ModalScript script;
    LONG items = 0;
    std::string shown;
    ULONG normal = 0;
    script.Then(DLG_RUN, [&](HWND dlg) {
        items = LONGFROMMR(WinSendDlgItemMsg(dlg, IDC_RUN_COMMAND, LM_QUERYITEMCOUNT, MPVOID, MPVOID));
        shown = ModalScript::Text(dlg, IDC_RUN_COMMAND);
        normal = WinQueryButtonCheckstate(dlg, IDC_RUN_NORMAL);
        WinSendDlgItemMsg(dlg, IDC_RUN_COMMAND, LM_SELECTITEM, MPFROMSHORT(2), MPFROMSHORT(TRUE));
        WinCheckButton(dlg, IDC_RUN_MAXIMIZED, 1);
        WinCheckButton(dlg, IDC_RUN_NORMAL, 0);
        WinCheckButton(dlg, IDC_RUN_SEAMLESS, 1);
        ModalScript::Press(dlg, DID_OK);
    });
    EXPECT_EQ(RunDialog(HWND_DESKTOP), 1u);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(items, 5);  // empty entries too
    EXPECT_EQ(shown, "newest");
    EXPECT_EQ(normal, 1u);
    EXPECT_STREQ(configRecord.runHistory[0], "third");
    EXPECT_STREQ(configRecord.runHistory[1], "newest");
    EXPECT_STREQ(configRecord.runHistory[2], "second");
    EXPECT_STREQ(configRecord.runHistory[3], "");
    EXPECT_EQ(runStyle, RUN_STYLE_MAXIMIZED);
    EXPECT_EQ(runProgramType, PROG_SEAMLESSVDM);
}

TEST_F(LaunchDialogs, RunDialogTypedCommandAndCancel) {
    PCSZ start[] = {"a", "b", "c", "d", "e"};
    for (int i = 0; i < 5; ++i) std::strcpy(configRecord.runHistory[i], start[i]);
    ModalScript script;
    script.Then(DLG_RUN, [&](HWND dlg) {
        WinSetDlgItemText(dlg, IDC_RUN_COMMAND, "typed /x");
        WinCheckButton(dlg, IDC_RUN_MINIMIZED, 1);
        WinCheckButton(dlg, IDC_RUN_NORMAL, 0);
        ModalScript::Press(dlg, DID_OK);
    });
    script.Then(DLG_RUN, [&](HWND dlg) {
        WinSetDlgItemText(dlg, IDC_RUN_COMMAND, "never");
        ModalScript::Press(dlg, DID_CANCEL);
    });
    EXPECT_EQ(RunDialog(HWND_DESKTOP), 1u);
    EXPECT_EQ(runStyle, RUN_STYLE_MINIMIZED);
    EXPECT_EQ(runProgramType, PROG_DEFAULT);
    EXPECT_EQ(RunDialog(HWND_DESKTOP), 0u);
    EXPECT_TRUE(script.Done());
    std::vector<std::string> after;
    for (const auto& line : configRecord.runHistory) after.emplace_back(line);
    EXPECT_EQ(after, (std::vector<std::string>{"typed /x", "a", "b", "c", "d"}));
}

TEST_F(LaunchDialogs, NameDialogsShowThePathAndKeepTheTypedName) {
    std::strcpy(operationRequest.sourceText, "last.txt");
    ModalScript script;
    std::string directory, entryText;
    script.Then(DLG_EDIT_BY_NAME, [&](HWND dlg) {
        directory = ModalScript::Text(dlg, IDC_NAME_DIRECTORY);
        entryText = ModalScript::Text(dlg, IDC_NAME_FILE);
        WinSetDlgItemText(dlg, IDC_NAME_FILE, "other.txt");
        ModalScript::Press(dlg, DID_OK);
    });
    script.Then(DLG_VIEW_BY_NAME, [&](HWND dlg) {
        entryText += "|" + ModalScript::Text(dlg, IDC_NAME_FILE);
        WinSetDlgItemText(dlg, IDC_NAME_FILE, "");
        ModalScript::Press(dlg, DID_OK);
    });
    script.Then(DLG_VIEW_BY_NAME, [&](HWND dlg) {
        WinSetDlgItemText(dlg, IDC_NAME_FILE, "dropped.txt");
        ModalScript::Press(dlg, DID_CANCEL);
    });
    EXPECT_EQ(NameDialog(HWND_DESKTOP, DLG_EDIT_BY_NAME, &view), 1u);
    EXPECT_STREQ(operationRequest.sourceText, "other.txt");
    EXPECT_EQ(NameDialog(HWND_DESKTOP, DLG_VIEW_BY_NAME, &view), 0u);  // OK with an empty name
    EXPECT_EQ(NameDialog(HWND_DESKTOP, DLG_VIEW_BY_NAME, &view), 0u);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(directory, "C:\\WORK");
    EXPECT_EQ(entryText, "last.txt|other.txt");
    EXPECT_STREQ(operationRequest.sourceText, "");
}

}  // namespace

namespace {

TEST_F(LaunchDialogs, BrowseStartsInTheLastBrowsedDirectory) {
    drive.write("WORK/PROG.EXE", "p");
    drive.write("WORK/notes.txt", "n");
    std::vector<std::string> files;
    std::string field, command;
    auto rows = [](HWND dlg) {
        std::vector<std::string> r;
        LONG n = LONGFROMMR(WinSendDlgItemMsg(dlg, 266, LM_QUERYITEMCOUNT, MPVOID, MPVOID));
        for (LONG i = 0; i < n; ++i) {
            char text[300] = "";
            WinSendDlgItemMsg(dlg, 266, LM_QUERYITEMTEXT, MPFROM2SHORT(static_cast<USHORT>(i), sizeof text),
                              MPFROMP(text));
            r.emplace_back(text);
        }
        return r;
    };
    ModalScript script;
    script
        .Then(DLG_BROWSE,
              [&](HWND dlg) {
                  files = rows(dlg);
                  field = ModalScript::Text(dlg, 258);
                  WinSendDlgItemMsg(dlg, 266, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
                  ModalScript::Press(dlg, DID_OK);
              })
        // The Run dialog's Browse button puts the choice in the command box.
        .Then(DLG_RUN, [&](HWND dlg) { ModalScript::Press(dlg, IDC_RUN_BROWSE); })
        .Then(DLG_BROWSE,
              [&](HWND dlg) {
                  files.push_back("|");
                  for (auto& f : rows(dlg)) files.push_back(f);
                  WinSendDlgItemMsg(dlg, 266, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
                  ModalScript::Press(dlg, DID_OK);
              })
        .Then(DLG_RUN,
              [&](HWND dlg) {
                  command = ModalScript::Text(dlg, IDC_RUN_COMMAND);
                  ModalScript::Press(dlg, DID_CANCEL);
              })
        .Then(DLG_BROWSE, [&](HWND dlg) { ModalScript::Press(dlg, DID_CANCEL); });
    char chosen[PROGRAM_PATH_BYTES] = "";
    EXPECT_EQ(BrowseProgram(HWND_DESKTOP, chosen), 0);
    EXPECT_STREQ(chosen, "C:\\WORK\\PROG.EXE");
    EXPECT_STREQ(browseDirectory, "C:\\WORK");
    EXPECT_EQ(field, "*.exe");
    // The next browse starts in the browse directory, wherever the current
    // directory is now.
    ASSERT_EQ(DosSetCurrentDir("C:\\BIN"), NO_ERROR);
    EXPECT_EQ(RunDialog(HWND_DESKTOP), 0u);
    EXPECT_EQ(command, "C:\\WORK\\PROG.EXE");
    std::strcpy(chosen, "untouched");
    EXPECT_EQ(BrowseProgram(HWND_DESKTOP, chosen), -1);
    EXPECT_STREQ(chosen, "untouched");
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(files, (std::vector<std::string>{"PROG.EXE", "|", "PROG.EXE"}));
}

}  // namespace
