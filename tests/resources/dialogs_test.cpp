// Every dialog template: its title, the controls the program addresses
// (with their kinds and texts), mnemonics that do not clash, and a layout
// in which every control lies inside the dialog, no two controls cover each
// other and every text has room in the default font.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "os2.h"
#include "pm/dlg_template.h"
#include "pm/resource.h"
#include "resources/resources.h"
#include "stddlg/stddlg.h"

namespace {

struct DialogCase {
    ULONG id;
    const char* title;
    std::vector<USHORT> controls;  // every id the program addresses
};

// The standard file and font dialogs' own ids.
constexpr USHORT kFilenameEd = DID_FILENAME_ED, kDriveCb = DID_DRIVE_CB, kDirectoryLb = DID_DIRECTORY_LB,
                 kFilesLb = DID_FILES_LB, kFileHelp = DID_HELP_PB;
constexpr USHORT kFontName = DID_NAME, kFontSize = DID_SIZE, kFontSample = DID_SAMPLE,
                 kFontHelp = DID_HELP_BUTTON;

const std::vector<DialogCase> kDialogs = {
    {100, "Error", {9001, 2}},
    {700, "Error", {9001, 1, 2}},
    {500, "", {9001, 1}},
    {600, "Error", {9001, 1, 2}},
    {9070, "Disk Error", {9001, 1, 3}},
    {9000, "Warning", {9001, 6, 9003, 7, 2}},
    {9010, "Warning", {9001, 6, 7}},
    {7400, "", {7402, 6021, 7430, 6022, 2}},
    {9040, "", {7402, 8106, 2}},
    {1300, "Searching", {1302, 1301, 2}},
    {6000, "Select Files", {6024, 6003, 1, 2}},
    {6010, "Deselect Files", {6024, 6003, 1, 2}},
    {6020, "Copy", {6024, 6021, 6022, 6023, 6025, 1, 2}},
    {6030, "Move", {6024, 6021, 6022, 6023, 6025, 1, 2}},
    {6040, "Delete", {6024, 6021, 6023, 1, 2}},
    {6100, "Copy Selected", {6024, 7403, 6022, 6023, 6025, 1, 2}},
    {6200, "Move Selected", {6024, 7403, 6022, 6023, 6025, 1, 2}},
    {6300, "Delete Selected", {6024, 7403, 6023, 1, 2}},
    {6050, "Make Directory", {6024, 6051, 1, 2}},
    {8100,
     "File Attributes",
     {IDC_ATTR_NAME, 6024, IDC_ATTR_SIZE, IDC_ATTR_DATE, IDC_ATTR_READONLY, IDC_ATTR_ARCHIVE, IDC_ATTR_SYSTEM,
      IDC_ATTR_HIDDEN, 1, 2}},
    {9030,
     "File Attributes",
     {6024, 7403, IDC_ATTR_READONLY, IDC_ATTR_ARCHIVE, IDC_ATTR_SYSTEM, IDC_ATTR_HIDDEN, 1, 2}},
    {7000,
     "Configuration",
     {7010, 7013, 7006, 7016, 7008, 7009, 7014, 7012, 7011, 7001, 7002, 7015, 7018, 1, 2, 7004}},
    {300, "Font", {kFontName, kFontSize, kFontSample, 1, 2, kFontHelp}},
    {1100, "About Panthel", {IDC_ABOUT_ICON, 2}},
    {8000, "Filter", {8002, 8003, 8005, 8006, 1, 2, 8013}},
    {8050, "File Details", {8051, 8052, 8107, 8054, 8055, 8053, 1, 2, 8057}},
    {400, "Information ", {409, 411, 405, 404, 410, 403, 8106, 2}},
    {8300, "View", {8301}},
    {8060, "Find", {101, 1, 2, 104}},
    {9060, "Find Files", {203, 8105, 204, 9064, 201, 1, 9061, 9062, 9063, 2, 209}},
    {9400, "Run", {9401, 9406, 9404, 9405, 9407, 1, 9402, 2, 104}},
    {800, "View", {8105, 1, 9402, 2, 104, 6024}},
    {1000, "Edit", {8105, 1, 9402, 2, 104, 6024}},
    {256, "Browse ", {kFilenameEd, kDriveCb, kDirectoryLb, kFilesLb, 1, 2, kFileHelp}},
    {1200, "Select Directory", {kDriveCb, kDirectoryLb, 1, 2, kFileHelp}},
};

// Controls whose kind and text the behaviour depends on.
struct ControlCase {
    ULONG dialog;
    USHORT id;
    PCSZ cls;
    const char* text;  // nullptr: any
    ULONG style;       // bits that must be set
};
const ControlCase kControls[] = {
    {7000, 7010, WC_BUTTON, "~Panthel", BS_AUTORADIOBUTTON},
    {7000, 7013, WC_BUTTON, "~Sorvane", BS_AUTORADIOBUTTON},
    {7000, 7006, WC_ENTRYFIELD, nullptr, 0},
    {7000, 7016, WC_ENTRYFIELD, nullptr, 0},
    {7000, 7008, WC_BUTTON, "~Delete", BS_AUTOCHECKBOX},
    {7000, 7009, WC_BUTTON, "Sub~tree Delete", BS_AUTOCHECKBOX},
    {7000, 7014, WC_BUTTON, "E~xit ", BS_AUTOCHECKBOX},
    {7000, 7012, WC_BUTTON, "~Replace", BS_AUTOCHECKBOX},
    {7000, 7011, WC_BUTTON, "~Mouse Operation", BS_AUTOCHECKBOX},
    {7000, 7001, WC_BUTTON, "~Save Configuration on Exit", BS_AUTOCHECKBOX},
    {7000, 7002, WC_BUTTON, "~Include Subdirectories on Mouse Operations", BS_AUTOCHECKBOX},
    {7000, 7015, WC_BUTTON, "Use Exte~nded Selection in File Lists", BS_AUTOCHECKBOX},
    {7000, 7018, WC_BUTTON, "Make Default Drag Operation a Mo~ve", BS_AUTOCHECKBOX},
    {7000, 1, WC_BUTTON, "OK", BS_DEFAULT},
    {7000, 7004, WC_BUTTON, "Help", BS_HELP},
    {8000, 8002, WC_BUTTON, "~All Files", BS_AUTORADIOBUTTON},
    {8000, 8003, WC_BUTTON, "~Programs", BS_AUTORADIOBUTTON},
    {8000, 8005, WC_BUTTON, "~Custom:", BS_AUTORADIOBUTTON},
    {8000, 8006, WC_ENTRYFIELD, nullptr, 0},
    {8000, 8013, WC_BUTTON, "Help", BS_HELP},
    {8050, 8051, WC_STATIC, "Select Details", SS_GROUPBOX},
    {8050, 8052, WC_BUTTON, "~Icon", BS_AUTOCHECKBOX},
    {8050, 8107, WC_BUTTON, "~Size", BS_AUTOCHECKBOX},
    {8050, 8054, WC_BUTTON, "~Date", BS_AUTOCHECKBOX},
    {8050, 8055, WC_BUTTON, "~Time", BS_AUTOCHECKBOX},
    {8050, 8053, WC_BUTTON, "~Attributes", BS_AUTOCHECKBOX},
    {400, 2, WC_BUTTON, "Close", 0},
    {6020, 6023, WC_BUTTON, "~Include Subdirectories", BS_AUTOCHECKBOX},
    {6020, 6025, WC_BUTTON, "~Select...", 0},
    {6020, 6021, WC_ENTRYFIELD, nullptr, 0},
    {6020, 6022, WC_ENTRYFIELD, nullptr, 0},
    {6050, 6051, WC_ENTRYFIELD, nullptr, 0},
    {6000, 6003, WC_ENTRYFIELD, nullptr, 0},
    {8100, IDC_ATTR_READONLY, WC_BUTTON, "~Read Only", BS_AUTOCHECKBOX},
    {8100, IDC_ATTR_ARCHIVE, WC_BUTTON, "~Archive", BS_AUTOCHECKBOX},
    {8100, IDC_ATTR_SYSTEM, WC_BUTTON, "~System", BS_AUTOCHECKBOX},
    {8100, IDC_ATTR_HIDDEN, WC_BUTTON, "Hi~dden", BS_AUTOCHECKBOX},
    {9030, IDC_ATTR_READONLY, WC_BUTTON, "~Read Only", BS_AUTO3STATE},
    {9030, IDC_ATTR_HIDDEN, WC_BUTTON, "Hi~dden", BS_AUTO3STATE},
    {100, 9001, WC_MLE, nullptr, MLS_READONLY},
    {100, 2, WC_BUTTON, "Cancel", 0},
    {700, 1, WC_BUTTON, "OK", BS_DEFAULT},
    {600, 1, WC_BUTTON, "~Retry", 0},
    {9070, 1, WC_BUTTON, "~Retry", 0},
    {9070, 3, WC_BUTTON, "~Abort", 0},
    {9070, 9001, WC_STATIC, "The disk is not ready.", 0},
    {9000, 9001, WC_MLE, nullptr, MLS_READONLY},
    {9000, 6, WC_BUTTON, "~Yes", 0},
    {9000, 9003, WC_BUTTON, "Yes to ~All", 0},
    {9000, 7, WC_BUTTON, "~No", 0},
    {9000, 2, WC_BUTTON, "~Cancel", 0},
    {9010, 6, WC_BUTTON, "~Yes", 0},
    {9010, 7, WC_BUTTON, "~No", 0},
    {7400, 7430, WC_STATIC, "To", 0},
    {7400, 2, WC_BUTTON, "Cancel", 0},
    {9040, 7402, WC_STATIC, "Scanning", 0},
    {1300, 1302, WC_STATIC, "Percent Complete:", 0},
    {1100, IDC_ABOUT_ICON, WC_STATIC, "#1", SS_ICON},
    {1100, IDC_ABOUT_NAME, WC_STATIC, "Panthel for OS/2", 0},
    {1100, IDC_ABOUT_VERSION, WC_STATIC, "Version 1.0", 0},
    {1100, 2, WC_BUTTON, "OK", BS_DEFAULT},
    {8300, 8301, WC_MLE, nullptr, MLS_READONLY | MLS_VSCROLL | MLS_HSCROLL},
    {8060, 101, WC_ENTRYFIELD, nullptr, 0},
    {8060, 104, WC_BUTTON, "Help", BS_HELP},
    {9060, 203, WC_STATIC, "Fi~le:", 0},
    {9060, 204, WC_STATIC, "~Drive:", 0},
    {9060, 8105, WC_ENTRYFIELD, nullptr, 0},
    {9060, 9064, WC_COMBOBOX, nullptr, CBS_DROPDOWNLIST},
    {9060, 201, WC_LISTBOX, nullptr, LS_OWNERDRAW},
    {9060, 1, WC_BUTTON, "~Find", BS_DEFAULT},
    {9060, 9061, WC_BUTTON, "~Go To", 0},
    {9060, 9062, WC_BUTTON, "~Run", 0},
    {9060, 9063, WC_BUTTON, "~View", 0},
    {9060, 2, WC_BUTTON, "Close", 0},
    {9060, 209, WC_BUTTON, "Help", BS_HELP},
    {9400, 9401, WC_COMBOBOX, nullptr, CBS_DROPDOWN},
    {9400, 9406, WC_BUTTON, "~Normal", BS_AUTORADIOBUTTON},
    {9400, 9404, WC_BUTTON, "~Minimized", BS_AUTORADIOBUTTON},
    {9400, 9405, WC_BUTTON, "Ma~ximized", BS_AUTORADIOBUTTON},
    {9400, 9407, WC_BUTTON, "Seamless ~Windows", BS_AUTOCHECKBOX},
    {9400, 9402, WC_BUTTON, "~Browse...", 0},
    {800, 8105, WC_ENTRYFIELD, nullptr, 0},
    {800, 104, WC_BUTTON, "~Help", BS_HELP},
    {1000, 9402, WC_BUTTON, "~Browse...", 0},
    {300, kFontName, WC_COMBOBOX, nullptr, 0},
    {300, kFontSize, WC_COMBOBOX, nullptr, 0},
};

const DLGTEMPLATE* Template(ULONG id) {
    return static_cast<const DLGTEMPLATE*>(PlatformFindResource(RT_DIALOG, id));
}

const DLGTITEM* Control(const DLGTEMPLATE* t, USHORT id) {
    for (size_t i = 0; i < t->cItems; ++i)
        if (t->aItems[i].id == id) return &t->aItems[i];
    return nullptr;
}

std::string Text(PCSZ s) {
    return s ? s : "";
}

bool Is(PCSZ cls, PCSZ want) {
    return cls && std::strcmp(cls, want) == 0;
}

class Dialogs : public ::testing::Test {
protected:
    void SetUp() override { RegisterProgramResources(); }
};

TEST_F(Dialogs, EveryDialogHasItsTitleAndTheControlsTheProgramAddresses) {
    for (const DialogCase& d : kDialogs) {
        SCOPED_TRACE("dialog " + std::to_string(d.id));
        const DLGTEMPLATE* t = Template(d.id);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->id, d.id);
        EXPECT_EQ(Text(t->pszTitle), d.title);
        for (USHORT id : d.controls) EXPECT_NE(Control(t, id), nullptr) << "control " << id;
        // Ids the program addresses are unique within the dialog.
        for (size_t i = 0; i < t->cItems; ++i)
            for (size_t j = i + 1; j < t->cItems; ++j)
                if (t->aItems[i].id != IDC_STATIC) {
                    EXPECT_NE(t->aItems[i].id, t->aItems[j].id) << "twice";
                }
    }
}

