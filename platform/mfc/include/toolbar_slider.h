// A slider on the toolbars for one command. Every copy of a command's button shows the
// same range and position; a position the user gives sends the command to the frame that
// owns the slider, which reads the position back with GetCurrentValue. The slider window
// exists while the button sits on a toolbar (OnChangeParentWnd); headless nothing puts
// it there, so GetCurrentValue gives -1 and nothing is sent.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "control_wnd.h"

constexpr DWORD TBS_VERT = 0x0002;
constexpr DWORD TBS_NOTICKS = 0x0010;

// A trackbar: range and position, moved a step by the arrow keys. A GUI back-end shows it
// on a toolkit slider: Shown tells it of every change; what the user does there comes back
// as UserMoves/UserReleases, like mouse messages.
class CSliderCtrl : public TxDynamic<CSliderCtrl, CControlWnd, "CSliderCtrl"> {
public:
    void SetRange(int minimum, int maximum, BOOL redraw = FALSE);
    int GetRangeMin() const { return m_nMin; }
    int GetRangeMax() const { return m_nMax; }
    // Kept inside the range.
    void SetPos(int position);
    int GetPos() const { return m_nPos; }

    // The user drags the thumb to position (the left button held), then lets it go.
    void UserMoves(int position);
    void UserReleases();
    // A key, or the toolkit's own step (key 0) that already moved the thumb to position.
    void UserKey(WPARAM key);
    void UserSteps(int position);

    std::function<void(const CSliderCtrl&)> Shown;

    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Show() const;

    int m_nMin = 0, m_nMax = 100, m_nPos = 0;
};

class CToolBarSliderButton;

// The slider inside a toolbar button: what the user moves goes to the button.
class CSliderCtrlEx : public TxDynamic<CSliderCtrlEx, CSliderCtrl, "CSliderCtrlEx"> {
public:
    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    CToolBarSliderButton* m_pButton = nullptr;

private:
    LRESULT OnMouseMove(WPARAM buttons, LPARAM point);
    LRESULT OnKeyDown(WPARAM key, LPARAM flags);
    LRESULT OnLButtonUp(WPARAM buttons, LPARAM point);
};

class CToolBarSliderButton {
public:
    CToolBarSliderButton(UINT id, int minimum, int maximum, int position);
    ~CToolBarSliderButton();
    CToolBarSliderButton(const CToolBarSliderButton&) = delete;
    CToolBarSliderButton& operator=(const CToolBarSliderButton&) = delete;

    // On this button and every other copy of the command.
    void SetRange(int minimum, int maximum);
    // With notify and a slider, the slider's owner (else its parent) gets WM_COMMAND.
    void SetValue(int position, bool notify);
    // The position of the first button of the command whose slider exists; -1 when none.
    static int GetCurrentValue(UINT id);

    // The button moves to another toolbar (null: off every toolbar): its slider is made
    // there, owned by the toolbar's top-level frame.
    void OnChangeParentWnd(CWnd* toolbar);
    // Width, style, range and position of another button.
    void CopyFrom(const CToolBarSliderButton& other);
    // Width, style, minimum, maximum and position; loading applies range and position
    // without telling the frame. Loading fails (nothing changes) on fewer than five.
    void Store(std::vector<int32_t>& out) const;
    bool Load(std::span<const int32_t> in);
    // The toolbar's place for the button, (0, 0) when hidden; hiddenByToolbar: no room.
    void OnCalculateSize(int defaultWidth, int defaultHeight, bool horizontal, bool visible, bool hiddenByToolbar,
                         int* width, int* height);
    // The button's rectangle on the toolbar; the slider sits 1 pixel inside it.
    void OnMove(const CRect& rect);
    void OnSize(int size);
    void OnShow(bool show);

    UINT Id() const { return m_nId; }
    int Minimum() const { return m_nMin; }
    int Maximum() const { return m_nMax; }
    int Position() const { return m_nPos; }
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    CSliderCtrlEx* Slider() const { return m_pSlider.get(); }

private:
    void Place();

    UINT m_nId;
    std::unique_ptr<CSliderCtrlEx> m_pSlider;
    int m_nWidth = 150;
    int m_nHeight = 22;
    DWORD m_dwSliderStyle = WS_CHILD | WS_VISIBLE | TBS_NOTICKS;
    int m_nMin, m_nMax, m_nPos;
    CRect m_rect;
};
