// Exported calls of the attachment set-up dialog: the attachment list of each tool-magazine
// station (angle heads, extensions) read and edited entry by entry, and one engine-wide
// cursor that walks a station's list.
#pragma once

#include "gui_types.h"

// Entry `key` of station 0 to 11 (one with a magazine): integer 0 the key, integer 1 the
// kind, text 0 the name, doubles 0 to 14 the dimensions, paths 0 to 2 the shape files.
// -1 for a null block or another station, 0 also without such an entry.
GUI_API int guiGetAttachParams(long station, long key, tagGUIPackParams* params);
// Sets the entry's kind, name (63 characters at most), dimensions and files from the block.
GUI_API int guiSetAttachParams(long station, long key, tagGUIPackParams* params);
// Finds or adds the entry and gives it a new, empty attachment. 0, or -1.
GUI_API int guiAddAttachlist(long station, long key);
GUI_API int guiDeleteAttachlist(long station, long key);
// Takes the station's current tool out of the machine model, then empties its list.
GUI_API int guiDeleteAllAttachlist(long station);
// -1 when the key is in the station's list, 0 otherwise.
GUI_API int guiExistAttachlist(long station, long key);
// Mode 1: the cursor to the station's first entry; 2: to the next entry; 3: to the entry
// with the key. 0 with the cursor on an entry, -1 without.
GUI_API int guiSetNextAttachlistItem(long station, long mode, long key);
// The cursor's entry: bit 1 its key, 2 its kind, 4 its name, 8 its files (leading integers 0
// and 3 count what was given). -1 without an entry or block.
GUI_API int guiGetCurAttachlistData(long what, tagGUIPackParams* params);
