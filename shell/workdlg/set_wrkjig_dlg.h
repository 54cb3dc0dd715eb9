// The set-up of the works (stocks), jigs and chucks of every work unit: the unit chosen,
// the reference its placements are measured from, a tab per item of the unit, the items
// drawn by the engine in a preview beside the selected item's size and extents. The items
// are read from the engine when the dialog opens; only OK writes the changed units back
// (the caller then rebuilds the works), Cancel writes nothing.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "coldetail/preview_dialog.h"
#include "gui_work.h"
#include "afx_collections.h"
#include "form_dialog.h"
#include "workdlg/item_page_slot.h"
#include "workdlg/jig_chuck_dlg.h"
#include "workdlg/process_coord.h"
#include "workdlg/set_wrkjig_add.h"
#include "workdlg/set_wrkjig_list.h"
#include "workdlg/work_dlg.h"
#include "workdlg/wrkjig_item_dlg.h"

// What the set-up needs of the program around it.
struct TxSetupServices {
    std::function<void()> showErrors;           // the engine's collected errors shown
    std::function<bool(txpos& point)> editPoint; // the point dialog; false when cancelled
    std::function<std::wstring(long work)> chooseWorkFile; // where a cut stock is saved; empty: not saved
    std::function<std::wstring(const std::wstring& path)> chooseStlFile; // an STL file to open; empty: none
    std::function<std::wstring(const std::wstring& path)> openWorkFile;  // a work file to open; empty: none
    std::wstring stockLibrary;                  // the library file of the machine's stocks; empty: none
    uint32_t modeFlags = 0x30;                  // the engine's mode word
};

class CSetWrkJigDlg : public TxDynamic<CSetWrkJigDlg, CTxPreviewDialog, "CSetWrkJigDlg"> {
public:
    static constexpr UINT IDD = 707;
    static constexpr UINT kUnit = 2320, kRefLabel = 2329, kRefOrigin = 2321, kRefUser = 2461, kRefMachine = 2324,
                          kRefPoint = 2462, kTabs = 2330, kPreview = 1441, kInfo = 2209,
                          kAddPage = 2336, kDeleteItem = 1549, kWorkCoords = 2337, kItemList = 2333,
                          kFaceToFace = 2460, kShowWorkModels = 2357, kItemPage = 2335,
                          kStockPage = 2334;
    static constexpr int kItemWork = 1, kItemJig = 2, kItemChuck = 3;

    explicit CSetWrkJigDlg(TxSetupServices services, CWnd* parent = nullptr);
    ~CSetWrkJigDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnButton(UINT id) override;
    void FormClicked(UINT id) override;
    void FormSelected(UINT id, int index) override;
    void FormPreviewClicked(UINT id, int x, int y) override;
    // The chosen stock's page stands in kStockPage, a jig's or a chuck's in kItemPage;
    // Ctrl+Z and Ctrl+Y are the page's.
    TxDialogForm* FormChild(UINT id) override;
    bool FormShortcut(TxFormShortcut shortcut) override;

    struct CWudData {
        std::vector<std::unique_ptr<CWrkJigChuckDlg>> m_pages; // works, then jigs, then chucks
        int m_nWorks = 0, m_nJigs = 0, m_nChucks = 0;
        std::array<bool, 56> m_facetUsed{};
        int m_refMode = 0;
        txpos m_machineRef{};
        txpos m_userRef{};
    };

    // The point moved from the source reference mode's frame to the target's.
    txpos ConvertPosition(txpos point, int source, int target) const;
    // A new item of the kind in the unit: its page index, or -1 (a limit reached, or an
    // interactive item whose shape was not confirmed).
    int AddItem(int unit, int kind, const tagWrkJigInterface& record, bool interactive);
    void RemoveItem(int index);
    // The smallest identifier of the kind no item of any unit has; -1 when all are taken.
    int NextFreeItemId(int kind) const;
    // The add and delete commands of the current tab.
    void OnAddItem(int kind, bool fromFile);
    void OnDeleteItem(int row);
    // The unit's items as the list shows them, and the list itself, whose edits reach the
    // items and the preview at once (the set-up's Cancel still takes them back).
    std::vector<CSetWrkJigList::WRKJIGITEM> ListRows();
    void OnItemList();
    void TakeListRow(int row, const CSetWrkJigList::WRKJIGITEM& item);
    // A copy of the item beside it, under a free number; its page index, or -1.
    int CopyItem(int row);
    void OnUnitChange(int unit);
    void OnReferenceMode();
    void OnReferencePoint();
    // The work coordinates of the first channel; their edits reach the engine on OK.
    void OnWorkCoordinates();
    // While the work coordinates are open, the chosen coordinate is marked in the preview
    // (point and axis figure 1, with its name); once they close the marker goes.
    void UpdateWorkCoordMarker();
    bool HasCoordMarker() const { return m_pCoordMarker != nullptr; }
    // Face to face: with the check box on, a click on one item's face and then on another
    // face moves the first item until the two faces meet.
    void OnFaceToFace();
    void OnPreviewPick();
    // Check box 2357: the stocks drawn by the shapes the machine model gives them.
    void OnShowWorkModels();
    int PickState() const { return m_pickState; }
    CProcessCoord& WorkCoordinates() { return m_workCoords; }

