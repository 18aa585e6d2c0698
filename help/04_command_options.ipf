:h1 res=10330.Command menu
:p.The Command menu finds files, compares the two panes, starts the user menu and starts programs and command sessions.

:h1 res=10340.Find File
:p.Find File (Alt+F7) searches a whole drive for files whose names match a pattern. The search runs in the background; you can keep working meanwhile.

:h1 res=10350.Compare
:p.Compare marks, in both panes, the files that are missing from the other pane or that are newer than the file of the same name there.

:h1 res=10360.Commands
:p.The commands of the menus are described in the help of each menu item. Select an item and press F1.

:h1 res=10370.Menu
:p.Menu (F2) starts the user menu program, menu.exe, kept in the directory of The Panthel.

:h1 res=10380.Options menu
:p.The Options menu, called Configure in the second style, changes the settings, chooses the font of the window and saves the configuration.

:h1 res=10390.Configure
:p.Configure opens the configuration: the style of the window, the editor, the DOS command line, the questions to ask, and how marking and dragging work.

:h1 res=8080.Font
:p.Font chooses the font of the window, its menus and panes, or in the viewer the font of the text. Choose a name and a size; the sample shows how it looks.

:h1 res=10410.Save Configuration
:p.Save Configuration stores the settings, the directories of both panes and the window position, so that The Panthel starts the same way next time.
