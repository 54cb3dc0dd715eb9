// The feed-optimisation commands of a batch: the values each line hands to the engine's
// optimisation settings, and the lines that are syntax errors (nothing runs then).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "automation/engine_batch_host.h"
#include "gui_engine.h"
#include "integration/job_session.h"
#include "support/scratch_folder.h"

using namespace TXBATCH;

namespace {

std::unique_ptr<tagGUIPackParams> setting(long type)
{
    auto block = std::make_unique<tagGUIPackParams>();
    EXPECT_EQ(guiGetSimSetting(type, block.get()), 0) << type;
    return block;
}

std::vector<double> values(const tagGUIPackParams& block, int from, int count)
{
    return std::vector<double>(block.dbls + from, block.dbls + from + count);
}

class OptimizeBatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(scratch_.folder().empty());
        ASSERT_EQ(jobStartEngine(scratch_.folder(), false), 0);
    }
    void TearDown() override { guiTermDll(); }
    int run(const std::string& lines)
    {
        const std::wstring path = scratch_.file(L"o.txb");
        writeBytes(path, lines);
        host_ = std::make_unique<EngineBatchHost>();
        return RunBatchFile(path, *host_);
    }
    std::wstring errors() const
    {
        std::wstring out;
        for (const std::wstring& line : host_->Output())
            if (line.rfind(L"error", 0) == 0)
                out += line + L"\n";
        return out;
    }

    TempFolder scratch_{"optimize-batch-"};
    std::unique_ptr<EngineBatchHost> host_;
};

TEST_F(OptimizeBatch, EachLineSetsTheEnginesValues)
{
    ASSERT_EQ(run("OPTIMIZE_F specify_f\nF_MAX 3000\nF_MIN 50\nF_PITCH 10\nBASEDIST 5\nOUTFILE TAPEOUT.NC\n"
                  "OUTFORM withoutdot\nEDGEMARGIN -0.00000000001\nRETRACTMARGIN 3\nOVERRIDE 80\n"
                  "UPDOWN on 1 2 3 4 5 6\nCORNER on 30 0.5 10 20\nAIRCUT on 4000 2\nAPROACH off\nOPTIMIZE f&tool\n"),
              kBatchCompleted)
        << errors();
    const auto outputs = setting(10);
    EXPECT_EQ(outputs->ints[0] & (0x2 | 0x8 | 0x20 | 0x40), 0x2 | 0x8 | 0x20) << "T, F and tapeout.nc without the dot";
    EXPECT_EQ(values(*outputs, 0, 3), (std::vector<double>{0, 0, 3}));
    const auto feed = setting(11);
    EXPECT_EQ(feed->flags[0], 1);
    EXPECT_EQ(values(*feed, 0, 5), (std::vector<double>{3000, 50, 1000, 10, 5}));
    // in the specified-feed mode only the mm/min angle values are taken, in slots 0 1 2 5 4 3
    const auto angles = setting(12);
    EXPECT_EQ(angles->flags[1], 1);
    EXPECT_EQ(values(*angles, 0, 6), (std::vector<double>{1, 2, 3, 6, 5, 4}));
    EXPECT_EQ(values(*angles, 6, 6), (std::vector<double>(6, 100.0)));
    const auto corner = setting(13);
    EXPECT_EQ(corner->flags[1], 1);
    EXPECT_EQ(corner->flags[2], 0) << "the short form is the constant one";
    EXPECT_EQ(values(*corner, 0, 4), (std::vector<double>{30, 10, 20, 0.5}));
    const auto air = setting(14);
    EXPECT_EQ(air->flags[1], 1);
    EXPECT_EQ(values(*air, 0, 3), (std::vector<double>{4000, 0, 2}));
    const auto approach = setting(15);
    EXPECT_EQ(approach->flags[1], 0);
    EXPECT_EQ(approach->dbls[2], 0.0) << "off still sets the distance";
    const auto machineTime = setting(16);
    EXPECT_EQ(values(*machineTime, 0, 2), (std::vector<double>{0.8, 80}));
    EXPECT_NE(host_->Output().back().find(L"$  OPTIMIZE(F, T) on"), std::wstring::npos) << host_->Output().back();
}

TEST_F(OptimizeBatch, TheVariableCornerFormTakesFivePairs)
{
    ASSERT_EQ(run("OPTIMIZE_F ncdata_f\nCORNER on 90 variable 10 11 20 21 30 31 40 41 50 51 2 3\n"), kBatchCompleted)
        << errors();
    const auto corner = setting(13);
    EXPECT_EQ(corner->flags[2], 1);
    EXPECT_EQ(values(*corner, 5, 5), (std::vector<double>{10, 20, 30, 40, 50}));
    EXPECT_EQ(values(*corner, 10, 5), (std::vector<double>{11, 21, 31, 41, 51})) << "the rates of the % modes";
    EXPECT_EQ(values(*corner, 15, 5), (std::vector<double>(5, 0.0))) << "the mm/min feeds are not this mode's";
    EXPECT_EQ(values(*corner, 1, 2), (std::vector<double>{2, 3}));
}

TEST_F(OptimizeBatch, BadLinesAreSyntaxErrorsAndNothingRuns)
{
    for (const char* bad : {"OPTIMIZE", "OPTIMIZE z&tool", "OPTIMIZE feed", "OUTFILE out.nc", "OUTFORM dots",
                            "EDGEMARGIN -1", "TOOLMARGIN x", "F_MAX 0", "F_MIN -5", "F_PITCH", "BASEDIST abc",
                            "UPDOWN on 1 2 3 4 5", "UPDOWN up", "CORNER on 30 0.5 10", "CORNER on 30 variable 1 2 3",
                            "AIRCUT on", "APROACH on 2", "OPTIMIZE_F fast", "OVERRIDE -80"}) {
        EXPECT_EQ(run(std::string("F_MAX 2000\n") + bad + "\n"), kBatchUnparsable) << bad;
        EXPECT_NE(errors().find(L"error -1600: line 2:"), std::wstring::npos) << bad;
        EXPECT_EQ(setting(11)->dbls[0], 1000.0) << bad << ": the good line before it did not run";
    }
}

} // namespace
