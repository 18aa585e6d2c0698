#pragma once
// The window system: windows, classes, queues, messages, frames, painting,
// input, timers, pointers, system values. Controls, menus, accelerator
// tables, dialogs and the clipboard are declared in pm/pm_controls.h.
#include "os2def.h"

#include "pm/pm_controls.h"
