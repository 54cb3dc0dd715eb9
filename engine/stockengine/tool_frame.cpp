/*
 * Keeps one optional head rotation per path, which the setter stores and the query multiplies in
 * ahead of the kinematic matrix; both use the path current at the call.
 */
#include "stockengine/tool_frame.h"

#include <array>
#include <optional>

#include "core/axis_table.h"
#include "core/engine_state.h"
#include "kinematics/kin_matrix.h"
#include "kinematics/kin_path_record.h"
#include "kinematics/kin_work_frame.h"
#include "sl_matrix.h"

namespace {

std::array<std::optional<tagSLm4x4s>, kKinPaths>& headToolTurns()
{
    static std::array<std::optional<tagSLm4x4s>, kKinPaths> turns;
    return turns;
}

std::optional<tagSLm4x4s>& currentHeadToolTurn()
{
    const int32_t path = ncCurrentPath();
    // A path outside the table, such as -1, shares slot 0 with path 0.
    return headToolTurns()[path >= 0 && path < kKinPaths ? static_cast<size_t>(path) : 0];
}

} // namespace

tagSLm4x4s stkToolToMachine()
{
    const bool turning = (engState().ncEngineModeFlags & kModeTurning) != 0;
    const tagSLm4x4s toMachine = kinToSL(kinToolToWork(!turning));
    const std::optional<tagSLm4x4s>& head = currentHeadToolTurn();
    return head ? slM4x4Concate(*head, toMachine) : toMachine;
}

void stkSetHeadToolTurn(const tagSLm4x4s* turn)
{
    std::optional<tagSLm4x4s>& kept = currentHeadToolTurn();
    kept.reset();
    if (!turn)
        return;
    kept = *turn;
    // Row-vector matrices hold their shift here; left in, it would carry into the combined matrix.
    kept->m[12] = kept->m[13] = kept->m[14] = 0.0;
}
