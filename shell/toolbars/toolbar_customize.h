// The toolbar customisation dialog (View > Customise the toolbars): every command of the
// frame's menus, by menu, can be put on a toolbar, and a toolbar's buttons taken off, moved
// or brought back to its defaults; each change goes to the toolbar at once and is kept for
// the next session. Its second tab is the toolbar layout's export and import.
#pragma once
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "form_dialog.h"
#include "window_peer.h"

class CToolBarCommands;
class CTxToolBarEx;
class CTxToolBarsCustomizePage;

// One command the dialog offers, with the name it shows.
struct TxCustomizeCommand {
    UINT id = 0;
    std::wstring text;
};

// The offered commands of one category.
struct TxCustomizeCategory {
    std::wstring name;
    std::vector<TxCustomizeCommand> commands;
};

class CTxToolBarsCustomizeDialog
    : public TxDynamic<CTxToolBarsCustomizeDialog, CTxFormDialog, "CTxToolBarsCustomizeDialog"> {
public:
    static constexpr UINT IDD = 31460;
    static constexpr UINT kTabs = 1000, kToolBar = 1001, kShown = 1002, kCategories = 16601, kCommands = 1003,
                          kButtons = 1004, kAdd = 1005, kRemove = 1006, kUp = 1007, kDown = 1008,
                          kSeparator = 1009, kReset = 1010, kLayoutPage = 1011;

    explicit CTxToolBarsCustomizeDialog(CToolBarCommands& bars);
    ~CTxToolBarsCustomizeDialog() override;

    // The menu's commands offered: separators skipped, "&" taken out of the texts unless
    // m_bKeepMnemonics. A command goes to the category given, else to the category named
    // after its menu (its title without "&"). With a path (and m_bMenuPath) a command's name
    // is the path, the menu's title and its text run together, each word capitalised.
    void AddMenuCommands(std::span<const TxMenuCommand> menu, const wchar_t* category = nullptr,
                         const wchar_t* path = nullptr);
    // Every menu of the frame, each as its own category.
    void AddAllMenuCommands();
    const std::vector<TxCustomizeCategory>& Categories() const { return m_categories; }

    BOOL OnInitDialog() override;
    void OnButton(UINT id) override;
    void FormSelected(UINT id, int index) override;
    void FormClicked(UINT id) override;
    // Every change is made at once: the dialog only closes.
    bool FormButtonShown(UINT id) override;
    std::wstring FormOkText() override;

    // The toolbar being edited, and its buttons as the list shows them.
    CTxToolBarEx* CurrentToolBar() const;
    std::vector<UINT> CurrentButtons() const;
    CTxToolBarsCustomizePage& LayoutPage() { return *m_pLayoutPage; }

    BOOL m_bKeepMnemonics = FALSE;
    BOOL m_bMenuPath = FALSE;

    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

private:
    LRESULT OnCellInfo(WPARAM list, LPARAM info);
    LRESULT OnListClick(WPARAM list, LPARAM info);
    const TxCustomizeCategory* CurrentCategory() const;
    // The lists and switches show the chosen toolbar and category again.
    void ShowToolBar();
    void ShowCommands();
    void EnableButtons();
    // The toolbar takes the buttons (null: its defaults), the button row selected after.
    void Apply(const std::vector<UINT>* ids, int selectRow);
    TxCustomizeCategory& CategoryNamed(const std::wstring& name);

    CToolBarCommands& m_commands;
    std::vector<CTxToolBarEx*> m_bars;
    int m_nBar = 0;
    std::vector<TxCustomizeCategory> m_categories;
    std::unique_ptr<CTxToolBarsCustomizePage> m_pLayoutPage;
};

// A command's name with its menu path: the path and the text run together with every word
// capitalised, the blanks and "&" taken out, and anything from a tab on cut off.
std::wstring TxMenuPathText(const std::wstring& path, const std::wstring& text);
