// The milling tool shapes: the dimensions of a kind's row, a user-defined tool's outline and
// a face mill's primitives, each exchanged with the engine's tool entry and preview tool.
#include "toolparts/tool_mill_param.h"

#include <algorithm>
#include <cmath>

#include "foundation/shell_status.h"
#include "foundation/tool_kinds.h"
#include "gui_tools.h"
#include "gui_tools_views.h"
#include "toolparts/tool_facemill_prim.h"

namespace {

// Carries a milling tool's shape between the form's controls, the part's own members and the
// engine's parameter block. TxMakeMillParam picks the part for a kind, and CreateParam must run
// first because it stores the form, kind and channel that later calls use. Loading fills the
// members from the engine and then writes the controls; storing to the current tool and previewing
// read the controls into the members first, so what was typed last is what the engine gets.
// GuiToolEntry is a view on the block, so what is assigned through it is in the block when the
// engine is called.
constexpr uint32_t kDimensions = 0x10, kFaceMillGroups = 0x70000000;
constexpr long kToolLibrary = 1;
constexpr int32_t kMillBullnose = 90003;
// the drill's relation: its diameter, point angle, edge length and length
constexpr long kDiameterParam = 1, kAngleParam = 58, kEdgeParam = 3;

} // namespace

// The derived parts call this before anything else, since their exchange functions do nothing
// while m_pForm is null. Only the address of the form is kept, so the form must outlive the part.
bool CToolMillParamBase::CreateParam(long channel, int32_t kind, bool numberLocked, bool libraryMode,
                                     CTxFormDialog& form)
{
    m_nChannel = channel;
    m_nKind = kind;
    m_bNumberLocked = numberLocked;
    m_bLibraryMode = libraryMode;
    m_pForm = &form;
    return true;
}

// Presets() is virtual, so the flags cleared are those of the derived part's own fields. A part
// without presets gives an empty span and the call changes nothing.
int CToolMillParamBase::ResetPresetList(long parameter)
{
    TxClearPresetFlags(Presets(), parameter);
    return 0;
}

// ---- the dimensions of a kind's row ----------------------------------------------------------

bool CToolMillParam::CreateParam(long channel, int32_t kind, bool numberLocked, bool libraryMode, CTxFormDialog& form)
{
    CToolMillParamBase::CreateParam(channel, kind, numberLocked, libraryMode, form);
    const TxMillKind* row = TxFindMillKind(kind);
    // A second call would otherwise append the same fields again.
    m_presets.clear();
    for (int i = 0; i < kValues; ++i) {
        const size_t at = static_cast<size_t>(i);
        // Parameter 0 marks an unused place in the row. For a row starting 1, 2, 0, the fields
        // 1761 and 1762 with labels 1012 and 1013 are shown, while 1763 and 1014 are hidden and
        // the label text is emptied.
        m_parameters[at] = row ? row->parameter[i] : 0;
        m_bParamShown[at] = m_parameters[at] != 0;
        if (m_bParamShown[at])
            m_presets.push_back({kFirstValue + static_cast<UINT>(i), m_parameters[at]});
        const UINT offset = static_cast<UINT>(i);
        form.Control(kFirstLabel + offset).visible = form.Control(kFirstValue + offset).visible = m_bParamShown[at];
        form.Control(kFirstLabel + offset).text =
            m_bParamShown[at] ? TxToolParameterName(m_parameters[at]) : std::wstring();
    }
    // Shows the members as they stand; InitDefault or one of the loads gives them the tool's
    // values afterwards.
    ExchangeValues(false);
    // For a kind without a row all seven fields are hidden and the result is false, but the form
    // and kind have been stored all the same.
    return row != nullptr;
}

// With fromFields true the controls are read into m_dParam, with false m_dParam is written to the
// controls. A call in the wrong direction loses either the typed text or the loaded values.
void CToolMillParam::ExchangeValues(bool fromFields)
{
    if (!m_pForm)
        return;
    // hidden fields travel too, so that a hidden default stays with the tool
    TxFormExchange exchange(*m_pForm, fromFields);
    TxExchangeNumbers(exchange, kFirstValue, m_dParam.data(), kValues);
}

// Accepts 1761 to 1767. OnFocused depends on this range, because it uses the distance from
// kFirstValue as an index into m_parameters.
bool CToolMillParam::IsValueField(UINT id) const { return id >= kFirstValue && id < kFirstValue + kValues; }

