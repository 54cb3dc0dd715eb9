// The combined-holder editor the holder dialog works with: the channel's plain holders as
// rows, the parts of the combined holder being edited, and its outline and extents.
#pragma once
#include "gui_tools.h"
