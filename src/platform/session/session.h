#pragma once
// Starting programs as sessions (WinStartApp).
#include "os2def.h"
#include "pm/pm.h"

// Program types (PROGTYPE.progc). Text-mode types (PROG_DEFAULT,
// PROG_FULLSCREEN, PROG_WINDOWABLEVIO, PROG_WINDOWEDVDM, PROG_VDM) run inside
// the host's terminal emulator; the others are started directly.
constexpr ULONG PROG_DEFAULT = 0;
constexpr ULONG PROG_FULLSCREEN = 1;
constexpr ULONG PROG_WINDOWABLEVIO = 2;
constexpr ULONG PROG_PM = 3;
constexpr ULONG PROG_VDM = 4;
constexpr ULONG PROG_WINDOWEDVDM = 7;
constexpr ULONG PROG_SEAMLESSVDM = 13;

// PROGTYPE.fbVisible
constexpr ULONG SHE_VISIBLE = 0x00;
constexpr ULONG SHE_INVISIBLE = 0x01;

// WinStartApp options.
constexpr ULONG SAF_INSTALLEDCMDLINE = 0x0001;
constexpr ULONG SAF_STARTCHILDAPP = 0x0002;

struct PROGTYPE {
    ULONG progc;
    ULONG fbVisible;
};

struct PROGDETAILS {
    ULONG Length;  // sizeof(PROGDETAILS)
    PROGTYPE progt;
    PSZ pszTitle;
    PSZ pszExecutable;  // full DOS path of the program file
    PSZ pszParameters;  // a DOS command line: blanks separate, quotes group
    PSZ pszStartupDir;  // DOS path of the working directory
    PSZ pszIcon;
    PSZ pszEnvironment;  // nullptr: the program inherits the environment
    SWP swpInitial;
};
using PPROGDETAILS = PROGDETAILS*;

// Starts the program of pDetails detached, in its own process group, in its
// working directory. The parameter string (pDetails->pszParameters, then
// pszParams) is split into arguments by the rules of a DOS command line and
// never given to a shell; the executable, the working directory and every
// argument that is a full DOS path on a mapped drive reach the program as
// host paths. Answers an application handle, or NULLHANDLE when the program
// file is missing or not executable on the host.
HAPP WinStartApp(HWND hwndNotify, const PROGDETAILS* pDetails, PCSZ pszParams, PVOID reserved,
                 ULONG fbOptions);

// Opens a data file (a full DOS path on a mapped drive) with the application
// the host desktop associates with its type. The file reaches the opener as
// one argument, never through a shell. FALSE when the path maps to no host
// file or the desktop has no opener.
BOOL WinOpenDocument(PCSZ pszDocument);
