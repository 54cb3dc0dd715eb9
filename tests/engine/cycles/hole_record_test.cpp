// The holes the hole check records while cycle programs run through the run driver: one
// hole per drilled position with every pass that machined it, at the position the program
// gives, and nothing while the check is off or in the passes that only scan ahead.
#include <algorithm>
#include <cwchar>
#include <filesystem>
#include <memory>

#include "analysis/hole_check.h"
#include "analysis/hole_list.h"
#include "engine/cycles/hole_cycle_fixture.h"
#include "gui_files.h"
#include "gui_hole.h"
#include "gui_report.h"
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

// The report dialog's hole report (kind 2, the extra selector the hole filter): the same
// heading and rows as the batch's CSV through the getters and through the file export; a
// filter the report does not know has no rows and writes no file.
TEST_F(HoleRecords, TheReportDialogShowsAndSavesTheSameRows)
{
    runProgram(kDrilledPlate, true);
    TempFolder folder;
    const std::wstring batch = folder.file(L"batch.csv"), saved = folder.file(L"saved.csv");
    ASSERT_EQ(guiBatchHoleCheckReport(batch.c_str()), 0);
    ASSERT_EQ(guiFileSaveCsvReport(2, 0, saved.c_str()), 0);
    EXPECT_EQ(readBytes(saved), readBytes(batch));

    const auto line = [](const tagGUIPackParams& b, int count) {
        std::string out;
        for (int c = 0; c < count; ++c)
            out += (c ? "," : "") + platToUtf8(b.texts[c]);
        return out + "\r\n";
    };
    tagGUIPackParams block{};
    block.ints[0] = 2;
    ASSERT_EQ(guiGetReportHeader(&block), 0);
    std::string shown = line(block, block.leadInts[0]);
    block = {};
    block.ints[0] = 2;
    EXPECT_EQ(guiGetReportListCnt(&block), 5);
    block.ints[2] = 0;
    while (guiGetReport(&block) == 1) {
        EXPECT_EQ(block.flags[0], 0);
        shown += line(block, block.leadInts[3]);
        block = {};
        block.ints[0] = 2;
        block.ints[2] = -1;
    }
    EXPECT_EQ(shown, readBytes(batch));

    msgRebuildFilteredList(0);
    const std::wstring unknown = folder.file(L"filter4.csv");
    EXPECT_LT(guiFileSaveCsvReport(2, 4, unknown.c_str()), 0);
    EXPECT_EQ(timesReported(-1962), 1);
    EXPECT_FALSE(std::filesystem::exists(platToUtf8(unknown)));
    block = {};
    block.ints[0] = 2;
    block.ints[1] = 4;
    EXPECT_EQ(guiGetReportListCnt(&block), 0);
}

TEST_F(HoleRecords, AReportThatCannotBeWrittenIsReportedAndLeavesNothing)
{
    runProgram(kDrilledPlate, true);
    msgRebuildFilteredList(0);
    EXPECT_LT(guiBatchHoleCheckReport(L"/nonexistent-folder/holes.csv"), 0);
    EXPECT_EQ(timesReported(-1962), 1);
}

// The report's columns as a user chooses them in the item block; the choice is put back
// afterwards so that every test starts with all columns.
class HoleReportColumns : public HoleRecords {
protected:
    void SetUp() override
    {
        HoleRecords::SetUp();
        ASSERT_EQ(guiGetHoleReportItem(&saved_), 0);
    }
    void TearDown() override
    {
        guiSetHoleReportItem(&saved_);
        HoleRecords::TearDown();
    }
    // Shows the named items in the order given; a block row per name.
    void choose(const std::vector<std::wstring>& names)
    {
        auto block = std::make_unique<tagGUIPackParams>();
        block->leadInts[0] = static_cast<int32_t>(names.size());
        for (size_t i = 0; i < names.size(); ++i) {
            block->ints[i] = static_cast<int32_t>(i);
            block->flags[i] = 1;
            std::wcsncpy(block->texts[i], names[i].c_str(), kGuiTextChars - 1);
        }
        ASSERT_EQ(guiSetHoleReportItem(block.get()), 0);
    }
    std::string report()
    {
        const std::wstring path = folder_.file(L"holes.csv");
        EXPECT_EQ(guiBatchHoleCheckReport(path.c_str()), 0);
        return readBytes(path);
    }

private:
    tagGUIPackParams saved_{};
    TempFolder folder_;
};

