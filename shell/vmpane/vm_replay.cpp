// The collision replay over the engine's recorded machine motion.
#include "vmpane/vm_replay.h"

#include <algorithm>

#include "gui_vm.h"
#include "string_table.h"
#include "tx_format.h"
#include "vmpane/vm_strings.h"

namespace {

constexpr UINT kCloseText = 20209;

using R = CVmReplay;
#include "vmpane/vm_replay.txres.inc"
// the title is the pane's text: the template's number names another text in the program's table

} // namespace

CVmReplay::CVmReplay(std::function<void()> redrawViews, std::function<void()> closed)
    : TxDynamic<CVmReplay, CTxFormDialog, "CVmReplay">(IDD_VM_REPLAY), m_redrawViews(std::move(redrawViews)),
      m_closed(std::move(closed))
{
}

// Has to run before the dialog is shown, because OnInitDialog takes both the slider's range and
// its start position from m_nLast. Positions count from 0, so 5 recorded ones give m_nLast 4.
bool CVmReplay::Prepare()
{
    const long count = guiStartVmMotionReplay();
    m_nLast = static_cast<int>(count) - 1;
    m_marks.clear();
    guiGetVmMotionIndex(m_marks);
    return count >= 2;
}

std::wstring CVmReplay::FormOkText() { return VmText(kCloseText); }

BOOL CVmReplay::OnInitDialog()
{
    CTxFormDialog::OnInitDialog();
    SetWindowText(VmText(IDS_VM_REPLAY_TITLE).c_str());
    SetRange(kSlider, 0, m_nLast);
    Control(kLabel).visible = false;
    SetPosition(m_nLast);
    return TRUE;
}

void CVmReplay::SetPosition(int position)
{
    // The clamped value goes into the slider first and is read back for the engine and the label,
    // so the three agree even when the caller passes a position out of range.
    Control(kSlider).position = std::clamp(position, 0, m_nLast);
    guiSetVmMotionReplayPos(Control(kSlider).position);
    Control(kLabel).text = TxFormatString(L"%d / %d", Control(kSlider).position, m_nLast);
    if (m_redrawViews)
        m_redrawViews();
}

// The mark searches need m_marks in ascending order and are strict, so a position on a mark still
// moves off it. With marks 0, 4, 9 and m_nLast 12, c = 4 goes on to 9 or back to 0, c = 6 goes
// back to 4, and c = 10 has no later mark and goes to 12.
int CVmReplay::StepTarget(UINT id, int c) const
{
    switch (id) {
    case kBack: return c > 0 ? c - 1 : c;
    case kForward: return c < m_nLast ? c + 1 : c;
    case kBackBig: return std::max(c - kBigStep, 0);
    case kForwardBig: return std::min(c + kBigStep, m_nLast);
    case kNextMark: {
        const auto next = std::upper_bound(m_marks.begin(), m_marks.end(), static_cast<long>(c));
        return next == m_marks.end() ? m_nLast : static_cast<int>(*next);
    }
    case kPreviousMark: {
        const auto below = std::lower_bound(m_marks.begin(), m_marks.end(), static_cast<long>(c));
        return below == m_marks.begin() ? 0 : static_cast<int>(*(below - 1));
    }
    default: return c;
    }
}

void CVmReplay::OnButton(UINT id)
{
    const int c = Position();
    const int target = StepTarget(id, c);
    // At either end the target equals c, which saves an engine call and a redraw of the views.
    if (target != c)
        SetPosition(target);
}

void CVmReplay::FormMoved(UINT id, int position)
{
    CTxFormDialog::FormMoved(id, position);
    if (id == kSlider)
        SetPosition(Position());
}

void CVmReplay::Close(INT_PTR result)
{
    EndDialog(result);
    guiLoadVmAxisVal();
    if (m_closed)
        m_closed();
    // The redraw comes after guiLoadVmAxisVal, so the views show the restored machine and not the
    // last replayed position.
    if (m_redrawViews)
        m_redrawViews();
}
