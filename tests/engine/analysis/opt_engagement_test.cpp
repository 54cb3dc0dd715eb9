// The engagement a short level move of the 3-axis grid takes over from the engaged move
// before it, on a grid of 0.5 mm cells (a short move is up to 0.75 mm, the carry 0.72 mm).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysis/opt_engagement.h"

namespace {

constexpr double kPitch = 0.5, kHeightStep = 0.01;

struct Step {
    OptGridMove move;
    double counted; // the volume the optimisation counts for it
};

struct Case {
    const char* name;
    std::vector<Step> steps;
};

// level moves along X, ramps and plunges with their rise
OptGridMove level(double length, double volume) { return {length, length, 0.0, volume}; }
OptGridMove sloped(double xy, double dz, double volume)
{
    return {std::hypot(xy, dz), xy, dz, volume};
}

TEST(GridEngagementCarry, ShortLevelMovesTakeOverTheEngagementBeforeThem)
{
    const Case cases[] = {
        {"after a long cut, 5 mm3/mm",
         {{level(10.0, 50.0), 50.0}, {level(0.3, 0.0), 1.5}}},
        {"until 1.44 pitches of travel are used up",
         {{level(10.0, 50.0), 50.0}, {level(0.3, 0.0), 1.5}, {level(0.3, 0.0), 1.5}, {level(0.3, 0.0), 1.5},
          {level(0.3, 0.0), 0.0}}},
        {"a long level move takes over nothing",
         {{level(10.0, 50.0), 50.0}, {level(0.8, 0.0), 0.0}}},
        {"a short engaged move carries its own over what is left of 1.44 pitches",
         {{level(0.5, 2.5), 2.5}, {level(0.3, 0.0), 1.5}, {level(0.3, 0.0), 0.0}}},
        {"a plunge that cut is taken over by the level moves after it",
         {{sloped(0.0, -5.0, 100.0), 100.0}, {level(0.3, 0.0), 6.0}}},
        {"a plunge in air ends the carry",
         {{level(10.0, 50.0), 50.0}, {sloped(0.0, -5.0, 0.0), 0.0}, {level(0.3, 0.0), 0.0}}},
        {"a ramp in air ends the carry",
         {{level(10.0, 50.0), 50.0}, {sloped(2.0, -1.0, 0.0), 0.0}, {level(0.3, 0.0), 0.0}}},
        {"a short move that rises takes over nothing",
         {{level(10.0, 50.0), 50.0}, {sloped(0.3, 0.1, 0.0), 0.0}}},
        {"nothing engaged before: air stays air", {{level(0.3, 0.0), 0.0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OptEngagementCarry carry;
        for (size_t i = 0; i < c.steps.size(); ++i)
            EXPECT_NEAR(optCarryEngagement(carry, c.steps[i].move, kPitch, kHeightStep), c.steps[i].counted, 1e-9)
                << "move " << i;
    }
}

} // namespace
