// Host keys to PM's key fields: the virtual key, the PC scan code (of a US
// keyboard, from the key and whether it sits on the numeric keypad), the
// character and the KC_* flags.
#include <Qt>

#include "backend/backend.h"
#include "pm/pm.h"

namespace {

struct VKEY {
    int qt;
    USHORT vk;
    UCHAR scan;     // grey key
    UCHAR padScan;  // the same key on the numeric keypad (0: none)
    USHORT ch;      // character it types (0: none)
};

// Keys that have a PM virtual key.
constexpr VKEY kVirtualKeys[] = {
    {Qt::Key_Escape, VK_ESC, 0x01, 0, 27},
    {Qt::Key_Tab, VK_TAB, 0x0F, 0, 9},
    {Qt::Key_Backtab, VK_BACKTAB, 0x0F, 0, 0},
    {Qt::Key_Backspace, VK_BACKSPACE, 0x0E, 0, 8},
    {Qt::Key_Return, VK_NEWLINE, 0x1C, 0, 13},
    {Qt::Key_Enter, VK_ENTER, 0x5A, 0x5A, 13},
    {Qt::Key_Space, VK_SPACE, 0x39, 0, ' '},
    {Qt::Key_Insert, VK_INSERT, 0x68, 0x52, 0},
    {Qt::Key_Delete, VK_DELETE, 0x69, 0x53, 0},
    {Qt::Key_Home, VK_HOME, 0x60, 0x47, 0},
    {Qt::Key_End, VK_END, 0x65, 0x4F, 0},
    {Qt::Key_PageUp, VK_PAGEUP, 0x62, 0x49, 0},
    {Qt::Key_PageDown, VK_PAGEDOWN, 0x67, 0x51, 0},
    {Qt::Key_Left, VK_LEFT, 0x63, 0x4B, 0},
    {Qt::Key_Right, VK_RIGHT, 0x64, 0x4D, 0},
    {Qt::Key_Up, VK_UP, 0x61, 0x48, 0},
    {Qt::Key_Down, VK_DOWN, 0x66, 0x50, 0},
    {Qt::Key_Shift, VK_SHIFT, 0x2A, 0, 0},
    {Qt::Key_Control, VK_CTRL, 0x1D, 0, 0},
    {Qt::Key_Alt, VK_ALT, 0x38, 0, 0},
    {Qt::Key_AltGr, VK_ALTGRAF, 0x5E, 0, 0},
    {Qt::Key_CapsLock, VK_CAPSLOCK, 0x3A, 0, 0},
    {Qt::Key_NumLock, VK_NUMLOCK, 0x45, 0, 0},
    {Qt::Key_ScrollLock, VK_SCRLLOCK, 0x46, 0, 0},
    {Qt::Key_Pause, VK_PAUSE, 0x5F, 0, 0},
    {Qt::Key_Print, VK_PRINTSCRN, 0x5D, 0, 0},
    {Qt::Key_F1, VK_F1, 0x3B, 0, 0},
    {Qt::Key_F2, VK_F2, 0x3C, 0, 0},
    {Qt::Key_F3, VK_F3, 0x3D, 0, 0},
    {Qt::Key_F4, VK_F4, 0x3E, 0, 0},
    {Qt::Key_F5, VK_F5, 0x3F, 0, 0},
    {Qt::Key_F6, VK_F6, 0x40, 0, 0},
    {Qt::Key_F7, VK_F7, 0x41, 0, 0},
    {Qt::Key_F8, VK_F8, 0x42, 0, 0},
    {Qt::Key_F9, VK_F9, 0x43, 0, 0},
    {Qt::Key_F10, VK_F10, 0x44, 0, 0},
    {Qt::Key_F11, VK_F11, 0x57, 0, 0},
    {Qt::Key_F12, VK_F12, 0x58, 0, 0},
};

// Scan codes of the typing keys of a US keyboard, by the character of the
// key without and with Shift.
struct CHARKEY {
    char plain;
    char shifted;
    UCHAR scan;
};
constexpr CHARKEY kCharKeys[] = {
    {'1', '!', 0x02}, {'2', '@', 0x03},  {'3', '#', 0x04}, {'4', '$', 0x05}, {'5', '%', 0x06},
    {'6', '^', 0x07}, {'7', '&', 0x08},  {'8', '*', 0x09}, {'9', '(', 0x0A}, {'0', ')', 0x0B},
    {'-', '_', 0x0C}, {'=', '+', 0x0D},  {'q', 'Q', 0x10}, {'w', 'W', 0x11}, {'e', 'E', 0x12},
    {'r', 'R', 0x13}, {'t', 'T', 0x14},  {'y', 'Y', 0x15}, {'u', 'U', 0x16}, {'i', 'I', 0x17},
    {'o', 'O', 0x18}, {'p', 'P', 0x19},  {'[', '{', 0x1A}, {']', '}', 0x1B}, {'a', 'A', 0x1E},
    {'s', 'S', 0x1F}, {'d', 'D', 0x20},  {'f', 'F', 0x21}, {'g', 'G', 0x22}, {'h', 'H', 0x23},
    {'j', 'J', 0x24}, {'k', 'K', 0x25},  {'l', 'L', 0x26}, {';', ':', 0x27}, {'\'', '"', 0x28},
    {'`', '~', 0x29}, {'\\', '|', 0x2B}, {'z', 'Z', 0x2C}, {'x', 'X', 0x2D}, {'c', 'C', 0x2E},
    {'v', 'V', 0x2F}, {'b', 'B', 0x30},  {'n', 'N', 0x31}, {'m', 'M', 0x32}, {',', '<', 0x33},
    {'.', '>', 0x34}, {'/', '?', 0x35},
};

// Keypad characters (with the keypad modifier): grey minus and plus and the others.
struct PADKEY {
    char ch;
    UCHAR scan;
};
constexpr PADKEY kPadKeys[] = {
    {'-', 0x4A}, {'+', 0x4E}, {'*', 0x37}, {'/', 0x5C}, {'7', 0x47}, {'8', 0x48}, {'9', 0x49}, {'4', 0x4B},
    {'5', 0x4C}, {'6', 0x4D}, {'1', 0x4F}, {'2', 0x50}, {'3', 0x51}, {'0', 0x52}, {'.', 0x53},
};

// The character of a Qt key code in the printable ASCII range.
char AsciiOfKey(int qtKey, bool shift) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) {
        return static_cast<char>((shift ? 'A' : 'a') + (qtKey - Qt::Key_A));
    }
    if (qtKey >= 0x20 && qtKey < 0x7F) return static_cast<char>(qtKey);
    return 0;
}

}  // namespace

