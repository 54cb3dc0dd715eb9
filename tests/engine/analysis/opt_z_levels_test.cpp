// Which retract, traverse and descent triples the Z optimisation lowers, and to what level.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "analysis/opt_z_levels.h"

namespace {

// Builds a block of one move by tool 1, with the machine travel equal to the programmed travel. A
// clearance left out stays NAN, which stands for a traverse that was not measured. The resolution
// keeps its default until a case sets it.
OptZBlock block(txpos from, txpos to, bool rapid, double clearance = NAN)
{
    OptZBlock b;
    b.moves = 1;
    b.move = {from, to, {to.x - from.x, to.y - from.y, to.z - from.z}, rapid, true, 1, clearance};
    return b;
}

// A retract from Z25 to Z80, a traverse 50 over the stock, a descent to Z32.
std::vector<OptZBlock> triple()
{
    // With 50 of clearance at Z80 the stock top lies at Z30, so a margin of 10 gives level 40,
    // above both the retract's start at 25 and the descent's end at 32.
    return {block({30, 40, 25}, {30, 40, 80}, true), block({30, 40, 80}, {70, 40, 80}, true, 50.0),
            block({70, 40, 80}, {70, 40, 32}, true)};
}

TEST(ZOptimisationLevels, OnlyAPlainTripleIsLoweredAndNeverIntoTheMargin)
{
    // Marks the cases that expect no lowering; the real levels here are all positive, so -1 cannot
    // be mistaken for one.
    constexpr double kNone = -1.0;
    struct Case {
        const char* what;
        std::function<void(std::vector<OptZBlock>&)> change;
        double margin, level;
    };
    // The expected level is the highest of stock top plus margin, retract start and descent end,
    // rounded up to the 0.001 increment. A clearance of 49.9996 gives 40.0004 and so 40.001, but a
    // resolution of 0.002 absorbs the 0.0004 and leaves 40. The retract's start gets no such
    // allowance: 45.0004 becomes 45.001. A case that shifts an end point shifts machineDelta with
    // it, or the move would look like one in a rotated frame.
    const Case cases[] = {
        {"80 - (50 - 10)", [](auto&) {}, 10.0, 40.0},
        {"no margin: the descent's end", [](auto&) {}, 0.0, 32.0},
        {"the retract's start", [](auto& b) { b[0].move.from.z = 45; b[0].move.machineDelta.z = 35; }, 10.0, 45.0},
        {"up to the increment", [](auto& b) { b[1].move.clearance = 49.9996; }, 10.0, 40.001},
        {"within the model's height step of it",
         [](auto& b) { b[1].move.clearance = 49.9996, b[1].move.resolution = 0.002; }, 10.0, 40.0},
        {"the retract's start, up to the increment",
         [](auto& b) { b[0].move.from.z = 45.0004, b[0].move.machineDelta.z = 34.9996, b[1].move.resolution = 0.001; },
         10.0, 45.001},
        {"a block without a move between", [](auto& b) { b.insert(b.begin() + 1, OptZBlock{}); }, 10.0, 40.0},
        {"through the stock", [](auto& b) { b[1].move.clearance = -5.0; }, 10.0, kNone},
        {"not measured", [](auto& b) { b[1].move.clearance = NAN; }, 10.0, kNone},
        {"no stock under it", [](auto& b) { b[1].move.clearance = std::numeric_limits<double>::infinity(); }, 10.0,
         kNone},
        {"a traverse at feed", [](auto& b) { b[1].move.rapid = false; }, 10.0, kNone},
        {"a traverse of two moves", [](auto& b) { b[1].moves = 2; }, 10.0, kNone},
        {"an incremental retract", [](auto& b) { b[0].move.absolute = false; }, 10.0, kNone},
        {"a rotated frame", [](auto& b) { b[1].move.machineDelta = {0, 40, 0}; }, 10.0, kNone},
        {"another tool descends", [](auto& b) { b[2].move.tool = 2; }, 10.0, kNone},
        {"a slanted retract", [](auto& b) { b[0].move.from.x = 29; b[0].move.machineDelta.x = 1; }, 10.0, kNone},
        {"a descent that rises", [](auto& b) { b[2].move.to.z = 90; b[2].move.machineDelta.z = 10; }, 10.0, kNone},
    };
    for (const Case& c : cases) {
        // A fresh triple for each case, as the change edits the blocks in place.
        std::vector<OptZBlock> blocks = triple();
        c.change(blocks);
        const std::vector<OptZLowering> lowered = optLowerTraverses(blocks, c.margin, 0.001);
        if (c.level == kNone) {
            EXPECT_TRUE(lowered.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(lowered.size(), 1u) << c.what;
        EXPECT_EQ(lowered[0].retract, 0u) << c.what;
        // Counted from the end, because the case with an empty block inserted moves the traverse
        // from index 1 to 2.
        EXPECT_EQ(lowered[0].traverse, blocks.size() - 2) << c.what;
        EXPECT_NEAR(lowered[0].level, c.level, 1e-9) << c.what;
    }
}

} // namespace
