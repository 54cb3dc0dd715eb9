// The cutting load page.
#include "optimisation/load_analysis_page.h"

#include <algorithm>

#include "app/app_strings.h"
#include "optimisation/load_analysis_options.h"
#include "gui_load.h"
#include "gui_load_views.h"
#include "gui_tools.h"
#include "list_ctrl_ex.h"
#include "string_table.h"
#include "tooldlg/tool_launchers.h"
#include "toolparts/tool_pictures.h"

namespace {

using P = CLoadAnalysis;
constexpr UINT kTextPage = 21012, kTextAnalyse = 21036, kTextEvaluation = 21037, kTextPerTime = 21038,
               kTextPerTurn = 21039, kTextFeeds = 21040, kTextEveryLoad = 21041, kTextOnlyMaximum = 21042,
               kTextRateTracking = 21043, kTextOptions = 21044, kTextToolList = 21045, kTextNotAnalysed = 21046,
               kTextAnalysed = 20267, kTextAdd = 21032, kTextAddAll = 21033, kTextRemove = 21034,
               kTextRemoveAll = 21035, kTextFeedOptionOff = 40024;
constexpr UINT kEvaluationGroup = 2013, kFeedsGroup = 2016, kToolListLabel = 1534;

#include "optimisation/load_analysis_page.txres.inc"

constexpr UINT kLists[] = {P::kNotAnalysed, P::kAnalysed};

} // namespace

CLoadAnalysis::CLoadAnalysis(bool customisation) : TxDynamic(IDD_LOAD_ANALYSIS), m_bCustomisation(customisation) {}

const TxMessageMap* CLoadAnalysis::GetThisMessageMap()
{
    return msgmap::Chain<CLoadAnalysis, CTxFormDialog>({
        msgmap::OnMessage<&CLoadAnalysis::OnCellInfo>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&CLoadAnalysis::OnListDoubleClick>(UM_LIST_DBLCLK),
    });
}

void CLoadAnalysis::LoadFromBlock(const tagGUIPackParams& block)
{
    const GuiLoadSettings load{block};
    m_nOptions = load.word();
    // The count bounds the indexing of m_toolInfos and m_read, so a value from the block outside 0
    // to kMaxToolLists is pulled to the nearer end. The list box is filled from it in
    // OnInitDialog, so the block has to be loaded before that.
    m_nToolListCount = std::clamp<int>(load.toolLists(), 0, kMaxToolLists);
}

// Only the options word goes into the block, as last collected. The choice of tools reaches the
// engine through WriteValues.
void CLoadAnalysis::StoreToBlock(tagGUIPackParams& block) const { GuiLoadSettings{block}.word() = m_nOptions; }

void CLoadAnalysis::SetOptions(int32_t options)
{
    // Before the page is created the two calls below return at once and just the word is kept;
    // OnInitDialog shows it later. Afterwards the boxes must be set first, because UpdateControls
    // derives the enabling from them.
    m_nOptions = options;
    ShowOptions();
    UpdateControls();
}

BOOL CLoadAnalysis::OnInitDialog()
{
    const BOOL result = CTxPropertyPage::OnInitDialog();
    // This has to be set before ShowOptions and UpdateControls, which do nothing until it is.
    m_bCreated = true;
    // Without customisation the two controls are only hidden. CollectOptions still reads the rate
    // tracking box, so its bit can survive unseen.
    Control(kRateTracking).visible = m_bCustomisation;
    Control(kOptions).visible = m_bCustomisation;
    ShowOptions();
    std::vector<std::wstring> lists;
    // The names count from 1 and m_nToolList from 0, so TUD1 is list 0.
    for (int i = 1; i <= m_nToolListCount; ++i)
        lists.push_back(L"TUD" + std::to_wstring(i));
    SetItems(kToolList, lists);
    m_nToolList = 0;
    Control(kToolList).selection = lists.empty() ? -1 : 0;
    m_colours.CreateFromBitmapGrid(TxToolPictures().KindStrip(), kPictureRows, kPictureColumns);
    for (UINT id : kLists) {
        CTxListCtrlEx& list = List(id);
        list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
        list.m_bDblClkNotify = TRUE; // a double click opens the tool's editor
        list.m_bMultiSelect = true;   // several tools move at once
        list.InsertColumn(0, id == kAnalysed ? TxshellString(kTextAnalysed).c_str()
                                             : TxshellString(kTextNotAnalysed).c_str(), 180);
    }
    // Dropping the tools and the read marks together makes FillLists fetch them anew; clearing
    // only the tools would leave the lists empty.
    for (auto& tools : m_toolInfos)
        tools.clear();
    m_read.fill(false);
    FillLists();
    UpdateControls();
    return result;
}

