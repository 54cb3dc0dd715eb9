// The retract, traverse and descent triples of the queued blocks and the levels they take.
#include "analysis/opt_z_levels.h"

#include <algorithm>

namespace {

constexpr double kSamePosition = 1e-6; // mm

bool near(double a, double b) { return std::fabs(a - b) <= kSamePosition; }

// One straight move whose program frame is the machine's (no rotation or scale between).
bool plainMove(const OptZBlock& b)
{
    const OptZMove& m = b.move;
    return b.moves == 1 && m.absolute && near(m.to.x - m.from.x, m.machineDelta.x) &&
           near(m.to.y - m.from.y, m.machineDelta.y) && near(m.to.z - m.from.z, m.machineDelta.z);
}

bool alongZ(const OptZMove& m) { return near(m.from.x, m.to.x) && near(m.from.y, m.to.y); }

bool isRetract(const OptZBlock& b) { return plainMove(b) && alongZ(b.move) && b.move.to.z > b.move.from.z + kSamePosition; }

bool isTraverseAfter(const OptZBlock& b, const OptZMove& retract)
{
    const OptZMove& m = b.move;
    return plainMove(b) && m.rapid && m.tool == retract.tool && near(m.from.z, retract.to.z) && near(m.to.z, m.from.z) &&
           !alongZ(m) && std::isfinite(m.clearance);
}

bool isDescentAfter(const OptZBlock& b, const OptZMove& traverse)
{
    const OptZMove& m = b.move;
    return plainMove(b) && m.tool == traverse.tool && alongZ(m) && near(m.from.z, traverse.to.z) &&
           m.to.z < m.from.z - kSamePosition;
}

// The next block after `from` that moved at all: blocks without a move stand between freely.
size_t nextMoving(const std::vector<OptZBlock>& blocks, size_t from)
{
    size_t i = from + 1;
    while (i < blocks.size() && blocks[i].moves == 0)
        ++i;
    return i;
}

} // namespace

std::vector<OptZLowering> optLowerTraverses(const std::vector<OptZBlock>& blocks, double margin, double increment)
{
    std::vector<OptZLowering> out;
    const double step = increment > 0.0 ? increment : 0.001;
    for (size_t a = 0; a < blocks.size(); ++a) {
        if (!isRetract(blocks[a]))
            continue;
        const size_t t = nextMoving(blocks, a);
        if (t >= blocks.size() || !isTraverseAfter(blocks[t], blocks[a].move))
            continue;
        const size_t d = nextMoving(blocks, t);
        if (d >= blocks.size() || !isDescentAfter(blocks[d], blocks[t].move))
            continue;
        const OptZMove& traverse = blocks[t].move;
        const double lowest = traverse.to.z - (traverse.clearance - std::max(margin, 0.0));
        const double resolution = std::isfinite(traverse.resolution) ? std::max(traverse.resolution, 0.0) : 0.0;
        // up to the increment the program is written in: the model rounds its heights to its
        // step, so the margin is eaten into by no more than half that, and the ends of the
        // retract and descent not at all
        const auto upToStep = [step](double z) { return std::ceil(z / step - 1e-6) * step; };
        const double level = std::max(upToStep(lowest - 0.5 * resolution),
                                      upToStep(std::max(blocks[a].move.from.z, blocks[d].move.to.z)));
        if (level < traverse.to.z - step * 0.5)
            out.push_back({a, t, level});
    }
    return out;
}
