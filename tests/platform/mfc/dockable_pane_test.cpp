/*
 * Follows a dockable pane from its creation through layout and splitter drags to its stored
 * ratios. The first tests use a subclass that records what the create handler and the layout hook
 * see. The split tests attach a toolbar and children by plain pointer, then create and size the
 * pane, and compare the resulting areas. Their fixture also owns the application whose settings
 * store SaveState and LoadState work on, so ratios can be planted and read back there.
 */
#include "dockable_pane.h"

#include <gtest/gtest.h>

#include "list_ctrl_ex.h"
#include "settings_store.h"
#include "tx_edit.h"
#include "win_app.h"
#include "support/scratch_fixture.h"

namespace {

class CTestPane : public TxDynamic<CTestPane, CTxDockablePane, "CTestPane"> {
public:
    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap()
    {
        // Entries and map are static because the map refers to the entries and its address is
        // handed out; the first member chains to the base class for messages not listed here.
        static constexpr TxMsgMapEntry entries[] = {msgmap::OnWmCreate<&CTestPane::OnCreate>()};
        static constexpr TxMessageMap map{&CTxDockablePane::GetThisMessageMap, entries};
        return &map;
    }
    int OnCreate(LPCREATESTRUCT create)
    {
        // Both the structure and its name are checked, since building a wstring from a null
        // pointer is undefined.
        createdTitle = create && create->lpszName ? create->lpszName : L"";
        // A create handler that returns -1 refuses the window, which makes Create fail.
        return refuse ? -1 : 0;
    }
    // Replaces the pane's own layout with a note of the width. The start value of -1 differs from
    // the 0 of an empty pane, so a 0 proves that the layout ran.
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
    // The first pane is the one child left; the refused one has been taken off the frame again.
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

// ---- the split layout of the children and its stored ratios ----------------------------

namespace split {

class PaneSplit : public ScratchFolder {
protected:
    void SetUp() override
    {
        ScratchFolder::SetUp();
        // The registry key and the application's name become the first two parts of the section
        // path under which panes store their state.
        app_.SetRegistryKey(L"Halvek Technology");
        app_.SetSettingsStore(std::make_unique<CTxSettingsStore>(Path("registry.xml")));
    }
    // A pane of that many children below a 26-pixel toolbar, 200 x 300.
    void make(CTxDockablePane& pane, int children, UINT id = 59392)
    {
        pane.m_pToolBar = &toolbar_;
        pane.m_nToolBarFixedHeight = 26;
        pane.m_pWnd1 = &child_[0];
        pane.m_pWnd2 = children > 1 ? &child_[1] : nullptr;
        pane.m_pWnd3 = children > 2 ? &child_[2] : nullptr;
        const int mode = children == 2 ? CTxDockablePane::kSplitTwo : children == 3 ? CTxDockablePane::kSplitThree : 0;
        // The toolbar and children are attached before this call. A failed assertion leaves just
        // this helper, not the test that called it.
        ASSERT_TRUE(pane.Create(L"Panes", nullptr, id, mode));
        pane.SetClientSize(200, 300);
    }
    static int height(const CTxDockablePane& pane, int child)
    {
        return pane.ChildArea(child).bottom - pane.ChildArea(child).top;
    }
    CTxSettingsStore& store() { return app_.GetSettingsStore(); }

