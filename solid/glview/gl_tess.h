// The vertex lists of the polygon in progress on the calling thread. GLU keeps pointers
// to them until the polygon ends, so they live in node-stable lists.
#pragma once
#include <cstddef>

struct GlTessCounts {
    size_t pushed;   // vertices kept for the polygon in progress
    size_t combined; // vertices GLU made where edges cross, in the polygon in progress
    size_t lastCombined; // combined vertices the last finished polygon made (and freed)
};

GlTessCounts glTessCounts();
