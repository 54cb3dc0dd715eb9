// The feed and load band dialogs as forms: the range, the band colours from the engine and
// the four threshold edits between them.
#include "analysisdlg/distribution_dlg.h"

#include <cmath>
#include <cwchar>
#include <initializer_list>
#include <memory>
#include <utility>

#include "gui_view.h"
#include "string_table.h"
#include "tx_static.h"
#include "tx_format.h"

namespace {

// The program has other texts under the Parts' ids: the dialogs' own (29100 on).
constexpr UINT kTitleFeed = 311, kTitleLoad = 312, kTextLeastFeed = 29100, kTextGreatestFeed = 29101,
               kTextBand = 29102, kTextColour = 29103, kTextThreshold = 29104, kTextGreatestLoad = 29105,
               kTextRapid = 29106, kTextNoLoad = 29107, kTextBandFirst = 29110;
#include "analysisdlg/distribution_dlg.txres.inc"

using K = TxFormKind;
using F = CDistributionF;
using L = CDistributionL;

// Labels of the band rows and of the threshold rows (the threshold labels of the feed
// dialog are 1006-1009, of the load dialog 1005-1008).
constexpr UINT kBandLabelFirst = 1040, kRapidLabel = 1046, kNoLoadLabel = 1047;
// These ids start one lower than the feed dialog's because the load dialog has no minimum field,
// whose place the numbering closes up.
constexpr UINT kFeedThresholdLabel = 1006, kLoadThresholdLabel = 1005;

// The band rows from firstRow on: band 1, its upper threshold, band 2 ... band 5, then the
// colours of the moves outside the bands.
struct BandRows {
    // Grid row of band 1. The head items given to withBands fill the rows above it: three in the
    // feed dialog, two in the load dialog.
    int firstRow;
    // Each is the first of a run of consecutive ids, one per band or threshold. The helpers below
    // address the controls as first id plus index, so a run must have no gaps.
    UINT firstSwatch, firstThreshold, firstThresholdLabel;
    std::initializer_list<std::pair<UINT, UINT>> outside; // label and swatch ids
};

// Appends the band rows to the head items, each row with its label in column 0 and its swatch or
// edit in column 1. With firstRow 3 the bands take rows 3, 5, 7, 9 and 11, the thresholds rows 4,
// 6, 8 and 10, and the first outside colour row 12.
std::vector<TxFormItem> withBands(std::initializer_list<TxFormItem> head, const BandRows& bands)
{
    std::vector<TxFormItem> items(head);
    int row = bands.firstRow;
    for (UINT band = 0; band < 5; ++band) {
        items.push_back({kBandLabelFirst + band, K::Label, kTextBandFirst + band, row, 0});
        // The row advances only with the second item of a pair, so that the label before it stays
        // on the same line.
        items.push_back({bands.firstSwatch + band, K::Image, 0, row++, 1});
        // Five bands have four borders, so the last band is followed by no threshold.
        if (band == 4)
            break;
        items.push_back({bands.firstThresholdLabel + band, K::Label, kTextThreshold, row, 0});
        items.push_back({bands.firstThreshold + band, K::Edit, 0, row++, 1});
    }
    // The outside swatches continue the id run of the five bands: with a first swatch of 1013 they
    // start at 1018. showSwatches relies on this to reach all colours with one index.
    UINT swatch = bands.firstSwatch + 5;
    for (const auto& [label, text] : bands.outside) {
        items.push_back({label, K::Label, text, row, 0});
        items.push_back({swatch++, K::Image, 0, row++, 1});
    }
    return items;
}

const std::vector<TxFormItem>& feedItems()
{
    static const std::vector<TxFormItem> items = withBands(
        {
            {1002, K::Label, kTextLeastFeed, 0, 0},
            {F::kMinimum, K::Label, 0, 0, 1},
            {1003, K::Label, kTextGreatestFeed, 1, 0},
            {F::kMaximum, K::Label, 0, 1, 1},
            {1020, K::Label, kTextBand, 2, 0},
            {1021, K::Label, kTextColour, 2, 1},
        },
        {3, F::kFirstSwatch, F::kFirstThreshold, kFeedThresholdLabel, {{kRapidLabel, kTextRapid}}});
    return items;
}

const std::vector<TxFormItem>& loadItems()
{
    static const std::vector<TxFormItem> items = withBands(
        {
            {1034, K::Label, kTextGreatestLoad, 0, 0},
            {L::kMaximum, K::Label, 0, 0, 1},
            {1035, K::Label, kTextBand, 1, 0},
            {1036, K::Label, kTextColour, 1, 1},
        },
        {2, L::kFirstSwatch, L::kFirstThreshold, kLoadThresholdLabel,
         {{kRapidLabel, kTextRapid}, {kNoLoadLabel, kTextNoLoad}}});
    return items;
}

// Registers both layouts while the file's static objects are initialised. The comma operator drops
// the calls' results and leaves true, which is never read; the variable exists only to carry the
// calls.
[[maybe_unused]] const bool g_layoutsAdded = (AfxAddFormLayout({F::IDD, kTitleFeed, feedItems()}),
                                              AfxAddFormLayout({L::IDD, kTitleLoad, loadItems()}), true);

// A magnitude below this counts as a threshold that was not given, whatever its sign.
constexpr double kNoThreshold = 1e-10;

// Returns exactly count colours in every case, because showSwatches derives the control ids from
// the vector's size. When get answers anything but 0, whatever it may have written is overwritten
// with 0, which shows as black.
std::vector<COLORREF> engineColours(long (*get)(uint32_t*, long), int count)
{
    std::vector<uint32_t> colours(static_cast<size_t>(count), 0);
    if (get(colours.data(), count) != 0)
        colours.assign(colours.size(), 0);
    return {colours.begin(), colours.end()};
}

// True only when all four are near zero. A set such as 0, 0, 5, 0 counts as given and is shown as
// it is, zeros included.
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
    // The pixels lie row by row, so pixel (x, y) is at y * kWidth + x; the outermost ones are
    // overwritten with grey after the fill.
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

// The format is applied to one double at a time, so it must hold exactly one floating-point
// conversion.
void showThresholds(CTxFormDialog& dialog, UINT first, const std::array<double, 4>& thresholds,
                    const std::wstring& format)
{
    for (size_t i = 0; i < thresholds.size(); ++i)
        dialog.Control(first + static_cast<UINT>(i)).text = TxFormatString(format.c_str(), thresholds[i]);
}

// Text that is not a number gives 0.
void readThresholds(CTxFormDialog& dialog, UINT first, std::array<double, 4>& thresholds)
{
    // The edits hold rounded text, so OK changes even an untouched threshold to its shown value:
    // 1.23456 shown with four decimals comes back as 1.2346. A number followed by other characters
    // is read up to the first of them.
    for (size_t i = 0; i < thresholds.size(); ++i)
        thresholds[i] = std::wcstod(dialog.Control(first + static_cast<UINT>(i)).text.c_str(), nullptr);
}

} // namespace

// The colours are fetched once, here, and not again when the dialog opens; an object kept for
// later shows the colours of its construction.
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
    // With a range of 100 to 600 the step is 100 and the proposal 200, 300, 400 and 500. It is
    // written into the member itself, so it stays there after Cancel too.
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
    // The edits are read before the dialog ends, and this is the only place where typed text
    // reaches the member.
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
    // The load scale starts at 0, so the maximum alone sets the step: 500 gives 100, 200, 300 and
    // 400. With a maximum of 0 the thresholds stay 0.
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
