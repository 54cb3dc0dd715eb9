// The grid stock's precision and buffer size and the tile stock's density on the stock page.
#include "workdlg/stock_model_dlgs.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "gui_measure.h"
#include "gui_measure_views.h"
#include "modal_host.h"
#include "string_table.h"
#include "tx_format.h"
#include "workdlg/setup_format.h"

namespace {

constexpr UINT kTextPrecision = 1439, kTextBufferSize = 1440, kTextCoarse = 20261, kTextFine = 20262,
               kTextCoarsest = 20263, kTextCoarser = 20264, kTextStandard = 124, kTextFiner = 20265,
               kTextMemoryLimit = 20266, kTextResult = 20628;

#include "workdlg/stock_model_dlgs.txres.inc"

std::wstring wholeText(double value) { return TxFormatString(L"%ld", static_cast<long>(value)); }

} // namespace

// ---- precision and buffer size --------------------------------------------------------------

void CSetPrecBufsizeDlg::SetPrecisionValues(const double* precision, const double* bufferSize)
{
    if (precision)
        m_host.Control(kPrecision).text = TxSetupFormat("%.4f", *precision);
    if (bufferSize)
        m_host.Control(kBufferSize).text = wholeText(*bufferSize);
}

double CSetPrecBufsizeDlg::Precision() const { return TxSetupNumber(m_host.Control(kPrecision).text); }
double CSetPrecBufsizeDlg::BufferSize() const { return TxSetupNumber(m_host.Control(kBufferSize).text); }

bool CSetPrecBufsizeDlg::CheckBufferSize()
{
    const double size = BufferSize();
    if (size >= m_dBufMin && size <= m_dBufMax)
        return true;
    const std::wstring text = TxLoadString(kTextBufferSize) +
                              TxFormatString(L"\n%ld - %ld", static_cast<long>(m_dBufMin), static_cast<long>(m_dBufMax));
    AfxMessageBox(text.c_str(), MB_ICONERROR, kTextBufferSize);
    m_host.Control(kBufferSize).text = wholeText(size < m_dBufMin ? m_dBufMin : m_dBufMax);
    return false;
}

void CSetPrecBufsizeDlg::Show(bool shown)
{
    for (UINT id : {kPrecision, kBufferSize, kPrecisionLabel, kBufferLabel})
        m_host.Control(id).visible = shown;
}

void CSetPrecBufsizeDlg::Enable(bool enabled)
{
    for (UINT id : {kPrecision, kBufferSize})
        m_host.Control(id).enabled = enabled;
}

// ---- density ----------------------------------------------------------------------------------

std::wstring TxDensityShown(double value)
{
    if (value > 1.0)
        return TxSetupFormat("%.1f", value);
    if (value > 0.1) {
        // up to the next half tenth: an exact tenth moves up by half a tenth as well
        const double tenths = value * 10.0;
        const double whole = std::floor(tenths);
        value = (tenths - whole > 0.5 ? whole + 1.0 : whole + 0.5) / 10.0;
    }
    return TxSetupFormat("%.2f", value);
}

void CDensitySliderDlg::Init(int32_t itemId)
{
    m_nId = itemId;
    m_host.Control(kCoarseLabel).text = TxLoadString(kTextCoarse);
    m_host.Control(kFineLabel).text = TxLoadString(kTextFine);
    m_host.Control(kTileSize).visible = false;
    tagGUIPackParams block{};
    const GuiDensitySlider slider{block};
    slider.item() = m_nId;
    guiInitDensitySlider(&block);
    const int lowest = slider.lowest(), highest = slider.highest(), standard = slider.standard(),
              limit = slider.memoryLimit();
    m_host.SetRange(kSlider, lowest, highest);
    m_marks.clear();
    const auto mark = [&](int position, bool tick, UINT text) {
        if (position >= lowest && position <= highest)
            m_marks.push_back({position, tick, TxLoadString(text)});
    };
    mark(lowest, false, kTextCoarsest);
    mark(standard - 1, true, kTextCoarser);
    mark(standard, true, kTextStandard);
    mark(standard + 1, false, kTextFiner);
    mark(limit, true, kTextMemoryLimit);
    SetDensityPosition(slider.current());
}

void CDensitySliderDlg::SetDensityPosition(int position)
{
    TxFormControl& slider = m_host.Control(kSlider);
    slider.position = std::clamp(position, slider.lower, slider.upper);
    UpdateDensityText();
}

int CDensitySliderDlg::Position() const { return m_host.Control(kSlider).position; }

void CDensitySliderDlg::UpdateDensityText()
{
    tagGUIPackParams block{};
    const GuiDensitySlider slider{block};
    slider.item() = m_nId;
    slider.density() = Position();
    const double corners[6] = {m_ptMin.x, m_ptMin.y, m_ptMin.z, m_ptMax.x, m_ptMax.y, m_ptMax.z};
    std::copy(std::begin(corners), std::end(corners), &slider.box(0));
    if (guiGetDensitySlider(&block) != 0)
        return;
    m_host.Control(kResult).text = TxLoadString(kTextResult) + L" : " + TxDensityShown(slider.tileReach());
    m_host.Control(kTileSize).text = L"TilseSize : " + TxSetupFormat("%.4f", slider.tileSize());
}

void CDensitySliderDlg::SetModelBox(const txpos& min, const txpos& max)
{
    m_ptMin = min;
    m_ptMax = max;
    UpdateDensityText();
}

void CDensitySliderDlg::Show(bool shown)
{
    for (UINT id : {kSlider, kCoarseLabel, kFineLabel, kResult})
        m_host.Control(id).visible = shown;
    m_host.Control(kTileSize).visible = false;
}

void CDensitySliderDlg::Enable(bool enabled) { m_host.Control(kSlider).enabled = enabled; }
