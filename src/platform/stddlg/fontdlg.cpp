// The standard font dialog (WinFontDlg): a family box, a size box and a
// sample drawn in the font chosen, updated as the choice changes. It runs
// the platform's own layout or a template of the program's resources; the
// family and size are read from and written back to the caller's FONTDLG
// only when the dialog ends with OK.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "pm/pm.h"
#include "pm/resource.h"
#include "stddlg/stddlg.h"
#include "stddlg/stddlg_common.h"

namespace {

// The classic screen families. The font service maps each face text to the
// nearest host family (Helv to a sans serif, Courier and System VIO to a
// monospaced face, Tms Rmn to a serif face).
constexpr PCSZ kBitmapFamilies[] = {"Courier",    "Helv",   "System Monospaced", "System Proportional",
                                    "System VIO", "Tms Rmn"};
// Outline faces offered besides them when the caller does not ask for
// bitmap fonts only.
constexpr PCSZ kOutlineFamilies[] = {"Courier New", "Helvetica", "Times New Roman"};

constexpr PCSZ kDefaultSizes = "8 9 10 11 12 14 18 24 36";
constexpr PCSZ kDefaultPreview = "abcdABCD";
constexpr ULONG kFaceBytes = 32;
constexpr LONG kMinPoints = 1;
constexpr LONG kMaxPoints = 400;

// The platform's own layout (dialog units), used without FNTS_CUSTOM.
constexpr SHORT kCx = 240;
const DLGTITEM kItems[] = {
    {WC_STATIC, "~Name:", DID_NAME_PREFIX, 6, 114, 60, 8, SS_TEXT | DT_LEFT | DT_VCENTER | DT_MNEMONIC, 0},
    {WC_COMBOBOX, "", DID_NAME, 6, 40, 154, 72, CBS_DROPDOWNLIST, DIF_TABSTOP | DIF_GROUP},
    {WC_STATIC, "~Size:", DID_SIZE_PREFIX, 166, 114, 60, 8, SS_TEXT | DT_LEFT | DT_VCENTER | DT_MNEMONIC, 0},
    {WC_COMBOBOX, "", DID_SIZE, 166, 40, 68, 72, CBS_DROPDOWN, DIF_TABSTOP | DIF_GROUP},
    {WC_STATIC, "Sample", DID_SAMPLE_GROUPBOX, 6, 26, kCx - 12, 68, SS_GROUPBOX, 0},
    {WC_STATIC, "", DID_SAMPLE, 12, 30, kCx - 24, 54, SS_TEXT | DT_CENTER | DT_VCENTER, 0},
    {WC_BUTTON, "OK", DID_OK, 6, 6, 40, 14, BS_PUSHBUTTON | BS_DEFAULT, DIF_TABSTOP | DIF_GROUP},
    {WC_BUTTON, "Cancel", DID_CANCEL, 50, 6, 40, 14, BS_PUSHBUTTON, DIF_TABSTOP},
    {WC_BUTTON, "Help", DID_HELP_BUTTON, 94, 6, 40, 14, BS_PUSHBUTTON | BS_HELP | BS_NOPOINTERFOCUS,
     DIF_TABSTOP},
};
const DLGTEMPLATE kTemplate = {DID_FONT_DIALOG, "Font", 0, 0, kCx, 132, kItems, std::size(kItems), 0, 0, 0};

struct FontDialog {
    FONTDLG work;
    std::string family;  // the caller's family at the start
    bool filling = false;
};

std::map<HWND, FontDialog*>& Dialogs() {
    static std::map<HWND, FontDialog*> d;
    return d;
}

FontDialog* Of(HWND hwnd) {
    auto it = Dialogs().find(hwnd);
    return it == Dialogs().end() ? nullptr : it->second;
}

bool EqualNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

std::string ItemText(HWND box, SHORT row) {
    char text[64] = "";
    WinSendMsg(box, LM_QUERYITEMTEXT, MPFROM2SHORT(static_cast<USHORT>(row), sizeof text), MPFROMP(text));
    return text;
}

std::string WindowText(HWND hwnd) {
    char text[64] = "";
    WinQueryWindowText(hwnd, sizeof text, text);
    return text;
}

// "10" or "9.5" as a 16.16 point size; 0 when it is no size.
FIXED ParseSize(const std::string& text) {
    const char* s = text.c_str();
    while (*s == ' ') ++s;
    char* end = nullptr;
    const double points = std::strtod(s, &end);
    while (end && *end == ' ') ++end;
    if (end == s || (end && *end) || points < kMinPoints || points > kMaxPoints) return 0;
    return static_cast<FIXED>(points * 65536.0 + 0.5);
}

std::string SizeText(FIXED size) {
    char text[16];
    if (FIXEDFRAC(size) == 0)
        std::snprintf(text, sizeof text, "%d", FIXEDINT(size));
    else
        std::snprintf(text, sizeof text, "%.1f", size / 65536.0);
    return text;
}

// The family and size the controls show now.
std::string ChosenFamily(HWND hwnd, const FontDialog* d) {
    HWND names = WinWindowFromID(hwnd, DID_NAME);
    if (!names) return d->family;
    SHORT row = SHORT1FROMMR(
        WinSendMsg(names, LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(LIT_FIRST)), MPVOID));
    return row >= 0 ? ItemText(names, row) : WindowText(names);
}