PMKEY BackendTranslateKey(int qtKey, int qtModifiers, const std::string& text, bool release) {
    PMKEY k{};
    const bool shift = (qtModifiers & Qt::ShiftModifier) != 0;
    const bool ctrl = (qtModifiers & Qt::ControlModifier) != 0;
    const bool alt = (qtModifiers & Qt::AltModifier) != 0;
    const bool keypad = (qtModifiers & Qt::KeypadModifier) != 0;
    if (shift) k.fs |= KC_SHIFT;
    if (ctrl) k.fs |= KC_CTRL;
    if (alt) k.fs |= KC_ALT;
    if (release) k.fs |= KC_KEYUP;

    for (const VKEY& v : kVirtualKeys) {
        if (v.qt != qtKey) continue;
        k.vk = v.vk;
        k.scan = keypad && v.padScan ? v.padScan : v.scan;
        k.fs |= KC_VIRTUALKEY | KC_SCANCODE;
        // Shift+Tab is Backtab, whatever the host calls it.
        if (v.vk == VK_TAB && shift) k.vk = VK_BACKTAB;
        if (k.vk == VK_BACKTAB) return k;
        if (v.ch && !alt && !(ctrl && v.vk != VK_SPACE)) {
            k.ch = v.ch;
            k.fs |= KC_CHAR;
        }
        return k;
    }

    // A typing key. The character: what the host says it types, else the key.
    char ascii = AsciiOfKey(qtKey, shift);
    if (keypad) {
        for (const PADKEY& p : kPadKeys) {
            if (p.ch == ascii) {
                k.scan = p.scan;
                k.fs |= KC_SCANCODE;
                break;
            }
        }
    } else if (ascii) {
        for (const CHARKEY& c : kCharKeys) {
            if (c.plain == ascii || c.shifted == ascii) {
                k.scan = c.scan;
                k.fs |= KC_SCANCODE;
                break;
            }
        }
    }
    USHORT ch = 0;
    if (!text.empty() && static_cast<unsigned char>(text[0]) >= 0x20 && !ctrl && !alt) {
        const auto c0 = static_cast<unsigned char>(text[0]);
        if (c0 < 0x80) {
            ch = c0;
        } else {
            // A character beyond ASCII: its Unicode value when it fits 16 bits.
            unsigned cp = 0;
            int n = c0 >= 0xF0 ? 3 : c0 >= 0xE0 ? 2 : 1;
            cp = c0 & (0x3F >> n);
            for (int i = 1; i <= n && i < static_cast<int>(text.size()); ++i) {
                cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
            }
            ch = cp <= 0xFFFF ? static_cast<USHORT>(cp) : 0;
        }
    } else if (ascii) {
        ch = static_cast<unsigned char>(ascii);
    }
    if (ch) {
        k.ch = ch;
        k.fs |= KC_CHAR;
    }
    return k;
}

