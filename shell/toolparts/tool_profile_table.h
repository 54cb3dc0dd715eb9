// A profile as a table of a fixed number of rows: X (the distance from the axis), Z (along
// the axis) and R (the radius of the arc that ends at the point, 0 for a line). The user
// holder takes its outline from it. Cells are typed in; the ticked rows (or the selected
// one) are cut, copied, pasted, cleared, inserted and deleted (as text lines of X, Z, R,
// the mark first on an insert's); a DXF drawing's chain fills the rows. Every command keeps
// the number of rows.
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "toolparts/tool_services.h"
#include "tx_edit.h"

class CTxFormDialog;
class CWnd;
struct TXLISTCELLINFO;

struct TxProfilePoint {
    int16_t mark = 0;
    double x = 0, z = 0, r = 0;
};

class TxProfileTable {
public:
    static constexpr UINT kList = 1774, kDxf = 1775, kTextDxf = 20009;
    // The row commands of the table's menu.
    static constexpr UINT kInsert = 33189, kClear = 33190, kCut = 33191, kCopy = 33192, kPaste = 33193,
                          kDelete = 33194;

    explicit TxProfileTable(size_t rows) : m_rows(rows) {}
    // The form's list gets the table's columns and rows; without radii there is no R column.
    void Bind(CTxFormDialog& form, bool withRadius = true);
    // One row carries the mark (an insert's outline says where its edge data sits): the
    // row's box shows the mark, and a click on it moves the mark there instead of choosing
    // the row for the commands.
    void MarkOneRow() { m_bOneMark = true; }
    // An insert's table: Z before X, and (fixed) row 0 is the outline's start, shown
    // disabled and never marked.
    void ShowZFirst() { m_bZFirst = true; }
    void FixFirstRow(bool fixed) { m_bFirstRowFixed = fixed; }
    // The marked row, 0 when none is; Mark(row) leaves that row alone marked.
    int Marked() const;
    void Mark(int row);
    size_t Rows() const { return m_rows.size(); }
    // The largest Z of the rows, 0 for none above 0.
    double Length() const;

    // The profile as the engine takes it: a triple per row up to the first row on the axis
    // with a Z (the profile ends there); a row at the origin stays a zero triple. Returns
    // the number of doubles filled; triples has three per row.
    int ToEngine(std::vector<double>& triples) const;
    void FromEngine(const double* triples);
    // The rows the engine takes become the preview's lines, one per row from the row before,
    // so that a row's line is the one its number names.
    void ToPreview() const;

    // The list's events: the cell's text, a typed cell (rounded to the shown decimals;
    // whether its value changed), a click on a row's box.
    void CellInfo(TXLISTCELLINFO& cell) const;
    bool SetCell(int row, int column, const std::wstring& typed);
    void Tick(int row);
    // The menu of a right click on a row's number: every row command, those the chosen
    // rows do not allow greyed.
    TxPopupMenu Menu(const std::wstring& title) const;
    // A row command on the chosen rows: whether the rows changed.
    bool Command(UINT id);
    // The chain of the drawing's layer (0 for the first) as the rows, for the profile
    // kind (holder or tool) that decides where the chain ends: false when the engine
    // refused it (its error list says why), the rows then stay.
    bool ImportDxf(const std::wstring& path, int32_t kind, long maxElements, long layer);
    // The drawing the user chooses read as above; with Shift held the user also chooses its
    // layer. False when nothing was read.
    bool ImportChosenDxf(const TxToolServices& services, CWnd* parent, int32_t kind, long maxElements);
    // A message of the form's list for an editor that hosts the table alone: the answer
    // to it; changed tells whether the preview must follow (the rows changed, or a click
    // chose another row, whose line the preview then shows thick). A right click on a
    // row's number pops the row commands up; cells wait while busy.
    LRESULT OnListMessage(UINT message, LPARAM lParam, bool busy, bool& changed);
    // Whether the list's message typed the cell that completes a point of a profile that
    // has one before it: the columns run X, Z, R, so a typed Z or R of any row but the
    // first. The editor then has the engine check the line, which an X alone cannot end.
    static bool TypedALine(UINT message, LPARAM lParam);

    std::vector<TxProfilePoint> m_rows;

private:
    // The ticked rows in ascending order, or else the selected ones.
    std::vector<int> Chosen() const;
    // The point's value that the column shows.
    double& ValueOf(TxProfilePoint& point, int column) const;
    std::wstring CopyText(const std::vector<int>& rows) const;
    void Paste(const std::wstring& text, int first);
    void Insert(const std::vector<int>& rows);
    void Delete(const std::vector<int>& rows);

    std::set<int> m_ticked;
    CTxFormDialog* m_pForm = nullptr;
    bool m_bOneMark = false, m_bZFirst = false, m_bFirstRowFixed = false;
};
