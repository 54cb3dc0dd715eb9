// The options of an arc keyword's definition, in any of its option slots: the turn-count
// forms (mazatrol P, tosnuc L with the lead) and the letter of the radius word.
#include <cmath>

#include "engine/handlers/program_run_fixture.h"
#include "handlers/arc_geometry.h"
#include "support/record_codes.h"

namespace {

class ArcOptionsRun : public ProgramRun {};

TEST_F(ArcOptionsRun, TheDefinitionsOptionsChooseTheArcsForm)
{
    struct Case {
        const char* definition; // the clockwise arc keyword's line
        const char* block;
        double turns, endZ, centreX;
    };
    const Case cases[] = {
        {"CLW_MOVE  G02", "G02 X0. Y0. I5. J0. P3", 1, 0, 5},
        {"CLW_MOVE  G02  mazatrol", "G02 X0. Y0. I5. J0. P3", 3, 0, 5},
        {"CLW_MOVE  G02  spare  mazatrol", "G02 X0. Y0. I5. J0. P3", 3, 0, 5},
        {"CLW_MOVE  G02  tosnuc", "G02 X0. Y0. Z0. I5. J0. K2. L3", 3, 6, 5},
        {"CLW_MOVE  G02  spare  spare  Radius=Q", "G02 X10. Y0. Q5.", 1, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.definition);
        loadMachine("", {{"CLW_MOVE            G02", c.definition}});
        runLastBlock("G17 G90 G00 X0. Y0. Z0.\n", c.block);
        const std::vector<MofRecord> arcs = recordsWithCode(kArcCwXYRecord);
        ASSERT_EQ(arcs.size(), 1u);
        const std::vector<double>& v = arcs[0].values;
        EXPECT_DOUBLE_EQ(v[kArcTurns], c.turns);
        EXPECT_NEAR(v[kArcEndW], c.endZ, 1e-9);
        EXPECT_NEAR(v[kArcCentreU], c.centreX, 1e-9);
    }
}

} // namespace
