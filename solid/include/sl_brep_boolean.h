// Boolean operations on closed B-rep solids: union, difference and intersection of two
// triangle solids, the drifting difference used to cut a stock by a tool's swept volume,
// the point-in-solid test and the debug dump controls.
#pragma once
#include "sl_brep.h"

// Operation codes.
constexpr long kBrepUnion = 1;
constexpr long kBrepDifference = 2;
constexpr long kBrepIntersection = 3;

// Limits of one call.
constexpr long kBrepMaxSymbols = 30000;        // intersection points of wels and facets
constexpr long kBrepMaxSymbolsPerPair = 200;   // points on one facet pair
constexpr long kBrepMaxMerges = 28000;         // coincident points merged by the clustering
constexpr long kBrepMaxCandidates = 16;        // continuations weighed at one loop step

// A failed call returns kSlErrGeneral, kSlErrNoMemory or one of the kBrepErr codes of
// sl_status_codes.h; both solids are then exactly as on entry.

// The boolean of src and dst left in src: 1 when src changed, 0 when nothing was to do, a
// negative code on failure. dst is never changed; both solids' snapshots are retaken by
// every call that gets past the box test. out is not written.
SL_API long slBooleanBrep(tagBreps* src, tagBreps* dst, long op, txpos* out);

// The difference src - dst; when it fails, retried with dst shifted by a fraction of drift
// along the directions of dirMask (1 +X, 2 +Y, 4 +Z, 8 -X, 16 -Y, 32 -Z), then once unshifted.
SL_API long slBooleanBrepDrift(tagBreps* src, tagBreps* dst, long op, txpos* out, long dirMask, double drift);

// The shift the last drifted difference applied (zero when the first try succeeded), and how
// many differences succeeded only after a shift since the process started.
SL_API txpos slBooleanBrepLastDrift();
SL_API long slBooleanBrepDriftCount();
// The shifts the last drifted difference tried after its first failure, in order (the final
// unshifted try included); returns how many, writing at most max.
SL_API long slBooleanBrepDriftTried(txpos* shifts, long max);

// The call number of the last boolean (process-wide, counts every call).
SL_API long slBooleanBrepCallId();

// Whether point lies inside the closed solid (1), outside (0) or on its surface (2).
SL_API long brbPointInSolid(const tagBreps* solid, txpos point);

// Debug dumps: the inputs of the call numbered `call` are written as BrepSrc.brp and
// BrepDst.brp into `folder` (null or empty: dumps off, the default).
SL_API void brSetDebugFolder(const wchar_t* folder);
SL_API void brSetDebugCall(long call);

// Re-triangulates a fixed test facet with a square hole; 0 when the pieces fill it exactly.
SL_API long brDebug();
