// The cutting graph as a form: the choices above the engine's drawing, the totals and the
// band under it. The engine keeps the axes, the tool and the band; the dialog mirrors them,
// so a graph opened again shows the engine's current choice.
#include "analysisdlg/graph_dlg.h"

#include <algorithm>
#include <cmath>

#include "gui_files.h"
#include "gui_graph.h"
#include "gui_graph_views.h"
#include "gui_load.h"
#include "gui_load_views.h"
#include "string_table.h"
#include "tx_format.h"

namespace {

constexpr UINT kTitle = 584, kTextClose = 20209, kTextVolume = 20450, kTextFeed = 20234, kTextFeedPerTurn = 1992,
               kTextSpindleSpeed = 20189, kTextExtra = 20274, kTextTotalVolume = 20278, kTextTotalTime = 20277,
               kTextLargeCsv = 20373, kTextBandTo = 2047;
// The program has other texts under the Parts' id of "all tools": its own ids, with the
// combo boxes' labels.
constexpr UINT kTextAllTools = 21140, kTextChannel = 21141, kTextTool = 21142, kTextHorizontal = 21143,
               kTextVertical = 21144;
// The pick buttons and the lines of the pick's result.
constexpr UINT kTextPointPick = 30850, kTextIntervalPick = 30851, kTextFirstEnd = 30852, kTextSecondEnd = 30853,
               kTextIntervalVolume = 30854, kTextIntervalTime = 30855, kTextPickTool = 30856, kTextPickTime = 30857,
               kTextPickLength = 30858, kTextTimeFromStart = 30859;
// The across axis's choices, in the engine's order of its codes.
constexpr UINT kTextAcrossSeconds = 30860, kTextAcrossMinutes = 30861, kTextAcrossLength = 30862;
using G = CGraph;

#include "analysisdlg/graph_dlg.txres.inc"

constexpr int kFileKindCsv = 13;
// Painting and picking ask for the preview surface with the same size, but both then work with the
// size the surface reports.
constexpr int kPreviewWidth = 640, kPreviewHeight = 360;

// The default case serves kVolume, the one remaining code that FillVertical puts into its list.
std::wstring verticalText(long code)
{
    switch (code) {
    case G::kRemovalRate: return TxLoadString(kTextVolume) + L"(mm3/sec)";
    case G::kFeed: return TxLoadString(kTextFeed) + L"(mm/min)";
    case G::kFeedPerTurn: return TxLoadString(kTextFeedPerTurn);
    case G::kSpindleSpeed: return TxLoadString(kTextSpindleSpeed);
    case G::kExtraQuantity: return TxLoadString(kTextExtra);
    default: return TxLoadString(kTextVolume) + L"(mm3)";
    }
}

constexpr int kNoItem = -1; // a combo box's selection without a chosen item

// The combo item whose code is the engine's, kNoItem for none.
int indexOf(const std::vector<long>& codes, long code)
{
    const auto at = std::find(codes.begin(), codes.end(), code);
    return at == codes.end() ? kNoItem : static_cast<int>(at - codes.begin());
}

// The value stands indented on a line of its own under its label. The result text is a chain of
// such blocks, so each ends with its own line break.
std::wstring valueLine(const std::wstring& label, const std::wstring& value)
{
    return label + L"\r\n     " + value + L"\r\n";
}

std::wstring valueLine(const std::wstring& label, double value, int decimals)
{
    return valueLine(label, CGraph::PickValueText(value, decimals));
}

// For values that are whole numbers, such as tool numbers; the cast drops any fraction.
std::wstring integerLine(const std::wstring& label, double value)
{
    return valueLine(label, TxFormatString(L"%ld", static_cast<long>(value)));
}

const wchar_t* const kSeparator = L"=========================\r\n";

} // namespace

