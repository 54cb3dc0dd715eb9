// Property sheets and pages: the category tree, pages laid out from their templates, and Apply
// and OK writing only the pages the user changed.
#include "property_sheet.h"

#include <algorithm>

#include "string_table.h"
#include "win_app.h"
#include "plat_status.h"

// ---- CTxPropertyPage ------------------------------------------------------------------

CTxPropertyPage::CTxPropertyPage(UINT templateId) : TxDynamic(templateId) {}

// Setting the mark climbs through the hosting pages by recursion; clearing it touches this page
// alone.
void CTxPropertyPage::SetModified(BOOL changed)
{
    m_bModified = changed != FALSE;
    // a page inside a page changes the page that holds it, which the sheet writes
    if (changed)
        if (auto* host = dynamic_cast<CTxPropertyPage*>(HostForm()))
            host->SetModified();
}

BOOL CTxPropertyPage::OnApply()
{
    // Takes the contents of the controls into the members, which WriteValues then writes. If that
    // fails the page stays modified, so a later Apply tries it again.
    UpdateData(true);
    if (!WriteValues())
        return FALSE;
    m_bModified = false;
    return TRUE;
}

void CTxPropertyPage::OnOK() { StoreActivePage(); }

void CTxPropertyPage::OnCancel() { StoreActivePage(); }

// Remembers the page to reopen by its PageId, not by its index. m_bPageStored lets the first call
// win, and without an active page nothing is stored.
void CTxPropertyPage::StoreActivePage()
{
    if (!m_pSheet || m_pSheet->m_bPageStored)
        return;
    if (const CTxPropertyPage* active = m_pSheet->GetActivePage()) {
        m_pSheet->m_nReopenPage = active->PageId();
        m_pSheet->m_bPageStored = 1;
    }
}

void CTxPropertyPage::FormTyped(UINT id, const std::wstring& text)
{
    // The state is compared around the base call, here and in the three methods below, so an
    // action that leaves the control as it was does not mark the page.
    const std::wstring before = Control(id).text;
    CTxFormDialog::FormTyped(id, text);
    if (Control(id).text != before)
        SetModified();
}

void CTxPropertyPage::FormClicked(UINT id)
{
    const TxFormKind kind = KindOf(id);
    const bool before = Control(id).checked;
    const std::wstring text = Control(id).text;
    CTxFormDialog::FormClicked(id);
    // The checked state counts only for check boxes and radio buttons; for other kinds the text
    // comparison decides.
    const bool toggled = (kind == TxFormKind::CheckBox || kind == TxFormKind::RadioButton) && Control(id).checked != before;
    if (toggled || Control(id).text != text) // a browse edit that took a choice
        SetModified();
}

void CTxPropertyPage::FormSelected(UINT id, int index)
{
    const int before = Control(id).selection;
    CTxFormDialog::FormSelected(id, index);
    if (Control(id).selection != before)
        SetModified();
}

void CTxPropertyPage::FormMoved(UINT id, int position)
{
    const int before = Control(id).position;
    CTxFormDialog::FormMoved(id, position);
    if (Control(id).position != before)
        SetModified();
}

// ---- CTxPropertySheet -----------------------------------------------------------------

CTxPropertySheet::CTxPropertySheet(UINT templateId, UINT titleId, UINT startPage, CWnd* parent)
    : TxDynamic(templateId, parent), m_nStartPage(startPage), m_nReopenPage(startPage), m_nTitleId(titleId)
{
}

// Returns the index that AddPage and the parent argument take. The category also gets an entry
// without a page, so Tree shows it at its place even when it holds no page.
int CTxPropertySheet::AddCategory(std::wstring name, int parent)
{
    m_categories.push_back({std::move(name), parent});
    const int category = static_cast<int>(m_categories.size()) - 1;
    m_entries.push_back({category, nullptr});
    return category;
}

void CTxPropertySheet::AddPage(CTxPropertyPage* page, int category)
{
    if (!page)
        return;
    // Set so that StoreActivePage can reach the sheet. The sheet keeps the plain pointer in two
    // lists, so the page must live as long as the sheet uses it.
    page->m_pSheet = this;
    m_entries.push_back({category, page});
    m_pages.push_back(page);
}

// Searches depth first. Page items carry category -1, so a real category index never matches one.
// The result points into the vectors of the tree and may dangle once something is inserted.
TxSheetTreeItem* CTxPropertySheet::ItemOf(std::vector<TxSheetTreeItem>& tree, int category) const
{
    for (TxSheetTreeItem& item : tree) {
        if (item.category == category)
            return &item;
        if (TxSheetTreeItem* inner = ItemOf(item.children, category))
            return inner;
    }
    return nullptr;
}

