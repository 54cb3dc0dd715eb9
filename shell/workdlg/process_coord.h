// The work-coordinate systems of one channel as a list: a row per system the engine holds,
// its name and its offset on each axis of the channel. The offsets are edited as texts
// and reach the engine only through SaveToEngine, so an owner that is cancelled writes
// nothing.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "gui_types.h"
#include "form_dialog.h"
#include "workdlg/coord_value_table.h"

class CProcessCoord : public TxDynamic<CProcessCoord, CTxFormDialog, "CProcessCoord"> {
public:
    static constexpr UINT IDD = 663;
    static constexpr UINT kList = 2077, kValues = 2078, kCalculator = 2213, kTextInput = 2528;
    // The items of the values menu.
    static constexpr int kMenuClear = 0, kMenuCopy = 1, kMenuPaste = 2, kMenuFromStock = 3;

    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    CProcessCoord(long channel, bool readOnly, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnMenu(UINT id, int item) override;
    // The work-coordinate calculator on the chosen row, and values read from a text file.
    void OnButton(UINT id) override;

    // The rows and axes of the channel and every offset, as the engine holds them now.
    void LoadFromEngine();
    // Every row's offsets as the cells show them; the names are not written.
    void SaveToEngine() const;
    // True once the user changed an offset since the last load.
    bool IsModified() const { return m_modified; }

    int RowCount() const { return static_cast<int>(m_numbers.size()); }
    int AxisCount() const { return static_cast<int>(m_axes.size()); }
    const std::wstring& RowName(int row) const;
    wchar_t AxisLetter(int axis) const { return axis >= 0 && axis < AxisCount() ? m_axes[static_cast<size_t>(axis)].letter : 0; }
    // The row's coordinate as its users take it: integer 0 the channel, integer 1 the
    // coordinate number, text 0 the name, tail doubles 0-2 the X/Y/Z offsets, 3-5 the A/B/C
    // offsets, 6-8 the offsets of the axes flagged with the second codes 56-58. For a row
    // not in the list only the channel is written.
    void GetRowCoord(int row, tagGUIPackParams* block) const;
    void GetSelectedCoord(tagGUIPackParams* block) { GetRowCoord(List().GetSelectedItem(), block); }
    const std::wstring& Cell(int row, int axis) const;
    // The text typed into the row's axis cell, read as an expression (or its leading
    // number) and shown in the offsets' number format.
    void EditCell(int row, int axis, const std::wstring& text);
    void ClearRow(int row);
    void CopyRow(int row);
    void PasteRow(int row);
    // The point chosen among the stocks' points into the row's X, Y and Z.
    void PositionFromStock(int row);
    void SetRowPoint(int row, const txpos& point);
    // The row's cells of the axes the map names take its values; a row not in the list is
    // ignored. Read-only lists take them too: that is how an owner shows values it has not
    // stored yet.
    void SetRowValues(int row, const CoordValueTable::Row& values, bool redraw);
    // The row of a work-coordinate number, -1 when the list has none.
    int RowOfNumber(long number) const;
    // Every row with every axis letter and its cell's value.
    void GetValueTable(CoordValueTable& table) const;

    CTxListCtrlEx& List() { return CTxFormDialog::List(kList); }
    // Called when the user chose another row or changed the chosen row's values (an owner's
    // preview marks the chosen coordinate).
    std::function<void()> m_onChosenRow;

private:
    struct Axis {
        int code = 0;
        wchar_t letter = 0;
        int secondCode = 0;
        wchar_t secondFlag = 0;
    };
    LRESULT OnCellInfo(WPARAM wParam, LPARAM lParam);
    LRESULT OnBeginEdit(WPARAM wParam, LPARAM lParam);
    LRESULT OnEndEdit(WPARAM wParam, LPARAM lParam);
    LRESULT OnListClick(WPARAM wParam, LPARAM lParam);
    void ChosenRowChanged() const;
    void ReadAxes();
    void SetUpList();
    // A block naming the channel's axes as the engine's work-coordinate calls read them.
    void DescribeAxes(tagGUIPackParams& block) const;
    bool ValidCell(int row, int axis) const;
    void RunCalculator();
    void ReadFromText();

    long m_channel;
    bool m_readOnly;
    bool m_loaded = false;
    bool m_modified = false;
    bool m_modifiedBefore = false;
    std::vector<Axis> m_axes;
    std::vector<long> m_numbers;
    std::vector<std::wstring> m_names;
    std::vector<std::vector<std::wstring>> m_values; // per row, per axis
    std::vector<std::vector<std::wstring>> m_before; // the values when the dialog opened
    std::vector<std::wstring> m_clipboard;
};