    const CArray<CWudData>& Units() const { return m_units; }
    CWudData& CurrentUnit() { return m_units[static_cast<size_t>(m_curUnit)]; }
    long Preview() const { return m_preview.PreviewId(); }
    int CurrentTab() const { return m_curTab; }
    // The "   +" tab after the unit's items, where the add page shows; -1 where the engine's
    // modes let nothing be added.
    int AddTab() const;
    CSetWrkJigAdd& AddPage() { return m_addPage; }
    void SelectTab(int tab);
    // The page shown under the chosen tab; null on a tab that is no item's. The stock's or
    // the jig's or chuck's page; null on another tab.
    CWrkJigChuckDlg* ShownPage() const;
    CWorkDlg* ShownStockPage() const;
    CJigChuckDlg* ShownJigPage() const;
    // A page changed its item: the preview follows (the solid built again when rebuild is
    // set), and is fitted to the items when fit is set.
    void OnItemChanged(bool rebuild, bool fit);

    bool m_applied = false;
    bool m_structureChanged = false;

private:
    // The work coordinate's marker in the preview; it takes its point and figure with it.
    struct CoordMarker {
        long preview;
        ~CoordMarker();
    };
    int KindOf(const CWrkJigChuckDlg& page) const;
    // The set-up's work coordinates handed to the page's coordinate chooser.
    void HandWorkCoordinates(CWrkJigChuckDlg& page);
    void ShowPageValues();
    // A stock page whose settings of the stock model the engine refuses is shown, the user
    // told why; false then.
    bool CheckStockPages();
    // The chuck page's grip diameter from the bar stock it holds: a work standing on the
    // chuck's axis (same x or y) that is not loaded from a work file.
    void UpdateGripDiameters(int chuckPage);
    int AllocFacetIds(int page);
    void FreeFacetIds(int page);
    void UpdateItemPreview(int page, bool rebuild);
    void UpdateJawPreview(CWrkJigChuckDlg& chuck, bool rebuild);
    void UpdateAllPreviews();
    void DestroyPreviews(int unit);
    void UpdateSelection();
    void ShowItemInfo(int page);
    void RebuildTabs();
    void FitPreview();
    void InvalidatePreview();
    void ReadUnits();
    void EnableControls();
    void ShowErrors() const;
    // The items drawn anew in a preview just opened.
    void RefillPreview();
    void ClosePreview();
    // The unit's works that were cut and not saved are offered for saving; false when
    // the user chose to stay in the dialog.
    bool OfferCutStocks(int unit);
    void WriteUnit(int unit, std::array<int, 4>& renumbered);

    TxSetupServices m_services;
    CArray<CWudData> m_units;
    int m_curUnit = 0;
    int m_curTab = -1;
    int m_nWorks = 0, m_nJigs = 0, m_nChucks = 0;
    long m_maxWorks = 8;
    long m_hasMachine = 0;
    long m_lathe = 0;
    long m_bufMin = 0, m_bufMax = 0;
    double m_stockPrecision = 0, m_stockBuffer = 0;
    int32_t m_stockDensity = 0;
    CProcessCoord m_workCoords{0, false, this};
    CSetWrkJigAdd m_addPage{m_services.modeFlags, [this](int kind, bool fromFile) { OnAddItem(kind, fromFile); }, this};
    bool CanAdd() const;
    CJigChuckDlg m_blankJigPage;
    CItemPageSlot m_jigPageSlot{m_blankJigPage};
    CWorkDlg m_blankStockPage{m_services.modeFlags};
    CItemPageSlot m_stockPageSlot{m_blankStockPage};
    std::unique_ptr<CoordMarker> m_pCoordMarker;
    bool m_coordsOpen = false;
    bool m_showWorkModels = false;
    int m_pickState = 0;
    int m_pickItem = -1;
    txpos m_pickPoint{}, m_pickNormal{};
};
