:h1 res=9999.The Panthel
:p.The Panthel shows two panes side by side. Each pane lists the files of one directory or shows the directory tree of its drive; only one pane shows the tree at a time. The pane with the highlighted title is the active pane: most commands work on its marked files, or on the file under the cursor when nothing is marked, and the other pane is the usual target.
:p.Above each pane is a drive box in which you choose the pane's drive, and the path of its directory. Under the pane a status line shows what is marked and how much space is free. The buttons along the bottom of the window run the most used commands: View, Edit, Copy, Move, Delete, Mkdir, sorting by name or by extension, the user menu and Filter.
:p.Drag the divider between the panes to change their widths. Drag marked files onto the other pane or onto a directory to copy them; the configuration decides whether a drag copies or moves.
:p.For the keys of the main window see :link res=25000.Keys help:elink..

:h1 res=25000.Keys help
:p.In a pane: the arrow keys, Page Up, Page Down, Home and End move the cursor. Insert marks or unmarks the file under the cursor and moves to the next one; Space marks or unmarks it where it is. Ctrl+/ marks every file and Ctrl+\ removes every mark. Enter, or a double click, opens a directory, goes up for .., or starts a program. Tab moves to the other pane.
:p.Typing letters or digits starts a quick search: the cursor goes to the first name that begins with what you typed. Up and Down go to the previous and next match, Backspace removes the last letter, and Esc ends the search.
:p.Grey + marks files that match a pattern, Grey - removes the marks of files that match a pattern.
:p.F2 starts the user menu, F3 views the file, F4 edits it, F5 copies, F6 moves or renames, F7 makes a directory, F8 or Delete deletes, and F10 closes the program. Shift+F3 and Shift+F4 view or edit a file whose name you type; Shift+F5, Shift+F6 and Shift+Delete copy, move or delete a name you type.
:p.Alt+F1 and Alt+F2 open the drive box of the left and the right pane, Alt+Up that of the active pane. Alt+F7 finds files, Ctrl+R runs a command and Ctrl+L shows the drive information.
:p.In the second style F7 moves, F8 copies, F5 refreshes the pane, Shift+F7 and Shift+F8 move or copy a typed name, Ctrl+D runs a DOS session and Ctrl+O an OS/2 session.

:h1 res=8100.Help menu
:p.The Help menu opens this help. Help Index lists every help topic, General Help explains the main window, Using Help explains the help window itself, and Keys Help lists the keys. About shows the version of the program.
:p.In every dialog the Help button, or F1, shows help for that dialog.

:h1 res=8110.Help Index
:p.Help Index shows the list of all help topics. Choose a topic to read it.

:h1 res=8120.General Help
:p.General Help shows the description of the main window: its two panes, the drive boxes, the status lines and the function-key buttons.

:h1 res=8130.Using Help
:p.The help window shows one topic at a time. Highlighted words lead to related topics; the index lists every topic. Press Esc to go back or to close the help window.

:h1 res=8140.About
:p.About shows the name and version of the program. Press Enter or choose OK to close it.
