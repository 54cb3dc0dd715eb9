// The jig or chuck page of the set-up: the item's shape (through the shape dialog, for a
// chuck the chuck and jaw dialog), its placement (position and three rotation angles), its
// colour and, for a chuck, how far its jaws are closed; a page of the set-up's window under
// the item's tab.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "workdlg/wrkjig_item_dlg.h"

class CJigChuckDlg : public TxDynamic<CJigChuckDlg, CWrkJigChuckDlg, "CJigChuckDlg"> {
public:
    static constexpr UINT IDD = 711;
    static constexpr UINT kShapeButton = 1855, kShapeText = 1472, kColor = 2257,
                          kJawPosOn = 2351, kJawPos = 2352, kJawPosFromGrip = 2377, kJawPosLabel = 2378,
                          kPositionMenu = 1856;
    // The position menu's own commands besides the placement commands: a step back and
    // forward through the placements the page has had.
    static constexpr UINT kBack = 33304, kForward = 33305;
    static constexpr int32_t kStlJaw = 21634;

    CJigChuckDlg() : TxDynamic(IDD) {}

    INT_PTR EditShape() override;

    BOOL OnInitDialog() override;
    void OnButton(UINT id) override;
    void DoDataExchange(TxFormExchange& dx) override;
    void FormClicked(UINT id) override;
    void FormColored(UINT id, COLORREF color) override;
    void ShowValues() override;
    void OnMenu(UINT id, int item) override;
    // A command of the position menu on the placement; what was typed stays.
    void RunPositionCommand(UINT command);
    const std::vector<UINT>& PositionCommands() const { return m_positionCommands; }

    // No bar in the unit to grip, so no jaw position follows from it.
    static constexpr double kNoGripDiameter = -1.0;
    // The diameter the jaws grip and how it is gripped (0 or 1); kept only for the jaw kinds
    // whose position follows from it, else kNoGripDiameter.
    void SetGripDiameter(double diameter, int mode);
    double GripDiameter() const { return m_dGripDiameter; }
    // The jaw position from the grip diameter; nothing without a diameter.
    void JawPositionFromGrip();

    // The library of jig shapes the shape dialog offers; none when empty.
    std::wstring m_strLibraryPath;
    std::function<void()> m_showErrors;

private:
    void ShowShape();
    void EnableJawPosition();
    INT_PTR EditChuckShape();

    void TakeTyped(UINT id, const std::wstring& text) override;

    double m_dGripDiameter = kNoGripDiameter;
    std::vector<UINT> m_positionCommands;
    int m_nGripMode = 0;
};

// The shape of the item in words: its kind and its values, or its file.
std::wstring TxShapeSummary(int32_t code, const double* values, const std::wstring& file);
// The jaw position that grips the diameter with the jaw kind and values (0 for other kinds).
double TxJawPositionForGrip(int32_t jawCode, const double* jawValues, double diameter, int mode);
