// The desktop's clipboard behind the text clipboard of the edit panes and tables.
#pragma once

// Puts the toolkit's clipboard in place of the process's own; the second call takes it back.
void txInstallQtClipboard();
void txRemoveQtClipboard();
