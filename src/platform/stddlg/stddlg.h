#pragma once
// The standard file dialog (WinFileDlg) and the standard font dialog
// (WinFontDlg), with their default procedures.
//
// Both run modally on the caller's owner, from the platform's own layout or
// from a template of the program's resources (FDS_CUSTOM / FNTS_CUSTOM with
// usDlgId). A custom template uses the dialogs' own control ids below; the
// dialogs work with whichever of those controls a template holds.
#include "gpi/gpi.h"
#include "os2def.h"
#include "pm/pm.h"

// ---------------------------------------------------------------------------
// File dialog

// FILEDLG::fl
constexpr ULONG FDS_CENTER = 0x00000001;  // centred over the owner
constexpr ULONG FDS_CUSTOM = 0x00000002;  // template usDlgId of the program's resources
constexpr ULONG FDS_FILTERUNION = 0x00000004;
constexpr ULONG FDS_HELPBUTTON = 0x00000008;  // a Help button (WM_HELP to the owner's help)
constexpr ULONG FDS_APPLYBUTTON = 0x00000010;
constexpr ULONG FDS_PRELOAD_VOLINFO = 0x00000020;
constexpr ULONG FDS_MODELESS = 0x00000040;  // not supported: the dialog is always modal
constexpr ULONG FDS_INCLUDE_EAS = 0x00000080;
constexpr ULONG FDS_OPEN_DIALOG = 0x00000100;
constexpr ULONG FDS_SAVEAS_DIALOG = 0x00000200;
constexpr ULONG FDS_MULTIPLESEL = 0x00000400;
constexpr ULONG FDS_ENABLEFILELB = 0x00000800;

// Control ids of the file dialog (also for custom templates).
constexpr USHORT DID_FILE_DIALOG = 256;
constexpr USHORT DID_FILENAME_TXT = 257;
constexpr USHORT DID_FILENAME_ED = 258;
constexpr USHORT DID_DRIVE_TXT = 259;
constexpr USHORT DID_DRIVE_CB = 260;
constexpr USHORT DID_FILTER_TXT = 261;
constexpr USHORT DID_FILTER_CB = 262;
constexpr USHORT DID_DIRECTORY_TXT = 263;
constexpr USHORT DID_DIRECTORY_LB = 264;
constexpr USHORT DID_FILES_TXT = 265;
constexpr USHORT DID_FILES_LB = 266;
constexpr USHORT DID_HELP_PB = 267;
constexpr USHORT DID_APPLY_PB = 268;
constexpr USHORT DID_OK_PB = DID_OK;
constexpr USHORT DID_CANCEL_PB = DID_CANCEL;

// Messages of the file dialog (to a custom dialog procedure).
constexpr ULONG FDM_FILTER = WM_USER + 40;    // mp1 the file name, mp2 the type: TRUE to list it
constexpr ULONG FDM_VALIDATE = WM_USER + 41;  // mp1 the full file name: TRUE to accept it
constexpr ULONG FDM_ERROR = WM_USER + 42;

// FILEDLG::lReturn and lSRC
constexpr LONG FDS_SUCCESSFUL = 0;
constexpr LONG FDS_ERR_INVALID_DIALOG = 3;
constexpr LONG FDS_ERR_INVALID_DRIVE = 11;
constexpr LONG FDS_ERR_INVALID_PATHFILE = 12;
constexpr LONG FDS_ERR_TEMPLATE_LOAD = 15;

using APSZ = PSZ[1];
using PAPSZ = APSZ*;

struct FILEDLG {
    ULONG cbSize;  // sizeof(FILEDLG)
    ULONG fl;      // FDS_*
    ULONG ulUser;  // for the caller's dialog procedure
    LONG lReturn;  // DID_OK or DID_CANCEL (0 when the dialog could not run)
    LONG lSRC;     // FDS_SUCCESSFUL or FDS_ERR_*
    PSZ pszTitle;  // nullptr: "Open" or "Save As" (a custom template keeps its own)
    PSZ pszOKButton;
    PFNWP pfnDlgProc;  // a procedure in front of WinDefFileDlgProc, or nullptr
    PSZ pszIType;
    PAPSZ papszITypeList;
    PSZ pszIDrive;  // "C:" to start on that drive, or nullptr
    PAPSZ papszIDriveList;
    HMODULE hMod;
    // In: the initial file specification ("C:\WORK\*.EXE", "*.TXT", "C:\DIR\NAME").
    // Out: the full file name chosen.
    CHAR szFullFile[CCHMAXPATH];
    PAPSZ papszFQFilename;
    ULONG ulFQFCount;
    USHORT usDlgId;  // the template with FDS_CUSTOM
    SHORT x;
    SHORT y;
    SHORT sEAType;
};
using PFILEDLG = FILEDLG*;

// Runs the dialog and answers its window handle while it runs (modeless is
// not supported: answers 1 when the dialog ran, with the answer in
// lReturn), or NULLHANDLE when it could not run (lSRC says why). With OK,
// szFullFile holds the full DOS path of the chosen file; with Cancel, the
// caller's FILEDLG is left as it was except lReturn and lSRC.
HWND WinFileDlg(HWND hwndParent, HWND hwndOwner, PFILEDLG pfild);
MRESULT WinDefFileDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// ---------------------------------------------------------------------------
// Font dialog

