// The hole report's two previews: the chosen hole with the depths its processes reached,
// and the chosen process's cycle with the tool where the report's steps left it.
#pragma once

#include "sl_types.h"

constexpr long kPreviewHole = 1024;
constexpr long kPreviewHoleCycle = 0x100000;

// The box of what the preview of the kind shows; false for another kind or with nothing to
// show (no current hole, no cycle laid out).
bool holePreviewBox(long kind, txpos* lo, txpos* hi);
// Draws it into the current frame; nothing for another kind. Call under the engine lock.
void holeDrawPreview(long kind);
