// The jig dialog as a form over the item record.
#include "workdlg/jig_chuck_dlg.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

#include "mfc/string_table.h"
#include "workdlg/setup_format.h"
#include "workdlg/shape_kinds.h"
#include "workdlg/wrkjig_shape_dlg.h"

namespace {

constexpr UINT kTextCaption = 711, kTextShapeButton = 20257, kTextPosition = 20333, kTextRotation = 1642,
               kTextColor = 2257;
using J = CJigChuckDlg;

constexpr TxStringEntry kStrings[] = {
    {kTextCaption, L"Jig"},
};
[[maybe_unused]] const bool g_stringsAdded = (AfxAddStrings(kStrings), true);

constexpr UINT kPositionLabel = 1856, kRotationLabel = 1643;
using K = TxFormKind;
constexpr TxFormItem kItems[] = {
    {J::kShapeButton, K::PushButton, kTextShapeButton, 0, 0},
    {J::kShapeText, K::Label, 0, 0, 1, 1, 3},
    {kPositionLabel, K::Label, kTextPosition, 1, 0},
    {J::kPosX, K::Edit, J::kPosX, 2, 0},
    {J::kPosX + 1, K::Edit, J::kPosX + 1, 3, 0},
    {J::kPosX + 2, K::Edit, J::kPosX + 2, 4, 0},
    {kRotationLabel, K::Label, kTextRotation, 1, 2},
    {J::kRotFirst, K::Edit, J::kRotFirst, 2, 2},
    {J::kRotFirst + 1, K::Edit, J::kRotFirst + 1, 3, 2},
    {J::kRotFirst + 2, K::Edit, J::kRotFirst + 2, 4, 2},
    {J::kColor, K::ColorButton, kTextColor, 5, 0},
};
[[maybe_unused]] const bool g_layoutAdded = (AfxAddFormLayout({J::IDD, kTextCaption, kItems}), true);

enum : int32_t { kCylinder = 8706, kCylinderX = 11266, kCylinderY = 11522 };

double* coordinate(txpos& p, int axis) { return axis == 0 ? &p.x : axis == 1 ? &p.y : &p.z; }

} // namespace

std::wstring TxShapeSummary(int32_t code, const double* values, const std::wstring& file)
{
    std::wstring text;
    const bool bar = code == kCylinder || code == kCylinderX || code == kCylinderY;
    if (const TxShapeKind* kind = TxFindShapeKind(bar ? kCylinder : code)) {
        text = kind->name;
        if (TxIsFileShape(*kind)) {
            text += L": " + file;
        } else {
            for (size_t v = 0; v < kind->values.size(); ++v)
                text += std::wstring(v ? L", " : L": ") + kind->values[v].name + L" " +
                        TxSetupNumberText(values[kind->values[v].index]);
        }
    }
    return text;
}

BOOL CJigChuckDlg::OnInitDialog()
{
    KeepOpeningRecord();
    const BOOL shown = CWrkJigChuckDlg::OnInitDialog();
    ShowShape();
    return shown;
}

void CJigChuckDlg::DoDataExchange(TxFormExchange& dx)
{
    for (int axis = 0; axis < 3; ++axis) {
        for (auto [first, point] : {std::pair{kPosX, &m_ptPos}, std::pair{kRotFirst, &m_ptRot}}) {
            const UINT id = first + static_cast<UINT>(axis);
            std::wstring text = TxSetupNumberText(*coordinate(*point, axis));
            dx.Text(id, text);
            if (dx.Saving())
                *coordinate(*point, axis) = TxSetupNumber(text);
        }
    }
    dx.Color(kColor, m_crColor);
}

void CJigChuckDlg::ShowShape()
{
    const std::wstring text = TxShapeSummary(m_nShape, m_dParam, m_strShapeFile);
    Control(kShapeText).text = text.empty() ? L" " : text;
}

INT_PTR CJigChuckDlg::EditShape()
{
    const INT_PTR result = RunShapeDialog(1, m_strLibraryPath, m_showErrors);
    if (result == IDOK)
        ShowShape();
    return result;
}

void CJigChuckDlg::OnButton(UINT id)
{
    if (id == kShapeButton)
        EditShape();
}

void CJigChuckDlg::OnOK()
{
    UpdateData(true);
    EndKeeping();
}

void CJigChuckDlg::OnCancel() { EndRestoring(); }