std::wstring CGraph::PickValueText(double value, int decimals)
{
    // Zero and negative values keep the decimals asked for. With 4 decimals, 0.5 gives 0.5000,
    // 0.00004 fails at 4 but passes at 5 and gives 0.00004, and 0.000004 passes nowhere and gets
    // six. The comparison is strict, so a value must exceed the last shown digit's unit.
    int shown = decimals;
    if (value > 0) {
        shown = 6;
        for (int d = decimals; d <= 5; ++d)
            if (value > std::pow(10.0, -d)) {
                shown = d;
                break;
            }
    }
    return TxFormatString(L"%.*lf", shown, value);
}

// Each service is tested before it is called, so the default set works too: totals then show four
// decimals, and saving ends as if the user had cancelled.
CGraph::CGraph(TxAnalysisServices services, CWnd* parent) : TxDynamic(IDD, parent), m_services(std::move(services)) {}

std::wstring CGraph::FormOkText() { return TxLoadString(kTextClose); }

bool CGraph::FormSize(int& width, int& height)
{
    width = 960;
    height = 620;
    return true;
}

BOOL CGraph::OnInitDialog()
{
    const BOOL result = CTxFormDialog::OnInitDialog();
    // UpdateTotalValue leaves the text alone when the engine has no totals, so it must start out
    // empty.
    Control(kTotals).text.clear();
    Control(kPickResult).text.clear();
    m_nMouseMode = kMouseModeStart;
    Control(kBandFrom).text = L"0";
    Control(kBandTo).text = L"0";
    // Comes last because it fills the lists, takes over the engine's axes and asks for the first
    // drawing.
    UpdateAxisLabels();
    return result;
}

// The order matters: the settings decide the channels and which quantities may be offered, the
// channel decides the tools, and the totals depend on the tool set in the engine.
void CGraph::UpdateAxisLabels()
{
    tagGUIPackParams settings{};
    // A view onto the block, made before the block is filled; its getters read what the call below
    // puts there.
    const GuiLoadSettings load{settings};
    // When the settings cannot be read, the flags and the channel list keep their earlier values
    // and the rest is still refilled from them.
    if (guiGetLoadSetting(&settings) == 0) {
        m_bPerTurn = (load.word() & kLoadPerSpindleTurn) != 0;
        m_bOnlyMaximum = (load.word() & kLoadOnlyMaximum) != 0;
        m_bExtraQuantity = load.extraQuantity() == 1;
        std::vector<std::wstring> channels;
        // Channels are named from 1 but selected from 0: the entry TUD1 is index 0, the value
        // m_nChannel holds.
        for (int32_t c = 1; c <= load.toolLists(); ++c)
            channels.push_back(TxFormatString(L"TUD%ld", static_cast<long>(c)));
        SetItems(kChannel, std::move(channels));
        Control(kChannel).selection = 0;
        m_nChannel = 0;
    }
    FillTools();
    // FillTools has just selected the first entry, all tools, so the engine is told the same;
    // otherwise it would go on drawing a tool chosen earlier.
    guiSetToolNumGraph(0);
    long horizontal = 0, vertical = 0;
    guiGetUnitGraph(&horizontal, &vertical);
    FillHorizontal(horizontal);
    FillVertical(vertical);
    UpdateTotalValue();
    Repaint();
}

// Lists the analysed tools of m_nChannel. It sets only the combo box, so its callers reset the
// engine's tool to 0 afterwards.
void CGraph::FillTools()
{
    std::vector<std::wstring> names{TxLoadString(kTextAllTools)};
    // Runs parallel to the combo items: the number at an index belongs to the item at that index,
    // and FormSelected depends on it.
    m_toolNumbers = {0};
    tagGUIPackParams tool{};
    const GuiLoadTool t{tool};
    // The engine walks its own list: step 1 asks for the first tool and step 2 for each next one,
    // until the answer is not 1. The block is emptied between calls so that no field of the
    // previous tool remains.
    for (int16_t step = 1; guiGetToolInfoLoad(m_nChannel, step, 0, &tool) == 1; step = 2, tool = {})
        if (t.analysed() == 1) {
            names.emplace_back(t.label());
            m_toolNumbers.push_back(t.number());
        }
    SetItems(kTool, std::move(names));
    Control(kTool).selection = 0;
}

