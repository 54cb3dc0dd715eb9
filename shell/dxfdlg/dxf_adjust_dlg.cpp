// The two-point adjustment of a DXF layer as a form.
#include "dxfdlg/dxf_adjust_dlg.h"

#include <memory>

#include "dxfdlg/dxf_display_dlg.h"
#include "foundation/pick_switch_images.h"
#include "gui_dxf.h"
#include "gui_dxf_views.h"
#include "string_table.h"
#include "viewtools/view_tool_services.h"

namespace {

using A = CDxfAdjust;
constexpr UINT kTextBase = 25060, kTextTarget = 25061, kTextPickBase = 25062, kTextPickTarget = 25063,
               kTextMove = 25064, kTextAxis = 25065, kTextFromSource = 31450, kTextAxisFromSource = 31451,
               kTextReset = 31454, kTipPickBase = 20512, kTipPickTarget = 20513;

#include "dxfdlg/dxf_adjust_dlg.txres.inc"

// Returns a reference, so the same helper reads and writes a coordinate. An index other than 0 or
// 1 gives z.
double& axis(txpos& p, int i) { return i == 0 ? p.x : i == 1 ? p.y : p.z; }

} // namespace

// The display dialog is both the parent and the owner that holds this object, so the reference
// stays good for the object's life. Picks and typed numbers set the points here, the display
// dialog applies the shift.
CDxfAdjust::CDxfAdjust(CDxfDisplay& display) : TxDynamic(IDD, &display), m_display(display) {}

BOOL CDxfAdjust::OnInitDialog()
{
    CTxFormDialog::OnInitDialog();
    // the base point is shown, not typed: it comes from a pick on the layer
    for (UINT i = 0; i < 3; ++i)
        Control(kBaseX + i).readOnly = true;
    // Without the service the list is empty, and Enable then keeps the source controls off.
    const std::vector<std::wstring> sources =
        m_display.Services().pointSources ? m_display.Services().pointSources() : std::vector<std::wstring>{};
    Control(kTargetFromSource).items = sources;
    for (UINT i = 0; i < 3; ++i)
        Control(kAxisFromSource + i).items = sources;
    Control(kReset).visible = false; // a fresh adjustment is a fresh dialog
    Control(kSpare).visible = false;
    // The pictures must be there before Reset, which ends in Enable, where they are read.
    m_pickImages = PickSwitchImages(m_display.Services().largeImages);
    AfxLoadString(kTipPickBase, Control(kPickBase).tooltip);
    AfxLoadString(kTipPickTarget, Control(kPickTarget).tooltip);
    Reset();
    guiSetDxfCurrentLayer(-1);
    m_display.RedrawViews();
    return TRUE;
}

void CDxfAdjust::Reset()
{
    // Both points go to zero here and on the engine's side too, through the two ShowPoint calls.
    m_base = m_target = m_offset = {0, 0, 0};
    ShowPoint(false);
    ShowPoint(true);
    m_lLayer = -1;
    m_bBasePicked = false;
    // TogglePick reads the switch and does not set it, so the switch is turned on first.
    // m_bBasePicked is cleared before the call because Enable, at its end, locks the target
    // controls by it.
    Control(kPickBase).checked = true;
    TogglePick(kPickBase);
}

void CDxfAdjust::Enable()
{
    // a pick switch shows its second picture while it is on
    for (UINT id : {kPickBase, kPickTarget})
        Control(id).image = m_pickImages[Control(id).checked ? 1 : 0];
    Control(kPickTarget).enabled = m_bBasePicked;
    for (UINT i = 0; i < 3; ++i) {
        Control(kTargetX + i).enabled = m_bBasePicked;
        Control(kAxisFromSource + i).enabled = m_bBasePicked && !Control(kAxisFromSource + i).items.empty();
    }
    Control(kTargetFromSource).enabled = m_bBasePicked && !Control(kTargetFromSource).items.empty();
    ShowStatesAgain();
}

// Runs after the clicked switch has its new state. A switch clicked off matches neither branch, so
// both can be off; Picked then takes no point.
void CDxfAdjust::TogglePick(UINT clicked)
{
    // the two pick switches are a pair: at most one is on
    if (clicked == kPickBase && Control(kPickBase).checked) {
        Control(kPickTarget).checked = false;
        if (m_display.Services().setPickMode)
            m_display.Services().setPickMode(PICKMODE_DXF_ADJUST, false);
    } else if (clicked == kPickTarget && Control(kPickTarget).checked) {
        Control(kPickBase).checked = false;
    }
    Enable();
}

void CDxfAdjust::FormClicked(UINT id)
{
    CTxFormDialog::FormClicked(id);
    if (id == kPickBase || id == kPickTarget)
        TogglePick(id);
}