void CToolMillParam::InitDefault()
{
    const TxMillKind* row = TxFindMillKind(m_nKind);
    for (int i = 0; i < kValues; ++i) {
        double value = row ? row->defaults[i] : 0.0;
        // The engine's default is asked for only where the row has a parameter; an unused place
        // keeps the row's own default. On -1 the row's value is assigned again, so the result does
        // not depend on what the call left in value.
        if (row && row->parameter[i] && guiGetToolDefaultParams(m_nKind, row->parameter[i], &value) == -1)
            value = row->defaults[i];
        m_dParam[static_cast<size_t>(i)] = value;
    }
    // Runs after the loop because it needs the finished diameter [0], length [1] and point angle
    // [2]. Asking as if the angle had been edited gives the matching edge length [4], so a new
    // drill starts with values that agree.
    if (m_nKind == kMillDrill)
        m_dParam[4] = guiUpdateDrillParam(kAngleParam, m_dParam[0], m_dParam[2], 0, m_dParam[1]);
    ExchangeValues(false);
}

// If the engine cannot select the tool, m_dParam stays as it was, yet the fields are still written
// from it, so text typed since the last read is replaced.
void CToolMillParam::LoadCurrent(long number, const wchar_t* text)
{
    if (guiSetNextToolItem(m_nChannel, 3, number, text) == 0) {
        tagGUIPackParams block{};
        const GuiToolEntry tool{block};
        // The kind goes into the block before the call, as it does when storing and previewing.
        tool.dimensionKind() = m_nKind;
        guiGetCurToollistData(kDimensions, &block, nullptr, nullptr, nullptr);
        std::copy_n(block.dbls, kValues, m_dParam.begin());
    }
    ExchangeValues(false);
}

void CToolMillParam::LoadLibrary(long id)
{
    // The block starts zeroed, so a dimension the engine does not write is shown as 0.
    tagGUIPackParams block{};
    guiGetToolLibList(kToolLibrary, id, &block, nullptr);
    std::copy_n(block.dbls, kValues, m_dParam.begin());
    ExchangeValues(false);
}

// Reads the fields first, then sends a zeroed block that holds only the kind and the seven
// dimensions, hidden ones included.
int CToolMillParam::SaveCurrent()
{
    ExchangeValues(true);
    tagGUIPackParams block{};
    const GuiToolEntry tool{block};
    tool.dimensionKind() = m_nKind;
    std::copy(m_dParam.begin(), m_dParam.end(), block.dbls);
    return static_cast<int>(guiSetCurToollistData(kDimensions, &block, nullptr, nullptr, nullptr));
}

int CToolMillParam::SaveLibrary(tagGUIPackParams* entry)
{
    // Checked before the view is made, because that dereferences entry.
    if (!entry)
        return static_cast<int>(kShellFailed);
    const GuiToolEntry tool{*entry};
    ExchangeValues(true);
    // Only the first seven doubles of the caller's entry are overwritten; the rest of what the
    // editor filled in goes to the library as it is.
    std::copy(m_dParam.begin(), m_dParam.end(), entry->dbls);
    return static_cast<int>(guiAddToolLibList(kToolLibrary, tool.number(), entry, nullptr, 0));
}

// Fills the block exactly as SaveCurrent does, so the preview shows the tool that storing would
// give. A dimension added to one must be added to the other.
void CToolMillParam::UpdatePreview()
{
    ExchangeValues(true);
    tagGUIPackParams block{};
    const GuiToolEntry tool{block};
    tool.dimensionKind() = m_nKind;
    std::copy(m_dParam.begin(), m_dParam.end(), block.dbls);
    guiSetPreviewToolParam(kDimensions, &block, nullptr, nullptr, nullptr);
}

void CToolMillParam::GetToolLength(double* length)
{
    if (!length)
        return;
    // The length is the second value as typed now, not as last loaded or stored. The caller's
    // number is replaced, whereas the user-defined part only raises it.
    ExchangeValues(true);
    *length = m_dParam[1];
}

// Depends on OnFocused having recorded which parameter is being edited. With another parameter, or
// -1 when no field had the focus yet, the engine's answer is dropped.
void CToolMillParam::UpdateDependent()
{
    if (m_nKind != kMillDrill || !m_pForm)
        return;
    ExchangeValues(true);
    const double related = guiUpdateDrillParam(m_nFocusParam, m_dParam[0], m_dParam[2], m_dParam[4], m_dParam[1]);
    // the diameter or the point angle edited: the edge length follows; the edge length
    // edited: the point angle follows
    if (m_nFocusParam == kDiameterParam || m_nFocusParam == kAngleParam)
        m_dParam[4] = related;
    else if (m_nFocusParam == kEdgeParam)
        m_dParam[2] = related;
    else
        return;
    // Reached only when a value was changed; the early return leaves the typed text in the fields
    // untouched.
    ExchangeValues(false);
}

