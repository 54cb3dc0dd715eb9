// Fuzz target: arbitrary bytes as a drawing of the DXF overlay, loaded beside a drawing
// that stays loaded: a refused file must leave the layer table as it was, a taken one must
// give one entry per layer with counts that fit the entities, and must unload again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "gui_dxf.h"
#include "plat_text.h"
#include "support/scratch_folder.h"

namespace {

constexpr const char kKeptDrawing[] = "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nKEPT\n10\n0\n20\n0\n11\n1\n21\n1\n"
                                      "0\nENDSEC\n0\nEOF\n";

void writeBytes(const std::wstring& path, const char* data, size_t size)
{
    std::ofstream(platToUtf8(path), std::ios::binary).write(data, static_cast<std::streamsize>(size));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TempFolder folder("fuzzdxfoverlay-");
    static const std::wstring kept = folder.file(L"kept.dxf");
    static const std::wstring input = folder.file(L"in.dxf");
    static const bool started = (writeBytes(kept, kKeptDrawing, sizeof kKeptDrawing - 1),
                                 guiLoadDxfDisplay(kept.c_str(), 1) == 0);
    if (!started)
        std::abort();
    writeBytes(input, reinterpret_cast<const char*>(data), size);
    const std::vector<txDxfLayerDraw>* table = guiGetDxfLayerDraw();
    const size_t before = table->size();
    const long rc = guiLoadDxfDisplay(input.c_str(), 1);
    if (rc != 0 && table->size() != before)
        std::abort();
    if (rc == 0) {
        tagGUIPackParams params{};
        for (long entry = 0; entry < static_cast<long>(table->size()); ++entry)
            if (guiGetLayerShapeCount(entry, &params) != 0 || params.ints[kDxfCircle] != guiGetDxfCircleCenterCount(entry))
                std::abort();
        guiUnloadDxfDisplay(input.c_str());
        if (table->size() != before)
            std::abort();
    }
    return 0;
}
