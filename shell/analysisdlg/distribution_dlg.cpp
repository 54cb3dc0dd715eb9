// The feed and load band dialogs as forms: the range, the band colours from the engine and
// the four threshold edits between them.
#include "analysisdlg/distribution_dlg.h"

#include <cmath>
#include <cwchar>
#include <memory>

#include "gui_view.h"
#include "mfc/string_table.h"
#include "mfc/tx_static.h"
#include "tx_format.h"

namespace {

// The program has other texts under the Parts' ids: the dialogs' own (29100 on).
constexpr UINT kTitleFeed = 311, kTitleLoad = 312, kTextLeastFeed = 29100, kTextGreatestFeed = 29101,
               kTextBand = 29102, kTextColour = 29103, kTextThreshold = 29104, kTextGreatestLoad = 29105,
               kTextRapid = 29106, kTextNoLoad = 29107, kTextBandFirst = 29110;
constexpr TxStringEntry kStrings[] = {
    {kTitleFeed, L"Tool path coloured by feed rate"},
    {kTitleLoad, L"Tool path coloured by cutting load"},
    {kTextLeastFeed, L"Least feed rate of the path (mm/min)"},
    {kTextGreatestFeed, L"Greatest feed rate of the path (mm/min)"},
    {kTextBand, L"Band"},
    {kTextColour, L"Colour"},
    {kTextThreshold, L"From"},
    {kTextGreatestLoad, L"Greatest load of the path (mm3/min)"},
    {kTextRapid, L"Rapid moves"},
    {kTextNoLoad, L"Cutting without a measured load"},
    {kTextBandFirst, L"Band 1"},
    {kTextBandFirst + 1, L"Band 2"},
    {kTextBandFirst + 2, L"Band 3"},
    {kTextBandFirst + 3, L"Band 4"},
    {kTextBandFirst + 4, L"Band 5"},
};
[[maybe_unused]] const bool g_stringsAdded = (AfxAddStrings(kStrings), true);

using K = TxFormKind;
using F = CDistributionF;
using L = CDistributionL;

// Labels of the band rows and of the threshold rows (the threshold labels of the feed
// dialog are 1006-1009, of the load dialog 1005-1008).
constexpr UINT kBandLabelFirst = 1040, kRapidLabel = 1046, kNoLoadLabel = 1047;
constexpr UINT kFeedThresholdLabel = 1006, kLoadThresholdLabel = 1005;

// Rows: the range, a heading, then band 1, its upper threshold, band 2 ... band 5, and the
// colours of the moves outside the bands.
constexpr TxFormItem kFeedItems[] = {
    {1002, K::Label, kTextLeastFeed, 0, 0},
    {F::kMinimum, K::Label, 0, 0, 1},
    {1003, K::Label, kTextGreatestFeed, 1, 0},
    {F::kMaximum, K::Label, 0, 1, 1},
    {1020, K::Label, kTextBand, 2, 0},
    {1021, K::Label, kTextColour, 2, 1},
    {kBandLabelFirst, K::Label, kTextBandFirst, 3, 0},
    {F::kFirstSwatch, K::Image, 0, 3, 1},
    {kFeedThresholdLabel, K::Label, kTextThreshold, 4, 0},
    {F::kFirstThreshold, K::Edit, 0, 4, 1},
    {kBandLabelFirst + 1, K::Label, kTextBandFirst + 1, 5, 0},
    {F::kFirstSwatch + 1, K::Image, 0, 5, 1},
    {kFeedThresholdLabel + 1, K::Label, kTextThreshold, 6, 0},
    {F::kFirstThreshold + 1, K::Edit, 0, 6, 1},
    {kBandLabelFirst + 2, K::Label, kTextBandFirst + 2, 7, 0},
    {F::kFirstSwatch + 2, K::Image, 0, 7, 1},
    {kFeedThresholdLabel + 2, K::Label, kTextThreshold, 8, 0},
    {F::kFirstThreshold + 2, K::Edit, 0, 8, 1},
    {kBandLabelFirst + 3, K::Label, kTextBandFirst + 3, 9, 0},
    {F::kFirstSwatch + 3, K::Image, 0, 9, 1},
    {kFeedThresholdLabel + 3, K::Label, kTextThreshold, 10, 0},
    {F::kFirstThreshold + 3, K::Edit, 0, 10, 1},
    {kBandLabelFirst + 4, K::Label, kTextBandFirst + 4, 11, 0},
    {F::kFirstSwatch + 4, K::Image, 0, 11, 1},
    {kRapidLabel, K::Label, kTextRapid, 12, 0},
    {F::kFirstSwatch + 5, K::Image, 0, 12, 1},
};
constexpr TxFormItem kLoadItems[] = {
    {1034, K::Label, kTextGreatestLoad, 0, 0},
    {L::kMaximum, K::Label, 0, 0, 1},
    {1035, K::Label, kTextBand, 1, 0},
    {1036, K::Label, kTextColour, 1, 1},
    {kBandLabelFirst, K::Label, kTextBandFirst, 2, 0},
    {L::kFirstSwatch, K::Image, 0, 2, 1},
    {kLoadThresholdLabel, K::Label, kTextThreshold, 3, 0},
    {L::kFirstThreshold, K::Edit, 0, 3, 1},
    {kBandLabelFirst + 1, K::Label, kTextBandFirst + 1, 4, 0},
    {L::kFirstSwatch + 1, K::Image, 0, 4, 1},
    {kLoadThresholdLabel + 1, K::Label, kTextThreshold, 5, 0},
    {L::kFirstThreshold + 1, K::Edit, 0, 5, 1},
    {kBandLabelFirst + 2, K::Label, kTextBandFirst + 2, 6, 0},
    {L::kFirstSwatch + 2, K::Image, 0, 6, 1},
    {kLoadThresholdLabel + 2, K::Label, kTextThreshold, 7, 0},
    {L::kFirstThreshold + 2, K::Edit, 0, 7, 1},
    {kBandLabelFirst + 3, K::Label, kTextBandFirst + 3, 8, 0},
    {L::kFirstSwatch + 3, K::Image, 0, 8, 1},
    {kLoadThresholdLabel + 3, K::Label, kTextThreshold, 9, 0},
    {L::kFirstThreshold + 3, K::Edit, 0, 9, 1},
    {kBandLabelFirst + 4, K::Label, kTextBandFirst + 4, 10, 0},
    {L::kFirstSwatch + 4, K::Image, 0, 10, 1},
    {kRapidLabel, K::Label, kTextRapid, 11, 0},
    {L::kFirstSwatch + 5, K::Image, 0, 11, 1},
    {kNoLoadLabel, K::Label, kTextNoLoad, 12, 0},
    {L::kFirstSwatch + 6, K::Image, 0, 12, 1},
};
[[maybe_unused]] const bool g_layoutsAdded = (AfxAddFormLayout({F::IDD, kTitleFeed, kFeedItems}),
                                              AfxAddFormLayout({L::IDD, kTitleLoad, kLoadItems}), true);

constexpr double kNoThreshold = 1e-10;

std::vector<COLORREF> engineColours(long (*get)(uint32_t*, long), int count)
{
    std::vector<uint32_t> colours(static_cast<size_t>(count), 0);
    if (get(colours.data(), count) != 0)
        colours.assign(colours.size(), 0);
    return {colours.begin(), colours.end()};
}

bool noneGiven(const std::array<double, 4>& thresholds)
{
    for (double t : thresholds)
        if (std::fabs(t) >= kNoThreshold)
            return false;
    return true;
}

// A swatch: the colour with a grey edge, so that a light band still shows on the dialog.
std::shared_ptr<const TxIcon> swatchOf(COLORREF colour)
{
    constexpr int kWidth = 40, kHeight = 16;
    auto icon = std::make_shared<TxIcon>();
    icon->width = kWidth;
    icon->height = kHeight;
    icon->colour.assign(static_cast<size_t>(kWidth * kHeight), colour);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (x == 0 || y == 0 || x == kWidth - 1 || y == kHeight - 1)
                icon->colour[static_cast<size_t>(y * kWidth + x)] = RGB(128, 128, 128);
    return icon;
}

void showSwatches(CTxFormDialog& dialog, UINT first, const std::vector<COLORREF>& colours)
{
    for (size_t i = 0; i < colours.size(); ++i) {
        TxFormControl& swatch = dialog.Control(first + static_cast<UINT>(i));
        swatch.color = colours[i];
        swatch.image = swatchOf(colours[i]);
    }
}

void showThresholds(CTxFormDialog& dialog, UINT first, const std::array<double, 4>& thresholds,
                    const std::wstring& format)
{
    for (size_t i = 0; i < thresholds.size(); ++i)
        dialog.Control(first + static_cast<UINT>(i)).text = TxFormatString(format.c_str(), thresholds[i]);
}

// Text that is not a number gives 0.
void readThresholds(CTxFormDialog& dialog, UINT first, std::array<double, 4>& thresholds)
{
    for (size_t i = 0; i < thresholds.size(); ++i)
        thresholds[i] = std::wcstod(dialog.Control(first + static_cast<UINT>(i)).text.c_str(), nullptr);
}

} // namespace

