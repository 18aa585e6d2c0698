#pragma once
// Building blocks of the dialog templates of this folder, so that every
// dialog uses the same control kinds, heights and button sizes. Dialog units
// throughout: a character is about 4 wide and 8 high. Labels carry the
// mnemonic of the control that follows them in Tab order; display lines
// (paths, counts) never treat a "~" as a mnemonic.
#include <array>
#include <cstddef>

#include "pm/dlg_template.h"
#include "pm/pm_controls.h"
#include "pm/resource.h"
#include "pm/pm.h"
#include "resources/resources.h"

namespace dlgitems {

constexpr SHORT kLineCy = 8;       // one line of text, an entry field
constexpr SHORT kCheckCy = 10;     // check boxes and radio buttons
constexpr SHORT kButtonCy = 14;    // push buttons
constexpr SHORT kButtonCx = 40;    // OK, Cancel, Help
constexpr SHORT kButtonY = 6;      // the row of push buttons
constexpr SHORT kButtonStep = 44;  // from one standard button to the next

// A label: left-aligned, its "~" letter underlined.
constexpr DLGTITEM Label(PCSZ text, SHORT x, SHORT y, SHORT cx, USHORT id = IDC_STATIC) {
    return {WC_STATIC, text, id, x, y, cx, kLineCy, SS_TEXT | DT_LEFT | DT_VCENTER | DT_MNEMONIC, 0};
}
// A line the program fills (a path, a count, a figure).
constexpr DLGTITEM Line(USHORT id, SHORT x, SHORT y, SHORT cx, ULONG align = DT_LEFT, PCSZ text = "") {
    return {WC_STATIC, text, id, x, y, cx, kLineCy, SS_TEXT | align | DT_VCENTER, 0};
}
// A fixed text without a mnemonic.
constexpr DLGTITEM Text(PCSZ text, SHORT x, SHORT y, SHORT cx, ULONG align = DT_LEFT,
                        USHORT id = IDC_STATIC) {
    return {WC_STATIC, text, id, x, y, cx, kLineCy, SS_TEXT | align | DT_VCENTER, 0};
}
// A one-line entry field with its sunken margin.
constexpr DLGTITEM Entry(USHORT id, SHORT x, SHORT y, SHORT cx) {
    return {WC_ENTRYFIELD,          "", id, x, y, cx, kLineCy, ES_LEFT | ES_MARGIN | ES_AUTOSCROLL,
            DIF_TABSTOP | DIF_GROUP};
}
// The default push button; it starts the group of buttons.
constexpr DLGTITEM DefaultButton(USHORT id, PCSZ text, SHORT x, SHORT y = kButtonY, SHORT cx = kButtonCx) {
    return {WC_BUTTON, text, id, x, y, cx, kButtonCy, BS_PUSHBUTTON | BS_DEFAULT, DIF_TABSTOP | DIF_GROUP};
}
constexpr DLGTITEM Button(USHORT id, PCSZ text, SHORT x, SHORT y = kButtonY, SHORT cx = kButtonCx,
                          ULONG fs = DIF_TABSTOP) {
    return {WC_BUTTON, text, id, x, y, cx, kButtonCy, BS_PUSHBUTTON, fs};
}
// A Help button: asks the help manager (WM_HELP) and never takes the focus.
constexpr DLGTITEM HelpButton(USHORT id, SHORT x, SHORT y = kButtonY, PCSZ text = "Help") {
    return {WC_BUTTON,  text, id, x, y, kButtonCx, kButtonCy, BS_PUSHBUTTON | BS_HELP | BS_NOPOINTERFOCUS,
            DIF_TABSTOP};
}
// A check box: a group and a Tab stop of its own.
constexpr DLGTITEM Check(USHORT id, PCSZ text, SHORT x, SHORT y, SHORT cx, ULONG style = BS_AUTOCHECKBOX) {
    return {WC_BUTTON, text, id, x, y, cx, kCheckCy, style, DIF_TABSTOP | DIF_GROUP};
}
// A radio button; the first of a group carries DIF_GROUP | DIF_TABSTOP.
constexpr DLGTITEM Radio(USHORT id, PCSZ text, SHORT x, SHORT y, SHORT cx, ULONG fs = 0) {
    return {WC_BUTTON, text, id, x, y, cx, kCheckCy, BS_AUTORADIOBUTTON, fs};
}
// A group box. It comes after the controls it frames: last in the item
// list it lies beneath them, and as a group of its own it never joins the
// group of the controls before it.
constexpr DLGTITEM GroupBox(PCSZ text, SHORT x, SHORT y, SHORT cx, SHORT cy, USHORT id = IDC_STATIC) {
    return {WC_STATIC, text, id, x, y, cx, cy, SS_GROUPBOX, DIF_GROUP};
}

// The registry entries of a file's dialog templates.
template <size_t N>
constexpr std::array<RESOURCEENTRY, N> DialogEntries(const DLGTEMPLATE (&dialogs)[N]) {
    std::array<RESOURCEENTRY, N> entries{};
    for (size_t i = 0; i < N; ++i) entries[i] = {RT_DIALOG, dialogs[i].id, &dialogs[i]};
    return entries;
}

}  // namespace dlgitems
