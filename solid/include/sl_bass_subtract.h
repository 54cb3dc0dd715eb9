// Cutting the tile stock: every move's swept tool volume is removed from the stock on the
// worker pool, moves strictly in push order; results per move, the stock's running status,
// the volume cut between two points of the move sequence and the per-tile Z map.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "sl_bass_pool.h"
#include "sl_types.h"

struct SLbass;
struct tagfacets;
struct BassSubtractResult;

// Creates (or re-creates) the stock's subtraction engine; call before the first move.
// Without memory for it the stock is left without one (see slBassSubtractReady).
SL_API void slBassSubtractInit(SLbass* stock);
// True when the stock has its subtraction engine.
SL_API bool slBassSubtractReady(SLbass* stock);
// Copies the facets, takes a serial ticket and queues the move. Null facets: nothing.
SL_API void slBassSubtractPush(SLbass* stock, const tagfacets* facets, const tagSLm4x4s* matrix,
                               BassSubtractResult* result);
// Fills a place taken earlier with slBassThreadPoolPushSerialTarget; the engine owns `facets`
// (released with slReleaseFacets and free). `along`: for the volume of a straight move, its
// end minus its start in stock body coordinates, by which the removed volume is measured
// (zero for any other volume).
SL_API void slBassSubtractPush(SLbass* stock, BassTicket ticket, tagfacets* facets, const tagSLm4x4s* matrix,
                               BassSubtractResult* result, txpos along = txpos{0, 0, 0});
// A tool of revolution standing on the stock's Z axis, tip at its lowest point: the end
// below a cylinder of `radius` up to `height` above the tip. A move of such a tool is cut
// without a mesh: its swept volume is worked out over each board it reaches.
enum class BassSweepEnd : int32_t { Flat, Ball, Bull, Cone };
struct tagBassSweepTool {
    BassSweepEnd end = BassSweepEnd::Flat;
    double radius = 0;
    double cornerRadius = 0;  // bull-nose corner
    double coneRise = 0;      // cone: height gained per unit of radius
    double height = 0;        // top of the swept part above the tip
    uint8_t colour = 0;
};
// True when the stock takes such moves: it has its engine and is not turned on the table.
SL_API bool slBassSubtractTakesSweeps(SLbass* stock);
// Fills a place taken with slBassThreadPoolPushSerialTarget with the straight move of the
// tool from `from` to `to` (stock body coordinates of the tip). A tool or move the closed
// form cannot take (no radius, not finite) is refused with kSlBassErrBadArgument.
SL_API void slBassSubtractPushSweep(SLbass* stock, BassTicket ticket, const tagBassSweepTool& tool, txpos from,
                                    txpos to, BassSubtractResult* result);
// Records `code` (negative) as the result of a move whose volume could not be made and
// closes its place in turn, so that later moves still apply in order.
SL_API void slBassSubtractFail(SLbass* stock, BassTicket ticket, long code, BassSubtractResult* result);
// Queues a job (usually one that builds a swept volume) at the lowest priority.
SL_API void slBassSubtractPush(SLbass* stock, BassTask task);

// Results: 0 nothing changed, 1 the stock changed, negative an error.
SL_API BassSubtractResult* slBassSubtractCreateResult();
SL_API void slBassSubtractDestroyResult(BassSubtractResult* result);
// Waits for every move pushed before the call, then returns the code (not cleared).
SL_API long slBassSubtractGetResult(BassSubtractResult& result);
SL_API long slBassSubtractGetResult(SLbass* stock);
SL_API void slBassSubtractResetResult(SLbass* stock);
// A negative running status, which is then cleared; 0 otherwise. Does not wait.
SL_API long slBassSubtractGetLastError(SLbass* stock);
// Pushes one move and waits for it.
SL_API long slBassSubtractSync(SLbass* stock, const tagfacets* facets, const tagSLm4x4s* matrix);

// Cut volume: call both from serial tasks so that exactly the moves between them count.
SL_API void slBassSubtractCutVolumeInit(SLbass* stock);
SL_API double slBassSubtractCutVolumeTerm(SLbass* stock);
// Reads the height range of every board again, which the cuts keep current themselves: call it
// after changing boards by other means, while no move of the stock is in flight.
SL_API void slBassSubtractUpdateZMap(SLbass* stock);

// Runs the board boolean on one board read from dump files and writes the result as a dump.
// 0, or -1 for a malformed stock list.
SL_API int slSubtBassBoardFromDump(const std::wstring& stockPath, const std::wstring& toolPath,
                                   const std::wstring& resultPath);