CDistributionF::CDistributionF(std::wstring numberFormat, CWnd* parent)
    : TxDynamic(IDD, parent), m_strNumberFormat(std::move(numberFormat)),
      m_colours(engineColours(guiGetDistributionColorF, kColours))
{
}

BOOL CDistributionF::OnInitDialog()
{
    const BOOL result = CTxFormDialog::OnInitDialog();
    Control(kMinimum).text = TxFormatString(m_strNumberFormat.c_str(), m_dMinimum);
    Control(kMaximum).text = TxFormatString(m_strNumberFormat.c_str(), m_dMaximum);
    if (noneGiven(m_dThreshold)) {
        const double step = (m_dMaximum - m_dMinimum) / 5;
        for (size_t i = 0; i < m_dThreshold.size(); ++i)
            m_dThreshold[i] = m_dMinimum + static_cast<double>(i + 1) * step;
    }
    showThresholds(*this, kFirstThreshold, m_dThreshold, m_strNumberFormat);
    showSwatches(*this, kFirstSwatch, m_colours);
    return result;
}

void CDistributionF::OnOK()
{
    readThresholds(*this, kFirstThreshold, m_dThreshold);
    EndDialog(IDOK);
}

CDistributionL::CDistributionL(std::wstring numberFormat, CWnd* parent)
    : TxDynamic(IDD, parent), m_strNumberFormat(std::move(numberFormat)),
      m_colours(engineColours(guiGetDistributionColorL, kColours))
{
}

BOOL CDistributionL::OnInitDialog()
{
    const BOOL result = CTxFormDialog::OnInitDialog();
    Control(kMaximum).text = TxFormatString(m_strNumberFormat.c_str(), m_dMaximum);
    if (noneGiven(m_dThreshold)) {
        const double step = m_dMaximum / 5;
        for (size_t i = 0; i < m_dThreshold.size(); ++i)
            m_dThreshold[i] = static_cast<double>(i + 1) * step;
    }
    showThresholds(*this, kFirstThreshold, m_dThreshold, m_strNumberFormat);
    showSwatches(*this, kFirstSwatch, m_colours);
    return result;
}

void CDistributionL::OnOK()
{
    readThresholds(*this, kFirstThreshold, m_dThreshold);
    EndDialog(IDOK);
}
