// The shape chooser's kinds, values and files.
#include "workdlg/select_shape.h"

#include <cwchar>

namespace {

constexpr int32_t kCylinderCode = 8706;
// A code that is no kind, and a block the chooser cannot take or give.
constexpr int kNoRow = -1, kRefused = -1;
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

int CSelectShape::SetExcludedKinds(const tagGUIPackParams& block)
{
    m_bTurning = block.flags[0] == 1;
    for (int i = 0; i < block.leadInts[0] && i < 64; ++i)
        if (const int row = rowOf(block.ints[i]); row >= 0)
            m_enabled[static_cast<size_t>(row)] = false;
    return 0;
}

void CSelectShape::OfferKind(int32_t code)
{
    if (const int row = rowOf(code); row >= 0)
        m_enabled[static_cast<size_t>(row)] = true;
}

bool CSelectShape::Select(int row)
{
    if (row < 0 || row >= static_cast<int>(m_enabled.size()) || !m_enabled[static_cast<size_t>(row)])
        return false;
    m_nSel = row;
    return true;
}

int CSelectShape::LoadShapeParams(const tagGUIPackParams& block)
{
    int row = rowOf(block.ints[0]);
    if (row < 0 || !m_enabled[static_cast<size_t>(row)])
        row = rowOf(m_bTurning ? kCylinderCode : TxShapeKinds().front().code);
    if (!Select(row))
        return kRefused;
    const TxShapeKind& kind = Kind();
    for (size_t item = 0; item < kind.values.size(); ++item) {
        if (kind.values[item].index >= block.leadInts[2])
            return kRefused;
        Value(item) = block.dbls[kind.values[item].index];
    }
    if (TxIsFileShape(kind))
        File() = std::wstring(block.paths[0], wcsnlen(block.paths[0], kGuiPathChars));
    if (kind.code == kStepCode)
        SetStepTessellation(block.dbls[1], block.dbls[2]);
    return 0;
}

void CSelectShape::SetStepTessellation(double deflection, double angle)
{
    m_dStepTessellation[0] = deflection;
    m_dStepTessellation[1] = angle;
}

int CSelectShape::StoreShapeParams(tagGUIPackParams& block) const
{
    if (m_nSel < 0)
        return kRefused;
    const TxShapeKind& kind = TxShapeKinds()[static_cast<size_t>(m_nSel)];
    block = tagGUIPackParams{};
    block.leadInts[0] = 1;
    block.ints[0] = kind.code;
    block.leadInts[3] = 1;
    std::wcsncpy(block.texts[0], kind.name, kGuiTextChars - 1);
    block.leadInts[2] = 13;
    for (size_t item = 0; item < kind.values.size(); ++item)
        block.dbls[kind.values[item].index] = m_values[static_cast<size_t>(m_nSel)][item];
    if (TxIsFileShape(kind)) {
        block.leadInts[4] = 1;
        const std::wstring& file = m_files[static_cast<size_t>(m_nSel)];
        std::wcsncpy(block.paths[0], file.c_str(), kGuiPathChars - 1);
    }
    if (kind.code == kStepCode) {
        block.dbls[1] = m_dStepTessellation[0];
        block.dbls[2] = m_dStepTessellation[1];
    }
    return 0;
}
