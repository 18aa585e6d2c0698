#pragma once
// Standard controls, menus, accelerator tables, dialogs and the clipboard.
#include "os2def.h"
