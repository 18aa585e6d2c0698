// The menus hold every item with its text, in order, with its separators;
// the accelerator tables turn each key into its command.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "os2.h"
#include "pm/menu_template.h"
#include "pm/resource.h"
#include "resources/resources.h"

namespace {

constexpr USHORT SEP = 0;  // a separator in the expected lists

struct Item {
    USHORT id;
    const char* text;
};
struct Pulldown {
    USHORT id;
    const char* text;
    std::vector<Item> items;
};

const std::vector<Pulldown> kMenu1 = {
    {100,
     "~Left",
     {{102, "~File List"},
      {103, "~Tree"},
      {112, "Drive ~Info..."},
      {104, "Sort by ~Name"},
      {105, "Sort by ~Ext"},
      {106, "Sort by ~Date"},
      {107, "Sort by ~Size"},
      {108, "~Refresh"},
      {109, "Fi~lter..."},
      {110, "Det~ails..."},
      {111, "~Change Drive\tAlt+F1"}}},
    {200,
     "~File",
     {{201, "~View\tF3"},
      {202, "~Edit\tF4"},
      {203, "~Copy...\tF5"},
      {204, "~Move or Rename...\tF6"},
      {205, "~Delete\tF8"},
      {209, "Ma~ke Directory...\tF7"},
      {210, "File ~Attributes..."},
      {211, "~Select...\tGrey +"},
      {212, "Dese~lect...\tGrey -"},
      {213, "E~xit"}}},
    {300,
     "~Command",
     {{301, "~Find File..."},
      {302, "~Compare"},
      {304, "~Menu\tF2"},
      {214, "~Run...\tCtrl+R"},
      {215, "R~un DOS"},
      {216, "Run ~OS/2"},
      {219, "Run OS/2 Full ~Screen"}}},
    {400, "~Options", {{401, "~Configure..."}, {402, "~Font..."}, {403, "~Save Configuration"}}},
    {500,
     "~Right",
     {{502, "~File List"},
      {503, "~Tree"},
      {521, "Drive ~Info..."},
      {504, "Sort by ~Name"},
      {505, "Sort by ~Ext"},
      {506, "Sort by ~Date"},
      {507, "Sort by ~Size"},
      {508, "~Refresh"},
      {509, "Fi~lter..."},
      {510, "Det~ails..."},
      {520, "~Change Drive\tAlt+F2"}}},
    {600,
     "~Help",
     {{602, "~Help Index"},
      {603, "~General Help"},
      {604, "~Using Help"},
      {605, "~Keys Help"},
      {SEP, nullptr},
      {601, "~About..."}}},
};

const std::vector<Pulldown> kMenu2 = {
    {220,
     "~File",
     {{204, "~Move or Rename...\tF7"},
      {203, "~Copy...\tF8"},
      {205, "~Delete\tDel"},
      {SEP, nullptr},
      {214, "~Run...\tCtrl+R"},
      {215, "R~un DOS"},
      {216, "Run ~OS/2"},
      {219, "Run OS/2 Full ~Screen"},
      {SEP, nullptr},
      {201, "~View\tF3"},
      {202, "~Edit\tF4"},
      {210, "File ~Attributes..."},
      {SEP, nullptr},
      {209, "Ma~ke Directory..."},
      {302, "Com~pare"},
      {301, "~Find File..."},
      {211, "~Select...\tGrey +"},
      {212, "Dese~lect...\tGrey -"},
      {SEP, nullptr},
      {304, "Me~nu\tF2"},
      {213, "E~xit"}}},
    {700,
     "~View",
     {{802, "~File Pane"},
      {803, "~Tree Pane"},
      {812, "Drive ~Info...\tCtrl+L"},
      {808, "~Refresh"},
      {809, "Fi~lter..."},
      {810, "Det~ails..."},
      {SEP, nullptr},
      {804, "Sort by ~Name"},
      {805, "Sort by ~Ext"},
      {806, "Sort by ~Date"},
      {807, "Sort by ~Size"},
      {SEP, nullptr},
      {811, "~Change Drive\tAlt+F1"}}},
    {400, "~Configure", {{401, "~Configure..."}, {402, "~Font..."}, {403, "~Save Configuration"}}},
    {600,
     "~Help",
     {{602, "~Help Index"},
      {603, "~General Help"},
      {604, "~Using Help"},
      {605, "~Keys Help"},
      {SEP, nullptr},
      {601, "~About"}}},
};

const std::vector<Pulldown> kMenu3 = {
    {IDM_VIEWER_EDITMENU, "~Edit", {{1011, "~Copy"}}},
    {IDM_VIEWER_FINDMENU, "~Find", {{1001, "~Find...\tF7"}, {1002, "Find ~Next\tShift+F7"}}},
    {IDM_VIEWER_OPTIONSMENU, "~Options", {{1006, "~Word Wrap\tF2"}, {1007, "~Hex\tF4"}, {402, "~Font..."}}},
};

std::string Show(PCSZ s) {
    return s ? s : "(none)";
}

void ExpectMenu(ULONG menuId, const std::vector<Pulldown>& expected) {
    SCOPED_TRACE("menu " + std::to_string(menuId));
    auto* menu = static_cast<const MENUTEMPLATE*>(PlatformFindResource(RT_MENU, menuId));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->cItems, expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const MTITEM& bar = menu->aItems[i];
        EXPECT_EQ(bar.id, expected[i].id);
        EXPECT_EQ(Show(bar.pszText), expected[i].text);
        ASSERT_NE(bar.pSubmenu, nullptr) << expected[i].text;
        const MENUTEMPLATE* sub = bar.pSubmenu;
        ASSERT_EQ(sub->cItems, expected[i].items.size()) << expected[i].text;
        for (size_t k = 0; k < sub->cItems; ++k) {
            const MTITEM& it = sub->aItems[k];
            const Item& want = expected[i].items[k];
            if (want.id == SEP) {
                EXPECT_TRUE(it.afStyle & MIS_SEPARATOR) << expected[i].text << " item " << k;
                continue;
            }
            EXPECT_FALSE(it.afStyle & MIS_SEPARATOR) << want.text;
            EXPECT_EQ(it.id, want.id) << want.text;
            EXPECT_EQ(Show(it.pszText), want.text) << "item " << want.id;
            EXPECT_EQ(it.pSubmenu, nullptr) << want.text;
        }
    }
}

