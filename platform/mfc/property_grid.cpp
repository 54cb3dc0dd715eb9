// Property grid state.
#include "property_grid.h"

#include "plat_status.h"

#include <algorithm>
#include <cwchar>
#include <functional>
#include <mutex>
#include <utility>

// Keeps a tree of properties and lets callers read and change it by row number. The grid owns the
// top-level properties and each group owns its sub-items; parent pointers lead up to the top one,
// where AddProperty stores the grid pointer. Row numbers come from one walk over the shown part of
// the tree, so they hold only until visibility, expansion or the content of the tree changes. An
// edit by row is checked, stored in the property and then reported through OnPropertyChanged; a
// slider goes the same way through its control and OnUpdateValue.
CMFCPropertyGridProperty::CMFCPropertyGridProperty(std::wstring groupName, DWORD_PTR data)
    : m_name(std::move(groupName)), m_data(data), m_bGroup(true)
{
}

CMFCPropertyGridProperty::CMFCPropertyGridProperty(std::wstring name, std::wstring value, std::wstring description,
                                                   DWORD_PTR data)
    : m_name(std::move(name)), m_value(std::move(value)), m_description(std::move(description)), m_data(data)
{
}

// Takes ownership of sub in every case: when this property is not a group, sub is deleted on the
// way out, so the caller must not touch it after FALSE.
BOOL CMFCPropertyGridProperty::AddSubItem(CMFCPropertyGridProperty* sub)
{
    std::unique_ptr<CMFCPropertyGridProperty> owned(sub);
    if (!owned || !m_bGroup)
        return FALSE;
    owned->m_pParent = this;
    m_subItems.push_back(std::move(owned));
    return TRUE;
}

CMFCPropertyGridProperty* CMFCPropertyGridProperty::GetSubItem(int index) const
{
    return index >= 0 && index < GetSubItemsCount() ? m_subItems[static_cast<size_t>(index)].get() : nullptr;
}

void CMFCPropertyGridProperty::Expand(BOOL expand)
{
    if (m_bGroup)
        m_bExpanded = expand != FALSE;
}

BOOL CMFCPropertyGridCtrl::Create(CWnd* parent, UINT id)
{
    SetParent(parent);
    m_nID = id;
    return TRUE;
}

// Null until the topmost property has been added to a grid, so callers test the result.
CMFCPropertyGridCtrl* CMFCPropertyGridProperty::GetGrid() const
{
    const CMFCPropertyGridProperty* top = this;
    while (top->m_pParent)
        top = top->m_pParent;
    return top->m_pWndList;
}

void CMFCPropertyGridCtrl::OnPropertyChanged(CMFCPropertyGridProperty*) { ++m_nPropertyChanges; }

// Takes ownership and returns the index for GetProperty: the first property gives 0. Null adds
// nothing and gives kPlatFailed.
int CMFCPropertyGridCtrl::AddProperty(CMFCPropertyGridProperty* property)
{
    if (!property)
        return kPlatFailed;
    // Sub-items get no grid pointer of their own; GetGrid finds this one through their parents, so
    // they can be added before or after this call.
    property->m_pWndList = this;
    m_properties.emplace_back(property);
    Invalidate();
    return GetPropertyCount() - 1;
}

void CMFCPropertyGridCtrl::RemoveAll()
{
    m_properties.clear();
    Invalidate();
}

CMFCPropertyGridProperty* CMFCPropertyGridCtrl::GetProperty(int index) const
{
    return index >= 0 && index < GetPropertyCount() ? m_properties[static_cast<size_t>(index)].get() : nullptr;
}

void CMFCPropertyGridCtrl::ExpandAll(BOOL expand)
{
    // A std::function, because the lambda has to call itself by name. Expand does nothing on a
    // property that is no group, so the walk needs no test for it.
    std::function<void(CMFCPropertyGridProperty&)> walk = [&](CMFCPropertyGridProperty& p) {
        p.Expand(expand);
        for (int i = 0; i < p.GetSubItemsCount(); ++i)
            walk(*p.GetSubItem(i));
    };
    for (const auto& p : m_properties)
        walk(*p);
    Invalidate();
}

void CMFCPropertyGridCtrl::EnableHeaderCtrl(BOOL on, const wchar_t* nameTitle, const wchar_t* valueTitle)
{
    m_bHeader = on != FALSE;
    m_nameTitle = nameTitle ? nameTitle : L"";
    m_valueTitle = valueTitle ? valueTitle : L"";
}

