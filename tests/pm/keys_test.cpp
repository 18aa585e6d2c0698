// Host keys to PM's key fields, as a table: the key (by the driver's
// names, which go through the host key translation) and the virtual key,
// PC scan code, character and flags of the WM_CHAR it gives.
#include <gtest/gtest.h>

#include "backend/backend.h"
#include "pm/pm.h"

namespace {

struct KEYCASE {
    const char* name;
    USHORT vk;
    UCHAR scan;
    USHORT ch;
    USHORT fs;     // the flags that must be set
    USHORT notFs;  // the flags that must be clear
};

constexpr USHORT V = KC_VIRTUALKEY, S = KC_SCANCODE, C = KC_CHAR;

const KEYCASE kKeys[] = {
    {"F5", VK_F5, 0x3F, 0, V | S, C},
    {"Shift+F7", VK_F7, 0x41, 0, V | S | KC_SHIFT, C},
    {"Alt+F1", VK_F1, 0x3B, 0, V | S | KC_ALT, C},
    {"F10", VK_F10, 0x44, 0, V | S, C},
    {"Ctrl+Insert", VK_INSERT, 0x68, 0, V | S | KC_CTRL, C},
    {"Insert", VK_INSERT, 0x68, 0, V | S, C},
    {"Enter", VK_NEWLINE, 0x1C, 13, V | S | C, 0},
    {"Esc", VK_ESC, 0x01, 27, V | S | C, 0},
    {"Tab", VK_TAB, 0x0F, 9, V | S | C, 0},
    {"Shift+Tab", VK_BACKTAB, 0x0F, 0, V | S | KC_SHIFT, C},
    {"Backspace", VK_BACKSPACE, 0x0E, 8, V | S | C, 0},
    {"Space", VK_SPACE, 0x39, ' ', V | S | C, 0},
    {"Up", VK_UP, 0x61, 0, V | S, C},
    {"Down", VK_DOWN, 0x66, 0, V | S, C},
    {"PageDown", VK_PAGEDOWN, 0x67, 0, V | S, C},
    {"Home", VK_HOME, 0x60, 0, V | S, C},
    {"Delete", VK_DELETE, 0x69, 0, V | S, C},
    {"GreyPlus", 0, 0x4E, '+', S | C, V},
    {"GreyMinus", 0, 0x4A, '-', S | C, V},
    // A typing key keeps its character under Ctrl and Alt (accelerator
    // tables match on it).
    {"Ctrl+Backslash", 0, 0x2B, '\\', S | C | KC_CTRL, V},
    {"Ctrl+/", 0, 0x35, '/', S | C | KC_CTRL, V},
    {"a", 0, 0x1E, 'a', S | C, V | KC_SHIFT},
    {"A", 0, 0x1E, 'A', S | C | KC_SHIFT, V},
    {"-", 0, 0x0C, '-', S | C, V},
    {"Alt+x", 0, 0x2D, 'x', S | C | KC_ALT, V},
};

TEST(KeyTranslation, HostKeysGivePmFields) {
    for (const KEYCASE& k : kKeys) {
        PMKEY got{};
        ASSERT_TRUE(BackendKeyByName(k.name, false, &got)) << k.name;
        EXPECT_EQ(got.vk, k.vk) << k.name;
        EXPECT_EQ(got.scan, k.scan) << k.name;
        EXPECT_EQ(got.ch, k.ch) << k.name;
        EXPECT_EQ(got.fs & k.fs, k.fs) << k.name << " flags " << std::hex << got.fs;
        EXPECT_EQ(got.fs & k.notFs, 0) << k.name << " flags " << std::hex << got.fs;
        EXPECT_EQ(got.fs & KC_KEYUP, 0) << k.name;
    }
}

TEST(KeyTranslation, ReleaseCarriesKeyUpAndTheSameKey) {
    PMKEY down{}, up{};
    ASSERT_TRUE(BackendKeyByName("F7", false, &down));
    ASSERT_TRUE(BackendKeyByName("F7", true, &up));
    EXPECT_TRUE(up.fs & KC_KEYUP);
    EXPECT_EQ(up.vk, down.vk);
    EXPECT_EQ(up.scan, down.scan);
}

TEST(KeyTranslation, TypedCharactersCarryTheirKeys) {
    struct {
        const char* ch;
        UCHAR scan;
        USHORT shift;
    } cases[] = {
        {"z", 0x2C, 0}, {"Z", 0x2C, KC_SHIFT}, {"!", 0x02, KC_SHIFT}, {"\\", 0x2B, 0}, {".", 0x34, 0}};
    for (const auto& c : cases) {
        PMKEY k = BackendKeyForChar(c.ch, false);
        EXPECT_EQ(k.ch, static_cast<unsigned char>(c.ch[0])) << c.ch;
        EXPECT_EQ(k.scan, c.scan) << c.ch;
        EXPECT_EQ(k.fs & KC_SHIFT, c.shift) << c.ch;
        EXPECT_TRUE(k.fs & KC_CHAR) << c.ch;
    }
    // Beyond ASCII: the character itself, no key of its own.
    PMKEY e = BackendKeyForChar("\xc3\xa9", false);
    EXPECT_EQ(e.ch, 0xE9);
    EXPECT_TRUE(e.fs & KC_CHAR);
}

TEST(KeyTranslation, UnknownNamesAreRefused) {
    PMKEY k{};
    EXPECT_FALSE(BackendKeyByName("NoSuchKey", false, &k));
}

}  // namespace
