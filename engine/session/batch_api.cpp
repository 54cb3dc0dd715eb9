// The exports that exist for the batch command runner. Each is a short sequence over the
// work model, the tool files and the file API; failures go to the message list.
#include <string>
#include <vector>

#include "core/engine_lock.h"
#include "core/engine_status.h"
#include "core/message_list.h"
#include "gui_batch.h"
#include "gui_files.h"
#include "tools/tool_files.h"
#include "work/work_build.h"
#include "work/work_units.h"

namespace {

constexpr long kMsgLoadToolFileFailed = -1988;
constexpr long kBatchApiFunction = 108;
constexpr int kToolFileSite = 1;

// The stored record of the work, or a reset record in unit 0 when the work does not exist.
tagWrkJigInterface workRecord(long work, int32_t* unit)
{
    tagWrkJigInterface record{};
    record.id = static_cast<int32_t>(work);
    if (wrkGetWorkParam(&record) == 0 && record.id == work) {
        *unit = record.unit;
        return record;
    }
    record = tagWrkJigInterface{};
    record.id = static_cast<int32_t>(work);
    wrkDefaultWorkParam(&record);
    *unit = 0;
    return record;
}

std::vector<int32_t> listedWorks()
{
    std::vector<int32_t> works;
    wrkForEachItem(kWrkKindWork, [&](int32_t, WorkItem* item) { works.push_back(item->id); });
    return works;
}

} // namespace

void guiBatchSetDetailString(const wchar_t* text) { ncSetErrorText(text); }

long guiLoadTolFile(long unit, const wchar_t* path, int16_t /*createViews*/, bool /*load*/)
{
    if (!path || !*path)
        return kEngFailed;
    const long result = toolLoadTolFile(unit, path, 0);
    if (result < 0) {
        ncSetErrorText(path);
        msgReport(kMsgLoadToolFileFailed, result, msgLocation(kBatchApiFunction, kToolFileSite), kMsgNoBlockPosition);
    }
    return result;
}

long guiBatchSetLoadBoxMaterial(long work, double sizeX, double sizeY, double sizeZ, int16_t positionGiven,
                                txpos position, int16_t rotationGiven, txpos rotation)
{
    CEngineLockGuard lock;
    int32_t unit = 0;
    tagWrkJigInterface record = workRecord(work, &unit);
    record.shape = kShapeBox;
    record.dims[0] = sizeX;
    record.dims[1] = sizeY;
    record.dims[4] = sizeZ;
    record.path[0] = L'\0';
    record.pos = positionGiven ? position : txpos{};
    record.rot = rotationGiven ? rotation : txpos{};
    if (const long rc = wrkSetWorkParam(unit, &record); rc != 0)
        return rc;
    return wrkBuildWorks(0, 0);
}

long guiBatchWrkAfterCut(int16_t save, const wchar_t* prefix, const wchar_t* suffix)
{
    if (!save)
        return 0;
    CEngineLockGuard lock;
    const std::vector<int32_t> works = listedWorks();
    long first = 0;
    for (const int32_t id : works) {
        std::wstring name = prefix ? prefix : L"";
        if (works.size() > 1)
            name += std::to_wstring(id + 1);
        name += suffix ? suffix : L"";
        // the save replaces the file only once the new one is complete
        const long rc = guiFileSaveWrk(id, 0, name.c_str());
        if (rc < 0 && first == 0)
            first = rc;
    }
    return first;
}