void CLoadAnalysis::ShowOptions()
{
    if (!m_bCreated)
        return;
    Control(kAnalyse).checked = (m_nOptions & kLoadAnalysisOn) != 0;
    m_bExtended = (m_nOptions & kLoadOptionsOffered) != 0;
    // The per-turn bit counts only when the extended options are offered. A word with that bit but
    // without kLoadOptionsOffered shows as per time.
    const bool perTurn = m_bExtended && (m_nOptions & kLoadPerSpindleTurn);
    Control(kPerTime).checked = !perTurn;
    Control(kPerTurn).checked = perTurn;
    if (!m_bExtended)
        return;
    Control(kOnlyMaximum).checked = (m_nOptions & kLoadOnlyMaximum) != 0;
    Control(kEveryLoad).checked = !Control(kOnlyMaximum).checked;
    Control(kRateTracking).checked = (m_nOptions & kLoadRateTracking) != 0;
}

void CLoadAnalysis::CollectOptions()
{
    if (!m_bCreated)
        return;
    // The word is rebuilt from zero, so a cleared box drops its bit and nothing but the bits named
    // here gets in.
    int32_t options = 0;
    if (Control(kAnalyse).checked)
        options |= kLoadAnalysisOn;
    if (Control(kPerTurn).checked)
        options |= kLoadPerSpindleTurn;
    if (Control(kOnlyMaximum).checked)
        options |= kLoadOnlyMaximum;
    if (Control(kRateTracking).checked)
        options |= kLoadRateTracking;
    // No box stands for this bit. It is carried over from m_bExtended, or the next ShowOptions
    // would treat the extended options as not offered.
    if (m_bExtended)
        options |= kLoadOptionsOffered;
    m_nOptions = options;
}

int32_t CLoadAnalysis::CurrentOptions()
{
    // Asking for the options also refreshes m_nOptions from the boxes.
    CollectOptions();
    return m_nOptions;
}

void CLoadAnalysis::UpdateControls()
{
    if (!m_bCreated)
        return;
    const bool on = Control(kAnalyse).checked;
    if (!on)
        Control(kRateTracking).checked = false;
    // Everything is first enabled or disabled with the analysis, and the steps below only take
    // away. Running this loop later would enable again what they had disabled.
    for (UINT id : {kPerTime, kPerTurn, kEveryLoad, kOnlyMaximum, kRateTracking, kOptions, kToolList, kNotAnalysed,
                    kAnalysed, kAdd, kAddAll, kRemove, kRemoveAll})
        Control(id).enabled = on;
    if (!m_bExtended) {
        Control(kPerTime).checked = true;
        Control(kPerTurn).checked = false;
        Control(kPerTurn).enabled = false;
    }
    // Evaluation per time has no use for the load choice or rate tracking. With the analysis on,
    // per turn chosen and rate tracking clear, this block is skipped and only the options button
    // is disabled below.
    if (Control(kPerTime).checked) {
        for (UINT id : {kEveryLoad, kOnlyMaximum, kRateTracking, kOptions})
            Control(id).enabled = false;
        Control(kRateTracking).checked = false;
    }
    if (!Control(kRateTracking).checked)
        Control(kOptions).enabled = false;
}

void CLoadAnalysis::FillLists()
{
    m_notAnalysed.clear();
    m_analysed.clear();
    // With no list chosen, or none at all, the row vectors are already empty and the controls get
    // a count of 0, so they ask for no rows. This also covers m_nToolList at 0 with a count of 0.
    if (m_nToolList < 0 || m_nToolList >= m_nToolListCount) {
        for (UINT id : kLists)
            List(id).SetItemCountEx(0);
        return;
    }
    std::vector<CLoadToolInfo>& tools = m_toolInfos[static_cast<size_t>(m_nToolList)];
    // Each list is read from the engine on its first showing only. Later showings use the kept
    // tools, so choices saved by StoreChoice survive a change of list.
    if (!m_read[static_cast<size_t>(m_nToolList)]) {
        m_read[static_cast<size_t>(m_nToolList)] = true;
        tagGUIPackParams block{};
        const GuiLoadTool tool{block};
        // Step 1 asks for the first tool and step 2 for each one after it, until the engine
        // answers something other than 1. A list of three tools takes four calls.
        for (int16_t step = 1; guiGetToolInfoLoad(m_nToolList, step, 0, &block) == 1; step = 2) {
            tool.label()[kGuiTextChars - 1] = 0;
            tools.push_back({tool.number(), tool.cutColour(), tool.label(), tool.analysed()});
            // The block is cleared in place, so the view made above still refers to it and nothing
            // of the previous tool is left for the next call.
            block = tagGUIPackParams{};
        }
    }
    // The two lists hold indices into the tools, not the tools themselves, so moving and sorting
    // rows leaves m_toolInfos untouched.
    for (size_t i = 0; i < tools.size(); ++i)
        (tools[i].m_bAnalyse ? m_analysed : m_notAnalysed).push_back(i);
    ShowLists();
}

