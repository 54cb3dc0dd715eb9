// The toolbar customisation dialog.
#include "toolbars/toolbar_customize.h"

#include <algorithm>
#include <cwctype>
#include <utility>

#include "app/main_frame.h"
#include "toolbars/toolbar_commands.h"
#include "toolbars/toolbar_layout.h"
#include "list_ctrl_ex.h"
#include "string_table.h"
#include "toolbar_ex.h"

namespace {

using D = CTxToolBarsCustomizeDialog;
// Lets the user edit one toolbar at a time by rebuilding its whole list of button ids. A button
// press copies the bar's ids, changes the copy and passes it to Apply, which has CToolBarCommands
// put it on the bar and then refreshes the lists from the bar itself. The dialog therefore keeps
// no second copy of a bar's buttons, only the menu categories and the index of the chosen bar. The
// three lists hold just a row count; OnCellInfo supplies the text of a row when a list asks for
// it.
constexpr UINT kTextCaption = D::IDD, kTextCommandsTab = 31461, kTextLayoutTab = 31462, kTextToolBar = 31463,
               kTextShown = 31464, kTextCategories = 31465, kTextCommands = 31466, kTextButtons = 31467,
               kTextAdd = 31468, kTextRemove = 31469, kTextUp = 31470, kTextDown = 31471, kTextSeparator = 31472,
               kTextReset = 31473, kTextSeparatorRow = 31474, kTextHiddenRow = 31475, kTextClose = 31476, kTextUnnamed = 31477,
               kTextAnimSpeed = 31478;

// The toolbar's own controls, which no menu names.
constexpr std::pair<UINT, UINT> kControlNames[] = {{ID_ANIM_SPEED, kTextAnimSpeed}};

constexpr int kListRows = 8;
#include "toolbars/toolbar_customize.txres.inc"

constexpr int kListWidth = 220;

std::wstring controlName(UINT id)
{
    for (const auto& [control, name] : kControlNames)
        if (control == id)
            return TxLoadString(name);
    // The id is added so that two unnamed controls can still be told apart.
    return TxLoadString(kTextUnnamed) + L" " + std::to_wstring(id);
}

std::wstring withoutMnemonics(std::wstring text)
{
    std::erase(text, L'&');
    return text;
}

} // namespace

std::wstring TxMenuPathText(const std::wstring& path, const std::wstring& text)
{
    // For example, path "View " with text "&Zoom in\tCtrl+I" is joined, cut at the tab to "View
    // &Zoom in", and comes out as "ViewZoomIn".
    std::wstring joined = path + text;
    if (const size_t tab = joined.find(L'\t'); tab != std::wstring::npos)
        joined.erase(tab);
    std::wstring out;
    bool wordStart = true;
    for (wchar_t c : joined) {
        // Skipped without touching wordStart, so the letter after a leading "&" still becomes a
        // capital.
        if (c == L'&')
            continue;
        if (c == L' ') {
            wordStart = true;
            continue;
        }
        out.push_back(wordStart ? static_cast<wchar_t>(std::towupper(c)) : c);
        wordStart = false;
    }
    return out;
}

const TxMessageMap* CTxToolBarsCustomizeDialog::GetThisMessageMap()
{
    static constexpr TxMsgMapEntry entries[] = {
        msgmap::OnMessage<&CTxToolBarsCustomizeDialog::OnCellInfo>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&CTxToolBarsCustomizeDialog::OnListClick>(UM_LIST_CLICK),
    };
    static constexpr TxMessageMap map{&CTxFormDialog::GetThisMessageMap, entries};
    return &map;
}

CTxToolBarsCustomizeDialog::CTxToolBarsCustomizeDialog(CToolBarCommands& bars)
    : TxDynamic(IDD, &bars.Frame()), m_commands(bars), m_bars(bars.MadeToolBars()),
      m_pLayoutPage(std::make_unique<CTxToolBarsCustomizePage>(bars))
{
}

CTxToolBarsCustomizeDialog::~CTxToolBarsCustomizeDialog() = default;

