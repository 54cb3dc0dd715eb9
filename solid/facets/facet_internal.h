// Helpers shared by the facet sources: packing vertex normals into their byte records,
// running boxes, and the shared vector arithmetic on txpos.
#pragma once
#include <cmath>

#include "sl_facets.h"
#include "sl_matrix.h"
#include "sl_vec.h"

namespace slfacet {

using slvec::Cross;
using slvec::Dot;
using slvec::Length;
using slvec::Scale;

// Packs a unit normal into the record's x, y, z bytes; the attribute byte is left alone.
void PackNormal(txpos normal, tagNrm8s* record);
txpos UnpackNormal(const tagNrm8s& record);

// Running axis-aligned box over points.
struct RunningBox {
    txpos min{HUGE_VAL, HUGE_VAL, HUGE_VAL};
    txpos max{-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    bool empty = true;
    void Add(txpos p);
    void Add(const double* xyz) { Add(txpos{xyz[0], xyz[1], xyz[2]}); }
};

// The decimal number of a text item in the C locale. Text that is no plain decimal number
// ("nan", "inf", a word) reads as NaN, so readers refuse it instead of taking it as 0.
double ItemNumber(tagSLitem& item);

// Frees one polygon and its arrays; frees a whole list.
void FreePolygon(tagfacetlist* polygon);
void FreePolygonList(tagfacetlist* list);

} // namespace slfacet

namespace slfacet {
// Frees a collision tree with everything it holds. The collision queries, which build the
// trees and sit above the meshes, install it as the library loads; without them it stays
// null and meshes own no tree.
using TreeRelease = tagaabbtreemodel* (*)(tagaabbtreemodel* tree);
TreeRelease& TreeReleaseSlot();

inline void ReleaseTree(tagaabbtreemodel** tree)
{
    if (*tree != nullptr && TreeReleaseSlot() != nullptr)
        TreeReleaseSlot()(*tree);
    *tree = nullptr;
}
} // namespace slfacet

// Stores a failure code in the process-wide facet error state (the STL set builder).
void slSetFacetError(long code);
