// The text-input format editor as a form.
#include "textinput/text_input_format_dlg.h"

#include <algorithm>
#include <cwchar>

#include "list_ctrl_ex.h"
#include "string_table.h"
#include "textinput/calculator_dlg.h"
#include "tx_format.h"

namespace {

using D = CTextInputSettingDlg;
// Text ids, a number space apart from the control ids: 2520 is kTextTab here and the control kTab
// in the dialog class, so an id from one set must not stand in for the other.
constexpr UINT kTextName = 27530, kTextKind = 27531, kTextQuotation = 27532, kTextStartLine = 2511,
               kTextHeaderLine = 27533, kTextItems = 27534, kTextAdd = 27535, kTextRetype = 27536,
               kTextDelete = 27537, kTextUp = 27538, kTextDown = 27539, kTextFormula = 27540,
               kTextField = 27541, kTextFormulaColumn = 27542, kTextNoQuote = 27545, kTextValueRead = 20650,
               kTextCalculatorTitle = 771, kTextTab = 2520, kTextComma = 2519, kTextBlank = 33077,
               kTextLayoutTab = 20648, kTextLayoutComma = 20647, kTextLayoutBlank = 20649, kTextLayoutFixed = 27543,
               kTextDelimiterLabel = 27544;

#include "textinput/text_input_format_dlg.txres.inc"

} // namespace

// Joins the captions of the items with blanks, then adds the layout in brackets and the start
// line. An item kind outside the vocabulary is checked before indexing and adds no caption.
std::wstring TxTextInputSummary(const TextInputFormat& format, const CTextInputManager& vocabulary)
{
    std::wstring summary;
    for (const TextInputItem& item : format.items) {
        if (!summary.empty())
            summary += L" ";
        if (item.kind >= 0 && static_cast<size_t>(item.kind) < vocabulary.m_itemKinds.size())
            summary += vocabulary.m_itemKinds[static_cast<size_t>(item.kind)].caption;
    }
    // Fixed width is tested first because such a format still carries a delimiter value, which
    // would otherwise pick the wrong text. A delimiter other than 0 or 1 counts as blank, as it
    // does in OnInitDialog.
    const UINT layout = format.fixedWidth ? kTextLayoutFixed
                        : format.delimiter == 0 ? kTextLayoutTab
                        : format.delimiter == 1 ? kTextLayoutComma
                                                : kTextLayoutBlank;
    summary += L" (" + TxLoadString(layout) + L") / ";
    summary += TxFormatString(L"%ls : %ld", TxLoadString(kTextStartLine).c_str(), static_cast<long>(format.startLine));
    return summary;
}

const TxMessageMap* CTextInputSettingDlg::GetThisMessageMap()
{
    return msgmap::Chain<CTextInputSettingDlg, CTxFormDialog>({
        msgmap::OnMessage<&CTextInputSettingDlg::OnCellInfo>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&CTextInputSettingDlg::OnDoubleClick>(UM_LIST_DBLCLK),
    });
}

// The format is copied, but the vocabulary is held by reference, so the manager must outlive the
// dialog. The handlers change m_kind and the copy's items at once, while name, layout and line
// numbers stay in the controls until OnOK; Format() is therefore only complete after OK.
CTextInputSettingDlg::CTextInputSettingDlg(int32_t kind, const TextInputFormat& format,
                                           const CTextInputManager& vocabulary, CWnd* parent)
    : TxDynamic(IDD, parent), m_kind(kind), m_format(format), m_vocabulary(vocabulary)
{
}

// The dummy comes first, then a half-open range of kinds: 0, 1, 2, 3 for offsets and 0, 4 to 13
// for coordinates. FillMenus shows this order and OnMenu maps a menu position back through it, so
// both must keep using this method.
std::vector<int32_t> CTextInputSettingDlg::MenuKinds() const
{
    std::vector<int32_t> kinds{kItemDummy};
    const int32_t first = m_kind == kTextInputCoord ? kItemCoordNumber : kItemOffsetNumber;
    const int32_t last = m_kind == kTextInputCoord ? kItemKinds : kItemCoordNumber;
    for (int32_t k = first; k < last; ++k)
        kinds.push_back(k);
    return kinds;
}

// Indexes the vocabulary without a range check, so m_itemKinds needs an entry for each kind
// MenuKinds can return, up to kItemKinds - 1. Has to run again whenever m_kind changes.
void CTextInputSettingDlg::FillMenus()
{
    std::vector<std::wstring> captions;
    for (int32_t kind : MenuKinds())
        captions.push_back(m_vocabulary.m_itemKinds[static_cast<size_t>(kind)].caption);
    SetItems(kAdd, captions);
    SetItems(kRetype, captions);
}

