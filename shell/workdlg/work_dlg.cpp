// The stock page as a form over the item record.
#include "workdlg/work_dlg.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>

#include "file_dialog.h"
#include "gui_work.h"
#include "gui_work_views.h"
#include "string_table.h"
#include "workdlg/jig_chuck_dlg.h"
#include "workdlg/set_vm_work_dlg.h"
#include "workdlg/setup_format.h"
#include "workdlg/shape_kinds.h"
#include "workdlg/wcoord_select.h"
#include "workdlg/wrkjig_shape_dlg.h"

namespace {

constexpr UINT kTextCaption = 708, kTextFromShape = 20256, kTextFromFile = 1961, kTextShapeButton = 20257,
               kTextWorkFile = 1962, kTextOption = 20146, kTextOptionFirst = 20236, kTextOptionSecond = 20237,
               kTextBarAxis = 20201, kTextAxisX = 33068, kTextAxisY = 33069, kTextAxisZ = 33070,
               kTextPosition = 20333, kTextRotation = 1642, kTextPrecision = 1439, kTextBufferSize = 1440,
               kTextMachineWork = 2358, kTextAutoBox = 33108, kTextAutoBar = 33109;
using W = CWorkDlg;

constexpr UINT kPositionLabel = 1856, kRotationLabel = 1643;
#include "workdlg/work_dlg.txres.inc"

enum : int32_t { kBox = 8451, kCylinder = 8706, kCylinderX = 11266, kCylinderY = 11522 };
constexpr int kAxisX = 0, kAxisY = 1, kAxisZ = 2;

bool isBar(int32_t code) { return code == kCylinder || code == kCylinderX || code == kCylinderY; }

// A code that is not an X or Y bar gives Z, the box included. For the three bar codes barOfAxis is
// the exact reverse: 11266 gives axis 0, and axis 0 gives 11266.
int axisOf(int32_t code) { return code == kCylinderX ? kAxisX : code == kCylinderY ? kAxisY : kAxisZ; }
int32_t barOfAxis(int axis) { return axis == kAxisX ? kCylinderX : axis == kAxisY ? kCylinderY : kCylinder; }

// The tile-stock modes and the 5-axis grid turn a bar to any axis; the lathe's stays on Z.
constexpr uint32_t kTileModes = 0x10, kFiveAxisGrid = 0x02;
// The two-way option is the turning machines'.
constexpr uint32_t kTurningModes = 0x14, kTurning = 0x08;
// The stock models whose settings the page shows.
constexpr uint32_t kGridStock = 0x03, kTileStock = 0x30;

} // namespace

// The order matters: CreateModelPage runs before UpdateShapeSource, because reading a work file
// there may put the file's precision or density into the sub-page. StartUndo comes last, once the
// page holds its opening values.
BOOL CWorkDlg::OnInitDialog()
{
    // The tile modes count only off a lathe, the 5-axis grid in either case: flags 0x10 on a lathe
    // give false, flags 0x02 give true.
    m_bBarKinds = ((m_nModeFlags & kTileModes) && !m_bLathe) || (m_nModeFlags & kFiveAxisGrid);
    SetItems(kBarAxis, {TxLoadString(kTextAxisX), TxLoadString(kTextAxisY), TxLoadString(kTextAxisZ)});
    SetItems(kOption, {TxLoadString(kTextOptionFirst), TxLoadString(kTextOptionSecond)});
    const BOOL shown = CTxFormDialog::OnInitDialog();
    CreateModelPage();
    Control(kMachineWork).visible = m_bMachineModel != 0;
    Control(kAutoBox).visible = !m_bLathe;
    Control(kAutoBar).visible = m_bLathe != 0;
    ShowShape();
    UpdateShapeSource();
    StartUndo();
    return shown;
}

CWorkDlg::~CWorkDlg() = default;

