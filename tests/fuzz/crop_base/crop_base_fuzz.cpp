// Fuzz target of the crop save's base work file: an assembled 3-axis grid of 100 x 80 cells
// is saved as the crop of arbitrary bytes taken as its base work file. A save either writes
// the base's header record and one cell for each of its cells, or fails and leaves the
// previous target as it was, with no temporary file left beside it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/engine_state.h"
#include "core/message_list.h"
#include "gridstock/grid_model.h"
#include "gridstock/grid_work_file.h"
#include "plat_text.h"
#include "support/scratch_folder.h"
#include "work/assembly_list.h"
#include "gridstock/crop_save.h"
#include "work/work_file.h"

namespace {

constexpr int64_t kBudget = int64_t{16} << 20;
constexpr char kPrevious[] = "previous";

void buildAssembledGridOnce()
{
    static bool built = false;
    if (built)
        return;
    built = true;
    engState().ncEngineModeFlags = kModeGrid3Axis;
    const double box[6] = {0, 0, -10, 9.9, 7.9, 0};
    if (grdBuildGrid(kGridMode3Axis, box, 0.1, kBudget) != 0)
        std::abort();
    GridStock& g = grdModel();
    for (int32_t i = 0; i < g.cellCount; ++i)
        g.cells[static_cast<size_t>(i)] = {2, static_cast<uint16_t>(i % 31), static_cast<uint16_t>(i % 16000)};
    g.cells[5 * 100 + 10].height |= kGridProtectedBit; // a jig cell over the base's first cell
}

std::string bytesOf(const std::string& path)
{
    std::string bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char block[4096];
        for (size_t n; (n = std::fread(block, 1, sizeof block, f)) > 0;)
            bytes.append(block, n);
        std::fclose(f);
    }
    return bytes;
}

bool temporaryFileLeft(const std::string& folder)
{
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind(".txcrop-", 0) == 0)
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TempFolder folder("fuzz-crop-");
    static ScratchFile base(L"fuzz-crop-base-");
    buildAssembledGridOnce();
    const std::wstring target = folder.file(L"crop.wrk");
    const std::string targetPath = platToUtf8(target);
    if (std::FILE* f = std::fopen(targetPath.c_str(), "wb")) {
        std::fputs(kPrevious, f);
        std::fclose(f);
    }
    wrkResetAssemblyList(base.Write(data, size).c_str());
    wrkSetAssemblyCrop(10, 5);
    ncSetErrorText(L"");
    const long r = wrkCropSaveGrid(target.c_str());
    if (temporaryFileLeft(platToUtf8(folder.folder())))
        std::abort();
    const std::string written = bytesOf(targetPath);
    if (r != 0) {
        if (written != kPrevious)
            std::abort(); // a failed save lost the previous file
        return 0;
    }
    GridHeaderBytes record{};
    GridStock parsed;
    if (written.size() < kWrkHeaderBytes + record.size())
        std::abort();
    written.copy(reinterpret_cast<char*>(record.data()), record.size(), kWrkHeaderBytes);
    if (grdParseHeader(record, &parsed) != 0)
        std::abort(); // the crop carries a header record it cannot read itself
    const size_t cells = written.size() - kWrkHeaderBytes - record.size();
    if (cells < static_cast<size_t>(parsed.cellCount) * sizeof(GridCell3))
        std::abort(); // fewer cells than its record counts
    return 0;
}
