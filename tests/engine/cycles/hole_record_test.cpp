// The holes the hole check records while cycle programs run through the run driver: one
// hole per drilled position with every pass that machined it, at the position the program
// gives, and nothing while the check is off or in the passes that only scan ahead.
#include <algorithm>

#include "analysis/hole_check.h"
#include "analysis/hole_list.h"
#include "engine/cycles/hole_cycle_fixture.h"
#include "gui_hole.h"
#include "support/scratch_folder.h"

namespace {

// A hole as the report shows it: entrance in work coordinates and its cycles in order.
struct ShownHole {
    double x, y, z;
    std::vector<std::wstring> cycles;
    bool operator==(const ShownHole&) const = default;
};

std::vector<ShownHole> shownHoles()
{
    std::vector<ShownHole> out;
    for (const HoleRecord& h : holHoleList().Holes()) {
        const txpos top = HoleList::Entrance(h);
        ShownHole s{round6(top.x - h.workShift.x), round6(top.y - h.workShift.y), round6(top.z - h.workShift.z), {}};
        for (const HoleProcess& p : h.processes)
            s.cycles.push_back(p.cycleText);
        out.push_back(s);
    }
    return out;
}

class HoleRecords : public HoleCycleRun {
protected:
    void runProgram(const std::string& program, bool check)
    {
        guiSetHoleCheck(check ? 1 : 0);
        runWhole(program);
    }
};

const std::string kAtFiftyForMarks = "G90 G00 X0 Y0 Z50.\n";

const std::string kDrilledPlate = "G90 G00 X0 Y0 Z50. F200.\n"
                                  "G99 G81 X10. Y5. R2. Z-3.\n"
                                  "X30.\n"
                                  "G80\n"
                                  "G98 G83 X10. Y5. R2. Z-20. Q5.\n"
                                  "X30.\n"
                                  "X50. Y-5.\n"
                                  "G80\n"
                                  "M30\n";

TEST_F(HoleRecords, EachHoleOnceWithItsPassesInOrder)
{
    runProgram(kDrilledPlate, true);
    const std::vector<ShownHole> expected = {{10, 5, 2, {L"G81", L"G83"}},
                                             {30, 5, 2, {L"G81", L"G83"}},
                                             {50, -5, 2, {L"G83"}}};
    EXPECT_EQ(shownHoles(), expected);
    const HoleRecord& first = holHoleList().Holes().front();
    EXPECT_EQ(first.group, kHolePlusZ);
    EXPECT_NEAR(first.zMin / 10000.0 - first.workShift.z, -20.0, 1e-9); // the deeper pass widened it
    ASSERT_EQ(first.processes.size(), 2u);
    EXPECT_NEAR(first.processes[1].rLevel, 2.0, 1e-9);
    EXPECT_NEAR(first.processes[1].zLevel, -20.0, 1e-9);
    EXPECT_NEAR(first.processes[1].feed, 200.0, 1e-9);
    EXPECT_EQ(guiCheckHoleReport(), 1);
}

TEST_F(HoleRecords, NothingIsRecordedWithTheCheckOffAndEveryRunStartsAfresh)
{
    runProgram(kDrilledPlate, true);
    ASSERT_EQ(holHoleList().Holes().size(), 3u);
    runProgram(kDrilledPlate, false);
    EXPECT_TRUE(holHoleList().Holes().empty());
    EXPECT_EQ(guiCheckHoleReport(), 0);
}

TEST_F(HoleRecords, ShiftedWorkCoordinatesShowWhereTheProgramDrilled)
{
    runProgram("G90 G00 X100. Y0 Z50. F100.\nG92 X0 Y0 Z50.\nG99 G81 X10. Y5. R2. Z-3.\nG80\nM30\n", true);
    ASSERT_EQ(holHoleList().Holes().size(), 1u);
    EXPECT_EQ(shownHoles().front(), (ShownHole{10, 5, 2, {L"G81"}}));
    EXPECT_NEAR(holHoleList().Holes().front().firstPoint.x, 110.0, 1e-9);
}

TEST_F(HoleRecords, PassesMergeOnlyWithinTheHoleTolerance)
{
    struct Case {
        const char* second;
        size_t holes;
    };
    for (const Case& c : {Case{"X10.04", 1}, Case{"X10.06", 2}, Case{"X10. R-5. Z-10.", 2}}) {
        runProgram(std::string("G90 G00 X0 Y0 Z50. F100.\nG99 G81 X10. Y0 R2. Z-3.\nG80\nG81 ") + c.second +
                       " R2. Z-3.\nG80\nM30\n",
                   true);
        EXPECT_EQ(holHoleList().Holes().size(), c.holes) << c.second;
    }
}

TEST_F(HoleRecords, TheReportListsEveryHoleAndProcessAsCsv)
{
    runProgram(kDrilledPlate, true);
    TempFolder folder;
    const std::wstring path = folder.file(L"holes.csv");
    ASSERT_EQ(guiBatchHoleCheckReport(path.c_str()), 0);
    const std::string csv = readBytes(path);
    EXPECT_EQ(csv.rfind("No,X,Y,Z,I,J,K,Work,Process,Tool,Tool name,Cycle,Z level,R level,F,S\r\n", 0), 0u);
    EXPECT_NE(csv.find("\r\n1,10.0000,5.0000,2.0000,0.0000,0.0000,1.0000,"), std::string::npos);
    EXPECT_NE(csv.find(",G83,-20.0000,2.0000,200.0000,"), std::string::npos);
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 6); // the heading and five processes
}

TEST_F(HoleRecords, AReportThatCannotBeWrittenIsReportedAndLeavesNothing)
{
    runProgram(kDrilledPlate, true);
    msgResetList(0);
    EXPECT_LT(guiBatchHoleCheckReport(L"/nonexistent-folder/holes.csv"), 0);
    EXPECT_EQ(timesReported(-1962), 1);
}

// The moves of a cycle's return carry its mark: the retract to the R level and, with G98,
// the rapid on to the initial level; nothing else does.
TEST_F(HoleRecords, TheReturnMovesAreMarkedAsTheCyclesReturn)
{
    struct Case {
        const char* block;
        std::vector<bool> marks; // per line record after the positioning and the marker
    };
    for (const Case& c : {Case{"G98 G81 X10. Y5. R2. Z-10. F100.\n", {false, false, true, true}},
                          Case{"G99 G81 X10. Y5. R2. Z-10. F100.\n", {false, false, true}},
                          Case{"G99 G85 X10. Y5. R2. Z-10. F100.\n", {false, false, true}}}) {
        run(kAtFiftyForMarks, c.block);
        std::vector<bool> marks;
        for (const MofRecord& r : mofRecordedMotions())
            if (motRecordKindOfCode(r.code) == MotionRecordKind::Line)
                marks.push_back(r.cycleReturn);
        ASSERT_GE(marks.size(), 2u) << c.block;
        marks.erase(marks.begin(), marks.begin() + 2);
        EXPECT_EQ(marks, c.marks) << c.block;
    }
    EXPECT_FALSE(mofCycleMarks().cycleReturn);
    EXPECT_FALSE(mofCycleMarks().holeRecord);
}

} // namespace