int CWorkDlg::SetItem(const tagWrkJigInterface& record, BOOL undo)
{
    CWrkJigChuckDlg::SetItem(record, undo);
    // The negative start value marks that no settings have been kept yet. Later records, such as
    // those of an undo, leave the kept ones alone, so IsModified goes on comparing with the first.
    if (m_dOrgPrecision < 0) {
        m_dOrgPrecision = m_dPrecision;
        m_dOrgBufferSize = m_dBufferSize;
        m_nOrgDensity = m_nDensity;
    }
    return 0;
}

// The density page gets the members and not the arguments, so it works with the box as the base
// class has left it.
int CWorkDlg::SetModelBox(const txpos* min, const txpos* max)
{
    CWrkJigChuckDlg::SetModelBox(min, max);
    if (m_pDensityDlg)
        m_pDensityDlg->SetModelBox(m_ptMin, m_ptMax);
    return 0;
}

// Both parts are dropped first, so calling this again never leaves two. The grid is tested before
// the tile stock and wins if the flags hold bits of both.
void CWorkDlg::CreateModelPage()
{
    m_pPrecBufDlg.reset();
    m_pDensityDlg.reset();
    if (m_nModeFlags & kGridStock) {
        m_pPrecBufDlg = std::make_unique<CSetPrecBufsizeDlg>(*this);
        m_pPrecBufDlg->m_dBufMin = m_dBufferRange[0];
        m_pPrecBufDlg->m_dBufMax = m_dBufferRange[1];
        m_pPrecBufDlg->SetPrecisionValues(&m_dPrecision, &m_dBufferSize);
    } else if (m_nModeFlags & kTileStock) {
        m_pDensityDlg = std::make_unique<CDensitySliderDlg>(*this);
        // The box goes in before Init, which already computes the texts from it. Init puts the
        // slider at the engine's number, so the item's own density has to be set after it.
        m_pDensityDlg->m_ptMin = m_ptMin;
        m_pDensityDlg->m_ptMax = m_ptMax;
        m_pDensityDlg->Init(m_nId);
        m_pDensityDlg->SetDensityPosition(m_nDensity);
    }
    // Show works on the host's controls and needs no lasting object. A temporary of each class can
    // therefore hide the controls of the part that was not made.
    CSetPrecBufsizeDlg(*this).Show(m_pPrecBufDlg != nullptr);
    CDensitySliderDlg(*this).Show(m_pDensityDlg != nullptr);
}

// With neither part present the members keep their values, so this may be called before the page
// has its window.
void CWorkDlg::TakeModelPage()
{
    if (m_pPrecBufDlg) {
        m_dPrecision = m_pPrecBufDlg->Precision();
        m_dBufferSize = m_pPrecBufDlg->BufferSize();
    } else if (m_pDensityDlg) {
        m_nDensity = m_pDensityDlg->Position();
    }
}

// The members are turned into plain 0 or 1 indexes for the form and written back only when saving.
// The stock model's settings do not pass through here; TakeModelPage fetches them.
void CWorkDlg::DoDataExchange(TxFormExchange& dx)
{
    int source = m_bFromFile ? 1 : 0;
    dx.Radio(kFromShape, source);
    dx.Text(kWorkFile, m_strWorkFile);
    ExchangePlacement(dx);
    int option = m_nOption ? 1 : 0;
    dx.Index(kOption, option);
    if (dx.Saving()) {
        m_bFromFile = source == 1;
        m_nOption = option == 1;
    }
}

void CWorkDlg::ShowValues()
{
    if (!GetSafeHwnd())
        return;
    CWrkJigChuckDlg::ShowValues();
    ShowShape();
}

// For a box the axis combo shows Z, which has no effect because UpdateControls disables it for
// anything but a bar.
void CWorkDlg::ShowShape()
{
    const std::wstring text = TxShapeSummary(m_nShape, m_dParam, m_strShapeFile);
    Control(kShapeText).text = text.empty() ? L" " : text;
    Control(kBarAxis).selection = axisOf(m_nShape);
    UpdateControls();
}

