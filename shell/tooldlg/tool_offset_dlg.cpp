// The offset dialogs as forms over one class; the kind table tells D, H and P apart.
#include "tooldlg/tool_offset_dlg.h"

#include <cstdio>
#include <cstring>
#include <cwchar>

#include "foundation/shell_status.h"
#include "gui_tools_views.h"
#include "gui_engine.h"
#include "gui_tools.h"
#include "gui_work.h"
#include "string_table.h"

// Edits one D, H or P offset entry of a channel through the engine's tool list. One class serves
// the three kinds, because the constants here carry what differs: the list type selects the
// fields, and the masks say what is read and stored. LoadEntry has to run before the form opens,
// since OnInitDialog takes the number text from the members. DoDataExchange then moves the members
// to and from the fields, and Save checks the number, asks about a taken one, adds the entry and
// writes its values.
const TxOffsetKind kOffsetD{534, 4, 0x100001, 0x100000, L"D", 0x8000000};
const TxOffsetKind kOffsetH{535, 5, 0x200001, 0x200000, L"H", 0x10000000};
const TxOffsetKind kOffsetP{536, 6, 0x400001, 0x400000, L"P", 0x20000000};

namespace {

using O = CToolOffset;
constexpr UINT kTextNumber = 20148, kTextValue = 20120, kTextPosition = 20221, kTextSave = 20208,
               kTextClose = 20209, kTextContinuous = 2310, kTextOutOfRange = 40033, kTextInUse = 40002,
               kTextStored = 40003;
constexpr UINT kTextFirstP = 1811; // the labels of the eight P values

#include "tooldlg/tool_offset_dlg.txres.inc"

constexpr long kHighestP = 512;

std::wstring numberText(long n) { return std::to_wstring(n); }

} // namespace

CToolOffset::CToolOffset(const TxOffsetKind& kind, long channel, bool numberEditable, CWnd* parent,
                         const TxToolServices& services)
    : TxDynamic(kind.templateId, parent), m_pNotifyWnd(parent), m_kind(kind), m_services(services),
      m_nChannel(channel), m_bNumberEditable(numberEditable)
{
}

long CToolOffset::MaxNumber() const
{
    // P numbers end at a fixed 512. For D and H the engine's figure is one past the highest
    // number, so 1000 from guiGetMaxOffset gives a limit of 999.
    return IsP() ? kHighestP : static_cast<long>(guiGetMaxOffset()) - 1;
}

bool CToolOffset::LoadEntry(long number)
{
    // The read below names no number, so it depends on this call having made the entry current.
    if (guiSetNextToolItem(m_nChannel, m_kind.listType, number, nullptr) != 0)
        return false;
    tagGUIPackParams block{};
    const GuiToolEntry offset{block};
    if (guiGetCurToollistData(m_kind.readMask, &block, nullptr, nullptr, nullptr) != 0)
        return false;
    // offset is a view over block, so these accessors return what the read has just put there.
    m_nNumber = offset.number();
    m_dValue = m_kind.listType == 4 ? offset.dOffset() : offset.hOffset();
    m_nPosition = offset.pInteger();
    for (int i = 0; i < kPValues; ++i)
        m_dValues[static_cast<size_t>(i)] = TxToolFloat(offset.pValueBits(i));
    return true;
}

BOOL CToolOffset::OnInitDialog()
{
    std::vector<std::wstring> positions;
    for (int i = 0; i <= 9; ++i)
        positions.push_back(std::to_wstring(i));
    SetItems(kPosition, positions);
    m_strNumber = numberText(m_nNumber);
    Control(kContinuous).checked = m_services.continuousInput();
    const BOOL shown = CTxFormDialog::OnInitDialog();
    if (!m_bNumberEditable) {
        Control(kNumber).readOnly = true;
        Control(kContinuous).visible = false;
        SetWindowText((std::wstring(m_kind.titlePrefix) + m_strNumber).c_str());
        return FALSE;
    }
    return shown;
}

