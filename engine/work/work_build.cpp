// Building the model of every work, jig and chuck.
#include "work_build.h"

#include <cstring>
#include <cwchar>

#include "engine_state.h"
#include "mch_definition.h"
#include "work_shape.h"

void wrkSetDefaultShape(WorkShapeDef* shape)
{
    std::memset(shape->dims, 0, sizeof(shape->dims));
    if (mchDef().machine.latheMode || (engState().modeFlags & kModeTurning)) {
        shape->code = kShapeCylinder;
        shape->dims[1] = 100;
        shape->dims[5] = 100;
    } else {
        shape->code = kShapeBox;
        shape->dims[0] = 100;
        shape->dims[1] = 100;
        shape->dims[4] = 100;
    }
}

long wrkRebuildAll() { return 0; }