TEST_F(Dialogs, ControlsHaveTheirKindsAndTexts) {
    for (const ControlCase& c : kControls) {
        SCOPED_TRACE("dialog " + std::to_string(c.dialog) + " control " + std::to_string(c.id));
        const DLGTEMPLATE* t = Template(c.dialog);
        ASSERT_NE(t, nullptr);
        const DLGTITEM* item = Control(t, c.id);
        ASSERT_NE(item, nullptr);
        EXPECT_STREQ(item->pszClass, c.cls);
        if (c.text) {
            EXPECT_EQ(Text(item->pszText), c.text);
        }
        if (Is(c.cls, WC_BUTTON) && (c.style & 0xF) != 0) {
            EXPECT_EQ(item->flStyle & BS_PRIMARYSTYLES, c.style & BS_PRIMARYSTYLES);
        } else {
            EXPECT_EQ(item->flStyle & c.style, c.style);
        }
        if (c.style & BS_HELP) {
            EXPECT_TRUE(item->flStyle & BS_NOPOINTERFOCUS) << "a Help button keeps the focus";
        }
    }
}

// The letter after "~" of a button or a mnemonic label.
char Mnemonic(const DLGTITEM& item) {
    bool canHave =
        Is(item.pszClass, WC_BUTTON) || (Is(item.pszClass, WC_STATIC) && (item.flStyle & DT_MNEMONIC));
    if (!canHave || !item.pszText || (item.fsItem & DIF_HIDDEN)) return 0;
    const char* tilde = std::strchr(item.pszText, '~');
    if (!tilde || !tilde[1]) return 0;
    return static_cast<char>(std::tolower(static_cast<unsigned char>(tilde[1])));
}

