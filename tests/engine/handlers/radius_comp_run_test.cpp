// Cutter-radius compensation in programs run by the run driver: the tool-centre path of a
// contour written on the part, its corners and the look-ahead that finds the next move,
// and the D word that selects the radius.
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/modal_state.h"
#include "core/axis_table.h"
#include "engine/handlers/program_run_fixture.h"
#include "handlers/comp_path.h"
#include "core/engine_state.h"
#include "core/run_options.h"
#include "handlers/radius_comp.h"
#include "handlers/seicos_compensation_modes.h"
#include "handlers/turret_formats.h"
#include "motion/mof_records.h"
#include "ncdata/block_words.h"
#include "session/run_driver.h"
#include "plat_text.h"
#include "tools/channel_tools.h"
#include "tools/offset_memory.h"
#include "tools/tool_files.h"
#include "support/record_codes.h"

namespace {

constexpr const char* kRectangle = "G90 G00 X0 Y0 Z5.\nG01 Z-1. F200.\nG41 D1 X10. Y10.\nY40.\nX40.\nY25.\nX70.\nY10.\n"
                                   "X10.\nG40 G00 X0 Y0\nM30\n";

struct PlanePoint {
    double x, y;
};

class RadiusCompRun : public ProgramRun {
protected:
    void SetUp() override
    {
        ProgramRun::SetUp();
        toolSetOffset(OffsetTable::Radius, 1, false, 4.0);
        toolSetOffset(OffsetTable::Radius, 2, false, -4.0);
    }
    void TearDown() override
    {
        toolOffsetMemory() = OffsetMemory{};
        ProgramRun::TearDown();
    }
    // The tool-centre moves (cutting or rapid moves that are not the programmed path) from
    // the first compensated block on.
    static std::vector<MofRecord> toolCentreMoves()
    {
        std::vector<MofRecord> out;
        bool started = false;
        for (const MofRecord& r : mofRecordedMotions()) {
            started = started || r.lineKind == kLineKindCompensated;
            const int16_t type = r.header.motionType;
            const bool move = r.code == kLineRecord || r.values.size() == 12;
            if (!move || (type != kMotionTypeCutting && type != kMotionTypeRapid) || r.lineKind == kLineKindCompensated)
                continue;
            if (started)
                out.push_back(r);
        }
        return out;
    }
    static void expectEnds(const std::vector<MofRecord>& moves, const std::vector<PlanePoint>& expected)
    {
        ASSERT_EQ(moves.size(), expected.size());
        for (size_t i = 0; i < moves.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(moves[i].values[0], expected[i].x, 1e-9);
            EXPECT_NEAR(moves[i].values[1], expected[i].y, 1e-9);
        }
    }
    static int programmedPathRecords()
    {
        int count = 0;
        for (const MofRecord& r : mofRecordedMotions())
            count += r.header.motionType == 2 && r.lineKind == kLineKindCompensated;
        return count;
    }
};

TEST_F(RadiusCompRun, ToolCentreFollowsTheContourOffsetByTheRadius)
{
    loadMachine("");
    runWhole(kRectangle);
    expectEnds(toolCentreMoves(), {{6, 10}, {6, 44}, {44, 44}, {44, 29}, {74, 29}, {74, 6}, {10, 6}, {0, 0}});
    EXPECT_EQ(programmedPathRecords(), 7) << "each compensated cutting move puts the programmed path too";
    EXPECT_EQ(timesReported(kMsgCompReversed), 0);
    EXPECT_EQ(ncModal().radiusCompMode, kRadiusCompCancelled);
    EXPECT_NEAR(ncModal().programPos.x, 0.0, 1e-12);
}

TEST_F(RadiusCompRun, ArcTurningTheTableRunsInOneDegreePieces)
{
    // A half circle with C90. turns the table 0.5 degree per degree of arc; under
    // compensation the programmed pieces run back with the turn undone and the offset arc
    // (radius 5 - 4 inside) turns it again, a step a piece.
    loadMachine("");
    runWhole("G90 G00 X0 Y0 Z5.\nG01 Z-1. F200.\nG02 X10. Y0 I5. C90.\nG41 D1 G01 Y10.\nG03 X0 Y10. I-5. C180.\n"
             "G01 Y-10.\nG02 X-10. Y-10. I-5. C180.\nG40 G01 X-20.\nM30\n");
    struct Pass {
        int16_t type;
        double cx, cy, radius, endX, endY, share, step;
    } passes[] = {{3, 5, 0, 5, 10, 0, 0.5, 5.0},
                  {2, 5, 10, 5, 0, 10, 0.5, 5.0},
                  {0, 5, 10, 5, 10, 10, -0.5, 5.0},
                  {3, 5, 10, 1, 4, 10, 0.5, 360.0}};
    const std::vector<MofRecord> pieces = recordsWithCode(kMultiAxisRecord);
    ASSERT_EQ(pieces.size(), 4u * 180u);
    for (size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const Pass& p = passes[k];
        double turned = 0.0;
        for (size_t i = 0; i < 180; ++i) {
            const MofRecord& r = pieces[k * 180 + i];
            ASSERT_EQ(r.header.motionType, p.type) << i;
            EXPECT_NEAR(std::hypot(r.values[0] - p.cx, r.values[1] - p.cy), p.radius, 1e-9) << i;
            EXPECT_NEAR(r.values[5], p.share, 1e-9) << i;
            EXPECT_EQ(r.values[6], p.step);
            turned += r.values[5];
        }
        EXPECT_NEAR(turned, 180 * p.share, 1e-9);
        EXPECT_NEAR(pieces[k * 180 + 179].values[0], p.endX, 1e-9);
        EXPECT_NEAR(pieces[k * 180 + 179].values[1], p.endY, 1e-9);
    }
    const std::vector<MofRecord> arcs = recordsWithCode(kArcCwXYRecord);
    ASSERT_EQ(arcs.size(), 2u) << "C180. again turns nothing: the programmed and the offset arc as arc records";
    EXPECT_EQ(ncModal().programRotary.z, 180.0);
}

TEST_F(RadiusCompRun, CccRoundsOuterCornersAboutTheCornerPoint)
{
    loadMachine("NC_PARAM  CCC  1\n");
    runWhole(kRectangle);
    const std::vector<MofRecord> moves = toolCentreMoves();
    std::vector<MofRecord> arcs;
    for (const MofRecord& r : moves)
        if (r.code != kLineRecord)
            arcs.push_back(r);
    ASSERT_EQ(arcs.size(), 4u) << "four outer corners";
    for (const MofRecord& a : arcs)
        EXPECT_EQ(a.code, kArcCwXYRecord);
    EXPECT_NEAR(arcs[0].values[0], 10.0, 1e-9);
    EXPECT_NEAR(arcs[0].values[1], 44.0, 1e-9);
    EXPECT_NEAR(arcs[0].values[2], 10.0, 1e-9);
    EXPECT_NEAR(arcs[0].values[3], 40.0, 1e-9);
    EXPECT_NEAR(moves[1].values[0], 6.0, 1e-9) << "the line ends where the corner arc starts";
    EXPECT_NEAR(moves[1].values[1], 40.0, 1e-9);
    bool innerCornerKept = false;
    for (const MofRecord& r : moves)
        innerCornerKept = innerCornerKept || (r.code == kLineRecord && std::fabs(r.values[0] - 44) < 1e-9 &&
                                              std::fabs(r.values[1] - 29) < 1e-9);
    EXPECT_TRUE(innerCornerKept) << "the inner corner stays the crossing of the offsets";
}

// A tool-centre move of the reference interpreter's output (tests/data/comp/rs274_comp.txt).
struct ReferenceMove {
    bool arc = false;
    double x = 0, y = 0, cx = 0, cy = 0;
};

TEST_F(RadiusCompRun, CornersAgreeWithTheReferenceInterpreter)
{
    // The contours of comp_programs.txt with arcs about outer corners: from the first corner
    // on, every tool-centre move ends where the reference ends it (its output has four
    // decimals). The start-up differs by design (it ends square to the next move there), so
    // the lists are compared from their ends.
    const std::string dir = std::string(TX_TEST_DATA_DIR) + "/comp/";
    std::map<std::string, std::string> blocks;
    {
        std::ifstream in(dir + "comp_programs.txt");
        std::string line, name;
        while (std::getline(in, line))
            if (line.empty() || line[0] == '#')
                name.clear();
            else if (name.empty())
                name = line;
            else
                blocks[name] += line + "\n";
    }
    std::map<std::string, std::vector<ReferenceMove>> reference;
    {
        std::ifstream in(dir + "rs274_comp.txt");
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string name, kind;
            int number = 0;
            ReferenceMove m;
            fields >> name >> number >> kind >> m.x >> m.y;
            m.arc = kind == "arc";
            if (m.arc)
                fields >> m.cx >> m.cy;
            reference[name].push_back(m);
        }
    }
    ASSERT_EQ(blocks.size(), 6u);
    ASSERT_EQ(reference.size(), blocks.size());
    constexpr double kReferenceDigits = 5e-5 + 1e-9;
    for (const auto& [name, program] : blocks) {
        SCOPED_TRACE(name);
        loadMachine("NC_PARAM  CCC  1\n");
        runWhole("G90 G00 X-20. Y-20. Z5.\nG01 Z-1. F200.\n" + program + "M30\n");
        const std::vector<MofRecord> ours = toolCentreMoves();
        const std::vector<ReferenceMove>& theirs = reference[name];
        ASSERT_GE(ours.size(), 2u);
        const size_t compared = ours.size() - 1; // all but the start-up
        ASSERT_GE(theirs.size(), compared);
        for (size_t i = 0; i < compared; ++i) {
            const MofRecord& o = ours[ours.size() - compared + i];
            const ReferenceMove& t = theirs[theirs.size() - compared + i];
            SCOPED_TRACE(i);
            EXPECT_EQ(o.code != kLineRecord, t.arc);
            EXPECT_NEAR(o.values[0], t.x, kReferenceDigits);
            EXPECT_NEAR(o.values[1], t.y, kReferenceDigits);
            if (t.arc && o.code != kLineRecord) {
                EXPECT_NEAR(o.values[2], t.cx, kReferenceDigits);
                EXPECT_NEAR(o.values[3], t.cy, kReferenceDigits);
            }
        }
        EXPECT_EQ(timesReported(kMsgCompReversed), 0);
        EXPECT_EQ(timesReported(kMsgCompArcRadius), 0);
    }
}