// Only the group background and the group text colour are kept; the other five are ignored.
void CMFCPropertyGridCtrl::SetCustomColors(COLORREF, COLORREF, COLORREF groupBackground, COLORREF groupText,
                                           COLORREF, COLORREF, COLORREF)
{
    m_groupBackground = groupBackground;
    m_groupText = groupText;
}

void CMFCPropertyGridCtrl::SetClientSize(int cx, int cy)
{
    // Negative sizes become 0. Both are stored before AdjustLayout, since the layout of
    // CTxPropertyGridCtrl computes its column from m_cx.
    m_cx = cx > 0 ? cx : 0;
    m_cy = cy > 0 ? cy : 0;
    AdjustLayout();
}

// Visits each parent before its children, with depth 0 at the top. An invisible property hides its
// whole subtree, while a collapsed one still shows itself: a group with two plain visible items is
// one row collapsed and three rows expanded. Rows and ShownProperty both number by this walk,
// which keeps their indexes in agreement.
void CMFCPropertyGridCtrl::ForEachShown(const std::function<void(CMFCPropertyGridProperty&, int)>& visit) const
{
    std::function<void(CMFCPropertyGridProperty&, int)> walk = [&](CMFCPropertyGridProperty& p, int depth) {
        if (!p.IsVisible())
            return;
        visit(p, depth);
        if (!p.IsExpanded())
            return;
        for (int i = 0; i < p.GetSubItemsCount(); ++i)
            walk(*p.GetSubItem(i), depth + 1);
    };
    for (const auto& p : m_properties)
        walk(*p, 0);
}

std::vector<TxPropertyRow> CMFCPropertyGridCtrl::Rows() const
{
    std::vector<TxPropertyRow> rows;
    ForEachShown([&](const CMFCPropertyGridProperty& p, int depth) {
        rows.push_back({depth, p.GetName(), p.IsGroup() ? std::wstring() : p.GetValue(), p.IsGroup()});
    });
    return rows;
}

CMFCPropertyGridProperty* CMFCPropertyGridCtrl::ShownProperty(size_t row) const
{
    CMFCPropertyGridProperty* found = nullptr;
    size_t index = 0;
    ForEachShown([&](CMFCPropertyGridProperty& p, int) {
        // The walk has no early end, so it runs on after the match; index equals row just once,
        // and a row past the end leaves found null.
        if (index++ == row)
            found = &p;
    });
    return found;
}

bool CMFCPropertyGridCtrl::EditRow(size_t row, const std::wstring& text)
{
    CMFCPropertyGridProperty* p = ShownProperty(row);
    if (!p || p->IsGroup() || !p->IsAllowEdit() || !p->IsEnabled())
        return false;
    const auto& options = p->Options();
    // An empty option list accepts free text; otherwise the text must equal one of the options
    // exactly, including case.
    if (!options.empty() && std::find(options.begin(), options.end(), text) == options.end())
        return false;
    // Stored before the report, so that OnPropertyChanged finds the new text in the property.
    p->SetValueText(text);
    OnPropertyChanged(p);
    return true;
}

bool CMFCPropertyGridCtrl::ClickButtonOfRow(size_t row)
{
    CMFCPropertyGridProperty* p = ShownProperty(row);
    if (!p || !p->HasButton())
        return false;
    p->OnClickButton();
    return true;
}

namespace {

CTxSliderProp* sliderOf(CMFCPropertyGridProperty* p)
{
    // dynamic_cast gives null for a null pointer as well as for another type, so a row that does
    // not exist needs no test of its own.
    auto* slider = dynamic_cast<CTxSliderProp*>(p);
    return slider && slider->IsAllowEdit() && slider->IsEnabled() ? slider : nullptr;
}

} // namespace

// The three results are written only when it returns true; otherwise they keep what the caller had
// in them.
bool CMFCPropertyGridCtrl::SliderOfRow(size_t row, int* low, int* high, int* position) const
{
    const CTxSliderProp* slider = sliderOf(ShownProperty(row));
    if (!slider)
        return false;
    *low = CTxSliderProp::kLowest;
    *high = CTxSliderProp::kHighest;
    *position = static_cast<int>(slider->CurrentValue());
    return true;
}

bool CMFCPropertyGridCtrl::SlideRow(size_t row, int position)
{
    CTxSliderProp* slider = sliderOf(ShownProperty(row));
    if (!slider)
        return false;
    // OnUpdateValue reads the position from the in-place control and does nothing without one, so
    // a control is made here if the row has none yet. An existing one is reused.
    CTxPropSliderCtrl* control = slider->InPlaceEdit();
    if (!control)
        control = slider->CreateInPlaceEdit(0, 0, 0, 0, nullptr);
    control->SetPos(position);
    slider->OnUpdateValue();
    Invalidate();
    return true;
}

