// What a handler's result does to its block in a run: a keyword with nothing to do lets the
// block move, a failure stops it with its own message, a warning alone lets it go on.
#include <cmath>
#include <string>
#include <vector>

#include "engine/handlers/program_run_fixture.h"
#include "handlers/length_comp.h"
#include "handlers/radius_comp.h"
#include "support/record_codes.h"

namespace {

constexpr long kMsgZeroFeed = -6002;

class HandlerResultsRun : public ProgramRun {
protected:
    void SetUp() override
    {
        ProgramRun::SetUp();
        loadMachine("CLWCIR_MOVE  G12\n");
    }
    void TearDown() override
    {
        ncLengthComp().simOptToolComp = 1;
        ProgramRun::TearDown();
    }
    // Whether the block's records hold a line or arc that ends at (x, y).
    static bool movedTo(double x, double y)
    {
        for (const MofRecord& r : mofRecordedMotions())
            if ((r.code == kLineRecord || r.code == kArcCwXYRecord) && r.values.size() >= 2 &&
                std::fabs(r.values[0] - x) < 1e-9 && std::fabs(r.values[1] - y) < 1e-9)
                return true;
        return false;
    }
};

TEST_F(HandlerResultsRun, ABlockMovesUnlessAHandlerFailedAndAStopIsNeverSilent)
{
    struct Case {
        const char* block;
        bool compensationSimulated;
        bool moves;
        std::vector<long> reported; // besides, no other error or warning
        const char* why;
    };
    const Case cases[] = {
        {"G41 D1 X10. Y10.", false, true, {}, "compensation the run options leave off is nothing to do"},
        {"G41 D0 X10. Y10.", true, true, {}, "D0 (its message switched off) starts no compensation; the block moves"},
        {"G00 X10. Y10. F0", true, true, {kMsgZeroFeed}, "the zero-feed warning lets the rapid move go on"},
        {"G12 X10. Y10.", true, false, {kMsgCircleWithoutRadius}, "a circle without a radius stops with its own words"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        ncLengthComp().simOptToolComp = c.compensationSimulated ? 1 : 0;
        runLastBlock("G90 G00 X0 Y0 Z5.\nG01 Z-1. F100.\n", c.block);
        ncLengthComp().simOptToolComp = 1;
        EXPECT_EQ(movedTo(10.0, 10.0), c.moves) << c.why;
        std::vector<long> shown;
        for (long code : reported())
            if (code < 0)
                shown.push_back(code);
        EXPECT_EQ(shown, c.reported) << c.why;
    }
}

} // namespace