// Reads the two controls directly, so m_dParam does not change. Either pointer may be null, and
// *second is left alone for kinds other than the bull-nose mill, so the caller must give it a
// starting value.
void CToolMillParam::GetCutterSize(double* diameter, double* second)
{
    if (!m_pForm)
        return;
    if (diameter)
        *diameter = TxToolNumber(m_pForm->Control(kFirstValue).text);
    // a bull-nose mill's corner radius is its seventh value
    if (second && m_nKind == kMillBullnose)
        *second = TxToolNumber(m_pForm->Control(kFirstValue + 6).text);
}

// An id outside the value fields keeps the last parameter, so moving the focus to a button does
// not forget what was edited. Id 1763, for example, gives index 2.
void CToolMillParam::OnFocused(UINT id)
{
    if (IsValueField(id))
        m_nFocusParam = m_parameters[id - kFirstValue];
}

// ---- a user-defined tool's outline ---------------------------------------------------------

bool CToolMillParamUdef::CreateParam(long channel, int32_t kind, bool numberLocked, bool libraryMode,
                                     CTxFormDialog& form)
{
    CToolMillParamBase::CreateParam(channel, kind, numberLocked, libraryMode, form);
    form.Control(TxProfileTable::kList).visible = form.Control(TxProfileTable::kDxf).visible = true;
    form.Control(kValue).visible = form.Control(kValueLabel).visible = true;
    // Parameter 3 is also the one m_preset offers values for, so label and list must change
    // together.
    form.Control(kValueLabel).text = TxToolParameterName(3);
    // The table is bound to the form before the first exchange.
    m_aPoints.Bind(form);
    ExchangePoints(false);
    return true;
}

// The two directions are not mirror images. Reading also converts the table's rows into m_points,
// while writing sets only the single value, since the rows live in m_aPoints itself.
void CToolMillParamUdef::ExchangePoints(bool fromFields)
{
    if (!m_pForm)
        return;
    if (fromFields) {
        m_dParam = TxToolNumber(m_pForm->Control(kValue).text);
        // The only place that fills m_points, so storing and previewing must read the fields
        // before they pass it on.
        m_aPoints.ToEngine(m_points);
    } else {
        m_pForm->Control(kValue).text = TxToolNumberText(m_dParam);
    }
}

tagGUIPackParams CToolMillParamUdef::Block() const
{
    tagGUIPackParams block{};
    const GuiToolEntry tool{block};
    tool.dimensionKind() = m_nKind;
    // Index 6 matches the field that is reused: 1761 + 6 = 1767. The outline is not in the block;
    // it travels as a separate argument.
    tool.dimension(6) = m_dParam;
    return block;
}

void CToolMillParamUdef::InitDefault()
{
    m_dParam = 0.0;
    // Starts with 43 empty rows, dropping any outline of the previous tool.
    m_aPoints.m_rows.assign(kProfileRows, {});
    ExchangePoints(false);
}

void CToolMillParamUdef::LoadCurrent(long number, const wchar_t* text)
{
    if (guiSetNextToolItem(m_nChannel, 3, number, text) == 0) {
        // Three numbers for each of 43 rows make 129 doubles. Neither the engine call nor
        // FromEngine is given a length, so the buffer must have the full size even for a short
        // outline.
        std::vector<double> triples(3 * kProfileRows, 0.0);
        tagGUIPackParams block{};
        const GuiToolEntry tool{block};
        tool.dimensionKind() = m_nKind;
        guiGetCurToollistData(kDimensions, &block, triples.data(), nullptr, nullptr);
        m_dParam = tool.dimension(6);
        m_aPoints.FromEngine(triples.data());
    }
    ExchangePoints(false);
}

void CToolMillParamUdef::LoadLibrary(long id)
{
    std::vector<double> triples(3 * kProfileRows, 0.0);
    tagGUIPackParams block{};
    const GuiToolEntry tool{block};
    guiGetToolLibList(kToolLibrary, id, &block, triples.data());
    m_dParam = tool.dimension(6);
    m_aPoints.FromEngine(triples.data());
    ExchangePoints(false);
}