BOOL CTextInputSettingDlg::OnInitDialog()
{
    CTxFormDialog::OnInitDialog();
    std::vector<std::wstring> kinds;
    for (const auto& kind : m_vocabulary.m_kinds)
        kinds.push_back(kind.caption);
    SetItems(kKind, kinds);
    // The box shows m_kinds in table order, so this counts on offsets standing at 0 and
    // coordinates at 1. FormSelected and OnOK read index 1 back the same way.
    Control(kKind).selection = m_kind == kTextInputCoord ? 1 : 0;
    SetItems(kQuotation, {L"\"", L"'", TxLoadString(kTextNoQuote)});
    // A quotation character other than these two shows as none, and OK then stores 0 for it.
    Control(kQuotation).selection = m_format.quotation == L'"' ? kDoubleQuote : m_format.quotation == L'\'' ? kApostrophe : kNoQuote;
    Control(kName).text = m_format.name;
    Control(kDelimited).checked = m_format.fixedWidth == 0;
    Control(kFixedWidth).checked = m_format.fixedWidth != 0;
    Control(kStartLine).text = TxFormatString(L"%ld", static_cast<long>(m_format.startLine));
    Control(kTab).checked = m_format.delimiter == 0;
    Control(kComma).checked = m_format.delimiter == 1;
    // The blank button takes every remaining value, so that one of the three is checked whatever
    // was stored; a delimiter of 7 shows as blank and leaves OK as 2.
    Control(kBlank).checked = m_format.delimiter != 0 && m_format.delimiter != 1;
    Control(kMerge).checked = m_format.mergeDelimiters != 0;
    Control(kUseHeader).checked = m_format.headerLine > 0;
    // Without a header line the field proposes 1. OnOK ignores that text as long as the box beside
    // it is unchecked, so the stored value stays 0.
    Control(kHeaderLine).text = m_format.headerLine > 0 ? TxFormatString(L"%ld", static_cast<long>(m_format.headerLine)) : L"1";
    CTxListCtrlEx& list = List(kItems);
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    list.m_bDblClkNotify = TRUE; // a double click opens the formula
    list.InsertColumn(0, TxLoadString(kTextField).c_str(), 150);
    list.InsertColumn(1, TxLoadString(kTextFormulaColumn).c_str(), 200);
    FillMenus();
    ShowItems(m_format.items.empty() ? -1 : 0);
    ShowEnables();
    return TRUE;
}

// Only enables and disables; the checks and texts of disabled controls stay. OnOK stores them
// regardless of layout, so switching between delimited and fixed width and back loses no setting.
void CTextInputSettingDlg::ShowEnables()
{
    const bool delimited = Control(kDelimited).checked;
    for (UINT id : {kTab, kComma, kBlank, kMerge, kQuotation})
        Control(id).enabled = delimited;
    Control(kUseHeader).enabled = !delimited;
    Control(kHeaderLine).enabled = !delimited && Control(kUseHeader).checked;
}

// The list keeps no copy of the items: it gets a row count here and asks OnCellInfo for the texts.
// Call this after every change to m_format.items, or the count no longer fits. A select of -1 or
// past the end selects nothing.
void CTextInputSettingDlg::ShowItems(int select)
{
    CTxListCtrlEx& list = List(kItems);
    list.SetItemCountEx(static_cast<int>(m_format.items.size()));
    if (select >= 0 && static_cast<size_t>(select) < m_format.items.size())
        list.SelectItem(select);
    ShowEnables();
}

// Supplies the text of one cell on demand, the caption in column 0 and the formula in the other.
// The sender and the row are checked first, and a request that fails the check leaves the cell
// untouched.
LRESULT CTextInputSettingDlg::OnCellInfo(WPARAM wParam, LPARAM lParam)
{
    auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam);
    if (reinterpret_cast<CWnd*>(wParam) != &List(kItems) || !cell || cell->nItem < 0 ||
        static_cast<size_t>(cell->nItem) >= m_format.items.size())
        return 0;
    const TextInputItem& item = m_format.items[static_cast<size_t>(cell->nItem)];
    if (cell->nSubItem == 0)
        cell->strText = item.kind >= 0 && static_cast<size_t>(item.kind) < m_vocabulary.m_itemKinds.size()
                            ? m_vocabulary.m_itemKinds[static_cast<size_t>(item.kind)].caption
                            : std::wstring();
    else
        cell->strText = TxItemValueClass(item.kind) != kValueNone ? item.expression : std::wstring();
    return 0;
}

// lParam carries the row that was hit; EditFormula turns down one that is no item.
LRESULT CTextInputSettingDlg::OnDoubleClick(WPARAM wParam, LPARAM lParam)
{
    if (reinterpret_cast<CWnd*>(wParam) == &List(kItems))
        EditFormula(static_cast<int>(lParam));
    return 0;
}

