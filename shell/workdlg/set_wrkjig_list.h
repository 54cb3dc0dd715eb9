// CSetWrkJigList: the set-up's stocks, jigs and chucks as one list, a row per item with its
// name, position, rotation, cutting and collision switches and colour, all edited in place,
// with the placement commands of the item pages for the chosen row and buttons that delete or
// copy an item. The list owns no item: the set-up hands the rows in and hears of every change,
// which it carries into the item and its preview at once.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui_types.h"
#include "form_dialog.h"
#include "workdlg/coord_value_table.h"

// The placement commands the item list and the jig page share (zero, a work coordinate taken
// or added, the top or bottom centre of the item's model box to the origin or off the
// position) on a position and rotation. False, and nothing changed, for another command or
// a cancelled chooser.
bool TxRunPlacementCommand(UINT command, txpos& pos, txpos& rot, const txpos& min, const txpos& max,
                           const CoordValueTable* coords, CWnd* parent);
// A placement command's text in the menus (empty for another command).
std::wstring TxPlacementText(UINT command);

class CSetWrkJigList : public TxDynamic<CSetWrkJigList, CTxFormDialog, "CSetWrkJigList"> {
public:
    static constexpr UINT IDD = 715;
    static constexpr UINT kList = 2334, kDelete = 1549, kCopy = 2339, kPlacement = 2165;
    // The columns: name, position X/Y/Z, rotation A/B/C, cutting, collision, colour.
    static constexpr int kColName = 0, kColX = 1, kColA = 4, kColCut = 7, kColCollision = 8, kColColor = 9;
    // The placement commands, by the numbers of their texts.
    static constexpr UINT kZero = 33020, kFromWorkCoord = 33021, kTopToOrigin = 33022, kTopFromPos = 33023,
                          kBottomToOrigin = 33024, kBottomFromPos = 33025, kCopyPos = 33201, kPastePos = 33202,
                          kAddWorkCoord = 33244;

    struct WRKJIGITEM {
        int32_t nKind = 1; // 1 stock, 2 jig, 3 chuck
        txpos ptPos{};
        txpos ptRot{};
        txpos ptMin{}; // the box of the item's preview model, for the centre commands
        txpos ptMax{};
        COLORREF crColor = 0;
        std::wstring strName;
        int32_t bNoCut = 0;       // stocks only: 0 cut
        int32_t bNoCollision = 0; // 0 checked for collisions
    };

    // What the set-up does for the list: a row changed (and whether its name did), a row to be
    // deleted or copied. After a delete or copy the set-up hands the rows in anew.
    struct Owner {
        std::function<void(int row, bool nameChanged)> edited;
        std::function<void(int row)> deleteRow;
        std::function<void(int row)> copyRow;
    };

    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    CSetWrkJigList(Owner owner, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnButton(UINT id) override;
    void OnMenu(UINT id, int item) override;
    // The set-up's rows; the list shows them from now on (the selection is kept when it fits).
    void SetRows(std::vector<WRKJIGITEM> items);
    // Kind, position, rotation, colour, name and both switches of the row (not the model box);
    // a row outside the list leaves out untouched.
    void GetItemData(int row, WRKJIGITEM& out) const;
    const std::vector<WRKJIGITEM>& Items() const { return m_arrItems; }
    void UpdateButtons();
    // The cell's text as the list shows it, and whether it may be edited.
    std::wstring CellText(int row, int column);
    bool CellEditable(int row, int column);
    // A text typed or chosen into the cell, as the cell's editor reports it.
    void EditCell(int row, int column, const std::wstring& text);
    // A placement command on the selected row.
    void RunPlacement(UINT command);
    // The placement menu's commands in the order the button shows them.
    const std::vector<UINT>& PlacementCommands() const { return m_menuCommands; }
    int SelectedRow() { return List().GetSelectedItem(); }
    CTxListCtrlEx& List() { return CTxFormDialog::List(kList); }

    int32_t m_bLathe = 0;
    int32_t m_bMachineModel = 0;
    uint32_t m_nModeFlags = 0x30;
    // The set-up's work coordinates as its list shows them, for the work-coordinate chooser.
    std::unique_ptr<CoordValueTable, CoordValueTableDeleter> m_pCoordItems;

private:
    LRESULT OnGetCellInfo(WPARAM wParam, LPARAM lParam);
    LRESULT OnCanEditCell(WPARAM wParam, LPARAM lParam);
    LRESULT OnCellEdited(WPARAM wParam, LPARAM lParam);
    LRESULT OnCellClick(WPARAM wParam, LPARAM lParam);
    LRESULT OnDeleteKey(WPARAM wParam, LPARAM lParam);
    bool ValidRow(int row) const { return row >= 0 && row < static_cast<int>(m_arrItems.size()); }
    bool RotationEditable(const WRKJIGITEM& item, int column) const;
    bool CollisionShown(const WRKJIGITEM& item) const;
    bool ColorShown(const WRKJIGITEM& item) const;
    void SetMenu();
    void Changed(int row, bool nameChanged);

    Owner m_owner;
    std::vector<WRKJIGITEM> m_arrItems;
    std::vector<std::wstring> m_arrOnOff;
    std::vector<COLORREF> m_palette;
    std::vector<UINT> m_menuCommands;
    txpos m_ptClip{0, 0, 0};
    bool m_bClipped = false;
};
