// The point dialog and the relative-coordinate dialog.
#include "picks/point_dialogs.h"

#include <cwchar>
#include <memory>

#include "foundation/string_helpers.h"
#include "gui_pick_reference.h"
#include "gui_pick_views.h"
#include "form_dialog.h"
#include "string_table.h"
#include "tx_format.h"

namespace {

constexpr UINT kTextSetPointCaption = 609, kTextRelativeCoordCaption = 322;

// The switch, then in the base's box the kinds, each axis's mark left of its edit and the
// fill buttons.
using R = CRelativeCoord;
#include "picks/point_dialogs.txres.inc"

// The three edit ids run consecutively from 1022 to 1024, which this range test and the `id -
// IDC_POINT_X` indexing in both dialogs rely on.
bool isPointEdit(UINT id) { return id >= IDC_POINT_X && id <= IDC_POINT_Z; }

constexpr const wchar_t* kAxisNames[3] = {L"X", L"Y", L"Z"};

} // namespace

namespace {

// The second argument is ignored here, so -0.00001 comes out as "-0.0000" whether or not plain
// text is asked for.
std::wstring fourDecimals(double value, bool) { return TxFormatString(L"%.4lf", value); }

TxPointNumberFormat g_pointNumberFormat = &fourDecimals;

} // namespace

// A null format puts the four-decimal default back; txPointNumberText calls the pointer without a
// check, so it must not become null.
void txInstallPointNumberFormat(TxPointNumberFormat format) { g_pointNumberFormat = format ? format : &fourDecimals; }

std::wstring txPointNumberText(double value, bool plain) { return g_pointNumberFormat(value, plain); }

// ---- CSetPoint ------------------------------------------------------------------------

CSetPoint::CSetPoint(CWnd*) : TxDynamic<CSetPoint, CTxDialog, "CSetPoint">(IDD_SET_POINT)
{
    AfxLoadString(kTextSetPointCaption, m_strCaption);
}

std::wstring& CSetPoint::EditText(UINT id)
{
    // The subtraction is unsigned: an id below IDC_POINT_X wraps to a huge index, so the single `<
    // 3` test catches ids on both sides of the range and sends them to slot 0.
    const UINT index = id - IDC_POINT_X;
    return m_strEdit[index < 3 ? index : 0];
}

BOOL CSetPoint::OnInitDialog()
{
    SetWindowText(m_strCaption.c_str());
    EditText(IDC_POINT_X) = txPointNumberText(m_pt.x);
    EditText(IDC_POINT_Y) = txPointNumberText(m_pt.y);
    EditText(IDC_POINT_Z) = txPointNumberText(m_pt.z);
    // The point the dialog opens with becomes step 0 of the button's history, so undo can lead
    // back to it. m_pt therefore has to be set before the dialog is shown.
    m_btnPoint.InitUndo(m_pt, txpos{});
    return TRUE;
}

void CSetPoint::FormSelected(UINT id, int index)
{
    // Choose refuses an index outside the menu and a greyed undo or redo, and then keeps the
    // earlier command. Going on regardless would run that earlier command again.
    if (id == IDC_POINT_SOURCE && m_btnPoint.Choose(index))
        OnPointButton();
}

void CSetPoint::OnPointButton()
{
    txpos point{};
    // This dialog has no use for a rotation and passes null; the button still records one with
    // each step of its history.
    if (!m_btnPoint.GetPoint(&point, nullptr))
        return;
    m_pt = point;
    EditText(IDC_POINT_X) = txPointNumberText(m_pt.x);
    EditText(IDC_POINT_Y) = txPointNumberText(m_pt.y);
    EditText(IDC_POINT_Z) = txPointNumberText(m_pt.z);
}

std::vector<TxFormEntry> CSetPoint::FormEntries() const
{
    std::vector<TxFormEntry> entries;
    for (UINT axis = 0; axis < 3; ++axis)
        entries.push_back({IDC_POINT_X + axis, TxFormKind::Edit, kAxisNames[axis], static_cast<int>(axis), 0});
    std::wstring source;
    AfxLoadString(kTextSetPointCaption, source);
    entries.push_back({IDC_POINT_SOURCE, TxFormKind::MenuButton, source, 3, 0, 1, 2});
    return entries;
}