TEST_F(RadiusCompRun, RightSideAndANegativeOffsetMirrorTheContour)
{
    struct Case {
        const char* start;
        double offsetX; // the first tool-centre point is (10 + offsetX, 10)
        const wchar_t* started; // the information the start gives: the D number's value
    };
    const Case cases[] = {{"G42 D1", 4.0, L"Cutter radius compensation on, radius 4.000"},
                          {"G41 D2", 4.0, L"Cutter radius compensation on, radius -4.000"},
                          {"G42 D2", -4.0, L"Cutter radius compensation on, radius -4.000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        loadMachine("");
        runWhole(std::string("G90 G00 X10. Y0 Z5.\nG01 Z-1. F200.\n") + c.start + " Y10.\nY40.\nG40 G00 X0 Y0\nM30\n");
        const std::vector<MofRecord> moves = toolCentreMoves();
        ASSERT_GE(moves.size(), 2u);
        EXPECT_NEAR(moves[0].values[0], 10.0 + c.offsetX, 1e-9);
        EXPECT_NEAR(moves[1].values[0], 10.0 + c.offsetX, 1e-9);
        EXPECT_NEAR(moves[1].values[1], 40.0, 1e-9);
        EXPECT_DOUBLE_EQ(ncModal().radiusCompRadius, 4.0) << "the amount is made positive";
        std::vector<std::wstring> informations;
        for (const MessageNode* n = msgList()->first; n; n = n->next)
            if (n->msg.code == kInfoRadiusCompOn || n->msg.code == kInfoRadiusCompCancel)
                informations.push_back(n->msg.text);
        EXPECT_EQ(informations, (std::vector<std::wstring>{c.started, L"Cutter radius compensation cancelled"}));
    }
}

TEST_F(RadiusCompRun, MoveWithoutPlaneTravelCarriesTheToolCentreAlong)
{
    loadMachine("");
    runWhole("G90 G00 X0 Y0 Z5.\nG01 Z-1. F200.\nG41 D1 X10. Y10.\nZ-2.\nY40.\nG40 G00 X0 Y0\nM30\n");
    const std::vector<MofRecord> moves = toolCentreMoves();
    expectEnds(moves, {{6, 10}, {6, 10}, {6, 40}, {0, 0}});
    EXPECT_NEAR(moves[1].values[2], -2.0, 1e-9);
}

TEST_F(RadiusCompRun, ReversalGoesRoundTheEndOnSquarePoints)
{
    loadMachine("");
    runWhole("G90 G00 X0 Y0 Z5.\nG01 Z-1. F200.\nG41 D1 X10. Y0\nX30.\nX10.\nG40 G00 X0 Y-20.\nM30\n");
    expectEnds(toolCentreMoves(), {{10, 4}, {34, 4}, {34, -4}, {10, -4}, {0, -20}});
}

TEST_F(RadiusCompRun, DWordSelectsChecksAndCancels)
{
    loadMachine("", {{"D3H3", "D5H3"}});
    runWhole("G90 G00 X0 Y0 Z5.\nG01 F200. D3000\nG41 D1 X10. Y10.\nY40.\nD0\nM30\n");
    EXPECT_EQ(timesReported(kMsgRadiusNumberRange), 1) << "D beyond the offset count";
    EXPECT_EQ(ncModal().radiusCompMode, kRadiusCompCancelPending) << "D0 under compensation cancels";
    EXPECT_EQ(ncRadiusComp().radiusOffsetNumber, 0);

    runWhole("G90 G00 X0 Y0 Z5.\nG41 X10. Y10.\nM30\n");
    EXPECT_EQ(ncModal().radiusCompMode, kRadiusCompCancelled) << "no D number: no compensation";
}

// A start whose definition says "set_tno" selects the offset of the tool's number, written or
// not; the block's D word stays as the block wrote it.
TEST_F(RadiusCompRun, SetTnoStartSelectsTheToolNumbersOffset)
{
    loadMachine("", {{"RADIUS_COMP_LEFT    G41", "RADIUS_COMP_LEFT    G41  set_tno"}});
    for (const char* start : {"G41 X10. Y10.", "G41 D1 X10. Y10."}) {
        SCOPED_TRACE(start);
        open(std::string("T2 M06\nG90 G00 X0 Y0 Z5.\n") + start + "\nY40.\nG40 X0 Y0\nM30\n");
        step(3);
        EXPECT_EQ(ncRadiusComp().radiusOffsetNumber, 2);
        const BlockWord& d = ncBlockWords().at(L'D');
        EXPECT_EQ(d.present != 0, std::strchr(start, 'D') != nullptr);
        if (d.present)
            EXPECT_DOUBLE_EQ(d.value, 1.0);
    }
}

TEST_F(RadiusCompRun, DWordTakesTheMountedToolsRadiusWhenTheDefinitionSaysSo)
{
    struct Case {
        const char* source;
        double radius;
        double table; // what D1 holds afterwards
    };
    const Case cases[] = {{"set_radius", 5.0, 5.0}, {"set_rad001", 4.99, 4.0}, {"set_length", 4.0, 4.0}};
    const std::wstring tools = platFromUtf8(std::string(TX_TEST_DATA_DIR) + "/milling_tools.tol");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        loadMachine("", {{"D  set_radius", std::string("D  ") + c.source}});
        ASSERT_EQ(toolLoadTolFile(0, tools.c_str(), 0), kToolOk);
        toolSetOffset(OffsetTable::Radius, 1, false, 4.0);
        runWhole("T1 M06\nG90 G00 X0 Y0 Z5.\nG41 D1 X10. Y10.\nY40.\nG40 X0 Y0\nM30\n");
        EXPECT_NEAR(ncModal().radiusCompRadius, c.radius, 1e-12);
        double table = 0.0;
        toolGetOffset(OffsetTable::Radius, 1, false, &table);
        EXPECT_NEAR(table, c.table, 1e-12);
        const std::vector<MofRecord> moves = toolCentreMoves();
        ASSERT_FALSE(moves.empty());
        EXPECT_NEAR(moves[0].values[0], 10.0 - c.radius, 1e-9);
    }
}

