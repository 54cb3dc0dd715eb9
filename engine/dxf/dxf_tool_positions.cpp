// Tool positions from a DXF layer for the tool editors: a drawing read into a wireframe and
// a layer map, one layer's elements chained into a closed loop of one turning sense and
// clipped at the turning axis, then handed out as (X, Z, R) triples of the elements' end
// points, R the signed radius of an arc (positive counter-clockwise).
#include "gui_dxf.h"

#include "core/engine_lock.h"
#include "core/message_list.h"
#include "sl_wireframe.h"

#include <cmath>
#include <cwchar>
#include "core/engine_status.h"

namespace {

constexpr double kChainTolerance = 0.001;
constexpr long kStopAtAxisKinds[] = {100005, 90012};
constexpr long kPositionsFunction = 0x29;

// Owned state shared by the calls below, used in the order guiBeginGetPosDXF, guiReadDxfFile,
// guiLoadDxfPosForTool, guiGetDxfPos, guiEndGetPosDXF. The limit starts at 0, so a chain with
// elements is refused until guiBeginGetPosDXF has set it.
struct PositionState {
    long maxElements = 0;
    tagWireframe* read = nullptr;  // the drawing read
    tagLayerMap* map = nullptr;
    tagWireframe* chain = nullptr; // the loaded layer's chain

    // Leaves maxElements alone, because guiReadDxfFile clears too and must not lose the limit set
    // before it.
    void clear()
    {
        read = slDestroyWireFrame(read);
        map = slDestroyLayerMap(map);
        chain = slDestroyWireFrame(chain);
    }
};

PositionState& state()
{
    static PositionState s;
    return s;
}

long fail(long code, long site)
{
    // The specific code goes only into the message; callers get kEngFailed whatever the cause.
    msgReport(code, 0, msgLocation(kPositionsFunction, site), kMsgNoBlockPosition);
    return kEngFailed;
}

// The elements of one layer row, in a list of their own.
tagWireframe* layerElements(const tagWireframe* read, long layer)
{
    tagWireframe* list = slCreateWireFrame();
    tagWireframe* tail = nullptr;
    // the handle holds the first element itself
    for (const tagWireframe* w = read; w && list; w = w->next) {
        if (w->kind == 0 || w->layer != layer)
            continue;
        tagWireframe* copy = slCreateWireFrame();
        // An element that cannot be copied is left out and the rest of the layer is still
        // collected.
        if (!copy || slCopyOneWireFrame(w, copy) != 0) {
            slDestroyWireFrame(copy);
            continue;
        }
        // A null tail means the handle is still empty, so the first match is copied into it and
        // the temporary freed; later matches are linked behind. Without a match the bare handle is
        // returned, which is why the caller also tests for a count of 0.
        if (!tail) {
            slCopyOneWireFrame(copy, list);
            slDestroyWireFrame(copy);
            tail = list;
            continue;
        }
        tail->next = copy;
        tail = copy;
    }
    return list;
}

long elementCount(const tagWireframe* list) { return list ? slCntWireFrame(list, 0) : 0; }

bool stopsAtAxis(long kind)
{
    for (long k : kStopAtAxisKinds)
        if (k == kind)
            return true;
    return false;
}

} // namespace

long guiGetMaxLayerCnt(long* count)
{
    if (!count)
        return kEngFailed;
    *count = kLayerMapRows;
    return 0;
}

long guiGetLayerName(long index, wchar_t* name)
{
    CEngineLockGuard lock;
    const tagLayerMap* map = state().map;
    if (!map || index < 0 || index >= kLayerMapMaxLayers + 1 || !name)
        return fail(-2, 1);
    // A negative number ends the used rows. An index beyond them gives 0 without a message, a
    // found row gives 1.
    for (long row = 0; row < kLayerMapRows && map[row].number >= 0; ++row) {
        if (row != index)
            continue;
        // A row without a name is given its index as text, so row 7 becomes "7".
        if (map[row].name[0])
            std::swprintf(name, kGuiTextChars, L"%ls", map[row].name);
        else
            std::swprintf(name, kGuiTextChars, L"%ld", index);
        return 1;
    }
    return 0;
}

long guiBeginGetPosDXF(long maxElements)
{
    CEngineLockGuard lock;
    state().clear();
    state().maxElements = maxElements;
    return 0;
}

long guiReadDxfFile(const wchar_t* path)
{
    if (!path)
        return fail(-2, 2);
    CEngineLockGuard lock;
    PositionState& s = state();
    s.clear();
    s.read = slCreateWireFrame();
    s.map = slCreateLayerMap();
    if (!s.read || !s.map || slBuildWireFrameDXF(s.read, s.map, path) != 0) {
        // Frees whatever was built, so after a failed read neither the new nor the previous
        // drawing is loaded.
        s.clear();
        ncSetErrorText(path);
        return fail(kDxfErrRead, 3);
    }
    return 0;
}

long guiLoadDxfPosForTool(long, long layer, long)
{
    if (layer < 0)
        return 0;
    CEngineLockGuard lock;
    PositionState& s = state();
    if (!s.read)
        return fail(kDxfErrRead, 4);
    // The old chain goes first: if a later step fails, guiGetDxfPos finds no chain instead of
    // handing out the previous layer's.
    s.chain = slDestroyWireFrame(s.chain);
    // Chaining, turning and clipping work on copies, so the drawing stays intact and another layer
    // can be loaded without reading the file again.
    tagWireframe* chain = layerElements(s.read, layer);
    if (!chain || elementCount(chain) == 0 || slMakeWireframeOnLineList(chain, 0, kChainTolerance) != 0) {
        slDestroyWireFrame(chain);
        return fail(kDxfErrNoChain, 5);
    }
    slChangRotOneLineWireFrame(chain, kWfCcw);
    if (slClipWirframe(chain, kWfClipAxisX, 0, kChainTolerance) < 0) {
        slDestroyWireFrame(chain);
        return fail(kDxfErrClip, 6);
    }
    // Counted after clipping, so the limit applies to the elements that are handed out: with a
    // limit of 10, ten pass and eleven are refused.
    if (elementCount(chain) > s.maxElements) {
        slDestroyWireFrame(chain);
        return fail(kDxfErrTooManyElements, 7);
    }
    s.chain = chain;
    return 0;
}

long guiGetDxfPos(double* positions, long size, long* marked, long kind)
{
    CEngineLockGuard lock;
    const tagWireframe* chain = state().chain;
    if (!positions || !chain)
        return kEngFailed;
    long used = 0;
    bool reachedAxis = false;
    for (const tagWireframe* w = chain; w; w = w->next) {
        if (w->kind == 0)
            continue;
        // Tested before the element is written, so the one that reaches the axis is still
        // included. With end points at X 20, 0 and 15, a stopping kind gives two triples and other
        // kinds give three.
        if (reachedAxis && stopsAtAxis(kind))
            break;
        txpos start{}, end{};
        slGetWireframePoint(w, &start, &end);
        // size counts doubles, not triples. With size 8, two triples are written and a third
        // element fails because 6 + 3 > 8; the first six values are then already filled in.
        if (used + 3 > size)
            return kEngFailed;
        const bool arc = w->kind == kWfArc;
        positions[used++] = end.x;
        positions[used++] = end.y;
        positions[used++] = arc ? (w->dir == kWfCw ? -w->radius : w->radius) : 0.0;
        reachedAxis = reachedAxis || std::fabs(end.x) < 1e-10;
    }
    if (marked)
        *marked = 0;
    return 0;
}

long guiEndGetPosDXF()
{
    CEngineLockGuard lock;
    state().clear();
    return 0;
}
