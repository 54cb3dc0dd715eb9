// The solid of a turning insert as the tool record owns it: two facet sets (the insert
// and its holder), their colours and the box of both.
#pragma once
#include "txl_types.h"

struct tagfacets;

struct tagBiteShape {
    long insertColor;
    long holderColor;
    tagfacets* insertFacets; // drawn for flag bit 1
    tagfacets* holderFacets; // drawn for flag bit 2
    double box[6];           // min x, y, z, max x, y, z
};

// Frees the insert solid and its facet sets; null is accepted. Returns null.
TXL_API tagBiteShape* txlDestroyBiteShape(tagBiteShape* shape);