void CTxPropertySheet::InsertCategory(std::vector<TxSheetTreeItem>& tree, int category) const
{
    if (ItemOf(tree, category))
        return;
    const int parent = m_categories[static_cast<size_t>(category)].parent;
    std::vector<TxSheetTreeItem>* into = &tree;
    // A parent that is out of range or the category itself puts the category at the top level.
    if (parent >= 0 && parent < static_cast<int>(m_categories.size()) && parent != category) {
        // Parents go in first: with 2 under 1 under 0, a call for 2 on an empty tree inserts 0,
        // then 1, then 2. The parent is looked up only after this call, because an insertion can
        // move the items.
        InsertCategory(tree, parent);
        into = &ItemOf(tree, parent)->children;
    }
    into->push_back({m_categories[static_cast<size_t>(category)].name, -1, category, {}});
}

std::vector<TxSheetTreeItem> CTxPropertySheet::Tree() const
{
    std::vector<TxSheetTreeItem> tree;
    int page = 0;
    for (const Entry& entry : m_entries) {
        const bool categorised = entry.category >= 0 && entry.category < static_cast<int>(m_categories.size());
        if (categorised)
            InsertCategory(tree, entry.category);
        if (!entry.page)
            continue;
        std::wstring title = entry.page->GetWindowText();
        std::vector<TxSheetTreeItem>& into = categorised ? ItemOf(tree, entry.category)->children : tree;
        // AddPage appends to m_entries and m_pages together, so this running number equals the
        // index GetPage takes. Categories have -1 as their page instead.
        into.push_back({std::move(title), page++, -1, {}});
    }
    return tree;
}

CTxPropertyPage* CTxPropertySheet::GetPage(int index) const
{
    return index >= 0 && index < GetPageCount() ? m_pages[static_cast<size_t>(index)] : nullptr;
}

BOOL CTxPropertySheet::SetActivePage(int index)
{
    if (!GetPage(index))
        return FALSE;
    m_nActive = index;
    return TRUE;
}

// Follows the first child at each level until it meets a page. A category whose first child is a
// category holding page 3 first gives 3; a path that ends in a category without children gives
// kPlatNoIndex.
int CTxPropertySheet::PageOfCategory(int category) const
{
    std::vector<TxSheetTreeItem> tree = Tree();
    const TxSheetTreeItem* item = ItemOf(tree, category);
    while (item && item->page < 0)
        item = item->children.empty() ? nullptr : &item->children.front();
    return item ? item->page : kPlatNoIndex;
}

BOOL CTxPropertySheet::OnInitDialog()
{
    if (m_nTitleId) {
        std::wstring title;
        AfxLoadString(m_nTitleId, title);
        SetWindowText(title.c_str());
    }
    // All pages are initialised here, not when they are first shown.
    for (CTxPropertyPage* page : m_pages)
        page->OnInitDialog();
    m_nActive = m_pages.empty() ? -1 : 0;
    // a start page that no page has opens on the first
    for (int i = 0; i < GetPageCount(); ++i)
        if (m_nStartPage && m_pages[static_cast<size_t>(i)]->PageId() == m_nStartPage) {
            m_nActive = i;
            break;
        }
    return TRUE;
}

// Stops at the first page that refuses and makes it the active one. Pages before it are already
// written and stay so, those after it are not tried.
BOOL CTxPropertySheet::ApplyModified()
{
    for (int i = 0; i < GetPageCount(); ++i) {
        CTxPropertyPage* page = m_pages[static_cast<size_t>(i)];
        if (page->IsModified() && !page->OnApply()) {
            m_nActive = i;
            return FALSE;
        }
    }
    return TRUE;
}

void CTxPropertySheet::OnOK()
{
    if (CTxPropertyPage* active = GetActivePage())
        active->OnOK();
    // The dialog closes only when no modified page refused; otherwise it stays open on the page
    // that did.
    if (ApplyModified())
        EndDialog(IDOK);
}

void CTxPropertySheet::OnCancel()
{
    if (CTxPropertyPage* active = GetActivePage())
        active->OnCancel();
    EndDialog(IDCANCEL);
}

void CTxPropertySheet::ApplyNow()
{
    if (ApplyShown())
        ApplyModified();
}

bool CTxPropertySheet::ApplyEnabled() const
{
    return ApplyShown() && std::any_of(m_pages.begin(), m_pages.end(), [](const CTxPropertyPage* page) {
               return page->IsModified();
           });
}

UINT CTxPropertySheet::ActiveHelpContext() const
{
    const CTxPropertyPage* active = GetActivePage();
    return active ? kTxDialogHelpBase + active->PageId() : HelpContext();
}

LRESULT CTxPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // With an active page the command ends here and the base class does not see it; without one it
    // takes the normal way.
    if (message == WM_SYSCOMMAND && wParam == SC_CONTEXTHELP && GetActivePage()) {
        if (CWinApp* app = AfxGetApp())
            app->HtmlHelp(ActiveHelpContext(), HH_HELP_CONTEXT);
        return 1;
    }
    return CTxDialog::WindowProc(message, wParam, lParam);
}
