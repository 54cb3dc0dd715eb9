// Settings dialogs as property sheets: pages chosen in a tree of categories on the left,
// each page a form laid out from its template's layout record. A page the user changed
// counts as modified, which enables Apply; Apply and OK write the modified pages only and
// leave them unmodified, Cancel writes none. The sheet remembers which page was active when
// it closed, so that its owner can open it there again.
#pragma once
#include <string>
#include <vector>

#include "form_dialog.h"

// Sheet flags: no Apply button, a help button.
constexpr DWORD PSH_NOAPPLYNOW = 0x80;
constexpr DWORD PSH_HASHELP = 0x200;
constexpr UINT ID_APPLY_NOW = 12321;

class CTxPropertySheet;

class CTxPropertyPage : public TxDynamic<CTxPropertyPage, CTxFormDialog, "CTxPropertyPage"> {
public:
    // The page's id is its template id, which names its layout record.
    explicit CTxPropertyPage(UINT templateId);

    UINT PageId() const { return GetTemplateId(); }
    CTxPropertySheet* Sheet() const { return m_pSheet; }
    // A changed page enables the sheet's Apply.
    void SetModified(BOOL changed = TRUE);
    bool IsModified() const { return m_bModified; }

    // The controls to the page's members, then WriteValues; the page is unmodified after.
    // FALSE (a value refused) keeps the sheet open.
    virtual BOOL OnApply();
    // Where the page's values go; nothing here.
    virtual BOOL WriteValues() { return TRUE; }
    // The sheet's OK and Cancel reach the active page: it records itself as the page to
    // open again; neither ends anything by itself.
    void OnOK() override;
    void OnCancel() override;
    // Records the active page in the sheet, once per sheet.
    void StoreActivePage();

    // What the user does marks the page changed when it changes a value.
    void FormTyped(UINT id, const std::wstring& text) override;
    void FormClicked(UINT id) override;
    void FormSelected(UINT id, int index) override;
    void FormMoved(UINT id, int position) override;

private:
    friend class CTxPropertySheet;
    CTxPropertySheet* m_pSheet = nullptr;
    bool m_bModified = false;
};

// One item of the sheet's tree: a category with its items below it, or a page.
struct TxSheetTreeItem {
    std::wstring text;
    int page = -1;     // the page's index; -1 for a category
    int category = -1; // the category's index; -1 for a page
    std::vector<TxSheetTreeItem> children;
};

class CTxPropertySheet : public TxDynamic<CTxPropertySheet, CTxDialog, "CTxPropertySheet"> {
public:
    // startPage: the page id to open first (0: the first page).
    CTxPropertySheet(UINT templateId, UINT titleId, UINT startPage, CWnd* parent = nullptr);

    // The tree as the derived sheet records it: a category (under a parent category, -1
    // for none) gives its index; a page goes under its category (-1: at the top). The sheet
    // does not own its pages.
    int AddCategory(std::wstring name, int parent = -1);
    void AddPage(CTxPropertyPage* page, int category = -1);
    // Categories in the order of their first entry, pages in entry order below them.
    std::vector<TxSheetTreeItem> Tree() const;

    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CTxPropertyPage* GetPage(int index) const;
    int GetActiveIndex() const { return m_nActive; }
    CTxPropertyPage* GetActivePage() const { return GetPage(m_nActive); }
    BOOL SetActivePage(int index);
    // The page the tree item shows: a page itself, a category its first page (through inner
    // categories); -1 for an empty category.
    int PageOfCategory(int category) const;

    // Every page's members to its controls, then the start page.
    BOOL OnInitDialog() override;
    // The modified pages written; the sheet ends with IDOK unless a page refused.
    void OnOK() override;
    void OnCancel() override;
    // Apply: the modified pages written; Apply is off afterwards.
    void ApplyNow();
    bool ApplyShown() const { return (m_dwFlags & PSH_NOAPPLYNOW) == 0; }
    bool ApplyEnabled() const;
    // The help topic is the active page's.
    UINT ActiveHelpContext() const;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    DWORD m_dwFlags = 0;
    UINT m_nStartPage;
    UINT m_nReopenPage;
    int m_bPageStored = 0;

private:
    struct Entry {
        int category;
        CTxPropertyPage* page; // null: the entry declares its category only
    };
    struct Category {
        std::wstring name;
        int parent;
    };
    // Writes the modified pages; FALSE when one refused (it becomes the active page).
    BOOL ApplyModified();
    TxSheetTreeItem* ItemOf(std::vector<TxSheetTreeItem>& tree, int category) const;
    void InsertCategory(std::vector<TxSheetTreeItem>& tree, int category) const;

    UINT m_nTitleId;
    std::vector<Category> m_categories;
    std::vector<Entry> m_entries;
    std::vector<CTxPropertyPage*> m_pages;
    int m_nActive = -1;
};