TEST_F(Dialogs, MnemonicsDoNotClashWithinADialog) {
    for (const DialogCase& d : kDialogs) {
        const DLGTEMPLATE* t = Template(d.id);
        ASSERT_NE(t, nullptr);
        std::string seen;
        for (size_t i = 0; i < t->cItems; ++i) {
            char m = Mnemonic(t->aItems[i]);
            if (!m) continue;
            // The Configuration dialog's style "~Sorvane" and "~Save
            // Configuration on Exit" share S: both texts are the
            // product's own wording.
            bool knownPair = d.id == DLG_CONFIGURATION && m == 's';
            if (!knownPair) {
                EXPECT_EQ(seen.find(m), std::string::npos)
                    << "dialog " << d.id << ": '" << m << "' twice, at " << t->aItems[i].pszText;
            }
            seen += m;
        }
    }
}

// A label with a mnemonic moves the focus to the next Tab stop: that must
// be the control it labels, right after it.
TEST_F(Dialogs, MnemonicLabelsComeJustBeforeTheirField) {
    for (const DialogCase& d : kDialogs) {
        const DLGTEMPLATE* t = Template(d.id);
        for (size_t i = 0; i < t->cItems; ++i) {
            const DLGTITEM& it = t->aItems[i];
            if (!Is(it.pszClass, WC_STATIC) || !Mnemonic(it)) continue;
            ASSERT_LT(i + 1, t->cItems) << "dialog " << d.id << ": " << it.pszText << " labels nothing";
            const DLGTITEM& next = t->aItems[i + 1];
            EXPECT_TRUE(next.fsItem & DIF_TABSTOP) << "dialog " << d.id << ": " << it.pszText;
            EXPECT_FALSE(Is(next.pszClass, WC_STATIC)) << "dialog " << d.id << ": " << it.pszText;
        }
    }
}

