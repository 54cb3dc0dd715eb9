// CMeasureMain: the measuring window. While it is open the frame is in the measuring pick
// mode and every pick in a 3D view is measured at once: on the first page a thickness (or
// the gap in front of a face) through the picked face, on the second the relation of two
// elements (points, lines, planes) picked or typed one after the other. The engine
// measures; the window collects the inputs and shows the result and the points involved,
// relative to the machine set-up's origin.
#pragma once
#include <string>
#include <vector>

#include "gui_types.h"
#include "form_dialog.h"
#include "viewtools/view_tool_services.h"

constexpr long PICKMODE_MEASURE = 0x100000;

class CMeasureMain;

// The thickness page: the mode (through the material, or through the air in front of the
// face), where the direction comes from and the typed direction.
class CMeasureThick {
public:
    static constexpr UINT IDD = 613;
    static constexpr UINT kThickMode = 2117, kGapMode = 2118, kDirectionMode = 2116, kDirection = 2130;
    static constexpr long kAttrThick = 32, kAttrGap = 64;

    explicit CMeasureThick(CMeasureMain& window) : m_window(window) {}

    // flags[0] the mode, flags[1] the direction mode, trailDbls[0..2] the typed direction.
    void FillParams(tagGUIPackParams& p);
    // The page came into view: the engine's thickness state from the page, and its attribute.
    void Shown();
    // One of the two mode buttons was clicked, or they swap (a second pick operation).
    void ModeClicked();
    void ToggleMode();
    void DirectionModeChanged();
    void ShowDirection(const txpos& direction);
    bool GapMode();

private:
    CMeasureMain& m_window;
};

// The two-element page: per element the active button, its kind, its point menu, its point
// and its direction; picks fill the active element and then make the other one active.
class CMeasureTwoElm {
public:
    static constexpr UINT IDD = 612;
    static constexpr UINT kActive[2] = {2133, 2134}, kKind[2] = {1628, 1629}, kPointMenu[2] = {2135, 2136},
                          kPoint[2] = {1022, 1028}, kDirection[2] = {1025, 1031};
    enum Kind { kPointKind, kLineKind, kPlaneKind };
    // The point menus' commands: the point sources, the axis presets (a line's direction)
    // and the plane presets (a plane's normal).
    static constexpr UINT kFromStandardPoint = 33020, kFromLastPick = 33021, kAxisX = 33068, kAxisY = 33069,
                          kAxisZ = 33070, kPlaneXY = 33071, kPlaneZX = 33072, kPlaneYZ = 33073;
    static constexpr long kAttrPoint = 0, kAttrLine = 4, kAttrLineTaken = 8;

    explicit CMeasureTwoElm(CMeasureMain& window) : m_window(window) {}

    // flags[0] 1 when element 1 is active, ints[0..1] the kinds, trailDbls[0..11] each
    // element's point (plus the set-up origin) and direction. A line's attribute 4 becomes 8.
    void FillParams(tagGUIPackParams& p);
    // The picked element's point and direction shown; the other element becomes active.
    void ShowPicked(const tagGUIPackParams& p);
    void UpdateControls();
    // The menu commands a kind offers.
    static std::vector<UINT> EnableMenuCommands(long kind);
    // The point and direction a preset gives; false for a command that is no preset.
    static bool PresetDirection(UINT command, txpos& point, txpos& direction);
    void Shown();
    void ToggleElement();
    // Element 0 or 1 is active.
    int Active();
    void SetActive(int element);
    // The element's point menu chose its item (among the commands its kind offers).
    void MenuChosen(int element, int item);
    long Kind(int element);
    long Attribute() const { return m_lAttr; }

private:
    void SetAttribute(long attribute);

    CMeasureMain& m_window;
    long m_lAttr = kAttrPoint;
};

class CMeasureMain : public TxDynamic<CMeasureMain, CTxFormDialog, "CMeasureMain"> {
public:
    static constexpr UINT IDD = 611;
    static constexpr UINT kTabs = 2074, kMeasure = 1097, kResult = 2126, kPoints = 2137;

    explicit CMeasureMain(TxViewToolServices services = {}, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    // Cancel leaves the pick mode; the frame then ends the window, whose own toolkit window
    // closes when the handler returns (ClosingItself meanwhile).
    void OnCancel() override;
    bool ClosingItself() const { return m_bClosingItself; }
    void OnOK() override {}
    void OnButton(UINT id) override;
    void OnMenu(UINT id, int item) override;
    void FormClicked(UINT id) override;
    void FormSelected(UINT id, int index) override;
    bool FormButtonShown(UINT id) override { return id == IDCANCEL; }
    std::wstring FormCancelText() override;

    // The second pick operation: the other element (or the other thickness mode).
    void ToggleElement();
    // The page of the tab shown (0 thickness, 1 two elements).
    int Page() { return Control(kTabs).selection; }
    void ShowPage(int page);

    // A row of the points list: its name, and X, Y, Z.
    struct Row {
        std::wstring name;
        txpos point{};
    };
    const std::vector<Row>& Rows() const { return m_rows; }
    void SetRows(std::vector<Row> rows);
    std::wstring Format(double value) const;
    txpos ReadPoint(UINT firstId);
    void ShowPoint(UINT firstId, const txpos& point);
    const TxViewToolServices& Services() const { return m_services; }

    CMeasureThick& Thick() { return m_thick; }
    CMeasureTwoElm& TwoElm() { return m_twoElm; }

    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

private:
    LRESULT OnCellInfo(WPARAM list, LPARAM info);

    TxViewToolServices m_services;
    CMeasureThick m_thick{*this};
    CMeasureTwoElm m_twoElm{*this};
    std::vector<Row> m_rows;
    bool m_bClosingItself = false;
};

// Measures on the page shown: the last pick (apply 0) or the typed values (apply 1), and
// shows the result text and the points.
void MeasureFormatResultText(CMeasureMain* window, int apply);
