// The recorded holes in the 3D views while the hole display is on: each hole's axis from its
// entrance to its bottom with a point at the entrance, in the colour of its state; and the
// pick of the hole nearest the cursor, which becomes the current hole.
#pragma once
#include <cstdint>

struct postures;

void holeDrawLayer(postures& view, uint32_t flags);
// Hidden while the display is off or no hole is recorded.
bool holeLayerHidden(const postures& view);
// The nearest hole within the pick distance of window point (x, y), through the GL matrices
// of the view being picked, becomes the current hole; false when none lies that near.
bool holeRecordPick(double x, double y);
