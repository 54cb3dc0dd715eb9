// The holder optimisation dialog's three previews: each shows the chosen tool sticking out by
// its level's length with the level's holder above it, the nearest point of the stock and,
// when asked, the holder the tool is mounted in now. The previews are those of the index-head
// kind; the holder optimisation draws into them only while its dialog has chosen a tool.
#pragma once
#include "sl_types.h"

// Draws level 0, 1 or 2 into the current frame; nothing before a tool is chosen.
void pvDrawHolderOptPreview(long level);
// The box of what the level shows; false when it shows nothing.
bool pvHolderOptPreviewBox(long level, txpos* lo, txpos* hi);
// The dialog's last preview has ended: the next preview of the kind is not the holder's.
void pvEndHolderOptPreview();
