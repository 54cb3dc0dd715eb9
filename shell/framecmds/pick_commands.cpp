// The pick commands: the point pick, what the pick tools pick, the pick-list modes that
// collect picks into the pick pane and taking them, and the standard point and relative
// origin the picks are shown against.
#include "framecmds/pick_commands.h"

#include "app/main_frame.h"
#include "app/txshell_app.h"
#include "foundation/busy_flags.h"
#include "gui_pick_reference.h"
#include "picks/pick_wnd.h"
#include "picks/point_dialogs.h"
#include "string_table.h"

namespace {

// The pick-list modes, the point pick and measuring: the tools the attribute means something to.
constexpr long kAttributeTools = 0x1870000;
constexpr long kPickBlocksTaking = 0x640; // element kinds without a detail to take
// The second mask is the first plus bit 0x00200000, so a command tested with it is refused in
// either state.
constexpr DWORD kViewFrozen = 0x80000000, kViewFrozenOrRuler = 0x80200000;
constexpr UINT kTextStandardPointCaption = 20369;

#include "framecmds/pick_commands.txres.inc"

// Every id other than the first two counts as the mode for several picks, so callers must pass
// only pick-list ids.
long pickListMode(UINT id)
{
    switch (id) {
    case ID_PICK_ONE: return kPickOne;
    case ID_PICK_TWO: return kPickTwo;
    default: return kPickSeveral;
    }
}

long pickAttrOf(UINT id) { return id == ID_PICK_ATTR_1 ? 1 : id == ID_PICK_ATTR_2 ? 2 : 0; }

} // namespace

// One refusing bit is enough to disable. View flags of 0x00200000 pass with kViewFrozen but fail
// with kViewFrozenOrRuler.
bool CPickCommands::PickCommandsFree(DWORD refusingViewBits) const
{
    const CTxshellApp& app = App();
    return app.UiBusyFlags <= 0xFFFF && !(app.UiViewFlags & refusingViewBits);
}

void CPickCommands::OnPickPoint()
{
    if (App().UiBusyFlags & kBusyOneBlock)
        return;
    // The command is a toggle: chosen again while the point pick is on, it sets the mode to 0.
    m_core.SetPickMode((m_core.PickMode() & kPickPointTool) ? 0 : kPickPointTool, true);
}

void CPickCommands::OnPickAttr(UINT id)
{
    if (!(App().UiBusyFlags & kBusyOneBlock))
        m_core.SetPickAttribute(pickAttrOf(id));
}

void CPickCommands::OnUpdatePickAttr(CCmdUI* cmdUI)
{
    // With no tool active that uses the attribute, the entries lose their ticks as well as being
    // disabled, so a stored attribute does not show.
    if (!(m_core.PickMode() & kAttributeTools)) {
        cmdUI->SetCheck(0);
        cmdUI->Enable(FALSE);
        return;
    }
    const long attr = pickAttrOf(cmdUI->m_nID), current = m_core.PickAttribute();
    // Attribute 0 has no bit to test and is ticked only when the current value is 0. The other two
    // are tested as bits, so a current value of 3 would tick both 1 and 2.
    cmdUI->SetCheck((attr == 0 ? current == 0 : (current & attr) != 0) ? 1 : 0);
    cmdUI->Enable(PickCommandsFree(kViewFrozen));
}

void CPickCommands::OnPickListMode(UINT id)
{
    if (App().UiBusyFlags & kBusyOneBlock)
        return;
    const long mode = pickListMode(id);
    // Choosing the active mode again ends it. A new mode starts only once ShowPickPane has
    // succeeded, as the picks are collected there; if it fails, the previous mode stays.
    if (m_core.PickMode() & mode)
        m_core.SetPickMode(0, true);
    else if (m_core.ShowPickPane())
        m_core.SetPickMode(mode, true);
}

void CPickCommands::OnUpdatePickListMode(CCmdUI* cmdUI)
{
    cmdUI->SetCheck((m_core.PickMode() & pickListMode(cmdUI->m_nID)) ? 1 : 0);
    // The single pick is refused by fewer view states than the modes for two and several picks.
    cmdUI->Enable(PickCommandsFree(cmdUI->m_nID == ID_PICK_ONE ? kViewFrozen : kViewFrozenOrRuler));
}

void CPickCommands::OnTakePicks()
{
    if (App().UiBusyFlags & kBusyOneBlock)
        return;
    // The detail is shown before the sequence is ended. Without a pane there is nothing to fill,
    // but the sequence still ends.
    if (m_core.PickPane().IsCreated())
        m_core.PickPane().ShowPickDetail();
    m_core.EndPickSequence();
}