int CToolMillParamUdef::SaveCurrent()
{
    ExchangePoints(true);
    // Block() returns a temporary, and the engine needs the address of a block, hence the named
    // copy.
    tagGUIPackParams block = Block();
    return static_cast<int>(guiSetCurToollistData(kDimensions, &block, m_points.data(), nullptr, nullptr));
}

int CToolMillParamUdef::SaveLibrary(tagGUIPackParams* entry)
{
    if (!entry)
        return static_cast<int>(kShellFailed);
    const GuiToolEntry tool{*entry};
    ExchangePoints(true);
    tool.dimension(6) = m_dParam;
    // Here the length is passed, and it counts the doubles in m_points, not the points.
    return static_cast<int>(guiAddToolLibList(kToolLibrary, tool.number(), entry, m_points.data(),
                                              static_cast<long>(m_points.size())));
}

void CToolMillParamUdef::UpdatePreview()
{
    ExchangePoints(true);
    tagGUIPackParams block = Block();
    guiSetPreviewToolParam(kDimensions, &block, m_points.data(), nullptr, nullptr);
}

// Only raises the caller's number, which must therefore be set beforehand: 50 with an outline 80
// long becomes 80, while 100 stays 100.
void CToolMillParamUdef::GetToolLength(double* length)
{
    if (length)
        *length = std::max(*length, m_aPoints.Length());
}

bool CToolMillParamUdef::OnButton(UINT id)
{
    if (id != TxProfileTable::kDxf)
        return false;
    // The result is that of the import, not merely whether the button was the part's.
    return m_aPoints.ImportChosenDxf(m_services, m_pForm, m_nKind, kMostDxfElements);
}

// ---- a face mill's primitives ----------------------------------------------------------------

bool CToolMillParamUdefEx::CreateParam(long channel, int32_t kind, bool numberLocked, bool libraryMode,
                                       CTxFormDialog& form)
{
    CToolMillParamBase::CreateParam(channel, kind, numberLocked, libraryMode, form);
    for (UINT id : {kTip, kShank, kShankZLabel, kShankZ, kTipXLabel, kTipX, kCheckRamp, kRampLabel, kRamp})
        form.Control(id).visible = true;
    ShowValues();
    return true;
}

// Fixes the order of m_values: shank height, tip distance, ramp angle. ReadValues, Block and
// LoadCurrent must keep the same order.
void CToolMillParamUdefEx::ShowValues()
{
    if (!m_pForm)
        return;
    m_pForm->Control(kShankZ).text = TxToolNumberText(m_values[0]);
    m_pForm->Control(kTipX).text = TxToolNumberText(m_values[1]);
    m_pForm->Control(kRamp).text = TxToolNumberText(m_values[2]);
    m_pForm->Control(kCheckRamp).checked = m_bCheckRamp;
    m_pForm->Control(kRamp).enabled = m_pForm->Control(kRampLabel).enabled = m_bCheckRamp;
}

void CToolMillParamUdefEx::ReadValues()
{
    if (!m_pForm)
        return;
    // The ramp angle is read even while its field is disabled, so clearing the check does not lose
    // the number.
    m_values = {TxToolNumber(m_pForm->Control(kShankZ).text), TxToolNumber(m_pForm->Control(kTipX).text),
                TxToolNumber(m_pForm->Control(kRamp).text)};
    m_bCheckRamp = m_pForm->Control(kCheckRamp).checked;
}

tagGUIPackParams CToolMillParamUdefEx::Block() const
{
    tagGUIPackParams block{};
    const GuiToolEntry tool{block};
    tool.shankType() = m_nShankKind;
    tool.tipType() = m_nTipKind;
    tool.tipValue() = m_dTipFillet;
    tool.faceMillValue(0) = m_values[0];
    tool.faceMillValue(1) = m_values[1];
    // The third face mill value is the tip angle, not m_values[2]; the ramp angle has a place of
    // its own. LoadCurrent undoes the same mapping.
    tool.faceMillValue(2) = m_dTipAngle;
    tool.rampAngle() = m_values[2];
    tool.rampCheck() = m_bCheckRamp ? 1 : 0;
    return block;
}

// Repeats the initial values in the class definition, so a change to one set belongs in the other.
void CToolMillParamUdefEx::InitDefault()
{
    m_nTipKind = 1;
    m_tip = {10};
    m_nShankKind = 6;
    m_shank = {20, 18, 15, 25};
    m_values = {5, 15, 0};
    m_dTipFillet = m_dTipAngle = 0;
    m_bCheckRamp = false;
    ShowValues();
}