void CLoadAnalysis::ShowLists()
{
    // There is no range check here: callers make sure that m_nToolList is valid first.
    const std::vector<CLoadToolInfo>& tools = m_toolInfos[static_cast<size_t>(m_nToolList)];
    for (UINT id : kLists) {
        // Moves append at the end, so the order by tool number is restored on each showing.
        std::sort(Rows(id).begin(), Rows(id).end(),
                  [&tools](size_t a, size_t b) { return tools[a].m_nToolNo < tools[b].m_nToolNo; });
        List(id).SetItemCountEx(static_cast<int>(Rows(id).size()));
        // After sorting, a selected row number may belong to another tool, so the selection is
        // dropped.
        List(id).ClearSelection();
    }
}

void CLoadAnalysis::StoreChoice()
{
    if (m_nToolList < 0 || m_nToolList >= m_nToolListCount)
        return;
    std::vector<CLoadToolInfo>& tools = m_toolInfos[static_cast<size_t>(m_nToolList)];
    // All flags are cleared first and then set for the analysed rows, so a tool that was moved out
    // loses its flag. Until this runs, moves exist only in the two index lists.
    for (CLoadToolInfo& tool : tools)
        tool.m_bAnalyse = 0;
    for (size_t i : m_analysed)
        tools[i].m_bAnalyse = 1;
}

std::vector<int> CLoadAnalysis::ToolNumbers(bool analysed) const
{
    std::vector<int> numbers;
    if (m_nToolList < 0 || m_nToolList >= m_nToolListCount)
        return numbers;
    const std::vector<CLoadToolInfo>& tools = m_toolInfos[static_cast<size_t>(m_nToolList)];
    for (size_t i : analysed ? m_analysed : m_notAnalysed)
        numbers.push_back(tools[i].m_nToolNo);
    return numbers;
}

void CLoadAnalysis::Move(bool toAnalysed, bool all)
{
    if (m_nToolList < 0 || m_nToolList >= m_nToolListCount)
        return;
    std::vector<size_t>& from = toAnalysed ? m_notAnalysed : m_analysed;
    std::vector<size_t>& to = toAnalysed ? m_analysed : m_notAnalysed;
    if (all) {
        to.insert(to.end(), from.begin(), from.end());
        from.clear();
    } else {
        // The selection is read from the list the tools leave; with nothing selected the page is
        // not marked as modified.
        const std::vector<int> selected = List(toAnalysed ? kNotAnalysed : kAnalysed).GetSelectedItems();
        if (selected.empty())
            return;
        // from the last selected row back, so the rows still to move keep their places
        for (auto row = selected.rbegin(); row != selected.rend(); ++row) {
            if (*row >= static_cast<int>(from.size()))
                continue;
            to.push_back(from[static_cast<size_t>(*row)]);
            // With rows 1 and 3 of four selected, row 3 goes first and row 1 keeps its place. The
            // other way round, row 3 would no longer exist after the first erase and would be
            // skipped.
            from.erase(from.begin() + *row);
        }
    }
    // Only tools coming in need the engine's consent. One that it refuses is back among the tools
    // not analysed before the lists are shown.
    if (toAnalysed)
        CheckAnalysed();
    ShowLists();
    SetModified();
}

// Tools the engine cannot analyse with the evaluation chosen go back to the tools not analysed.
void CLoadAnalysis::CheckAnalysed()
{
    if (m_nToolList < 0 || m_nToolList >= m_nToolListCount)
        return;
    const std::vector<CLoadToolInfo>& tools = m_toolInfos[static_cast<size_t>(m_nToolList)];
    const int16_t perTurn = Control(kPerTurn).checked ? 1 : 0;
    // Erasing yields the iterator to the next row, so it advances by itself only when the tool
    // stays. Returned tools land at the end of the other list, and the callers' ShowLists sorts
    // them in.
    for (auto it = m_analysed.begin(); it != m_analysed.end();) {
        if (guiCheckEnableLoad(m_nToolList, tools[*it].m_nToolNo, perTurn) == 0) {
            m_notAnalysed.push_back(*it);
            it = m_analysed.erase(it);
        } else {
            ++it;
        }
    }
}

