// The milling patterns in programs run by the run driver: the contour around and inside
// the rectangle, the pocket rings, the depth levels and the refused words; the face milled
// with evenly spread strokes, and the face it leaves on a tile stock.
#include "core/message_list.h"
#include "core/run_options.h"
#include "cycles/tosnuc_patterns.h"
#include "engine/cycles/hole_cycle_fixture.h"
#include "gui_batch.h"
#include "sl_bass.h"
#include "sl_bass_pool.h"
#include "tilestock/bass_record.h"
#include "tools/offset_memory.h"
#include "tools/tool_files.h"
#include "tilestock/tile_stock.h"

namespace {

constexpr int kRapid = kMotionTypeRapid, kFeed = kMotionTypeCutting;
constexpr int kR = kLineKindRapid, kC = kLineKindCutting;

class TosnucMillRun : public HoleCycleRun {
protected:
    void SetUp() override
    {
        ProgramRun::SetUp();
        loadMachine(kBindings);
    }
    static constexpr const char* kBindings = "TOSNUC_PATTERN_ROUND   G511\n"
                                             "TOSNUC_PATTERN_ROUND2  G512\n"
                                             "TOSNUC_PATTERN_POCKET  G513\n"
                                             "TOSNUC_PATTERN_POCKET2 G514\n"
                                             "TOSNUC_PATTERN_FACE1   G515\n"
                                             "TOSNUC_PATTERN_FACE2   G516\n"
                                             "TOSNUC_PATTERN_FACE1   G517  2\n";
    // Runs the pattern block from (0, 0, 10) with a tool of diameter 10 on D1.
    void mill(const std::string& block)
    {
        open("G90 G00 X0 Y0 Z10.\n" + block + "M30\n");
        ASSERT_TRUE(toolSetOffset(OffsetTable::Radius, 1, false, 10.0));
        step();
        mofClearRecordedMotions();
        msgRebuildFilteredList(0);
        step();
    }
};

TEST_F(TosnucMillRun, ContoursRunAroundAndInsideTheRectangle)
{
    mill("G91 G511 X40. Y20. D1 R-2. K-1. Z-1. F100.\n");
    const std::vector<CycleMove> around = {{kRapid, kR, -5, -5, 10}, {kRapid, kR, -5, -5, 8}, {kFeed, kC, -5, -5, 7},
                                           {kFeed, kC, 45, -5, 7},  {kFeed, kC, 45, 25, 7},   {kFeed, kC, -5, 25, 7},
                                           {kFeed, kC, -5, -5, 7},  {kRapid, kR, -5, -5, 10}, {kRapid, kR, 0, 0, 10}};
    EXPECT_EQ(cycleMoves(), around);
    EXPECT_TRUE(reported().empty());
    mill("G91 G512 X40. Y20. D1 R-2. K-1. Z-1. F100.\n");
    const std::vector<CycleMove> moves = cycleMoves();
    ASSERT_EQ(moves.size(), around.size());
    EXPECT_EQ(moves[0], (CycleMove{kRapid, kR, 5, 5, 10}));
    EXPECT_EQ(moves[3], (CycleMove{kFeed, kC, 35, 5, 7})) << "30 by 10 inside";
    EXPECT_EQ(moves[4], (CycleMove{kFeed, kC, 35, 15, 7}));
}

TEST_F(TosnucMillRun, DepthLevelsStepByQAndTheRemainder)
{
    mill("G91 G511 X40. Y20. D1 R-2. K-2. Z-10. Q3. F100.\n");
    std::vector<double> levels;
    for (const CycleMove& m : cycleMoves())
        if (m.type == kFeed && (levels.empty() || levels.back() != m.z))
            levels.push_back(m.z);
    EXPECT_EQ(levels, (std::vector<double>{6, 3, 0, -2}));
    EXPECT_NEAR(ncModal().programPos.z, 10.0, 1e-9);
}

TEST_F(TosnucMillRun, APocketJustTheToolWideIsOneRingAtTheToolRadius)
{
    // smaller extent 30 less the step-over 10 is 20: rings from inset 10 out to the radius 5
    mill("G91 G513 X40. Y30. D1 R-2. K-1. Z-1. P100. F100.\n");
    const std::vector<CycleMove> moves = cycleMoves();
    ASSERT_GE(moves.size(), 4u);
    EXPECT_EQ(moves[0], (CycleMove{kRapid, kR, 10, 10, 10}));
    EXPECT_EQ(moves[3], (CycleMove{kFeed, kC, 30, 10, 7}));
    EXPECT_EQ(moves[7], (CycleMove{kFeed, kC, 5, 5, 7})) << "the next ring one step-over out";
    EXPECT_EQ(moves.back(), (CycleMove{kRapid, kR, 0, 0, 10}));
}

TEST_F(TosnucMillRun, RefusedWordsMakeNoMove)
{
    for (const char* block : {"G91 G511 X40. Y20. D1 R2. K-1. Z-1.\n", "G91 G511 X40. Y20. D1 R-2. K1. Z-1.\n",
                              "G91 G511 X40. Y20. D1 R-2. K-3. Z-1.\n", "G91 G511 X40. Y20. D0 R-2. K-1. Z-1.\n",
                              "G91 G511 X40. Y20. D2 R-2. K-1. Z-1.\n", "G91 G513 X40. Y30. D1 R-2. K-1. Z-1. P150.\n",
                              "G91 G514 X14. Y14. D1 R-2. K-1. Z-1. P50.\n"}) {
        mill(block);
        EXPECT_EQ(timesReported(kMsgCycleWordRefused), 1) << block;
        EXPECT_TRUE(cycleMoves().empty()) << block;
    }
}

TEST_F(TosnucMillRun, FaceMillingCoversTheFaceInStrokes)
{
    mill("G91 G515 X40. Y20. D1 R-2. K-1. Z-1. P50. F100.\n");
    double maxY = -1e9;
    int strokes = 0;
    for (const CycleMove& m : cycleMoves()) {
        maxY = std::max(maxY, m.y);
        strokes += m.type == kFeed && std::fabs(m.x - 46.0) < 1e-9;
    }
    EXPECT_NEAR(maxY, 18.0, 1e-9) << "0.2 D inside the far side";
    EXPECT_GE(strokes, 1);
    EXPECT_NEAR(ncModal().programPos.x, 0.0, 1e-9);
    EXPECT_TRUE(reported().empty());
}

TEST_F(TosnucMillRun, JoinedFaceLevelsComeBackOverTheLastStroke)
{
    // Y19 gives three moves across, so the first level ends at the near end of its last
    // stroke; the second level must start back from there, not run further out
    mill("G91 G516 X40. Y19. D1 R-2. K-1. Z-2. Q1. P50. F100.\n");
    for (const CycleMove& m : cycleMoves()) {
        EXPECT_GE(m.x, -6.0 - 1e-9) << m.x << " " << m.y << " " << m.z;
        EXPECT_LE(m.x, 46.0 + 1e-9) << m.x << " " << m.y << " " << m.z;
    }
    EXPECT_NEAR(ncModal().programPos.x, 0.0, 1e-9);
}

// The face milled with its strokes spread evenly, N0302 of 2; E words are read.
class TosnucEvenFaceRun : public TosnucMillRun {
protected:
    void SetUp() override
    {
        ProgramRun::SetUp();
        loadMachine(std::string("NC_PARAM  N0300_6  1\nNC_PARAM  N0302  2.\n") + kBindings, {{"L4F5.3", "L5E5.3F5.3"}});
    }
    static std::wstring lastDetail()
    {
        MessageList* list = msgList();
        return list && list->last ? list->last->msg.detail : L"";
    }
    static int32_t lastLocation()
    {
        MessageList* list = msgList();
        return list && list->last ? list->last->msg.location : -1;
    }
};

TEST_F(TosnucEvenFaceRun, StrokesSpreadEvenlyThenTheClosingPass)
{
    // X20 at a step-over of 5: four strokes along Y at the pitch 5, from 6 before the face
    // to 6 beyond it; the closing pass four strokes at the pitch 20 / 3 from the tool's
    // centre on the near edge to the far one
    const std::vector<CycleMove> face = {
        {kRapid, kR, 2.5, -6, 10},  {kRapid, kR, 2.5, -6, 8},   {kFeed, kC, 2.5, -6, 7},
        {kFeed, kC, 2.5, 16, 7},    {kFeed, kC, 7.5, 16, 7},    {kFeed, kC, 7.5, -6, 7},
        {kFeed, kC, 12.5, -6, 7},   {kFeed, kC, 12.5, 16, 7},   {kFeed, kC, 17.5, 16, 7},
        {kFeed, kC, 17.5, -6, 7},   {kRapid, kR, 17.5, -6, 9},  {kRapid, kR, 0, -6, 9},
        {kFeed, kC, 0, -6, 7},      {kFeed, kC, 0, 16, 7},      {kFeed, kC, 6.666667, 16, 7},
        {kFeed, kC, 6.666667, -6, 7}, {kFeed, kC, 13.333333, -6, 7}, {kFeed, kC, 13.333333, 16, 7},
        {kFeed, kC, 20, 16, 7},     {kFeed, kC, 20, -6, 7},     {kRapid, kR, 20, -6, 10},
        {kRapid, kR, 0, 0, 10}};
    mill("G91 G515 X20. Y10. D1 R-2. K-1. Z-1. P50. F100.\n");
    EXPECT_EQ(cycleMoves(), face);
    EXPECT_TRUE(reported().empty());

    // with E the strokes run out 7 beyond the far edge and the steps across are rapids
    std::vector<CycleMove> withE = face;
    for (CycleMove& m : withE)
        m.y = m.y == 16 ? 17 : m.y;
    for (size_t step : {4, 6, 8, 14, 16, 18})
        withE[step].type = kRapid, withE[step].lineKind = kR;
    mill("G91 G515 X20. Y10. D1 R-2. K-1. Z-1. P50. E1 F100.\n");
    EXPECT_EQ(cycleMoves(), withE);

    // the second priority exchanges the axes: the strokes run along X, spread over Y
    std::vector<CycleMove> exchanged = face;
    for (CycleMove& m : exchanged)
        std::swap(m.x, m.y);
    mill("G91 G517 X10. Y20. D1 R-2. K-1. Z-1. P50. F100.\n");
    EXPECT_EQ(cycleMoves(), exchanged);
}

TEST_F(TosnucEvenFaceRun, FewerThanTwoStrokesAreRefused)
{
    struct Case {
        const char* block;
        const wchar_t* detail; // nullptr: the face is milled
        long location;
    };
    // a step-over of 10: X8 gives one stroke, X11 two
    const Case cases[] = {
        {"G91 G515 X8. Y10. D1 R-2. K-1. Z-1. P100.\n", L"(Loop Count)", 408},
        {"G91 G516 X8. Y10. D1 R-2. K-1. Z-1. P100.\n", L"(I)", 409},
        {"G91 G515 X11. Y10. D1 R-2. K-1. Z-1. P100.\n", nullptr, 0},
        {"G91 G516 X11. Y10. D1 R-2. K-1. Z-1. P100.\n", nullptr, 0},
    };
    for (const Case& c : cases) {
        mill(c.block);
        if (!c.detail) {
            EXPECT_TRUE(reported().empty()) << c.block;
            EXPECT_FALSE(cycleMoves().empty()) << c.block;
            continue;
        }
        EXPECT_EQ(timesReported(kMsgCycleWordRefused), 1) << c.block;
        EXPECT_EQ(lastDetail(), c.detail) << c.block;
        EXPECT_EQ(lastLocation(), msgLocation(c.location, 1)) << c.block;
        EXPECT_TRUE(cycleMoves().empty()) << c.block;
    }
}

// The face on a box stock of exactly the rectangle, cut by the flat end mill of diameter
// 10: whatever a level misses stays on the stock.
class TosnucEvenFaceTile : public TosnucEvenFaceRun {
protected:
    void SetUp() override
    {
        TosnucEvenFaceRun::SetUp();
        switches_ = runOptions().simSwitches;
        runOptions().simSwitches |= kSimCutting;
        const std::string tools = std::string(TX_TEST_DATA_DIR) + "/milling_tools.tol";
        ASSERT_EQ(toolLoadTolFile(0, platFromUtf8(tools).c_str(), 0), 0);
    }
    void TearDown() override
    {
        runOptions().simSwitches = switches_;
        TosnucEvenFaceRun::TearDown();
    }
    uint32_t switches_ = 0;
};

TEST_F(TosnucEvenFaceTile, OneLevelFacesTheWholeRectangle)
{
    struct Case {
        const char* block;
        double depth;
    };
    // 40 by 20 at a step-over of 8: five strokes at the pitch 8, the closing pass at 8
    const Case cases[] = {
        {"G91 G515 X40. Y20. D1 R-2. K-1. Z-1. P80. F500.\n", 1.0},
        {"G91 G515 X40. Y20. D1 R-2. K-1. Z-1. P80. E1 F500.\n", 1.0},
        {"G91 G516 X40. Y20. D1 R-2. K-1. Z-2. Q1. P80. F500.\n", 2.0},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(guiBatchSetLoadBoxMaterial(0, 40, 20, 8, 1, txpos{0, 0, 0}, 0, txpos{}), 0);
        SLbass* bass = wrkTileBassOf(0);
        ASSERT_NE(bass, nullptr);
        const double before = slVolumeBass(bass);
        open(std::string("T1M6\nS3000M03M08\nG90 G00 X0 Y0 Z10.\n") + c.block + "M30\n");
        ASSERT_TRUE(toolSetOffset(OffsetTable::Radius, 1, false, 10.0));
        msgRebuildFilteredList(0);
        for (int i = 0; i < 4 && !engRunState().mainProgramEnded; ++i)
            contexec();
        slBassThreadPoolWait();
        for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
            if (n->msg.code < 0)
                ADD_FAILURE() << c.block << n->msg.code << " " << platToUtf8(n->msg.text);
        const double removed = before - slVolumeBass(wrkTileBassOf(0));
        const double band = wrkTileBassOf(0)->dTileSize * 2 * (40 + 20) * c.depth;
        EXPECT_NEAR(removed, 40 * 20 * c.depth, band) << c.block;
    }
}

} // namespace
