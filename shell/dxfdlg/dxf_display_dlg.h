// CDxfDisplay: the modeless dialog that lays DXF drawings over the 3D views. It loads
// drawings as the frame's background job, lists and removes them and switches the overlay on
// and off. Two parts of its form are pages of their own: the layer table (CDxfDisplay3D),
// which places, colours and shows each layer, and the overall placement (CDxfDisplayGeneral)
// of the whole overlay with its line width. The drawings and their placement are the
// engine's; the pages read every value from it when shown and write each change back.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "dxfdlg/dxf_services.h"
#include "gui_dxf.h"
#include "form_dialog.h"

class CDxfDisplay;
class CDxfDisplay3View;
class CDxfAdjust;

// The translation and rotation last copied in the layer table; both exist or neither.
struct TxDxfPlacementClipboard {
    std::unique_ptr<txpos> translation;
    std::unique_ptr<txpos> rotation;
    bool Full() const { return translation && rotation; }
};

// The layer table: one row per entry of the engine's layer table.
class CDxfDisplay3D {
public:
    static constexpr UINT kList = 2980, kLabel = 1054, kInfo = 1775, kAdjust = 2052, kCommands = 2053,
                          kThreeViews = 2054;
    // The layer commands, in the order of the commands button's menu.
    static constexpr UINT kResetPlacement = 33020, kFromWorkCoord = 33021, kCopy = 33201, kPaste = 33202,
                          kShowAll = 32886, kHideAll = 32887, kShowSelected = 33290, kLookAt = 33289;
    static constexpr UINT kMenuCommands[] = {kResetPlacement, kFromWorkCoord, kCopy,         kPaste,
                                             kShowAll,        kHideAll,       kShowSelected, kLookAt};
    static constexpr COLORREF kSelectedDrawingBack = 0xCCFFCC;

    explicit CDxfDisplay3D(CDxfDisplay& owner) : m_owner(owner) {}

    void Init();
    // The table read again; with scroll the selected drawing's first layer comes into view.
    void Refresh(bool scroll);
    void SelectDrawing(int drawing);
    // Adds the vector to the layer's X, Y and Z and rebuilds its matrix (a layer inside
    // the table only).
    void AddTranslation(long layer, const txpos& vector);
    void Command(UINT command);
    void ShowInformation();

    LRESULT CellInfo(TXLISTCELLINFO& cell);
    LRESULT Clicked(const TXLISTCLICK& click);
    LRESULT EndEdit(const NMLVDISPINFOW& edit);
    int SelectedDrawing() const { return m_nSelectedDrawing; }
    static std::vector<COLORREF> Palette();

private:
    std::vector<txDxfLayerDraw>& Table() const;
    int Count() const;
    void AfterChange();

    CDxfDisplay& m_owner;
    int m_nSelectedDrawing = -1;
    bool m_bVerticalView = false;
    std::vector<COLORREF> m_palette;
};

// The placement of the whole overlay on top of every layer's own, and its line width.
class CDxfDisplayGeneral {
public:
    static constexpr UINT kGroup = 1896, kStepLabel = 2007, kWidthLabel = 2445, kFirstValue = 1023, kStep = 2056,
                          kAxis = 2084, kDown = 2058, kUp = 2057, kLineWidth = 1839, kSource = 2225;
    static constexpr UINT kSourceReset = 33020, kSourceWorkCoord = 33021, kSourceStockPos = 33245;
    static constexpr UINT kSourceCommands[] = {kSourceReset, kSourceWorkCoord, kSourceStockPos};

    explicit CDxfDisplayGeneral(CDxfDisplay& owner) : m_owner(owner) {}

    void Init();
    // The six values typed: read, shown formatted and handed to the engine.
    void Apply();
    void Step(bool up);
    void Source(UINT command);
    void LineWidthChosen(int index);
    void Enable(bool on);
    bool Owns(UINT id) const;

    txpos m_translation{0, 0, 0};
    txpos m_rotation{0, 0, 0};

private:
    void ShowValues();
    void Send();

    CDxfDisplay& m_owner;
};

