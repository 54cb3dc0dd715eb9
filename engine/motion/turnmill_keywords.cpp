// Turn-milling and chamfering switches. Turn-milling puts a rapid position record at the
// current point (the executor takes the new mode from there) and changes how the machine
// model shows the first work; chamfering only sets the flag the lathe contour cycles read.
#include "motion/turnmill_keywords.h"

#include "core/engine_state.h"
#include "core/modal_state.h"
#include "core/run_state.h"
#include "motion/mof_records.h"
#include "motion/vm_link.h"
#include "ncdata/block_words.h"
#include "vml_machine.h"

namespace {

// The machine model's shape kinds of a component.
constexpr long kShapeKindRevolved = 3;
constexpr long kShapeKindBrep = 4;

long switchTurnMilling(int16_t on)
{
    if (ncInPreScan())
        return 0;
    ModalState& m = ncModal();
    m.turnMillMode = on;
    const txpos& p = m.programPos;
    const txpos& shift = m.moveShift; // the frame of the records the handlers put
    mofPutLine({p.x + shift.x, p.y + shift.y, p.z + shift.z}, kMotionTypeRapid, kLineKindRapid);
    return VmSetWorkCompShapeMode(on != 0);
}

} // namespace

long VmSetWorkCompShapeMode(bool turnMilling)
{
    const long model = vmModelNumber();
    if (model < 0 || !(engState().ncEngineModeFlags & kModeTurning))
        return 0;
    // The first work, before it is attached to the model, has no component to change.
    if (vmlGetSpecCompID(model, kVmSpecWork) <= 0)
        return 0;
    // Milling on the turned work breaks its symmetry: it is shown and checked as the solid it
    // is, and as the revolved profile again once turning takes over.
    const long kind = turnMilling ? kShapeKindBrep : kShapeKindRevolved;
    if (const long shown = vmlSetShowSpecCompShape(model, kVmSpecWork, kind))
        return shown;
    return vmlSetColCheckSpecCompShape(model, kVmSpecWork, kind);
}

long kwTurnmillOn(const BlockWords&, AddressDefinition*, KeywordDefinition*) { return switchTurnMilling(1); }
long kwTurnmillOff(const BlockWords&, AddressDefinition*, KeywordDefinition*) { return switchTurnMilling(0); }

long kwChamferingOn(const BlockWords&, AddressDefinition*, KeywordDefinition*)
{
    ncThreadChamfering() = 1;
    return 0;
}

long kwChamferingOff(const BlockWords&, AddressDefinition*, KeywordDefinition*)
{
    ncThreadChamfering() = 0;
    return 0;
}
