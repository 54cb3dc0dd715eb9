#include "mfc/dockable_pane.h"

#include <gtest/gtest.h>

namespace {

class CTestPane : public TxDynamic<CTestPane, CTxDockablePane, "CTestPane"> {
public:
    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap()
    {
        static constexpr TxMsgMapEntry entries[] = {msgmap::OnWmCreate<&CTestPane::OnCreate>()};
        static constexpr TxMessageMap map{&CTxDockablePane::GetThisMessageMap, entries};
        return &map;
    }
    int OnCreate(LPCREATESTRUCT create)
    {
        createdTitle = create && create->lpszName ? create->lpszName : L"";
        return refuse ? -1 : 0;
    }
    void AdjustLayout() override { laidOutWidth = GetClientWidth(); }

    bool refuse = false;
    std::wstring createdTitle;
    int laidOutWidth = -1;
};

TEST(DockablePane, CreationRunsTheCreateHandlerAndMayBeRefused)
{
    CFrameWnd frame;
    CTestPane pane;
    ASSERT_TRUE(pane.Create(L"Output", &frame, 149));
    EXPECT_EQ(pane.createdTitle, L"Output");
    EXPECT_EQ(pane.GetWindowText(), L"Output");
    EXPECT_EQ(pane.GetParent(), &frame);
    EXPECT_EQ(pane.GetDlgCtrlID(), 149u);
    EXPECT_TRUE(pane.IsCreated());

    CTestPane refused;
    refused.refuse = true;
    EXPECT_FALSE(refused.Create(L"Refused", &frame, 150));
    EXPECT_EQ(refused.GetParent(), nullptr);
    EXPECT_FALSE(refused.IsCreated());
    EXPECT_EQ(frame.GetChildren().size(), 1u);
}

TEST(DockablePane, SizeLaysOutAndStateIsKept)
{
    CTestPane pane;
    pane.SetClientSize(-5, 40);
    EXPECT_EQ(pane.laidOutWidth, 0) << "a negative size counts as empty";
    pane.SetClientSize(300, 40);
    EXPECT_EQ(pane.laidOutWidth, 300);

    EXPECT_TRUE(pane.IsPaneEnabled());
    pane.SetPaneEnabled(FALSE);
    EXPECT_FALSE(pane.IsPaneEnabled());
    pane.ShowPane(FALSE);
    EXPECT_FALSE(pane.IsVisible());
}

} // namespace
