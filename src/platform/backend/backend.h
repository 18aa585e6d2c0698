#pragma once
// The host display: the only part of the system that talks to it (Qt 6,
// QGuiApplication, QWindow with QBackingStore; offscreen with
// QT_QPA_PLATFORM=offscreen). The window system (pm) owns the windows; a
// host is the on-screen stand-in of one top-level window: a backing image
// that the window system paints into and this part shows.
//
// Coordinates here are PM's: the desktop's origin is the lower left of the
// screen; a position inside a host counts from its lower left.
#include <string>
#include <vector>

#include "os2def.h"

struct BackendHost;  // opaque: one host window

enum class HostKind {
    Frame,   // a normal top-level window with the host's decorations
    Dialog,  // a dialog, owned by its owner's host
    Popup,   // no decorations, does not take the activation (drop-down lists, menus)
};

// Host decorations asked for a Frame (FCF_* meaning, our own bits).
constexpr ULONG HOSTDECO_TITLE = 0x01;
constexpr ULONG HOSTDECO_SYSMENU = 0x02;
constexpr ULONG HOSTDECO_MIN = 0x04;
constexpr ULONG HOSTDECO_MAX = 0x08;
constexpr ULONG HOSTDECO_SIZE = 0x10;

enum class HostEventKind {
    Close,     // the user asked to close the window
    Geometry,  // moved or resized by the host (x, y, cx, cy: desktop)
    State,     // minimised (state 1), maximised (2) or normal (0)
    Activate,  // the host made the window active
    Deactivate,
    MouseMove,   // x, y inside the host
    ButtonDown,  // button 1, 2, 3; x, y inside the host
    ButtonUp,
    Wheel,       // state: notches, positive away from the user; x, y inside the host
    Key,         // PM's key fields
    Expose,      // the host needs the pixels again (nothing to repaint: the image has them)
    SessionEnd,  // the desktop session is ending: programs save their state (no host, no owner)
};

struct HostEvent {
    HostEventKind kind;
    BackendHost* host;
    void* owner;  // the cookie given to BackendCreateHost
    LONG x, y, cx, cy;
    LONG button;
    LONG state;
    USHORT kbd;  // KC_SHIFT / KC_CTRL / KC_ALT held (mouse events)
    // Key: PM's WM_CHAR fields.
    USHORT fs;
    UCHAR repeat;
    UCHAR scan;
    USHORT ch;
    USHORT vk;
    ULONG time;
};

// The QGuiApplication (made once, with our own argc/argv).
bool BackendStart();
bool BackendStarted();
bool BackendIsMainThread();

// Events: BackendPoll collects what the host has without waiting;
// BackendWait waits until something arrives, BackendWake is called or
// timeoutMs passes (-1: no limit). Events are then taken one by one.
void BackendPoll();
void BackendWait(int timeoutMs);
void BackendWake();  // from any thread
// True while the main thread is inside BackendWait (also in what the host
// runs from there): only then does it need waking.
bool BackendWaiting();
bool BackendTakeEvent(HostEvent* ev);
bool BackendHasEvents();
// Puts an event in the queue as if the host had sent it (test driver).
void BackendInjectEvent(const HostEvent& ev);

// Hosts.
BackendHost* BackendCreateHost(HostKind kind, ULONG deco, BackendHost* transientParent, void* owner);
void BackendDestroyHost(BackendHost* h);
void BackendSetTitle(BackendHost* h, const char* utf8);
void BackendSetGeometry(BackendHost* h, LONG x, LONG y, LONG cx, LONG cy);  // desktop coordinates
void BackendShow(BackendHost* h, bool show);
void BackendSetState(BackendHost* h, int state);  // 0 normal, 1 minimised, 2 maximised
void BackendActivate(BackendHost* h);
void BackendRaise(BackendHost* h);  // to the top of the host's windows
// The host's own id of the window (the X window on X11), 0 when none.
unsigned long BackendHostId(BackendHost* h);
void BackendSetEnabled(BackendHost* h, bool enabled);
LONG BackendImageWidth(BackendHost* h);
LONG BackendImageHeight(BackendHost* h);
// Copies a changed part of the image to the screen (host coordinates, PM).
void BackendFlush(BackendHost* h, LONG xLeft, LONG yBottom, LONG xRight, LONG yTop);
// Copies to the screen what each host still waits for: the whole image
// where the host exposed it (shown, uncovered), the text cursor's old and
// new place where it moved.
void BackendFlushAll();
// How many times, since the start, a part of an image was copied to the
// screen (tests: what is drawn in one go reaches the screen once).
unsigned long BackendScreenCopies();
// The text cursor over the image (not in it): shown when visible, in the
// form the CURSOR_* flags of style ask for: the rectangle inverted
// (CURSOR_SOLID), or only its one-pixel outline (CURSOR_FRAME), every
// other pixel of either (CURSOR_HALFTONE); it blinks only with
// CURSOR_FLASH, so a steady cursor costs no wake-ups.
void BackendSetTextCursor(BackendHost* h, bool visible, LONG x, LONG y, LONG cx, LONG cy, ULONG style);
// A pixel of a host as its window shows it: imagePixel (0x00RRGGBB, the
// image's own at x, y from its lower left) with the text cursor over it.
LONG BackendShownPixel(BackendHost* h, LONG x, LONG y, LONG imagePixel);
// The pointer shape: an SPTR_* number.
void BackendSetPointerShape(LONG sptr);
void BackendScreenSize(LONG* cx, LONG* cy);
void BackendBeep();
// KC_SHIFT / KC_CTRL / KC_ALT as the host has them now.
USHORT BackendQueryModifiers();