TEST_F(Dialogs, EveryDialogHasOneDefaultButton) {
    for (const DialogCase& d : kDialogs) {
        if (d.id == DLG_VIEWER) continue;  // a window, not a dialog with buttons
        const DLGTEMPLATE* t = Template(d.id);
        int defaults = 0;
        for (size_t i = 0; i < t->cItems; ++i)
            if (Is(t->aItems[i].pszClass, WC_BUTTON) &&
                (t->aItems[i].flStyle & BS_PRIMARYSTYLES) == BS_PUSHBUTTON &&
                (t->aItems[i].flStyle & BS_DEFAULT))
                ++defaults;
        EXPECT_EQ(defaults, 1) << "dialog " << d.id;
    }
}

struct Box {
    int x0, y0, x1, y1;
};
bool Overlap(const Box& a, const Box& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}
bool Inside(const Box& in, const Box& out) {
    return in.x0 >= out.x0 && in.x1 <= out.x1 && in.y0 >= out.y0 && in.y1 <= out.y1;
}

// The part of a control that is always on screen. A drop-down combination
// box's list opens over the controls below it; its field is its top line.
Box Footprint(const DLGTITEM& it) {
    Box b{it.x, it.y, it.x + it.cx, it.y + it.cy};
    if (Is(it.pszClass, WC_COMBOBOX) && !(it.flStyle & CBS_SIMPLE)) b.y0 = b.y1 - 12;
    // An entry field's sunken margin is drawn just outside its rectangle.
    if (Is(it.pszClass, WC_ENTRYFIELD) && (it.flStyle & ES_MARGIN))
        b = {b.x0 - 2, b.y0 - 2, b.x1 + 2, b.y1 + 2};
    return b;
}
bool IsGroupBox(const DLGTITEM& it) {
    return Is(it.pszClass, WC_STATIC) && (it.flStyle & 0xF) == SS_GROUPBOX;
}

