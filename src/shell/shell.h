#pragma once
// The application shell: start-up, command line, main window and shutdown.
#include "records/records.h"
#include "os2def.h"

struct PANE;
struct DIRVIEW;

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

// Once at start-up, after the memory pool exists: loads the settings (the
// stored record unless Shift is held), distributes the record to the pane
// records and makes the left pane's path the current directory and its
// drive the default drive.
void LoadConfiguration();
// Copies the pane settings into the record and writes it to the profile.
void SaveConfiguration();
// Copies the record's pane settings into the DIRVIEWs and PANEs and the
// Filter dialog's working copies.
void DistributeConfiguration();

// The main client's window procedure (class TarvinFileManager).
MRESULT EXPENTRY MainClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Places both pane frames, the divider and the button bar for the divider
// position (0: the middle), which is stored as asked. Answers the client
// width in the low 16 bits and its height in the high 16 bits.
ULONG LayoutMain(HWND client, LONG position);
// Creates (the first time) or places the ten function-key buttons in the
// bar rectangle; fewer are shown when ten of ten average characters do
// not fit.
void LayoutButtons(HWND client, const RECTL* bar, LONG averageWidth, LONG fontHeight);
// Creates (first time) or places the pane client's children.
void LayoutPane(HWND client, BOOL firstTime);
// Lists the drives in the drive box and selects the pane's drive; with
// directories, each present drive from C on shows its current directory.
void FillDriveBox(HWND box, PANE* pane, BOOL withDirectories);
// Empties the pane's drive box, probes the drives and fills it again.
void RebuildDriveBox(PANE* pane);
// The maximum ascender plus the maximum descender of the window's font.
// The divider strip of the last main layout, in main-client coordinates.
RECTL DividerRect();
// While set, the layouts leave window updating off and windows unshown.
extern BOOL layoutSuspended;

// The message queue of the main thread while the program runs.
extern HMQ mainQueue;

// ---------------------------------------------------------------------------
// The command dispatcher

// Performs a command (menu item, accelerator, function-key button) for the
// current view, the active pane's DIRVIEW. Unknown ids do nothing.
void DispatchCommand(USHORT commandId, DIRVIEW* view);
// The pane the View menu of the second style acts on: the active pane, or
// the inactive one when the active pane shows the tree (second style only).
PANE* TargetPane();
// Makes treePane show the tree and filePane a file list.
void ShowTreeIn(PANE* treePane, PANE* filePane);
// Makes both panes show file lists.
void ShowFileLists();
// The menu's disabled items for a pane that shows a file list / the tree.
void SetFileListMenuState(PANE* pane);
void SetTreeMenuState(PANE* pane);
// The menu states at start-up: each pane's by its mode, the View menu's
// item of the left pane's view disabled, the three "Sort by Name" checked.
void ApplyStartUpMenuStates();
// The main frame's placement into the configuration record, unless it is
// minimised or maximised.
void StoreWindowPlacement();
// A new font (a font text "8.Helv") for the main window, its menus and both
// panes; the panes are laid out again.
void ChangeMainFont(PCSZ font);
// Turns a menu item attribute (MIA_CHECKED, MIA_DISABLED) of the main menu
// on or off, submenus included; an id the menu does not hold is left alone.
void SetItemAttribute(USHORT id, USHORT attribute, BOOL on);
// Checks the item of the sort order among four consecutive sort items from
// first and unchecks the other three.
void CheckSortItem(USHORT first, LONG order);
