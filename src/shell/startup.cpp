// Start-up, the command line, the message loop and shutdown.
#include <cstring>
#include <string>

#include "records/records.h"
#include "dos/dos.h"
#include "findfiles/findfiles.h"
#include "panes/panes.h"
#include "pathutil/pathutil.h"
#include "pm/pm.h"
#include "resources/resources.h"
#include "settings/config.h"
#include "msgbox/msgbox.h"
#include "shell/shell.h"
#include "testing/driver.h"
#include "tree/tree.h"
#include "dirlist/reader.h"
#include "fileops/progress.h"
#include "navigation/navigation.h"

HMQ mainQueue;

namespace {

constexpr ULONG MAIN_FRAME_FLAGS = FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_SIZEBORDER | FCF_MINBUTTON |
                                   FCF_MAXBUTTON | FCF_SHELLPOSITION | FCF_TASKLIST | FCF_NOBYTEALIGN |
                                   FCF_ICON | FCF_ACCELTABLE;
static_assert(MAIN_FRAME_FLAGS == 0xDC3F);

constexpr ULONG CLASS_NAME_BYTES = 20;
constexpr ULONG PANE_WINDOW_WORDS = 8;

void SetFont(HWND hwnd) {
    if (hwnd)
        WinSetPresParam(hwnd, PP_FONTNAMESIZE, static_cast<ULONG>(std::strlen(configRecord.font) + 1),
                        configRecord.font);
}

void SetEntryFieldBackground(HWND hwnd) {
    LONG colour = SYSCLR_ENTRYFIELD;
    WinSetPresParam(hwnd, PP_BACKGROUNDCOLORINDEX, sizeof colour, &colour);
}

// The default placement: three quarters of the screen width and two thirds
// of its height, centred; the divider in the middle.
void DefaultPlacement() {
    LONG cx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    LONG cy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    LONG width = cx * 3 / 4, height = cy * 2 / 3;
    configRecord.windowLeft = (cx - width) / 2;
    configRecord.windowBottom = (cy - height) / 2;
    configRecord.windowRight = configRecord.windowLeft + width;
    configRecord.windowTop = configRecord.windowBottom + height;
    configRecord.dividerPosition = 0;
}

// A stored placement the frame can take: both sizes positive and at most
// 32,767, and the rectangle overlapping the screen. Worked out in 64 bits,
// since damaged values may be anywhere in the LONG range.
bool PlacementUsable() {
    const long long left = configRecord.windowLeft, bottom = configRecord.windowBottom;
    const long long right = configRecord.windowRight, top = configRecord.windowTop;
    const long long width = right - left, height = top - bottom;
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767) return false;
    const long long cx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    const long long cy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    return left < cx && right > 0 && bottom < cy && top > 0;
}

// The driver script's "dump" prints both panes.
void DumpPanes(std::string& out) {
    out += PaneDumpText();
}

void StatusOfPanes(std::string& out) {
    out += PaneStatusText();
}

bool CreatePaneFrame(PANE* pane, const char* paneClass) {
    ULONG flags = FCF_NOBYTEALIGN;
    pane->frame = WinCreateStdWindow(mainClient, 0, &flags, paneClass, "", 0, NULLHANDLE, 1, &pane->client);
    if (!pane->frame || !pane->client) return false;
    SetFont(pane->client);
    SetEntryFieldBackground(pane->client);
    WinSetWindowPtr(pane->client, 0, pane);
    PFNWP old = WinSubclassWindow(pane->frame, PaneFrameProc);
    if (!frameClassProc) frameClassProc = old;
    return true;
}

}  // namespace

namespace {

// What the rooms below the windows cannot do themselves, handed to them
// once: the listing's redisplay and the wind-up of a running operation,
// the tree scan's Scanning window, the cursors that navigation moves, the
// pane Go To addresses, and the layout of a pane's client.
void HandOverToLowerRooms() {
    ListingSetRedisplay(PaneFillList);
    ListingSetWindUp(ProgressClose);
    TreeSetScanDisplay(ScanOpen, ScanUpdate, ScanClose);
    NavigationSetCursorDisplay(PaneSetCursorOwn, PaneSetCursorOther);
    FindSetTargetPane(TargetPane);
    PaneSetLayout(LayoutPane, RebuildDriveBox);
}

}  // namespace

