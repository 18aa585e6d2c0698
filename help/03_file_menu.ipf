:h1 res=10130.File menu
:p.The File menu holds the commands that work on files: view, edit, copy, move or rename, delete, make directory, attributes, marking by pattern, and Exit. In the second style it also holds the commands that start programs.

:h1 res=10140.View
:p.View (F3) shows the file under the cursor in the viewer. Directories are not viewed. If the viewer is already open, it shows the new file.

:h1 res=10150.Edit
:p.Edit (F4) starts the editor that is named in the configuration on the file under the cursor.

:h1 res=10160.Copy
:p.Copy copies the marked files, or the file under the cursor when nothing is marked, to the directory you give; the other pane's directory is proposed. With Include Subdirectories, directories are copied with everything in them. You are asked before a file is overwritten.

:h1 res=10170.Move or Rename
:p.Move or Rename moves the marked files, or the file under the cursor, to the directory you give. Give a new name instead of a directory to rename a single file.

:h1 res=10180.Delete
:p.Delete deletes the marked files, or the file under the cursor. With Include Subdirectories, marked directories are removed with everything in them. The configuration decides whether you are asked first.

:h1 res=10190.Copy a typed name
:p.Shift+F5 opens the Copy dialog with an empty source field: type the name or pattern of the files to copy and the target.

:h1 res=10200.Move a typed name
:p.Shift+F6 opens the Move dialog with an empty source field: type the name or pattern of the files to move and the target.

:h1 res=10210.Delete a typed name
:p.Shift+Delete opens the Delete dialog: type the name or pattern of the files to delete.

:h1 res=10220.Make Directory
:p.Make Directory (F7) makes a new directory in the pane's directory, or wherever the name you type says.

:h1 res=10230.File Attributes
:p.File Attributes shows and changes the read-only, archive, system and hidden attributes of the file under the cursor, or of all marked files.

:h1 res=10240.Select
:p.Select (Grey +) marks every file of the pane whose name matches the pattern you type, for example *.BAK.

:h1 res=10250.Deselect
:p.Deselect (Grey -) removes the marks of the files whose names match the pattern you type.

:h1 res=10260.Exit
:p.Exit closes The Panthel. The configuration decides whether you are asked first and whether the settings are saved.

:h1 res=10270.Run
:p.Run (Ctrl+R) starts a program. Type its name and its parameters, or choose one of the last five commands from the list.

:h1 res=10280.Run DOS
:p.Run DOS starts a DOS session with the command line of the configuration, in the pane's directory.

:h1 res=10290.Run OS/2
:p.Run OS/2 starts an OS/2 command session in a window, in the pane's directory.

:h1 res=10300.View by name
:p.Shift+F3 asks for the name of a file and shows it in the viewer.

:h1 res=10310.Edit by name
:p.Shift+F4 asks for the name of a file and starts the editor on it.

:h1 res=10320.Run OS/2 Full Screen
:p.Run OS/2 Full Screen starts an OS/2 command session on the whole screen, in the pane's directory.
