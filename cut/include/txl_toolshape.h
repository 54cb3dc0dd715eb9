// The classic solid of a milling tool and its holder: rings of points around the tool
// axis (+z, tip at the origin), the facet sets built from them and the convex pieces.
#pragma once
#include <cstdint>

#include "txl_holder.h"
#include "txl_tool.h"

struct tagBreps;

constexpr int kRingCapacity = 89;   // rings of tool and holder together
constexpr int kRingPoints = 36;     // points per ring at most
constexpr int kRingSlots = 2 * kRingPoints; // 36 x values, then 36 y values

// Ring marks.
constexpr int16_t kRingPlain = 0;
constexpr int16_t kRingElementEnd = 10;
constexpr int16_t kRingOnArc = 20;

// One element of the tip profile, from the tip upwards.
struct OutlineElm {
    int32_t kind;  // 0 line, 1 arc
    double x;      // radius at the element's end
    double radius; // arc radius (0 for a line)
    double angle;  // a line's angle from the horizontal in degrees (0 for an arc)
    double z;      // height at the element's end
};

// The rings, marks, outline and flags of a classic solid: everything a copy carries.
struct tagToolShapeRings {
    int32_t ringcount;
    int32_t edgering;
    int32_t tipring;
    int32_t toolring;
    double ringpos[kRingCapacity][kRingSlots];
    double upnrm[kRingCapacity][kRingSlots];
    double downnrm[kRingCapacity][kRingSlots];
    double ringz[kRingCapacity];
    double upnrmz[kRingCapacity];
    double downnrmz[kRingCapacity];
    double arcstep;
    int16_t ringmark[kRingCapacity];
    int16_t inward;
    uint8_t color[3];
    OutlineElm outline[kRingCapacity];
    int32_t outlinecount;
    double tiptopz;
    int16_t undercut;
    int16_t holdernarrow;
};

class TXL_API tagToolShape : public tagToolShapeRings {
public:
    tagToolShape();
    // Copies and assignments carry the rings only: derived data is never shared.
    tagToolShape(const tagToolShape& other);
    tagToolShape& operator=(const tagToolShape& other);
    virtual ~tagToolShape();

    // Destroys the facet sets, B-reps and pieces, leaving the pointers null.
    void DeletePointer();
    void DeleteFacet();
    // Takes src's rings, marks, outline, colours and flags, and no derived data.
    void Copy(const tagToolShape& src);

    tagToolShape* edgepieces = nullptr;
    tagToolShape* shankpieces = nullptr;
    tagToolShape* wideshankpieces = nullptr;
    tagToolShape* nextpiece = nullptr;
    tagToolShape* holderpieces = nullptr;
    tagfacets* allFacet = nullptr;
    tagfacets* shankHolderFacet = nullptr;
    tagfacets* toolFacet = nullptr;
    tagfacets* holderFacet = nullptr;
    tagfacets* edgeFacet = nullptr;
    tagfacets* shankFacet = nullptr;
    tagBreps* toolbrep = nullptr;
    tagBreps* toolbrep2 = nullptr;
};

TXL_API tagToolShape* txlCreateToolShape();
TXL_API long DestroyToolShape(tagToolShape* model);
// Largest station radius of the tool (which 0 or 2) or of the holder (which 1).
TXL_API double txlGetToolRadius(const tagToolShape* model, long which);
TXL_API long txlSetToolColor(tagToolShape* model, long a, long b, long c);

// Builds the record's classic solid with its holder from the holder list; undercut 0
// converts undercut kinds for the height-grid stock, pitch widens holder rings, div is
// the number of points per ring (1 to 36). Non-zero on failure.
TXL_API long txlBuildToolShape(tagToolList* tool, tagHolderList* holders, long undercut, double pitch, long div);
// 1: holder and profile arcs are divided in 10-degree steps; otherwise by chord sagitta.
TXL_API void txlSetDivideToolHolderArc(long mode);
