// CModelCompQor: the cut tile stock of one work compared with a design model (STL, revolved
// profile or work file). The deviations are graded into up to three gouge and three uncut
// classes, each with a threshold and a colour; the stock and an area map are coloured by
// them. The dialog stays open after a comparison, shows which classes were reached and
// lets the user change the settings and compare again.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "analysisdlg/analysis_services.h"
#include "gui_types.h"
#include "form_dialog.h"

class CModelCompQor : public TxDynamic<CModelCompQor, CTxFormDialog, "CModelCompQor"> {
public:
    static constexpr UINT IDD = 592;
    static constexpr UINT kDesign = 2065, kTarget = 2376, kLeastThreshold = 1022, kAsLoaded = 2067,
                          kAtStock = 2072, kAtPoint = 2068, kPointX = 1842, kPointY = 1843, kPointZ = 1844,
                          kRotateX = 1756, kRotateY = 1757, kRotateZ = 1758, kWholeModel = 2590, kArea = 2591,
                          kDivisions = 2570, kCorner1X = 2572, kCorner2X = 2575, kShowDesign = 2560,
                          kShowContours = 2561, kShowGouges = 2563, kShowUncut = 2564, kCompare = 2073,
                          kAreaPick = 2565;
    enum Kind { kGouge, kUncut, kKinds };
    static constexpr int kClasses = 3;
    // A class row: its switch, its threshold, its colour and whether the result reached it.
    static constexpr UINT ClassSwitch(int kind, int row) { return 3001 + 100 * kind + row; }
    static constexpr UINT ClassThreshold(int kind, int row) { return 3011 + 100 * kind + row; }
    static constexpr UINT ClassColour(int kind, int row) { return 3021 + 100 * kind + row; }
    static constexpr UINT ClassReached(int kind, int row) { return 3031 + 100 * kind + row; }

    explicit CModelCompQor(TxAnalysisServices services = {}, CWnd* parent = nullptr);

    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    BOOL OnInitDialog() override;
    void OnOK() override { Close(IDOK); }
    void OnCancel() override { Close(IDCANCEL); }
    void OnBrowse(UINT id) override;
    void OnButton(UINT id) override;
    void FormClicked(UINT id) override;
    void FormTyped(UINT id, const std::wstring& text) override;
    bool FormEnterPressed(UINT id) override;
    void FormSelected(UINT id, int index) override;
    void FormColored(UINT id, COLORREF color) override;
    bool FormButtonShown(UINT id) override { return id == IDOK; }
    std::wstring FormOkText() override;

    // The comparison job ended with the engine's result (0 done, 1 nothing to do, -1 failed).
    void ComparisonEnded(long result);
    // The display mask the check boxes make.
    long ShowMask();
    bool HasResult() const { return m_bResult; }
    // The rubber band drawn in view wParam with the area pick on becomes the area.
    LRESULT OnAreaPicked(WPARAM view, LPARAM);
    long Target() const { return m_nTarget; }

private:
    struct Class {
        bool on = false;
        double threshold = 0;
        COLORREF colour = 0;
    };

    void FillTargets();
    void TakeSettings(const tagGUIPackParams& settings);
    void ShowClasses();
    bool ChooseDesign(const std::wstring& path);
    void SetDesignGroup(tagGUIPackParams& group);
    void SendReference();
    void SendRotation();
    void SendArea();
    void ClampCorners();
    void ClassSwitched(int kind, int row);
    void Discard();
    void Refresh(bool bounds);
    void EnableControls();
    void ShowDisplay();
    void Compare();
    bool ThresholdsRise();
    txpos Point(UINT firstId);
    void ShowPoint(UINT firstId, const txpos& point);
    std::wstring Trimmed(double value) const;
    void Close(INT_PTR result);
    void SwitchAreaPick(bool on);

    TxAnalysisServices m_services;
    std::array<std::array<Class, kClasses>, kKinds> m_classes{};
    std::array<long, kKinds> m_reached{-1, -1};
    std::vector<long> m_targets;
    long m_nTarget = 0;
    int m_nReference = 0;
    bool m_bWorkDesign = false;
    std::wstring m_loadedDesign; // the path the engine last took as the design
    bool m_bResult = false;
    bool m_bRunning = false;
    txpos m_designMin{}, m_designMax{};
    long m_nSavedMask = 1; // what the views showed before the area pick
    std::array<std::shared_ptr<const TxIcon>, 2> m_areaPickImages; // off, on
    bool m_bBound = false;
};
