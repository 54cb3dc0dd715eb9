// TOOL_ORIENTATION: turns the tool about its own axis to an angle (the R word, or the
// controller's RS variable) and counts the time of the head rotation. The turn goes to the
// executor as an orientation-kind attachment record, which turns the machine's
// tool-direction orientation in steps.
#include "handlers/tool_orientation.h"

#include <cwchar>

#include "core/controller_select.h"
#include "core/macro_value_record.h"
#include "core/modal_state.h"
#include "handlers/handler_support.h"
#include "handlers/machine_functions.h"
#include "handlers/motion_generator.h"
#include "handlers/nc_handlers.h"
#include "kinematics/kin_orientation.h"
#include "mchdef/mch_definition.h"
#include "motion/mof_records.h"
#include "ncdata/block_words.h"

namespace {

constexpr double kOrientationStepAngle = 12.0;
constexpr double kOrientationKind = 1.0;

enum OrientationValue { kDeltas = 3, kStartAngles = 6, kStepAngle = 9, kKind = 14, kAttachFlag = 15 };

double programmedAngle(const BlockWords& words, const KeywordDefinition* def)
{
    if (ncDefOptionIs(def, 0, L"rs")) {
        vardats v{};
        std::wcsncpy(v.name, L"RS", kVardatsNameChars - 1);
        cncReadVariable(&v, 0);
        return v.kind == 1 ? v.value : 0.0;
    }
    const BlockWord* r = words.word(L'R');
    return r && r->present ? r->value : 0.0;
}

} // namespace

std::array<double, 3>& ncToolOrientationAngles()
{
    static std::array<double, 3> angles{};
    return angles;
}

void ncPutToolOrientation(bool attach, double angle)
{
    const COrientation* o = kinOrientation();
    if (!o)
        return;
    std::array<double, 3>& a = ncToolOrientationAngles();
    const txpos p = ncRecordPoint(ncModal().programPos);
    double values[motRecordValueCount(MotionRecordKind::AttachmentRotationMove)] = {p.x, p.y, p.z};
    values[kDeltas] = -a[0];
    values[kDeltas + 1] = -a[1];
    values[kDeltas + 2] = angle + o->baseAngle - a[2];
    for (int i = 0; i < 3; ++i)
        values[kStartAngles + i] = a[static_cast<size_t>(i)];
    values[kStepAngle] = kOrientationStepAngle;
    values[kKind] = kOrientationKind;
    values[kAttachFlag] = attach ? 1.0 : 0.0;
    mofPutRecord(MotionRecordKind::AttachmentRotationMove, values, attach ? kMotionTypePosition : kMotionTypeRapid,
                 kLineKindNone);
    a[2] = o->total();
}

long kwToolOrientation(const BlockWords& words, AddressDefinition*, KeywordDefinition* def)
{
    if (ncInPreScan())
        return 0;
    ncPutToolOrientation(false, programmedAngle(words, def));
    ncMachineFunctions().ncActionTime += ncDefinitionMinutes(mchDef().rates.indexHeadRotateTime);
    return 0;
}
