// The stock object of the tile-stock engine: the tile stock that milling cuts, an optional
// revolved profile with its facets, and the setting position that maps machine coordinates
// into the stock frame; its work-file body and the per-move milling cut with its checks.
#pragma once
#include <cstdint>

#include "sl_types.h"
#include "txl_types.h"

struct SLbass;
struct tagRvls;
struct tagfacets;
class tagToolList;

// Status codes of the stock operations (solid-library statuses pass through unchanged).
constexpr long kTxlStockOk = 0;

// Work-file body kinds: 0 legacy, 1 and 2 headed; the engine writes 2.
constexpr long kTxlStockBodyLegacy = 0;
constexpr long kTxlStockBodyV1 = 1;
constexpr long kTxlStockBodyV2 = 2;
constexpr int kTxlStockHeaderBytes = 128;

// Flags of a milling move (the engine's cut flags word).
constexpr long kTxlCutRemove = 0x3;        // both bits: the move removes material
constexpr long kTxlCutCheckEdge = 0x800;   // cutting edge checked (rapid moves)
constexpr long kTxlCutCheckShank = 0x1000; // shank and holder checked
constexpr long kTxlCutProtrusion = 0x4000; // protrusion search instead of holder jobs
constexpr long kTxlCutFeature = 0x8000;    // feature pick instead of subtraction
constexpr long kTxlCutBackBoreMode = 0x20000;
constexpr long kTxlCutAnyCheck = 0x5800;

// Check result bits of a milling move.
constexpr long kTxlHitEdge = 0x1;
constexpr long kTxlHitShank = 0x2;
constexpr long kTxlHitHolder = 0x4;
constexpr long kTxlNearEdgeOrShank = 0x10;
constexpr long kTxlNearHolder = 0x20;

// Move-direction codes (kTxlMoveRetract, -1, is a FAMILY row of txl_status_codes.h).
constexpr long kTxlMovePlunge = 1;
constexpr long kTxlMoveOther = 0;

// Plain record shared with the engine, which reads bass and profile directly.
// Invariant: profileFacets exist only while profile exists.
struct TXLstock {
    tagRvls* profile;         // revolved profile, or null; owned
    SLbass* bass;             // tile stock, or null; owned
    txpos settingPos;         // stock position in the machine frame
    tagfacets* profileFacets; // facets of the profile, or null; owned
    uint8_t facetsCurrent;    // 1 after the profile facets were (re)built
    uint8_t profileRequest;   // 1 when the milled stock must reach the profile before turning
};

// Lifecycle. Create gives a zeroed object or null; destroy accepts null and returns null.
TXL_API TXLstock* txlCreateStock();
TXL_API TXLstock* txlDestroyStock(TXLstock* stock);
// Frees tile stock, profile and facets, keeping the object; 0 (null allowed).
TXL_API long txlResetStock(TXLstock* stock);
// Frees profile and facets; 0, or -1001 for null.
TXL_API long txlDestroyStockRvl(TXLstock* stock);

// Setting position: places the tile stock (when there is one) and stores the position.
TXL_API long txlSetStockSettingPos(TXLstock* stock, txpos position);
TXL_API long txlGetStockSettingPos(TXLstock* stock, txpos* position);

// Asks for the milled tile stock to be carried into the profile before the next turning
// move (null allowed).
TXL_API void txlRequestApplyMillCutStockRvl(TXLstock* stock);
// Carries the milled tile stock into the profile when that was asked for: clears the
// request and returns the profile update's status (sl_bass_analysis.h); 0 when nothing was
// asked or there is no tile stock or profile. The profile facets are left as they are.
TXL_API long txlApplyMillCutStockRvl(TXLstock* stock);
// Placement operations. Only txlRotateStockMt derives the tile stock's posture again; after
// any of them the caller sets the posture (slSetBassPosture, not needed after
// txlRotateStockMt) and the placement (slSetBassMc). An operation that tilts the
// stock's Z axis drops the revolved profile and its facets; the facets are not rebuilt.
//   txlSetAncPointStock: the point, a shift in the machine frame taken into the turned
//   stock's frame, becomes its anchor (the stock moves by minus the point, once it is set
//   at its position again); the profile moves by minus its Z.
//   txlRotateStock: turns the tile stock about X, then Y, then Z by the angles (degrees;
//   null: nothing), about the centre when one is given, else about the body origin.
//   txlRotateStockMt: the matrix is applied after the tile stock's rotation, and the
//   posture is derived again; 0 also for a null matrix or a stock without a tile stock.
//   txlXReverseStock: half a turn about X; the profile is mirrored in X.
// 0; -1001 for a null stock (txlRotateStockMt: 0).
TXL_API int txlSetAncPointStock(TXLstock* stock, txpos point);
TXL_API long txlRotateStock(TXLstock* stock, const txpos* angles, const txpos* centre);
TXL_API long txlRotateStockMt(TXLstock* stock, const tagSLm4x4s* matrix);
TXL_API int txlXReverseStock(TXLstock* stock);
// Placement matrix of three rotation angles in degrees; the identity for zero angles.
TXL_API tagSLm4x4s txlCreateRotateMcStock(txpos angles);

// Removed-volume count of the tile stock. Get leaves the output alone without a tile stock.
TXL_API long txlInitStockCutVolume(TXLstock* stock);
TXL_API long txlGetStockCutVolume(TXLstock* stock, double* volume);

