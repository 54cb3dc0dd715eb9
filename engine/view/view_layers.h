// The drawing of the view's layers into the current frame of a view.
#pragma once
#include <cstdint>

struct postures;

// The works: each stock through the stock engine's draw slot.
void viewDrawWorksLayer(postures& view, uint32_t flags);
// The tool path: rapid moves dashed yellow, cutting moves solid.
void viewDrawToolPathLayer(postures& view, uint32_t flags);
// The current tool and holder of each path at its tip position.
void viewDrawToolLayer(postures& view, uint32_t flags);
