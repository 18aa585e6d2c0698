// What the standard controls share: class registration, notifications to
// the owner, fonts, the 3-D frames and colours of the look, the clipboard.
#include <cstring>
#include <string>

#include "pm/controls/controls_internal.h"

namespace controls {

MRESULT Notify(HWND hwnd, USHORT code, MPARAM mp2) {
    HWND owner = WindowOwner(hwnd);
    if (owner == NULLHANDLE) return nullptr;
    return WinSendMsg(owner, WM_CONTROL, MPFROM2SHORT(WindowId(hwnd), code), mp2);
}

USHORT WindowId(HWND hwnd) {
    return WinQueryWindowUShort(hwnd, QWS_ID);
}
ULONG WindowStyle(HWND hwnd) {
    return WinQueryWindowULong(hwnd, QWL_STYLE);
}
HWND WindowOwner(HWND hwnd) {
    return WinQueryWindow(hwnd, QW_OWNER);
}

std::string WindowText(HWND hwnd) {
    LONG n = WinQueryWindowTextLength(hwnd);
    if (n <= 0) return std::string();
    std::string s(static_cast<size_t>(n) + 1, '\0');
    LONG got = WinQueryWindowText(hwnd, n + 1, s.data());
    s.resize(static_cast<size_t>(got < 0 ? 0 : got));
    return s;
}

FontSize QueryFontSize(HWND hwnd, HPS hps) {
    bool own = hps == NULLHANDLE;
    if (own) hps = WinGetPS(hwnd);
    FONTMETRICS fm{};
    FontSize fs{16, 7, 4};
    if (GpiQueryFontMetrics(hps, sizeof fm, &fm)) {
        fs.cyChar = fm.lMaxAscender + fm.lMaxDescender;
        fs.cxAveChar = fm.lAveCharWidth;
        fs.cyDescender = fm.lMaxDescender;
        if (fs.cyChar <= 0) fs.cyChar = 16;
        if (fs.cxAveChar <= 0) fs.cxAveChar = 7;
    }
    if (own) WinReleasePS(hps);
    return fs;
}

void DrawFrame3D(HPS hps, const RECTL& rcl, bool sunken, LONG width) {
    WinDrawBorder(hps, &rcl, width, width, 0, 0, sunken ? DB_DEPRESSED : DB_RAISED);
}

void DrawOutline(HPS hps, const RECTL& rcl, LONG color) {
    if (rcl.xRight <= rcl.xLeft || rcl.yTop <= rcl.yBottom) return;
    GpiSetColor(hps, color);
    POINTL p{rcl.xLeft, rcl.yBottom};
    GpiMove(hps, &p);
    POINTL pts[4] = {{rcl.xRight - 1, rcl.yBottom},
                     {rcl.xRight - 1, rcl.yTop - 1},
                     {rcl.xLeft, rcl.yTop - 1},
                     {rcl.xLeft, rcl.yBottom}};
    GpiPolyLine(hps, 4, pts);
}

void DrawFocusRect(HPS hps, const RECTL& rcl) {
    GpiSetLineType(hps, LINETYPE_DOT);
    DrawOutline(hps, rcl, SYSCLR_WINDOWTEXT);
    GpiSetLineType(hps, LINETYPE_DEFAULT);
}

void InvertRect(HPS hps, const RECTL& rcl) {
    WinInvertRect(hps, &rcl);
}

std::string TypedText(USHORT ch) {
    std::string bytes;
    if (ch < 0x80) {
        bytes.push_back(static_cast<char>(ch));
    } else if (ch < 0x800) {
        bytes.push_back(static_cast<char>(0xC0 | (ch >> 6)));
        bytes.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else {
        bytes.push_back(static_cast<char>(0xE0 | (ch >> 12)));
        bytes.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
        bytes.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    }
    return bytes;
}

char MnemonicOf(const char* text) {
    if (text == nullptr) return 0;
    for (const char* p = text; *p; ++p) {
        if (*p == '~') {
            if (p[1] == '~') {
                ++p;
                continue;
            }
            if (p[1] == '\0' || p[1] == '\t') return 0;
            char c = p[1];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            return c;
        }
        if (*p == '\t') break;
    }
    return 0;
}

bool ClipboardSetText(HAB hab, const std::string& text) {
    if (!WinOpenClipbrd(hab)) return false;
    WinEmptyClipbrd(hab);
    BOOL ok = WinSetClipbrdData(hab, reinterpret_cast<LHANDLE>(text.c_str()), CF_TEXT, CFI_POINTER);
    WinCloseClipbrd(hab);
    return ok != FALSE;
}

std::string ClipboardText(HAB hab) {
    if (!WinOpenClipbrd(hab)) return std::string();
    const char* p = reinterpret_cast<const char*>(WinQueryClipbrdData(hab, CF_TEXT));
    std::string s = p ? p : "";
    WinCloseClipbrd(hab);
    return s;
}

}  // namespace controls

// The controls part's entry points that the window system calls live in
// the accelerator and menu files: these references bring them into every
// program that has the controls.
[[gnu::used]] static HACCEL (*const kAccelPart)(HAB, const ACCELTABLE*) = &WinCreateAccelTable;
[[gnu::used]] static HWND (*const kMenuPart)(HWND, const MENUTEMPLATE*) = &WinCreateMenu;

BOOL PmControlsLinked() {
    return TRUE;
}

// The public classes of the standard controls. Each keeps its record in
// its second window word (QWP_CONTROL); QWL_USER is the program's.
void PmInitControls(HAB hab) {
    constexpr ULONG kWords = 2 * sizeof(void*);
    constexpr ULONG kStyle = CS_SYNCPAINT | CS_PARENTCLIP | CS_SIZEREDRAW;
    WinRegisterClass(hab, WC_BUTTON, controls::ButtonWndProc, kStyle, kWords);
    WinRegisterClass(hab, WC_STATIC, controls::StaticWndProc, kStyle, kWords);
    WinRegisterClass(hab, WC_ENTRYFIELD, controls::EntryFieldWndProc, kStyle, kWords);
    WinRegisterClass(hab, WC_MLE, controls::MleWndProc, kStyle, kWords);
    WinRegisterClass(hab, WC_LISTBOX, controls::ListBoxWndProc, kStyle, kWords);
    WinRegisterClass(hab, WC_COMBOBOX, controls::ComboBoxWndProc, kStyle, kWords);
    WinRegisterClass(hab, WC_SCROLLBAR, controls::ScrollBarWndProc, kStyle, kWords);
    WinRegisterClass(hab, WC_MENU, controls::MenuWndProc, CS_SYNCPAINT | CS_SIZEREDRAW, kWords);
}

namespace controls {

std::vector<HWND> GroupOf(HWND hwnd) {
    HWND first = hwnd;
    while (!(WindowStyle(first) & WS_GROUP)) {
        HWND prev = WinQueryWindow(first, QW_PREV);
        if (prev == NULLHANDLE) break;
        first = prev;
    }
    std::vector<HWND> group;
    for (HWND h = first; h != NULLHANDLE; h = WinQueryWindow(h, QW_NEXT)) {
        if (h != first && (WindowStyle(h) & WS_GROUP)) break;
        group.push_back(h);
    }
    return group;
}

LONG ForeColor(HWND hwnd, LONG dflt, bool inherit) {
    LONG clr = 0;
    ULONG found = 0;
    if (WinQueryPresParam(hwnd, PP_FOREGROUNDCOLORINDEX, 0, &found, sizeof clr, &clr,
                          inherit ? 0 : QPF_NOINHERIT) == sizeof clr)
        return clr;
    return dflt;
}

LONG BackColor(HWND hwnd, LONG dflt, bool inherit) {
    LONG clr = 0;
    ULONG found = 0;
    if (WinQueryPresParam(hwnd, PP_BACKGROUNDCOLORINDEX, 0, &found, sizeof clr, &clr,
                          inherit ? 0 : QPF_NOINHERIT) == sizeof clr)
        return clr;
    return dflt;
}

MRESULT PassKeyToOwner(HWND hwnd, MPARAM mp1, MPARAM mp2) {
    HWND owner = WindowOwner(hwnd);
    if (owner == NULLHANDLE) return MRFROMLONG(FALSE);
    return WinSendMsg(owner, WM_CHAR, mp1, mp2);
}

}  // namespace controls
