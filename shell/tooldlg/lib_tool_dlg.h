// The tool library dialog: the engine's tool, holder and attachment libraries, one tab page
// each. A page opens its library file and stores it under a name, lists the entries (an
// owner-data list over the engine's view, searched by kind, name and sizes, sorted by a
// click on a column's header), starts new entries with its kind buttons, edits, deletes and
// imports entries. The entry editors store into the library themselves and tell the dialog
// (UM_ITEM_STORED), which refreshes the page of that library.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "gui_tools.h"
#include "form_dialog.h"
#include "toolparts/tool_buttons.h"
#include "toolparts/tool_services.h"
#include "tooldlg/lib_list_search.h"

class CLibTool;

// One page. The three pages differ only in what their Traits say; the tools page keeps the
// control ids as they are, the others add their base (the pages share one form).
class CLibToolTab {
public:
    static constexpr UINT kPath = 1022, kOpen = 1475, kStore = 1476, kEdit = 2403, kDelete = 1549,
                          kDeleteAll = 1702, kList = 2401, kImport = 2290, kCountLabel = 2438, kCount = 1023,
                          kKindLabel = 2421, kNameLabel = 1531, kDLabel = 2423, kLLabel = 2424, kKind = 2422,
                          kName = 1024, kLowD = 1025, kHighD = 1026, kLowL = 1027, kHighL = 1028, kDTo = 1004,
                          kLTo = 1005, kSearch = 2425, kSearchLabel = 2439;
    // A kind button's picture sits in the image control of its id plus this.
    static constexpr UINT kPictureOfButton = 5000;
    struct KindButton {
        UINT id;
        int32_t kind;
    };
    struct Traits {
        long type;     // 1 tools, 2 holders, 3 attachments
        UINT idBase;   // added to the page's control ids
        int page;      // its tab's index
        UINT tabText;
        long importKind; // the file kind of an import: a tool file or an attachment list
        UINT askSave;    // the question on closing with changes
        bool sizes;      // D and L columns and ranges
        bool askBeforeOpen;
        std::vector<KindButton> buttons;
    };

    CLibToolTab(const Traits& traits, CLibTool& dialog);
    virtual ~CLibToolTab() = default;
    UINT Id(UINT control) const { return control + m_traits.idBase; }
    const Traits& GetTraits() const { return m_traits; }
    // The form's items of the page.
    static void AddItems(const Traits& traits, std::vector<TxFormItem>& items);

    void OnInitPage();
    // A button of this page: true when it was one.
    bool OnButton(UINT id);
    // The kind filter changed: the size ranges follow it (tools page).
    void OnKindChange();
    void OnEntryStored();
    // The list's cell, header and double-click notifications of this page's list.
    bool IsOwnList(WPARAM list);
    void OnCellInfo(TXLISTCELLINFO& cell);
    void OnColumnClick(int column);
    void OnCellDblClk(int row);
    // Asks about unsaved changes, then frees the view.
    void Close();

    // The shown entry of a list row (the cursor makes the next row one step); null past them.
    const tagToolViewItem* RowItem(int row);
    std::wstring CellText(int row, int column);
    // 1 to go on, 2 when the user cancelled (tools page: asked before another file opens).
    int QuerySaveLibrary();
    void SaveLibraryAs();
    void OpenLibrary();
    void EditEntry(const tagToolViewItem* item);
    void DeleteSelected();
    void DeleteAll();
    void Import();
    void Search();
    void RefreshView();
    void NewEntry(int32_t kind);

    tagToolView* m_pView = nullptr;
    int m_nCacheRow = -1;
    const tagToolViewItem* m_pCacheItem = nullptr;
    bool m_bModified = false;
    std::vector<std::wstring> m_arKindNames;

protected:
    void ResetCursor();
    void FitColumns();
    void ShowLibraryInfo();
    void ShowCount();
    void RemoveMarkedEntries();
    void EnableSizes(bool enabled);

    Traits m_traits;
    CLibTool& m_dialog;
    std::vector<std::unique_ptr<CTxToolButton>> m_buttons;
    TxLibListSearch m_search;
    bool m_bClosed = false;
};

class CLibToolTabTool : public CLibToolTab {
public:
    static const Traits& PageTraits();
    explicit CLibToolTabTool(CLibTool& dialog) : CLibToolTab(PageTraits(), dialog) {}
    std::vector<std::wstring> m_arHandNames, m_arCodeNames;
};

class CLibToolTabHolder : public CLibToolTab {
public:
    static const Traits& PageTraits();
    explicit CLibToolTabHolder(CLibTool& dialog) : CLibToolTab(PageTraits(), dialog) {}
};

class CLibToolTabAtt : public CLibToolTab {
public:
    static const Traits& PageTraits();
    explicit CLibToolTabAtt(CLibTool& dialog) : CLibToolTab(PageTraits(), dialog) {}
};

class CLibTool : public TxDynamic<CLibTool, CTxFormDialog, "CLibTool"> {
public:
    static constexpr UINT IDD = 737, kTab = 2402, kClose = IDOK;

    CLibTool(CWnd* parent, const TxToolServices& services = TxNoToolServices());
    ~CLibTool() override;

    // The dialog, then each page's question about its unsaved changes and the libraries'
    // release.
    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    void OnButton(UINT id) override;
    void FormSelected(UINT id, int index) override;
    bool FormButtonShown(UINT) override { return false; }
    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();
    // The pages' questions, the views freed, the libraries released; once.
    void Close();

    // The pages made (the attachment page only in editions that have attachments).
    CLibToolTabTool m_tabTool;
    CLibToolTabHolder m_tabHolder;
    CLibToolTabAtt m_tabAtt;
    bool m_bAttPage = false;
    const TxToolServices& m_services;

private:
    std::vector<CLibToolTab*> Pages();
    CLibToolTab* PageOfList(WPARAM list);
    LRESULT OnCellInfo(WPARAM list, LPARAM lParam);
    LRESULT OnDoubleClick(WPARAM list, LPARAM row);
    LRESULT OnHeaderClick(WPARAM list, LPARAM column);
    LRESULT OnItemStored(WPARAM, LPARAM kind);

    bool m_bOpen = false;
};