void CTextInputSettingDlg::EditFormula(int row)
{
    if (row < 0 || static_cast<size_t>(row) >= m_format.items.size())
        return;
    // A reference into the vector, held while the calculator is open: nothing may add or remove
    // items before DoModal returns, or it would dangle.
    TextInputItem& item = m_format.items[static_cast<size_t>(row)];
    const int valueClass = TxItemValueClass(item.kind);
    if (valueClass == kValueNone)
        return;
    CCalculator calculator(TxLoadString(kTextCalculatorTitle), item.expression, this);
    // Must match CTextInput::m_variableName, the name under which the field's value enters the
    // expression when a file is read.
    calculator.SetVariable(L'X');
    calculator.SetLabel(TxLoadString(kTextValueRead));
    calculator.SetIntegerMode(valueClass == kValueInteger);
    if (calculator.DoModal() == IDOK)
        item.expression = calculator.Expression();
    ShowItems(row);
}

// The item order is the order of the fields in a line, so moving an item changes which field it
// takes. Every branch but the formula one needs a chosen row; EditFormula checks the row itself.
void CTextInputSettingDlg::OnButton(UINT id)
{
    const int item = CurrentItem();
    const bool chosen = item >= 0 && static_cast<size_t>(item) < m_format.items.size();
    auto& items = m_format.items;
    if (id == kFormula) {
        EditFormula(item);
    } else if (id == kDelete && chosen) {
        items.erase(items.begin() + item);
        // Selects the item that moved into the gap, or the new last one. Deleting row 2 of three
        // leaves two items and selects min(2, 1) = 1; deleting the only row gives -1, no
        // selection.
        ShowItems(std::min(item, static_cast<int>(items.size()) - 1));
    } else if (id == kMoveUp && chosen && item > 0) {
        std::swap(items[static_cast<size_t>(item)], items[static_cast<size_t>(item) - 1]);
        ShowItems(item - 1);
    } else if (id == kMoveDown && chosen && static_cast<size_t>(item) + 1 < items.size()) {
        std::swap(items[static_cast<size_t>(item)], items[static_cast<size_t>(item) + 1]);
        ShowItems(item + 1);
    }
}

// The entry is a position in the menu, not an item kind: in the coordinate menu entry 1 is kind 4,
// kItemCoordNumber.
void CTextInputSettingDlg::OnMenu(UINT id, int entry)
{
    const std::vector<int32_t> kinds = MenuKinds();
    if (entry < 0 || static_cast<size_t>(entry) >= kinds.size())
        return;
    const int32_t kind = kinds[static_cast<size_t>(entry)];
    if (id == kAdd) {
        m_format.items.push_back({kind, L""});
        ShowItems(static_cast<int>(m_format.items.size()) - 1);
    } else if (id == kRetype) {
        const int item = CurrentItem();
        if (item < 0 || static_cast<size_t>(item) >= m_format.items.size())
            return;
        TextInputItem& changed = m_format.items[static_cast<size_t>(item)];
        changed.kind = kind;
        // A formula on an item without a value would be invisible in the list and closed to
        // EditFormula, yet still be written to the settings. Between two kinds with values the
        // formula is kept.
        if (TxItemValueClass(kind) == kValueNone)
            changed.expression.clear();
        ShowItems(item);
    }
}

void CTextInputSettingDlg::FormClicked(UINT id)
{
    // Taken before the base class handles the click, so that a click on a hidden or disabled
    // button does not switch merging on.
    const bool taken = IsShown(id) && Control(id).enabled;
    CTxFormDialog::FormClicked(id);
    if (taken && id == kBlank)
        Control(kMerge).checked = true; // blanks usually come in runs
    ShowEnables();
}

void CTextInputSettingDlg::FormSelected(UINT id, int index)
{
    CTxFormDialog::FormSelected(id, index);
    if (id == kKind) {
        const int32_t kind = index == 1 ? kTextInputCoord : kTextInputOffset;
        // Choosing the same kind again must not clear the items.
        if (kind != m_kind) {
            // the fields of the other kind mean nothing here
            m_kind = kind;
            m_format.items.clear();
            // Only after m_kind is set, since MenuKinds reads it.
            FillMenus();
            ShowItems(-1);
        }
    }
}

void CTextInputSettingDlg::OnOK()
{
    m_format.name = Control(kName).text;
    m_kind = Control(kKind).selection == 1 ? kTextInputCoord : kTextInputOffset;
    m_format.fixedWidth = Control(kDelimited).checked ? 0 : 1;
    // wcstol takes the leading digits and gives 0 when there are none: "12a" is stored as 12, an
    // empty field as 0.
    m_format.startLine = static_cast<int32_t>(std::wcstol(Control(kStartLine).text.c_str(), nullptr, 10));
    m_format.delimiter = Control(kTab).checked ? 0 : Control(kComma).checked ? 1 : 2;
    m_format.mergeDelimiters = Control(kMerge).checked ? 1 : 0;
    const int quotation = Control(kQuotation).selection;
    m_format.quotation = quotation == kDoubleQuote ? L'"' : quotation == kApostrophe ? L'\'' : 0;
    m_format.headerLine = Control(kUseHeader).checked
                              ? static_cast<int32_t>(std::wcstol(Control(kHeaderLine).text.c_str(), nullptr, 10))
                              : 0;
    // Comes last, so the format is complete by the time the base class ends the dialog.
    CTxFormDialog::OnOK();
}
