// The work-coordinate calculator as a form: the current coordinate, two triples, the target
// and the result.
#include "workdlg/calc_wcoord_dlg.h"

#include <cwchar>
#include <memory>
#include <string>

#include "gui_work.h"
#include "gui_work_views.h"
#include "string_table.h"
#include "workdlg/setup_format.h"
#include "workdlg/work_coord_views.h"

namespace {

using W = CCalcWcoord;
constexpr UINT kTextCalculate = 27510, kTextX = 21334, kTextY = 21335, kTextZ = 27511, kTextResult = 27512,
               kTextA = 27513, kTextB = 27514, kTextC = 27515, kTextCurrent = 27524, kTextRotary = 27525,
               kTextShift = 27526, kTextTarget = 27527;

#include "workdlg/calc_wcoord_dlg.txres.inc"

// Returns the name the engine holds for one coordinate. The block starts out zeroed, so an entry
// the engine leaves untouched gives an empty name, and the length is capped at the field size in
// case the text fills it without a terminator.
std::wstring coordName(long channel, long number)
{
    auto block = std::make_unique<tagGUIPackParams>();
    guiGetWorkCoordData(channel, number, block.get());
    const GuiWorkCoordEntry entry{*block};
    return std::wstring(entry.name(), wcsnlen(entry.name(), kGuiTextChars));
}

} // namespace

CCalcWcoord::CCalcWcoord(CWnd* parent) : TxDynamic(IDD, parent) {}

// Only stores the values; OnInitDialog puts them on the form, so this has to be called before the
// dialog opens.
void CCalcWcoord::SetParams(tagGUIPackParams params)
{
    const TxWorkCoordRow row{params};
    m_channel = row.channel();
    m_currentNumber = row.entry();
    m_current = {row.point(0), row.point(1), row.point(2)};
}

BOOL CCalcWcoord::OnInitDialog()
{
    CTxFormDialog::OnInitDialog();
    Control(kCurrentName).text = coordName(m_channel, m_currentNumber);
    Control(kCurrentX).text = TxSetupNumberText(m_current.x);
    Control(kCurrentY).text = TxSetupNumberText(m_current.y);
    Control(kCurrentZ).text = TxSetupNumberText(m_current.z);
    m_targets.clear();
    std::vector<std::wstring> names;
    int selected = 0;
    // The walk starts from -1 and ends at the first negative number.
    for (long number = guiGetNextCoord(m_channel, -1); number >= 0; number = guiGetNextCoord(m_channel, number)) {
        if (number == 0)
            continue; // the machine's own zero is never a target
        // The row is the list's size before the push. With numbers 0, 1, 2, 3 and current 2, the
        // targets become {1, 2, 3} and row 1 is selected. A current number that isn't listed
        // leaves row 0 selected.
        if (number == m_currentNumber)
            selected = static_cast<int>(m_targets.size());
        m_targets.push_back(number);
        names.push_back(coordName(m_channel, number));
    }
    SetItems(kTarget, std::move(names));
    Control(kTarget).selection = m_targets.empty() ? -1 : selected;
    for (UINT id : {kFirstX, kSecondX, kResultX})
        ShowTriple(id, {0, 0, 0});
    return TRUE;
}

// Y and Z are found by adding 1 and 2 to the X control's id, so a triple's three ids must stay
// consecutive: 1022, 1023, 1024 for the first, with the second starting at 1025.
txpos CCalcWcoord::ReadTriple(UINT firstId)
{
    return {TxSetupNumber(Control(firstId).text), TxSetupNumber(Control(firstId + 1).text),
            TxSetupNumber(Control(firstId + 2).text)};
}

void CCalcWcoord::ShowTriple(UINT firstId, const txpos& point)
{
    Control(firstId).text = TxSetupNumberText(point.x);
    Control(firstId + 1).text = TxSetupNumberText(point.y);
    Control(firstId + 2).text = TxSetupNumberText(point.z);
}

void CCalcWcoord::OnButton(UINT id)
{
    if (id != kCalculate)
        return;
    m_first = ReadTriple(kFirstX);
    // The second triple goes straight into the calculation and isn't kept, while the first is
    // stored for FirstTriple.
    m_result = guiGetCalcCoordPoint(m_current, m_first, ReadTriple(kSecondX));
    ShowTriple(kResultX, m_result);
}

// OK does not calculate: it takes what the result fields hold, which is zeros if Calculate was
// never pressed. The members are set before the base class closes the dialog, since the opener
// reads them afterwards.
void CCalcWcoord::OnOK()
{
    const int chosen = Control(kTarget).selection;
    m_targetNumber = chosen >= 0 && static_cast<size_t>(chosen) < m_targets.size() ? m_targets[static_cast<size_t>(chosen)] : -1;
    m_result = ReadTriple(kResultX); // a result typed by hand counts too
    m_first = ReadTriple(kFirstX);
    CTxFormDialog::OnOK();
}
