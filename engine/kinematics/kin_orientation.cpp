// The one C-direction orientation of the machine: created by reading a definition, replaced
// or destroyed by the next reset, so no run sees a stale one.
#include "kinematics/kin_orientation.h"

#include <memory>

namespace {

std::unique_ptr<COrientation>& current()
{
    static std::unique_ptr<COrientation> orientation;
    return orientation;
}

} // namespace

KinM4 CCdirOrientation::rotation() const { return kinM4x4RotZ(total() * kDegToRad); }

KinM4 CCdirOrientation::inverseRotation() const { return kinM4x4RotZ(-total() * kDegToRad); }

COrientation* kinOrientation() { return current().get(); }

void kinCreateOrientation() { current() = std::make_unique<CCdirOrientation>(); }

void kinDestroyOrientation() { current().reset(); }

void kinZeroOrientation()
{
    if (COrientation* o = kinOrientation())
        o->zero();
}