TEST_F(RadiusCompRun, LookAheadStopsAfterItsBlockLimitAndTheRunCompletes)
{
    loadMachine("SMSG_COM_ZEROMOVE  YES\n");
    std::string program = "G90 G00 X0 Y0 Z5.\nG01 Z-1. F200.\nG41 D1 X10. Y10.\nY40.\n";
    for (int i = 0; i < 200; ++i)
        program += "F200.\n";
    program += "X40.\nG40 G00 X0 Y0\nM30\n";
    runWhole(program);
    EXPECT_TRUE(engRunState().mainProgramEnded);
    const std::vector<MofRecord> moves = toolCentreMoves();
    ASSERT_GE(moves.size(), 3u);
    EXPECT_NEAR(moves[1].values[0], 6.0, 1e-9) << "no move within reach: the move ends square at its end";
    EXPECT_NEAR(moves[1].values[1], 40.0, 1e-9);
    EXPECT_NEAR(ncModal().programPos.x, 0.0, 1e-12);

    runWhole("G90 G00 X0 Y0 Z5.\nG01 Z-1. F200.\nG41 D1 X10. Y10.\nX10.\nY40.\nG40 G00 X0 Y0\nM30\n");
    EXPECT_EQ(timesReported(kMsgCompZeroMove), 1) << "a block repeating the current X";
    expectEnds(toolCentreMoves(), {{6, 10}, {6, 10}, {6, 40}, {0, 0}});

    // a statement read ahead runs once: in the look-ahead, not again when its block runs
    runWhole("#100=0\nG90 G00 X0 Y0 Z5.\nG01 Z-1. F200.\nG41 D1 X10. Y10.\n#100=#100+1\nY40.\n"
             "G40 G00 X#100 Y0\nM30\n");
    EXPECT_NEAR(ncModal().programPos.x, 1.0, 1e-12);
}

