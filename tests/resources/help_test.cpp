// The help table names a panel for every window and item; each must be in
// the help library, and the library's links must lead somewhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "help/help.h"
#include "help/help_library.h"
#include "os2.h"
#include "pm/resource.h"
#include "resources/resources.h"

namespace {

struct Library {
    std::map<int, std::string> titles;  // panel -> title
    std::map<int, std::string> bodies;  // panel -> text of its paragraphs
    std::multimap<int, int> links;      // panel -> panel it links to
};

// Reads the library's sources, the help/*.ipf files of the source tree.
Library ReadLibrary() {
    Library lib;
    const char* src = std::getenv("PANTHEL_SOURCE_DIR");
#ifdef RESOURCES_TEST_SOURCE_DIR
    if (!src) src = RESOURCES_TEST_SOURCE_DIR;
#endif
    EXPECT_NE(src, nullptr) << "PANTHEL_SOURCE_DIR names the source tree";
    if (!src) return lib;
    std::filesystem::path dir = std::filesystem::path(src) / "help";
    const std::regex heading(R"(^:h1 res=(\d+)\.(.*)$)");
    const std::regex link(R"(:link res=(\d+)\.)");
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".ipf") continue;
        std::ifstream in(entry.path());
        std::string line;
        int panel = -1;
        while (std::getline(in, line)) {
            std::smatch m;
            if (std::regex_match(line, m, heading)) {
                panel = std::stoi(m[1]);
                EXPECT_EQ(lib.titles.count(panel), 0u) << "panel " << panel << " twice";
                lib.titles[panel] = m[2];
                continue;
            }
            EXPECT_FALSE(line.rfind(":p.", 0) != 0 && !line.empty() && panel >= 0)
                << entry.path().filename() << ": a line that is neither a heading nor a paragraph: " << line;
            if (panel < 0) continue;
            lib.bodies[panel] += line;
            for (std::sregex_iterator it(line.begin(), line.end(), link), end; it != end; ++it)
                lib.links.emplace(panel, std::stoi((*it)[1]));
        }
    }
    return lib;
}

// The library as it is installed: the sources joined in name order.
std::string JoinedSources() {
    const char* src = std::getenv("PANTHEL_SOURCE_DIR");
#ifdef RESOURCES_TEST_SOURCE_DIR
    if (!src) src = RESOURCES_TEST_SOURCE_DIR;
#endif
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(src ? src : ".") / "help"))
        if (e.path().extension() == ".ipf") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    std::string all;
    for (const auto& f : files) {
        std::ifstream in(f);
        std::ostringstream text;
        text << in.rdbuf();
        all += text.str() + "\n";
    }
    return all;
}

std::set<int> PanelsOfHelpTable() {
    std::set<int> panels;
    auto* table = static_cast<const HELPTABLE*>(PlatformFindResource(RT_HELPTABLE, HELPTABLE_MAIN));
    EXPECT_NE(table, nullptr);
    if (!table) return panels;
    for (const HELPTABLE* row = table; row->idAppWindow != 0; ++row) {
        panels.insert(row->idExtPanel);
        EXPECT_NE(row->phstHelpSubTable, nullptr) << "window " << row->idAppWindow;
        if (!row->phstHelpSubTable) continue;
        for (const HELPSUBTABLE_ENTRY* e = row->phstHelpSubTable; e->idItem != 0; ++e)
            panels.insert(e->idPanel);
    }
    panels.insert(HP_KEYS);
    return panels;
}

class HelpLibrary : public ::testing::Test {
protected:
    void SetUp() override { RegisterProgramResources(); }
};

TEST_F(HelpLibrary, EveryPanelOfTheHelpTableIsInTheLibrary) {
    Library lib = ReadLibrary();
    for (int panel : PanelsOfHelpTable()) {
        ASSERT_EQ(lib.titles.count(panel), 1u) << "panel " << panel << " is missing";
        EXPECT_FALSE(lib.titles[panel].empty()) << "panel " << panel << " has no title";
        EXPECT_GT(lib.bodies[panel].size(), 40u) << "panel " << panel << " says next to nothing";
    }
}

