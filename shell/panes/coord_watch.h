// CCoordWatch: the coordinate watch pane, the user's named points the 3D views mark (the
// engine's watch-point set, at most 15). The pane mirrors the set in three arrays shown
// as a list (name with its shown box, X, Y, Z), writes the whole set back after every
// change and redraws the views. A scratch pane that is never shown serves
// CoordWatchEditPoint, with which the pick pane's point items add a picked point.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "gui_types.h"
#include "dockable_pane.h"
#include "list_ctrl_ex.h"
#include "win_types.h"

constexpr int kMostWatchPoints = 15;
constexpr UINT IDS_WATCH_POINTS_FULL = 21010;
constexpr UINT ID_VIEW_COORD_WATCH_PANE = 32974;
constexpr UINT kCoordWatchPaneTitle = 339;
constexpr UINT IDC_COORD_WATCH_LIST = 33326;
// The pane's own commands (its toolbar sends them to the pane, not to the frame).
constexpr UINT ID_WATCH_ADD_POINT = 33327, ID_WATCH_DELETE_POINT = 33328, ID_WATCH_SHOW_POINTS = 33329,
               ID_WATCH_CLEAR_POINTS = 33020, ID_WATCH_FROM_WORK_COORD = 33021;

// What the pane needs of the program around it; an unset service is skipped.
struct CoordWatchServices {
    std::function<void()> redrawViews;
    // No run or job holds the GUI (the frame's rule for idle commands).
    std::function<bool()> idle;
    // A run is under way.
    std::function<bool()> running;
    // A coordinate as the program shows numbers.
    std::function<std::wstring(double)> formatNumber;
    // The work-coordinate chooser: the chosen origin and name, false when cancelled.
    std::function<bool(txpos* origin, std::wstring* name)> chooseWorkCoord;
};

class CCoordWatch : public TxDynamic<CCoordWatch, CTxDockablePane, "CCoordWatch"> {
public:
    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    int OnCreate(LPCREATESTRUCT create);
    // Reads the set from the engine; with insertOne the list gains one row (a point added
    // elsewhere), else a row per point. Writes the set back.
    void CoordWatchFillList(bool insertOne);
    // The arrays as the engine's set, then the views redrawn.
    void StoreToEngine();
    // The set as the engine keeps it (empty names become defaultPointName).
    void ReadFromPack(const tagGUIPackParams& pack);
    // The count, the switch, the flags, the points and the names into the pack.
    virtual void WriteToPack(tagGUIPackParams* pack) const;

    LRESULT OnGetItemText(WPARAM list, LPARAM cell);
    LRESULT OnItemClick(WPARAM list, LPARAM click);
    LRESULT OnCanEdit(WPARAM list, LPARAM);
    LRESULT OnEndEdit(WPARAM list, LPARAM info);
    LRESULT OnDeleteKey(WPARAM list, LPARAM);
    // A right click on a row pops up the pane's commands at the cursor.
    LRESULT OnListContextMenu(WPARAM list, LPARAM click);
    void OnAddPoint();
    void OnDeletePoint();
    void OnShowPoints();
    void OnClearPoints();
    void OnSetFromWorkCoord();
    void OnUpdateEnableWhenIdle(CCmdUI* cmdUI);
    void OnUpdateDeletePoint(CCmdUI* cmdUI);
    void OnUpdateShowPoints(CCmdUI* cmdUI);

    CTxListCtrlEx& List() { return m_wndList; }
    // The pane's commands in the order of its toolbar, with their button texts; taking a
    // work coordinate only with a chooser to take it from.
    std::vector<std::pair<UINT, std::wstring>> ToolBarCommands() const;

    int showPoints = 1;
    std::vector<int16_t> shown;
    std::vector<txpos> points;
    std::vector<std::wstring> names;
    std::wstring defaultPointName = L"Point";
    CoordWatchServices m_services;

protected:
    void AdjustLayout() override;

private:
    bool IsOwnList(WPARAM list) const { return list == reinterpret_cast<WPARAM>(&m_wndList); }
    bool Idle() const { return !m_services.idle || m_services.idle(); }
    bool Running() const { return m_services.running && m_services.running(); }
    std::wstring NumberText(double value) const;
    void DeleteSelectedPoint();
    // The rows the commands that need a selection work on (single selection: one or none).
    std::vector<size_t> SelectedRows() const;

    CTxListCtrlEx m_wndList;
};

// Adds the point, shown, to the engine's set through the scratch pane and redraws the
// views: 0, or -1 (after the message that the set is full) when it holds 15 points.
long CoordWatchEditPoint(const std::wstring& name, double x, double y, double z, CCoordWatch& scratch);
