// The two controls an NC pane is built from: the page container with one page per program
// (one shown at a time, commands to the shown page first) and the status list whose column
// split the user drags and which keeps it as a share of its width.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "frame_wnd.h"
#include "list_ctrl_ex.h"

class CNcTabCtrl : public TxDynamic<CNcTabCtrl, CWnd, "CNcTabCtrl"> {
public:
    // An ordinary page is counted; the macro-library pages that follow them are not.
    void AddPage(CWnd* page, int index, bool uncounted);
    BOOL RemovePage(int index);
    BOOL ShowPage(int index, bool setFocus);

    int GetPageCount() const { return static_cast<int>(m_aTabs.size()); }
    int GetCountedPages() const { return m_nCountedPages; }
    int GetCurrent() const { return m_nCurrent; }
    CWnd* GetPage(int index) const;
    // One page is shown at a time: the current one.
    bool IsPageShown(int index) const;
    // The tab's text (the program's label).
    void SetLabel(int index, const std::wstring& label);
    std::wstring GetLabel(int index) const;
    // The page that had the focus last, or -1 (set by ShowPage with the focus).
    int GetFocusedPage() const { return m_nFocused; }

    BOOL OnCmdMsg(UINT id, int code, void* extra, bool probeOnly = false) override;

private:
    struct NcTabInfo {
        CWnd* page;
        std::wstring label;
        bool shown;
    };
    std::vector<std::unique_ptr<NcTabInfo>> m_aTabs;
    int m_nCurrent = -1;
    int m_nCountedPages = 0;
    int m_nFocused = -1;
};

// The status list: column 0 takes the share m_dRatio of the width.
class CNcStatListCtrl : public TxDynamic<CNcStatListCtrl, CTxListCtrlEx, "CNcStatListCtrl"> {
public:
    static constexpr int kBorderMargin = 5;

    // The split drag: begun at a client width, moved to x (from the left of column 0),
    // ended in a window of the given width.
    void BeginSplitDrag(int clientWidth);
    void DragSplitTo(int x);
    void EndSplitDrag(int windowWidth);
    bool IsSplitDragging() const { return m_bDragging; }

    int m_nTotalWidth = 100;
    int m_nFirstWidth = 100;
    double m_dRatio = 1.0;

private:
    bool m_bDragging = false;
};
