// The jig dialog as a form over the item record.
#include "workdlg/jig_chuck_dlg.h"
#include "gui_work_views.h"
#include "workdlg/set_wrkjig_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <memory>

#include "string_table.h"
#include "workdlg/chuck_jaw_shape_dlg.h"
#include "workdlg/setup_format.h"
#include "workdlg/shape_kinds.h"
#include "workdlg/wrkjig_shape_dlg.h"

namespace {

// Runs the jig or chuck page over the item members it inherits: the shape summary, the placement,
// the colour and the jaw position. Edits reach the members through the form handlers or
// DoDataExchange, and accepted edits are passed on through Changed. Shape edits go through a modal
// dialog that works on separate blocks, so members change only on IDOK. The jaw controls depend on
// the chuck flag, the jaw kind and the grip diameter, so EnableJawPosition has to run after a
// change to one of these.
constexpr UINT kTextCaption = 711, kTextShapeButton = 20257, kTextPosition = 20333, kTextRotation = 1642,
               kTextColor = 2257, kTextJawPosOn = 20623, kTextJawPos = 2378, kTextFromGrip = 21904,
               kTextBack = 29818, kTextForward = 29819;
using J = CJigChuckDlg;

constexpr UINT kRotationLabel = 1643;
#include "workdlg/jig_chuck_dlg.txres.inc"

enum : int32_t { kCylinder = 8706, kCylinderX = 11266, kCylinderY = 11522 };
// The jaw kinds whose position can be computed from a gripped diameter. SetGripDiameter and
// TxJawPositionForGrip must agree on this set.
enum : int32_t { kBlockJaw = 21765, kOuterJaw = 20743, kInnerJaw = 20999 };

// Puts one chuck part into words by looking its code up in the given table; an unknown code gives
// an empty text. Each value is read through its own index, so the table's order sets the wording,
// not the position in the array. Values 100 and 40 named A and B read "Kind: A 100, B 40", number
// format aside.
std::wstring chuckPartSummary(std::span<const TxChuckPartKind> kinds, int32_t code, const double* values,
                              const std::wstring& file)
{
    const auto kind = std::find_if(kinds.begin(), kinds.end(), [code](const TxChuckPartKind& k) { return k.code == code; });
    if (kind == kinds.end())
        return {};
    std::wstring text = kind->name;
    for (size_t v = 0; v < kind->values.size(); ++v)
        text += std::wstring(v ? L", " : L": ") + kind->values[v].name + L" " +
                TxSetupNumberText(values[kind->values[v].index]);
    // The file follows the values, or comes straight after the name when the kind has none.
    if (kind->fileKind)
        text += (kind->values.empty() ? L": " : L", ") + file;
    return text;
}

} // namespace

