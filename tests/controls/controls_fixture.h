#pragma once
// A window system for the control tests: one anchor block and queue for the
// test program, a top-level frame whose client records what its controls
// tell it, and helpers that feed messages and run the queue.
#include <functional>
#include <string>
#include <vector>

#include "pm/pm.h"

namespace ctltest {

// What an owner window was told.
struct Event {
    ULONG msg;
    USHORT id;         // WM_CONTROL / WM_COMMAND / WM_DRAWITEM: the control id
    USHORT code;       // WM_CONTROL: the notification code
    LONG item;         // WM_DRAWITEM: the row
    ULONG fsState;     // WM_DRAWITEM
    ULONG fsStateOld;  // WM_DRAWITEM
};

HAB Hab();
// Runs the queue until nothing is left (and for at least ms milliseconds).
void RunQueue(int ms = 0);
// Runs the queue until the condition holds, at most capMs milliseconds:
// false when it never did.
bool RunQueueUntil(const std::function<bool()>& done, int capMs = 30000);

// A shown top-level frame with a recording client.
class Window {
public:
    explicit Window(LONG cx = 400, LONG cy = 300, ULONG fcf = FCF_TITLEBAR | FCF_SYSMENU,
                    ULONG idResources = 0);
    ~Window();
    HWND frame() const { return frame_; }
    HWND client() const { return client_; }
    std::vector<Event>& events();
    void clear();
    // Events of one message kind.
    std::vector<Event> only(ULONG msg) const;

private:
    HWND frame_ = NULLHANDLE;
    HWND client_ = NULLHANDLE;
};

// The row height the recording client answers to WM_MEASUREITEM.
constexpr LONG kRowHeight = 16;

// Mouse and key messages sent straight to a window.
void Click(HWND hwnd, LONG x, LONG y, USHORT kc = 0);
void ButtonDown(HWND hwnd, LONG x, LONG y, USHORT kc = 0);
void ButtonUp(HWND hwnd, LONG x, LONG y, USHORT kc = 0);
void MouseMove(HWND hwnd, LONG x, LONG y, USHORT kc = 0);
void VirtualKey(HWND hwnd, USHORT vk, USHORT kc = 0);
void Char(HWND hwnd, char c, USHORT kc = 0);
// Posted to a window, so that the queue's accelerator handling sees them.
void PostVirtualKey(HWND hwnd, USHORT vk, USHORT kc = 0);
void PostChar(HWND hwnd, char c, USHORT kc = 0);

// Where artefacts (screenshots) of the tests go.
std::string ArtefactDir();

}  // namespace ctltest