TEST_F(RadiusCompRun, TraceModeListsTheBlocksReadAhead)
{
    loadMachine("");
    engStartup().flags[kFlagTraceMode] = 1;
    runWhole("G90 G00 X0 Y0 Z5.\nG41 D1 G01 X10. Y10. F200.\nY40.\nG40 G00 X0 Y0\nM30\n");
    engStartup().flags[kFlagTraceMode] = 0;
    std::vector<std::wstring> lines;
    for (const MessageNode* n = msgList()->first; n; n = n->next)
        if (n->msg.text[0] == L'-')
            lines.emplace_back(n->msg.text);
    // each block once as it is stacked (its length with the end of block) and as it is read;
    // the list keeps a line without its line end
    const std::vector<std::wstring> expected = {L"-stacked-->4>Y40.", L"-getvectore-->Y40.",
                                                L"-stacked-->13>G40 G00 X0 Y0", L"-getvectore-->G40 G00 X0 Y0"};
    EXPECT_EQ(lines, expected);
}

TEST_F(RadiusCompRun, BreakPointStopsAfterEachBlockAlsoWhenBlocksWereReadAhead)
{
    // The standard break point stops a continuous run after its next block; the blocks the
    // compensation read ahead run from their stacked copies and must stop the same way.
    loadMachine("");
    const std::string plain = "G90 G00 X0 Y0 Z5.\nG01 Z-1. F200.\nX10. Y10.\nY40.\nX40.\nY25.\nX70.\nY10.\nX10.\n"
                              "G00 X0 Y0\nM30\n";
    runOptions().stdBreakPointMode = 4;
    for (const std::string& program : {plain, std::string(kRectangle)}) {
        SCOPED_TRACE(program.substr(20, 30));
        open(program);
        mofClearRecordedMotions();
        std::vector<int32_t> stops;
        for (int runs = 0; runs < 30 && !engRunState().mainProgramEnded; ++runs) {
            contexec();
            stops.push_back(engRunState().blockIndex);
        }
        EXPECT_EQ(stops, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    }
    runOptions().stdBreakPointMode = 0;
    expectEnds(toolCentreMoves(), {{6, 10}, {6, 44}, {44, 44}, {44, 29}, {74, 29}, {74, 6}, {10, 6}, {0, 0}});
}

TEST_F(RadiusCompRun, SearchRunStillRunsTheBlocksItsLookAheadRead)
{
    loadMachine("");
    open("G90 G00 X0 Y0 Z5.\nG41 D1 X10. Y10.\nY40.\nX40.\nG40 G00 X0 Y55.\nM30\n");
    runPreScan();
    EXPECT_NEAR(ncModal().programPos.x, 0.0, 1e-12) << "the last move ran in the search run too";
    EXPECT_NEAR(ncModal().programPos.y, 55.0, 1e-12);
    EXPECT_TRUE(lookAheadQueue().stackedBlocks.empty());
}

TEST_F(RadiusCompRun, WorkOffsetReadAheadIsNotInForceBeforeItsBlock)
{
    ncProcessSettings().workOffsets[3].coords[0] = 100.0; // G55
    loadMachine("");
    runWhole("G90 G54 G00 X0 Y0 Z5.\nG01 Z-1. F200.\nG41 D1 X10. Y10.\nY40.\nG55\nX-50.\nG40 G00 X-60. Y0\nM30\n");
    ncProcessSettings() = ProcessSettings{};
    // the frame of each tool-centre move: the last work-offset row put before it
    const int32_t rowCode = motRecordCode(MotionRecordKind::WorkOffsetNumber);
    double row = -1;
    std::vector<double> frames;
    bool started = false;
    for (const MofRecord& r : mofRecordedMotions()) {
        if (r.code == rowCode)
            row = r.values[0];
        started = started || r.lineKind == kLineKindCompensated;
        if (started && r.code == kLineRecord && r.lineKind != kLineKindCompensated &&
            (r.header.motionType == kMotionTypeCutting || r.header.motionType == kMotionTypeRapid))
            frames.push_back(row);
    }
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0], frames[1]) << "the move before the G55 block runs in the frame it was programmed in";
    EXPECT_NE(frames[1], frames[2]);
    EXPECT_NEAR(ncModal().programPos.x, -60.0, 1e-12);
    EXPECT_NEAR(ncModal().machinePos.x, 40.0, 1e-9);
}

