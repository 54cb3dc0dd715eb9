// The section-based tool solid of face mills and tipped chamfers, as far as the tool
// record needs it: it owns its facets and the front and back facets of a move volume.
#pragma once
#include "txl_types.h"

struct tagfacets;

class TXL_API CTxlToolShapeEx {
public:
    CTxlToolShapeEx() = default;
    CTxlToolShapeEx(const CTxlToolShapeEx&) = delete;
    CTxlToolShapeEx& operator=(const CTxlToolShapeEx&) = delete;
    virtual ~CTxlToolShapeEx();

    tagfacets* GetFacet() const { return facets; }
    txpos GetMin() const { return minpos; }
    txpos GetMax() const { return maxpos; }

    tagfacets* facets = nullptr;
    tagfacets* frontVolumeFacets = nullptr;
    tagfacets* backVolumeFacets = nullptr;
    txpos minpos{};
    txpos maxpos{};
};