TxCustomizeCategory& CTxToolBarsCustomizeDialog::CategoryNamed(const std::wstring& name)
{
    // A linear search that adds the category if the name is new. The reference holds only until
    // another category is added, as the vector may then move its elements; AddMenuCommands fetches
    // it anew for each command.
    for (TxCustomizeCategory& category : m_categories)
        if (category.name == name)
            return category;
    return m_categories.emplace_back(TxCustomizeCategory{name, {}});
}

void CTxToolBarsCustomizeDialog::AddMenuCommands(std::span<const TxMenuCommand> menu, const wchar_t* category,
                                                 const wchar_t* path)
{
    for (const TxMenuCommand& command : menu) {
        if (command.id == 0 || !command.text)
            continue; // a separator
        const std::wstring title = command.menu ? command.menu : L"";
        TxCustomizeCategory& into = CategoryNamed(category ? category : withoutMnemonics(title));
        std::wstring text = m_bKeepMnemonics ? std::wstring(command.text) : withoutMnemonics(command.text);
        // The path needs its own closing blank if the menu's title is to start a new word; the
        // blank after the title is added here.
        if (m_bMenuPath && path)
            text = TxMenuPathText(std::wstring(path) + withoutMnemonics(title) + L" ", text);
        into.commands.push_back({command.id, std::move(text)});
    }
}

void CTxToolBarsCustomizeDialog::AddAllMenuCommands()
{
    AddMenuCommands(FrameMenuCommands());
}

BOOL CTxToolBarsCustomizeDialog::OnInitDialog()
{
    const BOOL shown = CTxFormDialog::OnInitDialog();
    // A caller may fill the categories before the dialog opens; the frame's menus are then not
    // added to them.
    if (m_categories.empty())
        AddAllMenuCommands();
    SetItems(kTabs, {TxLoadString(kTextCommandsTab), TxLoadString(kTextLayoutTab)});
    Control(kTabs).selection = 0;
    std::vector<std::wstring> names;
    for (const CTxToolBarEx* bar : m_bars)
        names.push_back(bar->GetWindowText());
    SetItems(kToolBar, std::move(names));
    // With no bars the selection is -1 while m_nBar stays 0; CurrentToolBar checks the range and
    // gives null.
    Control(kToolBar).selection = m_bars.empty() ? -1 : 0;
    const std::pair<UINT, UINT> lists[] = {
        {kCategories, kTextCategories}, {kCommands, kTextCommands}, {kButtons, kTextButtons}};
    for (const auto& [id, heading] : lists) {
        CTxListCtrlEx& list = List(id);
        list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
        // The column is added only to a list that has none, so a second initialisation does not
        // double it.
        if (list.GetColumnCount() == 0)
            list.InsertColumn(0, TxLoadString(heading).c_str(), kListWidth);
    }
    List(kCategories).SetItemCountEx(static_cast<int>(m_categories.size()));
    if (!m_categories.empty())
        List(kCategories).SelectItem(0);
    // The category row must be selected before this call, because ShowCommands sizes the command
    // list from the selected category.
    ShowCommands();
    ShowToolBar();
    CreateChild(kLayoutPage, *m_pLayoutPage);
    return shown;
}

bool CTxToolBarsCustomizeDialog::FormButtonShown(UINT id) { return id != IDCANCEL; }

std::wstring CTxToolBarsCustomizeDialog::FormOkText() { return TxLoadString(kTextClose); }

CTxToolBarEx* CTxToolBarsCustomizeDialog::CurrentToolBar() const
{
    // Null when there are no bars or nothing is selected (-1); the callers test for it before they
    // touch a bar.
    return m_nBar >= 0 && m_nBar < static_cast<int>(m_bars.size()) ? m_bars[static_cast<size_t>(m_nBar)] : nullptr;
}

std::vector<UINT> CTxToolBarsCustomizeDialog::CurrentButtons() const
{
    std::vector<UINT> ids;
    if (const CTxToolBarEx* bar = CurrentToolBar())
        for (int index = 0; index < bar->GetCount(); ++index)
            ids.push_back(bar->GetItemID(index));
    return ids;
}

