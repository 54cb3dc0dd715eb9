// The section display and the turning sector as forms. Both read and write the engine's
// settings; the section display applies every change at once.
#include "viewtools/solid_disp_dlg.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "gui_batch.h"
#include "gui_pack_views.h"
#include "gui_pick_reference.h"
#include "gui_section.h"
#include "gui_view.h"
#include "gui_view_colours.h"
#include "gui_work.h"
#include "string_table.h"

namespace {

using S = CSolidDisp;
using T = CSolidDispT;
constexpr UINT kTextPointMenu = 609, kTextPick = 1084, kTextStandardPoint = 28000, kTextLastPick = 28001,
               kTextPointX = 28002, kTextPointY = 28003, kTextPointZ = 28004, kTextSlider = 28005,
               kTextColour = 28006;
// Used both as the number of colours asked for and as the upper limit when they are read back.
constexpr int kPaletteColours = 13;
constexpr UINT kColourLabel = 1175;

// The turning form's switch has a text of its own: its number is the section display's.
constexpr UINT kTextSectorOn = 28007;

#include "viewtools/solid_disp_dlg.txres.inc"

bool engineMode(int32_t bits) { return (guiBatchGetModeFlags() & bits) != 0; }

// An axis other than 0 or 1 reads as Z, in line with Axis().
double component(const txpos& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

// Halves away from zero.
long rounded(double v) { return static_cast<long>(std::lround(v)); }

} // namespace

CSolidDisp::CSolidDisp(TxViewToolServices services, std::function<void(bool)> setPickMode,
                       std::function<void()> ended, CWnd* parent)
    : TxDynamic(IDD, parent), m_services(std::move(services)), m_setPickMode(std::move(setPickMode)),
      m_ended(std::move(ended))
{
}

BOOL CSolidDisp::OnInitDialog()
{
    CTxFormDialog::OnInitDialog();
    Control(kPointMenu).items = {TxLoadString(kTextStandardPoint), TxLoadString(kTextLastPick)};
    // The engine's section display is set up before its settings are read into the members, which
    // the controls are then filled from.
    guiInitSolidDisp();
    guiGetSolidDisp(&m_first, &m_second, &m_point, &m_plane, &m_third, &m_colour);
    Control(kFirst).checked = m_first != 0;
    Control(kSecond).checked = m_second != 0;
    SetPointEdits(m_point);
    // The size of the code names the axis and its sign the side: -57 checks Y and the other side.
    // A code that is neither Y nor Z shows as X.
    const long code = std::labs(m_plane);
    const UINT radio = code == SECTION_PLANE_Y ? kPlaneY : code == SECTION_PLANE_Z ? kPlaneZ : kPlaneX;
    for (UINT id : {kPlaneX, kPlaneY, kPlaneZ})
        Control(id).checked = id == radio;
    Control(kOtherSide).checked = m_plane < 0;
    EnableAxisEdits();
    // Needs the radios and the edits filled, as the slider's range and position are those of the
    // selected axis.
    LoadWorkExtent();
    UpdateSliderPos();
    Control(kThird).checked = m_third != 0;

    auto block = std::make_unique<tagGUIPackParams>();
    const GuiPackCounts count{*block};
    count.colours() = kPaletteColours;
    guiGetColor(block.get());
    m_palette.clear();
    // The smaller of the two counts bounds the loop. The top byte is masked off so that
    // FormColored can compare plain colour values.
    for (int i = 0; i < std::min(count.colours(), kPaletteColours); ++i)
        m_palette.push_back(guiColorOfBlock(*block, i) & 0xFFFFFF);
    Control(kColour).palette = m_palette;
    // An index outside the palette leaves the control's colour alone; m_colour keeps it, and Apply
    // sends it back unchanged.
    if (m_colour >= 0 && m_colour < static_cast<long>(m_palette.size()))
        Control(kColour).color = m_palette[static_cast<size_t>(m_colour)];

    if (engineMode(kModeMaskTileStock)) {
        if (guiIsRotateWorkSolidDisp() == 1) {
            Control(kFirst).enabled = false;
            Control(kFirst).checked = false;
            // The switch was just cleared, so the engine has to be told. Apply reads all the
            // controls and m_colour, hence its place after they are loaded; earlier, unfilled
            // edits would go to the engine as the point.
            Apply();
        }
        Control(kThird).visible = false;
    } else if (engineMode(kModeToolEdition)) {
        // The tick stays as loaded and Apply goes on sending it; likewise the hidden controls keep
        // their loaded values.
        Control(kFirst).enabled = false;
        Control(kThird).visible = false;
        Control(kColour).visible = false;
        Control(kColourLabel).visible = false;
    }
    return TRUE;
}

int CSolidDisp::Axis()
{
    if (Control(kPlaneX).checked)
        return 0;
    return Control(kPlaneY).checked ? 1 : 2;
}

long CSolidDisp::PlaneCode()
{
    // Relies on the three plane codes being consecutive: Y is 56 + 1 = 57, and -57 with the other
    // side checked. OnInitDialog undoes this with labs.
    const long code = SECTION_PLANE_X + Axis();
    return Control(kOtherSide).checked ? -code : code;
}

void CSolidDisp::SetPointEdits(const txpos& point)
{
    Control(kPointX).text = TxViewToolNumber(m_services, point.x);
    Control(kPointY).text = TxViewToolNumber(m_services, point.y);
    Control(kPointZ).text = TxViewToolNumber(m_services, point.z);
}

void CSolidDisp::SetPickPressed(bool pressed)
{
    // Sets the button without going through FormClicked, so m_setPickMode is not called back.
    Control(kPick).checked = pressed;
    ShowStatesAgain();
}

void CSolidDisp::TakePickedPoint(const txpos& point)
{
    // Must precede Apply, which reads the point from the edits: the engine gets the numbers as
    // shown there, not the pick itself.
    SetPointEdits(point);
    Apply();
    // the pick comes from the view, not from the window's own input
    ShowStatesAgain();
}

void CSolidDisp::EnableAxisEdits()
{
    const UINT selected = AxisEdit();
    // The other two edits keep their numbers, and Apply still sends all three as the point.
    for (UINT id : {kPointX, kPointY, kPointZ})
        Control(id).enabled = id == selected;
}

void CSolidDisp::LoadWorkExtent()
{
    m_haveExtent = false;
    long count = 0;
    guiGetAllItemCntWJ(&count, nullptr, nullptr);
    if (count > 0) {
        auto works = std::make_unique<tagWrkJigInterface[]>(static_cast<size_t>(count));
        if (guiGetWorkParamsWJ(-1, count, works.get()) >= 0)
            for (long i = 0; i < count; ++i) {
                txpos lo{}, hi{};
                guiGetMinMaxWork(works[static_cast<size_t>(i)].id, &lo, &hi, works[static_cast<size_t>(i)].pos);
                // The first box starts the union. Starting from the zeroed members would pull in
                // the origin: works from 100 to 200 would give 0 to 200.
                if (!m_haveExtent) {
                    m_extentMin = lo;
                    m_extentMax = hi;
                    m_haveExtent = true;
                    continue;
                }
                m_extentMin = {std::min(m_extentMin.x, lo.x), std::min(m_extentMin.y, lo.y),
                               std::min(m_extentMin.z, lo.z)};
                m_extentMax = {std::max(m_extentMax.x, hi.x), std::max(m_extentMax.y, hi.y),
                               std::max(m_extentMax.z, hi.z)};
            }
    }
    // Runs without works too; on a first load the box is then still zero and the slider goes from
    // -1 to 1.
    UpdateSliderRange();
}

void CSolidDisp::UpdateSliderRange()
{
    const int axis = Axis();
    // Whole numbers, widened by one at each end below, so rounding never cuts the works off: 0.4
    // to 99.6 becomes 0 to 100, then -1 to 101.
    const long lo = rounded(component(m_extentMin, axis)), hi = rounded(component(m_extentMax, axis));
    SetRange(kSlider, static_cast<int>(lo - 1), static_cast<int>(hi + 1));
    // The position is clamped to the slider's limits, so it has to be set again once they change.
    UpdateSliderPos();
}

void CSolidDisp::UpdateSliderPos()
{
    const TxFormControl& edit = Control(AxisEdit());
    TxFormControl& slider = Control(kSlider);
    const long at = static_cast<long>(TxLeadingNumber(edit.text)); // truncated, as the user typed it
    // Only the slider is clamped. With a range of -1 to 101 and 150.7 typed, it stands at 101
    // while the edit and the engine keep 150.7.
    slider.position = static_cast<int>(std::clamp<long>(at, slider.lower, slider.upper));
}

// The controls are the source here, except for the colour: m_colour changes only in FormColored.
// Every path that changes an edit, a switch or a plane must therefore update the control before
// calling this.
void CSolidDisp::Apply()
{
    m_first = Control(kFirst).checked ? 1 : 0;
    m_second = Control(kSecond).checked ? 1 : 0;
    m_point = {TxLeadingNumber(Control(kPointX).text), TxLeadingNumber(Control(kPointY).text),
               TxLeadingNumber(Control(kPointZ).text)};
    UpdateSliderPos();
    m_plane = PlaneCode();
    m_third = Control(kThird).checked ? 1 : 0;
    guiSetSolidDisp(&m_first, &m_second, &m_point, &m_plane, &m_third, &m_colour);
    if (m_services.redrawViews)
        m_services.redrawViews();
}

void CSolidDisp::FormClicked(UINT id)
{
    CTxFormDialog::FormClicked(id);
    // A click on a disabled control, or on an id the form lacks, must not reach the engine.
    if (!HasControl(id) || !Control(id).enabled)
        return;
    switch (id) {
    case kFirst:
    case kSecond:
    case kThird:
    case kOtherSide: Apply(); break;
    case kPlaneX:
    case kPlaneY:
    case kPlaneZ:
        // Apply already places the slider by the new axis's edit, but within the old axis's range;
        // UpdateSliderRange then sets the right limits and places it again.
        Apply();
        EnableAxisEdits();
        UpdateSliderRange();
        break;
    case kPick:
        // Nothing is applied yet: the point arrives later through TakePickedPoint.
        if (m_setPickMode)
            m_setPickMode(Control(kPick).checked);
        break;
    default: break;
    }
}

void CSolidDisp::FormTyped(UINT id, const std::wstring& typed)
{
    CTxFormDialog::FormTyped(id, typed);
    if ((id == kPointX || id == kPointY || id == kPointZ) && Control(id).enabled)
        Apply();
}

void CSolidDisp::FormMoved(UINT id, int position)
{
    CTxFormDialog::FormMoved(id, position);
    if (id != kSlider)
        return;
    // The slider holds whole numbers, so moving it replaces any typed fraction. The edit is
    // written first because Apply takes the point from there.
    Control(AxisEdit()).text = TxViewToolNumber(m_services, Control(kSlider).position);
    Apply();
}

void CSolidDisp::FormColored(UINT id, COLORREF color)
{
    CTxFormDialog::FormColored(id, color);
    if (id != kColour)
        return;
    // The engine wants the palette index, not the colour. With equal entries the first one wins; a
    // colour outside the palette keeps the previous index.
    const auto found = std::find(m_palette.begin(), m_palette.end(), color & 0xFFFFFF);
    if (found != m_palette.end())
        m_colour = static_cast<long>(found - m_palette.begin());
    Apply();
}

void CSolidDisp::OnMenu(UINT id, int item)
{
    if (id != kPointMenu)
        return;
    txpos point{};
    if (item == kStandardPoint)
        point = guiGetStdPoint();
    else if (item != kLastPick || guiStdPickGetPick(&point) != 0)
        return;
    // Reached only with a point in hand; a failed read of the last pick has returned above and
    // leaves the section as it is.
    SetPointEdits(point);
    Apply();
}

void CSolidDisp::End(INT_PTR result)
{
    // Lets the callback's side see through ClosingItself() that the window is already on its way
    // out. Members are used after the callback, so it must not delete the dialog.
    m_bClosingItself = true;
    if (m_ended)
        m_ended();
    // The callback may have ended the window itself; EndDialog is then not called a second time.
    if (!IsEnded())
        EndDialog(result);
    m_bClosingItself = false;
}

void CSolidDisp::OnOK()
{
    Apply();
    End(IDOK);
}

void CSolidDisp::OnCancel()
{
    // The reset comes before the redraw, so the views are drawn with the restored settings.
    guiResetSolidDisp();
    if (m_services.redrawViews)
        m_services.redrawViews();
    End(IDCANCEL);
}

// ---- the turning sector -----------------------------------------------------------------

CSolidDispT::CSolidDispT(TxViewToolServices services, CWnd* parent)
    : TxDynamic(IDD, parent), m_services(std::move(services))
{
}

BOOL CSolidDispT::OnInitDialog()
{
    CTxFormDialog::OnInitDialog();
    Control(kHidden).visible = false;
    // The public members carry the values in and out: the caller sets them before opening. A mode
    // other than kModeOn shows as off.
    Control(kOn).checked = m_lMode == kModeOn;
    std::vector<std::wstring> presets;
    // Twelve presets, 0 to 330 in steps of 30. The fields hold text, so an angle between them,
    // such as 45, can be shown as well.
    for (int angle = 0; angle < 360; angle += 30)
        presets.push_back(TxViewToolNumber(m_services, angle));
    SetItems(kFirst, presets);
    SetItems(kSecond, presets);
    Control(kFirst).text = TxViewToolNumber(m_services, m_dFirst);
    Control(kSecond).text = TxViewToolNumber(m_services, m_dSecond);
    Control(kFlag).checked = m_lFlag != 0;
    EnableSector();
    return TRUE;
}

void CSolidDispT::EnableSector()
{
    const bool on = Control(kOn).checked;
    for (UINT id : {kFirstLabel, kSecondLabel, kFlag, kFirst, kSecond})
        Control(id).enabled = on;
}

void CSolidDispT::FormClicked(UINT id)
{
    CTxFormDialog::FormClicked(id);
    if (id == kOn)
        EnableSector();
}

void CSolidDispT::OnOK()
{
    // The members change only here, so Cancel leaves the caller's values alone. The angles and the
    // flag are stored even with the sector off.
    m_lMode = Control(kOn).checked ? kModeOn : kModeOff;
    m_dFirst = TxLeadingNumber(Control(kFirst).text);
    m_dSecond = TxLeadingNumber(Control(kSecond).text);
    m_lFlag = Control(kFlag).checked ? 1 : 0;
    CTxFormDialog::OnOK();
}