// PNG of one host's image, or (h null) of the screen with every visible
// host at its place. Answers false when the file cannot be written.
bool BackendSavePng(BackendHost* h, const std::string& path);

// Clipboard text (UTF-8).
// Runs onReadable on the main thread whenever the host descriptor has data
// to read, also while the main thread waits for input. Main thread only,
// after BackendStart; false otherwise.
bool BackendWatchReadable(int fd, void (*onReadable)());

// Opens a host file with the application the desktop associates with its
// type; false when the desktop offers no opener (or it could not start).
bool BackendOpenDocument(const std::string& hostPath);

std::string BackendClipboardText();
void BackendSetClipboardText(const std::string& utf8);

// PM's key fields of a host key. qtKey and qtModifiers are Qt::Key and
// Qt::KeyboardModifiers values; text is what the key types (UTF-8).
struct PMKEY {
    USHORT fs;
    UCHAR scan;
    USHORT ch;
    USHORT vk;
};
PMKEY BackendTranslateKey(int qtKey, int qtModifiers, const std::string& text, bool release);
// A key by the test driver's names: "F5", "Shift+F7", "Ctrl+Insert",
// "Alt+F1", "Enter", "Esc", "Tab", "Up", "PageDown", "GreyPlus",
// "GreyMinus", "Ctrl+Backslash", "a" (a character stands for its key).
bool BackendKeyByName(const std::string& name, bool release, PMKEY* key);
// The key that types one character (UTF-8 text of one character).
PMKEY BackendKeyForChar(const std::string& ch, bool release);

// Drag and drop with other applications: files travel as text/uri-list.
// The window system answers the host's drag events at once, through the
// handler it registers (the host asks for accept or refuse inside its
// event). Answers of the handler and of the calls below.
constexpr int HOSTDROP_NONE = 0;  // refused, or nothing was dropped
constexpr int HOSTDROP_COPY = 1;
constexpr int HOSTDROP_MOVE = 2;

enum class HostDragPhase {
    Over,   // the pointer entered or moved over a host, or a modifier key changed
    Leave,  // it left the host, or the drag was cancelled
    Drop,   // the objects were dropped on the host
};

struct HOSTDRAG {
    HostDragPhase phase;
    void* owner;                            // the cookie given to BackendCreateHost
    LONG x, y;                              // inside the host, PM's (from the lower left)
    const std::vector<std::string>* paths;  // host paths of the local files offered
    USHORT kbd;                             // KC_SHIFT / KC_CTRL / KC_ALT held
    bool moveOffered;                       // the source allows a move
    bool fromSelf;                          // the program's own drag (BackendHostDrag) came back
};
using HostDragHandler = int (*)(const HOSTDRAG& drag);
void BackendSetDragHandler(HostDragHandler handler);

// Hands a drag of the files to the host (the pointer left the program's
// windows during a drag): the host tracks it until the button goes up.
// Answers what the target did: HOSTDROP_NONE, _COPY or _MOVE.
int BackendHostDrag(const std::vector<std::string>& hostPaths, bool allowMove);

// A drop from another application, as the host delivers it (enter, move,
// drop events with a text/uri-list of the host paths, no modifier keys
// unless kbd says so) on the host at x, y (PM's); the source offers copying,
// and moving too unless moveOffered is false. Answers the action the host
// was told: HOSTDROP_NONE when the drop was refused.
int BackendSimulateDrop(BackendHost* h, LONG x, LONG y, const std::vector<std::string>& hostPaths, USHORT kbd,
                        bool moveOffered = true);
// The same with the text/uri-list exactly as another application wrote it.
int BackendSimulateUriListDrop(BackendHost* h, LONG x, LONG y, const std::string& uriList, USHORT kbd);
