// The screenshot size dialog: percentages held within 1 to 200, the other one following
// while the proportion is kept, and the output size recomputed after every change.
#include "capture/screen_shot_ratio.h"

#include <algorithm>
#include <cwchar>
#include <iterator>

#include "settings/option_record.h"
#include "string_table.h"

namespace {

// Lets the user set the output size of one capture in percent and leaves the size in pixels in two
// public members for the caller. Typing, the spin buttons and the proportion box all end in
// Recompute, which reads the edit texts and brings the spins, the result text and the remembered
// values into line with them. The remembered values are shared by all dialogs of the run and are
// filled from the options on first use.
constexpr UINT kTextCaption = 759, kTextWidth = 20285, kTextHeight = 20291, kTextKeepAspect = 2481, kTextSize = 26512;

using D = CScreenShotRatio;
#include "capture/screen_shot_ratio.txres.inc"

struct Remembered {
    bool taken = false;
    long width = 100, height = 100;
    bool keepAspect = true;
};
Remembered g_remembered;

// Text that is not a number reads as 0 and so becomes 1; 250 becomes 200.
long percentOf(const std::wstring& text) { return std::clamp(std::wcstol(text.c_str(), nullptr, 10), 1L, 200L); }

} // namespace

CScreenShotRatio::CScreenShotRatio(int captureWidth, int captureHeight)
    : TxDynamic(IDD_SCREEN_SHOT_RATIO), m_nCaptureWidth(captureWidth), m_nCaptureHeight(captureHeight)
{
}

// Clears the taken flag too, so the next dialog reads the options again.
void CScreenShotRatio::ForgetRemembered() { g_remembered = Remembered{}; }

BOOL CScreenShotRatio::OnInitDialog()
{
    CTxFormDialog::OnInitDialog();
    if (!g_remembered.taken) {
        const TxOptionRecord& o = Options();
        g_remembered.width = o.screenShotWidth >= 1 && o.screenShotWidth <= 200 ? o.screenShotWidth : 100;
        g_remembered.height = o.screenShotHeight >= 1 && o.screenShotHeight <= 200 ? o.screenShotHeight : 100;
        g_remembered.keepAspect = (o.screenShotSwitches & 0x1) != 0;
        g_remembered.taken = true;
    }
    SetRange(kWidthSpin, 1, 200);
    SetRange(kHeightSpin, 1, 200);
    // The controls must be filled before Recompute, which copies their contents back over the
    // remembered values.
    Control(kWidth).text = std::to_wstring(g_remembered.width);
    Control(kHeight).text = std::to_wstring(g_remembered.height);
    Control(kKeepAspect).checked = g_remembered.keepAspect;
    Recompute();
    return TRUE;
}

void CScreenShotRatio::Recompute()
{
    const long width = percentOf(Control(kWidth).text), height = percentOf(Control(kHeight).text);
    Control(kWidthSpin).position = static_cast<int>(width);
    Control(kHeightSpin).position = static_cast<int>(height);
    // Rounds down as SaveCapture does for the option percentages: 33 percent of 1025 gives 338.
    m_nOutputWidth = static_cast<int>(width * m_nCaptureWidth / 100);
    m_nOutputHeight = static_cast<int>(height * m_nCaptureHeight / 100);
    wchar_t text[48];
    std::swprintf(text, std::size(text), L"%ld x %ld", static_cast<long>(m_nOutputHeight),
                  static_cast<long>(m_nOutputWidth));
    Control(kResult).text = text;
    // Stored at every change and not only on OK, so the next dialog starts from these values even
    // after a cancel.
    g_remembered.width = width;
    g_remembered.height = height;
    g_remembered.keepAspect = Control(kKeepAspect).checked;
}

void CScreenShotRatio::FormTyped(UINT id, const std::wstring& text)
{
    if (id != kWidth && id != kHeight) {
        CTxFormDialog::FormTyped(id, text);
        return;
    }
    // held within 1 to 200 at once: an empty edit becomes 1
    const std::wstring held = std::to_wstring(percentOf(text.substr(0, 3)));
    CTxFormDialog::FormTyped(id, held);
    if (Control(kKeepAspect).checked)
        Control(id == kWidth ? kHeight : kWidth).text = held;
    Recompute();
}

void CScreenShotRatio::FormMoved(UINT id, int position)
{
    CTxFormDialog::FormMoved(id, position);
    // A spin step is passed on as typed text, so it gets the same limits and moves the other side
    // in the same way.
    if (id == kWidthSpin || id == kHeightSpin)
        FormTyped(id == kWidthSpin ? kWidth : kHeight, std::to_wstring(Control(id).position));
}

void CScreenShotRatio::FormClicked(UINT id)
{
    CTxFormDialog::FormClicked(id);
    // Ticking the box makes the width take the height's percentage; unticking it changes neither.
    if (id == kKeepAspect && Control(kKeepAspect).checked)
        Control(kWidth).text = Control(kHeight).text;
    Recompute();
}

void CScreenShotRatio::OnOK()
{
    Recompute();
    EndDialog(IDOK);
}