FIXED ChosenSize(HWND hwnd, const FontDialog* d) {
    HWND sizes = WinWindowFromID(hwnd, DID_SIZE);
    if (!sizes) return d->work.fxPointSize;
    return ParseSize(WindowText(sizes));
}

// The sample shows its text in the font chosen.
void UpdateSample(HWND hwnd, FontDialog* d) {
    HWND sample = WinWindowFromID(hwnd, DID_SAMPLE);
    if (!sample) return;
    FIXED size = ChosenSize(hwnd, d);
    if (size == 0) return;  // half-typed: keep the last sample
    std::string font = std::to_string(FIXEDINT(size)) + "." + ChosenFamily(hwnd, d);
    WinSetPresParam(sample, PP_FONTNAMESIZE, static_cast<ULONG>(font.size() + 1),
                    const_cast<char*>(font.c_str()));
    WinInvalidateRect(sample, nullptr, FALSE);
}

// The host's families, from the host or from the source a test set.
ULONG (*g_hostFamilies)(CHAR (*)[32], ULONG) = nullptr;

std::vector<std::string> HostFamilies() {
    ULONG (*source)(CHAR(*)[32], ULONG) = g_hostFamilies ? g_hostFamilies : PlatformHostFontFamilies;
    // A desktop may have hundreds or thousands: the buffer grows until the
    // whole list fits.
    std::vector<std::array<CHAR, kFaceBytes>> buffer(512);
    ULONG count = 0;
    for (;;) {
        count = source(reinterpret_cast<CHAR(*)[32]>(buffer.data()), static_cast<ULONG>(buffer.size()));
        if (count < buffer.size() || buffer.size() >= 65536) break;
        buffer.resize(buffer.size() * 2);
    }
    std::vector<std::string> names;
    names.reserve(count);
    for (ULONG i = 0; i < count; ++i)
        names.emplace_back(buffer[i].data(), strnlen(buffer[i].data(), kFaceBytes));
    return names;
}

bool LessNoCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

// The families offered for the flags, in alphabetical order. The classic
// families always belong to them; when at most `limit` fit, the host's
// families fill what room is left in their own order.
std::vector<std::string> OfferedFamilies(ULONG fl, size_t limit) {
    std::vector<std::string> names(std::begin(kBitmapFamilies), std::end(kBitmapFamilies));
    if (!(fl & FNTS_BITMAPONLY))
        names.insert(names.end(), std::begin(kOutlineFamilies), std::end(kOutlineFamilies));
    if (names.size() > limit) names.resize(limit);
    if (!(fl & FNTS_BITMAPONLY)) {
        for (std::string& host : HostFamilies()) {
            if (names.size() >= limit) break;
            if (host.empty() || std::any_of(names.begin(), names.end(),
                                            [&](const std::string& n) { return EqualNoCase(n, host); }))
                continue;
            names.push_back(std::move(host));
        }
    }
    std::sort(names.begin(), names.end(), LessNoCase);
    return names;
}