TEST_F(HoleReportColumns, TheItemBlockNamesEveryColumnInItsPlace)
{
    auto block = std::make_unique<tagGUIPackParams>();
    ASSERT_EQ(guiGetHoleReportItem(block.get()), 0);
    ASSERT_EQ(block->leadInts[0], 16);
    EXPECT_EQ(std::wstring(block->texts[10]), L"ToolName");
    for (int i = 0; i < block->leadInts[0]; ++i)
        EXPECT_EQ(block->ints[i], i) << i;
    EXPECT_EQ(guiGetHoleReportItem(nullptr), -1);
    EXPECT_EQ(guiSetHoleReportItem(nullptr), -1);
}

TEST_F(HoleReportColumns, TheChosenItemsAreTheColumnsInTheirOrder)
{
    runProgram(kDrilledPlate, true);
    msgRebuildFilteredList(0);
    choose({L"cycle", L"Bogus", L"No", L"X", L"ZLevel"});
    EXPECT_EQ(timesReported(-3993), 1); // the unknown name is skipped
    const std::string csv = report();
    EXPECT_EQ(csv.rfind("Cycle,No,X,Z level\r\nG81,1,10.0000,-3.0000\r\nG83,1,10.0000,-20.0000\r\n", 0), 0u)
        << csv;
    choose({L"Cycle", L"No"});
    msgRebuildFilteredList(0);
    auto block = std::make_unique<tagGUIPackParams>();
    ASSERT_EQ(guiGetHoleReportItem(block.get()), 0);
    EXPECT_EQ(block->ints[11], 0); // Cycle first
    EXPECT_EQ(block->ints[0], 1);
    EXPECT_EQ(block->ints[1], -1); // X left out
    EXPECT_EQ(report().rfind("Cycle,No\r\nG81,1\r\n", 0), 0u);
}

TEST_F(HoleRecords, TheHolesAreReadOneByOne)
{
    runProgram(kDrilledPlate, true);
    long count = -1;
    ASSERT_EQ(guiGetHoleCount(kHoleFilterAll, &count), 0);
    EXPECT_EQ(count, 3);
    auto block = std::make_unique<tagGUIPackParams>();
    ASSERT_EQ(guiGetHoleData(2, kHoleFilterAll, block.get()), 0);
    std::vector<double> shown;
    for (int i = 0; i < 6; ++i)
        shown.push_back(round6(block->dbls[i]));
    EXPECT_EQ(shown, (std::vector<double>{50, -5, 2, 0, 0, 1}));
    EXPECT_EQ(block->leadInts[3], 1);
    EXPECT_EQ(std::wstring(block->texts[0]), L"G83");
    ASSERT_EQ(guiGetHoleData(0, kHoleFilterAll, block.get()), 0);
    EXPECT_EQ(block->leadInts[3], 2);
    EXPECT_EQ(std::wstring(block->texts[1]), L"G83");
    struct Bad {
        long index, filter;
    };
    for (const Bad& b : {Bad{3, kHoleFilterAll}, Bad{-1, kHoleFilterAll}, Bad{0, 4}, Bad{1, kHoleFilterOneProcess}})
        EXPECT_NE(guiGetHoleData(b.index, b.filter, block.get()), 0) << b.index << " " << b.filter;
    EXPECT_NE(guiGetHoleData(0, kHoleFilterAll, nullptr), 0);
    EXPECT_NE(guiGetHoleCount(4, &count), 0);
    EXPECT_NE(guiGetHoleCount(kHoleFilterAll, nullptr), 0);
}

