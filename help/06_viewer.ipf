:h1 res=10620.Viewer Find menu
:p.The Find menu of the viewer looks for a text in the file.

:h1 res=10630.Find in the viewer
:p.Find (F7) asks for a text and looks for it in the file, without regard to case. The text found is selected.

:h1 res=10640.Find Next
:p.Find Next (F3 or Shift+F7) looks for the last text again, after the place where it was found.

:h1 res=10650.Viewer commands
:p.The viewer's commands are in its Edit, Find and Options menus. Select an item and press F1 for its help.

:h1 res=10660.Viewer keys
:p.In the viewer the arrow keys, Page Up, Page Down, Home and End move through the whole file. F2 switches word wrap, F4 the hexadecimal view, F7 finds a text and F3 finds it again.

:h1 res=10670.Viewer Options menu
:p.The Options menu of the viewer switches word wrap and the hexadecimal view and chooses the font of the text.

:h1 res=10680.Word Wrap
:p.Word Wrap (F2) folds lines that are longer than the window is wide. The check mark shows whether it is on.

:h1 res=10690.Hex
:p.Hex (F4) shows the file as hexadecimal numbers with the characters beside them. Choose it again to go back to text.

:h1 res=10700.Viewer display
:p.The viewer shows word-processor documents as plain text and other files as they are.

:h1 res=10710.Viewer window
:p.The viewer's window can be sized and moved. While it is open, View shows each new file in the same window.

:h1 res=10720.Viewer Edit menu
:p.The Edit menu of the viewer copies the selected text to the clipboard.

:h1 res=10730.Copy
:p.Copy puts the selected text on the clipboard. Select text with the mouse or with Shift and the arrow keys.

:h1 res=10740.Viewer font
:p.Font in the viewer's Options menu chooses the font of the text.

:h1 res=10750.Closing the viewer
:p.Close the viewer with its window's close button or Alt+F4.