const TxCustomizeCategory* CTxToolBarsCustomizeDialog::CurrentCategory() const
{
    // List is not const, so the cast is needed to read the selection from a const method. The
    // selected row is also the index into m_categories.
    const int row = const_cast<CTxToolBarsCustomizeDialog*>(this)->List(kCategories).GetSelectedItem();
    return row >= 0 && row < static_cast<int>(m_categories.size()) ? &m_categories[static_cast<size_t>(row)] : nullptr;
}

void CTxToolBarsCustomizeDialog::ShowCommands()
{
    const TxCustomizeCategory* category = CurrentCategory();
    CTxListCtrlEx& list = List(kCommands);
    list.SetItemCountEx(category ? static_cast<int>(category->commands.size()) : 0);
    // A shorter category can leave the old selection past the end. Clearing it lets the next step
    // choose row 0, so a category with commands has one ready to add.
    if (list.GetSelectedItem() >= list.GetItemCount())
        list.ClearSelection();
    if (list.GetSelectedItem() < 0 && list.GetItemCount() > 0)
        list.SelectItem(0);
    EnableButtons();
}

void CTxToolBarsCustomizeDialog::ShowToolBar()
{
    const CTxToolBarEx* bar = CurrentToolBar();
    Control(kShown).checked = bar && bar->IsVisible();
    Control(kShown).enabled = bar != nullptr;
    CTxListCtrlEx& list = List(kButtons);
    list.SetItemCountEx(bar ? bar->GetCount() : 0);
    // Here no row is chosen in its place: with nothing selected, a new button goes to the end of
    // the bar.
    if (list.GetSelectedItem() >= list.GetItemCount())
        list.ClearSelection();
    EnableButtons();
}

void CTxToolBarsCustomizeDialog::EnableButtons()
{
    const CTxToolBarEx* bar = CurrentToolBar();
    // Up needs a row above and Down a row below. With 5 buttons, row 0 allows only Down, row 4
    // only Up, and no selection (-1) neither.
    const int row = List(kButtons).GetSelectedItem(), count = bar ? bar->GetCount() : 0;
    const bool command = bar && List(kCommands).GetSelectedItem() >= 0;
    Control(kAdd).enabled = command;
    Control(kSeparator).enabled = bar != nullptr;
    Control(kRemove).enabled = bar && row >= 0;
    Control(kUp).enabled = bar && row > 0;
    Control(kDown).enabled = bar && row >= 0 && row + 1 < count;
    Control(kReset).enabled = bar && bar->CanBeRestored();
}

void CTxToolBarsCustomizeDialog::Apply(const std::vector<UINT>* ids, int selectRow)
{
    CTxToolBarEx* bar = CurrentToolBar();
    if (!bar)
        return;
    // The state of the "shown" box goes along with each change, so the bar is shown or hidden to
    // match it even when only the buttons changed.
    m_commands.CustomiseToolBar(*bar, ids, Control(kShown).checked);
    // The list takes its new row count from the bar first; only then can a row that was just added
    // be selected. The test below uses the bar's count too, so a selectRow of -1 or one past the
    // end selects nothing.
    ShowToolBar();
    if (selectRow >= 0 && selectRow < bar->GetCount())
        List(kButtons).SelectItem(selectRow);
    EnableButtons();
    ShowStatesAgain();
}

