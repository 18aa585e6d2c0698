:h1 res=10000.Left and Right menus
:p.The Left and Right menus hold the commands for one pane each: whether it shows a file list or the tree, how its files are sorted, which files it lists and which details it shows, its drive and the information about its drive.

:h1 res=10010.Pane commands
:p.The pane commands choose what a pane shows. In the first style they are in the Left and Right menus, in the second style in the View menu, where they act on the file pane.

:h1 res=10020.File List
:p.File List makes the pane list the files of its directory. When the other pane shows the tree, the tree stays where it is.

:h1 res=10030.Tree
:p.Tree makes the pane show the directory tree of its drive; the other pane then lists the directory that is selected in the tree. Only one pane shows the tree at a time.

:h1 res=10040.Sort by Name
:p.Sorts the pane's files by name. Directories are always listed before files.

:h1 res=10050.Sort by Ext
:p.Sorts the pane's files by extension, and files with the same extension by name.

:h1 res=10060.Sort by Date
:p.Sorts the pane's files by the date and time of their last change, newest first.

:h1 res=10070.Sort by Size
:p.Sorts the pane's files by size, largest first.

:h1 res=10080.Refresh
:p.Reads the pane's directory and the list of drives again, for example after another program has changed files.

:h1 res=10090.Filter
:p.Filter chooses which files the pane lists: all files, only programs, or the files that match a pattern of your own such as *.TXT. Directories are always listed.

:h1 res=10100.Details
:p.Details chooses what each row of the pane shows besides the name: a small picture, the size, the date, the time and the attributes.

:h1 res=10110.Change Drive
:p.Change Drive moves the keyboard focus to the pane's drive box. Choose a drive with the arrow keys and press Enter. Alt+F1 does this for the left pane and Alt+F2 for the right pane.

:h1 res=10120.Drive Info
:p.Drive Info opens a small window with the pane's drive: its volume label, file system, total, free and used space, and the size of the files in the directory. The window stays open and follows the pane until you close it. Ctrl+L opens it for the active pane.

:h1 res=10548.View menu
:p.In the second style the View menu holds the pane commands. They act on the file pane: on the active pane when it lists files, otherwise on the other pane. File Pane and Tree Pane choose which pane shows the tree.