void CToolOffset::DoDataExchange(TxFormExchange& dx)
{
    dx.Text(kNumber, m_strNumber);
    if (IsP()) {
        dx.Index(kPosition, m_nPosition);
        TxExchangeNumbers(dx, kFirstP, m_dValues.data(), kPValues);
        // A negative index means that no position is chosen; it is kept as 0.
        if (dx.Saving() && m_nPosition < 0)
            m_nPosition = 0;
    } else {
        // The text starts as the present value, which a showing pass puts into the field; a saving
        // pass replaces the text, and it is parsed back below.
        std::wstring text = TxToolNumberText(m_dValue);
        dx.Text(kValue, text);
        if (dx.Saving())
            m_dValue = TxToolNumber(text);
    }
}

void CToolOffset::RestoreTitle()
{
    std::wstring title;
    AfxLoadString(m_kind.templateId, title);
    SetWindowText(title.c_str());
}

int CToolOffset::Save()
{
    RestoreTitle();
    UpdateData(true);
    const long n = TxToolInteger(m_strNumber);
    if (n <= 0 || n > MaxNumber()) {
        TxToolBox(kTextOutOfRange, MB_ICONERROR, {}, L"[1 - " + std::to_wstring(MaxNumber()) + L"]");
        return static_cast<int>(kShellFailed);
    }
    // Storing the open number again is not questioned: with entry 5 open, 5 is saved at once,
    // while 7 asks first if it is taken. The result -1 means taken.
    if (n != m_nNumber && guiExistToollist(m_nChannel, m_kind.listType, n, nullptr) == -1 &&
        TxToolBox(kTextInUse, MB_YESNO | MB_ICONQUESTION, numberText(n)) != IDYES)
        return static_cast<int>(kShellFailed);
    if (guiAddToollist(m_nChannel, m_kind.listType, n, nullptr) != 0) {
        m_services.showErrors();
        return static_cast<int>(kShellFailed);
    }
    m_nNumber = n;
    tagGUIPackParams values{};
    const GuiToolEntry offset{values};
    // Both fields get the value; the kind's store mask settles which one counts.
    offset.dOffset() = offset.hOffset() = m_dValue;
    offset.pInteger() = m_nPosition;
    for (int i = 0; i < kPValues; ++i)
        offset.pValueBits(i) = TxToolFloatBits(static_cast<float>(m_dValues[static_cast<size_t>(i)]));
    guiSetCurToollistData(m_kind.storeMask, &values, nullptr, nullptr, nullptr);
    tagGUIPackParams commit{};
    const GuiToolEntry c{commit};
    c.channel() = static_cast<int32_t>(m_nChannel);
    // This call has mask 0 and a block with nothing but the channel. It follows the values call,
    // and both rely on the entry that guiAddToollist made current.
    guiSetCurToollistData(0, &commit, nullptr, nullptr, nullptr);

    std::wstring title, stored;
    AfxLoadString(m_kind.templateId, title);
    AfxLoadString(kTextStored, stored);
    SetWindowText((title + L" / " + numberText(n) + stored).c_str());
    if (m_pNotifyWnd)
        TxTellItemStored(m_pNotifyWnd, n, m_kind.storedKind);
    m_services.toolsChanged();
    guiSetMinToolDia();
    return 0;
}

void CToolOffset::OnButton(UINT id)
{
    if (id == kClose) {
        EndDialog(IDOK);
    } else if (id == kSave && Save() == 0 && (!m_services.continuousInput() || !m_bNumberEditable)) {
        EndDialog(IDOK);
    }
}

void CToolOffset::OnOK()
{
    if (Save() == 0 && !m_services.continuousInput())
        EndDialog(IDOK);
}

void CToolOffset::FormClicked(UINT id)
{
    CTxFormDialog::FormClicked(id);
    // Written through at the click, so the next Save already follows the new setting.
    if (id == kContinuous)
        m_services.setContinuousInput(Control(kContinuous).checked);
}
