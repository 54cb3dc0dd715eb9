// The tessellation of a CAD (STEP) file: the linear deflection in millimetres and the angle
// between neighbouring facets, as the converter suggests them for the file, finer, or typed
// by the user. The caller reads m_dDeflection and m_dAngle (radians) after IDOK.
#pragma once
#include <string>

#include "form_dialog.h"

class CShapeFileOption : public TxDynamic<CShapeFileOption, CTxFormDialog, "CShapeFileOption"> {
public:
    static constexpr UINT IDD = 796;
    static constexpr UINT kDeflection = 1022, kAngle = 1023, kDefault = 2597, kFine = 2598, kUser = 2599,
                          kDeflectionLabel = 1004, kAngleLabel = 1005, kDeflectionUnit = 1006, kAngleUnit = 1007;
    static constexpr double kDefaultAngleDegrees = 15.0;

    explicit CShapeFileOption(std::wstring path, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void FormClicked(UINT id) override;

    // The presets: the converter's suggestion and 15 degrees, or half the suggestion and a
    // third of the angle; the user's own keeps what the edits show and lets them be typed.
    void OnDefaultTolerance();
    void OnFineTolerance();
    void OnUserTolerance();

    std::wstring m_strPath;
    double m_dDeflection = 0.0;
    double m_dAngle = 0.0;
    // The converter's suggestion for the file (0 when it cannot tell).
    double m_dDefaultDeflection = 0.0;
    double m_dDefaultAngle = kDefaultAngleDegrees;

private:
    void ShowValues(double deflection, double angleDegrees, bool editable);
};
