#pragma once
// The whole platform interface, as the program sees it.
#include "os2def.h"
#include "dos/dos.h"
#include "profile/prf.h"
#include "pm/pm.h"
#include "gpi/gpi.h"
#include "drag/drg.h"
#include "stddlg/stddlg.h"
#include "help/help.h"
#include "session/session.h"
