// The model comparison's result in the 3D views: the compared work's tile stock coloured by
// the classes its deviations reach.
#pragma once
#include <cstdint>

struct BassMdlcmpView;
struct ModelCompState;
struct SLbass;

// Show-mask bits: the stock in its class colours; the outer faces of the compared region's
// areas; the areas that hold gouge, and uncut, deviations.
constexpr long kCompShowClasses = 0x1;
constexpr long kCompShowDesign = 0x2;
constexpr long kCompShowContours = 0x4;
constexpr long kCompShowGougeAreas = 0x8;
constexpr long kCompShowUncutAreas = 0x10;
// Fills the display options for the work when it is the compared work, a result exists and
// the show mask asks for the class colours; false otherwise (the stock is drawn plain).
// flags receives the display-pass bits of the classes in use, graded the compared copy of
// the work's stock that carries the grades (drawn in place of the stock).
bool compFillResultView(int32_t work, BassMdlcmpView* view, uint32_t* flags, SLbass** graded);

// Divides the compared region into its areas and notes in each the highest class of either
// kind that its deviations reach (after a comparison, before it is drawn).
void compBuildResultAreas(ModelCompState& state);
// Beside the drawn compared work, as the show mask asks: the design translucent where the
// comparison places it, and its box as a line overlay.
void compDrawDesign(int32_t work);
// Over the drawn compared work, as line overlays: the region's outer faces, and the areas
// holding gouge or uncut deviations in their highest class's colour, as the show mask asks.
void compDrawResult(int32_t work);
