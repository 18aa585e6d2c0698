// Accelerator tables: keys that become commands. A frame keeps a table
// (WM_SETACCELTABLE); its WM_TRANSLATEACCEL, which comes before the focus
// window sees a key, runs WinTranslateAccel: the frame's table first, then
// the queue's, then the system keys (F10 and a lone Alt give the menu bar,
// Alt+F4 closes, Alt with a menu bar mnemonic opens that menu).
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "pm/controls/controls_internal.h"
#include "pm/resource.h"

namespace {

struct AccelTable {
    std::vector<ACCEL> entries;
};

std::mutex& TableLock() {
    static std::mutex m;
    return m;
}

std::map<HACCEL, std::unique_ptr<AccelTable>>& Tables() {
    static std::map<HACCEL, std::unique_ptr<AccelTable>> t;
    return t;
}

HACCEL& QueueTable() {
    static HACCEL h = NULLHANDLE;
    return h;
}

USHORT Lower(USHORT c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<USHORT>(c - 'A' + 'a') : c;
}

// The entry a key matches, or nullptr.
bool Match(HACCEL haccel, USHORT fs, USHORT ch, USHORT vk, UCHAR scan, ACCEL* found) {
    std::lock_guard<std::mutex> g(TableLock());
    auto it = Tables().find(haccel);
    if (it == Tables().end()) return false;
    bool shift = fs & KC_SHIFT, ctrl = fs & KC_CTRL, alt = fs & KC_ALT;
    // Ctrl with a letter may come as the control character
    if (ctrl && ch > 0 && ch < 0x20) ch = static_cast<USHORT>(ch + 0x60);
    for (const ACCEL& a : it->second->entries) {
        if (((a.fs & AF_CONTROL) != 0) != ctrl || ((a.fs & AF_ALT) != 0) != alt) continue;
        bool hit = false;
        if (a.fs & AF_VIRTUALKEY) {
            hit = (fs & KC_VIRTUALKEY) && vk == a.key && ((a.fs & AF_SHIFT) != 0) == shift;
        } else if (a.fs & AF_SCANCODE) {
            hit = (fs & KC_SCANCODE) && scan == a.key && ((a.fs & AF_SHIFT) != 0) == shift;
        } else {
            // characters: case does not matter; Shift only when the entry asks for it
            hit = ch != 0 && Lower(ch) == Lower(a.key) && (!(a.fs & AF_SHIFT) || shift);
        }
        if (hit) {
            *found = a;
            return true;
        }
    }
    return false;
}

HWND FrameMenu(HWND hwndFrame) {
    return hwndFrame ? WinWindowFromID(hwndFrame, FID_MENU) : NULLHANDLE;
}

bool MenuItemDisabled(HWND menu, USHORT cmd) {
    if (menu == NULLHANDLE) return false;
    USHORT attr =
        SHORT1FROMMR(WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(cmd, TRUE), MPFROMSHORT(MIA_DISABLED)));
    return (attr & MIA_DISABLED) != 0;
}

void Become(PQMSG q, HWND hwnd, ULONG msg, USHORT cmd, USHORT source) {
    q->hwnd = hwnd;
    q->msg = msg;
    q->mp1 = MPFROMSHORT(cmd);
    q->mp2 = MPFROM2SHORT(source, FALSE);
}

}  // namespace

HACCEL WinCreateAccelTable(HAB, const ACCELTABLE* pAccelTable) {
    if (pAccelTable == nullptr) return NULLHANDLE;
    auto table = std::make_unique<AccelTable>();
    table->entries.assign(pAccelTable->aaccel, pAccelTable->aaccel + pAccelTable->cAccel);
    auto h = reinterpret_cast<HACCEL>(table.get());
    std::lock_guard<std::mutex> g(TableLock());
    Tables()[h] = std::move(table);
    return h;
}

HACCEL WinLoadAccelTable(HAB hab, HMODULE, ULONG idAccelTable) {
    auto* t = static_cast<const ACCELTABLE*>(PlatformFindResource(RT_ACCELTABLE, idAccelTable));
    return WinCreateAccelTable(hab, t);
}

BOOL WinDestroyAccelTable(HACCEL haccel) {
    std::lock_guard<std::mutex> g(TableLock());
    if (QueueTable() == haccel) QueueTable() = NULLHANDLE;
    return Tables().erase(haccel) ? TRUE : FALSE;
}