void CLoadAnalysis::FormClicked(UINT id)
{
    CTxPropertyPage::FormClicked(id);
    // The question comes only when the box has just been ticked and the feed option is on.
    // Answering no clears the tick again, and UpdateControls below then disables the rest.
    if (id == kAnalyse && Control(kAnalyse).checked && m_feedOptionOn && m_feedOptionOn()) {
        if (AfxMessageBox(kTextFeedOptionOff, MB_YESNO | MB_ICONQUESTION) == IDYES)
            m_switchFeedOptionOff();
        else
            Control(kAnalyse).checked = false;
    }
    // Only a change to per turn checks the tools again. Going back to per time does not return
    // those that were moved out.
    if ((id == kPerTime || id == kPerTurn) && Control(kPerTurn).checked &&
        m_nToolList >= 0 && m_nToolList < m_nToolListCount) {
        CheckAnalysed();
        ShowLists();
    }
    if (id == kAnalyse || id == kRateTracking || id == kPerTime || id == kPerTurn)
        UpdateControls();
}

void CLoadAnalysis::FormSelected(UINT id, int index)
{
    if (id != kToolList) {
        CTxPropertyPage::FormSelected(id, index);
        return;
    }
    // The choice must be stored while m_nToolList still names the old list, because FillLists then
    // rebuilds both row vectors for the new one.
    StoreChoice();
    CTxPropertyPage::FormSelected(id, index);
    m_nToolList = index;
    FillLists();
}

void CLoadAnalysis::OnButton(UINT id)
{
    switch (id) {
    case kAdd: Move(true, false); break;
    case kAddAll: Move(true, true); break;
    case kRemove: Move(false, false); break;
    case kRemoveAll: Move(false, true); break;
    case kOptions: {
        CLoadAnalysisOpt options(this);
        // The dialog hands its values to the engine itself on OK, so its result is not needed here
        // and WriteValues has no part in them.
        options.DoModal();
        break;
    }
    default: break;
    }
}

BOOL CLoadAnalysis::WriteValues()
{
    CollectOptions();
    // The shown list's moves have to reach the tool flags before the loop sends them. Lists that
    // were not opened hold no tools, so nothing is sent for them.
    StoreChoice();
    for (int list = 0; list < m_nToolListCount; ++list)
        for (const CLoadToolInfo& tool : m_toolInfos[static_cast<size_t>(list)])
            guiSetLoadTool(list, tool.m_nToolNo, tool.m_bAnalyse);
    return TRUE;
}

UINT CLoadAnalysis::ListId(WPARAM list)
{
    // The notifications carry the address of the list control, which is turned back into its id
    // here; 0 means neither of the two lists.
    for (UINT id : kLists)
        if (reinterpret_cast<WPARAM>(&List(id)) == list)
            return id;
    return 0;
}

LRESULT CLoadAnalysis::OnCellInfo(WPARAM list, LPARAM lParam)
{
    auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam);
    const UINT id = ListId(list);
    if (!id || m_nToolList < 0 || m_nToolList >= m_nToolListCount || cell->nItem < 0 ||
        cell->nItem >= static_cast<int>(Rows(id).size()))
        return 0;
    // The lookup takes two steps: the row gives an index, and the index gives the tool.
    const CLoadToolInfo& tool = m_toolInfos[static_cast<size_t>(m_nToolList)][Rows(id)[static_cast<size_t>(cell->nItem)]];
    cell->strText = tool.m_szLabel;
    // A colour outside the picture's rows leaves the cell with its label alone.
    if (tool.m_nColor >= 0 && tool.m_nColor < kPictureCutColours) {
        // the first kind's picture drawn in the tool's cut colour marks the colour
        cell->pImageList = &m_colours;
        cell->nImageRow = tool.m_nColor;
        cell->nImage = 0;
    }
    return 0;
}

LRESULT CLoadAnalysis::OnListDoubleClick(WPARAM list, LPARAM row)
{
    const UINT id = ListId(list);
    if (!id || m_nToolList < 0 || m_nToolList >= m_nToolListCount || row < 0 ||
        row >= static_cast<LPARAM>(Rows(id).size()))
        return 0;
    const long number = m_toolInfos[static_cast<size_t>(m_nToolList)][Rows(id)[static_cast<size_t>(row)]].m_nToolNo;
    // This constant hides the control id of the same name for the rest of the method; it is the
    // item kind passed to the engine, not a control.
    constexpr long kToolList = 3;
    // The engine's current tool must be set before it is asked whether that tool is a mill, which
    // decides between the two editors. If either call fails, no editor opens.
    if (guiSetNextToolItem(m_nToolList, kToolList, number, nullptr) != 0)
        return 0;
    wchar_t mill = 0;
    if (guiGetCurToolIsMill(&mill) != 0)
        return 0;
    const TxEditorTarget target{m_nToolList, this, this, true, m_pToolServices};
    if (mill)
        EditCurMillTool(target, number);
    else
        EditCurBiteTool(target, number);
    return 0;
}