// The help manager's own reader sees the same panels, with text, and
// links that lead to panels it has.
TEST_F(HelpLibrary, TheHelpReaderFindsEveryPanel) {
    help::Library lib;
    ASSERT_TRUE(help::ParseLibrary(JoinedSources(), lib));
    for (int panel : PanelsOfHelpTable()) {
        auto it = lib.panels.find(static_cast<USHORT>(panel));
        ASSERT_NE(it, lib.panels.end()) << "panel " << panel;
        EXPECT_FALSE(it->second.paragraphs.empty()) << "panel " << panel;
        for (const auto& para : it->second.paragraphs)
            for (const help::Run& run : para) {
                if (run.link) {
                    EXPECT_EQ(lib.panels.count(run.link), 1u) << "panel " << panel << " -> " << run.link;
                }
                EXPECT_EQ(run.text.find(':'), run.text.find(": ")) << "a tag read as text in panel " << panel;
            }
    }
}

TEST_F(HelpLibrary, LinksLeadToPanelsOfTheLibrary) {
    Library lib = ReadLibrary();
    EXPECT_FALSE(lib.links.empty());
    for (const auto& [from, to] : lib.links)
        EXPECT_EQ(lib.titles.count(to), 1u) << "panel " << from << " -> " << to;
}

// The windows of the help table, their extended panels, and the panels of
// a few items as the table fixes them.
TEST_F(HelpLibrary, HelpTableRowsAndItemPanels) {
    struct Row {
        USHORT window;
        USHORT panel;
    };
    const Row rows[] = {
        {1, 9999},    {6000, 9000}, {6010, 9001}, {6020, 9002}, {6030, 9003}, {6040, 9004}, {6050, 9005},
        {6060, 9006}, {7000, 9007}, {6100, 9008}, {6200, 9009}, {6300, 9010}, {8000, 9011}, {8100, 9012},
        {8300, 9013}, {8050, 9014}, {8060, 9015}, {9030, 9016}, {9060, 9017}, {1100, 9018}, {9400, 9019},
        {400, 9020},  {256, 9023},  {300, 9021},  {200, 9022},  {800, 9024},  {1000, 9025}, {1200, 9026},
    };
    auto* table = static_cast<const HELPTABLE*>(PlatformFindResource(RT_HELPTABLE, HELPTABLE_MAIN));
    ASSERT_NE(table, nullptr);
    auto find = [&](USHORT window) -> const HELPTABLE* {
        for (const HELPTABLE* r = table; r->idAppWindow != 0; ++r)
            if (r->idAppWindow == window) return r;
        return nullptr;
    };
    auto panelOf = [](const HELPTABLE* r, USHORT item) -> int {
        for (const HELPSUBTABLE_ENTRY* e = r->phstHelpSubTable; e->idItem != 0; ++e)
            if (e->idItem == item) return e->idPanel;
        return -1;
    };
    for (const Row& want : rows) {
        const HELPTABLE* r = find(want.window);
        ASSERT_NE(r, nullptr) << "window " << want.window;
        EXPECT_EQ(r->idExtPanel, want.panel) << "window " << want.window;
        if (want.window != 1) {
            EXPECT_EQ(panelOf(r, 1), want.panel) << "item 1 of window " << want.window;
        }
    }
    const HELPTABLE* main = find(1);
    ASSERT_NE(main, nullptr);
    const Row items[] = {
        {104, 10040}, {504, 10040}, {804, 10040},  {100, 10000},  {112, 10120},  {521, 10120}, {520, 10110},
        {812, 10120}, {200, 10130}, {219, 10320},  {300, 10330},  {304, 10370},  {400, 10380}, {401, 10390},
        {402, 8080},  {403, 10410}, {600, 8100},   {601, 8140},   {602, 8110},   {603, 8120},  {604, 8130},
        {605, 25000}, {700, 10548}, {1000, 10620}, {1013, 10750}, {1006, 10680},
    };
    for (const Row& want : items) EXPECT_EQ(panelOf(main, want.window), want.panel) << "item " << want.window;
    // Every command of the menus has a panel of its own.
    for (ULONG menuId : {MENU_PANTHEL, MENU_SORVANE}) {
        auto* menu = static_cast<const MENUTEMPLATE*>(PlatformFindResource(RT_MENU, menuId));
        ASSERT_NE(menu, nullptr);
        for (size_t i = 0; i < menu->cItems; ++i) {
            EXPECT_GT(panelOf(main, menu->aItems[i].id), 0) << "menu " << menu->aItems[i].id;
            const MENUTEMPLATE* sub = menu->aItems[i].pSubmenu;
            for (size_t k = 0; sub && k < sub->cItems; ++k)
                if (!(sub->aItems[k].afStyle & MIS_SEPARATOR)) {
                    EXPECT_GT(panelOf(main, sub->aItems[k].id), 0) << "item " << sub->aItems[k].id;
                }
        }
    }
}

}  // namespace
