// The assembly dialog: a stock (type 1) or the jig parts kept with the work file (type 2)
// put together from boxes, bars and STL solids. The engine keeps the list; the dialog lists
// its items, changes their shapes and positions, shows them in a preview and, on Assemble,
// lets the engine build the stock, which is then saved as a work file and opened.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "coldetail/preview_dialog.h"
#include "gui_types.h"
#include "form_dialog.h"

struct TxAssemServices {
    std::function<void()> showErrors;                        // the engine's collected errors shown
    std::function<std::wstring()> chooseWorkFile;            // where the stock is saved; empty: not saved
    std::function<long(const std::wstring& path)> saveWork;  // the stock saver's write; 0 written
    std::function<void()> redrawViews;                       // every 3D view drawn anew
    std::wstring projectFolder;                              // holds "jig.stl" for the four corner jigs
    std::vector<std::wstring> pointSources;                  // the places a position can be taken from
    std::function<bool(int source, txpos& point)> pointFrom; // the point of one; false when none was given
};

class CAssem : public TxDynamic<CAssem, CTxPreviewDialog, "CAssem"> {
public:
    static constexpr UINT IDD = 599;
    static constexpr UINT kPreview = 1441, kItems = 2103, kPosX = 1842, kAngle = 2105, kAdd = 1530, kDelete = 1549,
                          kItemMenu = 2106, kPointSource = 2104;
    static constexpr long kPreviewKind = 32768;
    static constexpr int kStockAssembly = 1, kJigAssembly = 2;
    static constexpr int32_t kBox = 8451, kCylinder = 8706, kStl = 11904;
    // The item menu's commands, in menu order; the last only in a jig assembly with Ctrl held.
    static constexpr UINT kNewItem = 33008, kDeleteItem = 33009, kCopyItem = 33010, kPasteItem = 33011,
                          kCornerJigs = 33012;

    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    CAssem(int type, TxAssemServices services, CWnd* parent = nullptr);
    ~CAssem() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnButton(UINT id) override;
    void OnMenu(UINT id, int index) override;
    void FormClicked(UINT id) override;
    void FormTyped(UINT id, const std::wstring& text) override;
    // OK assembles; Cancel closes, the list staying with the engine.
    std::wstring FormOkText() override;
    std::wstring FormCancelText() override;

    // The list anew from the engine, the row of the index chosen (the last row when there
    // is none).
    void FillItemTree(int select);
    // The item of the row becomes the current one: its position shown, the engine told.
    void SelectRow(int row);
    // The shape dialog for the item (-1: a new 100 x 100 x 100 box).
    void EditItemShape(int index);
    // The edits' position (and an STL item's rotation) to the current item.
    void SetPosition();
    // The current item placed at the point the source gives, the edits showing it.
    void TakePoint(int source);
    // The item menu's commands as the menu offers them now.
    std::vector<UINT> MenuCommands() const;
    void RunCommand(UINT command);

    // The item's label: its kind of assembly and number, its name and its shape's kind.
    std::wstring ItemLabel(int32_t code, int index, const std::wstring& name) const;

    int m_nType;
    int m_nCurrent = 0;
    int m_nCopied = -1;
    // The indexes of the listed items, by row.
    std::vector<int> m_rows;
    std::vector<std::wstring> m_labels;

private:
    void ShowErrors();
    void UpdateMenu();
    void EndPreview();
    LRESULT OnCellInfo(WPARAM wParam, LPARAM lParam);
    LRESULT OnRowClick(WPARAM wParam, LPARAM lParam);
    LRESULT OnDoubleClick(WPARAM wParam, LPARAM lParam);

    TxAssemServices m_services;
    bool m_bInitialised = false;
    std::vector<UINT> m_menu;
};
