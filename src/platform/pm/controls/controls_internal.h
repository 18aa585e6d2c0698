#pragma once
// Helpers shared by the standard controls: notifications to the owner,
// fonts, the 3-D frames and the colours of the look.
#include <string>
#include <vector>

#include "gpi/gpi.h"
#include "pm/pm.h"

namespace controls {

// Window word of a control that holds its record; QWL_USER (0) stays free
// for the program, as on PM.
constexpr LONG QWP_CONTROL = static_cast<LONG>(sizeof(void*));

// A list box style of our own: the list of a combination box, which never
// takes the focus from its box.
constexpr ULONG LS_COMBOLIST = 0x0080;

// Class procedures (registered by PlatformRegisterControlClasses).
MRESULT EXPENTRY ButtonWndProc(HWND, ULONG, MPARAM, MPARAM);
MRESULT EXPENTRY StaticWndProc(HWND, ULONG, MPARAM, MPARAM);
MRESULT EXPENTRY EntryFieldWndProc(HWND, ULONG, MPARAM, MPARAM);
MRESULT EXPENTRY MleWndProc(HWND, ULONG, MPARAM, MPARAM);
MRESULT EXPENTRY ListBoxWndProc(HWND, ULONG, MPARAM, MPARAM);
MRESULT EXPENTRY ComboBoxWndProc(HWND, ULONG, MPARAM, MPARAM);
MRESULT EXPENTRY ScrollBarWndProc(HWND, ULONG, MPARAM, MPARAM);
MRESULT EXPENTRY MenuWndProc(HWND, ULONG, MPARAM, MPARAM);

// WM_CONTROL (id, code) with mp2 to the owner of hwnd; answers its result.
MRESULT Notify(HWND hwnd, USHORT code, MPARAM mp2);
inline MRESULT Notify(HWND hwnd, USHORT code) {
    return Notify(hwnd, code, MPFROMHWND(hwnd));
}

USHORT WindowId(HWND hwnd);
ULONG WindowStyle(HWND hwnd);
HWND WindowOwner(HWND hwnd);
std::string WindowText(HWND hwnd);

// The height of a text line (ascender plus descender) and the average
// character width of the window's font.
struct FontSize {
    LONG cyChar;
    LONG cxAveChar;
    LONG cyDescender;
};
FontSize QueryFontSize(HWND hwnd, HPS hps);

// 3-D frames of the look: raised for buttons, sunken for fields.
void DrawFrame3D(HPS hps, const RECTL& rcl, bool sunken, LONG width = 1);
// A one-pixel rectangle outline.
void DrawOutline(HPS hps, const RECTL& rcl, LONG color);
// A dotted focus rectangle.
void DrawFocusRect(HPS hps, const RECTL& rcl);
// Inverts the pixels of a rectangle.
void InvertRect(HPS hps, const RECTL& rcl);

// Host clipboard text (empty when none).
bool ClipboardSetText(HAB hab, const std::string& text);
std::string ClipboardText(HAB hab);

// The bytes a typed character puts into a text: WM_CHAR carries the
// character's code point, and every text of the system is UTF-8 (the
// process code page is 1208), so U+0080 and up take two or three bytes.
std::string TypedText(USHORT ch);

// The mnemonic character of a text ("~F" -> 'f'), 0 when none.
char MnemonicOf(const char* text);

}  // namespace controls

namespace controls {

// The siblings of hwnd's group, in dialog order: from the nearest window at
// or before hwnd with WS_GROUP up to the next window with WS_GROUP.
std::vector<HWND> GroupOf(HWND hwnd);
// Text colours of a control: its presentation parameters, else the defaults.
// Fields (entry field, list, MLE) take only their own (inherit false).
LONG ForeColor(HWND hwnd, LONG dflt, bool inherit = true);
LONG BackColor(HWND hwnd, LONG dflt, bool inherit = true);
// WM_CHAR a control does not handle: to its owner (the dialog).
MRESULT PassKeyToOwner(HWND hwnd, MPARAM mp1, MPARAM mp2);
// The rectangle of a list box row in the list's coordinates; false when
// the window is no list box or the row is not shown.
bool ListBoxRowRect(HWND hwnd, LONG index, RECTL* rcl);

}  // namespace controls

namespace controls {

// Opens the item of a menu bar whose mnemonic is c (Alt+c); answers
// whether one matched.
bool MenuBarMnemonic(HWND bar, char c);

}  // namespace controls