// FONTDLG::fl
constexpr ULONG FNTS_CENTER = 0x00000001;
constexpr ULONG FNTS_CUSTOM = 0x00000002;
constexpr ULONG FNTS_OWNERDRAWPREVIEW = 0x00000004;
constexpr ULONG FNTS_HELPBUTTON = 0x00000008;
constexpr ULONG FNTS_APPLYBUTTON = 0x00000010;
constexpr ULONG FNTS_RESETBUTTON = 0x00000020;
constexpr ULONG FNTS_MODELESS = 0x00000040;  // not supported: always modal
constexpr ULONG FNTS_INITFROMFATTRS = 0x00000080;
constexpr ULONG FNTS_BITMAPONLY = 0x00000100;  // the classic screen families only
constexpr ULONG FNTS_VECTORONLY = 0x00000200;
constexpr ULONG FNTS_FIXEDWIDTHONLY = 0x00000400;
constexpr ULONG FNTS_PROPORTIONALONLY = 0x00000800;
constexpr ULONG FNTS_NOSYNTHESIZEDFONTS = 0x00001000;

// FONTDLG::lReturn / lSRC
constexpr LONG FNTS_SUCCESSFUL = 0;
constexpr LONG FNTS_ERR_INVALID_DIALOG = 3;
constexpr LONG FNTS_ERR_INVALID_PARM = 6;
constexpr LONG FNTS_ERR_DIALOG_LOAD_ERROR = 12;

// Control ids of the font dialog (also for custom templates).
constexpr USHORT DID_FONT_DIALOG = 300;
constexpr USHORT DID_NAME = 301;
constexpr USHORT DID_STYLE = 302;
constexpr USHORT DID_DISPLAY_FILTER = 303;
constexpr USHORT DID_PRINTER_FILTER = 304;
constexpr USHORT DID_SIZE = 305;
constexpr USHORT DID_SAMPLE = 306;
constexpr USHORT DID_OUTLINE = 307;
constexpr USHORT DID_UNDERSCORE = 308;
constexpr USHORT DID_STRIKEOUT = 309;
constexpr USHORT DID_HELP_BUTTON = 310;
constexpr USHORT DID_APPLY_BUTTON = 311;
constexpr USHORT DID_RESET_BUTTON = 312;
constexpr USHORT DID_OK_BUTTON = DID_OK;
constexpr USHORT DID_CANCEL_BUTTON = DID_CANCEL;
constexpr USHORT DID_NAME_PREFIX = 313;
constexpr USHORT DID_STYLE_PREFIX = 314;
constexpr USHORT DID_SIZE_PREFIX = 315;
constexpr USHORT DID_SAMPLE_GROUPBOX = 316;
constexpr USHORT DID_EMPHASIS_GROUPBOX = 317;

// Message of the font dialog: the sample is to be drawn again.
constexpr ULONG FNTM_FACENAMECHANGED = WM_USER + 50;
constexpr ULONG FNTM_POINTSIZECHANGED = WM_USER + 51;
constexpr ULONG FNTM_UPDATEPREVIEW = WM_USER + 54;

struct FONTDLG {
    ULONG cbSize;  // sizeof(FONTDLG)
    HPS hpsScreen;
    HPS hpsPrinter;
    PSZ pszTitle;       // nullptr: "Font"
    PSZ pszPreview;     // the sample text; nullptr: "abcdABCD"
    PSZ pszPtSizeList;  // "8 9 10 ..."; nullptr: the standard sizes
    PFNWP pfnDlgProc;   // a procedure in front of WinDefFontDlgProc, or nullptr
    // In: the family to start with ("Helv"); out: the family chosen.
    PSZ pszFamilyname;
    FIXED fxPointSize;  // in and out: the point size, 16.16 fixed point
    ULONG fl;           // FNTS_*
    ULONG flFlags;
    ULONG flType;
    ULONG flTypeMask;
    ULONG flStyle;
    ULONG flStyleMask;
    LONG clrFore;  // colours of the sample (CLR_*/SYSCLR_* indices)
    LONG clrBack;
    ULONG ulUser;
    LONG lReturn;  // DID_OK or DID_CANCEL (0 when the dialog could not run)
    LONG lSRC;     // FNTS_*
    LONG lEmHeight;
    LONG lXHeight;
    LONG lExternalLeading;
    HMODULE hMod;
    FATTRS fAttrs;            // out: the face of the choice
    SHORT sNominalPointSize;  // out: the point size in tenths
    USHORT usWeight;
    USHORT usWidth;
    SHORT x;
    SHORT y;
    USHORT usDlgId;         // the template with FNTS_CUSTOM
    USHORT usFamilyBufLen;  // bytes of pszFamilyname
    USHORT usReserved;
};
using PFONTDLG = FONTDLG*;

// Runs the font dialog modally. Answers 1 when it ran (the answer in
// lReturn; with OK the family in pszFamilyname and the size in
// fxPointSize), or NULLHANDLE when it could not run (lSRC says why).
HWND WinFontDlg(HWND hwndParent, HWND hwndOwner, PFONTDLG pfntd);
MRESULT WinDefFontDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// The families the dialog offers for the flags FNTS_* (for tests and for
// the program's own lists): a bitmap-only request gives the classic screen
// families, otherwise those and the host's families in alphabetical order.
// Writes up to cMax names of 32 bytes into aszFamilies; answers the count.
// The classic families are always among them; host families fill the room
// that is left.
ULONG PlatformFontFamilies(ULONG fl, CHAR (*aszFamilies)[32], ULONG cMax);
// Where the dialog takes the host's families from (the form of
// PlatformHostFontFamilies): a test hands it a desktop's worth of fonts;
// nullptr goes back to the host's own.
void PlatformSetHostFamilySource(ULONG (*source)(CHAR (*aszFamilies)[32], ULONG cMax));
