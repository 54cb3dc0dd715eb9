#include "frame_wnd.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(WindowState, ChildrenFollowTheirParentAndNoCycleIsMade)
{
    CFrameWnd frame;
    frame.SetWindowText(L"txshell - job");
    EXPECT_EQ(frame.GetWindowText(), L"txshell - job");

    auto pane = std::make_unique<CWnd>();
    CWnd inner;
    EXPECT_TRUE(pane->SetParent(&frame));
    EXPECT_TRUE(inner.SetParent(pane.get()));
    EXPECT_EQ(frame.GetChildren(), std::vector<CWnd*>{pane.get()});
    EXPECT_EQ(inner.GetParent(), pane.get());

    EXPECT_FALSE(frame.SetParent(&inner)); // its own grandchild cannot hold it
    EXPECT_FALSE(frame.SetParent(&frame));
    EXPECT_EQ(frame.GetParent(), nullptr);

    // A destroyed window leaves its parent and frees its children.
    pane.reset();
    EXPECT_TRUE(frame.GetChildren().empty());
    EXPECT_EQ(inner.GetParent(), nullptr);
}

} // namespace