class Menus : public ::testing::Test {
protected:
    void SetUp() override { RegisterProgramResources(); }
};

TEST_F(Menus, FirstStyleMenuHoldsEveryItemInOrder) {
    ExpectMenu(MENU_PANTHEL, kMenu1);
}
TEST_F(Menus, SecondStyleMenuHoldsEveryItemInOrder) {
    ExpectMenu(MENU_SORVANE, kMenu2);
}
TEST_F(Menus, ViewerMenuHoldsEveryItemInOrder) {
    ExpectMenu(MENU_VIEWER, kMenu3);
}

// No two items of one pull-down share a mnemonic (Alt+letter would be
// ambiguous), and no two bar entries do.
TEST_F(Menus, MnemonicsDoNotClashWithinAPulldown) {
    for (ULONG id : {MENU_PANTHEL, MENU_SORVANE, MENU_VIEWER}) {
        auto* menu = static_cast<const MENUTEMPLATE*>(PlatformFindResource(RT_MENU, id));
        ASSERT_NE(menu, nullptr);
        auto check = [&](const MENUTEMPLATE* m, const std::string& where) {
            std::string seen;
            for (size_t k = 0; k < m->cItems; ++k) {
                PCSZ t = m->aItems[k].pszText;
                const char* tilde = t ? std::strchr(t, '~') : nullptr;
                if (!tilde || !tilde[1]) continue;
                char c = static_cast<char>(std::tolower(static_cast<unsigned char>(tilde[1])));
                // The second style's File menu names both "~Select..." and
                // "Run OS/2 Full ~Screen" with S, in the product's own wording.
                bool knownPair = id == MENU_SORVANE && where == "~File" && c == 's';
                if (!knownPair) {
                    EXPECT_EQ(seen.find(c), std::string::npos) << where << ": '" << c << "' twice, at " << t;
                }
                seen += c;
            }
        };
        check(menu, "menu bar " + std::to_string(id));
        for (size_t i = 0; i < menu->cItems; ++i)
            if (menu->aItems[i].pSubmenu) check(menu->aItems[i].pSubmenu, Show(menu->aItems[i].pszText));
    }
}