class CDxfDisplay : public TxDynamic<CDxfDisplay, CTxFormDialog, "CDxfDisplay"> {
public:
    static constexpr UINT IDD = 502;
    static constexpr UINT kLoad = 1475, kShown = 2227, kList = 1980, kRemove = 1549, kRemoveAll = 1702,
                          kProgress = 2210;
    static constexpr UINT kTimerProgress = 41;
    // Display-setting kinds of the engine's overlay.
    static constexpr long kSettingShown = 1, kSettingPath = 2, kSettingDrawings = 3, kSettingLayersOf = 4,
                          kSettingMode = 5, kSettingEntries = 6;
    static constexpr long kModeLayers = 1, kModeThreeViews = 2;

    explicit CDxfDisplay(TxDxfServices services = {}, CWnd* parent = nullptr);
    ~CDxfDisplay() override;

    BOOL OnInitDialog() override;
    void OnButton(UINT id) override;
    void OnMenu(UINT id, int item) override;
    void FormClicked(UINT id) override;
    void FormTyped(UINT id, const std::wstring& text) override;
    void FormSelected(UINT id, int index) override;
    void OnOK() override { OnCancel(); }
    // Refused while a drawing loads; else the hole display, the current layer and the
    // layers' axes are switched off and the frame forgets the dialog.
    void OnCancel() override;
    bool FormButtonShown(UINT id) override { return id == IDCANCEL; }
    std::wstring FormCancelText() override;

    // Everything but the overlay's switch follows on: the buttons, the drawing list (only
    // with rows) and both pages.
    void EnableAll(bool on);
    // The drawing list read again from the engine, with the layer table.
    void RefillDrawings();
    bool Loading() const { return m_bLoading; }
    // The two-point adjustment opened in this one's place (raised when it is open).
    void OpenAdjust();
    CDxfAdjust* Adjust() const;
    // The adjustment's layer moved by the engine's adjust translation, once its base point
    // has been picked.
    void ApplyAdjust();
    // The three-view dialog opened in this one's place (raised when it is open).
    void OpenThreeViews();
    CDxfDisplay3View* ThreeViews() const;
    // Each layer's placement in the three views into the layer table, while the engine still
    // shows them.
    void ApplyThreeViews();
    // A sub-dialog has ended: this dialog comes back, the layer placement shown again with the
    // current layer.
    void EndPick();

    CDxfDisplay3D& LayerPage() { return m_layers; }
    CDxfDisplayGeneral& GeneralPage() { return m_general; }
    TxDxfPlacementClipboard& Clipboard() { return m_clipboard; }
    const TxDxfServices& Services() const { return m_services; }
    std::wstring Format(double value) const;
    void RedrawViews() const;
    bool Idle() const { return !m_services.idle || m_services.idle(); }

    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

private:
    LRESULT OnCellInfo(WPARAM list, LPARAM info);
    LRESULT OnListClick(WPARAM list, LPARAM info);
    LRESULT OnBeginEdit(WPARAM list, LPARAM info);
    LRESULT OnEndEdit(WPARAM list, LPARAM info);
    LRESULT OnThreadBusy(WPARAM, LPARAM begin);
    LRESULT OnThreadResult(WPARAM, LPARAM result);
    void Load();
    void Remove(bool all);
    void AfterDrawingsChanged();
    void HideWhileOpen(const CDialogEx& sub);

    TxDxfServices m_services;
    CDxfDisplay3D m_layers{*this};
    CDxfDisplayGeneral m_general{*this};
    TxDxfPlacementClipboard m_clipboard;
    std::unique_ptr<CDxfDisplay3View> m_pThreeViews;
    std::unique_ptr<CDxfAdjust> m_pAdjust;
    bool m_bShown = false;
    bool m_bLoading = false;
    long m_lDisplayMode = kModeLayers;
};

// The entity counts of every layer of the table, by kind.
class CDxfLayerInfo : public TxDynamic<CDxfLayerInfo, CTxFormDialog, "CDxfLayerInfo"> {
public:
    static constexpr UINT IDD = 506, kList = 1980;

    explicit CDxfLayerInfo(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    bool FormButtonShown(UINT id) override { return id == IDOK; }

    struct Row {
        std::wstring name;
        int counts[kDxfShapeKinds] = {};
    };
    const std::vector<Row>& Rows() const { return m_rows; }

    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

private:
    LRESULT OnCellInfo(WPARAM list, LPARAM info);
    std::vector<Row> m_rows;
};
