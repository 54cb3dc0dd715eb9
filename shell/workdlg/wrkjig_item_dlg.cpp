// The item record kept by an item dialog.
#include "workdlg/wrkjig_item_dlg.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <tuple>
#include <utility>

#include "gui_work_views.h"
#include "workdlg/setup_format.h"
#include "workdlg/wrkjig_shape_dlg.h"

namespace {

// Placements closer than this are the same placement.
constexpr double kSamePlacement = 1e-10;

// Compares axis by axis, not by distance; a difference of exactly 1e-10 still counts as the same.
bool samePoint(const txpos& a, const txpos& b)
{
    return std::fabs(a.x - b.x) <= kSamePlacement && std::fabs(a.y - b.y) <= kSamePlacement &&
           std::fabs(a.z - b.z) <= kSamePlacement;
}

// wcsnlen stops at the field's size, so a field filled to its last character without a terminating
// zero is not read past its end.
std::wstring fieldText(const wchar_t* field, size_t size) { return std::wstring(field, wcsnlen(field, size)); }

double* coordinate(txpos& p, int axis) { return axis == 0 ? &p.x : axis == 1 ? &p.y : &p.z; }

} // namespace

// The size counts characters including the terminating zero and must be at least 1, since size - 1
// would wrap at 0. With a size of 4, "abcdef" is stored as "abc".
void TxCopyToField(const std::wstring& text, wchar_t* field, size_t size)
{
    const size_t n = std::min(text.size(), size - 1);
    std::copy_n(text.begin(), n, field);
    field[n] = L'\0';
}

// Takes the record over whole and always returns 0. It neither sets m_bModified nor calls Changed,
// so loading an item does not count as an edit.
int CWrkJigChuckDlg::SetItem(const tagWrkJigInterface& r, BOOL undo)
{
    // Compared before the members are overwritten; afterwards the old placement is gone.
    const bool moved = !samePoint(r.pos, m_ptPos) || !samePoint(r.rot, m_ptRot);
    m_nId = r.id;
    m_strName = fieldText(r.name, kWrkNameChars);
    m_ptPos = r.pos;
    m_ptRot = r.rot;
    m_crColor = r.col;
    m_nShape = r.shape;
    std::copy_n(r.dims, kWrkShapeDims, m_dParam);
    m_strShapeFile = fieldText(r.path, kWrkPathChars);
    m_bNoCollision = r.donot_collisioncheck;
    m_strWorkFile = fieldText(r.wrkfile, kWrkPathChars);
    m_bFromFile = r.has_wrkfile;
    m_nOption = r.chucktype;
    m_dPrecision = r.prec;
    m_dBufferSize = r.modelmemory;
    m_nDensity = r.fineness;
    m_bNoCut = r.donotcut;
    m_bVmFlag = r.vmstl;
    m_strVmText = fieldText(r.vmstlpath, kWrkPathChars);
    m_dVmValue[0] = r.vmdiff.x, m_dVmValue[1] = r.vmdiff.y, m_dVmValue[2] = r.vmdiff.z;
    m_bJawPos = r.clamp;
    m_dJawPos = r.clampval;
    m_nJawShape = r.jawshape;
    std::copy_n(r.jawdims, kWrkShapeDims, m_dJawParam);
    m_strJawFile = fieldText(r.jawpath, kWrkPathChars);
    // PushUndo records the members, so it has to run after the new placement is in them.
    if (undo && moved)
        PushUndo();
    return 0;
}

// The mirror of SetItem: a field added to one needs its line in the other, or the value is lost
// when the record goes through the page.
int CWrkJigChuckDlg::GetItem(tagWrkJigInterface& r)
{
    r.id = m_nId;
    TxCopyToField(m_strName, r.name, kWrkNameChars);
    r.pos = m_ptPos;
    r.rot = m_ptRot;
    r.col = m_crColor;
    r.shape = m_nShape;
    std::copy_n(m_dParam, kWrkShapeDims, r.dims);
    TxCopyToField(m_strShapeFile, r.path, kWrkPathChars);
    r.donot_collisioncheck = static_cast<int16_t>(m_bNoCollision);
    TxCopyToField(m_strWorkFile, r.wrkfile, kWrkPathChars);
    r.has_wrkfile = static_cast<int16_t>(m_bFromFile);
    r.chucktype = m_nOption;
    r.prec = m_dPrecision;
    r.modelmemory = m_dBufferSize;
    r.fineness = m_nDensity;
    r.donotcut = static_cast<int16_t>(m_bNoCut);
    r.vmstl = static_cast<int16_t>(m_bVmFlag);
    TxCopyToField(m_strVmText, r.vmstlpath, kWrkPathChars);
    r.vmdiff = txpos{m_dVmValue[0], m_dVmValue[1], m_dVmValue[2]};
    r.clamp = static_cast<int16_t>(m_bJawPos);
    r.clampval = m_dJawPos;
    r.jawshape = m_nJawShape;
    std::copy_n(m_dJawParam, kWrkShapeDims, r.jawdims);
    TxCopyToField(m_strJawFile, r.jawpath, kWrkPathChars);
    return 0;
}

int CWrkJigChuckDlg::SetModelBox(const txpos* min, const txpos* max)
{
    if (min)
        m_ptMin = *min;
    if (max)
        m_ptMax = *max;
    return 0;
}