void CGraph::FillHorizontal(long code)
{
    SetItems(kHorizontal, {TxLoadString(kTextAcrossSeconds), TxLoadString(kTextAcrossMinutes), TxLoadString(kTextAcrossLength)});
    // The codes 0 to 2 are the item positions themselves, and FormSelected sends the position back
    // as the code, so the items must keep this order. Any other code leaves the box without a
    // selection.
    Control(kHorizontal).selection = code >= 0 && code <= 2 ? static_cast<int>(code) : kNoItem;
}

void CGraph::FillVertical(long code)
{
    // Position and code differ here because some quantities are left out. With only the maximum
    // kept and no extra quantity the list is 3, 5, 6, 7, so the second item is the feed, not the
    // removal rate.
    m_verticalCodes = {kVolume};
    if (!m_bOnlyMaximum)
        m_verticalCodes.push_back(kRemovalRate);
    m_verticalCodes.insert(m_verticalCodes.end(), {kFeed, kFeedPerTurn, kSpindleSpeed});
    if (m_bExtraQuantity)
        m_verticalCodes.push_back(kExtraQuantity);
    std::vector<std::wstring> items;
    for (long c : m_verticalCodes)
        items.push_back(verticalText(c));
    SetItems(kVertical, std::move(items));
    int selection = indexOf(m_verticalCodes, code);
    if (selection == kNoItem) {
        // the engine's quantity is not offered here: the removed volume is
        const long volume = kVolume;
        // The engine is changed along with the box, or it would draw a quantity the box does not
        // name. The volume always heads the list, hence position 0.
        guiSetUnitGraph(nullptr, &volume);
        selection = 0;
    }
    Control(kVertical).selection = selection;
}

void CGraph::UpdateTotalValue()
{
    double volume = 0, minutes = 0;
    // On failure the earlier text stays as it was.
    if (guiGetTotalValueGraph(&volume, &minutes) != 0)
        return;
    const auto number = [this](double value) {
        return m_services.formatNumber ? m_services.formatNumber(value) : TxFormatString(L"%.4lf", value);
    };
    std::wstring totals = TxLoadString(kTextTotalTime) + number(minutes);
    // The volume is left out only when both settings are on; with just one of them, or none, it
    // stands before the time.
    if (!(m_bPerTurn && m_bOnlyMaximum))
        totals = TxLoadString(kTextTotalVolume) + number(volume) + L" , " + totals;
    Control(kTotals).text = totals;
}

void CGraph::FormSelected(UINT id, int index)
{
    CTxFormDialog::FormSelected(id, index);
    // A negative index means that no item is chosen, so the engine keeps its setting.
    if (index < 0)
        return;
    if (id == kChannel) {
        m_nChannel = index;
        // The tool numbers belong to the channel, so the list is rebuilt and both the box and the
        // engine go back to all tools before the totals are read.
        FillTools();
        guiSetToolNumGraph(0);
        UpdateTotalValue();
    } else if (id == kTool && index < static_cast<int>(m_toolNumbers.size())) {
        guiSetToolNumGraph(m_toolNumbers[index]);
        UpdateTotalValue();
    } else if (id == kHorizontal) {
        const long code = index;
        guiSetUnitGraph(&code, nullptr);
    } else if (id == kVertical && index < static_cast<int>(m_verticalCodes.size())) {
        // The list translates the position into the quantity code. Only the changed axis is
        // passed, the other as null.
        guiSetUnitGraph(nullptr, &m_verticalCodes[index]);
    } else {
        return;
    }
    Repaint();
}

void CGraph::FormClicked(UINT id)
{
    CTxFormDialog::FormClicked(id);
    // Switching the box off passes through ShowBand as well, since the box's state is part of what
    // it sends.
    if (id == kBand)
        ShowBand();
    else if (id == kPointPick || id == kIntervalPick)
        SwitchPick(id == kIntervalPick);
}

