#pragma once
// Files that are not the person's to change (the notes that come with the
// program), shown in the text viewer. Notepad only showed them; the viewer here
// may be an editor, whose save would change the file itself.

#include <string>

// Shows the file as ShowInTextViewer does, through a read-only copy of this
// run's own that keeps the file's name (the viewer's title names it). The copy
// is made afresh unless a viewer still shows it.
void ShowCopyInTextViewer(const std::string& path);
