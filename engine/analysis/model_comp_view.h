// The model comparison's result in the 3D views: the compared work's tile stock coloured by
// the classes its deviations reach.
#pragma once
#include <cstdint>

struct BassMdlcmpView;
struct SLbass;

// Show-mask bit: the stock in its class colours.
constexpr long kCompShowClasses = 0x1;
// Fills the display options for the work when it is the compared work, a result exists and
// the show mask asks for the class colours; false otherwise (the stock is drawn plain).
// flags receives the display-pass bits of the classes in use, graded the compared copy of
// the work's stock that carries the grades (drawn in place of the stock).
bool compFillResultView(int32_t work, BassMdlcmpView* view, uint32_t* flags, SLbass** graded);
