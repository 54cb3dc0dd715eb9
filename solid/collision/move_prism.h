// The move prism: one triangle of a moving mesh swept along the move into a closed solid
// of eight triangles, each face tagged with the part of the sweep it belongs to, and the
// tests of a fixed triangle against it (crossing, containment, first move fraction).
#pragma once
#include <vector>

#include "sl_types.h"

// Min-max box of placed triangles, grown like every mesh and polygon box.
struct PrismBox {
    txpos min, max;
};
PrismBox TriangleBox(const txpos v[3]);
PrismBox GrownBox(const txpos& min, const txpos& max);
// Boxes that only touch count as meeting.
bool BoxesMeet(const PrismBox& a, const PrismBox& b);
bool BoxWithin(const PrismBox& inner, const PrismBox& outer);

// Which part of the sweep a face lies on: the move fraction of a crossing depends on it.
enum class PrismFaceKind { StartCap = 1, EndCap = 4, SideAtStart = 0x22, SideAtEnd = 0x42 };

struct PrismFace {
    txpos v[3];
    PrismFaceKind kind;
    PrismBox box;
};

// Triangle T placed at the start, swept by d: two side faces per edge, then the start and
// the end cap. When T's normal points along d, every face faces outward; the tests turn
// the faces of a prism swept against its normal outward by its centre.
struct MovePrism {
    PrismFace faces[8];
    PrismBox box;
    txpos centre;
};
MovePrism BuildMovePrism(const txpos t[3], const txpos& d);

// A placed fixed triangle with its box.
struct FixedTriangle {
    txpos v[3];
    PrismBox box;
};
using FixedTriangles = std::vector<FixedTriangle>;

// Whether U meets the prism (crossing a face, or lying wholly inside); *point the contact.
bool ColTriXPrism(const FixedTriangle& u, const MovePrism& prism, txpos* point);
// Whether p lies behind every face of the prism (which must have one of some area).
bool PointInsidePrism(const MovePrism& prism, const txpos& p);
// The first triangle of `fixed` that meets the prism; failing that, a prism wholly inside
// the closed mesh `fixed` (whose box is fixedBox) meets it at the start cap's centre.
bool ColPrismXFacet(const MovePrism& prism, const FixedTriangles& fixed, const PrismBox& fixedBox, txpos* point);
// A prism that no face of the closed mesh crosses, lying inside it: contact at the start
// cap's centre.
bool PrismInsideClosed(const MovePrism& prism, const FixedTriangles& fixed, const PrismBox& fixedBox, txpos* point);
// Whether p lies inside the closed mesh: odd crossings of rays from p, by a vote of three.
bool PointInsideClosed(const txpos& p, const FixedTriangles& fixed);
// Edge crossings between a prism face and U. With `fraction`, every edge is examined and
// *fraction receives the smallest move fraction of a crossing (-1 without one).
bool ColMoveTriXTri(const PrismFace& face, const txpos u[3], txpos* point, double* fraction);
// Carries a contact point back along the move onto T at the start, when it lands on T.
txpos BackProjectContact(const txpos& point, const txpos t[3], const txpos& d);