void CWorkDlg::UpdateControls()
{
    // The button is read instead of m_bFromFile because TakeSource gets here, through
    // UpdateShapeSource, before it has changed that member.
    const bool fromFile = Control(kFromFile).checked;
    Control(kShapeButton).enabled = Control(kAutoBox).enabled = Control(kAutoBar).enabled = !fromFile;
    Control(kWorkFile).enabled = fromFile;
    Control(kBarAxis).enabled = !fromFile && m_bBarKinds && isBar(m_nShape);
    // The bits of kTurningModes count only together with a lathe, while kTurning is enough alone.
    Control(kOption).enabled = ((m_nModeFlags & kTurningModes) && m_bLathe) || (m_nModeFlags & kTurning);
    // Rotation is open only when no flag outside 0x34 is set: 0x10 passes, 0x12 does not because
    // of its 0x02. A lathe never has it.
    const bool rotates = (m_nModeFlags & ~0x34u) == 0 && !m_bLathe;
    for (int axis = 0; axis < 3; ++axis)
        Control(kRotFirst + static_cast<UINT>(axis)).enabled = rotates;
    // a work file brings its own density
    if (m_pDensityDlg)
        m_pDensityDlg->Enable(!fromFile);
}

// Leaves announcing the change to the caller; OnButton calls Changed when the answer is IDOK.
INT_PTR CWorkDlg::EditShape()
{
    const INT_PTR result = RunShapeDialog(0, m_strLibraryPath, m_showErrors);
    if (result != IDOK)
        return result;
    // A bar that comes back with the Z code gets the axis shown in the combo: with X selected,
    // 8706 becomes 11266. Without this, editing a bar's values would turn it upright.
    if (m_nShape == kCylinder && m_bBarKinds)
        m_nShape = barOfAxis(Control(kBarAxis).selection);
    ShowShape();
    return result;
}

void CWorkDlg::OnButton(UINT id)
{
    if (id == kShapeButton) {
        if (EditShape() == IDOK)
            Changed(true, true);
    } else if (id == kMachineWork)
        OnMachineWork();
    else if (id == kFromWorkCoord)
        PositionFromWorkCoord();
    else if (id == kAutoBox || id == kAutoBar)
        SizeFromLastRun(id == kAutoBox ? kBox : kCylinder);
}

bool CWorkDlg::SizeFromLastRun(int32_t shape)
{
    tagGUIPackParams block{};
    const GuiAutoWorkSize size{block};
    const GuiPackCounts count{block};
    const GuiPackShape asked{block};
    count.ints() = 1;
    asked.code() = shape;
    // Nothing of the item has been touched up to here, so a failure leaves the page as it was.
    if (guiAutoCalcWorkSize(&block) != 0)
        return false;
    // Comes before the members are overwritten, so that a field still being edited cannot put its
    // old text over the new values.
    ApplyFocusedEdit();
    m_nShape = asked.code();
    std::copy_n(block.dbls, kWrkShapeDims, m_dParam);
    m_ptPos = {size.place(0), size.place(1), size.place(2)};
    PushUndo();
    m_bModified = 1;
    UpdateData(false);
    // UpdateData does not cover the shape's summary and the bar's axis, so they are brought up to
    // date separately.
    ShowShape();
    Changed(true, true);
    return true;
}

// Of the chooser's results only the origin is taken. If its box was ticked, the additional offsets
// are already part of that origin and must not be added here.
void CWorkDlg::PositionFromWorkCoord()
{
    CWCoordSelect chooser(this);
    if (m_pCoordItems)
        chooser.SetCoordItems(*m_pCoordItems);
    if (chooser.DoModal() != IDOK)
        return;
    ApplyFocusedEdit();
    m_ptPos = chooser.m_vPos;
    PushUndo();
    m_bModified = 1;
    UpdateData(false);
    Changed(false, true);
}