namespace {

std::mutex g_pointButtonMutex;
TxPointButtonHandler g_pointButton;

} // namespace

void TxSetPointButtonHandler(TxPointButtonHandler handler)
{
    std::lock_guard lock(g_pointButtonMutex);
    g_pointButton = std::move(handler);
}

void CTxPropertyGridProperty::OnClickButton()
{
    TxPointButtonHandler handler;
    {
        // The handler is copied under the lock and called after its release, so it may itself call
        // TxSetPointButtonHandler without a deadlock.
        std::lock_guard lock(g_pointButtonMutex);
        handler = g_pointButton;
    }
    if (handler)
        handler(*this);
}

// With a width of 400 and 30 percent the column gets 120. If the width is still 0 the column stays
// 0, and the next call tries again.
void CTxPropertyGridCtrl::AdjustLayout()
{
    // the first column takes its share of the width once, when it has none yet
    if (m_nLeftColumnPercent != 0 && m_nLeftColumnWidth <= 0)
        m_nLeftColumnWidth = m_cx * m_nLeftColumnPercent / 100;
}

CTxPropertyGridProperty::CTxPropertyGridProperty(std::wstring name, std::wstring value, double x, double y, double z)
    : CMFCPropertyGridProperty(std::move(name), std::move(value), std::wstring()), m_dX(x), m_dY(y), m_dZ(z)
{
}

// ---- slider property ------------------------------------------------------------------

LRESULT CTxPropSliderCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The base class moves the slider first; only then does GetPos, which OnUpdateValue reads,
    // give the new position.
    const LRESULT result = CSliderCtrl::WindowProc(message, wParam, lParam);
    // A mouse move counts only while the left button is down. A key that moves nothing does no
    // harm, as OnUpdateValue drops an equal position.
    const bool moved = message == WM_KEYDOWN || (message == WM_MOUSEMOVE && (wParam & MK_LBUTTON));
    if (moved && m_pProperty) {
        m_pProperty->OnUpdateValue();
        if (CMFCPropertyGridCtrl* grid = m_pProperty->GetGrid())
            grid->Invalidate();
    }
    return result;
}

// The value is held twice, as the text the grid shows and as the number in m_nValue; CurrentValue
// and OnUpdateValue bring the two together.
CTxSliderProp::CTxSliderProp(std::wstring name, long value, std::wstring description, DWORD_PTR data)
    : CMFCPropertyGridProperty(std::move(name), std::to_wstring(value), std::move(description), data), m_nValue(value)
{
}

CTxPropSliderCtrl* CTxSliderProp::CreateInPlaceEdit(int left, int top, int, int bottom, bool* defaultFormat)
{
    const CMFCPropertyGridCtrl* grid = GetGrid();
    const COLORREF grids = grid ? grid->GetBkColor() : CMFCPropertyGridCtrl::kTxGridColorDefault;
    // This destroys any control made by an earlier call, so pointers from that call end here.
    m_pSlider = std::make_unique<CTxPropSliderCtrl>(grids == CMFCPropertyGridCtrl::kTxGridColorDefault ? kWindowColour : grids,
                                                     this);
    // The slider starts one row height plus 5 to the right of left: left 100, top 20 and bottom 40
    // give 125.
    m_nEditLeft = left + (bottom - top) + 5;
    m_nValue = CurrentValue(); // the owner may have shown another value since
    m_pSlider->SetPos(static_cast<int>(m_nValue));
    if (defaultFormat)
        *defaultFormat = true;
    return m_pSlider.get();
}

long CTxSliderProp::CurrentValue() const
{
    wchar_t* end = nullptr;
    const long shown = std::wcstol(GetValue().c_str(), &end, 10);
    // wcstol leaves end at the start when it finds no number. So "42 mm" gives 42, while "abc" or
    // an empty text falls back to m_nValue.
    return end && end != GetValue().c_str() ? shown : m_nValue;
}

BOOL CTxSliderProp::OnUpdateValue()
{
    if (!m_pSlider)
        return TRUE;
    const long value = m_pSlider->GetPos();
    // Messages that leave the slider where it was end here, so the grid hears of each new position
    // once.
    if (value == m_nValue)
        return TRUE;
    // Number and text are both updated before the grid is told, so its handler sees them agree.
    m_nValue = value;
    SetValueText(std::to_wstring(value));
    if (CMFCPropertyGridCtrl* grid = GetGrid())
        grid->OnPropertyChanged(this);
    return TRUE;
}
