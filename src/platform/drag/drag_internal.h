#pragma once
// The drag service's own records, shared by its files.
#include <string>
#include <vector>

#include "drag/drg.h"

// The DRAGINFO blocks the service holds. A block that is being dragged
// (DrgDrag runs for it, or a drop from another application is under way)
// survives the target's DrgFreeDraginfo.
bool DragInfoKnown(PDRAGINFO pdinfo);
void DragInfoSetInDrag(PDRAGINFO pdinfo, bool inDrag);

// DRAGINFO.usOperation for the modifier keys (KC_* flags).
USHORT DragOperationForKeys(USHORT kbd);

// The full DOS path of a DRM_OS2FILE item: container, backslash (unless it
// ends in one), source name. False when either name is missing.
bool DragItemDosPath(PDRAGITEM item, std::string& dosPath);

// A DRAGINFO of DRM_OS2FILE items for host files dropped from another
// application: each file on a drive becomes one item whose container is the
// DOS path of its directory; files on no drive are left out. Null when
// none is left.
PDRAGINFO DragInfoFromHostPaths(const std::vector<std::string>& hostPaths, bool moveOffered);