void CTxToolBarsCustomizeDialog::OnButton(UINT id)
{
    CTxToolBarEx* bar = CurrentToolBar();
    if (!bar)
        return;
    std::vector<UINT> ids = CurrentButtons();
    const int row = List(kButtons).GetSelectedItem();
    // a new button goes after the selected one, or at the end
    const int at = row >= 0 ? row + 1 : static_cast<int>(ids.size());
    switch (id) {
    case kAdd:
        if (const TxCustomizeCategory* category = CurrentCategory()) {
            const int chosen = List(kCommands).GetSelectedItem();
            if (chosen < 0 || chosen >= static_cast<int>(category->commands.size()))
                return;
            // The id is inserted even if the bar already has it, so a command can stand on a bar
            // twice.
            ids.insert(ids.begin() + at, category->commands[static_cast<size_t>(chosen)].id);
            Apply(&ids, at);
        }
        break;
    case kSeparator:
        // Id 0 stands for a separator in the list of ids.
        ids.insert(ids.begin() + at, 0);
        Apply(&ids, at);
        break;
    case kRemove:
        if (row < 0)
            return;
        ids.erase(ids.begin() + row);
        // The row that moves up into the gap is selected. Removing row 4 of 5 leaves 4 buttons and
        // selects row 3; removing the only button gives -1, which selects nothing.
        Apply(&ids, std::min(row, static_cast<int>(ids.size()) - 1));
        break;
    case kUp:
    case kDown: {
        // The selection follows the moved button to its new row, so repeated presses carry the
        // same button further.
        const int other = id == kUp ? row - 1 : row + 1;
        if (row < 0 || other < 0 || other >= static_cast<int>(ids.size()))
            return;
        std::swap(ids[static_cast<size_t>(row)], ids[static_cast<size_t>(other)]);
        Apply(&ids, other);
        break;
    }
    case kReset:
        // Null rather than an empty list: an empty list would leave the bar without buttons, while
        // null restores its defaults.
        Apply(nullptr, -1);
        break;
    default:
        break;
    }
}

void CTxToolBarsCustomizeDialog::FormSelected(UINT id, int index)
{
    CTxFormDialog::FormSelected(id, index);
    if (id == kToolBar) {
        m_nBar = Control(kToolBar).selection;
        // The selected row belonged to the previous bar and would point at an unrelated button of
        // the new one.
        List(kButtons).ClearSelection();
        ShowToolBar();
    }
}

void CTxToolBarsCustomizeDialog::FormClicked(UINT id)
{
    CTxFormDialog::FormClicked(id);
    if (id == kShown) {
        // The present buttons are passed back unchanged, because null would reset the bar when
        // only its visibility is meant to change.
        const std::vector<UINT> ids = CurrentButtons();
        Apply(&ids, List(kButtons).GetSelectedItem());
    }
}

LRESULT CTxToolBarsCustomizeDialog::OnListClick(WPARAM list, LPARAM)
{
    // A new category gives the command list other rows, so the old selection is dropped and
    // ShowCommands picks the first one. A click in another list changes only which buttons are
    // enabled.
    if (reinterpret_cast<CTxListCtrlEx*>(list) == &List(kCategories)) {
        List(kCommands).ClearSelection();
        ShowCommands();
    } else {
        EnableButtons();
    }
    ShowStatesAgain();
    return 0;
}

LRESULT CTxToolBarsCustomizeDialog::OnCellInfo(WPARAM list, LPARAM info)
{
    auto* cell = reinterpret_cast<TXLISTCELLINFO*>(info);
    // Each branch also checks the row against its own data, so a request for a row that is gone
    // leaves the cell untouched.
    if (!cell || cell->nItem < 0)
        return 0;
    const auto* which = reinterpret_cast<CTxListCtrlEx*>(list);
    const size_t row = static_cast<size_t>(cell->nItem);
    if (which == &List(kCategories)) {
        if (row < m_categories.size())
            cell->strText = m_categories[row].name;
    } else if (which == &List(kCommands)) {
        if (const TxCustomizeCategory* category = CurrentCategory(); category && row < category->commands.size())
            cell->strText = category->commands[row].text;
    } else if (which == &List(kButtons)) {
        const CTxToolBarEx* bar = CurrentToolBar();
        if (!bar || cell->nItem >= bar->GetCount())
            return 0;
        const UINT id = bar->GetItemID(cell->nItem);
        // The name is sought in order: the separator text for id 0, the frame's command text, the
        // button's own text, then controlName, which always gives something.
        std::wstring text = id == 0 ? TxLoadString(kTextSeparatorRow) : withoutMnemonics(FrameCommandText(id));
        if (text.empty())
            text = bar->GetButtonText(cell->nItem);
        if (text.empty()) // a control of its own, such as a slider: no menu names it
            text = controlName(id);
        if (bar->IsButtonHidden(cell->nItem))
            text += L" " + TxLoadString(kTextHiddenRow);
        cell->strText = std::move(text);
    }
    return 0;
}
