// The shape chooser: one kind of the shape table chosen, the values of every kind (each
// kind keeps what was typed for it), and the file of each file kind. It reads and writes
// the shape blocks the set-up exchanges (code, values by their index, file path).
#pragma once
#include <array>
#include <string>
#include <vector>

#include "gui_types.h"
#include "workdlg/shape_kinds.h"

class CSelectShape {
public:
    CSelectShape();
    // Kinds a turning machine offers no stock of (the turning machine falls back to the
    // cylinder when the block's kind is not offered).
    int SetExcludedKinds(const tagGUIPackParams& block);
    // The kind of the code is offered although the chooser keeps it off at start (the kinds
    // read from files elsewhere, such as STEP).
    void OfferKind(int32_t code);
    // Takes the block's kind, its values and its file; -1 when a value's index is not
    // among the block's doubles.
    int LoadShapeParams(const tagGUIPackParams& block);
    // The chosen kind with its values or its file; -1 when no kind is chosen.
    int StoreShapeParams(tagGUIPackParams& block) const;

    int Selection() const { return m_nSel; }
    bool Select(int row);
    bool Enabled(int row) const { return m_enabled[static_cast<size_t>(row)]; }
    const TxShapeKind& Kind() const { return TxShapeKinds()[static_cast<size_t>(m_nSel)]; }
    double& Value(size_t item) { return m_values[static_cast<size_t>(m_nSel)][item]; }
    std::wstring& File() { return m_files[static_cast<size_t>(m_nSel)]; }
    // How finely a STEP file is turned into facets (linear deflection, angle in radians;
    // 0 leaves it to the converter): doubles 1 and 2 of a STEP shape's block.
    void SetStepTessellation(double deflection, double angle);
    double StepDeflection() const { return m_dStepTessellation[0]; }
    double StepAngle() const { return m_dStepTessellation[1]; }

private:
    int m_nSel = -1;
    bool m_bTurning = false;
    std::vector<bool> m_enabled;
    std::vector<std::array<double, kMaxShapeValues>> m_values;
    std::vector<std::wstring> m_files;
    double m_dStepTessellation[2] = {};
};
