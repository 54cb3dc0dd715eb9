// The command classes of the batch language and their factory.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "automation/batch_command.h"

namespace TXBATCH {

// The command object for a line; null for an index outside -1..95.
std::unique_ptr<CBCommand> BatchCreateCommand(int index, int line, const std::vector<std::wstring>& words,
                                              BatchState& batch);

} // namespace TXBATCH
