// Revolved solids for turning: a closed profile in the ZX half-plane (x radius, z axial)
// understood as revolved about Z, kept as a linked list of line and arc elements taken
// from a process-wide element pool; the whole-solid operations and the file block.
#pragma once
#include <cstdint>

#include "sl_geom_status.h"
#include "sl_types.h"

// Element kinds.
constexpr int32_t kRvlLine = 101;
constexpr int32_t kRvlArcCw = 102;
constexpr int32_t kRvlArcCcw = 103;

// Defaults of a new solid.
constexpr int32_t kRvlDefaultStepCount = 72;
constexpr double kRvlDefaultSubGrid = 0.0001;

// File block formats and open modes of slWriteFileRvl.
constexpr int32_t kRvlFilePlain = 0;
constexpr int32_t kRvlFileTagged = 1;
constexpr int32_t kRvlOpenAppend = 0;
constexpr int32_t kRvlOpenCreate = 1;

// Caller data carried by every element; never interpreted here.
struct tagRvlAux {
    uint8_t bytes[48];
};
static_assert(sizeof(tagRvlAux) == 48);

// One element of a profile: the straight segment or arc piece from start to end.
struct tagRvlForms {
    tagRvlForms* next;
    txpos start;
    txpos end;
    txpos startNormal; // unit, out of the material
    txpos endNormal;
    int16_t color;
    uint16_t state;    // cut-state bits of the callers
    int32_t attr;      // attribute bits of the callers
    tagRvlAux aux;
    void* auxPtr;      // caller pointer, never stored
    int32_t kind;      // kRvlLine, kRvlArcCw, kRvlArcCcw
    txpos center;      // arcs only
    double radius;     // arcs only
    int32_t tag;
    uint32_t id;       // 1..n after slNumberingRvlForm
};

// Optional cut-away plane of a solid: points with a·x + b·y + c·z + d >= 0 are kept.
struct tagRvlSection {
    double a, b, c, d;
    txpos corners[4];
    int32_t color;
};

struct tagRvls {
    int32_t color;
    int32_t stepCount;      // angular steps per full turn
    double subGrid;         // subtraction grid, never negative
    tagRvlForms* forms;     // first element, null for an empty solid; owned
    tagRvlSection* section; // owned, or null
};

// Whole solids. Destroy accepts null and always returns null.
SL_API tagRvls* slCreateRvl();
SL_API tagRvls* slDestroyRvl(tagRvls* solid);
// Replaces the destination's elements with a copy of the source's and copies colour and
// step count. -1 for a null argument, -6 when the source has no elements (destination kept).
SL_API long slCopyRvl(tagRvls* destination, const tagRvls* source);
SL_API long slCountRvlForm(const tagRvls* solid);
SL_API long slNumberingRvlForm(tagRvls* solid);
SL_API tagRvlForms* slGetRvlFormFromID(tagRvls* solid, uint32_t id);

// The element pool. A taken element has state, attr, aux, auxPtr, center, radius and tag
// cleared; every other field is set by the taker. Free returns a chain (or, given null,
// releases the pool's spare records) and always returns null.
SL_API tagRvlForms* slGetRvlFormHeap();
SL_API tagRvlForms* slFreeRvlForm(tagRvlForms* chain);
SL_API tagRvlForms* slCopyRvlForm(const tagRvlForms* first);

// The file block (little-endian): written at the end of a file (open mode 0 appends to an
// existing file, 1 creates or truncates), read from a byte offset. The reader returns 1
// when the block holds no elements, and gives the position after the block in endPosition.
// With skipElements the elements are read past and the solid keeps none.
SL_API long slWriteFileRvl(const wchar_t* path, const tagRvls* solid, int32_t openMode, int32_t format);
SL_API long slReadFileRvl(const wchar_t* path, int32_t offset, int32_t* endPosition, tagRvls* solid,
                          int16_t skipElements);
