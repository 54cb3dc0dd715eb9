// Fuzz target: arbitrary bytes as a DXF file, read with and without a layer map and as a
// layer table alone; what reads is written back (with and without layers) and goes the
// way a DXF outline goes: chained, oriented, clipped at the axis and, when small, offset.
#include <cstddef>
#include <cstdint>
#include <string>

#include "sl_wireframe.h"
#include "support/scratch_folder.h"

namespace {

constexpr long kMaxOffsetElements = 64; // offsets test every pair: keep each input quick

void followReadOutline(tagWireframe* list, const std::wstring& output)
{
    slWriteWireFrameToDXF(output.c_str(), list, kWfDxfWithLayers);
    slWriteWireFrameToDXF(output.c_str(), list, 0);
    txpos max{}, min{};
    slGetMinMaxWireFrame(&max, &min, list);
    if (slMakeWireframeOnLineList(list, 0, 0.001) != 0)
        return;
    slCheckRotOneLineWireFrame(list);
    if (slCntWireFrame(list, 0) <= kMaxOffsetElements) {
        tagWireframe* left = slCreateWireFrame();
        tagWireframe* right = slCreateWireFrame();
        slMakeOffsetLine(list, left, 0.5, right, 0.25, 0.001);
        slDestroyWireFrame(left);
        slDestroyWireFrame(right);
    }
    slClipWirframe(list, kWfClipAxisX, 0, 0.001);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TempFolder folder("fuzzdxf-");
    static const std::wstring input = folder.file(L"in.dxf");
    static const std::wstring output = folder.file(L"out.dxf");
    writeBytes(input, std::string(reinterpret_cast<const char*>(data), size));

    tagLayerMap* map = slCreateLayerMap();
    slInputLayerDXF(input.c_str(), map);
    tagWireframe* list = slCreateWireFrame();
    if (slBuildWireFrameDXF(list, nullptr, input.c_str()) == 0)
        slMakeWireframeOnLineList(list, 0, 0.001);
    if (slBuildWireFrameDXF(list, map, input.c_str()) == 0)
        followReadOutline(list, output);
    slDestroyWireFrame(list);
    slDestroyLayerMap(map);
    return 0;
}