void CToolMillParamUdefEx::LoadCurrent(long number, const wchar_t* text)
{
    // A failed selection returns at once, leaving members and fields as they are.
    if (guiSetNextToolItem(m_nChannel, 3, number, text) != 0)
        return;
    tagGUIPackParams block{};
    const GuiToolEntry tool{block};
    // The sizes arrive in the two vectors and the kinds in the block. They must be taken together,
    // because the kind decides which sizes count, as in GetToolLength.
    guiGetCurToollistData(kFaceMillGroups, &block, nullptr, &m_tip, &m_shank);
    m_nShankKind = tool.shankType();
    m_nTipKind = tool.tipType();
    m_dTipFillet = tool.tipValue();
    m_values = {tool.faceMillValue(0), tool.faceMillValue(1), tool.rampAngle()};
    m_dTipAngle = tool.faceMillValue(2);
    m_bCheckRamp = tool.rampCheck() != 0;
    ShowValues();
}

int CToolMillParamUdefEx::SaveCurrent()
{
    // Refreshes only the values shown on the form; tip and shank already hold what EditPart or a
    // load put there.
    ReadValues();
    tagGUIPackParams block = Block();
    return static_cast<int>(guiSetCurToollistData(kFaceMillGroups, &block, nullptr, &m_tip, &m_shank));
}

int CToolMillParamUdefEx::SaveLibrary(tagGUIPackParams* entry)
{
    return entry ? 0 : static_cast<int>(kShellFailed);
}

void CToolMillParamUdefEx::UpdatePreview()
{
    ReadValues();
    tagGUIPackParams block = Block();
    guiSetPreviewToolParam(kFaceMillGroups, &block, nullptr, &m_tip, &m_shank);
}

void CToolMillParamUdefEx::GetToolLength(double* length)
{
    if (!length)
        return;
    ReadValues();
    // Kind 5 counts its second size, kind 6 its second and fourth, and other kinds add nothing.
    // The size checks come before the indexing, so a short list gives 0. The default tool has 5 +
    // 18 + 25 = 48.
    const double shankLength = m_nShankKind == 5 && m_shank.size() > 1   ? m_shank[1]
                               : m_nShankKind == 6 && m_shank.size() > 3 ? m_shank[1] + m_shank[3]
                                                                         : 0.0;
    *length = m_values[0] + shankLength;
}

void CToolMillParamUdefEx::EditPart(bool tip)
{
    ReadValues();
    std::unique_ptr<CToolFacemillPrim> part;
    if (tip)
        part = std::make_unique<CToolMillFacemillTipPrim>(m_nTipKind, m_tip, m_pParent, m_services);
    else
        part = std::make_unique<CToolMillFacemillShankPrim>(m_nShankKind, m_shank, m_pParent, m_services);
    // Kind and sizes are taken back together and only after OK, so a cancelled dialog leaves the
    // old pair matching.
    if (part->DoModal() != IDOK)
        return;
    (tip ? m_nTipKind : m_nShankKind) = part->m_nKind;
    (tip ? m_tip : m_shank) = part->m_sizes;
}

bool CToolMillParamUdefEx::OnButton(UINT id)
{
    if (id != kTip && id != kShank)
        return false;
    // The button counts as taken even if the dialog is cancelled.
    EditPart(id == kTip);
    return true;
}

bool CToolMillParamUdefEx::OnClicked(UINT id)
{
    if (id != kCheckRamp || !m_pForm)
        return false;
    m_bCheckRamp = m_pForm->Control(kCheckRamp).checked;
    // Only the enabled state is set here. ShowValues would also rewrite the number fields from
    // members that may be older than the typed text.
    m_pForm->Control(kRamp).enabled = m_pForm->Control(kRampLabel).enabled = m_bCheckRamp;
    return true;
}

// The user-defined and face mill parts keep a reference to services, so it must outlive the part
// returned. The parent is used only for the face mill's dialogs.
std::unique_ptr<CToolMillParamBase> TxMakeMillParam(int32_t kind, CWnd* parent, const TxToolServices& services)
{
    if (kind == kMillUserDef)
        return std::make_unique<CToolMillParamUdef>(services);
    if (kind == kMillFaceMill)
        return std::make_unique<CToolMillParamUdefEx>(parent, services);
    return std::make_unique<CToolMillParam>();
}