namespace {

struct NAMEDKEY {
    const char* name;
    int qt;
    bool keypad;
    const char* text;
};
constexpr NAMEDKEY kNamedKeys[] = {
    {"enter", Qt::Key_Return, false, "\r"},
    {"return", Qt::Key_Return, false, "\r"},
    {"esc", Qt::Key_Escape, false, "\x1b"},
    {"escape", Qt::Key_Escape, false, "\x1b"},
    {"tab", Qt::Key_Tab, false, "\t"},
    {"backtab", Qt::Key_Backtab, false, ""},
    {"backspace", Qt::Key_Backspace, false, "\b"},
    {"space", Qt::Key_Space, false, " "},
    {"insert", Qt::Key_Insert, false, ""},
    {"ins", Qt::Key_Insert, false, ""},
    {"delete", Qt::Key_Delete, false, ""},
    {"del", Qt::Key_Delete, false, ""},
    {"home", Qt::Key_Home, false, ""},
    {"end", Qt::Key_End, false, ""},
    {"pageup", Qt::Key_PageUp, false, ""},
    {"pagedown", Qt::Key_PageDown, false, ""},
    {"pgup", Qt::Key_PageUp, false, ""},
    {"pgdn", Qt::Key_PageDown, false, ""},
    {"left", Qt::Key_Left, false, ""},
    {"right", Qt::Key_Right, false, ""},
    {"up", Qt::Key_Up, false, ""},
    {"down", Qt::Key_Down, false, ""},
    {"greyplus", Qt::Key_Plus, true, "+"},
    {"greyminus", Qt::Key_Minus, true, "-"},
    {"greystar", Qt::Key_Asterisk, true, "*"},
    {"greyslash", Qt::Key_Slash, true, "/"},
    {"padenter", Qt::Key_Enter, true, "\r"},
    {"backslash", Qt::Key_Backslash, false, "\\"},
    {"slash", Qt::Key_Slash, false, "/"},
    {"shift", Qt::Key_Shift, false, ""},
    {"ctrl", Qt::Key_Control, false, ""},
    {"alt", Qt::Key_Alt, false, ""},
    {"f1", Qt::Key_F1, false, ""},
    {"f2", Qt::Key_F2, false, ""},
    {"f3", Qt::Key_F3, false, ""},
    {"f4", Qt::Key_F4, false, ""},
    {"f5", Qt::Key_F5, false, ""},
    {"f6", Qt::Key_F6, false, ""},
    {"f7", Qt::Key_F7, false, ""},
    {"f8", Qt::Key_F8, false, ""},
    {"f9", Qt::Key_F9, false, ""},
    {"f10", Qt::Key_F10, false, ""},
    {"f11", Qt::Key_F11, false, ""},
    {"f12", Qt::Key_F12, false, ""},
};

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

bool BackendKeyByName(const std::string& name, bool release, PMKEY* key) {
    int mods = 0;
    std::string rest = name;
    for (;;) {
        size_t plus = rest.find('+');
        if (plus == std::string::npos || plus == 0 || plus + 1 >= rest.size()) break;
        std::string m = Lower(rest.substr(0, plus));
        if (m == "shift")
            mods |= Qt::ShiftModifier;
        else if (m == "ctrl" || m == "control")
            mods |= Qt::ControlModifier;
        else if (m == "alt")
            mods |= Qt::AltModifier;
        else
            break;
        rest = rest.substr(plus + 1);
    }
    const std::string low = Lower(rest);
    for (const NAMEDKEY& k : kNamedKeys) {
        if (low == k.name) {
            int m = mods | (k.keypad ? static_cast<int>(Qt::KeypadModifier) : 0);
            *key = BackendTranslateKey(k.qt, m, k.text, release);
            return true;
        }
    }
    if (rest.size() == 1) {
        unsigned char c = static_cast<unsigned char>(rest[0]);
        int qt = std::toupper(c);
        if (c >= 'A' && c <= 'Z' && !(mods & Qt::ShiftModifier) &&
            !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
            mods |= Qt::ShiftModifier;  // "A" is Shift+a
        }
        std::string text(1, static_cast<char>(c));
        if ((mods & Qt::ShiftModifier) && c >= 'a' && c <= 'z') text[0] = static_cast<char>(std::toupper(c));
        *key = BackendTranslateKey(qt, mods, text, release);
        return true;
    }
    return false;
}

PMKEY BackendKeyForChar(const std::string& ch, bool release) {
    if (ch.size() == 1) {
        unsigned char c = static_cast<unsigned char>(ch[0]);
        if (c == '\r' || c == '\n') return BackendTranslateKey(Qt::Key_Return, 0, "\r", release);
        if (c == '\t') return BackendTranslateKey(Qt::Key_Tab, 0, "\t", release);
        if (c == ' ') return BackendTranslateKey(Qt::Key_Space, 0, " ", release);
        int mods = 0;
        if (c >= 'A' && c <= 'Z') mods |= Qt::ShiftModifier;
        for (const CHARKEY& k : kCharKeys) {
            if (k.shifted == static_cast<char>(c) && !(c >= 'A' && c <= 'Z')) mods |= Qt::ShiftModifier;
        }
        return BackendTranslateKey(std::toupper(c), mods, ch, release);
    }
    // Beyond ASCII: no key of the US keyboard; the character alone.
    return BackendTranslateKey(Qt::Key_unknown, 0, ch, release);
}
