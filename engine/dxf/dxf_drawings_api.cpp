// Loading and removing the overlay's drawings and reading its layer table. A drawing is
// read outside the engine lock (a large file takes a while and the views keep drawing)
// and installed under it; the limits are checked again when it is installed.
#include "gui_dxf.h"

#include "core/engine_lock.h"
#include "core/message_list.h"
#include "dxf/dxf_overlay.h"

#include <algorithm>
#include "core/engine_status.h"

namespace {

constexpr long kLoadLocation = msgLocation(0x29, 1);

long refuseDrawing(const wchar_t* path)
{
    ncSetErrorText(path ? path : L"");
    msgReport(kDxfErrRead, 0, kLoadLocation, kMsgNoBlockPosition);
    return kEngFailed;
}

bool isLoaded(const DxfOverlay& o, const wchar_t* path)
{
    return std::any_of(o.drawings.begin(), o.drawings.end(), [&](const DxfDrawing& d) { return d.path == path; });
}

// Rebuilds the entries' layers after the drawings moved; keeps each entry's own settings.
void relinkEntries(DxfOverlay& o)
{
    o.entryLayers.clear();
    for (const DxfDrawing& d : o.drawings)
        for (const DxfLayer& layer : d.layers)
            o.entryLayers.push_back(&layer);
    dxfRebuildMatrices();
}

// Every layer gets its entry, so that the table matches the drawing however it was loaded;
// without allLayers the layers the drawing itself switches off start hidden.
void appendEntries(DxfOverlay& o, const DxfDrawing& d, int32_t index, bool allLayers)
{
    for (const DxfLayer& layer : d.layers) {
        txDxfLayerDraw entry;
        entry.visible = allLayers || !layer.switchedOff ? 1 : 0;
        entry.red = o.standard.red, entry.green = o.standard.green, entry.blue = o.standard.blue;
        entry.drawing = index;
        entry.name = layer.name;
        o.table.push_back(std::move(entry));
    }
}

} // namespace

long guiLoadDxfDisplay(const wchar_t* path, long allLayers)
{
    if (!path || !*path)
        return refuseDrawing(path);
    size_t room = 0;
    {
        CEngineLockGuard lock;
        const DxfOverlay& o = dxfOverlay();
        if (isLoaded(o, path))
            return 0;
        if (o.drawings.size() >= kDxfMaxDrawings)
            return refuseDrawing(path);
        room = static_cast<size_t>(kDxfMaxLayers) - o.table.size();
    }
    DxfDrawing drawing;
    if (!dxfReadOverlay(path, room, &drawing))
        return refuseDrawing(path);
    CEngineLockGuard lock;
    DxfOverlay& o = dxfOverlay();
    if (isLoaded(o, path))
        return 0;
    if (o.drawings.size() >= kDxfMaxDrawings || o.table.size() + drawing.layers.size() > kDxfMaxLayers)
        return refuseDrawing(path);
    appendEntries(o, drawing, static_cast<int32_t>(o.drawings.size()), allLayers != 0);
    o.drawings.push_back(std::move(drawing));
    relinkEntries(o);
    return 0;
}

long guiUnloadDxfDisplay(const wchar_t* path)
{
    if (!path)
        return 0;
    CEngineLockGuard lock;
    DxfOverlay& o = dxfOverlay();
    const auto found =
        std::find_if(o.drawings.begin(), o.drawings.end(), [&](const DxfDrawing& d) { return d.path == path; });
    if (found == o.drawings.end())
        return 0;
    const int32_t index = static_cast<int32_t>(found - o.drawings.begin());
    std::erase_if(o.table, [&](const txDxfLayerDraw& e) { return e.drawing == index; });
    for (txDxfLayerDraw& e : o.table)
        e.drawing -= e.drawing > index ? 1 : 0;
    o.drawings.erase(found);
    o.current = -1;
    relinkEntries(o);
    return 0;
}

long guiAllUnloadDxfDisplay()
{
    CEngineLockGuard lock;
    DxfOverlay& o = dxfOverlay();
    o.drawings.clear();
    o.table.clear();
    o.current = -1;
    relinkEntries(o);
    return 0;
}

void guiUpdateDxfLayerDrawDL()
{
    CEngineLockGuard lock;
    dxfRebuildMatrices();
}

std::vector<txDxfLayerDraw>* guiGetDxfLayerDraw() { return &dxfOverlay().table; }

long guiGetLayerShapeCount(long layer, tagGUIPackParams* params)
{
    CEngineLockGuard lock;
    const DxfLayer* l = dxfEntryLayer(layer);
    if (!params || !l)
        return kEngFailed;
    params->leadInts[0] = kDxfShapeKinds;
    for (int k = 0; k < kDxfShapeKinds; ++k)
        params->ints[k] = static_cast<int32_t>(l->counts[static_cast<size_t>(k)]);
    return 0;
}

long guiGetDxfCircleCenterCount(long layer)
{
    CEngineLockGuard lock;
    const DxfLayer* l = dxfEntryLayer(layer);
    return l ? static_cast<long>(l->circles.size()) : 0;
}

void guiSetDxfCurrentLayer(long layer)
{
    CEngineLockGuard lock;
    DxfOverlay& o = dxfOverlay();
    o.current = dxfEntryLayer(layer) ? layer : -1;
}