// Every family offered, and the caller's family selected: one the list does
// not hold (a face the caller knows and the host does not) is added to it,
// in its place in the order, so that OK keeps it.
void FillFamilies(HWND hwnd, FontDialog* d) {
    HWND names = WinWindowFromID(hwnd, DID_NAME);
    if (!names) return;
    std::vector<std::string> families = OfferedFamilies(d->work.fl, SIZE_MAX);
    auto found = std::find_if(families.begin(), families.end(),
                              [&](const std::string& f) { return EqualNoCase(f, d->family); });
    if (found == families.end() && !d->family.empty())
        found = families.insert(std::lower_bound(families.begin(), families.end(), d->family, LessNoCase),
                                d->family);
    for (const std::string& family : families)
        WinSendMsg(names, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)),
                   MPFROMP(const_cast<char*>(family.c_str())));
    const LONG selected = found == families.end() ? 0 : static_cast<LONG>(found - families.begin());
    WinSendMsg(names, LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(selected)), MPFROMSHORT(TRUE));
}

void FillSizes(HWND hwnd, FontDialog* d) {
    HWND sizes = WinWindowFromID(hwnd, DID_SIZE);
    if (!sizes) return;
    std::string list =
        d->work.pszPtSizeList && d->work.pszPtSizeList[0] ? d->work.pszPtSizeList : kDefaultSizes;
    const std::string current = SizeText(d->work.fxPointSize);
    LONG row = 0, selected = -1;
    size_t pos = 0;
    while (pos < list.size()) {
        size_t end = list.find_first_of(" ,;", pos);
        if (end == std::string::npos) end = list.size();
        std::string item = list.substr(pos, end - pos);
        pos = end + 1;
        if (item.empty() || ParseSize(item) == 0) continue;
        WinSendMsg(sizes, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP(item.c_str()));
        if (ParseSize(item) == d->work.fxPointSize) selected = row;
        ++row;
    }
    if (selected >= 0)
        WinSendMsg(sizes, LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(selected)), MPFROMSHORT(TRUE));
    if (d->work.fxPointSize > 0) WinSetWindowText(sizes, current.c_str());
}

void Initialise(HWND hwnd, FontDialog* d) {
    Dialogs()[hwnd] = d;
    WinSetWindowPtr(hwnd, QWL_USER, &d->work);
    if (d->work.pszTitle && d->work.pszTitle[0]) WinSetWindowText(hwnd, d->work.pszTitle);
    if (HWND help = WinWindowFromID(hwnd, DID_HELP_BUTTON))
        WinShowWindow(help, (d->work.fl & FNTS_HELPBUTTON) != 0);
    if (HWND sample = WinWindowFromID(hwnd, DID_SAMPLE)) {
        if (d->work.pszPreview && d->work.pszPreview[0])
            WinSetWindowText(sample, d->work.pszPreview);
        else if (WindowText(sample).empty())
            WinSetWindowText(sample, kDefaultPreview);
        if (d->work.clrFore) WinSetPresParam(sample, PP_FOREGROUNDCOLORINDEX, sizeof(LONG), &d->work.clrFore);
        if (d->work.clrBack) WinSetPresParam(sample, PP_BACKGROUNDCOLORINDEX, sizeof(LONG), &d->work.clrBack);
    }
    d->filling = true;
    FillFamilies(hwnd, d);
    FillSizes(hwnd, d);
    d->filling = false;
    UpdateSample(hwnd, d);
}

void Accept(HWND hwnd, FontDialog* d) {
    const FIXED size = ChosenSize(hwnd, d);
    const std::string family = ChosenFamily(hwnd, d);
    if (size == 0 || family.empty()) {
        WinAlarm(HWND_DESKTOP, WA_WARNING);
        if (HWND sizes = WinWindowFromID(hwnd, DID_SIZE)) WinSetFocus(HWND_DESKTOP, sizes);
        return;
    }
    d->work.fxPointSize = size;
    d->work.sNominalPointSize = static_cast<SHORT>((size * 10LL + 32768) >> 16);
    d->family = family;
    std::memset(&d->work.fAttrs, 0, sizeof d->work.fAttrs);
    d->work.fAttrs.usRecordLength = sizeof d->work.fAttrs;
    std::strncpy(d->work.fAttrs.szFacename, family.c_str(), sizeof d->work.fAttrs.szFacename - 1);
    d->work.lReturn = DID_OK;
    WinDismissDlg(hwnd, DID_OK);
}

