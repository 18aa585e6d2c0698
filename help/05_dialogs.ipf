:h1 res=9000.Select Files
:p.Type a pattern and press Enter to mark every file of the pane that matches it. An asterisk stands for any run of characters and a question mark for one character: *.TXT marks the text files.

:h1 res=9001.Deselect Files
:p.Type a pattern and press Enter to remove the marks of every file that matches it; *.* removes all marks.

:h1 res=9002.Copy
:p.Type the name or pattern of the files to copy in the Copy field and the target directory in the To field. Select opens a list of drives and directories to choose the target from. Check Include Subdirectories to copy directories with their contents.

:h1 res=9003.Move
:p.Type the name or pattern of the files to move in the Move field and the target in the To field. A new name in the To field renames a single file. Select helps you choose the target directory.

:h1 res=9004.Delete
:p.Type the name or pattern of the files to delete. Check Include Subdirectories to remove directories with everything in them.

:h1 res=9005.Make Directory
:p.Type the name of the new directory. A name without a drive or path is made in the pane's directory.

:h1 res=9006.Change Drive
:p.Choose the drive for the pane with the arrow keys and press Enter.

:h1 res=9007.Configuration
:p.Style chooses between two ways of working: Panthel, with a Left and a Right menu, and Sorvane, with a tree on the left and one View menu.
:p.Default Editor is the program that Edit starts; Run DOS Command Line is the program and parameters of Run DOS.
:p.Confirmations chooses which questions are asked before deleting, removing a directory tree, leaving the program, overwriting a file and dropping files with the mouse.
:p.The other switches save the configuration on exit, include subdirectories when files are dragged, use extended selection in the file lists (click marks one file, Shift and Ctrl add more), and make a drag move files instead of copying them.

:h1 res=9008.Copy Selected
:p.The dialog names the files to copy: a single name, or the number of marked files and directories. Type the target directory in the To field or choose it with Select. Check Include Subdirectories to copy marked directories with their contents.

:h1 res=9009.Move Selected
:p.The dialog names the files to move. Type the target directory, or a new name to rename a single file. Check Include Subdirectories to move marked directories with their contents.

:h1 res=9010.Delete Selected
:p.The dialog names the files to delete. Check Include Subdirectories to remove marked directories with everything in them.

:h1 res=9011.Filter
:p.All Files lists every file, Programs only the files that can be started, and Custom the files that match the pattern in the field. Typing in the field chooses Custom.

:h1 res=9012.File Attributes
:p.The dialog shows the file's name, directory, size and last change. Check or clear Read Only, Archive, System and Hidden and choose OK to set the attributes.

:h1 res=9013.Viewer
:p.The viewer shows a file as text, or as hexadecimal numbers with Hex (F4). Word Wrap (F2) folds long lines at the window's edge. Find (F7) looks for a text, without regard to case, and Find Next (F3 or Shift+F7) looks for it again. Copy puts the selected text on the clipboard.
:p.The arrow keys, Page Up and Page Down move through the file; Ctrl+Page Up and Ctrl+Page Down go to its start and its end.

:h1 res=9014.File Details
:p.Check the details that each row of the pane shows: Icon, Size, Date, Time and Attributes. In a tree only Icon can be chosen.

:h1 res=9015.Find
:p.Type the text to look for and choose OK. Case does not matter. Find Next looks for the same text again.

:h1 res=9016.File Attributes of several files
:p.Each box has three states: checked sets the attribute on every marked file, cleared removes it, and the grey state leaves it as each file has it.

:h1 res=9017.Find Files
:p.Type a file name or pattern, choose a drive and choose Find. The files found appear under the directory that holds them; choose Stop to end the search early.
:p.Go To shows the selected file or directory in a pane, Run starts the selected program, and View shows the selected file in the viewer.

:h1 res=9018.About
:p.The About box shows the name and version of the program.

:h1 res=9019.Run
:p.Type the program to start and its parameters, or choose a command from the list of recent ones. Browse finds a program file for you. Normal, Minimized and Maximized choose how the program's window starts; Seamless Windows starts a Windows program in its own window.

:h1 res=9020.Information
:p.The window shows the volume label, file system, total, free and used space of the pane's drive, and the files of its directory. It stays open and follows the pane. Tab moves to the other pane; Close closes it.

:h1 res=9021.Font
:p.Choose a font name and a size. The sample shows the text in the font you chose; OK takes it.

:h1 res=9022.View File
:p.The file is shown in the viewer. See the viewer's help for its commands and keys.

:h1 res=9023.Browse
:p.Choose the drive, the directory and the program file, or type its name, and choose OK.

:h1 res=9024.View by name
:p.Type the name of the file to view. A name without a path is looked for in the pane's directory. Browse helps you find the file.

:h1 res=9025.Edit by name
:p.Type the name of the file to edit. A name without a path is looked for in the pane's directory. Browse helps you find the file.

:h1 res=9026.Select Directory
:p.Choose the drive and the directory and choose OK; the directory becomes the target of the operation.
