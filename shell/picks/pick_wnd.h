// CPickWnd: the pick pane. It shows in a property grid what the user picked in the 3D
// views: for every picked element a group with its kind and its points in the coordinates
// the user works in (reduced by the standard point and the machine set-up's origin, X as a
// diameter on a lathe), a distance group in two-point mode, and on request the cutting data
// of the move under each pick with its relation to the pick before. It holds nothing the
// engine's pick list does not: every refresh reads the engine again.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "dockable_pane.h"
#include "dockable_toolbar.h"
#include "property_grid.h"
#include "sl_types.h"

struct tagGUIPackParams;

// Data values of the grid's top-level groups.
enum PickGroupKind : DWORD_PTR {
    kPickGroupBase = 1,
    kPickGroupElement = 2,
    kPickGroupDistance = 3,
    kPickGroupDetail = 4,
    kPickGroupRelation = 5,
    kPickGroupTwoPointRelation = 6,
};

constexpr UINT kPickGridId = 33188;
constexpr UINT kPickToolBarId = 604;
constexpr UINT kPickPaneId = 33014;
constexpr UINT kPickPaneTitle = 20268;

// What the pick pane asks of the frame, set before the pane is made.
struct TxPickPaneServices {
    // The pane's toolbar: the standard point, the relative origin and the picks' detail.
    // They are the frame's commands with their menu texts, so its buttons go to the frame
    // and take their state from the frame's update handlers.
    std::vector<std::pair<UINT, std::wstring>> toolBarCommands;
    // A start or end point item's button: the point, as shown, joins the watched points.
    std::function<void(const std::wstring& name, const txpos& point)> watchPoint;
};

class CPickWnd : public TxDynamic<CPickWnd, CTxDockablePane, "CPickWnd"> {
public:
    CPickWnd();
    TxPickPaneServices m_services;
    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    int OnCreate(LPCREATESTRUCT create);
    // The groups of the newest picked element; the first pick of a sequence starts from the
    // base group alone. The element's kind bits, 0 without one.
    long AddPick();
    // Fills and shows the detail and relation groups of every picked element.
    void ShowPickDetail();
    // Every group removed; the standard point and the relative pick read again; the base
    // group added.
    void ResetPicks();
    void AddBaseGroup();
    void LoadRelativePick();
    // The first top-level group with the data value (and, for keyIndex 0 or more, whose
    // first sub-item has keyIndex as its data); null when there is none.
    CMFCPropertyGridProperty* FindGroup(DWORD_PTR groupData, long keyIndex) const;
    // A read-only item "x[, y[, z]]" (absent values left out) appended to the group.
    void AddPointItem(const std::wstring& label, CMFCPropertyGridProperty* group, const double* x, const double* y,
                      const double* z);
    void AddPointItemById(UINT labelId, CMFCPropertyGridProperty* group, const double* x, const double* y,
                          const double* z);
    void AddPointItemById(UINT labelId, CMFCPropertyGridProperty* group, const txpos& p);
    void AddTextItem(CMFCPropertyGridProperty* group, const std::wstring& label, const std::wstring& value);
    // Widens the pane to the widest value added; it never narrows.
    void FitWidth();

    const CTxPropertyGridCtrl& Grid() const { return m_wndGrid; }
    const std::vector<std::pair<UINT, std::wstring>>& ToolBarCommands() const { return m_services.toolBarCommands; }
    CTxDockableToolBar& ToolBar() { return m_wndToolBar; }
    // The button of the shown row's item pressed (a start or end point joins the watched
    // points); false when the row's item has none.
    bool ClickButtonOfRow(size_t row) { return m_wndGrid.ClickButtonOfRow(row); }
    const txpos& StandardPoint() const { return standardPoint; }
    void SetStandardPoint(const txpos& point) { standardPoint = point; }
    void RemoveAllGroups();

private:
    struct Reference; // what a refresh reads once: lathe diameters, the set-up origin
    struct LastPoint {
        int state = 0; // 0 the picked point, 1 a hole's entrance, 2 the tool's axis point
        txpos point{};
    };
    std::wstring Number(double value) const;
    txpos Display(const txpos& p, bool latheDiameter, const txpos& origin) const;
    txpos Plain(const txpos& p, const txpos& origin) const;
    CMFCPropertyGridProperty* NewKeyedGroup(const std::wstring& name, DWORD_PTR data, long index, bool shown);
    void AddElementItems(CMFCPropertyGridProperty* group, const tagGUIPackParams& element, const txpos& origin);
    void AddGeometryItems(CMFCPropertyGridProperty* group, const tagGUIPackParams& element, bool latheDiameter,
                          const txpos& origin);
    void AddDebugItems(CMFCPropertyGridProperty* group, long work);
    void AddDistanceGroups(const tagGUIPackParams& first, const tagGUIPackParams& newest, long index);
    LastPoint AddDetailItems(CMFCPropertyGridProperty* group, long index, int32_t kind, const int16_t flags[6],
                             const int32_t numbers[3], const double values[11], const txpos points[8],
                             bool latheDiameter, const txpos& origin);

    CTxDockableToolBar m_wndToolBar;
    CTxPropertyGridCtrl m_wndGrid;
    int charWidth = 0;
    int widestValue = 0;
    int relativePickOn = 0;
    txpos relativeOrigin{0, 0, 0};
    txpos standardPoint{0, 0, 0};
    // Start-up switches: the grid cell, its span list and the tile under a pick; the
    // points in the work's coordinates.
    int16_t showGridCellDebug = 0;
    int16_t showCellListDebug = 0;
    int16_t showTileDebug = 0;
    int16_t showWorkOrigin = 0;
    int m_nElementNumber = 0; // elements shown since the sequence began
};
