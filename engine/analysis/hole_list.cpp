// The run's hole list: hole-making passes merged into holes in each hole's own frame.
#include "analysis/hole_list.h"

#include "sl_matrix.h"

namespace {

constexpr double kUnits = 10000.0; // positions in ten-thousandths
// One cell per direction group: passes merge wherever they lie.
constexpr long kGridCells = 1;

// The library's view of a hole copied into the record the report reads.
void takePlace(HoleRecord& record, tagHoleList* list, tagHole* hole)
{
    const tagHolePos* pos = txlGetHolePos(hole);
    const tagHoleDir* dir = txlGetHoleDir(list, hole);
    record.group = hole->group;
    record.direction = txlGetDirectionHole(hole);
    record.tilt = dir->tiltAngle;
    record.azimuth = dir->azimuth;
    record.frame = dir->matrix;
    record.x = pos->x;
    record.y = pos->y;
    record.zMin = pos->zMin;
    record.zMax = pos->zMax;
    record.firstPoint = hole->firstPoint;
    record.checkFlags = hole->checkFlags;
    record.maxToolDiameter = hole->maxToolDia;
    record.workCoord = hole->workCoord;
}

} // namespace

HoleList::HoleList() : library_(txlCreateHoleList(kGridCells))
{
    txlBuildHoleList(library_.get(), txpos{0, 0, 0}, txpos{0, 0, 0});
}

void HoleList::Reset()
{
    txlResetHoleList(library_.get());
    tools_.clear();
    holes_.clear();
    current_ = kNoHole;
}

const HoleRecord* HoleList::Add(const HoleProcess& process, const txpos& workShift, int32_t workCoord,
                                const tagToolList* tool, const tagSLm4x4s& orientation, long* flags)
{
    tools_.emplace_back();
    tagToolList& kept = tools_.back();
    if (tool) {
        kept.Copy(*tool);
    } else {
        kept.number = process.toolNumber;
        kept.dia = process.toolDiameter;
    }
    tagHole* hole = nullptr;
    const long checked = txlAddHoleList(library_.get(), process.start, process.end, &kept, orientation, workCoord, 0,
                                        0, process.cycleText.c_str(), process.rLevel, process.zLevel, 0, 0, &hole, 0,
                                        0, 0, 0, 0, process.backBoring, process.backBoringShift);
    if (flags)
        *flags = checked;
    if (checked < 0 || !hole) {
        tools_.pop_back();
        return nullptr;
    }
    const size_t index = static_cast<size_t>(hole->id - 1);
    if (index == holes_.size()) {
        holes_.emplace_back();
        holes_.back().id = hole->id;
        holes_.back().workShift = workShift;
    }
    HoleRecord& record = holes_[index];
    takePlace(record, library_.get(), hole);
    record.processes.push_back(process);
    return &record;
}

namespace {

// The point of the hole's axis at the depth (in the hole's frame), as a machine point.
txpos axisPoint(const HoleRecord& hole, int64_t depth)
{
    tagSLm4x4s back;
    slInvertMatrix(&back, &hole.frame);
    return slMultiM4x4(txpos{hole.x / kUnits, hole.y / kUnits, depth / kUnits}, &back);
}

} // namespace

txpos HoleList::Entrance(const HoleRecord& hole) { return axisPoint(hole, hole.zMax); }

txpos HoleList::Bottom(const HoleRecord& hole) { return axisPoint(hole, hole.zMin); }

txpos HoleList::WorkEntrance(const HoleRecord& hole)
{
    const txpos top = Entrance(hole);
    return {top.x - hole.workShift.x, top.y - hole.workShift.y, top.z - hole.workShift.z};
}

HoleList& holHoleList()
{
    static HoleList list;
    return list;
}
