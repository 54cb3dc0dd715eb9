// The tool-path chain.
#include "view/tool_path.h"

namespace {

constexpr int kCuttingStep = 3, kRapidStep = 5;

std::vector<ToolPathBlock>& chain()
{
    static std::vector<ToolPathBlock> blocks(1);
    return blocks;
}

std::vector<ToolPathArc>& arcs()
{
    static std::vector<ToolPathArc> list;
    return list;
}

} // namespace

const std::vector<ToolPathBlock>& viewPathDisplayChain() { return chain(); }

const std::vector<ToolPathArc>& viewToolPathArcs() { return arcs(); }

void viewResetToolPath()
{
    chain().assign(1, ToolPathBlock{});
    arcs().clear();
}

void viewAddToolPathPoint(ToolPathPoint step, const ToolPathArc* arc, bool startsArc)
{
    if (step.stepType != kCuttingStep && step.stepType != kRapidStep)
        return;
    std::vector<ToolPathBlock>& blocks = chain();
    if (blocks.back().points.size() >= kToolPathBlockPoints) {
        // the next block starts at the last point so the drawn line stays joined
        ToolPathBlock next;
        next.number = static_cast<int32_t>(blocks.size());
        next.points.reserve(kToolPathBlockPoints); // every block but the last fills up
        next.points.push_back(blocks.back().points.back());
        blocks.push_back(std::move(next));
    } else if (blocks.size() == 1 && blocks[0].points.empty()) {
        blocks[0].number = 0;
    }
    if (arc && startsArc)
        arcs().push_back(*arc);
    step.arc = arc && !arcs().empty() ? static_cast<int32_t>(arcs().size() - 1) : -1;
    blocks.back().points.push_back(step);
}
