// The cut-point pick of the 5-axis grid: while the engine replays the moves in pick mode the
// cut slot cuts nothing and hands every swept triangle to the pick test instead; a picked
// point that lies on a triangle gets the move and the tool level that swept it. The pick
// list and its results live in the 5-axis cut state's engine-owned record.
#pragma once
#include <cstdint>
#include <vector>

#include "core/vector_angles.h"
#include "sl_types.h"

class tagToolList;

struct GridPickContact {
    bool found = false;
    txpos moveStart{}, moveEnd{};  // model coordinates of the move that swept the point
    PatchAxes axes;                // the move's direction and its angles to the axes
    bool arc = false;              // the move is an arc about arcCentre
    txpos arcCentre{};
    double arcRadius = 0;
    txpos toolAxis{0, 0, 1};       // from the tip up the tool
    txpos tip{};                   // the tool tip on the move, nearest the picked point
    txpos axisPoint{};             // the tool's axis level with the picked point
    double axisDistance = 0;       // from that axis point to the picked point
    double radius = 0;             // the tool's
    txpos contact{};               // where the triangle meets the line through the point
    txpos normal{};                // the triangle's normal, oriented away from the tool
    txpos triangle[3]{};
    int32_t level = -1;            // tool level of the contact, 0 at the tip
    // the path's state in the move
    int32_t toolNumber = 0;
    double feed = 0, spindleSpeed = 0;
    int64_t block = -1; // the move's block (its character position)
};

struct GridPickPoint {
    txpos point{};
    bool active = true;
    GridPickContact contact;
};

std::vector<GridPickPoint>& grdPickPoints();
// Picks a point (machine coordinates) on work's 5-axis grid by replaying the run's motion
// records in pick mode: its contact, found or not; the stock is left as it was. -1 when the
// work holds no 5-axis grid, 1 found, 0 not.
long grdPickReplay5Axis(int32_t work, const txpos& point, GridPickContact* contact);
// Starts a replay: the results are cleared, every point active, the slot in pick mode.
void grdStartPickReplay(const std::vector<txpos>& points);
void grdEndPickReplay();
// Where the tool stood when it reached the contact's picked point: the tip on the contact's
// move nearest the point (on an arc, on its circle towards the point; on a straight move,
// the point's distance along it, kept within the move), and from the tip and the tool's axis
// the axis point level with the point and its distance, and the tool's radius. 0, or -1
// without a contact, a point or a tool.
long grdPickContactPoint(GridPickContact* contact, const txpos* point, const tagToolList* tool);
// One swept triangle (model coordinates) of tool levels up to highestLevel: each unresolved
// point whose line along the triangle's normal meets it within two cells gets its contact.
// When every point has one, the replay stops cutting the move. 0.
long grdPickSweptTriangle(int32_t highestLevel, const txpos& outward, const txpos* triangle);
