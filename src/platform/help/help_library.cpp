#include "help/help_library.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace help {

namespace {

// "res=NNNN." at the front of s: the number, and s moved past the dot.
bool TakeResId(std::string_view& s, USHORT& id) {
    size_t p = 0;
    while (p < s.size() && s[p] == ' ') ++p;
    if (s.substr(p, 4) != "res=") return false;
    p += 4;
    unsigned long v = 0;
    size_t digits = 0;
    while (p < s.size() && s[p] >= '0' && s[p] <= '9' && digits < 6) {
        v = v * 10 + static_cast<unsigned long>(s[p] - '0');
        ++p;
        ++digits;
    }
    if (digits == 0 || v == 0 || v > 0xFFFF || p >= s.size() || s[p] != '.') return false;
    id = static_cast<USHORT>(v);
    s.remove_prefix(p + 1);
    return true;
}

void AppendText(std::vector<Run>& para, std::string_view text) {
    if (text.empty()) return;
    if (para.empty() || para.back().link != 0) para.push_back(Run{});
    Run& r = para.back();
    // Line breaks and runs of blanks inside a paragraph become one blank.
    for (char c : text) {
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
        if (c == ' ' && !r.text.empty() && r.text.back() == ' ') continue;
        r.text.push_back(c);
    }
}

}  // namespace

bool ParseLibrary(std::string_view text, Library& out) {
    out.panels.clear();
    Panel* panel = nullptr;
    std::vector<Run>* para = nullptr;
    std::string_view s = text;
    while (!s.empty()) {
        size_t colon = s.find(':');
        std::string_view before = s.substr(0, colon);
        if (panel && !before.empty()) {
            if (!para) {
                // Text before the first :p. opens a paragraph of its own
                // unless it is only blanks.
                if (before.find_first_not_of(" \r\n\t") == std::string_view::npos) before = {};
                if (!before.empty()) para = &panel->paragraphs.emplace_back();
            }
            if (para) AppendText(*para, before);
        }
        if (colon == std::string_view::npos) break;
        s.remove_prefix(colon);
        if (s.substr(0, 3) == ":h1") {
            std::string_view rest = s.substr(3);
            USHORT id = 0;
            if (TakeResId(rest, id)) {
                size_t eol = rest.find('\n');
                std::string title(rest.substr(0, eol));
                while (!title.empty() && (title.back() == '\r' || title.back() == ' ')) title.pop_back();
                panel = &out.panels[id];
                *panel = Panel{id, title, {}};
                para = nullptr;
                s = eol == std::string_view::npos ? std::string_view() : rest.substr(eol + 1);
            } else {
                panel = nullptr;  // a panel without a number is left out
                para = nullptr;
                size_t eol = s.find('\n');
                s = eol == std::string_view::npos ? std::string_view() : s.substr(eol + 1);
            }
        } else if (s.substr(0, 3) == ":p.") {
            s.remove_prefix(3);
            if (panel) para = &panel->paragraphs.emplace_back();
        } else if (s.substr(0, 5) == ":link") {
            std::string_view rest = s.substr(5);
            USHORT id = 0;
            size_t end;
            if (TakeResId(rest, id) && (end = rest.find(":elink.")) != std::string_view::npos) {
                if (panel) {
                    if (!para) para = &panel->paragraphs.emplace_back();
                    std::vector<Run> text;
                    AppendText(text, rest.substr(0, end));
                    para->push_back(Run{text.empty() ? std::string() : text[0].text, id});
                }
                s = rest.substr(end + 7);
            } else {
                if (panel && para) AppendText(*para, ":");
                s.remove_prefix(1);
            }
        } else {
            if (panel && para) AppendText(*para, ":");
            s.remove_prefix(1);
        }
    }
    return !out.panels.empty();
}

bool LoadLibraryFile(const std::string& hostPath, Library& out) {
    std::ifstream in(hostPath, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    return ParseLibrary(text.str(), out);
}

USHORT PanelForItem(const HELPTABLE* table, USHORT idWindow, USHORT idItem) {
    if (!table) return 0;
    for (const HELPTABLE* row = table; row->idAppWindow != 0; ++row) {
        if (row->idAppWindow != idWindow) continue;
        if (row->phstHelpSubTable) {
            for (const HELPSUBTABLE_ENTRY* e = row->phstHelpSubTable; e->idItem != 0; ++e)
                if (e->idItem == idItem) return e->idPanel;
        }
        return row->idExtPanel;
    }
    return 0;
}

}  // namespace help
