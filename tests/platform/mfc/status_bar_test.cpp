#include "mfc/status_bar.h"

#include <gtest/gtest.h>

namespace {

TEST(StatusBar, PanesKeepTextAndProgressByIndex)
{
    const UINT indicators[] = {0, 106, 102, 107};
    CMFCStatusBar bar;
    bar.SetIndicators(indicators);
    EXPECT_EQ(bar.GetCount(), 4);
    EXPECT_EQ(bar.CommandToIndex(102), 2);
    EXPECT_EQ(bar.CommandToIndex(999), -1);

    EXPECT_TRUE(bar.SetPaneText(1, L"Cutting"));
    EXPECT_FALSE(bar.SetPaneText(4, L"past the end"));
    EXPECT_FALSE(bar.SetPaneText(-1, L"before the start"));
    EXPECT_EQ(bar.GetPaneText(1), L"Cutting");
    EXPECT_EQ(bar.GetPaneText(9), L"");

    // Progress exists only while enabled and stays within its total.
    EXPECT_EQ(bar.GetPaneProgress(2), -1);
    bar.SetPaneProgress(2, 50);
    EXPECT_EQ(bar.GetPaneProgress(2), -1);
    bar.EnablePaneProgressBar(2, 100);
    EXPECT_EQ(bar.GetPaneProgress(2), 0);
    bar.SetPaneProgress(2, 40);
    EXPECT_EQ(bar.GetPaneProgress(2), 40);
    bar.SetPaneProgress(2, 140);
    EXPECT_EQ(bar.GetPaneProgress(2), 100);
    bar.SetPaneProgress(2, -5);
    EXPECT_EQ(bar.GetPaneProgress(2), 0);
    bar.DisablePaneProgressBar(2);
    EXPECT_EQ(bar.GetPaneProgress(2), -1);

    bar.SetIndicators(std::span<const UINT>(indicators, 2)); // a new layout starts empty
    EXPECT_EQ(bar.GetPaneText(1), L"");
    EXPECT_EQ(bar.GetCount(), 2);
}

} // namespace