TxFormControl CSetPoint::FormState(UINT id)
{
    TxFormControl state;
    if (id == IDC_POINT_SOURCE) {
        state.items = m_btnPoint.MenuTexts();
        return state;
    }
    state.text = EditText(id);
    return state;
}

void CSetPoint::FormTyped(UINT id, const std::wstring& text)
{
    if (isPointEdit(id))
        EditText(id) = text;
}

void CSetPoint::OnOK()
{
    // The result comes from the text, not from the m_pt set earlier, so it has the precision
    // shown: with the default format 1.23456 is displayed as 1.2346 and comes back as 1.2346.
    m_pt = {TxParseDouble(EditText(IDC_POINT_X)), TxParseDouble(EditText(IDC_POINT_Y)), TxParseDouble(EditText(IDC_POINT_Z))};
    EndDialog(IDOK);
}

// ---- CRelativeCoord -------------------------------------------------------------------

CRelativeCoord::CRelativeCoord(CWnd*) : TxDynamic<CRelativeCoord, CTxDialog, "CRelativeCoord">(IDD_RELATIVE_COORD) {}

std::vector<TxFormEntry> CRelativeCoord::FormEntries() const
{
    // Without a layout record for the dialog the list is empty.
    const TxFormLayout* layout = AfxFindFormLayout(IDD_RELATIVE_COORD);
    return layout ? TxFormEntriesOf(*layout) : std::vector<TxFormEntry>{};
}

void CRelativeCoord::FormTyped(UINT id, const std::wstring& text)
{
    // Typing reaches an axis only while its mark is set, because Click lifts readOnly together
    // with the mark.
    if (isPointEdit(id) && !Item(id).readOnly)
        Item(id).text = text;
}

CRelativeCoord::Control& CRelativeCoord::Item(UINT id)
{
    switch (id) {
    case kOn: return m_on;
    case kGroup: return m_group;
    case kKindZero: return m_kindZero;
    case kKindOther: return m_kindOther;
    case kKindTwo: return m_kindTwo;
    case kMarkX:
    case kMarkX + 1:
    case kMarkX + 2: return m_marks[id - kMarkX];
    case IDC_POINT_X:
    case IDC_POINT_Y:
    case IDC_POINT_Z: return m_edits[id - IDC_POINT_X];
    case kFillFromPick: return m_fills[0];
    case kFillFromCurrent: return m_fills[1];
    case kFillZero: return m_fills[2];
    // An unknown id gets a scratch control, reset on each call, so whatever a caller wrote to it
    // does not carry over to the next lookup.
    default: return m_unknown = Control{};
    }
}

// The kinds are 0, 1 and 2. The zero button is tested first because m_kindTwo may stay checked
// while it is disabled; 2 results only with the zero button off and m_kindTwo checked.
long CRelativeCoord::SelectedKind() const
{
    if (m_kindZero.checked)
        return 0;
    return m_kindTwo.checked ? 2 : 1;
}

BOOL CRelativeCoord::OnInitDialog()
{
    SetWindowText(TxLoadString(kTextRelativeCoordCaption).c_str());
    auto pack = std::make_unique<tagGUIPackParams>();
    guiGetRelativePick(pack.get());
    const GuiRelativePick relative{*pack};
    m_on.checked = relative.on() == 1;
    const long kind = relative.baseKind();
    // Kind 2 checks both m_kindOther and m_kindTwo, and kind 1 checks m_kindOther alone, which
    // SelectedKind turns back into the same numbers.
    m_kindZero.checked = kind == 0;
    m_kindOther.checked = kind != 0;
    m_kindTwo.checked = kind == 2;
    for (int axis = 0; axis < 3; ++axis)
        m_edits[axis].text = txPointNumberText(relative.base(axis), true);
    // This comes after the kinds are set because the state of m_kindTwo is worked out from
    // m_kindOther.checked.
    EnableControls(m_on.checked);
    return TRUE;
}

