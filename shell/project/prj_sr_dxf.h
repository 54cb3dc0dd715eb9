// The DXF overlay section of a project: whether overlays are shown, the overlay files and
// their layers with placement and colour, and the settings of the older single-overlay
// layout. The show switch goes through the engine's file settings; the overlays keep what
// a file held until the engine's DXF display takes them, so that a save writes them back.
#pragma once
#include "gui_dxf.h"
#include "project/prj_sr_forms.h"

#include <string>
#include <vector>

class CTxPrjSrDxf : public CTxPrjSrForms {
public:
    static constexpr int kPlanes = 5; // XY, XZ plus, XZ minus, YZ plus, YZ minus
    // Overlay files and layers a file may name; a higher index is refused.
    static constexpr int32_t kMaxEntries = 4096;

    // What the engine's DXF display keeps of the overlays.
    struct Overlays {
        std::vector<std::wstring> files;
        std::vector<txDxfLayerInfo> layers;
        double translation[3] = {};
        double rotation[3] = {}; // degrees
        int32_t lineWidth = 0;
        uint8_t colour[3] = {};
    };
    struct Plane {
        int32_t layer = 0;
        uint8_t colour[3] = {};
        uint8_t show = 0;
    };

    TX_PROJECT_SECTION_OVERRIDES();
    int32_t GetItemCount(int32_t id) override;
    TX_PROJECT_ITEM_OVERRIDES();

private:
    // The overlays as the engine's project interface holds them, and back.
    void ToInterface(txDxfInterface& prj) const;
    void FromInterface(const txDxfInterface& prj);
    void RegisterSingleOverlay();
    void RegisterPlanes();
    void RegisterOverlays();
    long ExchangeOverlayLine(int32_t id);
    long ExchangeFile();
    long ExchangeLayer();
    txDxfLayerInfo* CurrentLayer();

    uint16_t m_show = 0;
    uint16_t m_drawing = 0;
    Overlays m_overlays;
    int32_t m_currentLayer = -1; // the layer the sub-lines of a load go to
    // The single-overlay layout.
    std::wstring m_singleFile;
    int32_t m_displayType = 0;
    int32_t m_choice2D = 1;
    int32_t m_baseCircleColour = 1;
    double m_baseCircleDiameter = 0.5;
    int32_t m_showMode = 0;
    Plane m_planes[kPlanes] = {{0, {255, 0, 0}, 1}, {0, {0, 255, 255}, 0}, {0, {0, 255, 0}, 0}, {0, {0, 0, 255}, 0}, {0, {255, 0, 255}, 0}};
    double m_matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    int32_t m_threeFace = 0;
    double m_translationPoint[3] = {};
    double m_rotationPoint[3] = {}; // degrees
};