// A lathe cycle asks whether a G80 ends it; the run still reads every block it looked at.
TEST_F(RadiusCompRun, CycleEndScanFindsG80AndLeavesTheBlocksToTheRun)
{
    struct Case {
        std::string following;
        int result;
        int moves; // cutting moves after the scan
    };
    std::string far;
    for (int i = 0; i < 170; ++i)
        far += "F100.\n";
    const Case cases[] = {{"X2.\nX3.\nG01 G80 X4.\nX5.\n", 0, 4},
                          {"X2.\nX3.\nX4.\nX5.\n", kMsgNoCycleEnd, 4},
                          {far + "G80 X5.\n", kMsgNoCycleEnd, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        loadMachine("");
        open("G90 G00 X0 Y0 Z5.\nG01 X1. F100.\n" + c.following + "M30\n");
        step(2);
        mofClearRecordedMotions();
        EXPECT_EQ(ncLookAheadNextMove(ncCurrentBlockWords(), kLookAheadCycleEnd, engRunState().blockIndex), c.result);
        EXPECT_NEAR(ncModal().programPos.x, 1.0, 1e-12);
        EXPECT_TRUE(lookAheadQueue().stackedBlocks.empty()) << "the scan gives its stacked blocks back";
        for (int i = 0; i < 4 && !engRunState().mainProgramEnded; ++i)
            contexec();
        EXPECT_TRUE(engRunState().mainProgramEnded);
        EXPECT_NEAR(ncModal().programPos.x, 5.0, 1e-12);
        int lines = 0;
        for (const MofRecord& r : mofRecordedMotions())
            lines += r.code == kLineRecord && r.header.motionType == kMotionTypeCutting;
        EXPECT_EQ(lines, c.moves) << "each following move runs once";
    }
}

// ---- lathes ------------------------------------------------------------------------------

class LatheCompRun : public RadiusCompRun {
protected:
    void SetUp() override
    {
        RadiusCompRun::SetUp();
        engState().turning = true;
        loadLathe("");
        ToolOffsetTable::set(3, TurningColumn::NoseRadius, 0.4);
    }
    // The lathe fixture with the lines added.
    void loadLathe(const std::string& bindings)
    {
        std::ifstream in(std::string(TX_TEST_DATA_DIR) + "/fanuc_lathe.mch", std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        ASSERT_EQ(guiFileOpenMch(writeFile(bytes + bindings, L"mch-").c_str()), 0);
    }
    void TearDown() override
    {
        engState().turning = false;
        RadiusCompRun::TearDown();
    }
    // The tool-centre moves of the program with the nose pointing in direction.
    std::vector<MofRecord> movesWithNose(int direction, const std::string& program)
    {
        ToolOffsetTable::set(3, TurningColumn::NoseDirection, direction);
        runWhole(program);
        return toolCentreMoves();
    }
};

TEST_F(LatheCompRun, TipOfTheNoseFollowsTheNoseCentrePath)
{
    const std::string program = "G18 G90 G00 X20. Z5.\nT0303\nG42 G01 X20. Z0 F0.1\nZ-10.\nG02 X30. Z-15. R5.\n"
                                "G01 Z-25.\nG40 G00 X40. Z5.\nM30\n";
    const std::vector<MofRecord> centre = movesWithNose(0, program);
    const std::vector<MofRecord> tip = movesWithNose(3, program);
    ASSERT_EQ(centre.size(), tip.size());
    ASSERT_GE(centre.size(), 5u);
    bool arcSeen = false;
    for (size_t i = 0; i + 1 < centre.size(); ++i) {
        SCOPED_TRACE(i);
        // lines hold X, Y, Z; arcs in the ZX plane end Z, end X, centre Z, centre X, Y
        const bool arc = centre[i].code != kLineRecord;
        arcSeen = arcSeen || arc;
        const std::vector<size_t> moved = arc ? std::vector<size_t>{0, 1, 2, 3} : std::vector<size_t>{0, 2};
        for (size_t k : moved)
            EXPECT_NEAR(tip[i].values[k] - centre[i].values[k], -0.4, 1e-9) << k;
        const size_t kept = arc ? 4 : 1;
        EXPECT_NEAR(tip[i].values[kept], centre[i].values[kept], 1e-9);
    }
    EXPECT_TRUE(arcSeen);
    const MofRecord& last = tip.back();
    EXPECT_NEAR(last.values[0], centre.back().values[0], 1e-9) << "the cancel move ends on the programmed point";
    EXPECT_EQ(timesReported(kMsgCompReversed), 0);

    runWhole("G18 G90 G00 X0 Z0\nM30\n");
    EXPECT_DOUBLE_EQ(ncTurretOffsets().noseCentreVector.x, 0.0) << "a new run starts without the last run's tool";
}

TEST_F(LatheCompRun, NoseStartGivenTheMoveBeforeStartsOnTheBisector)
{
    // The tool came down -X (I-1.), the first move runs -Z on the left (offset -X): the
    // start-up ends on the bisector of the offsets +Z and -X, at the nose radius 0.4.
    loadLathe("NOSE_R_COMP_LEFT  G141  OSP_IK\n");
    const double d = 0.4 * std::sqrt(0.5);
    struct Case {
        const char* words;
        PlanePoint start; // (Z, X) of the start-up's end
    } cases[] = {{" I-1. K0", {2 + d, 10 - d}}, {"", {2, 9.6}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        movesWithNose(0, std::string("G18 G90 G00 X30. Z5.\nT0303\nG141 G01 X20. Z2. F0.1") + c.words +
                             "\nZ-10.\nG40 G00 X40.\nM30\n");
        std::vector<PlanePoint> centre;
        for (const MofRecord& r : toolCentreMoves())
            centre.push_back({r.values[2], r.values[0]});
        ASSERT_GE(centre.size(), 3u);
        EXPECT_NEAR(centre[0].x, c.start.x, 1e-9);
        EXPECT_NEAR(centre[0].y, c.start.y, 1e-9);
        EXPECT_NEAR(centre[1].x, -10.0, 1e-9) << "the first move ends on its own offset";
        EXPECT_NEAR(centre[1].y, 9.6, 1e-9);
        EXPECT_NEAR(centre[2].x, -10.0, 1e-9);
        EXPECT_NEAR(centre[2].y, 20.0, 1e-9);
    }
}

// The automatic compensation takes each move's side from the tip direction: with tip 3 the
// nose centre stays on the +Z, +X side of the contour whether the move faces down, turns
// along Z or climbs a shoulder.
class AutomaticCompRun : public LatheCompRun {
protected:
    void SetUp() override
    {
        LatheCompRun::SetUp();
        loadLathe("AUTO_RCOMP_MODE  G146\nCOMP_MODE_CANCEL_SEICOS  G148\nNOSE_R_COMP_LEFT_SEICOS  G141\n");
        ToolOffsetTable::set(3, TurningColumn::NoseDirection, 3);
    }
    struct CentreMove {
        int code;   // kLineRecord, kArcCwZXRecord or kArcCcwZXRecord
        double z, x; // end point, X as a radius
    };
    // The tool-centre records from the first move put as the programmed path on.
    static std::vector<CentreMove> toolCentreZX()
    {
        std::vector<CentreMove> out;
        bool started = false;
        for (const MofRecord& r : mofRecordedMotions()) {
            started = started || r.lineKind == kLineKindCompensated;
            const int16_t type = r.header.motionType;
            const bool toolMove = type == kMotionTypeCutting || type == kMotionTypeRapid;
            const bool lineOrArc = r.code == kLineRecord || r.code == kArcCwZXRecord || r.code == kArcCcwZXRecord;
            if (!started || r.lineKind == kLineKindCompensated || !toolMove || !lineOrArc)
                continue;
            if (r.code == kLineRecord)
                out.push_back({r.code, r.values[2], r.values[0]});
            else
                out.push_back({r.code, r.values[0], r.values[1]});
        }
        return out;
    }
};

TEST_F(AutomaticCompRun, EachMoveTakesTheSideOfItsDirectionAndTheTip)
{
    // Facing down to X20 (left of the move), along Z and up a shoulder (right of the move):
    // the nose centre (radius 0.4) stays above and to the right of the contour, corners
    // where the offsets cross; the rapid after two cutting moves cancels to the programmed
    // point, the next rapid runs as written.
    const char* before = "G18 G90 G00 X30. Z5.\nT0303\nG146\nG00 X24. Z2.\nG01 X20. F0.1\nZ-10.\n";
    const double fillet = -10.0 - std::sqrt(4.6 * 4.6 - 0.4 * 0.4); // the fillet's offset meets X15.4
    const double round = -15.0 + std::sqrt(5.4 * 5.4 - 0.4 * 0.4);  // X10.4 meets the round's offset
    struct Case {
        const char* name;
        int tip;
        const char* contour;
        std::vector<CentreMove> expected;
    };
    const Case cases[] = {
        {"shoulder", 3, "X30.\nZ-20.\nG00 X40.\nZ5.\n",
         {{kLineRecord, 2, 10.4}, {kLineRecord, -9.6, 10.4}, {kLineRecord, -9.6, 15.4}, {kLineRecord, -19.6, 15.4}, {kLineRecord, -20, 20},
          {kLineRecord, 5, 20}}},
        // a concave fillet about (Z-10, X15) runs inside on 4.6, a convex round about
        // (Z-15, X10) outside on 5.4: an arc keeps the side of the move before it
        {"fillet", 3, "G02 X30. Z-15. R5.\nG01 Z-25.\nG00 X40.\nZ5.\n",
         {{kLineRecord, 2, 10.4}, {kLineRecord, -10, 10.4}, {kArcCwZXRecord, fillet, 15.4}, {kLineRecord, -24.6, 15.4}, {kLineRecord, -25, 20},
          {kLineRecord, 5, 20}}},
        {"round", 3, "G03 X30. Z-15. R5.\nG01 Z-25.\nG00 X40.\nZ5.\n",
         {{kLineRecord, 2, 10.4}, {kLineRecord, round, 10.4}, {kArcCcwZXRecord, -15, 15.4}, {kLineRecord, -24.6, 15.4}, {kLineRecord, -25, 20},
          {kLineRecord, 5, 20}}},
        // the cancel written before the last rapid: the last cut ends on its own offset
        {"cancel", 3, "X30.\nZ-20.\nG148\nG00 X40.\nZ5.\n",
         {{kLineRecord, 2, 10.4}, {kLineRecord, -9.6, 10.4}, {kLineRecord, -9.6, 15.4}, {kLineRecord, -20, 15.4}, {kLineRecord, -20, 20}, {kLineRecord, 5, 20}}},
        // a side requested for one move: the look-ahead already ends the move before on it
        {"requested", 3, "X30.\nG141 Z-20.\nG00 X40.\nZ5.\n",
         {{kLineRecord, 2, 10.4}, {kLineRecord, -9.6, 10.4}, {kLineRecord, -9.6, 14.6}, {kLineRecord, -19.6, 14.6}, {kLineRecord, -20, 20}, {kLineRecord, 5, 20}}},
        // a tip without side: nothing is offset, every move runs as written
        {"no side", 0, "X30.\nZ-20.\nG00 X40.\nZ5.\n",
         {{kLineRecord, 2, 10}, {kLineRecord, -10, 10}, {kLineRecord, -10, 15}, {kLineRecord, -20, 15}, {kLineRecord, -20, 20}, {kLineRecord, 5, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToolOffsetTable::set(3, TurningColumn::NoseDirection, c.tip);
        runWhole(std::string(before) + c.contour + "M30\n");
        const std::vector<CentreMove> moves = toolCentreZX(); // and the end's return after them
        ASSERT_GE(moves.size(), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(moves[i].code, c.expected[i].code);
            EXPECT_NEAR(moves[i].z, c.expected[i].z, 1e-9);
            EXPECT_NEAR(moves[i].x, c.expected[i].x, 1e-9);
        }
        EXPECT_EQ(timesReported(kMsgCompReversed), 0);
        EXPECT_EQ(timesReported(kMsgCompArcRadius), 0);
        EXPECT_EQ(ncModal().radiusCompMode, kRadiusCompCancelled);
    }
}

TEST_F(AutomaticCompRun, SideRuleAndOffsetFollowTheTipTable)
{
    const int expectedClass[3][3] = {{6, 7, 8}, {5, -1, 1}, {4, 3, 2}}; // [b + 1][a + 1]
    for (int b = -1; b <= 1; ++b)
        for (int a = -1; a <= 1; ++a)
            EXPECT_EQ(ncMoveDirectionClass(a, b), expectedClass[b + 1][a + 1]) << a << " " << b;
    runWhole("T0303\nM30\n");
    struct Case {
        int tip;
        double a, b;
        int side;
    } cases[] = {{3, 0, 1, kRadiusCompRight}, {4, -1, 1, kSeicosSideKeep}, {9, 1, 0, kSeicosSideNoSide},
                 {12, 1, 0, -1}, {1, 1, 1, kSeicosSideKeep}, {2, -1, -1, kRadiusCompLeft}, {5, 0, -1, kRadiusCompRight},
                 {8, 1, -1, kRadiusCompLeft}, {3, 0, 0, -1}};
    for (const Case& c : cases) {
        ToolOffsetTable::set(3, TurningColumn::NoseDirection, c.tip);
        EXPECT_EQ(ncAutoNoseRCompSide(c.a, c.b), c.side) << c.tip << " " << c.a << " " << c.b;
    }
    double out[3] = {9, 9, 9};
    ncNoseROffsetVector(out, kRadiusCompLeft, 1, 1, 0.8);
    EXPECT_NEAR(out[0], 0.565685, 1e-6);
    EXPECT_EQ(out[1], 0.0);
    EXPECT_NEAR(out[2], -0.565685, 1e-6);
    ncNoseROffsetVector(out, kRadiusCompStartRight, 0, -2, 0.8);
    EXPECT_EQ(out[0], 0.0);
    EXPECT_EQ(out[2], -0.8);
    ncNoseROffsetVector(out, kRadiusCompCancelled, 1, 0, 0.8);
    EXPECT_EQ(out[2], -0.8) << "another code leaves the vector";
}

// ---- corner arcs ------------------------------------------------------------------------

TEST_F(RadiusCompRun, CornerArcBlockTurnsTheToolAboutTheCorner)
{
    loadMachine("RADIUS_COMP_ARC  G39\n");
    runWhole("G90 G00 X0 Y0 Z5.\nG01 Z-1. F200.\nG41 D1 X10. Y10.\nY40.\nG39\nX40.\nG39 I1. J-1.\nY25.\nX70.\n"
             "G40 G00 X80. Y0\nM30\n");
    const std::vector<MofRecord> moves = toolCentreMoves();
    const double d = 4.0 / std::sqrt(2.0);
    expectEnds(moves, {{6, 10}, {6, 40}, {10, 44}, {40, 44}, {40 + d, 40 + d}, {44, 29}, {70, 29}, {80, 0}});
    EXPECT_EQ(moves[1].code, kLineRecord) << "the move before the corner arc ends on its own offset";
    EXPECT_EQ(moves[2].code, kArcCwXYRecord) << "left compensation goes clockwise about the corner";
    EXPECT_NEAR(moves[2].values[2], 10.0, 1e-9);
    EXPECT_NEAR(moves[2].values[3], 40.0, 1e-9);
    EXPECT_EQ(moves[4].code, kArcCwXYRecord) << "I, J give the direction the arc ends perpendicular to";
    EXPECT_NEAR(moves[4].values[2], 40.0, 1e-9);
    EXPECT_NEAR(moves[4].values[3], 40.0, 1e-9);
    EXPECT_EQ(programmedPathRecords(), 5) << "the corner arc has no programmed path of its own";
    EXPECT_EQ(timesReported(kMsgCompReversed), 0);

    // right compensation turns the other way; outside compensation the block moves nothing
    runWhole("G90 G00 X0 Y0 Z5.\nG01 Z-1. F200.\nG42 D1 X10. Y10.\nY40.\nG39\nX-20.\nG40 G00 X-30. Y0\n"
             "G39 I5. J0\nM30\n");
    const std::vector<MofRecord> right = toolCentreMoves();
    expectEnds(right, {{14, 10}, {14, 40}, {10, 44}, {-20, 44}, {-30, 0}});
    EXPECT_EQ(right[2].code, kArcCcwXYRecord);
    EXPECT_NEAR(ncModal().programPos.x, -30.0, 1e-12);
    EXPECT_TRUE(engRunState().mainProgramEnded);

    // right after the start-up no move ends on its offset yet: the block turns nothing
    runWhole("G90 G00 X0 Y0 Z5.\nG01 Z-1. F200.\nG41 D1 X10. Y10.\nG39\nY40.\nG40 G00 X0 Y50.\nM30\n");
    expectEnds(toolCentreMoves(), {{6, 10}, {6, 40}, {0, 50}});
}

// ---- arcs ------------------------------------------------------------------------------

constexpr const char* kQuarterArc = "G90 G00 X-10. Y-5. Z5.\nG01 Z-1. F200.\n%s D1 X0 Y-5.\nG03 X5. Y0 R5.\n"
                                    "G01 Y10.\nG40 G00 X20. Y20.\nM30\n";

std::string quarterArcProgram(const char* start)
{
    char text[256];
    std::snprintf(text, sizeof text, kQuarterArc, start);
    return text;
}

TEST_F(RadiusCompRun, ArcGetsItsOffsetArcAndTheCornersAroundIt)
{
    loadMachine("");
    runWhole(quarterArcProgram("G41"));
    const std::vector<MofRecord> moves = toolCentreMoves();
    expectEnds(moves, {{0, -1}, {1, 0}, {1, 10}, {20, 20}});
    EXPECT_EQ(moves[1].code, kArcCcwXYRecord) << "the offset arc turns as the programmed one";
    EXPECT_NEAR(moves[1].values[2], 0.0, 1e-9);
    EXPECT_NEAR(moves[1].values[3], 0.0, 1e-9);
    EXPECT_EQ(timesReported(kMsgCompArcRadius) + timesReported(kMsgCompReversed), 0);

    // an inner corner from a line into a clockwise arc: the offset line meets the offset circle
    runWhole("G90 G00 X-10. Y-10. Z5.\nG01 Z-1. F200.\nG41 D1 X-10. Y0\nX0\nG02 X10. Y0 R5.\n"
               "G40 G00 X20. Y-10.\nM30\n");
    const std::vector<MofRecord> inner = toolCentreMoves();
    expectEnds(inner, {{-10, 4}, {5 - std::sqrt(65.0), 4}, {14, 0}, {20, -10}});
    EXPECT_EQ(inner[2].code, kArcCwXYRecord);
    EXPECT_NEAR(inner[2].values[2], 5.0, 1e-9);
}

TEST_F(RadiusCompRun, WithoutOvercutAnArcTooSmallForTheRadiusIsPassedOver)
{
    const std::string program = "G90 G00 X-20. Y-20. Z5.\nG01 Z-1. F200.\nG41 D1 X0 Y0\nX10.\nG03 X12. Y2. R2.\nG01 Y20.\n"
                                "G40 G00 X30. Y30.\nM30\n";
    loadMachine("COMP_NO_OVERCUT  ON\n");
    runWhole(program);
    expectEnds(toolCentreMoves(), {{0, 4}, {8, 4}, {8, 20}, {30, 30}});
    EXPECT_EQ(timesReported(kMsgCompArcRadius), 0);
    EXPECT_EQ(timesReported(kMsgCompReversed), 0);
    EXPECT_NEAR(ncModal().programPos.x, 30.0, 1e-12);

    loadMachine("COMP_NO_OVERCUT  OFF\n");
    runWhole(program);
    EXPECT_EQ(timesReported(kMsgCompArcRadius), 1) << "the tool cuts into the arc";

    // an arc the radius fits into is followed
    loadMachine("COMP_NO_OVERCUT  ON\n");
    runWhole("G90 G00 X-20. Y-20. Z5.\nG01 Z-1. F200.\nG41 D1 X0 Y0\nX10.\nG03 X15. Y5. R5.\nG01 Y20.\n"
             "G40 G00 X30. Y30.\nM30\n");
    expectEnds(toolCentreMoves(), {{0, 4}, {10, 4}, {11, 5}, {11, 20}, {30, 30}});
}

TEST_F(RadiusCompRun, ArcCutFromTheInsideMustBeLargerThanTheRadius)
{
    struct Case {
        const char* start;
        double offset;
        long reports;
    };
    const Case cases[] = {{"G41", 6.0, 1}, {"G41", 5.0, 0}, {"G42", 6.0, 0}, {"G39", 10.0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " " + std::to_string(c.offset));
        loadMachine("DIA_COMP_LEFT  G39\n");
        toolSetOffset(OffsetTable::Radius, 1, false, c.offset);
        runWhole(quarterArcProgram(c.start));
        EXPECT_EQ(timesReported(kMsgCompArcRadius), c.reports);
        EXPECT_TRUE(engRunState().mainProgramEnded);
    }
}

} // namespace
