// The stock dialog as a form over the item record.
#include "workdlg/work_dlg.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

#include "mfc/string_table.h"
#include "workdlg/setup_format.h"
#include "workdlg/shape_kinds.h"
#include "workdlg/wcoord_select.h"
#include "workdlg/wrkjig_shape_dlg.h"

namespace {

constexpr UINT kTextCaption = 708, kTextFromShape = 20256, kTextFromFile = 1961, kTextShapeButton = 20257,
               kTextWorkFile = 1962, kTextOption = 20146, kTextOptionFirst = 20236, kTextOptionSecond = 20237,
               kTextBarAxis = 20201, kTextAxisX = 33068, kTextAxisY = 33069, kTextAxisZ = 33070,
               kTextPosition = 20333, kTextRotation = 1642;
using W = CWorkDlg;

constexpr TxStringEntry kStrings[] = {
    {kTextCaption, L"Stock"},
    {kTextFromShape, L"A shape"},
    {kTextFromFile, L"A work file"},
    {kTextShapeButton, L"Shape..."},
    {kTextWorkFile, L"Work file"},
    {kTextOption, L"Diameters given"},
    {kTextOptionFirst, L"Outer diameter"},
    {kTextOptionSecond, L"Inner diameter"},
    {kTextBarAxis, L"Bar axis"},
    {kTextAxisX, L"Along X"},
    {kTextAxisY, L"Along Y"},
    {kTextAxisZ, L"Along Z"},
    {kTextPosition, L"Position"},
    {kTextRotation, L"Rotation (degrees)"},
    {W::kPosX, L"X"},
    {W::kPosX + 1, L"Y"},
    {W::kPosX + 2, L"Z"},
    {W::kRotFirst, L"About X"},
    {W::kRotFirst + 1, L"About Y"},
    {W::kRotFirst + 2, L"About Z"},
};
[[maybe_unused]] const bool g_stringsAdded = (AfxAddStrings(kStrings), true);

constexpr UINT kPositionLabel = 1856, kRotationLabel = 1643;
using K = TxFormKind;
constexpr TxFormItem kItems[] = {
    {W::kFromShape, K::RadioButton, kTextFromShape, 0, 0},
    {W::kFromFile, K::RadioButton, kTextFromFile, 0, 1},
    {W::kShapeButton, K::PushButton, kTextShapeButton, 1, 0},
    {W::kShapeText, K::Label, 0, 1, 1, 1, 3},
    {W::kBarAxis, K::ComboDropList, kTextBarAxis, 2, 0},
    {W::kWorkFile, K::BrowseEdit, kTextWorkFile, 3, 0, 1, 3},
    {kPositionLabel, K::Label, kTextPosition, 4, 0},
    // its text is the coordinate watch pane's command of the same number
    {W::kFromWorkCoord, K::PushButton, W::kFromWorkCoord, 4, 1},
    {W::kPosX, K::Edit, W::kPosX, 5, 0},
    {W::kPosX + 1, K::Edit, W::kPosX + 1, 6, 0},
    {W::kPosX + 2, K::Edit, W::kPosX + 2, 7, 0},
    {kRotationLabel, K::Label, kTextRotation, 4, 2},
    {W::kRotFirst, K::Edit, W::kRotFirst, 5, 2},
    {W::kRotFirst + 1, K::Edit, W::kRotFirst + 1, 6, 2},
    {W::kRotFirst + 2, K::Edit, W::kRotFirst + 2, 7, 2},
    {W::kOption, K::ComboDropList, kTextOption, 8, 0},
};
[[maybe_unused]] const bool g_layoutAdded = (AfxAddFormLayout({W::IDD, kTextCaption, kItems}), true);

enum : int32_t { kBox = 8451, kCylinder = 8706, kCylinderX = 11266, kCylinderY = 11522 };
constexpr int kAxisX = 0, kAxisY = 1, kAxisZ = 2;

bool isBar(int32_t code) { return code == kCylinder || code == kCylinderX || code == kCylinderY; }

int axisOf(int32_t code) { return code == kCylinderX ? kAxisX : code == kCylinderY ? kAxisY : kAxisZ; }
int32_t barOfAxis(int axis) { return axis == kAxisX ? kCylinderX : axis == kAxisY ? kCylinderY : kCylinder; }

double* coordinate(txpos& p, int axis) { return axis == 0 ? &p.x : axis == 1 ? &p.y : &p.z; }

// The tile-stock modes and the 5-axis grid turn a bar to any axis; the lathe's stays on Z.
constexpr uint32_t kTileModes = 0x10, kFiveAxisGrid = 0x02;
// The two-way option is the turning machines'.
constexpr uint32_t kTurningModes = 0x14, kTurning = 0x08;

} // namespace

BOOL CWorkDlg::OnInitDialog()
{
    m_before = tagWrkJigInterface{};
    GetItem(m_before);
    m_bBarKinds = ((m_nModeFlags & kTileModes) && !m_bLathe) || (m_nModeFlags & kFiveAxisGrid);
    SetItems(kBarAxis, {TxSetupString(kTextAxisX), TxSetupString(kTextAxisY), TxSetupString(kTextAxisZ)});
    SetItems(kOption, {TxSetupString(kTextOptionFirst), TxSetupString(kTextOptionSecond)});
    const BOOL shown = CTxFormDialog::OnInitDialog();
    ShowShape();
    return shown;
}