MRESULT EXPENTRY FontDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_INITDLG) Initialise(hwnd, static_cast<FontDialog*>(PVOIDFROMMP(mp2)));
    FontDialog* d = Of(hwnd);
    if (d && d->work.pfnDlgProc) return d->work.pfnDlgProc(hwnd, msg, mp1, mp2);
    return WinDefFontDlgProc(hwnd, msg, mp1, mp2);
}

}  // namespace

ULONG PlatformFontFamilies(ULONG fl, CHAR (*aszFamilies)[32], ULONG cMax) {
    // A bitmap-only request offers the families the program was made for
    // (each through its host substitute); any other one adds the host's own.
    ULONG n = 0;
    for (const std::string& name : OfferedFamilies(fl, cMax)) {
        std::memset(aszFamilies[n], 0, kFaceBytes);
        std::memcpy(aszFamilies[n], name.c_str(), std::min<size_t>(name.size(), kFaceBytes - 1));
        ++n;
    }
    return n;
}

void PlatformSetHostFamilySource(ULONG (*source)(CHAR (*aszFamilies)[32], ULONG cMax)) {
    g_hostFamilies = source;
}

MRESULT WinDefFontDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    FontDialog* d = Of(hwnd);
    if (!d) return WinDefDlgProc(hwnd, msg, mp1, mp2);
    switch (msg) {
        case WM_INITDLG: return MRFROMLONG(FALSE);
        case WM_CONTROL: {
            const USHORT id = SHORT1FROMMP(mp1), code = SHORT2FROMMP(mp1);
            if (d->filling) return MRFROMLONG(0);
            if ((id == DID_NAME && code == CBN_LBSELECT) ||
                (id == DID_SIZE && (code == CBN_LBSELECT || code == CBN_EFCHANGE)))
                UpdateSample(hwnd, d);
            return MRFROMLONG(0);
        }
        case FNTM_UPDATEPREVIEW: UpdateSample(hwnd, d); return MRFROMLONG(0);
        case WM_COMMAND: return stddlg::StandardCommand(hwnd, mp1, d, Accept);
        case WM_DESTROY: Dialogs().erase(hwnd); break;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

HWND WinFontDlg(HWND hwndParent, HWND hwndOwner, PFONTDLG pfntd) {
    if (!pfntd) return NULLHANDLE;
    FontDialog dialog;
    dialog.work = *pfntd;
    dialog.work.lReturn = DID_CANCEL;
    const ULONG cb = pfntd->usFamilyBufLen ? pfntd->usFamilyBufLen : kFaceBytes;
    if (pfntd->pszFamilyname) dialog.family.assign(pfntd->pszFamilyname, strnlen(pfntd->pszFamilyname, cb));
    ULONG result = 0;
    HWND hwnd = NULLHANDLE;
    if (!stddlg::RunStandardDialog(hwndParent, hwndOwner, FontDlgProc, kTemplate, pfntd,
                                   pfntd->fl & FNTS_CUSTOM, pfntd->fl & FNTS_CENTER, &dialog,
                                   FNTS_ERR_DIALOG_LOAD_ERROR, FNTS_ERR_INVALID_DIALOG, &result, &hwnd))
        return NULLHANDLE;
    Dialogs().erase(hwnd);
    if (result == DID_OK && dialog.work.lReturn == DID_OK) {
        PSZ buffer = pfntd->pszFamilyname;
        *pfntd = dialog.work;
        pfntd->pszFamilyname = buffer;
        if (buffer && cb > 0) {
            const size_t n = std::min<size_t>(dialog.family.size(), cb - 1);
            std::memcpy(buffer, dialog.family.c_str(), n);
            buffer[n] = 0;
        }
    } else {
        pfntd->lReturn = DID_CANCEL;
    }
    pfntd->lSRC = FNTS_SUCCESSFUL;
    return static_cast<HWND>(TRUE);
}
