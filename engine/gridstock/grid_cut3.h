// The cut slot of the 3-axis grid: a milling move lowers every cell the tool sweeps to the
// lowest height of the tool surface above it. The sweep of a straight move is evaluated per
// cell, exactly for the tool's radial profile (arcs arrive as their straight steps).
#pragma once
#include <cstdint>
#include <limits>
#include <vector>

#include "sl_types.h"
#include "core/engine_status.h"

class tagToolList;
struct CutToolProfile;
struct StockCutMove; // stockengine/stock_engine.h
struct GridStock;

constexpr long kMsgGridTurningTool = -7005;
constexpr long kMsgGridProtectedCut = -5004;

// One span of a tool's lowest surface: between radii r0 and r1 the surface follows the
// outline segment from (ar, az) to (br, bz), straight, or an arc about (cr, cz) of radius rho
// when rho > 0 (side +1 the half above the centre, -1 the half below).
struct GridCutterSpan {
    double r0, r1;
    double ar, az, br, bz;
    double cr, cz, rho, side;
};

// The radial profile of a milling tool as the grid cuts with it: the height of the tool
// surface above the tip at a distance from the axis. Built from the engine's cut profile of
// the current tool (spans of its outline, arcs kept as arcs so that volumes stay exact), or
// given as a plain rounded cutter (radius and corner, no spans).
struct GridCutter {
    double radius = 0;       // of the widest level
    double corner = 0;       // without spans: corner radius, 0 flat, radius ball
    std::vector<GridCutterSpan> spans; // by rising radius
    bool convex = true;      // the surface's slope never falls with the radius
    // Bull-nose and mill tools: stock above the cutting length that the tool first meets
    // within a cell of its rim is cut as any other, not met by the shank.
    bool rimCutsFreely = false;
    // Height of the tool surface above the tip at distance r (r <= radius).
    double heightAt(double r) const;
    // The lowest height of the surface above the tip, over every radius.
    double lowestHeight() const;
    // The whole underside lies at the tip's height.
    bool flatBottom() const;
};

// The cutter of the profile's tool levels; false when the profile has none.
bool gridCutterOfProfile(const CutToolProfile& profile, GridCutter* out);

// The underside of the holder levels of a cut profile (its bottom face across the shank,
// then its outline), heights above the tool's tip; false without holder levels.
bool gridHolderOfProfile(const CutToolProfile& profile, GridCutter* out);

// The cutter of a milling tool: its cut profile, or a flat disc of its diameter when its
// profile gives none; false for a turning tool, a face mill or chamfer tool (the grid has no
// outline for them) or a tool without a diameter.
bool gridCutterOfTool(const tagToolList& tool, GridCutter* out);

// What a sweep found: cells it lowered (or would lower), those of them standing above the
// cutting length (cut, marked as a collision), and protected cells it left, with the nearest
// distance from the tool axis and the deepest reach below their tops of those (mm).
struct GridSweepResult {
    int64_t lowered = 0;
    int64_t shankHits = 0;
    int64_t protectedHits = 0;
    double nearest = std::numeric_limits<double>::infinity();
    double deepest = -std::numeric_limits<double>::infinity();
    int32_t contactX = 0, contactY = 0; // the cell of the nearest protected contact
    int64_t removedUnits = 0;            // height units the written cells lost, in quarter cells
    int64_t removedLastRow = 0;          // the same of the last row, in half cells along X
    // the highest material a lowered cell held above the tool tip there (mm)
    double engaged = -std::numeric_limits<double>::infinity();
};

// The volume a sweep removed from the box (mm3).
double grdSweptVolume(const GridStock& g, const GridSweepResult& swept);

// Sweeps the cutter's tip from a to b (model coordinates) through the 3-axis grid. With
// write false the cells are only tested. Material more than cutLimit above the tip is met by
// the shank. Huge or non-finite positions never index outside the grid: the swept cells are
// clamped to it, and a move with a non-finite end cuts nothing.
GridSweepResult grdSweepTool3Axis(const GridCutter& cutter, const txpos& a, const txpos& b, bool write, uint16_t colour,
                                double cutLimit = std::numeric_limits<double>::infinity());

// A test-only sweep for the checks that ask whether the cutter meets free stock and where it
// meets protected cells: once one free cell is met, lowered is at least 1 and the other free
// cells are not solved (nor shankHits nor engaged); protected cells are all solved, so their
// count, nearest and deepest contact and its cell are those of the full sweep.
GridSweepResult grdProbeTool3Axis(const GridCutter& cutter, const txpos& a, const txpos& b);

// The least height of the cutter's surface above the stock along the move (mm), over every
// stock cell the cutter covers: negative where it reaches into the stock, infinity when it
// covers no stock. The grid is only read.
double grdSweepClearance3Axis(const GridCutter& cutter, const txpos& a, const txpos& b);

// Whether the cutter, widened by the distance and lowered by it (a disc of radius + distance
// at distance below the tip), stays off every stock cell along the move: a cell standing as
// high as the disc, or higher, is met. The feed optimisation's test of a move that cut
// nothing: met, the move passed near the stock.
bool grdMoveIsClear(const GridCutter& cutter, const txpos& a, const txpos& b, double distance);

// What the tool surface of a move from a to b reaches over cell (ix, iy): the height a cut
// would leave there (height units, clamped as a cut writes it) and the tip where the surface
// is lowest over the cell; false when the tool never covers the cell.
struct GridCellReach {
    int32_t height = 0;
    txpos tip{};
};
bool grdCutterReachAt(const GridCutter& cutter, const txpos& a, const txpos& b, int32_t ix, int32_t iy,
                      GridCellReach* out);

// Where the work's model coordinates start in the machine: the grid is built in the work's
// own frame and moves with the work's placement. The moves reach the grid on the work (the
// tables' turn taken back, a tilted plane's frame already in their points), so the
// program's frame of the moment does not move the origin.
txpos grdWorkOrigin(int32_t work);

// The cut slot of the 3-axis grid edition; 1 when the move was processed, -1 when it was
// refused (a work index outside the table, a turning tool, a grid holding a comparison
// result), else 0. Moves reaching more than a tenth of the stock's height above its top are
// clipped there (not with the Z optimisation on). With the stock collision check on, a rapid
// move that meets stock is cut and reported, and material above the cutting length is met
// by the shank. A motion that ran into protected (jig) cells is reported once, on its last
// step, with a collision detail record linked to the message. With the check on, the holder
// swept along the move must stay clear of the stock too. With the cut-volume accounting on,
// a cutting move adds what it removed to the run's cut volume.
int32_t grdCutMove3Axis(int32_t work, const StockCutMove& move);
// At the run reset of the 3-axis grid edition: the lengths the tool-length optimisation
// found for the channel's tools start over (the cutting length each tool needs and the protrusion that keeps its holder
// off the stock).
void grdResetToolLengthNeeds();
