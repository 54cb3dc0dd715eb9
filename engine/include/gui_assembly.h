// Exported calls of the assembly dialog: the list of boxes, bars and STL models from which
// work 0's grid stock (type 1) or the jig parts kept with its work file (type 2) are built.
// One assembly is edited at a time, between guiInitAssem and guiTermAssem.
#pragma once

#include "gui_types.h"

// Integer 0 the assembly type. Makes its list current and builds every item's facets. 0, or
// the last negative build result.
GUI_API long guiInitAssem(tagGUIPackParams* params);
// Frees the facets and keeps the list for the next edit of its type. 0.
GUI_API long guiTermAssem();
// The read cursor to the first item.
GUI_API void guiResetListAssem();
// Integer 0 from 0: that item; below 0: the item at the cursor, which moves on. The item's
// shape (integer 1; box sizes in doubles 0, 1, 4; bar diameter and length in doubles 1, 5;
// STL file in path 0 and its scale in double 0), position (trailing doubles 0 to 2) and name
// (text 0). 1, or 0 without an item (the block unchanged).
GUI_API long guiGetListAssem(tagGUIPackParams* params);
// Flag 0: bit 0x01 appends a new item of the part kind in integer 2, else the item is chosen
// as by guiGetListAssem; 0x02 takes the shape, 0x04 the position from the block, and then the
// item's facets are built. 0, the build result, or -1 when no item can be made.
GUI_API long guiSetListAssem(tagGUIPackParams* params);
// Removes the item with that index; another index does nothing.
GUI_API void guiDeleteListAssem(long index);
// Flag 0 = 1: the item with index integer 0 becomes the selected one; otherwise integer 0 gets
// the selected item's index (the item count when none is).
GUI_API void guiSelectedListAssem(tagGUIPackParams* params);
// Builds the edited assembly into work 0 and marks the work changed. 0, or a negative result
// (reported as -3912; an empty work assembly gives -9999, an engine without a height grid
// -3913).
GUI_API long guiGoAssem();
