#pragma once
// What the three progress windows share.
#include "os2def.h"

// The program's update message of the progress windows: mp1 and mp2 carry
// the window's texts.
constexpr ULONG WM_PROGRESS_UPDATE = 0x1000 + 8;  // WM_USER + 8
// The share of the current file copied (mp1, per cent; below 0: none to
// show) while a large file is copied.
constexpr ULONG WM_PROGRESS_PERCENT = 0x1000 + 9;

// Removes the pending button-down and character messages aimed at the
// window or its controls (nothing else is taken from the queue and nothing
// is dispatched). TRUE when one of them pressed the Cancel button: a click
// on it, or Enter, Esc or space typed to it.
BOOL PollForCancel(HWND hwnd);
// Updates come faster than anyone can read them, and every poll lets the
// host deliver its input: a window sets its lines at every update but
// shortens them to its width, repaints and polls for Cancel at most this
// often (and always at the first update after it opened, before a box is
// raised over it and when it closes), a delay no user can tell from an
// instant answer.
constexpr ULONG PROGRESS_POLL_MS = 50;
// TRUE when a window last refreshed at *lastAt (0: not since it opened) is
// due again; then *lastAt is now.
BOOL ProgressRefreshDue(ULONG* lastAt);
// Lets the window's lines be set without painting them (its pixels stay
// as they are) until it is shown again.
void ProgressHoldPainting(HWND hwnd);
// Paints what changed in the window now.
void ProgressShow(HWND hwnd);
