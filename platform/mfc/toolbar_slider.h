// A slider on the toolbars for one command. Every copy of a command's slider shows the same
// range and position; a position set with notify sends the command to the frame that owns
// the slider, which reads the position back with GetCurrentValue. Headless a button has no
// slider window, so GetCurrentValue gives -1 and nothing is sent.
#pragma once
#include <functional>

#include "mfc/frame_wnd.h"

class CToolBarSliderButton {
public:
    CToolBarSliderButton(UINT id, int minimum, int maximum, int position);
    ~CToolBarSliderButton();
    CToolBarSliderButton(const CToolBarSliderButton&) = delete;
    CToolBarSliderButton& operator=(const CToolBarSliderButton&) = delete;

    // The toolkit's slider window: shown whenever range or position change; null detaches it.
    using SliderWindow = std::function<void(int minimum, int maximum, int position)>;
    void AttachSlider(CWnd* owner, SliderWindow window);
    bool HasSlider() const { return static_cast<bool>(m_window); }

    // On this button and every other copy of the command.
    void SetRange(int minimum, int maximum);
    void SetValue(int position, bool notify);
    // The position of the first button of the command whose slider exists; -1 when none.
    static int GetCurrentValue(UINT id);

    UINT Id() const { return m_nId; }
    int Minimum() const { return m_nMin; }
    int Maximum() const { return m_nMax; }
    int Position() const { return m_nPos; }

private:
    void Show() const;

    UINT m_nId;
    int m_nMin, m_nMax, m_nPos;
    CWnd* m_pOwner = nullptr;
    SliderWindow m_window;
};
