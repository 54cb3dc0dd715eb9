// A state-only status bar: panes by indicator id, each with a text, a style, a width and,
// while enabled, a progress bar with a total and a position. The panes lie left to right
// over the bar's width; a stretching pane takes what the others leave. The headless
// back-end shows nothing; tests and the batch runner read the state back. A GUI back-end
// measures texts in its own font.
#pragma once
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "frame_wnd.h"

// Pane styles.
constexpr UINT SBPS_NOBORDERS = 0x0100;
constexpr UINT SBPS_STRETCH = 0x0800;

class CMFCStatusBar : public TxDynamic<CMFCStatusBar, CWnd, "CMFCStatusBar"> {
public:
    // One pane per id, in order; earlier panes and their state go. A separator (id 0) is
    // the stretching pane without borders, the others have the default width.
    BOOL SetIndicators(std::span<const UINT> ids);
    int GetCount() const { return static_cast<int>(m_panes.size()); }
    // The pane of the indicator id, or -1.
    int CommandToIndex(UINT id) const;
    UINT GetItemID(int index) const;

    BOOL SetPaneText(int index, const wchar_t* text, BOOL update = TRUE);
    std::wstring GetPaneText(int index) const;
    void SetPaneStyle(int index, UINT style);
    UINT GetPaneStyle(int index) const;
    void SetPaneWidth(int index, int width);
    int GetPaneWidth(int index) const;
    // The small picture shown before the pane's text: one of the frame's pane icons
    // (kPaneIconIdle ...), or kPaneIconNone.
    void SetPaneIcon(int index, int icon);
    int GetPaneIcon(int index) const;
    static constexpr int kPaneIconNone = -1, kPaneIconIdle = 0, kPaneIconAddIns = 1, kPaneIconCapturing = 2;

    // The bar's width, over which the panes are laid out.
    void SetClientWidth(int cx) { m_cx = cx; }
    int GetClientWidth() const { return m_cx; }
    // The left edge and width of the pane; false when there is no such pane.
    bool GetItemSpan(int index, int* left, int* width) const;
    // The pane under x, or -1.
    int HitTest(int x) const;

    // The width of the text in the bar's font: the back-end's measure when it gave one,
    // else kCharWidth a character.
    int MeasureText(const std::wstring& text) const;
    void SetTextMeasure(std::function<int(const std::wstring&)> measure) { m_measure = std::move(measure); }
    static constexpr int kCharWidth = 7;
    static constexpr int kDefaultPaneWidth = 40;

    // Shows a progress bar in the pane, position 0 of total (total at least 1).
    void EnablePaneProgressBar(int index, long total);
    void DisablePaneProgressBar(int index);
    // The position is kept within 0..total; nothing happens without a progress bar.
    void SetPaneProgress(int index, long position);
    // The position, or -1 when the pane shows no progress bar.
    long GetPaneProgress(int index) const;
    // The total the position runs up to, or -1 when the pane shows no progress bar.
    long GetPaneProgressTotal(int index) const;

private:
    struct Pane {
        UINT id = 0;
        std::wstring text;
        UINT style = 0;
        int width = kDefaultPaneWidth;
        int icon = kPaneIconNone;
        long total = -1; // -1: no progress bar
        long position = 0;
    };
    Pane* At(int index);
    const Pane* At(int index) const;

    std::vector<Pane> m_panes;
    int m_cx = 0;
    std::function<int(const std::wstring&)> m_measure;
};

// The status bar of the program's frames: chosen panes report a left click to the owner
// (else the parent) by posting UM_STATUSBAR_CLICK with the pane's id; pane 1 can size
// itself to its text; its pane state is kept under "TxStatusBar-<id>" (section
// "TxStatusBars").
constexpr UINT UM_STATUSBAR_CLICK = 3034;

class CTxStatusBarEx : public TxDynamic<CTxStatusBarEx, CMFCStatusBar, "CTxStatusBarEx"> {
public:
    // Gives the bar its id and handle under the parent; the click panes start empty.
    BOOL Create(CWnd* parent, UINT id);
    UINT GetDlgCtrlID() const { return m_nID; }
    void SetOwner(CWnd* owner) { m_pOwner = owner; }

    // The pane's id joins the click panes unless present; index 255 names the first
    // stretching pane.
    void AddClickPane(int index);
    const std::vector<UINT>& GetClickPanes() const { return m_lstClickPanes; }
    // Pane 1 gets the text and exactly the text's width.
    void SetPaneTextFit(const wchar_t* text);

    void ShowPane(BOOL show) { m_bVisible = show != FALSE; }
    BOOL IsVisible() const { return m_bVisible; }
    BOOL LoadState(const wchar_t* profile = nullptr, int id = -1, int index = -1);
    BOOL SaveState(const wchar_t* profile = nullptr, int id = -1, int index = -1);
    std::wstring StateKey(const wchar_t* profile, int id, int index) const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnLButtonUp(int x);

    std::vector<UINT> m_lstClickPanes;
    UINT m_nID = 0;
    CWnd* m_pOwner = nullptr;
    bool m_bVisible = true;
};
