// Cutting a B-rep stock: the volume a milling tool sweeps along a linear or circular move,
// built as a closed B-rep and subtracted with the drifting boolean.
#pragma once
#include "sl_brep.h"
#include "sl_types.h"
#include "txl_tool.h"

// Flags read by the B-rep cut.
constexpr long kTxlBrepCut = 1;          // build the move volume and subtract it
constexpr long kTxlBrepArcCw = 4;
constexpr long kTxlBrepArcCcw = 8;
constexpr long kTxlBrepArcXY = 0x20;
constexpr long kTxlBrepArcZX = 0x40;
constexpr long kTxlBrepArcYZ = 0x80;

// Codes: the kTxlBrepErr rows of txl_status_codes.h.

// How the last linear move was classified (rewritten by every BuildStretchBoundary).
struct TXLbrepMove {
    int axialState;    // +1 along the tool axis towards the tip (or no length), -1 away, 0 other
    int horizontal;    // 1: no axial part, a lateral one
    int fromStart;     // 1: the volume is stretched from the start to the end
    double direction;  // the lateral direction rounded to 10 degrees (radians, tool frame)
    tagSLm4x4s placement; // the turn by `direction` about the tool axis, then the tool posture
};
TXL_API const TXLbrepMove* txlBrepLastMove();

// Classifies the move (tool frame by toolRotInv): `horizontal` (0 or 1) or, for a move
// along the tool axis, 0; -1010 for a kind without a swept volume, -1030 for an oblique
// tap, bore or drill.
TXL_API long BuildStretchBoundary(const tagToolList* tool, const tagSLm4x4s* toolRot, const tagSLm4x4s* toolRotInv,
                                  txpos startPos, txpos endPos);

// The vertex of the revolved tool B-rep at ring `ring` (0 the tip, ringTop + 1 the top) and
// sector `sector` (wrapped into 0..35).
TXL_API long RevolvedBrepIndex(long ring, long sector, long ringTop);

// The cutting part of the tool revolved in 36 sectors, placed by the matrix and moved to
// base; lengthened upwards by L when L > 0 (ring elements stop before the first that
// descends). -6 for memory, -1 without a tool solid.
TXL_API long BuildRevolvedToolBrep(tagBreps* brep, const tagToolList* tool, const tagSLm4x4s* placement, txpos base,
                                   double L);

// The volume the placed tool B-rep `source` (at P0) sweeps moving to P1, into target: the
// facets facing the move go to P1, the others stay, and each edge between the two sides
// becomes a band. 0, -6 for memory, or the conversion's code.
TXL_API long StretchToolBrep(tagBreps* target, const tagBreps* source, txpos P0, txpos P1);

// The flat bottom of a horizontally stretched flat end mill re-made as one strip of
// triangles between its rim points, without the tip vertices. axis: the tool axis.
TXL_API long RebuildFlatBottom(tagBreps* brep, txpos axis);

// The volume of one linear move into `volume`: 1 built, 0 nothing to build, negative on
// failure. The tool's revolved B-rep is cached in its solid (toolbrep).
TXL_API long txlBuildBrepToolMvVol(tagBreps* volume, tagToolList* tool, long flags, txpos startPos, txpos endPos,
                                   long faceAttr, double feed, double spare, const tagSLm4x4s* toolRot,
                                   const tagSLm4x4s* toolRotInv);

// Cuts one linear move out of the B-rep stock: 1 cut, 0 nothing to cut, negative on
// failure (the stock then as the boolean leaves it: unchanged).
TXL_API long txlMillCutBrep(tagBreps* stock, tagToolList* tool, long flags, txpos startPos, txpos endPos,
                            long faceAttr, double feed, double spare, const tagSLm4x4s* toolRot,
                            const tagSLm4x4s* toolRotInv);
TXL_API long txlTurnCutBrep(tagBreps* stock, tagToolList* tool, long flags, txpos startPos, txpos endPos,
                            long faceAttr, double feed, double spare, const tagSLm4x4s* toolRot,
                            const tagSLm4x4s* toolRotInv);

// The linear cut of one motion frame: the frame's ends relative to the stock and its
// rotation matrices; 0 at once without a list or a frame (the list is only tested).
struct tagTmfcb;
struct tagTmf;
TXL_API long txlMillCutBrepByTmf(tagBreps* stock, tagToolList* tool, long flags, const tagTmfcb* list,
                                 const tagTmf* frame, double feed, double spare);
TXL_API long txlTurnCutBrepByTmf(tagBreps* stock, tagToolList* tool, long flags, const tagTmfcb* list,
                                 const tagTmf* frame, double feed, double spare);

// Cuts one circular or helical move (tool axis normal to the arc plane) in 10-degree steps,
// a full circle in two pieces: 1 when the stock changed, 0 when not, negative on failure.
// The step count and piece count of the last call are readable for checks.
TXL_API long txlMillArcBrep(tagBreps* stock, tagToolList* tool, long flags, txpos startPos, txpos endPos,
                            txpos centrePos, double feed, double spare, const tagSLm4x4s* toolRot,
                            const tagSLm4x4s* meshTransform);
TXL_API long txlBrepArcLastSteps(long* pieces);

// Draws the B-rep stock (mode as slShowBrep takes it) whole, or with `section` and mode
// without 0x102 cut open: the wedge from a1 counter-clockwise to a2 (degrees about the
// vertical axis through centre, the origin when null) left out, both cut faces capped in
// colour 0, the wedge drawn translucent with showRemoved. Always 0.
TXL_API int txlShowBrepRvl(int mode, const tagBreps* brep, int section, double a1, double a2, int showRemoved,
                           const txpos* centre);
