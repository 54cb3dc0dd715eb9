// The find dialog of the NC panes: it holds the search text and options and asks the main
// window to search.
#include "ncpanes/nc_find_dlg.h"

#include <algorithm>
#include <cwchar>

#include "string_table.h"
#include "ncpanes/nc_pane_host.h"
#include "ncpanes/nc_stat_manager.h"
#include "ncpanes/nc_strings.h"

namespace {

// Carries the search text and option bits between the controls and the public members, and leaves
// the searching to the main window. Find next and mark-all first copy the controls into m_strText
// and m_nFlags, then send their message, so the members are current while it is handled. The text
// is cut to kNcFindTextChars on the way in and out.
constexpr UINT kTextCaption = 57636;
constexpr UINT kFindNextText = 2182;
constexpr UINT kCloseText = 2183;

using D = CNcFindReplace;
#include "ncpanes/nc_find_dlg.txres.inc"

} // namespace

CNcFindReplace::CNcFindReplace(HWND mainWindow)
    : TxDynamic<CNcFindReplace, CTxFormDialog, "CNcFindReplace">(IDD_NC_FIND), m_hMain(mainWindow)
{
    NcPaneAddStrings();
}

BOOL CNcFindReplace::OnInitDialog()
{
    CTxFormDialog::OnInitDialog();
    Control(kText).text = m_strText.substr(0, kNcFindTextChars);
    // Direction is a single bit: when it is clear, Up is checked. GetSearchFlags accordingly reads
    // Down alone.
    Control(kDown).checked = (m_nFlags & kNcFindForward) != 0;
    Control(kUp).checked = !Control(kDown).checked;
    Control(kWholeWord).checked = (m_nFlags & kNcFindWholeWord) != 0;
    Control(kMatchCase).checked = (m_nFlags & kNcFindMatchCase) != 0;
    // Must follow the text assignment, because the button's state is taken from the control.
    UpdateMarkButton();
    return TRUE;
}

int CNcFindReplace::GetSearchFlags()
{
    return (Control(kDown).checked ? kNcFindForward : 0) | (Control(kWholeWord).checked ? kNcFindWholeWord : 0) |
           (Control(kMatchCase).checked ? kNcFindMatchCase : 0);
}

std::wstring CNcFindReplace::GetSearchText() { return Control(kText).text.substr(0, kNcFindTextChars); }

void CNcFindReplace::UpdateMarkButton() { Control(kMarkAll).enabled = !Control(kText).text.empty(); }

void CNcFindReplace::FormTyped(UINT id, const std::wstring& text)
{
    CTxFormDialog::FormTyped(id, text);
    if (id == kText)
        UpdateMarkButton();
}

std::wstring CNcFindReplace::FormOkText()
{
    std::wstring text;
    AfxLoadString(kFindNextText, text);
    return text;
}

std::wstring CNcFindReplace::FormCancelText()
{
    std::wstring text;
    AfxLoadString(kCloseText, text);
    return text;
}

bool CNcFindReplace::FormPlace(int& left, int& top)
{
    if (m_nLeft < 0 || m_nTop < 0)
        return false;
    left = m_nLeft;
    top = m_nTop;
    return true;
}

// Clamping also keeps a placed dialog apart from the unset value: a left edge at -20 is stored as
// 0, not as a negative that FormPlace would refuse.
void CNcFindReplace::FormPlaced(int left, int top)
{
    // the place travels in one message word: 16 bits each
    m_nLeft = std::clamp(left, 0, 0xFFFF);
    m_nTop = std::clamp(top, 0, 0xFFFF);
}

// The base OnOK is not called, which is what keeps the dialog open for the next search.
void CNcFindReplace::OnOK()
{
    m_strText = GetSearchText();
    m_nFlags = GetSearchFlags();
    SendMessageW(m_hMain, WM_NC_FIND, 0, 1);
}

void CNcFindReplace::OnCancel()
{
    SendMessageW(m_hMain, WM_NC_FIND, 0, 0);
    // Left 300 and top 200 travel as 300 * 65536 + 200 = 19661000. If either coordinate is unset,
    // 0 is sent.
    const WPARAM place = m_nLeft >= 0 && m_nTop >= 0 ? static_cast<WPARAM>(m_nLeft) << 16 | static_cast<WPARAM>(m_nTop) : 0;
    SendMessageW(m_hMain, WM_NC_FIND_DIALOG_GONE, place, 0);
    CTxFormDialog::OnCancel();
}

void CNcFindReplace::OnButton(UINT id)
{
    if (id != kMarkAll)
        return;
    m_strText = GetSearchText();
    m_nFlags = GetSearchFlags();
    // SendMessageW returns only after the marking is done, so its result can be shown at once.
    // Zero or a negative result reads as nothing found; 3 appends " : 3" to the text.
    const LRESULT marked = SendMessageW(m_hMain, WM_NC_MARK_FOUND, 0, 0);
    std::wstring text;
    if (marked <= 0) {
        AfxLoadString(IDS_NC_NOTHING_FOUND, text);
    } else {
        AfxLoadString(IDS_NC_LINES_MARKED, text);
        text += L" : " + std::to_wstring(marked);
    }
    Control(kMarkResult).text = text;
}
