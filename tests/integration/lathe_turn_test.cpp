// The turning example end to end in the turning edition: the lathe's definition, the
// turning tools and a Ø60 x 100 bar, the program that faces 1 mm and turns Ø50 over 60 mm
// run with contexec, the removed volume held against the bar's dimensions, and the turned
// stock's work file written, read back and written again.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/engine_state.h"
#include "core/message_list.h"
#include "analysis/cut_graph.h"
#include "core/program_text.h"
#include "gui_batch.h"
#include "gui_engine.h"
#include "gui_files.h"
#include "gui_work.h"
#include "plat_text.h"
#include "support/scratch_folder.h"
#include "tools/tool_files.h"
#include "cutting/turn_centre_cut.h"
#include "sl_facets.h"
#include "sl_rvl.h"
#include "txl_tcstock.h"
#include "work/turn_slots.h"
#include "work/work_cut.h"
#include "motion/mof_records.h"
#include "session/vm_jig_check.h"
#include "work/work_units.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// The bar and the program of examples/lathe_turn.*: the bar from Z-200 to its end face at
// Z-100, faced to Z-101, then turned from radius 30 to 25 over Z-101 .. Z-161.
constexpr double kBarRadius = 30, kBarLength = 100, kFaceDepth = 1;
constexpr double kTurnedRadius = 25, kTurnedLength = 60;

std::wstring example(const char* name) { return platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/" + name); }

// The material the 95-degree edge leaves in the shoulder's corner: the 5-degree wedge
// between the radii, revolved.
double shoulderWedge(double r0, double r1)
{
    auto f = [r0](double r) { return r * r * r / 3 - r0 * r * r / 2; };
    return 2 * kPi * std::tan(5 * kPi / 180) * (f(r1) - f(r0));
}

std::string reportedErrors()
{
    std::string out;
    for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
        if (n->msg.code < 0)
            out += std::to_string(n->msg.code) + " " + platToUtf8(n->msg.text) + "\n";
    return out;
}

double stockVolume()
{
    double volume = -1;
    wrkTurnStockVolume(&volume, nullptr, nullptr);
    return volume;
}

class LatheTurnRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(scratch_.folder().empty());
        tagGUIPackParams params{};
        params.flags[kFlagDravik] = 1;
        ASSERT_EQ(guiInitParamFields(params), 0);
        guiSetAppDataPath(scratch_.folder().c_str());
        ASSERT_EQ(guiInitDll(1), 0);
        tagGUIPackParams simulation{};
        simulation.ints[0] = kSimCutting;
        simulation.ints[1] = kSimCutting;
        ASSERT_EQ(guiSetSimSetting(1, &simulation, false), 0);
        ASSERT_EQ(guiFileOpenMch(machine().c_str()), 0);
        ASSERT_EQ(toolLoadTolFile(0, example("lathe_turn.tol").c_str(), 0), 0);
        ASSERT_EQ(guiBatchSetLoadBarMaterial(0, 2 * kBarRadius, kBarLength, 1, txpos{0, 0, -2 * kBarLength}, 0,
                                             txpos{}),
                  0)
            << reportedErrors();
        if (accountCutVolume()) {
            ASSERT_EQ(guiBatchSetCutVolume(1), 0);
        }
        before_ = stockVolume();
        beforeRun();
        ASSERT_EQ(prgOpenProgram(program().c_str()), 0);
        treset_sw(0);
        contexec();
        after_ = stockVolume();
    }
    void TearDown() override { guiTermDll(); }
    virtual bool accountCutVolume() const { return false; }
    virtual void beforeRun() {}
    virtual std::wstring machine() const { return example("lathe_turn.mch"); }
    virtual std::wstring program() const { return example("lathe_turn.nc"); }

    const TempFolder scratch_{"lathe-turn-"};
    double before_ = 0, after_ = 0;
};

TEST_F(LatheTurnRun, RemovesTheFacedEndAndTheTurnedLength)
{
    EXPECT_EQ(engState().modeFlags, kModeTurning);
    EXPECT_NEAR(before_, kPi * kBarRadius * kBarRadius * kBarLength, 1.0);
    const double faced = kPi * kBarRadius * kBarRadius * kFaceDepth;
    const double turned = kPi * (kBarRadius * kBarRadius - kTurnedRadius * kTurnedRadius) * kTurnedLength;
    const double expected = faced + turned - shoulderWedge(kTurnedRadius, kBarRadius);
    EXPECT_NEAR(before_ - after_, expected, expected * 0.005) << reportedErrors();
}

