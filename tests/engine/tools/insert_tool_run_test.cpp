// Turning tools through a run: each T word of a lathe program mounts an insert tool of the
// tool file, whose shape is built on the way (outlines and the revolved lists the turning
// cut sweeps).
#include <string>

#include "engine/handlers/lathe_run_fixture.h"
#include "plat_text.h"
#include "tools/channel_tools.h"
#include "tools/cut_tool_setup.h"
#include "tools/tool_files.h"
#include "sl_rvl.h"
#include "txl_biteshape.h"
#include "txl_magazine.h"

namespace {

class InsertToolRun : public LatheRun {
protected:
    void SetUp() override
    {
        LatheRun::SetUp();
        load("TURRET_Ttthh      T");
        const std::wstring path = platFromUtf8(std::string(TX_TEST_DATA_DIR) + "/lathe_inserts.tol");
        ASSERT_EQ(toolLoadTolFile(0, path.c_str(), 0), kToolOk);
    }
    void TearDown() override
    {
        toolCutState() = CutToolState{};
        LatheRun::TearDown();
    }
};

constexpr int kInsertTools = 22;

long ChordCount(const tagRvlForms* f)
{
    long chords = 0;
    for (; f; f = f->next)
        chords += f->attr == kBiteChord ? 1 : 0;
    return chords;
}

TEST_F(InsertToolRun, EveryInsertOfTheToolFileIsBuiltWhenMounted)
{
    std::string program = "G00 X100. Z50.\n";
    for (int t = 1; t <= kInsertTools; ++t) {
        char block[32];
        std::snprintf(block, sizeof block, "T%02d%02d\nG00 X100. Z50.\n", t, t);
        program += block;
    }
    runWhole(program + "M30\n");
    EXPECT_EQ(timesReported(kMsgInsertShapeFailed), 0);
    ASSERT_NE(toolGetCurrentToolList(0), nullptr);
    EXPECT_EQ(toolGetCurrentToolList(0)->number, kInsertTools);
    const tagToolMagazine* magazine = toolChannelRecord(0).magazine;
    ASSERT_NE(magazine, nullptr);
    int built = 0;
    for (const tagToolList* r = magazine->toolList; r; r = r->next) {
        if (r->letter != L'T' || r->kind < kBiteOuterCut || r->kind > kBiteUserDef)
            continue;
        SCOPED_TRACE(r->number);
        const tagBiteShape* s = r->biteShape;
        if (!s) {
            tagToolList copy(*r);
            ADD_FAILURE() << "not built: " << txlBuildBiteShape(txlCreateBiteShape(), 0, 0, &copy);
            continue;
        }
        ++built;
        EXPECT_EQ(s->buildState, 0);
        EXPECT_EQ(s->crossCount, 0);
        ASSERT_NE(s->rvlBite, nullptr);
        // drills and revolved user inserts repeat their outline: no chord
        const bool revolved = s->kindFamily == 2;
        EXPECT_EQ(ChordCount(s->rvlBite), revolved ? 0 : 1) << "the cutting part closed by one chord";
    }
    EXPECT_EQ(built, kInsertTools);
}

// T22 is a square insert (tip direction 0) on an outer holder whose shank ends (p1 20)
// before the end of its lower side (p2 25): the tool file keeps it and the run builds its
// holder as given.
TEST_F(InsertToolRun, OuterHolderWithTheLowerSideReachingBehindTheShank)
{
    runWhole("G00 X100. Z50.\nT2222\nG00 X90.\nM30\n");
    EXPECT_EQ(timesReported(kMsgInsertShapeFailed), 0);
    const tagToolList* record = toolGetCurrentToolList(0);
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->biteShape, nullptr);
    const tagBiteShape& s = *record->biteShape;
    ASSERT_NE(s.biteStart, nullptr);
    const double expected[][2] = {{1.6907, 20}, {-20, 20}, {-20, 4}, {-25, 4}, {-11.9244, 0.2402}};
    const tagBiteForms* n = s.biteStart->next;
    for (const auto& e : expected) {
        ASSERT_NE(n, nullptr);
        EXPECT_NEAR(n->point.x, e[0], 1e-4);
        EXPECT_NEAR(n->point.z, e[1], 1e-4);
        n = n->next;
    }
    EXPECT_EQ(s.crossCount, 0);
}

} // namespace

namespace {

TEST_F(InsertToolRun, InsertWhoseOutlineCrossesItselfIsReportedAndNotKept)
{
    // The insert of this boring bar turns its upper edge back over the head of the bar: the
    // outline crosses, and the tool file refuses the record.
    const char* crossing = "T1 0 1 RIGHTBITE INNERPROFILE 3 30 10 2 5 3 2 5 150 8 8 Q 35 6 0.4\n";
    ASSERT_EQ(toolLoadTolFile(0, writeFile(crossing, L"tol-").c_str(), 0), kToolOk);
    EXPECT_EQ(toolChannelRecord(0).magazine->toolList, nullptr) << "the line is refused";
    // Turned on far enough it fits; changed afterwards, the mounted insert cannot be built.
    const std::wstring tools = writeFile("T1 0 1 RIGHTBITE INNERPROFILE 3 60 10 4 16 10 2 5 150 8 8 Q 55 6 0.4\n", L"tol-");
    ASSERT_EQ(toolLoadTolFile(0, tools.c_str(), 0), kToolOk);
    tagToolList* record = toolChannelRecord(0).magazine->toolList;
    ASSERT_NE(record, nullptr);
    record->biteParams[0].value = 30;
    runWhole("G00 X100. Z50.\nT0101\nG00 X90.\nM30\n");
    EXPECT_EQ(timesReported(kMsgInsertShapeFailed), 1);
    ASSERT_NE(toolGetCurrentToolList(0), nullptr);
    EXPECT_EQ(toolGetCurrentToolList(0)->biteShape, nullptr);
}

} // namespace
