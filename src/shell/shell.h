#pragma once
// The application shell: start-up, command line, main window and shutdown.
#include "os2def.h"

// Runs the program: start-up, the message loop, shutdown. Answers the exit
// code: 0 after a normal end, 1 when start-up failed.
int ShellMain(int argc, char** argv);

// The three phases of ShellMain, also driven one by one by the tests.
// ShellStartUp answers 0 when the main window stands, else the exit code.
int ShellStartUp(int argc, char** argv);
void ShellMessageLoop();
int ShellShutDown();

// Reads the command-line options: /F (or -F) start directory of the left
// pane, /X (or -X) drives to leave alone. argv[0] is the program itself.
void ReadCommandLine(int argc, char** argv);
// Probes the drives A to Z that /X did not exclude: DRIVE_PRESENT when the
// drive can be made the default drive, else DRIVE_MISSING. The default
// drive stays as it was.
void ProbeDrives();
// Links the PANE and DIRVIEW records with each other and sets the pane ids.
void LinkPaneRecords();

// TRUE while the Shift key is held.
BOOL ShiftHeld();

// The main window procedure (class TarvinFileManager).
MRESULT EXPENTRY MainWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Places both pane frames in the main client for the divider position.
void LayoutPanes();

// The message queue of the main thread while the program runs.
extern HMQ mainQueue;
