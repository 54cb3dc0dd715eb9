// Working values of one insert-shape build. Each build has its own context so that
// previews and runs may build on different threads.
#pragma once
#include "txl_biteshape.h"

class tagToolList;

namespace txl {

struct BiteBuild {
    tagBiteShape* shape = nullptr;
    tagToolList* tool = nullptr;
    double feed = 0.0;
    double speed = 0.0;
    int32_t hand = 0;         // working hand (user inserts: centre)
    double placeAngle = 0.0;  // degrees
    long mirrored = 0;
    double rotation = 0.0;    // insert frame rotation, degrees
    double shiftX = 0.0, shiftZ = 0.0;
    double insertWidth = 0.0; // reported by the T and L generators
    tagBiteForms* copy = nullptr; // the outline moved inwards for the holder slab
    bool allocFailed = false;
};

// A node of the build's outlines with its colour and aux block set.
tagBiteForms* BiteNewNode(BiteBuild& b, int16_t kind, double x, double z, int16_t attribute);
tagBiteForms* BiteNewArc(BiteBuild& b, double x, double z, double cx, double cz, int16_t attribute);
// Appends a node to the list *head names; returns the node.
tagBiteForms* BiteAppend(tagBiteForms** head, tagBiteForms* node);
tagBiteForms* BiteLast(tagBiteForms* head);
long BiteCount(const tagBiteForms* head);

// Insert outline by shape letter: 0, or kBiteBadLetter.
long BiteInsertShape(BiteBuild& b);
// Tool outline by kind: 0 or a negative code.
long BiteHolderOutline(BiteBuild& b);
// Moves the working copy's points inwards by distance.
long BiteOffsetOutline(BiteBuild& b, double distance);
// Mirrors, rotates and shifts the outlines and the reference point; builds the polylines.
long BitePlaceOutline(BiteBuild& b, double* refZ, double* refX);
// Whether the placement mirrors z (by hand and setting angle; drills are never mirrored).
bool BiteMirrors(const BiteBuild& b);
// A point of the unplaced frame (after the hand's mirror) in the placed frame, and back.
txpos BitePlacePoint(const tagBiteShape& s, double x, double z);
txpos BiteUnplacePoint(const tagBiteShape& s, const txpos& placed);
// The facet solids of the placed outlines.
long BiteBuildFacets(BiteBuild& b);

} // namespace txl
