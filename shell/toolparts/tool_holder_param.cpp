// The holder shapes: a single holder's dimensions by its kind's row, and a combined
// holder's pieces over the engine's combined-holder editor.
#include "toolparts/tool_holder_param.h"

#include <algorithm>
#include <cwchar>


#include "gui_tools_views.h"
#include "gui_tools.h"
#include "list_ctrl_ex.h"
#include "foundation/tool_kinds.h"
#include "toolparts/tool_services.h"

namespace {

constexpr int32_t kCombinedHolder = 100006, kUserHolder = 100005;
constexpr uint32_t kDimensionsGroup = 4;

// A single holder kind: the parameter number of each of its five values (0: not shown) and
// the values of a new holder.
struct HolderKind {
    int32_t key;
    int16_t parameter[CToolHolderParam::kValues];
    double defaults[CToolHolderParam::kValues];
};
// The place in a row is also the field's offset from kFirstLabel and kFirstValue, so a hidden
// value leaves a gap instead of moving the later ones up. The user and combined holders have rows
// of zeros: they are known kinds without dimension fields.
constexpr HolderKind kHolderKinds[] = {
    {100001, {63, 64, 0, 0, 0}, {40, 100, 0, 0, 0}},
    {100002, {63, 64, 0, 65, 0}, {40, 100, 0, 60, 0}},
    {100003, {63, 66, 64, 65, 0}, {40, 50, 50, 60, 0}},
    {100004, {63, 66, 64, 67, 65}, {40, 50, 50, 60, 50}},
    {kUserHolder, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
    {kCombinedHolder, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
};

const HolderKind* findKind(int32_t key)
{
    for (const HolderKind& row : kHolderKinds)
        if (row.key == key)
            return &row;
    return nullptr;
}

// Copies one 16-bit unit at a time up to the terminating zero; the pointer must not be null.
std::wstring wide(const char16_t* from)
{
    std::wstring to;
    for (; *from; ++from)
        to += static_cast<wchar_t>(*from);
    return to;
}

} // namespace

// Has to run before the other operations, which use the form without checking it. The form is not
// owned and must stay alive as long as the part uses it.
bool CToolHolderParamBase::CreateParam(long channel, int32_t kind, CTxFormDialog& form)
{
    m_nChannel = channel;
    m_nKind = kind;
    m_pForm = &form;
    return true;
}

// ---- a single holder ----------------------------------------------------------------------

bool CToolHolderParam::CreateParam(long channel, int32_t kind, CTxFormDialog& form)
{
    // The base goes first because IsUserHolder reads the kind it stores.
    CToolHolderParamBase::CreateParam(channel, kind, form);
    const HolderKind* row = findKind(kind);
    // Kind 100002 has parameters at places 0, 1 and 3, so fields 1761, 1762 and 1764 appear with
    // labels 1012, 1013 and 1015, and the other two pairs are hidden. An unknown kind hides all
    // five and makes the result false.
    for (int i = 0; i < kValues; ++i) {
        const int16_t parameter = row ? row->parameter[i] : 0;
        const UINT offset = static_cast<UINT>(i);
        form.Control(kFirstLabel + offset).visible = form.Control(kFirstValue + offset).visible = parameter != 0;
        form.Control(kFirstLabel + offset).text = parameter ? TxToolParameterName(parameter) : std::wstring();
    }
    form.Control(TxProfileTable::kList).visible = form.Control(TxProfileTable::kDxf).visible = IsUserHolder();
    if (IsUserHolder())
        m_outline.Bind(form);
    return row != nullptr;
}

bool CToolHolderParam::IsUserHolder() const { return m_nKind == kUserHolder; }

double* CToolHolderParam::Outline()
{
    if (!IsUserHolder())
        return nullptr;
    // The buffer is filled anew from the table at each call. The pointer leads into m_triples, so
    // it is good only until the next call.
    m_outline.ToEngine(m_triples);
    return m_triples.data();
}

void CToolHolderParam::ExchangeValues(bool fromFields)
{
    // True reads the fields into m_dParam, false writes m_dParam to them. The fields must have
    // consecutive numbers from kFirstValue.
    TxFormExchange exchange(*m_pForm, fromFields);
    TxExchangeNumbers(exchange, kFirstValue, m_dParam.data(), kValues);
}

bool CToolHolderParam::IsValueField(UINT id) const { return id >= kFirstValue && id < kFirstValue + kValues; }

// An unknown kind gets zeros, and the outline is reset to its full 40 empty rows.
void CToolHolderParam::InitDefault()
{
    const HolderKind* row = findKind(m_nKind);
    for (int i = 0; i < kValues; ++i)
        m_dParam[static_cast<size_t>(i)] = row ? row->defaults[i] : 0.0;
    m_outline.m_rows.assign(kOutlineRows, {});
    ExchangeValues(false);
}

void CToolHolderParam::LoadCurrent(long)
{
    tagGUIPackParams block{};
    const GuiHolderEntry holder{block};
    // The entry is a view that writes into the block, so the engine receives the kind together
    // with the request.
    holder.dimensionKind() = m_nKind;
    // Room for 40 points of three numbers, 120 in all. For other kinds the engine gets no buffer
    // and the outline is loaded from these zeros.
    std::vector<double> triples(3 * kOutlineRows, 0.0);
    guiGetCurHolderlistData(kDimensionsGroup, &block, IsUserHolder() ? triples.data() : nullptr);
    for (int i = 0; i < kValues; ++i)
        m_dParam[static_cast<size_t>(i)] = holder.dimension(i);
    m_outline.FromEngine(triples.data());
    ExchangeValues(false);
}

// The kind given to CreateParam stays in force; the block's own is not looked at. Without an
// outline, the one in the table is kept.
bool CToolHolderParam::LoadLibrary(const tagGUIPackParams& block, const double* outline)
{
    const GuiHolderEntry holder{block};
    for (int i = 0; i < kValues; ++i)
        m_dParam[static_cast<size_t>(i)] = holder.dimension(i);
    if (IsUserHolder() && outline)
        m_outline.FromEngine(outline);
    ExchangeValues(false);
    return true;
}

int CToolHolderParam::SaveCurrent()
{
    // Reading the fields first brings in what was typed since the last exchange.
    ExchangeValues(true);
    tagGUIPackParams block{};
    const GuiHolderEntry holder{block};
    holder.dimensionKind() = m_nKind;
    for (int i = 0; i < kValues; ++i)
        holder.dimension(i) = m_dParam[static_cast<size_t>(i)];
    return guiSetCurHolderlistData(m_nChannel, kDimensionsGroup, &block, Outline());
}

long CToolHolderParam::SaveLibrary(long id, const std::wstring& name)
{
    constexpr long kHolderLibrary = 2;
    ExchangeValues(true);
    // the entry keeps the kind, the name and the dimensions (a user holder's outline)
    tagGUIPackParams block{};
    const GuiHolderEntry holder{block};
    // A library entry carries its kind here, while the current holder's block carries it in
    // dimensionKind.
    holder.kind() = m_nKind;
    // The block starts zeroed and one character is held back, so a name that is too long is cut
    // and still ends in a zero.
    std::wcsncpy(holder.name(), name.c_str(), kGuiTextChars - 1);
    for (int i = 0; i < kValues; ++i)
        holder.dimension(i) = m_dParam[static_cast<size_t>(i)];
    // Outline must come before the count, since it fills m_triples. The count is in single
    // numbers, not points.
    double* outline = Outline();
    const long count = outline ? static_cast<long>(m_triples.size()) : 0;
    return guiAddToolLibList(kHolderLibrary, id, &block, outline, count);
}

// Works in three steps: the kind alone as group 2, then the dimensions and any outline as group 4,
// and last the call that sets the preview holder from them.
void CToolHolderParam::UpdatePreview()
{
    tagGUIPackParams kind{};
    GuiHolderEntry{kind}.kind() = m_nKind;
    guiSetPreviewHolderParam(m_nChannel, 2, &kind, nullptr);
    ExchangeValues(true);
    tagGUIPackParams block{};
    const GuiHolderEntry holder{block};
    holder.dimensionKind() = m_nKind;
    for (int i = 0; i < kValues; ++i)
        holder.dimension(i) = m_dParam[static_cast<size_t>(i)];
    guiSetPreviewHolderParam(m_nChannel, kDimensionsGroup, &block, Outline());
    guiSetPreviewHolder();
}

bool CToolHolderParam::OnButton(UINT id)
{
    // The comma drops the import's result: the button counts as taken even when nothing was
    // imported.
    return IsUserHolder() && id == TxProfileTable::kDxf &&
           (m_outline.ImportChosenDxf(m_services, m_pForm, m_nKind, kMostDxfElements), true);
}

// The fields are neither read nor passed on here, so typed values must have reached the engine
// through another method first.
bool CToolHolderParam::CheckParam(long) { return guiCheckHolderParams() == 0; }

// ---- a combined holder --------------------------------------------------------------------

CToolHolderCombParam::~CToolHolderCombParam()
{
    // a later Set finds the editor off until it is started again
    if (m_pForm)
        CHolderCombine::GetInstance().Term();
}

bool CToolHolderCombParam::CreateParam(long channel, int32_t kind, CTxFormDialog& form)
{
    CToolHolderParamBase::CreateParam(channel, kind, form);
    // The editor must be started before its holder count and pieces are asked for below.
    CHolderCombine::GetInstance().Init(channel);
    m_kindNames.clear();
    GetToolKindNames(m_kindNames);
    // several candidates may be added at once, in their order in the list
    form.List(kCandidates).m_bMultiSelect = true;
    form.Control(kTotalLength).readOnly = form.Control(kLargestDiameter).readOnly = true;
    form.List(kCandidates).SetItemCountEx(static_cast<int>(CHolderCombine::GetInstance().GetHolderCount()));
    PiecesChanged();
    return true;
}

void CToolHolderCombParam::LoadCurrent(long number)
{
    CHolderCombine& combine = CHolderCombine::GetInstance();
    // Any result but 1 empties the stack, so that pieces of an earlier holder do not stay behind.
    if (combine.Set(number) != 1)
        combine.Clear();
    PiecesChanged();
}

// Nothing is passed along: the buttons change the pieces directly in the engine's editor, which
// already holds the stack.
int CToolHolderCombParam::SaveCurrent() { return guiSetCurCombineHolderlistData(); }

// While the combined-holder editor is on, the engine's preview draws its pieces (and the
// candidate chosen beside them) by itself: the holder editor only fits and redraws it.
void CToolHolderCombParam::UpdatePreview() {}

bool CToolHolderCombParam::CheckParam(long number) { return guiCheckCombineHolderParams(number) == 0; }

// Brings the form in line with the editor and has to follow every change of the stack. The length
// is the highest z and the diameter twice the largest x: a top corner at x 31.5, z 120 gives 63
// and 120. Without an extent both show 0.
void CToolHolderCombParam::PiecesChanged()
{
    CHolderCombine& combine = CHolderCombine::GetInstance();
    const long pieces = combine.GetParamCount();
    m_pForm->List(kPieces).SetItemCountEx(static_cast<int>(pieces));
    txpos low{}, high{};
    const bool extent = combine.GetMinMax(&low, &high);
    m_pForm->Control(kTotalLength).text = TxToolNumberText(extent ? high.z : 0.0);
    m_pForm->Control(kLargestDiameter).text = TxToolNumberText(extent ? 2.0 * high.x : 0.0);
    m_pForm->Control(kAdd).enabled = pieces < kMostPieces;
    m_pForm->Control(kRemove).enabled = m_pForm->Control(kUp).enabled = m_pForm->Control(kDown).enabled = pieces > 0;
}

void CToolHolderCombParam::Move(int by)
{
    CHolderCombine& combine = CHolderCombine::GetInstance();
    CTxListCtrlEx& pieces = m_pForm->List(kPieces);
    const int row = pieces.GetSelectedItem(), to = row + by;
    // The row needs its own test: with nothing selected it is -1, and a move down would give the
    // valid target 0.
    if (row < 0 || to < 0 || to >= combine.GetParamCount())
        return;
    // The smaller place goes first in either direction: moving row 2 up swaps 1 and 2. Selecting
    // the target lets repeated presses carry the same piece on.
    combine.SwapParam(std::min(row, to), std::max(row, to));
    pieces.SelectItem(to);
}

bool CToolHolderCombParam::OnButton(UINT id)
{
    CHolderCombine& combine = CHolderCombine::GetInstance();
    switch (id) {
    case kAdd:
        for (const int row : m_pForm->List(kCandidates).GetSelectedItems())
            combine.AddParam(row);
        // Ends the choice of a single candidate, which the preview would otherwise go on drawing
        // beside the pieces.
        combine.SetSelectParam(-1);
        break;
    case kRemove:
        if (const int row = m_pForm->List(kPieces).GetSelectedItem(); row >= 0)
            combine.RemoveParam(row);
        break;
    case kUp: Move(-1); break;
    case kDown: Move(1); break;
    default: return false;
    }
    PiecesChanged();
    return true;
}

bool CToolHolderCombParam::OnCellInfo(UINT list, TXLISTCELLINFO& cell)
{
    CHolderCombine& combine = CHolderCombine::GetInstance();
    const tagToolViewItem* holder = nullptr;
    if (list == kCandidates) {
        holder = combine.Get(cell.nItem);
    } else if (list == kPieces) {
        // A piece stores only its candidate's row, so its number and kind are looked up there.
        const CHolderCombine::HolderCombineParam* piece = combine.GetParam(cell.nItem);
        holder = piece ? combine.Get(piece->rowIndex) : nullptr;
    } else {
        return false;
    }
    // The list is the part's own, so the event counts as taken and the cell stays as it came.
    if (!holder)
        return true;
    // As an unsigned index a negative code becomes huge, so the one bounds test below covers it
    // too and leaves the kind empty.
    const auto kindIndex = static_cast<size_t>(holder->kindCode);
    switch (cell.nSubItem) {
    case 0: cell.strText = std::to_wstring(holder->number); break;
    case 1: cell.strText = kindIndex < m_kindNames.size() ? m_kindNames[kindIndex] : std::wstring(); break;
    case 2:
        if (list == kCandidates)
            cell.strText = wide(holder->text);
        break;
    default: break;
    }
    return true;
}

bool CToolHolderCombParam::OnRowClicked(UINT list, int row)
{
    // A clicked candidate is shown beside the stack; a click on a piece takes it away again.
    if (list == kCandidates)
        CHolderCombine::GetInstance().SetSelectParam(row);
    else if (list == kPieces)
        CHolderCombine::GetInstance().SetSelectParam(-1);
    else
        return false;
    return true;
}

// An unknown kind also gets the single part, whose CreateParam then reports false. That part keeps
// a reference to the services, so they must outlive it.
std::unique_ptr<CToolHolderParamBase> TxMakeHolderParam(int32_t kind, const TxToolServices& services)
{
    if (kind == kCombinedHolder)
        return std::make_unique<CToolHolderCombParam>();
    return std::make_unique<CToolHolderParam>(services);
}