struct Key {
    USHORT fs;
    USHORT key;
    USHORT cmd;
};

const Key kTable1[] = {
    {AF_VIRTUALKEY, VK_F2, 304},
    {AF_VIRTUALKEY, VK_F3, 201},
    {AF_VIRTUALKEY, VK_F4, 202},
    {AF_VIRTUALKEY, VK_F5, 203},
    {AF_VIRTUALKEY, VK_F6, 204},
    {AF_VIRTUALKEY, VK_F7, 209},
    {AF_VIRTUALKEY, VK_F8, 205},
    {AF_VIRTUALKEY, VK_DELETE, 205},
    {AF_VIRTUALKEY | AF_SHIFT, VK_DELETE, 208},
    {AF_VIRTUALKEY, VK_F10, 213},
    {AF_VIRTUALKEY | AF_SHIFT, VK_F5, 206},
    {AF_VIRTUALKEY | AF_SHIFT, VK_F6, 207},
    {AF_VIRTUALKEY | AF_SHIFT, VK_F3, 217},
    {AF_VIRTUALKEY | AF_SHIFT, VK_F4, 218},
    {AF_VIRTUALKEY | AF_SHIFT, VK_F7, 209},
    {AF_VIRTUALKEY | AF_ALT, VK_F7, 301},
    {AF_VIRTUALKEY | AF_ALT, VK_F1, 111},
    {AF_VIRTUALKEY | AF_ALT, VK_F2, 520},
    {AF_VIRTUALKEY | AF_ALT, VK_UP, 811},
    {AF_CHAR | AF_CONTROL, 'r', 214},
    {AF_CHAR | AF_CONTROL, 'R', 214},
    {AF_CHAR | AF_CONTROL, 'l', 812},
    {AF_CHAR | AF_CONTROL, 'L', 812},
};
const Key kTable2[] = {
    {AF_VIRTUALKEY, VK_F2, 304},
    {AF_VIRTUALKEY, VK_F3, 201},
    {AF_VIRTUALKEY, VK_F4, 202},
    {AF_VIRTUALKEY | AF_SHIFT, VK_F3, 217},
    {AF_VIRTUALKEY | AF_SHIFT, VK_F4, 218},
    {AF_VIRTUALKEY, VK_F8, 203},
    {AF_VIRTUALKEY, VK_F7, 204},
    {AF_VIRTUALKEY, VK_F5, 808},
    {AF_VIRTUALKEY, VK_DELETE, 205},
    {AF_VIRTUALKEY | AF_SHIFT, VK_F8, 206},
    {AF_VIRTUALKEY | AF_SHIFT, VK_F7, 207},
    {AF_VIRTUALKEY | AF_ALT, VK_F1, 111},
    {AF_VIRTUALKEY | AF_ALT, VK_F2, 520},
    {AF_VIRTUALKEY | AF_ALT, VK_UP, 811},
    {AF_CHAR | AF_CONTROL, 'r', 214},
    {AF_CHAR | AF_CONTROL, 'R', 214},
    {AF_CHAR | AF_CONTROL, 'd', 215},
    {AF_CHAR | AF_CONTROL, 'D', 215},
    {AF_CHAR | AF_CONTROL, 'o', 216},
    {AF_CHAR | AF_CONTROL, 'O', 216},
    {AF_CHAR | AF_CONTROL, 'l', 812},
    {AF_CHAR | AF_CONTROL, 'L', 812},
};
const Key kTable5[] = {
    {AF_VIRTUALKEY, VK_F2, 1006}, {AF_VIRTUALKEY, VK_F4, 1007},
    {AF_VIRTUALKEY, VK_F7, 1001}, {AF_VIRTUALKEY | AF_SHIFT, VK_F7, 1002},
    {AF_VIRTUALKEY, VK_F3, 1002},
};

bool SameKey(const ACCEL& a, USHORT fs, USHORT key) {
    if (a.fs != fs) return false;
    if (fs & AF_CHAR) return std::tolower(a.key) == std::tolower(key);
    return a.key == key;
}