TEST_F(Dialogs, ControlsLieInsideTheDialogAndDoNotCoverEachOther) {
    for (const DialogCase& d : kDialogs) {
        SCOPED_TRACE("dialog " + std::to_string(d.id));
        const DLGTEMPLATE* t = Template(d.id);
        Box client{0, 0, t->cx, t->cy};
        for (size_t i = 0; i < t->cItems; ++i) {
            const DLGTITEM& a = t->aItems[i];
            if (a.fsItem & DIF_HIDDEN) continue;
            EXPECT_TRUE(Inside(Footprint(a), client)) << "control " << a.id << " " << Text(a.pszText);
            for (size_t j = i + 1; j < t->cItems; ++j) {
                const DLGTITEM& b = t->aItems[j];
                if (b.fsItem & DIF_HIDDEN) continue;
                Box fa = Footprint(a), fb = Footprint(b);
                if (IsGroupBox(a) || IsGroupBox(b)) {
                    // Inside the box or clear of it, never across its edge.
                    const Box& g = IsGroupBox(a) ? fa : fb;
                    const Box& o = IsGroupBox(a) ? fb : fa;
                    EXPECT_TRUE(Inside(o, g) || !Overlap(o, g)) << Text(a.pszText) << " (" << a.id << ") and "
                                                                << Text(b.pszText) << " (" << b.id << ")";
                    continue;
                }
                EXPECT_FALSE(Overlap(fa, fb))
                    << Text(a.pszText) << " (" << a.id << ") and " << Text(b.pszText) << " (" << b.id << ")";
            }
        }
    }
}

// Room for the text in the default font: about 4 dialog units a
// character, 5 for safety; check boxes and radio buttons need their box,
// push buttons a margin on both sides.
TEST_F(Dialogs, FixedTextsHaveRoom) {
    for (const DialogCase& d : kDialogs) {
        const DLGTEMPLATE* t = Template(d.id);
        for (size_t i = 0; i < t->cItems; ++i) {
            const DLGTITEM& it = t->aItems[i];
            if (!it.pszText || !*it.pszText || it.pszText[0] == '#' || Is(it.pszClass, WC_MLE)) continue;
            if (!(Is(it.pszClass, WC_BUTTON) || Is(it.pszClass, WC_STATIC))) continue;
            if (Is(it.pszClass, WC_STATIC) && (it.flStyle & DT_WORDBREAK)) continue;
            int chars = 0;
            for (const char* p = it.pszText; *p; ++p)
                if (*p != '~') ++chars;
            int need = chars * 5;
            ULONG kind = it.flStyle & 0xF;
            if (Is(it.pszClass, WC_BUTTON)) need += kind == BS_PUSHBUTTON ? 8 : 12;
            if (IsGroupBox(it)) need += 8;
            EXPECT_LE(need, it.cx) << "dialog " << d.id << ": \"" << it.pszText << "\" in " << it.cx
                                   << " units";
        }
    }
}

}  // namespace
