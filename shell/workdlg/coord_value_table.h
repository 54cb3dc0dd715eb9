// A whole work-coordinate list as plain values: one map from axis letter to offset per row.
// Owners keep it to hand the values a list shows now, before they are stored in the engine,
// to another list (the chooser opened from an item dialog shows the set-up's edits).
#pragma once
#include <cstddef>
#include <map>
#include <utility>
#include <vector>

class CoordValueTable {
public:
    using Row = std::map<wchar_t, double>;

    int RowCount() const { return static_cast<int>(m_rows.size()); }
    // False, leaving the map alone, when the row is out of range.
    bool GetRow(int row, Row& values) const;
    void Assign(const CoordValueTable& table) { m_rows = table.m_rows; }
    void Clear() { m_rows.clear(); }
    void AddRow(Row values) { m_rows.push_back(std::move(values)); }

private:
    std::vector<Row> m_rows;
};

// Frees a table made with new; a null table is ignored.
void DeleteCoordValueTable(CoordValueTable* table);

struct CoordValueTableDeleter {
    void operator()(CoordValueTable* table) const { DeleteCoordValueTable(table); }
};