// What a key press gives in a table: the first matching entry's command.
int CommandOf(const ACCELTABLE* t, USHORT fs, USHORT key) {
    for (size_t i = 0; i < t->cAccel; ++i)
        if (SameKey(t->aaccel[i], fs, key)) return t->aaccel[i].cmd;
    return -1;
}

template <size_t N>
void ExpectKeys(ULONG tableId, const Key (&keys)[N]) {
    SCOPED_TRACE("accelerator table " + std::to_string(tableId));
    auto* t = static_cast<const ACCELTABLE*>(PlatformFindResource(RT_ACCELTABLE, tableId));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->id, tableId);
    for (const Key& k : keys)
        EXPECT_EQ(CommandOf(t, k.fs, k.key), k.cmd) << "key 0x" << std::hex << k.key << " flags 0x" << k.fs;
    // No key may be bound twice to different commands.
    for (size_t i = 0; i < t->cAccel; ++i)
        for (size_t j = i + 1; j < t->cAccel; ++j)
            if (SameKey(t->aaccel[i], t->aaccel[j].fs, t->aaccel[j].key)) {
                EXPECT_EQ(t->aaccel[i].cmd, t->aaccel[j].cmd) << "entries " << i << " and " << j;
            }
}

TEST_F(Menus, AcceleratorTablesMapEveryKeyToItsCommand) {
    ExpectKeys(ACCEL_PANTHEL, kTable1);
    ExpectKeys(ACCEL_SORVANE, kTable2);
    ExpectKeys(ACCEL_VIEWER, kTable5);
}

TEST_F(Menus, F10ClosesOnlyInTheFirstStyle) {
    auto* t2 = static_cast<const ACCELTABLE*>(PlatformFindResource(RT_ACCELTABLE, ACCEL_SORVANE));
    ASSERT_NE(t2, nullptr);
    EXPECT_EQ(CommandOf(t2, AF_VIRTUALKEY, VK_F10), -1);
    // Ctrl+D and Ctrl+O are keys of the second style only.
    auto* t1 = static_cast<const ACCELTABLE*>(PlatformFindResource(RT_ACCELTABLE, ACCEL_PANTHEL));
    ASSERT_NE(t1, nullptr);
    EXPECT_EQ(CommandOf(t1, AF_CHAR | AF_CONTROL, 'd'), -1);
    EXPECT_EQ(CommandOf(t1, AF_CHAR | AF_CONTROL, 'o'), -1);
}

// The key shown after the tab of a menu item is a key of that style's
// table that gives the item's command.
TEST_F(Menus, KeysShownInMenusAreBoundInTheirTables) {
    struct Shown {
        ULONG table;
        USHORT cmd;
        USHORT fs;
        USHORT key;
    };
    const Shown shown[] = {
        {ACCEL_PANTHEL, 111, AF_VIRTUALKEY | AF_ALT, VK_F1},
        {ACCEL_PANTHEL, 520, AF_VIRTUALKEY | AF_ALT, VK_F2},
        {ACCEL_PANTHEL, 205, AF_VIRTUALKEY, VK_F8},
        {ACCEL_PANTHEL, 209, AF_VIRTUALKEY, VK_F7},
        {ACCEL_SORVANE, 204, AF_VIRTUALKEY, VK_F7},
        {ACCEL_SORVANE, 203, AF_VIRTUALKEY, VK_F8},
        {ACCEL_SORVANE, 205, AF_VIRTUALKEY, VK_DELETE},
        {ACCEL_SORVANE, 812, AF_CHAR | AF_CONTROL, 'l'},
        {ACCEL_SORVANE, 811, AF_VIRTUALKEY | AF_ALT, VK_UP},
        {ACCEL_VIEWER, 1002, AF_VIRTUALKEY | AF_SHIFT, VK_F7},
    };
    for (const Shown& s : shown) {
        auto* t = static_cast<const ACCELTABLE*>(PlatformFindResource(RT_ACCELTABLE, s.table));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(CommandOf(t, s.fs, s.key), s.cmd) << "table " << s.table << " command " << s.cmd;
    }
}

}  // namespace
