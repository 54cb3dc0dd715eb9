// CDxfDisplay3View: places DXF layers as a three-view drawing. A base layer lies in the XY
// plane and up to four further layers stand as side views in XZ-, YZ+, XZ+ and YZ-, all
// located from one base circle found on the base layer (CDxfBaseCircle). The engine builds
// the drawing; OK hands each layer's resulting placement to the layer table.
#pragma once
#include <string>
#include <vector>

#include "gui_dxf.h"
#include "form_dialog.h"

class CDxfDisplay;

class CDxfBaseCircle : public TxDynamic<CDxfBaseCircle, CTxFormDialog, "CDxfBaseCircle"> {
public:
    static constexpr UINT IDD = 501;
    static constexpr UINT kLayerLabel = 1989, kDiameterLabel = 1982, kColourLabel = 1983, kLayer = 1991,
                          kDiameter = 1984, kColour = 1985;

    CDxfBaseCircle(std::vector<std::wstring> layerNames, CDxfDisplay& display);
    BOOL OnInitDialog() override;
    // Refused with a message while a value is missing or the diameter is not above zero;
    // the engine's refusal (no single such circle) shows its messages and keeps the dialog.
    void OnOK() override;

private:
    std::vector<std::wstring> m_layerNames;
    CDxfDisplay& m_display;
};

class CDxfDisplay3View : public TxDynamic<CDxfDisplay3View, CTxFormDialog, "CDxfDisplay3View"> {
public:
    static constexpr UINT IDD = 504;
    static constexpr UINT kList = 1980, kBaseCircle = 1990, kLabel = 1055, kCommands = 2053;
    static constexpr UINT kResetOffset = 33020, kFromWorkCoord = 33021, kCopy = 33201, kPaste = 33202,
                          kShowAll = 32886, kHideAll = 32887, kShowSelected = 33290;
    static constexpr UINT kMenuCommands[] = {kResetOffset, kFromWorkCoord, kCopy, kPaste, kShowAll, kHideAll, kShowSelected};
    static constexpr const wchar_t* kPlaneNames[] = {L"XY", L"XZ-", L"YZ+", L"XZ+", L"YZ-"};

    explicit CDxfDisplay3View(CDxfDisplay& display);

    BOOL OnInitDialog() override;
    void OnButton(UINT id) override;
    void OnMenu(UINT id, int item) override;
    // OK hands the placement to the layer table while the engine still shows the three
    // views, then the display dialog comes back; Cancel only brings it back.
    void OnOK() override;
    void OnCancel() override;

    // The drawing read again from the engine: five rows once there is a base circle.
    void Refresh();
    const std::vector<std::wstring>& LayerNames() const { return m_layerNames; }
    txDxf3ViewDraw* Drawing() const { return m_pDrawing; }

    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

private:
    LRESULT OnCellInfo(WPARAM list, LPARAM info);
    LRESULT OnListClick(WPARAM list, LPARAM info);
    LRESULT OnBeginEdit(WPARAM list, LPARAM info);
    LRESULT OnEndEdit(WPARAM list, LPARAM info);
    void Command(UINT command);
    void AfterChange();

    CDxfDisplay& m_display;
    std::vector<std::wstring> m_layerNames; // an empty first item, then every layer's name
    txDxf3ViewDraw* m_pDrawing = nullptr;
    long m_lThreeFaces = 0;
};