TEST_F(LatheTurnRun, WorkFileCarriesTheTurningHeaderAndReadsBackToTheSameBytes)
{
    const std::wstring first = scratch_.folder() + L"turned.wrk", second = scratch_.folder() + L"again.wrk";
    ASSERT_EQ(wrkSaveWorkFile(0, 0, first.c_str(), 1), 0) << reportedErrors();
    const std::string bytes = readBytes(first);
    for (const char* word : {"TARVEX_FILE_HEADER", "Dravik", "27.0", "WORK_FILE1"})
        EXPECT_NE(bytes.substr(0, 128).find(word), std::string::npos) << word;

    ASSERT_EQ(wrkTurnLoadStock(0, first.c_str(), nullptr, nullptr), 0);
    EXPECT_NEAR(stockVolume(), after_, 1e-6);
    ASSERT_EQ(wrkSaveWorkFile(0, 0, second.c_str(), 1), 0);
    EXPECT_TRUE(readBytes(second) == bytes);
}

// With CUTVOLUME on, each cutting move of the insert records what it removed: the face, the
// turned length and the shoulder's retract, adding up to what the stock lost.
class LatheTurnCutVolume : public LatheTurnRun {
protected:
    bool accountCutVolume() const override { return true; }
};

TEST_F(LatheTurnCutVolume, EveryCuttingMoveRecordsItsRemovedVolume)
{
    EXPECT_EQ(graphRecordCount(), 3u);
    EXPECT_NEAR(graphTotalVolume(), before_ - after_, 0.01 * (before_ - after_));
    EXPECT_NEAR(guiGetRunCutVolume(), before_ - after_, 0.01 * (before_ - after_));
}

// A thread pass (G32, lead 2) on the bar: the elements it makes carry the lead, which the
// stock's drawing shows as the thread's teeth.
class LatheTurnThread : public LatheTurnRun {
protected:
    std::wstring program() const override
    {
        const std::wstring path = scratch_.folder() + L"thread.nc";
        std::FILE* f = std::fopen(platToUtf8(path).c_str(), "wb");
        if (f) {
            std::fputs("O3001\nT0101\nG99 S800 M03\nG00 X59. Z-96.\nG32 Z-130. F2.\nG00 X64.\nZ5.\nM30\n", f);
            std::fclose(f);
        }
        return path;
    }
};

TEST_F(LatheTurnThread, TheThreadPassMarksItsElementsWithTheLead)
{
    EXPECT_GT(before_ - after_, 0) << reportedErrors();
    bool threaded = false;
    for (const tagRvlForms* e = cutTurnCentreStock()->turnRvl->forms; e; e = e->next) {
        double lead = 0;
        std::memcpy(&lead, e->aux.bytes + 4 * sizeof(double), sizeof lead);
        threaded = threaded || lead == 2.0;
    }
    EXPECT_TRUE(threaded);
}

// The OSP contour cycles on the same bar (examples/osp_lathe_bar.*): level roughing and the
// finishing pass over one definition turn it to Ø40 over Z-100 .. Z-130 and Ø50 down to Z-150.
class OspLatheBarRun : public LatheTurnRun {
protected:
    std::wstring machine() const override { return example("osp_lathe.mch"); }
    std::wstring program() const override { return example("osp_lathe_bar.nc"); }
};

// What turning the bar down to radius r1 over l1 and r2 over l2 removes: the insert's nose
// radius 0.8 leaves a fillet in each of the two inside corners.
double twoShoulderVolume(double r1, double l1, double r2, double l2)
{
    const double nose = 0.8, fillet = (1 - kPi / 4) * nose * nose;
    return kPi * ((kBarRadius * kBarRadius - r1 * r1) * l1 + (kBarRadius * kBarRadius - r2 * r2) * l2) -
           2 * kPi * fillet * (r1 + r2);
}

TEST_F(OspLatheBarRun, RoughingAndFinishingLeaveTheShoulders)
{
    const double expected = twoShoulderVolume(20, 30, 25, 20);
    EXPECT_EQ(reportedErrors(), "");
    EXPECT_NEAR(before_ - after_, expected, expected * 0.001);
}

