// The shape chooser's kinds, values and files.
#include "workdlg/select_shape.h"

#include <cmath>
#include <cwchar>

#include "gui_work_views.h"

namespace {

// Keeps one row of state per entry of TxShapeKinds: whether it is offered, its values and its
// file, with m_nSel as the chosen row. Codes from outside are turned into rows by rowOf, and
// blocks are read and filled through view objects laid over them. SetExcludedKinds and OfferKind
// belong before LoadShapeParams, which consults the offered flags and the turning switch to pick
// the row.
constexpr int32_t kCylinderCode = 8706;
// A code that is no kind, and a block the chooser cannot take or give.
constexpr int kNoRow = -1, kRefused = -1;
// This is a row of the kind table, not a code, so it depends on the table's order: rows from 15 on
// start switched off.
constexpr size_t kFirstKindWithoutButton = 15; // IGES and STEP are read elsewhere
constexpr int32_t kStepCode = 13440;

int rowOf(int32_t code)
{
    const auto kinds = TxShapeKinds();
    for (size_t row = 0; row < kinds.size(); ++row)
        if (kinds[row].code == code)
            return static_cast<int>(row);
    return kNoRow;
}

} // namespace

CSelectShape::CSelectShape()
{
    const auto kinds = TxShapeKinds();
    m_enabled.assign(kinds.size(), true);
    for (size_t row = kFirstKindWithoutButton; row < kinds.size(); ++row)
        m_enabled[row] = false;
    m_values.resize(kinds.size());
    m_files.resize(kinds.size());
    for (size_t row = 0; row < kinds.size(); ++row)
        for (size_t item = 0; item < kinds[row].values.size(); ++item)
            m_values[row][item] = kinds[row].values[item].initial;
}

// Only switches kinds off, so a second call adds to the first. At most 64 codes are read whatever
// the count says, and unknown codes are skipped.
int CSelectShape::SetExcludedKinds(const tagGUIPackParams& block)
{
    const GuiExcludedShapes kinds{block};
    const GuiPackCounts count{block};
    m_bTurning = kinds.turning() == 1;
    for (int i = 0; i < count.ints() && i < 64; ++i)
        if (const int row = rowOf(kinds.code(i)); row >= 0)
            m_enabled[static_cast<size_t>(row)] = false;
    return 0;
}

// Undoes an exclusion, so it has to follow SetExcludedKinds when both name the same kind.
void CSelectShape::OfferKind(int32_t code)
{
    if (const int row = rowOf(code); row >= 0)
        m_enabled[static_cast<size_t>(row)] = true;
}

// A refused row leaves the earlier selection standing.
bool CSelectShape::Select(int row)
{
    if (row < 0 || row >= static_cast<int>(m_enabled.size()) || !m_enabled[static_cast<size_t>(row)])
        return false;
    m_nSel = row;
    return true;
}

// An unknown or switched-off kind falls back to the cylinder on a turning machine and to the
// table's first kind otherwise; if that one is off too, the block is refused. A refusal at a value
// comes after the kind was selected and the values before it were taken.
int CSelectShape::LoadShapeParams(const tagGUIPackParams& block)
{
    const GuiPackCounts count{block};
    const GuiPackShape shape{block};
    int row = rowOf(shape.code());
    if (row < 0 || !m_enabled[static_cast<size_t>(row)])
        row = rowOf(m_bTurning ? kCylinderCode : TxShapeKinds().front().code);
    if (!Select(row))
        return kRefused;
    const TxShapeKind& kind = Kind();
    for (size_t item = 0; item < kind.values.size(); ++item) {
        // Indexes count from 0, so a value at index 12 needs a block with at least 13 doubles.
        const TxShapeValue& value = kind.values[item];
        if (value.index >= count.dbls())
            return kRefused;
        // a count of corners arrives as a double: a prism has whole corners only
        const double given = shape.value(value.index);
        Value(item) = value.integer ? std::trunc(given) : given;
    }
    if (TxIsFileShape(kind))
        File() = std::wstring(shape.file(), wcsnlen(shape.file(), kGuiPathChars));
    if (kind.code == kStepCode)
        SetStepTessellation(shape.value(1), shape.value(2));
    return 0;
}

void CSelectShape::SetStepTessellation(double deflection, double angle)
{
    m_dStepTessellation[0] = deflection;
    m_dStepTessellation[1] = angle;
}

int CSelectShape::StoreShapeParams(tagGUIPackParams& block) const
{
    const GuiPackCounts count{block};
    const GuiPackShape shape{block};
    if (m_nSel < 0)
        return kRefused;
    const TxShapeKind& kind = TxShapeKinds()[static_cast<size_t>(m_nSel)];
    // The views refer to the block itself, so they stay usable after it is cleared. Clearing also
    // zeroes the doubles this kind does not use and supplies the terminators for the copies below,
    // which stop one character short of the field.
    block = tagGUIPackParams{};
    count.ints() = 1;
    shape.code() = kind.code;
    count.texts() = 1;
    std::wcsncpy(shape.kindName(), kind.name, kGuiTextChars - 1);
    // The count is 13 for every kind, whichever indexes it uses.
    count.dbls() = 13;
    for (size_t item = 0; item < kind.values.size(); ++item)
        shape.value(kind.values[item].index) = m_values[static_cast<size_t>(m_nSel)][item];
    if (TxIsFileShape(kind)) {
        count.paths() = 1;
        const std::wstring& file = m_files[static_cast<size_t>(m_nSel)];
        std::wcsncpy(shape.file(), file.c_str(), kGuiPathChars - 1);
    }
    if (kind.code == kStepCode) {
        shape.value(1) = m_dStepTessellation[0];
        shape.value(2) = m_dStepTessellation[1];
    }
    return 0;
}