void CPickCommands::OnUpdateTakePicks(CCmdUI* cmdUI)
{
    const long mode = m_core.PickMode(), count = m_core.PickCount();
    // The modes for one and two picks need exactly that many, while the mode for several is
    // content with one. Two picks in the single mode therefore leave the command disabled.
    const bool picked = ((mode & kPickOne) && count == 1) || ((mode & kPickTwo) && count == 2) ||
                        ((mode & kPickSeveral) && count >= 1);
    cmdUI->SetCheck(0);
    // The mask 0x640 covers three kind bits, and one of them among the picked kinds is enough to
    // block taking.
    cmdUI->Enable(PickCommandsFree(kViewFrozen) && !App().m_dwBatchMode &&
                  !(m_core.PickedKinds() & kPickBlocksTaking) && picked);
}

void CPickCommands::OnSetStandardPoint()
{
    if (App().UiBusyFlags & kBusyOneBlock)
        return;
    CPickWnd& pane = m_core.PickPane();
    CSetPoint dialog(&m_core.FrameWindow());
    AfxLoadString(kTextStandardPointCaption, dialog.m_strCaption);
    // the engine keeps the point: the pick pane, once opened, shows it too
    dialog.m_pt = pane.IsCreated() ? pane.StandardPoint() : guiGetStdPoint();
    if (dialog.DoModal() != IDOK)
        return;
    // The engine takes the point even when no pick pane exists, and that is where the next opening
    // of this dialog then reads it from.
    guiSetStdPoint(dialog.m_pt);
    if (!pane.IsCreated())
        return;
    // The pane gets the new point first; then its groups are dropped and the base group is added
    // again, so that group is added with the new point already set.
    pane.SetStandardPoint(dialog.m_pt);
    pane.RemoveAllGroups();
    pane.AddBaseGroup();
}

void CPickCommands::OnRelativeCoord()
{
    if (App().UiBusyFlags & kBusyOneBlock)
        return;
    CRelativeCoord dialog(&m_core.FrameWindow());
    if (dialog.DoModal() == IDOK && m_core.PickPane().IsCreated())
        m_core.PickPane().ResetPicks();
}

void CPickCommands::OnUpdatePickTool(CCmdUI* cmdUI)
{
    // The standard point and relative origin entries share this rule but are never ticked, since
    // they open dialogs and are not modes.
    cmdUI->SetCheck(cmdUI->m_nID == ID_PICK_POINT && (m_core.PickMode() & kPickPointTool) ? 1 : 0);
    cmdUI->Enable(PickCommandsFree(kViewFrozen));
}

std::span<const TxMsgMapEntry> CPickCommands::Commands()
{
    using F = CPickCommands;
    // The attribute ids run 33003, 33004, 33005 for attributes 1, 2 and 0, which is why the range
    // starts at ID_PICK_ATTR_1 and ends at ID_PICK_ATTR_0.
    static constexpr TxMsgMapEntry kCommands[] = {
        msgmap::OnCommand<&F::OnPickPoint>(ID_PICK_POINT),
        msgmap::OnUpdate<&F::OnUpdatePickTool>(ID_PICK_POINT),
        msgmap::OnCommandRange<&F::OnPickAttr>(ID_PICK_ATTR_1, ID_PICK_ATTR_0),
        msgmap::OnUpdateRange<&F::OnUpdatePickAttr>(ID_PICK_ATTR_1, ID_PICK_ATTR_0),
        msgmap::OnCommandRange<&F::OnPickListMode>(ID_PICK_ONE, ID_PICK_TWO),
        msgmap::OnUpdate<&F::OnUpdatePickListMode>(ID_PICK_ONE),
        msgmap::OnUpdate<&F::OnUpdatePickListMode>(ID_PICK_TWO),
        msgmap::OnCommandRange<&F::OnPickListMode>(ID_PICK_SEVERAL, ID_PICK_SEVERAL),
        msgmap::OnUpdate<&F::OnUpdatePickListMode>(ID_PICK_SEVERAL),
        msgmap::OnCommand<&F::OnTakePicks>(ID_PICK_TAKE),
        msgmap::OnUpdate<&F::OnUpdateTakePicks>(ID_PICK_TAKE),
        msgmap::OnCommand<&F::OnSetStandardPoint>(ID_PICK_STANDARD_POINT),
        msgmap::OnUpdate<&F::OnUpdatePickTool>(ID_PICK_STANDARD_POINT),
        msgmap::OnCommand<&F::OnRelativeCoord>(ID_PICK_RELATIVE_COORD),
        msgmap::OnUpdate<&F::OnUpdatePickTool>(ID_PICK_RELATIVE_COORD),
    };
    return kCommands;
}
