// The tile stock: a box cut into square tiles whose X and Y boards hold the section of the
// material as chains of 16-byte bars. Creation and tile-size items, grid forming, files,
// measures, placement and erasing. The record itself is private to txsolid.
#pragma once
#include <cstdint>

#include "sl_geom_status.h"
#include "sl_types.h"

struct SLbass;
struct tagBitmem;

// Record generations recorded by the stock files of the cutting library.
constexpr long kBassStructSizeCurrent = 944;
constexpr long kBassStructSizeOlder = 9552;

// File forms of slWriteFileBass and its open modes.
constexpr long kBassFileClassic = 0;
constexpr long kBassFileHeadedV1 = 1;
constexpr long kBassFileHeadedV2 = 2;
constexpr long kBassOpenAppend = 0;
constexpr long kBassOpenCreate = 1;

// View-section axes.
constexpr int kBassAxisX = 601;
constexpr int kBassAxisY = 602;
constexpr int kBassAxisZ = 603;

// The tile-size items exchanged in one call. A negative dItem1 asks for step dStep (1..14).
struct tagBassItems {
    double dItem0;
    double dItem1;
    double dStep;
};

// Creation, clearing and items.
SL_API SLbass* slCreateBass();
SL_API SLbass* slDestroyBass(SLbass* stock);  // always null
SL_API void slClearBass(SLbass* stock);
SL_API long slGetBassStructSize(long flag);
SL_API long slCheckCompatibleBass(long size);
SL_API void slResetBassItems(SLbass* stock, int which);
SL_API long slSetBassItems(SLbass* stock, int which, double value);
SL_API long slGetBassItems(SLbass* stock, int which, double* out);
SL_API long slSetBassAllItems(SLbass* stock, tagBassItems* items);
SL_API long slGetBassAllItems(SLbass* stock, tagBassItems* items);
SL_API long slChangeColorBass(SLbass* stock, int colour);

// Grid forming.
SL_API int slFormBass(SLbass* stock, txpos* min, txpos* max);
SL_API int slSpecFormBass(SLbass* stock, txpos* corner, txpos* max, txpos* origin, double* tileSize);
SL_API long slCalcTileSizeBass(txpos* min, txpos* max, long step, double factor, double* out);
SL_API long slGetBassTileSizeInBody(SLbass* stock, txpos& low, txpos& high);
// Edge length of one tile (the stock's resolution); 0 for a null or unformed stock.
SL_API double slGetBassTileSize(const SLbass* stock);
// A new stock over [min, max] on the source's tile lattice holding the source's bars with
// heights re-quantised to the new Z scale; null when it cannot be formed. The caller owns it.
SL_API SLbass* slBassTileExpand(const SLbass* source, txpos min, txpos max);
// Sizes a tile bit set for this stock's grid, all bits clear (a comparison target's exact-check set).
SL_API void slBuildBassTileState(SLbass* stock, tagBitmem* bits);
// Hands the stock a tile bit set, sized as above, that the next mesh build marks where pieces
// of the mesh overlap; the stock owns it from here (a previous one is freed). -502 without
// a stock (the set stays the caller's).
SL_API long slSetBassExactCheckTiles(SLbass* stock, tagBitmem* bits);

// Files: a stock body at a byte offset of a file.
SL_API long slWriteFileBass(const wchar_t* fileName, const SLbass* stock, long openMode, long form);
SL_API int slReadFileBass(const wchar_t* fileName, int offset, int* endPosition, SLbass* stock, int unused,
                          wchar_t headerOnly);

// Measures.
SL_API double slVolumeBass(const SLbass* stock);
SL_API double slGetTileBassSize(const SLbass* stock, int tile);
SL_API double slBassSizeToVolume(const SLbass* stock, double area);
SL_API double slSurfaceBass(const SLbass* stock);
SL_API txpos slGravityBass(const SLbass* stock);
SL_API long slInitSubtSizeBass(SLbass* stock);
SL_API long slGetBassCutVolume(SLbass* stock, double* out);
SL_API int slMinMaxBass(txpos* min, txpos* max, const SLbass* stock);
SL_API int slMinMaxBassInWorld(txpos* min, txpos* max, const SLbass* stock);
// The box the stock's header keeps, in world axes before its posture: a stock read without
// its bars has it too. kSlOk, or an error for a null stock.
SL_API int slHeaderBoxBassInWorld(txpos* min, txpos* max, const SLbass* stock);

// Placement and view section.
SL_API int slTransBass(SLbass* stock, txpos v);
SL_API int slPositionBass(SLbass* stock, txpos p);
SL_API int slSetAncPointBass(SLbass* stock, txpos a);
SL_API txpos slGetBassOriginInBody(SLbass* stock);
SL_API txpos slGetBodyOriginInWorld(SLbass* stock);
SL_API txpos slGetBassOriginInWorld(SLbass* stock);
SL_API int slSetBassMc(SLbass* stock);
// Everything that places the stock in the world: matrices, posture angles and origins.
struct SLbassPlacementState {
    tagSLm4x4s placement, placementInv, postureInv, posture, rotation;
    double rotA, rotB, rotC;
    txpos bodyOrigin, bassOrigin;
};
SL_API long slGetBassPlacementState(const SLbass* stock, SLbassPlacementState* state);
SL_API long slSetBassPlacementState(SLbass* stock, const SLbassPlacementState* state);
// The rotation the posture is worked out from (slSetBassPosture); 0, or the no-stock status.
SL_API long slSetBassRotation(SLbass* stock, const tagSLm4x4s* rotation);
SL_API void slSetBassViewSec(SLbass* stock, int active, int axis, const txpos& point, long reverse, int colour);
SL_API bool slConvertAxisBassViewSec(const SLbass* stock, long axis, long reverse, long& outAxis, long& outReverse);

// Erasing material without cutting.
SL_API int slEraseBassTile(SLbass* stock, int tile);
SL_API int slEraseBassTileBoard(SLbass* stock, int column, int row, int z);