void CWorkDlg::DoDataExchange(TxFormExchange& dx)
{
    int source = m_bFromFile ? 1 : 0;
    dx.Radio(kFromShape, source);
    dx.Text(kWorkFile, m_strWorkFile);
    for (int axis = 0; axis < 3; ++axis) {
        for (auto [first, point] : {std::pair{kPosX, &m_ptPos}, std::pair{kRotFirst, &m_ptRot}}) {
            const UINT id = first + static_cast<UINT>(axis);
            std::wstring text = TxSetupNumberText(*coordinate(*point, axis));
            dx.Text(id, text);
            if (dx.Saving())
                *coordinate(*point, axis) = TxSetupNumber(text);
        }
    }
    int option = m_nOption ? 1 : 0;
    dx.Index(kOption, option);
    if (dx.Saving()) {
        m_bFromFile = source == 1;
        m_nOption = option == 1;
    }
}

void CWorkDlg::ShowShape()
{
    std::wstring text;
    const int32_t code = isBar(m_nShape) ? kCylinder : m_nShape;
    if (const TxShapeKind* kind = TxFindShapeKind(code)) {
        text = kind->name;
        if (TxIsFileShape(*kind)) {
            text += L": " + m_strShapeFile;
        } else {
            for (size_t v = 0; v < kind->values.size(); ++v)
                text += std::wstring(v ? L", " : L": ") + kind->values[v].name + L" " +
                        TxSetupNumberText(m_dParam[kind->values[v].index]);
        }
    }
    Control(kShapeText).text = text.empty() ? L" " : text;
    Control(kBarAxis).selection = axisOf(m_nShape);
    UpdateControls();
}

void CWorkDlg::UpdateControls()
{
    const bool fromFile = Control(kFromFile).checked;
    Control(kShapeButton).enabled = !fromFile;
    Control(kWorkFile).enabled = fromFile;
    Control(kBarAxis).enabled = !fromFile && m_bBarKinds && isBar(m_nShape);
    Control(kOption).enabled = ((m_nModeFlags & kTurningModes) && m_bLathe) || (m_nModeFlags & kTurning);
    const bool rotates = (m_nModeFlags & ~0x34u) == 0 && !m_bLathe;
    for (int axis = 0; axis < 3; ++axis)
        Control(kRotFirst + static_cast<UINT>(axis)).enabled = rotates;
}

INT_PTR CWorkDlg::EditShape()
{
    tagGUIPackParams block{};
    block.leadInts[0] = 1;
    block.leadInts[2] = kWrkShapeDims;
    block.leadInts[4] = 1;
    block.ints[0] = isBar(m_nShape) ? kCylinder : m_nShape;
    TxCopyToField(m_strShapeFile, block.paths[0], kGuiPathChars);
    std::copy_n(m_dParam, kWrkShapeDims, block.dbls);
    CSetWrkJigShape shape;
    const INT_PTR result = shape.RunModal(0, m_bLathe != 0, &block, m_strLibraryPath);
    if (result != IDOK)
        return result;
    m_nShape = block.ints[0];
    m_strShapeFile = std::wstring(block.paths[0], wcsnlen(block.paths[0], kGuiPathChars));
    std::copy_n(block.dbls, kWrkShapeDims, m_dParam);
    if (m_nShape == kCylinder && m_bBarKinds)
        m_nShape = barOfAxis(Control(kBarAxis).selection);
    m_bModified = 1;
    ShowShape();
    return result;
}

void CWorkDlg::OnButton(UINT id)
{
    if (id == kShapeButton)
        EditShape();
    else if (id == kFromWorkCoord)
        PositionFromWorkCoord();
}

void CWorkDlg::PositionFromWorkCoord()
{
    CWCoordSelect chooser(this);
    if (m_pCoordItems)
        chooser.SetCoordItems(*m_pCoordItems);
    if (chooser.DoModal() != IDOK)
        return;
    UpdateData(true); // what was typed into the other edits stays
    m_ptPos = chooser.m_vPos;
    UpdateData(false);
}

void CWorkDlg::FormClicked(UINT id)
{
    CWrkJigChuckDlg::FormClicked(id);
    if (id == kFromShape || id == kFromFile)
        UpdateControls();
}

void CWorkDlg::FormSelected(UINT id, int index)
{
    CWrkJigChuckDlg::FormSelected(id, index);
    if (id == kBarAxis && isBar(m_nShape))
        m_nShape = barOfAxis(index);
}

void CWorkDlg::OnOK()
{
    UpdateData(true);
    tagWrkJigInterface after{};
    GetItem(after);
    if (std::memcmp(&after, &m_before, sizeof after) != 0)
        m_bModified = 1;
    EndDialog(IDOK);
}

void CWorkDlg::OnCancel()
{
    const int16_t modified = m_bModified;
    SetItem(m_before, FALSE);
    m_bModified = modified;
    EndDialog(IDCANCEL);
}

bool CWorkDlg::IsModified() const { return m_bModified != 0; }
