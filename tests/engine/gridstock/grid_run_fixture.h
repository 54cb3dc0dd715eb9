// The 3-axis grid edition with the fixture machine and cutting switched on, for runs of NC
// programs through the run driver: tools from tool-file lines and a box stock as work 0.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "core/run_options.h"
#include "engine/core/fixture_definition.h"
#include "engine/work/work_fixture.h"
#include "gridstock/grid_model.h"
#include "gui_files.h"
#include "tools/tool_files.h"
#include "work/work_build.h"

class GridRunFixture : public WorkTest {
protected:
    void SetUp() override
    {
        WorkTest::SetUp();
        savedSwitches_ = runOptions().simSwitches;
        runOptions().simSwitches |= kSimCutting;
        ASSERT_EQ(guiFileOpenMch(writeFile(fixtureDefinitionBytes(), L"mch-").c_str()), 0);
        engState().ncEngineModeFlags = (engState().ncEngineModeFlags & ~(kModeMaskTileStock | kModeMaskGridStock)) | kModeGrid3Axis;
        wrkSelectStockEngine();
        ASSERT_NE(stkSlots().cut, nullptr);
    }
    void TearDown() override
    {
        runOptions().simSwitches = savedSwitches_;
        grdFreeModel();
        WorkTest::TearDown();
    }
    void loadTools(const std::string& lines) { ASSERT_EQ(toolLoadTolFile(0, writeFile(lines, L"tol-").c_str(), 0), 0); }
    // The 50 x 50 x 10 box under the program's zero, at the pitch.
    void buildBox(double pitch)
    {
        tagWrkJigInterface r = boxRecord(0, 50, 50, 10);
        r.pos = txpos{0, 0, -10};
        r.prec = pitch;
        ASSERT_EQ(wrkSetWorkParam(0, &r), 0);
        ASSERT_EQ(wrkBuildWorks(0, 1), 0);
        ASSERT_EQ(grdModel().mode, kGridMode3Axis);
        ASSERT_NEAR(grdModel().maxz - grdModel().originZ, 10, 1e-9);
    }
    uint32_t savedSwitches_ = 0;
};
