// Groove offsets of lathes: the offset in force is shifted by the width of the grooving
// insert along X or Z, so that the program names the insert's other corner, and the nose tip
// follows. A groove offset never adds to another: the next one, or the cancel, first puts
// the offsets back as they were.
#include "core/axis_table.h"
#include "core/modal_state.h"
#include "gui_tools.h"
#include "handlers/handler_support.h"
#include "handlers/length_comp.h"
#include "handlers/nc_handlers.h"
#include "handlers/position_transforms.h"
#include "handlers/turret_formats.h"
#include "motion/mof_records.h"
#include "tools/channel_tools.h"
#include "tools/tool_files.h"
#include "txl_tool.h"

namespace {

constexpr wchar_t kGrooveShapeLetter = L'L';

long toolChannel() { return toolChannelOfPath(ncCurrentPath()); }

constexpr double kNotAGroove = -1.0;

// The width of the current tool when it is a grooving insert (its rectangle's width: the
// second size of an outer groove insert, the first of an inner one), else kNotAGroove.
double grooveWidth(const tagToolList* tool)
{
    if (!tool || tool->IsMillTool() || tool->biteSideLetter != kGrooveShapeLetter)
        return kNotAGroove;
    if (tool->biteKind == kBiteOuterGroove)
        return tool->biteParams2[1].value;
    if (tool->biteKind == kBiteInnerGroove)
        return tool->biteParams2[0].value;
    return kNotAGroove;
}

bool grooveKeywordRuns() { return !ncInPreScan() && ncLengthComp().simOptToolComp; }

// The motion state takes the changed offset and the program position follows it.
void grooveOffsetRequeue()
{
    mofPutCurrentPos(0);
    ncSetPositionFromMachine();
}

void setPathOffset(const txpos& v)
{
    ModalState& m = ncModal();
    m.toolLengthOffset = v;
    ncPathToolState().toolOffset = v;
    m.toolLengthCompValue = v;
}

void grooveOffsetRestore()
{
    TurretOffsets& t = ncTurretOffsets();
    t.grooveOffsetMode = kGrooveOffsetNone;
    t.toolOffsetVector = t.grooveSavedToolOffset;
    t.noseCentreVector = t.grooveSavedNoseCentre;
    setPathOffset(t.grooveSavedPathOffset);
}

struct GrooveStep {
    double sign; // of the width added
    int tip;
};

// Along X and Z by the direction the tool setting gives the insert's nose code.
GrooveStep stepAlongX(long d)
{
    switch (d) {
    case 1: return {-1.0, 4};
    case 2: return {-1.0, 3};
    case 3: return {1.0, 2};
    default: return {1.0, 1};
    }
}

GrooveStep stepAlongZ(long d)
{
    switch (d) {
    case 1: return {-1.0, 2};
    case 2: return {1.0, 1};
    case 3: return {1.0, 4};
    default: return {-1.0, 3};
    }
}

long applyGrooveOffset(int32_t mode)
{
    if (!grooveKeywordRuns())
        return 0;
    const tagToolList* tool = toolGetCurrentToolList(toolChannel());
    const double width = grooveWidth(tool);
    if (width < 0.0)
        return 0;
    TurretOffsets& t = ncTurretOffsets();
    if (t.grooveOffsetMode != kGrooveOffsetNone) {
        grooveOffsetRestore();
        grooveOffsetRequeue();
    }
    t.grooveSavedToolOffset = t.toolOffsetVector;
    t.grooveSavedNoseCentre = t.noseCentreVector;
    t.grooveSavedPathOffset = ncPathToolState().toolOffset;
    t.grooveOffsetMode = mode;
    const long d = guiGetToolSettingCoordNose(toolChannel(), tool->biteSub);
    txpos path = ncPathToolState().toolOffset;
    int tip = 0;
    if (mode == kGrooveOffsetX) {
        const GrooveStep s = stepAlongX(d);
        path.x += s.sign * width; // the turning offset itself keeps its X
        tip = s.tip;
    } else {
        const GrooveStep s = stepAlongZ(d);
        t.toolOffsetVector.z += s.sign * width;
        path = t.toolOffsetVector;
        tip = s.tip;
    }
    toolNoseCentreVector(true, tip);
    setPathOffset(path);
    grooveOffsetRequeue();
    return 0;
}

} // namespace

long kwGrooveoffsetX(const BlockWords&, AddressDefinition*, KeywordDefinition*) { return applyGrooveOffset(kGrooveOffsetX); }
long kwGrooveoffsetZ(const BlockWords&, AddressDefinition*, KeywordDefinition*) { return applyGrooveOffset(kGrooveOffsetZ); }

long kwGrooveoffsetCancel(const BlockWords&, AddressDefinition*, KeywordDefinition*)
{
    if (!grooveKeywordRuns() || ncTurretOffsets().grooveOffsetMode == kGrooveOffsetNone)
        return 0;
    grooveOffsetRestore();
    grooveOffsetRequeue();
    return 0;
}