int ShellStartUp(int argc, char** argv) {
    // The records start afresh (a test may start the program more than once).
    leftPane = PANE{};
    rightPane = PANE{};
    for (HWND& button : functionKeyButtons) button = NULLHANDLE;
    std::memset(driveTable, 0, sizeof driveTable);
    mainFrame = mainClient = mainMenu = NULLHANDLE;

    anchorBlock = WinInitialize(0);
    if (!anchorBlock) return 1;
    DriverStart();
    mainQueue = WinCreateMsgQueue(anchorBlock, 0);
    if (!mainQueue) {
        WinTerminate(anchorBlock);
        return 1;
    }
    RegisterProgramResources();
    StartFindThread();
    MessageBoxSetPaneOwner(ActivePaneClient);
    TreeStartUpkeep();
    HandOverToLowerRooms();

    // The program directory: the program's own path cut to its directory.
    programDirectory[0] = '\0';
    if (argc > 0 && argv[0]) {
        std::strncat(programDirectory, argv[0], sizeof programDirectory - 1);
        PathCutToDir(programDirectory);
    }

    if (SetUpMemoryPool() != NO_ERROR) {
        ErrorBox(IDMSG_FATAL);
        StopFindThread();
        WinDestroyMsgQueue(mainQueue);
        WinTerminate(anchorBlock);
        return 1;
    }
    LoadConfiguration();
    ProbeDrives();
    ReadCommandLine(argc, argv);
    DosError(FERR_DISABLEHARDERR);
    LinkPaneRecords();
    arrowPointer = WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE);
    sizePointer = WinQuerySysPointer(HWND_DESKTOP, SPTR_SIZEWE, FALSE);

    char paneClass[CLASS_NAME_BYTES], mainClass[CLASS_NAME_BYTES];
    WinLoadString(anchorBlock, NULLHANDLE, IDS_PANECLASS, sizeof paneClass, paneClass);
    WinLoadString(anchorBlock, NULLHANDLE, IDS_MAINCLASS, sizeof mainClass, mainClass);
    WinRegisterClass(anchorBlock, paneClass, PaneClientProc, CS_SIZEREDRAW | CS_SYNCPAINT, PANE_WINDOW_WORDS);
    WinRegisterClass(anchorBlock, mainClass, MainClientProc, CS_SIZEREDRAW | CS_SYNCPAINT, 0);

    if (ShiftHeld() || configRecord.style == STYLE_NONE || !PlacementUsable()) DefaultPlacement();
    if (configRecord.style == STYLE_NONE) configRecord.style = STYLE_FIRST;
    if (leftView->mode == VIEW_TREE) rightPane.summaryMode = 1;
    if (rightView->mode == VIEW_TREE) leftPane.summaryMode = 1;

    ULONG flags = MAIN_FRAME_FLAGS;
    mainFrame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, mainClass, textTitle, 0, NULLHANDLE, MENU_PANTHEL,
                                   &mainClient);
    if (!mainFrame) {
        ErrorBox(IDMSG_NO_MAIN_WINDOW);
        StopFindThread();
        WinDestroyMsgQueue(mainQueue);
        WinTerminate(anchorBlock);
        return 1;
    }
    if (configRecord.style == STYLE_SECOND) {
        HWND menu = WinWindowFromID(mainFrame, FID_MENU);
        if (menu) WinDestroyWindow(menu);
        WinLoadMenu(mainFrame, NULLHANDLE, MENU_SORVANE);
        HACCEL accel = WinLoadAccelTable(anchorBlock, NULLHANDLE, ACCEL_SORVANE);
        WinSetAccelTable(anchorBlock, accel, mainFrame);
    }
    mainMenu = WinWindowFromID(mainFrame, FID_MENU);

    SetFont(mainFrame);
    SetFont(mainClient);
    SetFont(WinWindowFromID(mainFrame, FID_SYSMENU));
    SetFont(mainMenu);
    SetEntryFieldBackground(mainClient);
    ApplyStartUpMenuStates();

    WinSetWindowPos(mainFrame, NULLHANDLE, configRecord.windowLeft, configRecord.windowBottom,
                    configRecord.windowRight - configRecord.windowLeft,
                    configRecord.windowTop - configRecord.windowBottom, SWP_SIZE | SWP_MOVE | SWP_SHOW);

    CreatePaneFrame(&leftPane, paneClass);
    CreatePaneFrame(&rightPane, paneClass);
    LayoutMain(mainClient, configRecord.dividerPosition);
    WinShowWindow(mainFrame, TRUE);

    activePane = &leftPane;
    inactivePane = &rightPane;
    CreateHelp(mainFrame, programDirectory);
    DriverSetDumpHook(DumpPanes);
    DriverSetStatusHook(StatusOfPanes);
    if (leftPane.list) WinSetFocus(HWND_DESKTOP, leftPane.list);
    return 0;
}

void ShellMessageLoop() {
    QMSG msg;
    while (WinGetMsg(anchorBlock, &msg, NULLHANDLE, 0, 0)) WinDispatchMsg(anchorBlock, &msg);
}

int ShellShutDown() {
    StopFindThread();
    WinDestroyWindow(mainFrame);
    mainFrame = mainClient = mainMenu = NULLHANDLE;
    leftPane.frame = leftPane.client = rightPane.frame = rightPane.client = NULLHANDLE;
    if (configRecord.saveOnExit) SaveConfiguration();
    DestroyHelp();
    WinDestroyMsgQueue(mainQueue);
    mainQueue = NULLHANDLE;
    WinTerminate(anchorBlock);
    anchorBlock = NULLHANDLE;
    return 0;
}

int ShellMain(int argc, char** argv) {
    int rc = ShellStartUp(argc, argv);
    if (rc != 0) return rc;
    ShellMessageLoop();
    return ShellShutDown();
}
