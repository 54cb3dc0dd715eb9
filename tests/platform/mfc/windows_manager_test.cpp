// The window list of an MDI frame: what it lists and selects, the help button, and what
// activating and closing do to the frame's children.
#include "windows_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Counts WM_CLOSE and does not pass it on, so the window survives being closed and the test can
// still read its counter.
class CChild : public TxDynamic<CChild, CWnd, "CWindowListChild"> {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CLOSE) {
            ++closes;
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    int closes = 0;
};

// Stands in for a real MDI frame: it owns the children, hands out plain pointers in list order,
// and keeps the active child as a simple field that a test can read back.
class CListedFrame : public TxDynamic<CListedFrame, CMDIFrameWndEx, "CWindowListFrame"> {
public:
    std::vector<CWnd*> GetMDIChildren() const override
    {
        std::vector<CWnd*> out;
        for (const auto& child : children)
            out.push_back(child.get());
        return out;
    }
    CWnd* MDIGetActive() const override { return active; }
    void MDIActivate(CWnd* child) override { active = child; }

    std::vector<std::unique_ptr<CChild>> children;
    CWnd* active = nullptr;
};

// Gives each test three titled windows with the second one active, so the expected selection, row
// 1, differs from a default of row 0.
class WindowList : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const wchar_t* title : {L"View: 1", L"View: 2", L"View: 3"}) {
            frame_.children.push_back(std::make_unique<CChild>());
            ASSERT_TRUE(frame_.children.back()->CreateHandle(title));
        }
        frame_.active = frame_.children[1].get();
    }
    void TearDown() override
    {
        // The handles are destroyed while the child objects still exist; the objects themselves go
        // later, with the frame.
        for (const auto& child : frame_.children)
            child->DestroyWindow();
    }
    static std::vector<std::wstring> titles(const CMFCWindowsManagerDialog& dialog)
    {
        std::vector<std::wstring> out;
        for (const auto& entry : dialog.Windows())
            out.push_back(entry.title);
        return out;
    }
    CListedFrame frame_;
};

TEST_F(WindowList, ListsTheChildrenWithTheActiveOneSelectedAndItsHelpButtonAsAsked)
{
    for (const BOOL help : {FALSE, TRUE}) {
        CTxWindowsManagerDialog dialog(&frame_, help);
        dialog.OnInitDialog();
        EXPECT_EQ(titles(dialog), (std::vector<std::wstring>{L"View: 1", L"View: 2", L"View: 3"}));
        EXPECT_EQ(dialog.Selection(), std::vector<int>{1});
        // The help argument alone decides whether the button is visible, so the flag and the
        // visibility are compared directly.
        EXPECT_EQ(dialog.IsControlVisible(CMFCWindowsManagerDialog::kHelpButtonId), help);
        EXPECT_TRUE(dialog.IsControlVisible(IDOK)) << "other controls stay";
    }
    CMFCWindowsManagerDialog plain(&frame_, FALSE);
    plain.OnInitDialog();
    EXPECT_TRUE(plain.IsControlVisible(CMFCWindowsManagerDialog::kHelpButtonId)) << "the framework's keeps it";
    // A dialog without a frame must still initialise and simply lists nothing.
    CTxWindowsManagerDialog empty(nullptr, FALSE);
    empty.OnInitDialog();
    EXPECT_TRUE(empty.Windows().empty());
}

TEST_F(WindowList, ActivatesTheFirstSelectedAndClosesEverySelectedWindow)
{
    CTxWindowsManagerDialog dialog(&frame_, FALSE);
    dialog.OnInitDialog();
    // Only rows 0 to 2 exist, so 7 and -1 are filtered out and row 2 is left.
    dialog.Select({2, 7, -1});
    EXPECT_EQ(dialog.Selection(), std::vector<int>{2}) << "rows that are not there are dropped";
    dialog.ActivateSelected();
    EXPECT_EQ(frame_.active, frame_.children[2].get());
    EXPECT_TRUE(dialog.IsEnded());
    EXPECT_EQ(dialog.m_nModalResult, IDOK);

    // Activating has ended the first dialog, so closing is tried on a new one.
    CTxWindowsManagerDialog closing(&frame_, FALSE);
    closing.OnInitDialog();
    closing.Select({0, 2});
    closing.CloseSelected();
    EXPECT_EQ(frame_.children[0]->closes, 1);
    EXPECT_EQ(frame_.children[1]->closes, 0);
    EXPECT_EQ(frame_.children[2]->closes, 1);
    // The children swallowed WM_CLOSE and the frame still returns all three. The shorter list
    // shows that the dialog drops the closed rows itself and does not reread the frame.
    EXPECT_EQ(titles(closing), std::vector<std::wstring>{L"View: 2"});
    EXPECT_TRUE(closing.Selection().empty());
    closing.ActivateSelected(); // nothing selected: nothing happens
    EXPECT_FALSE(closing.IsEnded());
    // Still the child activated by the first dialog: neither closing windows nor the empty
    // activation touched the frame's active child.
    EXPECT_EQ(frame_.active, frame_.children[2].get());
}

} // namespace
