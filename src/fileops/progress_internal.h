#pragma once
// What the three progress windows share.
#include "os2def.h"

// The program's update message of the progress windows: mp1 and mp2 carry
// the window's texts.
constexpr ULONG WM_PROGRESS_UPDATE = 0x1000 + 8;  // WM_USER + 8

// Removes the pending button-down and character messages aimed at the
// window or its controls (nothing else is taken from the queue and nothing
// is dispatched). TRUE when one of them pressed the Cancel button: a click
// on it, or Enter, Esc or space typed to it.
BOOL PollForCancel(HWND hwnd);
// Updates come faster than anyone can read them: a window rewrites its
// lines at most this often (Cancel is polled on every update all the same).
constexpr ULONG PROGRESS_REDRAW_MS = 100;
// TRUE when a window whose lines were last written at *lastShown (0: never)
// should write them now; then *lastShown is now.
BOOL ProgressLinesDue(ULONG* lastShown);
