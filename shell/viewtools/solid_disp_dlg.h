// CSolidDisp: the section display. A plane normal to X, Y or Z through a point cuts the
// drawn stocks open; every change goes to the engine at once and the views are redrawn, so
// Cancel gives the engine back the settings the window opened with. The point is typed,
// moved with the slider along the works' extent, taken from a point source or picked in a
// 3D view. CSolidDispT: the turning stock's cut-away sector between two angles.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "gui_types.h"
#include "form_dialog.h"
#include "viewtools/view_tool_services.h"

constexpr long PICKMODE_SECTION = 0x800000;
constexpr long SECTION_PLANE_X = 56, SECTION_PLANE_Y = 57, SECTION_PLANE_Z = 58;

class CSolidDisp : public TxDynamic<CSolidDisp, CTxFormDialog, "CSolidDisp"> {
public:
    static constexpr UINT IDD = 326;
    static constexpr UINT kFirst = 1102, kSecond = 2239, kThird = 1103, kPlaneGroup = 1110, kPlaneX = 1111,
                          kPlaneY = 1112, kPlaneZ = 1113, kOtherSide = 1114, kPointX = 1022, kPointY = 1023,
                          kPointZ = 1024, kSlider = 2588, kPointMenu = 2110, kPick = 2125, kColour = 1174;
    // The point menu's sources.
    enum PointSource { kStandardPoint, kLastPick };

    // setPickMode(on) enters or leaves the section pick mode; ended runs when OK or Cancel
    // ends the window (the frame clears its slot and the pick mode).
    CSolidDisp(TxViewToolServices services, std::function<void(bool)> setPickMode, std::function<void()> ended,
               CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void FormClicked(UINT id) override;
    void FormTyped(UINT id, const std::wstring& text) override;
    void FormMoved(UINT id, int position) override;
    void FormColored(UINT id, COLORREF color) override;
    void OnMenu(UINT id, int item) override;

    // The point shown in the three edits.
    void SetPointEdits(const txpos& point);
    // The controls to the engine, then the views redrawn.
    void Apply();
    // Only the selected axis's edit takes input.
    void EnableAxisEdits();
    // The union of the works' boxes, then the slider's range along the selected axis.
    void LoadWorkExtent();
    void UpdateSliderRange();
    void UpdateSliderPos();
    // The pick button pressed (after the frame entered the pick mode) or released (the
    // frame left it, also for another tool's pick), shown at once.
    void SetPickPressed(bool pressed);
    // A point picked in a view: shown in the edits and on the slider, and applied.
    void TakePickedPoint(const txpos& point);
    bool ClosingItself() const { return m_bClosingItself; }

    // The selected axis: 0 X, 1 Y, 2 Z.
    int Axis();
    long PlaneCode();

private:
    UINT AxisEdit() { return kPointX + static_cast<UINT>(Axis()); }
    void End(INT_PTR result);

    TxViewToolServices m_services;
    std::function<void(bool)> m_setPickMode;
    std::function<void()> m_ended;
    int16_t m_first = 0, m_second = 0, m_third = 0;
    txpos m_point{};
    long m_plane = SECTION_PLANE_Z;
    long m_colour = 0;
    std::vector<COLORREF> m_palette;
    txpos m_extentMin{}, m_extentMax{};
    bool m_haveExtent = false;
    bool m_bClosingItself = false;
};

class CSolidDispT : public TxDynamic<CSolidDispT, CTxFormDialog, "CSolidDispT"> {
public:
    static constexpr UINT IDD = 327;
    static constexpr UINT kOn = 1102, kFirst = 1107, kSecond = 1108, kFlag = 1104, kFirstLabel = 1105,
                          kSecondLabel = 1106, kHidden = 1109;
    static constexpr long kModeOn = 6, kModeOff = 8;

    explicit CSolidDispT(TxViewToolServices services = {}, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void FormClicked(UINT id) override;

    long m_lMode = kModeOff;
    double m_dFirst = 0.0, m_dSecond = 90.0;
    long m_lFlag = 0;

private:
    void EnableSector();

    TxViewToolServices m_services;
};
