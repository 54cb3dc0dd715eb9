// A started engine for project tests, as the program has one before it loads a project:
// the tile-stock edition over a data folder of its own, torn down after the test.
#pragma once
#include <gtest/gtest.h>

#include "gui_engine.h"
#include "support/scratch_folder.h"

class PrjEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        constexpr int kTileStockEdition = 5; // selector flag of the start-up block
        tagGUIPackParams params{};
        params.flags[kTileStockEdition] = 1;
        ASSERT_EQ(guiInitParamFields(params), 0);
        guiSetAppDataPath(engineData_.folder().c_str());
        ASSERT_EQ(guiInitDll(1), 0);
    }
    void TearDown() override { guiTermDll(); }

private:
    TempFolder engineData_{"tx-prj-engine-"};
};