// The work-file body. Save writes the 128-byte header text (when given), the body of the
// kind (0, 1 or 2), the profile and the tile stock to a temporary file that replaces the
// path only when everything was written. Load refuses a wrong header (-11) and any body
// kind other than 0, 1, 2 (-13, a turning body included) before touching the stock; a
// nonzero light flag skips building the profile facets. A save that is not `durable` is
// not forced to disk before it replaces the path (a scratch file of this process).
TXL_API int txlSaveStock(TXLstock* stock, const wchar_t* path, const char* header, long kind, bool durable = true);
TXL_API int txlLoadStock(TXLstock* stock, const wchar_t* path, wchar_t light);

// The milling cut of one linear move (from, to in the machine frame) into the tile stock.
//   posture    tool frame -> stock frame; toolFrame: stock-frame vector -> tool frame.
//   direction  in: the move-direction code (1 plunge along the tool axis, -1 retract,
//              0 other), usually the caller's axis classification passed in place; it is
//              read and never written, so the caller's variable holds the same code after.
//   colour     colour index of the faces the cut creates.
//   tolerance  clearance of the checks.
//   cutResult  optional out: the move's subtraction outcome (waits for the move), or the
//              feature hit sum in feature mode.
//   checkResult optional out: the check bits kTxlHit* / kTxlNear*.
// The subtraction is queued on the worker pool under serial tickets taken here in move
// order, so the stock comes out the same whatever the number of workers. A move with
// kTxlCutFeature removes nothing: with the stock's feature search on it marks the picked
// points its tool covers (sl_bass_analysis.h). With kTxlCutProtrusion the holder pushes no
// collision job: the tool's requiredProtrusion is raised until the holder, that far from the
// tip, clears the stock (written before the call returns).
TXL_API long txlLinMillStock(TXLstock* stock, tagToolList* tool, long flags, txpos from, txpos to,
                             const tagSLm4x4s* posture, const tagSLm4x4s* toolFrame, long* direction,
                             long colour, double tolerance, long* cutResult, long* checkResult);

// Rebuilding the stock from a shape file. Each build goes into a new tile stock with the
// present one's tile settings and replaces it only on success: a failed build keeps the
// stock (tile stock, profile and facets) as it was. Results: 0; -1001 for a null stock or
// path, a division count outside 1..360, or a profile that gives no facets; -1006 out of
// memory; else the failing builder's status. The setting position is not changed.
//   DXF and revolved-profile files: the profile becomes the stock's profile, with facets;
//   the tile stock is the profile revolved in 360 / divisions whole degrees.
//   STL: the tile stock from the file, and with withProfile a revolved profile made from it
//   (without it the stock keeps no profile).
TXL_API long txlBuildStockDxf(TXLstock* stock, const wchar_t* path, long attribute, txpos position, long divisions);
TXL_API long txlBuildStockRvl(TXLstock* stock, const wchar_t* path, long attribute, txpos position, long divisions);
TXL_API long txlBuildStockStl(TXLstock* stock, const wchar_t* path, long attribute, txpos position,
                              wchar_t withProfile);
// The outline of a sweep definition file extruded into the tile stock; the stock keeps no
// profile.
TXL_API long txlBuildStockSweep(TXLstock* stock, const wchar_t* path, long attribute, txpos position);
// Rebuilds the profile facets: 0, or -1001 without a profile or for one that gives none.
TXL_API long txlUpdateStockRvlFacet(TXLstock* stock);

// Touch tests of a milling tool (its classic solid's cutting part; the rim points whose
// surface faces the direction). Points are used as given, no setting position is taken off.
//   txlMillTouchStock: the distance the tool at `position` can travel toward `toward` before
//   its rim meets the tile stock (queued cuts are waited for): 1 and the distance, 0 when no
//   rim point meets material, -1001 for a null stock or tool or two points that coincide,
//   -1 without a tool solid. posture null: the identity.
//   txlMillTouchFacets: the least value the segment test gives along the move start..end
//   against the facet set (its tree is built when missing): 1 and the value, 0 none.
TXL_API long txlMillTouchStock(TXLstock* stock, tagToolList* tool, txpos position, txpos toward,
                               const tagSLm4x4s* posture, double* distance);
TXL_API long txlMillTouchFacets(tagfacets* facets, tagToolList* tool, txpos start, txpos end,
                                const tagSLm4x4s* facetPlacement, const tagSLm4x4s* posture, double* value);

// Collision of a facet set (placed by `placement`, then moved to each point) moving in a
// straight line from start to end (machine frame) with the stock: 0 clear, positive the
// query's answer at the first place that meets material, negative a failure; -1001 for a
// null stock, tile stock, set or matrix. Against the tile stock when forceTile is set or the
// stock keeps no profile facets (the tolerance is then half the tile size), else against
// the profile facets. A tolerance not above 0 means half the tile size. The set is tested
// at places one tolerance apart (at most 100,000), never at the start; a move shorter than
// 1e-4 in every axis only at its end; nothing when the swept box misses the tile stock.
TXL_API long txlLinColStockXFacets(TXLstock* stock, tagfacets* facets, txpos start, txpos end,
                                   const tagSLm4x4s* placement, long forceTile, double tolerance);

// The least distance a polygon facet can travel along `direction` before it touches the
// tile stock, with the stock placed for the test at stockPosition and its placement turned
// further by `matrix` (null: not turned); each facing polygon's vertices and edge midpoints
// are taken through `rotation` and moved by `offset` (no rotation: nothing is tested).
// 1 and the distance, 0 none, -1001 for a null stock or facet or a zero direction. The
// stock's placement is put back as it was, also on failure.
struct SLfacet;
TXL_API long txlFacetTouchStock(TXLstock* stock, SLfacet* facet, txpos stockPosition, const tagSLm4x4s* matrix,
                                txpos offset, const tagSLm4x4s* rotation, txpos direction, double* distance);