TEST_F(HoleRecords, TheCurrentHoleListsItsProcesses)
{
    runProgram(kDrilledPlate, true);
    long count = -1;
    ASSERT_EQ(guiGetHoleProcessCount(&count), 0);
    EXPECT_EQ(count, 0); // no current hole yet
    ASSERT_EQ(guiSetCurHole(0, kHoleFilterAll), 0);
    ASSERT_EQ(guiGetHoleProcessCount(&count), 0);
    EXPECT_EQ(count, 2);
    auto block = std::make_unique<tagGUIPackParams>();
    ASSERT_EQ(guiGetHoleProcessData(1, block.get()), 0);
    EXPECT_EQ(std::wstring(block->texts[1]), L"G83");
    EXPECT_EQ(std::vector<double>(block->dbls, block->dbls + 4), (std::vector<double>{200, 0, -20, 2}));
    EXPECT_NE(guiGetHoleProcessData(2, block.get()), 0);
    EXPECT_NE(guiSetCurHole(3, kHoleFilterAll), 0); // a missing hole leaves none current
    EXPECT_NE(guiGetHoleProcessData(0, block.get()), 0);
    ASSERT_EQ(guiSetCurHole(2, kHoleFilterAll), 0);
    EXPECT_NE(guiSetCurHole(1, kHoleFilterOneProcess), 0);
    ASSERT_EQ(guiGetHoleProcessCount(&count), 0);
    EXPECT_EQ(count, 0);
    ASSERT_EQ(guiSetCurHole(2, kHoleFilterAll), 0);
    runProgram(kDrilledPlate, true); // a new run forgets the current hole
    ASSERT_EQ(guiGetHoleProcessCount(&count), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(guiGetHoleProcessCount(nullptr), -1);
}

// Runs with the tools of the tool file, T1 made a tap: each pass is checked against the
// tool's hole rules.
class CheckedHoles : public HoleRecords {
protected:
    void SetUp() override
    {
        HoleRecords::SetUp();
        ASSERT_NE(loadToolOfKind(1, kToolTap), nullptr);
    }
    // The entrance X of each hole of the filter, read through the hole data.
    static std::vector<double> entrancesOf(long filter)
    {
        long count = -1;
        std::vector<double> xs;
        if (guiGetHoleCount(filter, &count) != 0)
            return {-1};
        auto block = std::make_unique<tagGUIPackParams>();
        for (long i = 0; i < count; ++i)
            xs.push_back(guiGetHoleData(i, filter, block.get()) == 0 ? round6(block->dbls[0]) : -1);
        return xs;
    }
};

// A drill makes two holes, going into one of them a second time, and a tap then threads a
// hole nothing drilled; the hole check flags the second pass of the same tool and the tap.
const std::string kDrilledAndTapped = "T4M06\n"
                                      "G90 G00 X0 Y0 Z50. F200.\n"
                                      "G99 G81 X10. Y5. R2. Z-3.\n"
                                      "X30.\n"
                                      "X10. Z-12.\n"
                                      "G80\n"
                                      "T1M06\n"
                                      "G99 G81 X70. Y5. R2. Z-5.\n"
                                      "G80\n"
                                      "M30\n";

TEST_F(CheckedHoles, EachFilterListsItsHolesInTheListsOrder)
{
    msgRebuildFilteredList(0);
    runProgram(kDrilledAndTapped, true);
    EXPECT_EQ(timesReported(-5042), 1); // the drill went in again
    EXPECT_EQ(timesReported(-5040), 1); // the tap found no hole
    struct Case {
        long filter;
        std::vector<double> xs;
    };
    for (const Case& c : {Case{kHoleFilterAll, {10, 30, 70}}, Case{kHoleFilterOneProcess, {30, 70}},
                          Case{kHoleFilterSeveralProcesses, {10}}, Case{kHoleFilterFlagged, {10, 70}}})
        EXPECT_EQ(entrancesOf(c.filter), c.xs) << c.filter;

    TempFolder folder;
    const std::wstring flagged = folder.file(L"flagged.csv");
    ASSERT_EQ(guiFileSaveCsvReport(2, kHoleFilterFlagged, flagged.c_str()), 0);
    const std::string csv = readBytes(flagged);
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 4) << csv; // the heading, two drill rows, the tap's
    EXPECT_EQ(csv.find("30.0000"), std::string::npos) << csv;
    EXPECT_NE(csv.find("70.0000"), std::string::npos) << csv;
}

