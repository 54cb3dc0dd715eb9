// The display states of the recorded holes and the hole data's coordinate choice.
#include "analysis/hole_state.h"

#include "analysis/hole_check.h"
#include "analysis/hole_list.h"
#include "core/engine_lock.h"
#include "gui_hole.h"
#include "core/engine_status.h"

namespace {

// Keeps one state value for each hole in the list, a show switch and a coordinate choice, in a
// single HoleDisplay. The states are reached through holeDisplayStates(), which first fits them to
// the hole list, so the gui functions work on as many states as there are holes.
constexpr long kLastCoordChoice = 2;

struct HoleDisplay {
    std::vector<long> states;
    int16_t shown = 0;
    long coord = kLastCoordChoice;
};

HoleDisplay& display()
{
    static HoleDisplay d;
    return d;
}

} // namespace

std::vector<long>& holeDisplayStates()
{
    std::vector<long>& states = display().states;
    // Holes added since the last call start at 0 and earlier ones keep their state; a shorter list
    // drops the states past its end.
    states.resize(holHoleList().Holes().size(), 0);
    return states;
}

void guiSetShowHole(int16_t on)
{
    CEngineLockGuard lock;
    display().shown = on ? 1 : 0;
}

int16_t guiGetShowHole()
{
    CEngineLockGuard lock;
    return display().shown;
}

bool holeDisplayShown() { return display().shown != 0; }

long guiInitHoleState(long state)
{
    CEngineLockGuard lock;
    std::vector<long>& states = holeDisplayStates();
    if (states.empty())
        return kEngFailed;
    std::fill(states.begin(), states.end(), state);
    return 0;
}

int guiSetHoleState(long index, long filter, int16_t on)
{
    CEngineLockGuard lock;
    std::vector<long>& states = holeDisplayStates();
    std::vector<size_t> indices;
    // The index counts within the filtered holes: if the filter gives holes 2, 5 and 9, index 1
    // means hole 5.
    if (!holeFilterIndices(filter, &indices) || index < 0 || static_cast<size_t>(index) >= indices.size())
        return kEngFailed;
    if (on == 1)
        states[indices[index]] |= kHoleStateMarked;
    return 0;
}

long guiGetHoleState(long index)
{
    CEngineLockGuard lock;
    const std::vector<long>& states = holeDisplayStates();
    return index >= 0 && static_cast<size_t>(index) < states.size() ? states[index] : kEngFailed;
}

void guiSetCoord(long choice)
{
    CEngineLockGuard lock;
    // A choice outside 0 to 2 is ignored and the previous one stays.
    if (choice >= 0 && choice <= kLastCoordChoice)
        display().coord = choice;
}

long guiGetCoord()
{
    CEngineLockGuard lock;
    return display().coord;
}
