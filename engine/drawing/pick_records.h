// The engine's pick list as a record: the elements a view's picks found since picking
// started, in pick order, each with the detail record the detail build finds for it (the
// move and tool that cut a picked stock point; the passes that drilled a picked hole). Every
// picker fills it (the works, the stock engines, the view); the pick functions are the
// view's (view/pick_list.h).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "sl_types.h"

// Element kinds.
constexpr uint32_t kPickKindStockPoint = 0x4; // a point on a work's stock (ref: the work)
constexpr uint32_t kPickKindProfileForm = 0x80; // a form of a work's revolved profile (ref: the work)
// A picked line or arc of a revolved profile (ref: the work): start and end its ends, point
// the cursor's place between them, values[0] the distance of the ends; a line's centre the
// ends' midpoint, an arc's its centre, with values[1] its radius.
constexpr uint32_t kPickKindLineForm = 0x10008;
constexpr uint32_t kPickKindArcForm = 0x20008;

// One pass of a tool down a picked hole.
struct PickHoleHit {
    int32_t toolNumber = 0;
    double feed = 0, spindleSpeed = 0;
    int32_t block = -1; // the block that began the pass (its character position)
    std::wstring toolName;
};

// What the detail build found for an element.
struct PickDetail {
    int32_t toolNumber = 0;
    double feed = 0, spindleSpeed = 0;
    double toolRadius = 0;
    txpos tip{};            // the tool tip where its surface met the point
    txpos axisPoint{};      // the tool's axis at the point's height
    double axisDistance = 0; // from the axis to the point, in plan
    txpos point{};          // the picked point
    txpos toolAxis{0, 0, 1};
    txpos moveDirection{};   // unit direction of the move
    txpos moveStart{}, moveEnd{};
    bool aboveCuttingPart = false; // the point lies above the tool's cutting length
    double heightAboveCut = 0;     // then: how far above
    bool arc = false;
    double arcRadius = 0;
    int64_t block = -1; // the block of the move (its character position), -1 unknown
    // the picked hole: its entrance and depth
    txpos holeEntrance{};
    double holeDepth = 0;
};

struct PickElement {
    uint32_t kind = 0;
    int32_t ref = -1;
    txpos point{}, vector{}, start{}, end{}, centre{};
    double values[4] = {0, 0, 0, 0};
    std::wstring name;
    int32_t hole = -1; // the picked hole's index in the engine's hole list, or -1
    long tilePick = -1; // the point's detail pick on the work's tile stock, or -1
    bool hasDetail = false;
    PickDetail detail;
    std::vector<PickHoleHit> holeHits;
};

struct PickListState {
    uint32_t attribute = 0; // the pick mode word the pick start gave
    bool active = false;
    std::vector<PickElement> elements;
};
PickListState& pickList();