// The dialog works on its own copies, which come back only after OK, so a cancel changes nothing.
void CWorkDlg::OnMachineWork()
{
    CSetVmWorkDlg machine(this);
    machine.m_nFileMode = m_bVmFlag ? 1 : 0;
    machine.m_strPath = m_strVmText;
    std::copy_n(m_dVmValue, 3, machine.m_dPos);
    machine.m_crColor = m_crColor;
    machine.m_chooseFile = m_chooseStlFile;
    if (machine.DoModal() != IDOK)
        return;
    m_bVmFlag = machine.m_nFileMode;
    m_strVmText = machine.m_strPath;
    std::copy_n(machine.m_dPos, 3, m_dVmValue);
    m_crColor = machine.m_crColor;
    m_bModified = 1;
    Changed(true, true);
}

// m_bModified is not set for the slider. IsModified compares the density with the first one, so a
// slider moved away and back counts as unchanged.
void CWorkDlg::FormMoved(UINT id, int position)
{
    CWrkJigChuckDlg::FormMoved(id, position);
    if (id != CDensitySliderDlg::kSlider || !m_pDensityDlg)
        return;
    m_pDensityDlg->UpdateDensityText();
    TakeModelPage();
}

void CWorkDlg::FormClicked(UINT id)
{
    CWrkJigChuckDlg::FormClicked(id);
    if (id == kFromShape || id == kFromFile)
        TakeSource(Control(kFromFile).checked);
}

void CWorkDlg::TakeSource(bool fromFile)
{
    // Stands before the comparison on purpose: a click on the file button already chosen still
    // reads the file again, while Changed follows only a real switch.
    UpdateShapeSource();
    if (fromFile == (m_bFromFile != 0))
        return;
    m_bFromFile = fromFile ? 1 : 0;
    m_bModified = 1;
    Changed(true, true);
}

// A path typed while the stock comes from a shape is kept and marks the item modified, but the
// solid does not depend on it, so Changed is not called.
void CWorkDlg::TakeTyped(UINT id, const std::wstring& text)
{
    if (id == kWorkFile && text != m_strWorkFile) {
        m_strWorkFile = text;
        m_bModified = 1;
        if (m_bFromFile)
            Changed(true, true);
    } else if (id == CSetPrecBufsizeDlg::kPrecision || id == CSetPrecBufsizeDlg::kBufferSize) {
        TakeModelPage(); // the settings of the stock model change no solid
    }
}

void CWorkDlg::FormSelected(UINT id, int index)
{
    CWrkJigChuckDlg::FormSelected(id, index);
    // Choosing the axis the bar already has is ignored, and so is any choice while the shape is a
    // box.
    if (id == kBarAxis && isBar(m_nShape) && barOfAxis(index) != m_nShape) {
        m_nShape = barOfAxis(index);
        m_bModified = 1;
        Changed(true, true);
    } else if (id == kOption && (index == 1) != (m_nOption != 0)) {
        m_nOption = index == 1; // the engine reads it; the solid stays
        m_bModified = 1;
    }
}

// With a range of 10 to 2000, a stock that came with 5000 passes untouched, while a typed 3000 is
// reported, becomes 2000 in the control and is then fetched into m_dBufferSize. Without the grid's
// part there is nothing to check and the answer is true.
bool CWorkDlg::CheckModelSettings()
{
    // a size the stock came with goes on as it came; only one the user gave is checked
    const bool given = std::fabs(m_dBufferSize - m_dOrgBufferSize) > 1e-10;
    if (!m_pPrecBufDlg || !given || m_pPrecBufDlg->CheckBufferSize())
        return true;
    TakeModelPage();
    return false;
}

// The mode decides which settings count: precision and buffer size for the grid, density for the
// tile stock. The two sizes are compared with a tolerance because they are floating-point values
// that pass through text fields.
bool CWorkDlg::IsModified() const
{
    constexpr double kSame = 1e-10;
    const bool modelChanged = (m_nModeFlags & kGridStock)
                                  ? std::fabs(m_dPrecision - m_dOrgPrecision) > kSame ||
                                        std::fabs(m_dBufferSize - m_dOrgBufferSize) > kSame
                                  : (m_nModeFlags & kTileStock) && m_nDensity != m_nOrgDensity;
    return m_bModified != 0 || modelChanged;
}
