// A state-only status bar: panes by indicator id, each with a text and, while enabled, a
// progress bar with a total and a position. The headless back-end shows nothing; tests
// and the batch runner read the state back.
#pragma once
#include <span>
#include <string>
#include <vector>

#include "mfc/frame_wnd.h"

class CMFCStatusBar : public TxDynamic<CMFCStatusBar, CWnd, "CMFCStatusBar"> {
public:
    // One pane per id, in order; earlier panes and their state go.
    BOOL SetIndicators(std::span<const UINT> ids);
    int GetCount() const { return static_cast<int>(m_panes.size()); }
    // The pane of the indicator id, or -1.
    int CommandToIndex(UINT id) const;

    BOOL SetPaneText(int index, const wchar_t* text);
    std::wstring GetPaneText(int index) const;

    // Shows a progress bar in the pane, position 0 of total (total at least 1).
    void EnablePaneProgressBar(int index, long total);
    void DisablePaneProgressBar(int index);
    // The position is kept within 0..total; nothing happens without a progress bar.
    void SetPaneProgress(int index, long position);
    // The position, or -1 when the pane shows no progress bar.
    long GetPaneProgress(int index) const;

private:
    struct Pane {
        UINT id = 0;
        std::wstring text;
        long total = -1; // -1: no progress bar
        long position = 0;
    };
    Pane* At(int index);
    const Pane* At(int index) const;

    std::vector<Pane> m_panes;
};