// A tap's thread needs the drilled hole to reach its allowance (pitch 1.5 × 2) below the
// thread: a hole drilled to Z-30 with a drill of edge 3 takes a thread to Z-24, is too
// short for one to Z-26 and too deep for one to Z-20.
TEST_F(CheckedHoles, TheTapsThreadAllowanceIsCheckedAgainstTheDrilledHole)
{
    tagToolList* drill = txlGetToolAttr(toolChannelRecord(0).magazine, 4);
    tagToolList* tap = txlGetToolAttr(toolChannelRecord(0).magazine, 1);
    ASSERT_NE(drill, nullptr);
    drill->dia = 8.5;
    drill->edgeLength = 3;
    tap->param3 = 1.5;
    tap->param5 = 2;
    struct Case {
        const char* tapZ;
        long message; // 0: none
    };
    for (const Case& c : {Case{"-24.", 0}, Case{"-26.", -5044}, Case{"-20.", -5140}}) {
        msgRebuildFilteredList(0);
        runProgram(std::string("T4M06\nG90 G00 X0 Y0 Z50. F200.\nG99 G81 X10. Y10. R2. Z-30.\nG80\n"
                               "T1M06\nG99 G81 X10. Y10. R2. Z") +
                       c.tapZ + "\nG80\nM30\n",
                   true);
        for (const long code : {-5044L, -5140L})
            EXPECT_EQ(timesReported(code), code == c.message ? 1 : 0) << c.tapZ << " " << code;
        long flagged = -1;
        ASSERT_EQ(guiGetHoleCount(kHoleFilterFlagged, &flagged), 0);
        EXPECT_EQ(flagged, c.message ? 1 : 0) << c.tapZ;
    }
}

// The current hole is found again in every filter that holds it; the filters' marks land on
// the holes they list.
TEST_F(CheckedHoles, TheCurrentHoleAndTheMarksFollowTheFilter)
{
    runProgram(kDrilledAndTapped, true);
    ASSERT_EQ(guiSetCurHole(1, kHoleFilterFlagged), 0); // the tapped hole
    struct Case {
        long filter;
        int result;
        long index;
    };
    for (const Case& c : {Case{kHoleFilterAll, 0, 2}, Case{kHoleFilterOneProcess, 0, 1}, Case{kHoleFilterFlagged, 0, 1},
                          Case{kHoleFilterSeveralProcesses, -1, -7}, Case{4, -1, -7}}) {
        long index = -7;
        EXPECT_EQ(guiGetCurHoleIndex(&index, c.filter), c.result) << c.filter;
        EXPECT_EQ(index, c.index) << c.filter;
    }
    EXPECT_EQ(guiGetCurHoleIndex(nullptr, kHoleFilterAll), -1);
    long count = -1;
    ASSERT_EQ(guiGetHoleProcessCount(&count), 0);
    EXPECT_EQ(count, 1);

    ASSERT_EQ(guiInitHoleState(0), 0);
    EXPECT_EQ(guiSetHoleState(0, kHoleFilterSeveralProcesses, 1), 0);
    EXPECT_EQ(guiSetHoleState(1, kHoleFilterSeveralProcesses, 1), -1);
    EXPECT_EQ(std::vector<long>({guiGetHoleState(0), guiGetHoleState(1), guiGetHoleState(2)}),
              std::vector<long>({1, 0, 0}));
    runProgram(kDrilledAndTapped, true); // a new run has no current hole in any filter
    long index = -7;
    EXPECT_EQ(guiGetCurHoleIndex(&index, kHoleFilterAll), -1);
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
