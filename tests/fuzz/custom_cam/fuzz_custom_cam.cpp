// Fuzz target of the custom CAM interface file: any bytes convert to a tool file and a stock
// or are refused; the stock never takes a shape from an incomplete or refused contour.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "support/scratch_folder.h"
#include "work/custom_cam.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TempFolder folder("fuzz-custom-cam-");
    static ScratchFile scratch(L"fuzz-custom-cam-");
    const std::wstring& path = scratch.Write(data, size);
    customCamWriteTools(path.c_str(), folder.file(L"Euklid.tol").c_str());
    CustomCamStock stock;
    if (customCamReadContour(path.c_str(), stock) < 0)
        return 0;
    if (stock.points.size() > static_cast<size_t>(kCustomCamMaxPoints))
        std::abort();
    tagWrkJigInterface record{};
    if (customCamBox(record, stock) == 0 && !(record.dims[0] >= 0 && record.dims[1] >= 0))
        std::abort();
    customCamBar(record, stock);
    return 0;
}
