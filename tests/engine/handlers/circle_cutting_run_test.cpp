// Circle cutting (G12/G13) in programs run by the run driver: the arcs of the circle, the
// programmed circle beside an offset one, and a block without its radius.
#include <cmath>
#include <ostream>

#include "core/modal_state.h"
#include "engine/handlers/program_run_fixture.h"
#include "motion/mof_records.h"
#include "tools/offset_memory.h"

namespace {

constexpr long kMsgCircleWithoutRadius = -2013;

struct CircleArc {
    int code;
    int16_t type;
    int lineKind;
    double endX, endY, centreX, centreY;
    bool operator==(const CircleArc& o) const
    {
        return code == o.code && type == o.type && lineKind == o.lineKind && endX == o.endX && endY == o.endY &&
               centreX == o.centreX && centreY == o.centreY;
    }
};

std::ostream& operator<<(std::ostream& out, const CircleArc& a)
{
    return out << a.code << "/" << a.type << "/" << a.lineKind << " (" << a.endX << "," << a.endY << ") about ("
               << a.centreX << "," << a.centreY << ")";
}

// The four arcs of a circle of radius r about (x, y).
std::vector<CircleArc> circle(int code, int16_t type, int lineKind, double x, double y, double r)
{
    return {{code, type, lineKind, x + r, y, x + r / 2, y},
            {code, type, lineKind, x - r, y, x, y},
            {code, type, lineKind, x + r, y, x, y},
            {code, type, lineKind, x, y, x + r / 2, y}};
}

class CircleCuttingRun : public ProgramRun {
protected:
    void SetUp() override
    {
        ProgramRun::SetUp();
        loadMachine("CLWCIR_MOVE  G12\nCCWCIR_MOVE  G13\n");
    }
    void TearDown() override
    {
        toolOffsetMemory() = OffsetMemory{};
        ProgramRun::TearDown();
    }
    static double rounded(double v) { return std::round(v * 1e9) / 1e9 + 0.0; }
    // The arcs put by the last block.
    static std::vector<CircleArc> arcs()
    {
        std::vector<CircleArc> out;
        for (const MofRecord& r : mofRecordedMotions())
            if (r.code % 100 == 12 && r.values.size() >= 12)
                out.push_back({r.code, r.header.motionType, r.lineKind, rounded(r.values[0]), rounded(r.values[1]),
                               rounded(r.values[2]), rounded(r.values[3])});
        return out;
    }
};

TEST_F(CircleCuttingRun, OffsetCircleAndProgrammedCircle)
{
    struct Case {
        const char* block;
        bool compensation;
        std::vector<CircleArc> expected;
    };
    std::vector<CircleArc> withPath = circle(512, 3, 3, 0, 0, 8);
    for (const CircleArc& a : circle(512, 2, 7, 0, 0, 10))
        withPath.push_back(a);
    const Case cases[] = {
        {"G12I10.", true, withPath},
        {"G12I10.", false, circle(512, 3, 3, 0, 0, 10)},
        {"G13I10.", true, [] {
             std::vector<CircleArc> v = circle(912, 3, 3, 0, 0, 8);
             for (const CircleArc& a : circle(912, 2, 7, 0, 0, 10))
                 v.push_back(a);
             return v;
         }()},
        {"G18G12I10.", true, withPath},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        toolSetOffset(OffsetTable::Radius, 2, false, c.compensation ? 2.0 : 0.0);
        runLastBlock("G90G01X0Y0Z-1.F100\nD2\n", c.block);
        EXPECT_EQ(arcs(), c.expected);
        EXPECT_NEAR(ncModal().programPos.x, 0.0, 1e-12) << "the block ends at the centre";
    }
}

TEST_F(CircleCuttingRun, ACircleAboutAnotherPointKeepsItsHeight)
{
    runLastBlock("G90G01X5.Y-3.Z-2.F100\n", "G12I4.");
    const std::vector<CircleArc> expected = circle(512, 3, 3, 5, -3, 4);
    EXPECT_EQ(arcs(), expected);
    for (const MofRecord& r : mofRecordedMotions()) {
        if (r.code != 512)
            continue;
        EXPECT_DOUBLE_EQ(r.values[4], -2.0);
        EXPECT_NEAR(r.values[0] + r.values[6], r.values[2], 1e-9) << "end to centre";
        EXPECT_NEAR(r.values[1] + r.values[7], r.values[3], 1e-9);
    }
}

TEST_F(CircleCuttingRun, WithoutARadiusNothingIsCut)
{
    runLastBlock("G90G01X0Y0Z0F100\n", "G12");
    EXPECT_TRUE(arcs().empty());
    EXPECT_EQ(timesReported(kMsgCircleWithoutRadius), 1);
}

} // namespace
