// The set-up groups of the machine model: each ties one component to a tool or work unit and
// holds the points on it where the unit's tools or works are set up, either one point or a
// ring of stations turned about a rotary axis. The list reads every group once and sends
// the whole table back on OK; the group dialog edits a copy of one group.
#pragma once
#include <string>
#include <vector>

#include "gui_vm.h"
#include "vmpane/vm_preview_dialog.h"
#include "vmpane/vm_move_axis.h"

constexpr UINT IDD_VM_SET_SPEC_LIST = 727, IDD_VM_SET_SPEC = 723, IDD_VM_SET_SPEC_ROT_ANGLE = 730;
// The buttons' and radio buttons' texts (the program's table).
constexpr UINT IDS_VM_SPEC_ADD = 40132, IDS_VM_SPEC_EDIT = 20322, IDS_VM_SPEC_DELETE = 40134,
               IDS_VM_SPEC_CHOOSE = 20528, IDS_VM_SPEC_TOOL_UNIT = 40137, IDS_VM_SPEC_WORK_UNIT = 40138,
               IDS_VM_SPEC_SINGLE = 40136, IDS_VM_SPEC_RING = 20607, IDS_VM_SPEC_DIVIDE = 40135;

// Asks for the number of stations a rotation set is divided into (2 to 64).
class CVmSetSpecRotAngle : public TxDynamic<CVmSetSpecRotAngle, CTxFormDialog, "CVmSetSpecRotAngle"> {
public:
    static constexpr UINT kCount = 2105, kLabel = 2081;
    static constexpr long kLeast = 2, kMost = kGuiVmSpecStations;

    CVmSetSpecRotAngle();
    BOOL OnInitDialog() override;
    // A whole number outside 2 to 64, or no number, keeps the dialog open.
    void OnOK() override;
    void DoDataExchange(TxFormExchange& exchange) override { exchange.Text(kCount, m_strCount); }

    long m_nCount = 0;
    std::wstring m_strCount;
};

class CVmSetSpec;

// The single point's X, Y, Z in the group dialog; each typed coordinate goes into the
// group's point 0 and its mark moves.
class CVmSetSpecSingle {
public:
    static constexpr UINT kX = 1842, kY = 1843, kZ = 1844, kLabel = 1005;

    void Create(txpos* point, CVmSetSpec* parent);
    void Show(bool shown);
    // Whether the id is one of its edits (then the text was taken).
    bool OnTyped(UINT id);

private:
    txpos* m_pPoint = nullptr;
    CVmSetSpec* m_pParent = nullptr;
};

// The rotation set in the group dialog: the base station, the centre and tilt of the axis,
// the rotary axis, and the list of stations in use with their angles. Every change has the
// engine compute the stations again.
class CVmSetSpecRot {
public:
    static constexpr UINT kStations = 2355, kBase = 1025, kCentre = 1022, kTilt = 1028, kAxis = 2084, kDivide = 2225,
                          kCountLabel = 1055, kCentreLabel = 1054, kAxisLabel = 1540, kBaseLabel = 1941;
    static constexpr COLORREF kBaseBack = 0xFF0000, kBaseText = 0xFFFFFF;

    void Create(tagGUIVmSetSpecInfo* group, CVmSetSpec* parent);
    void Show(bool shown);
    bool OnTyped(UINT id);
    bool OnSelected(UINT id, int index);
    bool OnButton(UINT id);
    void CellInfo(TXLISTCELLINFO& cell) const;
    // The row becomes the current station.
    void OnClick(int row);
    // Replaces the stations by n spread evenly around the circle, the base point kept as
    // station 1 (after the user's Yes).
    void Divide(long count);
    long CurrentStation() const { return m_nCurStation; }
    const std::vector<long>& RowMap() const { return m_rowMap; }

private:
    void ShowValues();
    void BuildRowMap();
    void EnableByCount(int count);
    void Recompute();

    tagGUIVmSetSpecInfo* m_pGroup = nullptr;
    CVmSetSpec* m_pParent = nullptr;
    CVmMoveDirCtrl m_dirCtrl;
    std::vector<long> m_axisCodes; // of the axis box's entries
    std::vector<long> m_rowMap;    // the station of each row
    long m_nCurStation = 0;
};

class CVmSetSpec : public TxDynamic<CVmSetSpec, CVmPreviewDialog, "CVmSetSpec"> {
public:
    static constexpr UINT kName = 1849, kChoose = 1679, kToolUnit = 1841, kWorkUnit = 1852, kToolBox = 1761,
                          kWorkBox = 1762, kSingle = 1845, kRotation = 1846, kUnitLabel = 1853, kFormLabel = 1879,
                          kNameLabel = 1004;

    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    CVmSetSpec();
    BOOL OnInitDialog() override;
    // Refused without a component; a single point keeps the base station's point.
    void OnOK() override;
    void OnButton(UINT id) override;
    void FormClicked(UINT id) override;
    void FormTyped(UINT id, const std::wstring& text) override;
    void FormSelected(UINT id, int index) override;
    CTxListCtrlEx* FormList(UINT id) override;

    // The radios, boxes, child and points as the group's unit kind and form say.
    void UpdateState();
    // The station's point drawn red, the one highlighted before white again.
    void HighlightPoint(long index);
    // The preview's points again: 0 point 0, negative every point in use, n point n.
    void RedrawPoints(long which);
    // The component chooser over the whole machine; its choice becomes the group's.
    void ChooseComponent();
    long HighlightedStation() const { return m_nHighlight; }
    CVmSetSpecRot& Rotation() { return m_rot; }

    tagGUIVmSetSpecInfo m_info{};

private:
    LRESULT OnCellInfo(WPARAM wParam, LPARAM lParam);
    LRESULT OnListClick(WPARAM wParam, LPARAM lParam);
    void FillPoints(long previewId) override;
    void DrawPoint(long previewId, long index);

    CVmSetSpecSingle m_single;
    CVmSetSpecRot m_rot;
    long m_nHighlight = 0;
};

class CVmSetSpecList : public TxDynamic<CVmSetSpecList, CVmPreviewDialog, "CVmSetSpecList"> {
public:
    static constexpr UINT kList = 2071, kAdd = 1877, kEdit = 2225, kDelete = 1549;

    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    CVmSetSpecList();
    BOOL OnInitDialog() override;
    // Two groups on one unit or of one component group keep the list open; the table goes
    // to the engine only when it changed.
    void OnOK() override;
    void OnButton(UINT id) override;
    CTxListCtrlEx* FormList(UINT id) override;

    void EditGroup();
    void AddGroup();
    void DeleteGroup();
    const std::vector<tagGUIVmSetSpecInfo>& Groups() const { return m_groups; }
    bool Modified() const { return m_bModified != 0; }
    // A row's three cells: unit kind, tool unit, component.
    std::wstring CellText(int row, int column) const;

private:
    LRESULT OnCellInfo(WPARAM wParam, LPARAM lParam);
    LRESULT OnListClick(WPARAM wParam, LPARAM lParam);
    LRESULT OnDoubleClick(WPARAM wParam, LPARAM lParam);
    void LoadGroups();
    // The buttons, the rows and the preview after the table changed; the row to select.
    void ShowTable(int row);
    // The group dialog on a copy of the group; true on OK, with the copy taken back.
    static bool RunGroupDialog(tagGUIVmSetSpecInfo& group);

    std::vector<tagGUIVmSetSpecInfo> m_groups;
    int16_t m_bModified = 0;
};
