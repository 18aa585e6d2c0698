#pragma once
// The resource registry: how the program's resources (menus, accelerator
// tables, dialog templates, strings, messages, bitmaps, pointers, help
// tables) reach the services that load them. The program registers its
// table once at start-up; WinLoadString, WinLoadDlg, GpiLoadBitmap and the
// others look their resource up here by type and id.
#include <cstddef>

#include "os2def.h"

// Resource types. The layout of each kind's data is fixed by the service
// that loads it:
//   RT_STRING, RT_MESSAGE  a zero-terminated text (const char*)
//   RT_MENU                MENUTEMPLATE   (pm/menu_template.h)
//   RT_ACCELTABLE          ACCELTABLE     (pm/menu_template.h)
//   RT_DIALOG              DLGTEMPLATE    (pm/dlg_template.h)
//   RT_BITMAP, RT_POINTER  BITMAPRES      (gpi/gpi.h)
//   RT_HELPTABLE           HELPTABLE      (help/help.h)
constexpr ULONG RT_POINTER = 1;
constexpr ULONG RT_BITMAP = 2;
constexpr ULONG RT_MENU = 3;
constexpr ULONG RT_DIALOG = 4;
constexpr ULONG RT_STRING = 5;
constexpr ULONG RT_ACCELTABLE = 8;
constexpr ULONG RT_MESSAGE = 10;
constexpr ULONG RT_HELPTABLE = 18;

struct RESOURCEENTRY {
    ULONG type;
    ULONG id;
    const void* data;
};

// Adds a table of resources (kept by reference: it must live for the whole
// run). A later entry of the same type and id replaces an earlier one.
void PlatformRegisterResources(const RESOURCEENTRY* entries, size_t count);
// The data of a resource, or nullptr when none is registered.
const void* PlatformFindResource(ULONG type, ULONG id);
// Forgets every registered table (tests).
void PlatformClearResources();
