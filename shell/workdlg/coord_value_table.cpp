// The plain value form of a work-coordinate list.
#include "workdlg/coord_value_table.h"

bool CoordValueTable::GetRow(int row, Row& values) const
{
    if (row < 0 || row >= RowCount())
        return false;
    values = m_rows[static_cast<size_t>(row)];
    return true;
}

void DeleteCoordValueTable(CoordValueTable* table) { delete table; }