    // The panes are locals of the tests and hold plain pointers to the toolbar and children, so
    // these live in the fixture, which is destroyed later.
    CWinApp app_{L"txshell"};
    CWnd toolbar_, child_[3];
};

TEST_F(PaneSplit, ChildrenShareTheUsableHeightBelowTheToolbar)
{
    CTxDockablePane two;
    make(two, 2);
    // usable height 300 - 26 - 4 = 270: half each, a 4-pixel gap between
    EXPECT_EQ(two.ChildArea(1), (TxRect{0, 26, 200, 161}));
    // 26 + 135 = 161 ends the first area, the gap leads to 165, and another 135 reaches the bottom
    // at 300.
    EXPECT_EQ(two.ChildArea(2), (TxRect{0, 165, 200, 300}));

    CTxDockablePane three;
    make(three, 3);
    // usable 300 - 26 - 8 = 266: 79, 79 and the rest
    EXPECT_EQ(three.ChildArea(1), (TxRect{0, 26, 200, 105}));
    EXPECT_EQ(three.ChildArea(2), (TxRect{0, 109, 200, 188}));
    // 0.3 of 266 is 79.8, cut to 79 for the first two. The third takes what is left, 266 - 158 =
    // 108, so the rounding does not leave a strip at the bottom.
    EXPECT_EQ(three.ChildArea(3), (TxRect{0, 192, 200, 300}));

    CTxDockablePane missing; // two children asked for, one given: nothing is laid out
    make(missing, 1);
    missing.m_nSplit = CTxDockablePane::kSplitTwo;
    missing.SetClientSize(200, 100);
    // The area is still the one from the 300-pixel layout, although the pane is now 100 high.
    EXPECT_EQ(missing.ChildArea(1), (TxRect{0, 26, 200, 300}));
}

TEST_F(PaneSplit, DraggingASplitterSetsTheRatiosWithinTheMinimumHeights)
{
    CTxDockablePane three;
    make(three, 3);
    EXPECT_EQ(three.SplitterAt(108), 1);
    EXPECT_EQ(three.SplitterAt(106), 1);
    // The gap runs from 105 to 109, and the splitter can be grabbed slightly beyond it: 110 still
    // hits, 111 does not.
    EXPECT_EQ(three.SplitterAt(110), 1);
    EXPECT_EQ(three.SplitterAt(111), 0);
    EXPECT_EQ(three.SplitterAt(191), 2);
    const int third = height(three, 3);
    three.OnLButtonDown(108);
    // Moving changes the drag line alone, two pixels around the mouse. The ratios follow on
    // release, when the line becomes empty.
    three.OnMouseMove(150);
    EXPECT_EQ(three.DragLine(), (TxRect{0, 149, 200, 151}));
    three.OnLButtonUp(150);
    // The position is stored as a ratio and turned back into pixels, which can cost one pixel.
    EXPECT_NEAR(three.ChildArea(1).bottom, 150, 1);
    EXPECT_NEAR(height(three, 3), third, 1) << "the third child keeps its height";
    EXPECT_EQ(three.DragLine(), TxRect{});

    const int minimum = CStatic::kLineHeight + 4;
    constexpr int kSecondsTop = -1; // the second area's top, as it stands
    // The rows build on each other: each drag starts from where the last one left the splitters.
    // The second row, for instance, keeps the second area's bottom at 188 and leaves room above it
    // for a minimum height and the 4-pixel gap.
    const struct {
        int splitter, to, bottom; // the area above the splitter ends there
    } clamps[] = {
        {1, 0, 26 + minimum},        // not onto the toolbar
        {1, 400, 188 - minimum - 4}, // not past the next splitter
        {2, 120, kSecondsTop},       // not onto the one above
        {2, 400, 300 - minimum - 4}, // not onto the bottom
    };
    for (const auto& c : clamps) {
        const int bottom = c.bottom == kSecondsTop ? three.ChildArea(2).top + minimum : c.bottom;
        // Three pixels below the area's bottom lies inside the 4-pixel gap, so this press takes
        // hold of the splitter.
        three.OnLButtonDown(three.ChildArea(c.splitter).bottom + 3);
        three.OnLButtonUp(c.to);
        EXPECT_NEAR(three.ChildArea(c.splitter).bottom, bottom, 1) << c.splitter << " to " << c.to;
    }
    three.OnLButtonDown(60); // no splitter there
    three.OnLButtonUp(200);
    // With no splitter held, the release changes nothing, and the second area ends where the last
    // row of the table put it.
    EXPECT_NEAR(three.ChildArea(2).bottom, 300 - minimum - 4, 1);
}

// Each layout moves the children onto their areas, a pixel inside the frames: a control
// takes its rectangle, a list and a pane inside the pane their new size; a size change (as
// when the pane docks elsewhere) and a released splitter both move them.
TEST_F(PaneSplit, LayingOutMovesTheToolbarAndTheChildren)
{
    CEdit toolbar;
    CTxListCtrlEx list;
    CEdit field;
    CTxDockablePane inner;
    CWnd innerChild;
    inner.m_pWnd1 = &innerChild;
    ASSERT_TRUE(inner.Create(L"Inner", nullptr, 59393));

    CTxDockablePane pane;
    pane.m_pToolBar = &toolbar;
    pane.m_nToolBarFixedHeight = 26;
    pane.m_pWnd1 = &list;
    pane.m_pWnd2 = &field;
    pane.m_pWnd3 = &inner;
    ASSERT_TRUE(pane.Create(L"Panes", nullptr, 59392, CTxDockablePane::kSplitThree));
    TxSendTo(&pane, WM_SIZE, 0, MAKELPARAM(200, 300)); // docked: the frame sizes it
    EXPECT_EQ(pane.GetClientWidth(), 200);
    // usable 300 - 26 - 8 = 266: areas 26-105, 109-188, 192-300
    EXPECT_EQ(toolbar.GetRect(), (CRect{0, 0, 200, 26}));
    EXPECT_EQ(list.GetClientWidth(), 200);
    // The first area is 79 high, and a pixel off at top and bottom leaves 77 for the rows.
    EXPECT_EQ(list.GetCountPerPage(), 77 / CTxListCtrlEx::kRowHeight);
    EXPECT_EQ(field.GetRect(), (CRect{0, 110, 200, 187}));
    EXPECT_EQ(inner.GetClientWidth(), 200);
    // The area from 192 to 300 shrinks to 193 to 299, which is 106.
    EXPECT_EQ(inner.GetClientHeight(), 106);

    pane.SetClientSize(320, 400); // resized
    EXPECT_EQ(toolbar.GetRect(), (CRect{0, 0, 320, 26}));
    EXPECT_EQ(list.GetClientWidth(), 320);
    EXPECT_EQ(field.GetRect().Width(), 320);
    EXPECT_EQ(inner.GetClientHeight(), 400 - 1 - (pane.ChildArea(3).top + 1));

    pane.OnLButtonDown(pane.ChildArea(1).bottom + 3);
    pane.OnLButtonUp(200);
    EXPECT_EQ(field.GetRect().top, pane.ChildArea(2).top + 1) << "the splitter moved the second child";
    EXPECT_EQ(list.GetCountPerPage(), (pane.ChildArea(1).bottom - pane.ChildArea(1).top - 2) / CTxListCtrlEx::kRowHeight);
}

TEST_F(PaneSplit, StoredRatiosComeBackAndUnusableOnesGiveTheDefaults)
{
    const std::wstring key = L"Halvek Technology\\txshell\\TxDockablePanes\\TxDockablePane-59392";
    // A ratio of 0, one above 1 and a text that is no number are replaced by defaults. With two
    // children the second is the rest of the first, 0.6 giving 0.4. With three, 0.6 and 0.5 add up
    // to more than 1, so both fall back to 0.3, while 1.5 and 0.2 lose just the first. A single
    // child takes everything.
    const struct {
        int children;
        const wchar_t *ratio1, *ratio2;
        double loaded1, loaded2;
    } cases[] = {
        {2, L"0.000000", L"0.700000", 0.5, 0.5}, {2, L"0.600000", L"0.000000", 0.6, 0.4},
        {2, L"much", L"0.2", 0.5, 0.5},          {3, L"0.600000", L"0.500000", 0.3, 0.3},
        {3, L"1.5", L"0.2", 0.3, 0.2},           {1, L"0.4", L"0.4", 1.0, 0.0},
    };
    for (const auto& c : cases) {
        store().PutString(key, L"Ratio1", c.ratio1);
        store().PutString(key, L"Ratio2", c.ratio2);
        store().PutInt(key + L"\\", L"Visible", 1);
        CTxDockablePane pane;
        make(pane, c.children);
        EXPECT_TRUE(pane.LoadState());
        EXPECT_DOUBLE_EQ(pane.m_dRatio1, c.loaded1) << c.ratio1 << " " << c.ratio2;
        EXPECT_DOUBLE_EQ(pane.m_dRatio2, c.loaded2) << c.ratio1 << " " << c.ratio2;
    }

    CTxDockablePane saved;
    make(saved, 2);
    saved.m_dRatio1 = 0.25;
    // The last argument is put straight behind the pane's id, so the section's name ends in
    // 593922.
    ASSERT_TRUE(saved.SaveState(nullptr, -1, 2));
    std::wstring text;
    EXPECT_TRUE(store().GetString(key + L"2", L"Ratio1", &text)) << "the index follows the id directly";
    EXPECT_EQ(text, L"0.250000");

    CTxDockablePane fresh; // nothing stored under its id: its creation ratios stand
    make(fresh, 3, 149);
    EXPECT_FALSE(fresh.LoadState());
    EXPECT_DOUBLE_EQ(fresh.m_dRatio1, 0.3);
}

} // namespace split
