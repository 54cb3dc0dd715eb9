// The feed-optimisation commands.
#include "automation/batch_command_table.h"
#include "automation/batch_commands.h"

namespace TXBATCH {

std::unique_ptr<CBCommand> BatchCreateOptimizeCommand(int, int, const std::vector<std::wstring>&, BatchState&)
{
    return nullptr;
}

} // namespace TXBATCH