std::wstring TxShapeSummary(int32_t code, const double* values, const std::wstring& file)
{
    std::wstring text;
    // The three cylinder codes share one table entry, so each is looked up as kCylinder and they
    // read alike.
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

// Works from half the diameter and the jaw's own values. For diameter 40 and a block jaw with p[1]
// = 10 and p[2] = 50, mode 0 gives 50 - 20 = 30 and any other mode gives 50 + 10 - 20 = 40.
double TxJawPositionForGrip(int32_t jawCode, const double* p, double diameter, int mode)
{
    const double half = diameter / 2;
    switch (jawCode) {
    case kBlockJaw: return mode == 0 ? p[2] - half : p[2] + p[1] - half;
    case kOuterJaw: return mode == 0 ? p[3] - half : p[3] + p[1] - half;
    // The inner jaw reverses the roles of the modes: p[1] counts in mode 0 only. With p[1] = 10,
    // p[2] = 30, p[3] = 60 and diameter 40, mode 0 gives 60 - (20 + 30 - 10) = 20 and mode 1 gives
    // 60 - 20 = 40.
    case kInnerJaw: return mode == 0 ? p[3] - (half + p[2] - p[1]) : p[3] - half;
    default: return 0;
    }
}

BOOL CJigChuckDlg::OnInitDialog()
{
    const BOOL shown = CWrkJigChuckDlg::OnInitDialog();
    for (UINT id : {kJawPosOn, kJawPos, kJawPosFromGrip, kJawPosLabel})
        Control(id).visible = m_bChuck != 0;
    // a chuck turns about the spindle: only its third angle is free
    for (UINT id : {kRotFirst, kRotFirst + 1})
        Control(id).enabled = m_bChuck == 0;
    EnableJawPosition();
    ShowShape();
    // The menu reports only an item's index, so this list and the texts built from it below must
    // keep the same order; OnMenu turns the index back into a command.
    m_positionCommands = {CSetWrkJigList::kZero,         CSetWrkJigList::kFromWorkCoord, CSetWrkJigList::kAddWorkCoord,
                          CSetWrkJigList::kTopToOrigin,  CSetWrkJigList::kBottomToOrigin, CSetWrkJigList::kTopFromPos,
                          CSetWrkJigList::kBottomFromPos, kBack, kForward};
    std::vector<std::wstring> texts;
    for (UINT command : m_positionCommands)
        texts.push_back(command == kBack      ? TxLoadString(kTextBack)
                        : command == kForward ? TxLoadString(kTextForward)
                                              : TxPlacementText(command));
    SetItems(kPositionMenu, std::move(texts));
    StartUndo();
    return shown;
}

void CJigChuckDlg::OnMenu(UINT id, int item)
{
    if (id == kPositionMenu && item >= 0 && item < static_cast<int>(m_positionCommands.size()))
        RunPositionCommand(m_positionCommands[static_cast<size_t>(item)]);
}

void CJigChuckDlg::RunPositionCommand(UINT command)
{
    if (command == kBack || command == kForward) {
        StepPlacement(command == kBack);
        return;
    }
    // Must come before the command runs, so that a value still being typed is part of the
    // placement it works on.
    ApplyFocusedEdit();
    if (!TxRunPlacementCommand(command, m_ptPos, m_ptRot, m_ptMin, m_ptMax, m_pCoordItems.get(), this))
        return;
    // The step is recorded after the command has changed the members; a command that returns false
    // leaves no step and does not mark the page modified.
    PushUndo();
    m_bModified = 1;
    UpdateData(false);
    Changed(false, true);
}

void CJigChuckDlg::ShowValues()
{
    // Without a window there is nothing to refresh; OnInitDialog shows the shape and sets the jaw
    // controls itself.
    if (!GetSafeHwnd())
        return;
    CWrkJigChuckDlg::ShowValues();
    ShowShape();
    EnableJawPosition();
}

void CJigChuckDlg::EnableJawPosition()
{
    const bool usable = m_bChuck && m_nJawShape != kStlJaw;
    for (UINT id : {kJawPosOn, kJawPos, kJawPosLabel})
        Control(id).enabled = usable;
    // The button needs a positive diameter as well, since kNoGripDiameter is negative and
    // JawPositionFromGrip would do nothing.
    Control(kJawPosFromGrip).enabled = usable && m_dGripDiameter > 0;
}

// The jaw kind is read at the time of the call, so the jaw shape has to be set first. Other kinds
// drop the diameter, which disables the button.
void CJigChuckDlg::SetGripDiameter(double diameter, int mode)
{
    m_nGripMode = mode;
    const bool follows = m_nJawShape == kBlockJaw || m_nJawShape == kOuterJaw || m_nJawShape == kInnerJaw;
    m_dGripDiameter = follows ? diameter : kNoGripDiameter;
    EnableJawPosition();
}

void CJigChuckDlg::JawPositionFromGrip()
{
    if (m_dGripDiameter <= 0)
        return;
    m_dJawPos = TxJawPositionForGrip(m_nJawShape, m_dJawParam, m_dGripDiameter, m_nGripMode);
    Control(kJawPos).text = TxSetupNumberText(m_dJawPos);
    m_bModified = 1;
    // While the jaw position is switched off the new value is only stored, and no change is
    // announced.
    if (m_bJawPos)
        Changed(true, false);
}

void CJigChuckDlg::FormClicked(UINT id)
{
    // The state before the base handler runs is kept, so that only a click that really flips the
    // check counts as a change.
    const bool closed = Control(kJawPosOn).checked;
    CWrkJigChuckDlg::FormClicked(id);
    if (id != kJawPosOn || Control(kJawPosOn).checked == closed)
        return;
    m_bJawPos = Control(kJawPosOn).checked ? 1 : 0;
    m_bModified = 1;
    Changed(true, false);
}

void CJigChuckDlg::TakeTyped(UINT id, const std::wstring& text)
{
    if (id == kJawPos && m_bChuck) {
        m_dJawPos = TxSetupNumber(text);
        m_bModified = 1;
        if (m_bJawPos)
            Changed(true, false);
    }
}

void CJigChuckDlg::FormColored(UINT id, COLORREF color)
{
    CWrkJigChuckDlg::FormColored(id, color);
    // The base handler decides what the control shows; choosing the colour the item already has
    // changes nothing.
    if (id != kColor || Control(kColor).color == m_crColor)
        return;
    m_crColor = Control(kColor).color;
    m_bModified = 1;
    Changed(true, false);
}

void CJigChuckDlg::DoDataExchange(TxFormExchange& dx)
{
    ExchangePlacement(dx);
    dx.Color(kColor, m_crColor);
    if (!m_bChuck)
        return;
    // The jaw values pass through locals, so loading the form does not send the stored position
    // through its text form and back. Only saving writes the members.
    bool closed = m_bJawPos != 0;
    dx.Check(kJawPosOn, closed);
    std::wstring travel = TxSetupNumberText(m_dJawPos);
    dx.Text(kJawPos, travel);
    if (dx.Saving()) {
        m_bJawPos = closed ? 1 : 0;
        m_dJawPos = TxSetupNumber(travel);
    }
}

void CJigChuckDlg::ShowShape()
{
    std::wstring text = TxShapeSummary(m_nShape, m_dParam, m_strShapeFile);
    if (m_bChuck) {
        text = chuckPartSummary(CSelectChuckJawShape::ChuckKinds(), m_nShape, m_dParam, m_strShapeFile);
        const std::wstring jaws =
            chuckPartSummary(CSelectChuckJawShape::JawKinds(), m_nJawShape, m_dJawParam, m_strJawFile);
        // An unknown jaw code gives an empty summary, and then no second line is added.
        if (!jaws.empty())
            text += L"\n" + jaws;
    }
    Control(kShapeText).text = text.empty() ? L" " : text;
}

INT_PTR CJigChuckDlg::EditChuckShape()
{
    const auto blockOf = [](int32_t code, const double* values, const std::wstring& file) {
        tagGUIPackParams block{};
        const GuiPackCounts count{block};
        const GuiPackShape shape{block};
        count.ints() = 1;
        count.dbls() = kWrkShapeDims;
        count.paths() = 1;
        shape.code() = code;
        TxCopyToField(file, shape.file(), kGuiPathChars);
        std::copy_n(values, kWrkShapeDims, block.dbls);
        return block;
    };
    // The dialog keeps raw pointers to both blocks, so they must outlive DoModal. They are copies
    // of the members, and any result but IDOK discards them.
    auto chuck = std::make_unique<tagGUIPackParams>(blockOf(m_nShape, m_dParam, m_strShapeFile));
    auto jaws = std::make_unique<tagGUIPackParams>(blockOf(m_nJawShape, m_dJawParam, m_strJawFile));
    CSelectChuckJawShape dialog;
    dialog.m_bLathe = m_bLathe != 0;
    dialog.m_showErrors = m_showErrors;
    dialog.m_pChuckBlock = chuck.get();
    dialog.m_pJawBlock = jaws.get();
    const INT_PTR result = dialog.DoModal();
    if (result != IDOK)
        return result;
    const auto path = [](const tagGUIPackParams& b) {
        const GuiPackShape shape{b};
        // The length is bounded by the field size, so a path that fills the field without a
        // terminator is still read within it.
        return std::wstring(shape.file(), wcsnlen(shape.file(), kGuiPathChars));
    };
    const GuiPackShape chuckShape{*chuck};
    const GuiPackShape jawShape{*jaws};
    m_nShape = chuckShape.code();
    std::copy_n(chuck->dbls, kWrkShapeDims, m_dParam);
    m_strShapeFile = path(*chuck);
    m_nJawShape = jawShape.code();
    std::copy_n(jaws->dbls, kWrkShapeDims, m_dJawParam);
    m_strJawFile = path(*jaws);
    // an STL jaw has no travel to set
    if (m_nJawShape == kStlJaw) {
        m_bJawPos = 0;
        Control(kJawPosOn).checked = false;
    }
    // Runs after the jaw code is replaced, because the enabled state follows from the new kind.
    EnableJawPosition();
    m_bModified = 1;
    return result;
}

INT_PTR CJigChuckDlg::EditShape()
{
    const INT_PTR result = m_bChuck ? EditChuckShape() : RunShapeDialog(1, m_strLibraryPath, m_showErrors);
    if (result == IDOK)
        ShowShape();
    return result;
}

void CJigChuckDlg::OnButton(UINT id)
{
    if (id == kShapeButton) {
        if (EditShape() == IDOK)
            Changed(true, true);
    } else if (id == kJawPosFromGrip)
        JawPositionFromGrip();
}

