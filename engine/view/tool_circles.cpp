// The tool circles of the tool-path display.
#include "view/tool_circles.h"

#include "motion/motion_state.h"

#include <GL/gl.h>

#include <cmath>

namespace {

constexpr int kCircleSegments = 32;

std::deque<ToolCircleBlock>& blocks()
{
    static std::deque<ToolCircleBlock> chain;
    return chain;
}

} // namespace

void viewAddToolCircle(double x, double y)
{
    const CuttingData& tool = motPathMotion().cutting;
    if (tool.toolValue < 0 || !(tool.diameter > 0) || !std::isfinite(x) || !std::isfinite(y))
        return;
    std::deque<ToolCircleBlock>& chain = blocks();
    if (chain.empty() || chain.back().circles.size() >= kToolCircleBlockSize) {
        chain.emplace_back();
        chain.back().circles.reserve(kToolCircleBlockSize);
    }
    chain.back().circles.push_back({{x, y, motionExecState().stepPoint.z}, tool.diameter});
}

void viewResetToolCircles() { blocks().clear(); }

const std::deque<ToolCircleBlock>& viewToolCircleBlocks() { return blocks(); }

void viewDrawToolCircles()
{
    constexpr double kTurn = 6.283185307179586;
    for (const ToolCircleBlock& block : blocks())
        for (const ToolCircle& c : block.circles) {
            const double r = c.diameter / 2;
            glBegin(GL_LINE_LOOP);
            for (int i = 0; i < kCircleSegments; ++i) {
                const double a = kTurn * i / kCircleSegments;
                glVertex3d(c.centre.x + r * std::cos(a), c.centre.y + r * std::sin(a), c.centre.z);
            }
            glEnd();
        }
}