// Works on a copy in a parameter block, so any result but IDOK leaves the item untouched. It sets
// m_bModified but does not call Changed itself.
INT_PTR CWrkJigChuckDlg::RunShapeDialog(int kind, const std::wstring& library, const std::function<void()>& showErrors)
{
    constexpr int32_t kCylinder = 8706, kCylinderX = 11266, kCylinderY = 11522;
    tagGUIPackParams block{};
    // The count and shape views write straight into the block, which is what the dialog receives.
    const GuiPackCounts count{block};
    const GuiPackShape shape{block};
    count.ints() = 1;
    count.dbls() = kWrkShapeDims;
    count.paths() = 1;
    // A code of 11266 or 11522 goes in as 8706; every other shape goes in unchanged.
    shape.code() = m_nShape == kCylinderX || m_nShape == kCylinderY ? kCylinder : m_nShape;
    TxCopyToField(m_strShapeFile, shape.file(), kGuiPathChars);
    std::copy_n(m_dParam, kWrkShapeDims, block.dbls);
    CSetWrkJigShape dialog;
    dialog.m_showErrors = showErrors;
    const INT_PTR result = dialog.RunModal(kind, m_bLathe != 0, &block, library);
    if (result != IDOK)
        return result;
    m_nShape = shape.code();
    m_strShapeFile = std::wstring(shape.file(), wcsnlen(shape.file(), kGuiPathChars));
    std::copy_n(block.dbls, kWrkShapeDims, m_dParam);
    m_bModified = 1;
    return result;
}

void CWrkJigChuckDlg::Changed(bool rebuild, bool fit)
{
    if (m_changed)
        m_changed(rebuild, fit);
}

// Before the window exists there is nothing to fill; the members hold the values until then.
void CWrkJigChuckDlg::ShowValues()
{
    if (GetSafeHwnd())
        UpdateData(false);
}

void CWrkJigChuckDlg::StartUndo()
{
    m_undo = {{m_ptPos, m_ptRot}};
    m_undoAt = 0;
}

// A new step drops the steps that were undone. With four placements and m_undoAt at 1, the list is
// cut to two, the new one is appended and m_undoAt becomes 2.
void CWrkJigChuckDlg::PushUndo()
{
    if (m_undo.empty())
        StartUndo();
    m_undo.resize(m_undoAt + 1);
    m_undo.emplace_back(m_ptPos, m_ptRot);
    m_undoAt = m_undo.size() - 1;
}

BOOL CWrkJigChuckDlg::ApplyFocusedEdit()
{
    // what was typed is the item's already; it becomes a step of its own
    if (m_undo.empty())
        StartUndo();
    // These are references into m_undo; PushUndo resizes the list, so they must not be used after
    // it.
    const auto& [pos, rot] = m_undo[m_undoAt];
    if (samePoint(pos, m_ptPos) && samePoint(rot, m_ptRot))
        return FALSE;
    PushUndo();
    return TRUE;
}

// Typed values are recorded first, so undo can return to them. From the list [A] with B typed, the
// list becomes [A, B] and stepping back shows A. Typing also cuts off the undone steps, so a step
// forward right after it returns false.
bool CWrkJigChuckDlg::StepPlacement(bool back)
{
    ApplyFocusedEdit();
    if (back ? m_undoAt == 0 : m_undoAt + 1 >= m_undo.size())
        return false;
    m_undoAt = back ? m_undoAt - 1 : m_undoAt + 1;
    std::tie(m_ptPos, m_ptRot) = m_undo[m_undoAt];
    m_bModified = 1;
    UpdateData(false);
    // Only the placement differs, so the solid is not rebuilt, but the preview is fitted again.
    Changed(false, true);
    return true;
}

// Every shortcut other than Undo steps forward. The shortcut counts as handled even at the end of
// the list, where nothing moves.
bool CWrkJigChuckDlg::FormShortcut(TxFormShortcut shortcut)
{
    StepPlacement(shortcut == TxFormShortcut::Undo);
    return true;
}

// Position and rotation edits have consecutive ids per axis, so 1842 to 1844 are x, y, z of the
// position and 1756 to 1758 those of the rotation. The text starts as the present value and is
// parsed back only when saving.
void CWrkJigChuckDlg::ExchangePlacement(TxFormExchange& dx)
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
}

// Stores the value without an undo step; ApplyFocusedEdit makes the step later, so typing "125"
// does not leave one step per digit.
void CWrkJigChuckDlg::FormTyped(UINT id, const std::wstring& text)
{
    CTxFormDialog::FormTyped(id, text);
    if (Control(id).text != text)
        return; // the edit did not take it
    for (int axis = 0; axis < 3; ++axis) {
        for (auto [first, point] : {std::pair{kPosX, &m_ptPos}, std::pair{kRotFirst, &m_ptRot}}) {
            // Id 1843 matches the position at axis 1 and so sets m_ptPos.y.
            if (id != first + static_cast<UINT>(axis))
                continue;
            *coordinate(*point, axis) = TxSetupNumber(text);
            m_bModified = 1;
            Changed(false, true);
            return;
        }
    }
    // Reached only for ids outside the six placement edits, since a match returns above.
    TakeTyped(id, text);
}