// The same program without its finishing pass: the level roughing alone leaves the finishing
// allowances (U0.4 W0.2) on the shoulders and nothing over the steps of the contour.
class OspLatheBarRoughing : public OspLatheBarRun {
protected:
    std::wstring program() const override
    {
        std::string text;
        {
            std::ifstream in(platToUtf8(example("osp_lathe_bar.nc")), std::ios::binary);
            for (std::string line; std::getline(in, line);)
                if (line.rfind("G87", 0) != 0)
                    text += line + "\n";
        }
        const std::wstring path = scratch_.folder() + L"roughing.nc";
        std::ofstream(platToUtf8(path), std::ios::binary) << text;
        return path;
    }
};

TEST_F(OspLatheBarRoughing, LevelsLeaveTheAllowancesOnly)
{
    // the contour moved by the allowances: radius 20.2 to Z-129.8, radius 25.2 to Z-149.8
    const double expected = twoShoulderVolume(20.2, 29.8, 25.2, 20);
    EXPECT_EQ(reportedErrors(), "");
    EXPECT_NEAR(before_ - after_, expected, expected * 0.001);
}

} // namespace

namespace {

// The turning tool against a jig: a 20 mm box jig in front of the bar's end face, which the
// insert plunges through radially.
class LatheJigCheck : public LatheTurnRun {
protected:
    void beforeRun() override
    {
        tagWrkJigInterface jig{};
        jig.id = 0;
        guiGetDefaultParamWJ(kGuiJigKind, &jig);
        jig.shape = kShapeBox;
        jig.dims[0] = jig.dims[1] = jig.dims[4] = 20;
        jig.pos = {140, -10, -60};
        std::swprintf(jig.name, std::size(jig.name), L"STOP-1");
        ASSERT_EQ(guiSetJigParamsWJ(0, &jig), 0);
        ASSERT_EQ(guiReBuildWJ(), 0);
        WorkItem* item = wrkFindItem(kWrkKindJig, 0);
        ASSERT_NE(item, nullptr);
        ASSERT_NE(item->shape.facets, nullptr);
        tagGUIPackParams p{};
        p.ints[0] = static_cast<int32_t>(kJigCollision | kSimCutting);
        p.ints[1] = static_cast<int32_t>(kJigCollision | kSimCutting);
        guiSetSimSetting(1, &p, false);
        msgResetList(0);
    }
    std::wstring program() const override
    {
        return writeTempFile(scratch_.folder(), L"jig-", "T0101\nG99 S800 M03\nG00 X300.\nG00 Z" + z_ + "\nG01 X100. F0.2\nG00 X300.\nM30\n");
    }
    static constexpr uint32_t kJigCollision = 0x2000000;
    std::string z_ = "-50.";
};

// The jig spans X 70..90 (radius), Z -60..-40; the right-hand tool's insert and holder lie
// on the +Z side of its tip.
TEST_F(LatheJigCheck, TheInsertAndItsHolderArePlungedThroughTheJig)
{
    const struct {
        const char* z;
        bool hits;
    } cases[] = {{"-50.", true}, {"-35.", false}, {"-90.", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.z);
        z_ = c.z;
        msgResetList(0);
        mofClearRecordedMotions();
        ASSERT_EQ(prgOpenProgram(program().c_str()), 0);
        treset_sw(0);
        contexec();
        std::vector<long> codes;
        for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
            if (n->msg.code == kMsgToolHitsJig || n->msg.code == kMsgHolderHitsJig) {
                codes.push_back(n->msg.code);
                const std::wstring detail = n->msg.detail;
                EXPECT_NE(detail.find(L"G01 X100. F0.2 / STOP-1"), std::wstring::npos) << platToUtf8(detail);
            }
        const std::vector<long> expected =
            c.hits ? std::vector<long>{kMsgToolHitsJig, kMsgHolderHitsJig} : std::vector<long>{};
        EXPECT_EQ(codes, expected);
        int marked = 0;
        for (const MofRecord& r : mofRecordedMotions())
            marked += (r.header.flags & (kMofFlagToolTouchedJig | kMofFlagHolderTouchedJig)) ==
                      (kMofFlagToolTouchedJig | kMofFlagHolderTouchedJig);
        EXPECT_EQ(marked, c.hits ? 1 : 0) << "the plunge's record carries both marks";
    }
}

} // namespace