BOOL WinSetAccelTable(HAB, HACCEL haccel, HWND hwndFrame) {
    if (hwndFrame == NULLHANDLE) {
        std::lock_guard<std::mutex> g(TableLock());
        QueueTable() = haccel;
        return TRUE;
    }
    return WinSendMsg(hwndFrame, WM_SETACCELTABLE, reinterpret_cast<MPARAM>(haccel), MPVOID) != nullptr
               ? TRUE
               : TRUE;
}

HACCEL WinQueryAccelTable(HAB, HWND hwndFrame) {
    if (hwndFrame == NULLHANDLE) {
        std::lock_guard<std::mutex> g(TableLock());
        return QueueTable();
    }
    return reinterpret_cast<HACCEL>(WinSendMsg(hwndFrame, WM_QUERYACCELTABLE, MPVOID, MPVOID));
}

BOOL WinTranslateAccel(HAB, HWND hwnd, HACCEL haccel, PQMSG pqmsg) {
    if (pqmsg == nullptr || pqmsg->msg != WM_CHAR) return FALSE;
    USHORT fs = SHORT1FROMMP(pqmsg->mp1);
    UCHAR scan = CHAR4FROMMP(pqmsg->mp1);
    USHORT ch = SHORT1FROMMP(pqmsg->mp2);
    USHORT vk = SHORT2FROMMP(pqmsg->mp2);
    HWND menu = FrameMenu(hwnd);

    if (fs & KC_KEYUP) {
        // Alt pressed and released alone: the menu bar
        if ((fs & KC_LONEKEY) && (fs & KC_VIRTUALKEY) && vk == VK_ALT && menu != NULLHANDLE) {
            Become(pqmsg, hwnd, WM_SYSCOMMAND, SC_APPMENU, CMDSRC_ACCELERATOR);
            return TRUE;
        }
        return FALSE;
    }
    // while the menu bar works the keys go to it
    if (menu != NULLHANDLE && WinQueryFocus(HWND_DESKTOP) == menu) return FALSE;

    HACCEL queue;
    {
        std::lock_guard<std::mutex> g(TableLock());
        queue = QueueTable();
    }
    ACCEL a{};
    if ((haccel && Match(haccel, fs, (fs & KC_CHAR) || (fs & (KC_CTRL | KC_ALT)) ? ch : 0, vk, scan, &a)) ||
        (queue && Match(queue, fs, (fs & KC_CHAR) || (fs & (KC_CTRL | KC_ALT)) ? ch : 0, vk, scan, &a))) {
        if (!(a.fs & (AF_SYSCOMMAND | AF_HELP)) && MenuItemDisabled(menu, a.cmd)) {
            // the command of a disabled menu item is not given
            Become(pqmsg, hwnd, WM_NULL, 0, 0);
            return TRUE;
        }
        ULONG msg = (a.fs & AF_SYSCOMMAND) ? WM_SYSCOMMAND : (a.fs & AF_HELP) ? WM_HELP : WM_COMMAND;
        Become(pqmsg, hwnd, msg, a.cmd, CMDSRC_ACCELERATOR);
        return TRUE;
    }
    bool alt = fs & KC_ALT, ctrl = fs & KC_CTRL, shift = fs & KC_SHIFT;
    if ((fs & KC_VIRTUALKEY) && vk == VK_F1 && !alt && !ctrl && !shift &&
        PmCallHelpHook(WinQueryFocus(HWND_DESKTOP))) {
        Become(pqmsg, hwnd, WM_NULL, 0, 0);
        return TRUE;
    }
    if ((fs & KC_VIRTUALKEY) && vk == VK_F10 && !alt && !ctrl && !shift && menu != NULLHANDLE) {
        Become(pqmsg, hwnd, WM_SYSCOMMAND, SC_APPMENU, CMDSRC_ACCELERATOR);
        return TRUE;
    }
    if ((fs & KC_VIRTUALKEY) && vk == VK_F4 && alt && !ctrl) {
        Become(pqmsg, hwnd, WM_SYSCOMMAND, SC_CLOSE, CMDSRC_ACCELERATOR);
        return TRUE;
    }
    if (alt && !ctrl && menu != NULLHANDLE && ch != 0 && ch < 0x80 &&
        !(fs & KC_VIRTUALKEY && vk != 0 && ch < 0x20)) {
        if (controls::MenuBarMnemonic(menu, static_cast<char>(ch))) {
            Become(pqmsg, hwnd, WM_NULL, 0, 0);
            return TRUE;
        }
    }
    return FALSE;
}