void CGraph::SwitchPick(bool interval)
{
    // The call toggles: asking for the mode that is already on switches it off. The answer, 1 for
    // on, therefore decides the state of both buttons, and at most one of them ends up checked.
    const bool on = guiSetPickModeGraph(interval ? 1 : 0) == 1;
    Control(kPointPick).checked = on && !interval;
    Control(kIntervalPick).checked = on && interval;
    // Both pick bits are cleared before one is set, while the start bits stay: an interval pick
    // gives 0x90040000.
    m_nMouseMode &= ~kMousePicks;
    if (on)
        m_nMouseMode |= interval ? kMouseInterval : kMousePoint;
    // the engine forgot the picks
    Control(kPickResult).text.clear();
}

void CGraph::FormPreviewClicked(UINT id, int x, int y)
{
    if (id != kPreview || !(m_nMouseMode & (kMousePoint | kMouseInterval)))
        return;
    // The pick gets the size the surface reports, as the drawing does in OnPreviewPaint, so that
    // both use the same scale. Without a surface the size stays 0 by 0.
    PlatDrawSurface* surface = PreviewSurface(kPreview, kPreviewWidth, kPreviewHeight);
    int width = 0, height = 0;
    if (surface)
        surface->Size(&width, &height);
    if (guiPickGraph(x, y, width, height) == 0)
        OnViewPicked();
}

// Asks the engine and not the combo box, which may have no selection. The call gives both axes;
// the across one is dropped.
long CGraph::VerticalCode() const
{
    long horizontal = 0, vertical = 0;
    guiGetUnitGraph(&horizontal, &vertical);
    return vertical;
}

void CGraph::OnViewPicked()
{
    const bool interval = Control(kIntervalPick).checked;
    tagGUIPackParams pick{};
    const GuiGraphPick p{pick};
    // Goes in before the call: the block carries the wanted kind of pick to the engine and brings
    // the result back.
    p.interval() = interval ? 1 : 0;
    std::wstring result;
    if (guiGetPickResultGraph(&pick) != 0) {
        Control(kPickResult).text.clear();
        Repaint();
        return;
    }
    const std::wstring volume = TxLoadString(kTextVolume);
    // Each end has its own flag. After the first click only the first end is written; the volume
    // and time between the ends need both.
    if (interval) {
        if (p.firstEnd() == 1)
            result += TxLoadString(kTextFirstEnd) + L"\r\n" + valueLine(volume, p.volume(), 4) +
                      integerLine(TxLoadString(kTextPickTool), p.tool());
        if (p.secondEnd() == 1)
            result += kSeparator + TxLoadString(kTextSecondEnd) + L"\r\n" + valueLine(volume, p.secondVolume(), 4) +
                      integerLine(TxLoadString(kTextPickTool), p.secondTool());
        if (p.firstEnd() == 1 && p.secondEnd() == 1)
            result += kSeparator + valueLine(TxLoadString(kTextIntervalVolume), p.intervalVolume(), 4) +
                      valueLine(TxLoadString(kTextIntervalTime), p.intervalTime(), 4);
    } else {
        const long vertical = VerticalCode();
        // The rate is derived here: 12 mm3 in 3 seconds shows as 4.0000. A time of 0 gives 0,
        // which avoids the division.
        if (vertical == kRemovalRate)
            result += valueLine(volume + L"(mm3/sec)", p.time() != 0 ? p.volume() / p.time() : 0, 4);
        result += valueLine(volume, p.volume(), 4);
        result += valueLine(TxLoadString(kTextPickTime) + L"(sec)", p.time(), 4);
        result += valueLine(TxLoadString(kTextPickLength), p.length(), 4);
        result += integerLine(TxLoadString(kTextPickTool), p.tool());
        result += valueLine(TxLoadString(kTextSpindleSpeed), p.speed(), 2);
        result += valueLine(TxLoadString(kTextFeed) + L"(mm/min)", p.feed(), 2);
        result += valueLine(TxLoadString(kTextFeedPerTurn), p.feedPerTurn(), 4);
        if (vertical == kExtraQuantity)
            result += valueLine(TxLoadString(kTextExtra), p.further(0), 4);
        // The time from the start is added only while the selected entry has number 0, that is,
        // all tools.
        const int tool = Control(kTool).selection;
        if (tool >= 0 && tool < static_cast<int>(m_toolNumbers.size()) && m_toolNumbers[tool] == 0)
            result += valueLine(TxLoadString(kTextTimeFromStart) + L"(sec)", p.further(1), 4);
        // Only a point pick is shown in the NC panes. Close passes the same kind to
        // m_hideSourceLine to take the mark away again.
        if (m_services.showSourceLine)
            m_services.showSourceLine(kSourceGraphPick);
        if (m_services.redrawViews)
            m_services.redrawViews();
    }
    Control(kPickResult).text = result;
    Repaint();
}