// Writes one point into its three fields and hands the same point to the engine as a marker,
// flagged 1 for the target and 0 for the base. Call it after a change of m_base or m_target, or
// the engine keeps the former point.
void CDxfAdjust::ShowPoint(bool target)
{
    const txpos& p = target ? m_target : m_base;
    const UINT first = target ? kTargetX : kBaseX;
    for (UINT i = 0; i < 3; ++i)
        Control(first + i).text = m_display.Format(axis(const_cast<txpos&>(p), static_cast<int>(i)));
    auto marker = std::make_unique<tagGUIPackParams>();
    const GuiDxfMarker m{*marker};
    m.target() = target ? 1 : 0;
    m.point(0) = p.x, m.point(1) = p.y, m.point(2) = p.z;
    guiSetDxfAdjustInfo(marker.get());
}

void CDxfAdjust::FormTyped(UINT id, const std::wstring& typed)
{
    CTxFormDialog::FormTyped(id, typed);
    // Only the three target fields count, and only once a base is picked, since Enable keeps them
    // off until then.
    if (id < kTargetX || id >= kTargetX + 3 || !Control(id).enabled)
        return;
    axis(m_target, static_cast<int>(id - kTargetX)) = TxLeadingNumber(typed);
    TargetChanged();
}

// The offset is target minus base: base (10, 0, 5) and target (25, 0, 5) give (15, 0, 0).
void CDxfAdjust::TargetChanged()
{
    ShowPoint(true);
    m_offset = {m_target.x - m_base.x, m_target.y - m_base.y, m_target.z - m_base.z};
    m_display.RedrawViews();
}

void CDxfAdjust::OnMenu(UINT id, int index)
{
    const bool whole = id == kTargetFromSource;
    const bool oneAxis = id >= kAxisFromSource && id < kAxisFromSource + 3;
    // A source counts only after the base pick. Id 2246 is the second axis control, so i becomes 1
    // below and only Y of the source point is taken.
    if ((!whole && !oneAxis) || !m_bBasePicked || !m_display.Services().pointFromSource)
        return;
    txpos point{0, 0, 0};
    if (!m_display.Services().pointFromSource(index, point))
        return;
    if (whole) {
        m_target = point;
    } else {
        const int i = static_cast<int>(id - kAxisFromSource);
        axis(m_target, i) = axis(point, i);
    }
    TargetChanged();
    ShowStatesAgain();
}

void CDxfAdjust::Picked()
{
    auto pick = std::make_unique<tagGUIPackParams>();
    const GuiDxfMarker m{*pick};
    // The flag tells the engine which of the two points is asked for. A result other than 0 leaves
    // points and switches as they were.
    m.target() = Control(kPickTarget).checked ? 1 : 0;
    if (guiGetDxfAdjustInfo(pick.get()) != 0)
        return;
    const txpos point{m.point(0), m.point(1), m.point(2)};
    if (Control(kPickBase).checked) {
        m_base = point;
        // The layer comes from the base pick alone; it is the one ApplyAdjust will shift.
        m_lLayer = m.layer();
        ShowPoint(false);
        Control(kPickBase).checked = false;
        Control(kPickTarget).checked = true;
        TogglePick(kPickTarget);
        // TogglePick has just run Enable with this flag still false, so the target controls are
        // unlocked only by the Enable at the end of this method.
        m_bBasePicked = true;
    } else if (Control(kPickTarget).checked) {
        m_target = point;
        ShowPoint(true);
    }
    m_offset = {m_target.x - m_base.x, m_target.y - m_base.y, m_target.z - m_base.z};
    Enable();
}

void CDxfAdjust::Move()
{
    // Applied before the base moves, because the engine works from the points it was last sent.
    // With base x 10 and target x 25 the layer goes 15 along; the base then becomes 25 and the
    // offset 0.
    m_display.ApplyAdjust();
    // the base follows the layer: a further move needs a new target
    m_base = {m_base.x + m_offset.x, m_base.y + m_offset.y, m_base.z + m_offset.z};
    ShowPoint(false);
    m_offset = {m_target.x - m_base.x, m_target.y - m_base.y, m_target.z - m_base.z};
    m_display.RedrawViews();
}

void CDxfAdjust::OnButton(UINT id)
{
    if (id == kMove) {
        Move();
    } else if (id == kReset) {
        Reset();
        ShowStatesAgain();
    }
}

void CDxfAdjust::OnOK()
{
    // Must come before OnCancel: once this dialog has ended, the display's Adjust() gives null and
    // ApplyAdjust does nothing.
    m_display.ApplyAdjust();
    OnCancel();
}

void CDxfAdjust::OnCancel()
{
    // The dialog may have been ended already by the display dialog's EndPick, hence the test.
    if (!IsEnded())
        EndDialog(IDCANCEL);
    // leaving the pick mode brings the display dialog back
    if (m_display.Services().setPickMode)
        m_display.Services().setPickMode(0, true);
    else
        m_display.EndPick();
}
