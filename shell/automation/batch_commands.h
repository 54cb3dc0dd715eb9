// The command classes of the batch language and their factory.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "automation/batch_command.h"

namespace TXBATCH {

// The command object of class T for a line, with the class's extra constructor arguments.
template <class T, class... Extra>
std::unique_ptr<CBCommand> BatchMake(int index, int line, const std::vector<std::wstring>& words, BatchState& batch,
                                     Extra... extra)
{
    return std::make_unique<T>(index, line, words, batch, extra...);
}

// The command object for a line; null for an index outside -1..95.
std::unique_ptr<CBCommand> BatchCreateCommand(int index, int line, const std::vector<std::wstring>& words,
                                              BatchState& batch);
// The set-up commands (stocks, jigs, machine, tools, machine model, points, resolution and
// the coloured tool), and the run-control and switch commands; null for any other index.
std::unique_ptr<CBCommand> BatchCreateSetupCommand(int index, int line, const std::vector<std::wstring>& words,
                                                   BatchState& batch);
// The output and analysis commands (text output, work files, the report, sections, model
// comparison, thickness, holder results).
std::unique_ptr<CBCommand> BatchCreateOutputCommand(int index, int line, const std::vector<std::wstring>& words,
                                                    BatchState& batch);
// The analyses started as background jobs (model comparison, thickness); null otherwise.
std::unique_ptr<CBCommand> BatchCreateAnalysisCommand(int index, int line, const std::vector<std::wstring>& words,
                                                      BatchState& batch);
// ENTHICK's temporary work file of run runNo, slot 0 to 7, in the temporary folder; empty
// when there is no temporary folder.
std::wstring BatchThickenedStockPath(long runNo, int slot);
// Removes the temporary files the batch made (at shutdown) and clears their marks.
void BatchRemoveTempFiles(BatchState& batch, long runNo);
std::unique_ptr<CBCommand> BatchCreateRunCommand(int index, int line, const std::vector<std::wstring>& words,
                                                 BatchState& batch);
// The hole check and the feed-optimisation commands; null for any other index.
std::unique_ptr<CBCommand> BatchCreateHoleCommand(int index, int line, const std::vector<std::wstring>& words,
                                                  BatchState& batch);
std::unique_ptr<CBCommand> BatchCreateOptimizeCommand(int index, int line, const std::vector<std::wstring>& words,
                                                      BatchState& batch);

} // namespace TXBATCH