void CGraph::FormTyped(UINT id, const std::wstring& typed)
{
    CTxFormDialog::FormTyped(id, typed);
    // While the band is hidden, typed limits just stay in the edits; ShowBand reads them when the
    // box is checked.
    if ((id == kBandFrom || id == kBandTo) && Control(kBand).checked)
        ShowBand();
}

void CGraph::ShowBand()
{
    tagGUIPackParams band{};
    const GuiGraphBand shown{band};
    const GuiPackCounts count{band};
    shown.shown() = Control(kBand).checked ? 1 : 0;
    // Tells the engine how much of the block is filled: one flag, the shown state, and two
    // doubles, the limits.
    count.flags() = 1;
    count.dbls() = 2;
    // a text that is not a number reads 0, as every typed number does
    shown.from() = std::wcstod(Control(kBandFrom).text.c_str(), nullptr);
    shown.to() = std::wcstod(Control(kBandTo).text.c_str(), nullptr);
    guiShowUserRectGraph(&band);
    Repaint();
}

void CGraph::OnButton(UINT id)
{
    if (id == kSaveCsv)
        SaveCsv();
}

void CGraph::SaveCsv()
{
    // Only a notice: whatever the user presses, the saving goes on.
    if (guiCheckListCntGraph() != 0)
        TxAnalysisBox({kTextLargeCsv}, MB_OK | MB_ICONINFORMATION);
    // Without a chooser the path is empty, which ends the saving in the same way as a cancelled
    // one.
    const std::wstring path = m_services.chooseSavePath ? m_services.chooseSavePath(this, kFileKindCsv, {}) : L"";
    if (path.empty())
        return;
    // Only a negative result is a failure; the reason is left to the engine's own pending
    // messages.
    if (guiFileSaveCsvGraph(path.c_str()) < 0 && m_services.showErrors)
        m_services.showErrors();
}

void CGraph::Repaint()
{
    // Nothing is drawn here. The request leads to OnPreviewPaint, and without a surface there is
    // nothing to request.
    if (PreviewSurface(kPreview, kPreviewWidth, kPreviewHeight))
        RedrawPreview(kPreview);
}

void CGraph::OnPreviewPaint(UINT id, PlatDrawSurface& surface)
{
    if (id != kPreview)
        return;
    int width = 0, height = 0;
    surface.Size(&width, &height);
    // Draws first and swaps afterwards, so the finished picture appears at once. The returned
    // count is kept for DrawnPoints.
    m_nDrawn = guiDrawGraph(width, height);
    surface.Swap();
}

// OK and Cancel both end here. A pick mode is switched off by asking for it once more, which is
// why only the checked one is asked for; asking for the other would switch it on.
void CGraph::Close(INT_PTR result)
{
    // the picks end with the window, and the NC line a pick showed is no longer marked
    if (Control(kPointPick).checked)
        guiSetPickModeGraph(0);
    else if (Control(kIntervalPick).checked)
        guiSetPickModeGraph(1);
    if (m_hideSourceLine)
        m_hideSourceLine(kSourceGraphPick);
    EndDialog(result);
}
