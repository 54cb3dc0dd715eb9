// The shape of the machine model's current component, read from the model and edited in the
// shape chooser's form; on OK the caller takes the block and sends it to the model.
#pragma once
#include "gui_types.h"
#include "property_grid.h"
#include "win_types.h"

class CVmCompShape {
public:
    // IDOK with the chosen shape in m_params; IDCANCEL when the user cancelled or the model
    // gave no shape for the current component (the chooser does not open then).
    INT_PTR DoModal();

    // Shape code in integer 0, its values in doubles 0 to 12, its file in path 0.
    tagGUIPackParams m_params{};
};

// The grid's shape item: its button opens the shape dialog, and a confirmed shape is kept
// (the value emptied) until the grid has sent it to the model.
class CVmShapeDlgProp : public CMFCPropertyGridProperty {
public:
    CVmShapeDlgProp(std::wstring name, std::wstring description, DWORD_PTR data);
    bool HasButton() const override { return true; }
    void OnClickButton() override;

    // What the item showed when its button was pressed.
    const std::wstring& ShownBefore() const { return m_strValue; }
    const tagGUIPackParams& Shape() const { return m_params; }

private:
    std::wstring m_strValue;
    tagGUIPackParams m_params{};
};
