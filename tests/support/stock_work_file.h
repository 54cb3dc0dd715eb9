// The first stock of the engine's set-up saved as a work file at a density some steps from
// its own, then put back: a test that reads the file's density then sees the file's, not
// what a new stock starts with.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "foundation/stock_savers.h"
#include "gui_work.h"

inline std::wstring saveStockAsWorkFile(const std::wstring& path, int32_t densityStep)
{
    tagWrkJigInterface stock{};
    EXPECT_EQ(guiGetWorkParamsWJ(0, 1, &stock), 0);
    const int32_t own = stock.fineness;
    stock.fineness = own + densityStep;
    guiSetWorkParamsWJ(0, &stock);
    EXPECT_EQ(guiReBuildWJ(), 0);
    EXPECT_EQ(CSaveWrk().Save(0, path), 0);
    stock.fineness = own;
    guiSetWorkParamsWJ(0, &stock);
    EXPECT_EQ(guiReBuildWJ(), 0);
    return path;
}