void CRelativeCoord::EnableControls(bool on)
{
    for (Control* c : {&m_fills[0], &m_fills[1], &m_fills[2], &m_marks[0], &m_marks[1], &m_marks[2], &m_group, &m_kindZero,
                       &m_kindOther, &m_edits[0], &m_edits[1], &m_edits[2]})
        c->enabled = on;
    // The third kind refines the second, so it needs both the switch and m_kindOther.
    m_kindTwo.enabled = on && m_kindOther.checked;
    // Whichever way the switch goes, the marks are cleared and the edits locked; an axis has to be
    // marked again before it can be typed in or filled.
    for (int axis = 0; axis < 3; ++axis) {
        m_edits[axis].readOnly = true;
        m_marks[axis].checked = false;
    }
}

void CRelativeCoord::SetCheckedAxes(const txpos& point)
{
    const double values[3] = {point.x, point.y, point.z};
    for (int axis = 0; axis < 3; ++axis) {
        // With X and Z marked, the point (10, 20, 30) puts 10 and 30 into their edits and Y keeps
        // its text. As the marks are then cleared, a second fill changes nothing until an axis is
        // marked again.
        if (!m_marks[axis].checked)
            continue;
        m_edits[axis].text = txPointNumberText(values[axis], true);
        m_marks[axis].checked = false;
        m_edits[axis].readOnly = true;
    }
}

void CRelativeCoord::Click(UINT id)
{
    // Disabled controls ignore clicks. The switch is exempt because it is what enables the others.
    if (!Item(id).enabled && id != kOn)
        return;
    switch (id) {
    case kOn:
        m_on.checked = !m_on.checked;
        EnableControls(m_on.checked);
        break;
    case kKindZero:
    case kKindOther:
        m_kindZero.checked = id == kKindZero;
        m_kindOther.checked = id == kKindOther;
        // m_kindTwo keeps its check while the zero kind is selected, so going back to m_kindOther
        // brings kind 2 back if it was set before.
        m_kindTwo.enabled = m_kindOther.checked;
        break;
    case kKindTwo: m_kindTwo.checked = !m_kindTwo.checked; break;
    case kMarkX:
    case kMarkX + 1:
    case kMarkX + 2:
        m_marks[id - kMarkX].checked = !m_marks[id - kMarkX].checked;
        m_edits[id - kMarkX].readOnly = !m_marks[id - kMarkX].checked;
        break;
    case kFillFromPick: {
        txpos picked{};
        // The base is stored relative to the standard point: a pick at x 120 with the standard
        // point at x 20 fills in 100. If the engine returns anything but 0, the edits and marks
        // stay as they are.
        if (guiStdPickGetPick(&picked) == 0) {
            const txpos standard = guiGetStdPoint();
            SetCheckedAxes({picked.x - standard.x, picked.y - standard.y, picked.z - standard.z});
        }
        break;
    }
    // The current position is requested for the kind selected at this moment, so changing the kind
    // afterwards does not alter an edit already filled.
    case kFillFromCurrent: SetCheckedAxes(guiStdPickGetCur(SelectedKind())); break;
    case kFillZero: SetCheckedAxes({0, 0, 0}); break;
    default: break;
    }
}

void CRelativeCoord::OnOK()
{
    auto pack = std::make_unique<tagGUIPackParams>();
    // The view writes through into the pack, so every field must be set before the pack goes to
    // the engine.
    const GuiRelativePick relative{*pack};
    relative.on() = m_on.checked ? 1 : 0;
    relative.baseKind() = SelectedKind();
    // All three axes are sent, marked or not; an untouched one returns the value its text showed
    // on opening.
    for (int axis = 0; axis < 3; ++axis)
        relative.base(axis) = TxParseDouble(m_edits[axis].text);
    guiSetRelativePick(pack.get());
    EndDialog(IDOK);
}
