#include "resources/resources.h"

#include "resources/resource_tables.h"

void RegisterProgramResources() {
    // The registry keeps the tables by reference; they are static arrays of
    // the files of this folder and live for the whole run. Registering again
    // replaces each entry with itself.
    const RESOURCETABLE tables[] = {
        StringResources(),      MenuResources(),       BoxDialogResources(),    FileOpDialogResources(),
        ShellDialogResources(), PaneDialogResources(), ViewerDialogResources(), LaunchDialogResources(),
        BitmapResources(),      HelpResources(),
    };
    for (const RESOURCETABLE& t : tables) PlatformRegisterResources(t.entries, t.count);
}
