// The revolved profile that a mill-turn machine keeps with a milled tile stock. Milling cuts
// the tile stock only; the profile that turning cuts follows it lazily: a milling move asks
// for the update, and the next turning move (or the end of a run or single block) carries
// the milled stock into the profile before it is turned or drawn.
#pragma once
#include <cstdint>

struct TXLstock;
struct WorkShapeDef;

constexpr long kMsgRevolvedUpdateFailed = -7909;

// Whether the machine definition describes a machine that turns and mills (its lathe mode).
bool mchMillTurn();
// Whether milled tile stocks keep their revolved profile up to date: a mill-turn machine, the
// revolved-update switch of the temporary environment settings and the tile edition.
bool tileRevolvedUpdateOn();
// Gives a stock just built from the shape its revolved profile when the machine is a
// mill-turn machine and the start-up asks for one (the shape's profile is built when it has
// none). 0, or the failure (the stock is then left without a profile, its tile stock kept).
long tileBuildStockProfile(TXLstock* stock, WorkShapeDef& shape);
// Carries the pending milling of the work's stock (every work's for a negative index) into
// its revolved profile while the update is on. Each failure is reported; the last one is
// returned, else 0.
long wrkApplyRevolvedStockCut(int32_t work);
